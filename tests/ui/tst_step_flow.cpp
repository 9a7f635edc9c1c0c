/*
 * Checks StepFlow as a plain object, with no view and no GUI application. A flow gets its number
 * of steps from setCount, then moves by next, previous or setCurrentStep, and the tests read back
 * the position, the connectors and the state kept for a step. Signal spies count the moves and
 * state changes, so a call that changes nothing must also stay silent. The step and the count may
 * be set in either order.
 */
#include "step_flow.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zivra;

class TstStepFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void navigationStaysInRange();
    void onlyCurrentStepIsActive();
    void connectors();
    void errorMarks();
    void marks_data();
    void marks();
    void shrinkingMovesCurrentStep();
    void stepSetBeforeCountIsKept();
};

void TstStepFlow::navigationStaysInRange()
{
    StepFlow flow;
    flow.setCount(3);
    // Counts real moves: 0 to 1, 1 to 2 and 2 to 1 make three. The refused previous() at the start
    // and next() at the end must not add to it.
    QSignalSpy moved(&flow, &StepFlow::currentStepChanged);
    QVERIFY(flow.atFirst());
    QVERIFY(!flow.previous());
    QVERIFY(flow.next());
    QVERIFY(flow.next());
    QVERIFY(flow.atLast());
    QVERIFY(!flow.next());
    QCOMPARE(flow.currentStep(), 2);
    QVERIFY(flow.previous());
    QCOMPARE(flow.currentStep(), 1);
    QCOMPARE(moved.size(), 3);
    // Unlike next() and previous(), which refuse, a direct set is clamped: with 3 steps, 7 becomes
    // 2 and -1 becomes 0.
    flow.setCurrentStep(7);
    QCOMPARE(flow.currentStep(), 2);
    flow.setCurrentStep(-1);
    QCOMPARE(flow.currentStep(), 0);
}

void TstStepFlow::onlyCurrentStepIsActive()
{
    StepFlow flow;
    flow.setCount(3);
    flow.setCurrentStep(1);
    QVERIFY(!flow.isActive(0));
    QVERIFY(flow.isActive(1));
    QVERIFY(!flow.isActive(2));
}

void TstStepFlow::connectors()
{
    StepFlow flow;
    flow.setCount(3);
    // A connector joins two neighbouring steps, so the first has none above and the last none
    // below.
    QVERIFY(!flow.hasConnectorAbove(0));
    QVERIFY(flow.hasConnectorBelow(0));
    QVERIFY(flow.hasConnectorAbove(2));
    QVERIFY(!flow.hasConnectorBelow(2));
}

void TstStepFlow::errorMarks()
{
    StepFlow flow;
    flow.setCount(3);
    flow.setStepState(0, StepState::Complete);
    flow.setStepState(1, StepState::Editing);
    // Created after the two states are set up, so that it counts just what the error calls change.
    QSignalSpy changed(&flow, &StepFlow::stepStatesChanged);
    flow.markError(1);
    QCOMPARE(flow.stepState(1), StepState::Error);
    QCOMPARE(StepFlow::markOf(flow.stepState(1)), QStringLiteral("error"));
    flow.markError(1); // already marked: the state before the error is kept
    flow.clearError(1);
    QCOMPARE(flow.stepState(1), StepState::Editing);
    QCOMPARE(flow.stepState(0), StepState::Complete);
    // One change for the first markError and one for clearError. Had the repeated markError saved
    // Error as the earlier state, clearError would not have brought Editing back.
    QCOMPARE(changed.size(), 2);
    flow.clearError(0); // not in error: unchanged
    QCOMPARE(flow.stepState(0), StepState::Complete);
    flow.markError(9); // out of range: ignored
    QCOMPARE(changed.size(), 2);
}

void TstStepFlow::marks_data()
{
    QTest::addColumn<StepState::Value>("state");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("tappable");
    QTest::newRow("indexed") << StepState::Indexed << "number" << true;
    QTest::newRow("disabled") << StepState::Disabled << "number" << false;
    QTest::newRow("editing") << StepState::Editing << "edit" << true;
    QTest::newRow("complete") << StepState::Complete << "check" << true;
    QTest::newRow("error") << StepState::Error << "error" << true;
}

void TstStepFlow::marks()
{
    QFETCH(StepState::Value, state);
    QFETCH(QString, mark);
    QFETCH(bool, tappable);
    QCOMPARE(StepFlow::markOf(state), mark);
    QCOMPARE(StepFlow::isHeaderTappable(state), tappable);
}

void TstStepFlow::shrinkingMovesCurrentStep()
{
    StepFlow flow;
    flow.setCount(4);
    flow.setCurrentStep(3);
    // Step 3 no longer exists among 2 steps, so the flow falls back to the new last one, 1.
    flow.setCount(2);
    QCOMPARE(flow.currentStep(), 1);
    QVERIFY(flow.atLast());
}

void TstStepFlow::stepSetBeforeCountIsKept()
{
    // A view may declare the step before the number of steps.
    StepFlow flow;
    // No count is known yet, so the value is held unclamped. setCount then fits it to the range: 1
    // stays 1 of 3 steps, while 7 below becomes 2.
    flow.setCurrentStep(1);
    flow.setCount(3);
    QCOMPARE(flow.currentStep(), 1);
    StepFlow beyond;
    beyond.setCurrentStep(7);
    beyond.setCount(3);
    QCOMPARE(beyond.currentStep(), 2);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstStepFlow)
#include "tst_step_flow.moc"
