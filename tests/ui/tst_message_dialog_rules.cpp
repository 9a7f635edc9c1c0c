/*
 * Checks which parts a message dialog shows and what its confirm and close actions report. The
 * parts table feeds a kind, a message flag and two optional texts to messageDialogParts and
 * compares the whole Parts value it returns. The action tests start confirmMessage or closeMessage
 * with callbacks from a Recorder, turn the event loop until the returned task is ready, then read
 * what the Recorder collected.
 */
#include "message_dialog_rules.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <qcoro/qcorotimer.h>

using namespace zivra;

using Parts = MessageDialogParts;
using Header = MessageDialogParts::Header;
// Test table columns store their values through the meta-type system, and this macro has to stand
// at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The arguments fill Parts by position. A swapped pair of flags still compiles, so keep them in
// the order of the heading above the table rows.
Parts parts(bool card, bool sheet, Header header, bool cornerClose, bool message, bool closeButton, bool divider,
            bool confirm, bool spacer)
{
    return Parts{card, sheet, header, cornerClose, message, closeButton, divider, confirm, spacer};
}

// An action that finishes on a later turn of the event loop, like a request.
QCoro::Task<ActionOutcome> later(ActionOutcome outcome, int *runs)
{
    // QCoro starts a coroutine at the call, so the count rises before the first suspension, while
    // the outcome is still pending.
    ++*runs;
    QTimer timer;
    // A zero timeout still fires only when the event loop next runs, so the caller sees an
    // unfinished task first.
    timer.start(0);
    co_await timer;
    co_return outcome;
}

// The callbacks capture this object's address, so a Recorder must stay in place and outlive the
// task that uses them. The tests declare it before the task.
struct Recorder {
    QList<QVariant> closed;
    QStringList failures;
    PopupCalls calls()
    {
        return {[this](const QVariant &r) { closed.append(r); }, [this](const QString &e) { failures.append(e); }};
    }
};

// Turns the event loop until the task is ready, which the timer in later() needs in order to fire.
// A timeout records a failure and leaves only this helper.
void settle(const QCoro::Task<> &task)
{
    QTRY_VERIFY(task.isReady());
}
} // namespace

class TstMessageDialogRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void partsByKind_data();
    void partsByKind();
    void confirmClosesWithResult();
    void confirmWithoutClosing();
    void failedActionClosesAndShowsFailure_data();
    void failedActionClosesAndShowsFailure();
    void closeWithoutAction();
};

void TstMessageDialogRules::partsByKind_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<bool>("hasMessage");
    QTest::addColumn<std::optional<QString>>("confirm");
    QTest::addColumn<std::optional<QString>>("close");
    QTest::addColumn<Parts>("expected");
    const std::optional<QString> none;
    // Combined with "OK", this word gives the corner icon and no close button, while "Cancel"
    // gives a button.
    const std::optional<QString> closeWord(QStringLiteral("Close"));
    //                                            card   sheet  header          corner msg    closeB divid  confirm spacer
    QTest::newRow("error alert defaults") << DialogKind::ERROR << true << none << closeWord
                                          << parts(true, false, Header::Error, true, true, false, false, false, true);
    // Confirm and close buttons together bring the divider between them; rows with just one of the
    // two have none.
    QTest::newRow("normal OK and Cancel") << DialogKind::NORMAL << true << std::optional<QString>("OK")
                                          << std::optional<QString>("Cancel")
                                          << parts(true, false, Header::Success, false, true, true, true, true, false);
    QTest::newRow("confirm with Close") << DialogKind::INFO << true << std::optional<QString>("OK") << closeWord
                                        << parts(true, false, Header::Info, true, true, false, false, true, false);
    // The bottom spacer appears in the rows that have a card but neither button.
    QTest::newRow("no close text at all") << DialogKind::INFO << true << none << none
                                          << parts(true, false, Header::Info, false, true, false, false, false, true);
    QTest::newRow("loading shows message in header only") << DialogKind::LOADING << true << none << none
                                                          << parts(true, false, Header::Loading, false, false, false, false, false, true);
    // A message and both texts are passed, yet no part may appear: this kind ignores them.
    QTest::newRow("progress has no card") << DialogKind::PROGRESS << true << std::optional<QString>("OK") << closeWord
                                          << parts(false, false, Header::None, false, false, false, false, false, false);
    QTest::newRow("custom") << DialogKind::CUSTOM << false << none << std::optional<QString>("Later")
                            << parts(true, false, Header::Custom, false, false, true, false, false, false);
    QTest::newRow("disable") << DialogKind::DISABLE << true << none << none
                             << parts(true, false, Header::None, false, true, false, false, false, true);
    // On a sheet "Dismiss" takes the corner icon, and with no button left the spacer is expected.
    QTest::newRow("sheet Dismiss is the corner icon") << DialogKind::BOTTOMSHEET << true << none
                                                      << std::optional<QString>("Dismiss")
                                                      << parts(true, true, Header::Custom, true, true, false, false, false, true);
    QTest::newRow("avatar sheet with confirm") << DialogKind::AVATARBOTTOMSHEET << false << std::optional<QString>("Send")
                                               << none
                                               << parts(true, true, Header::None, false, false, false, false, true, false);
}

void TstMessageDialogRules::partsByKind()
{
    QFETCH(DialogKind, kind);
    QFETCH(bool, hasMessage);
    QFETCH(std::optional<QString>, confirm);
    QFETCH(std::optional<QString>, close);
    QFETCH(Parts, expected);
    // Compares the nine fields in one go, so a failure names the table row but not the field that
    // differs.
    QVERIFY(messageDialogParts(kind, hasMessage, confirm, close) == expected);
}

void TstMessageDialogRules::confirmClosesWithResult()
{
    Recorder popups;
    int runs = 0;
    const auto task = confirmMessage([&runs] { return later({true, 42, {}}, &runs); }, true, popups.calls());
    // The action has already started when confirmMessage returns, before any turn of the event
    // loop.
    QCOMPARE(runs, 1);
    QVERIFY(popups.closed.isEmpty()); // not before the action finished
    settle(task);
    QCOMPARE(popups.closed, QList<QVariant>{42});
    QVERIFY(popups.failures.isEmpty());
}

void TstMessageDialogRules::confirmWithoutClosing()
{
    Recorder popups;
    int runs = 0;
    // The action succeeds with the value 1, but with closing switched off that result reaches no
    // callback.
    const auto task = confirmMessage([&runs] { return later({true, 1, {}}, &runs); }, false, popups.calls());
    settle(task);
    QCOMPARE(runs, 1);
    QVERIFY(popups.closed.isEmpty());
}

// Both settings expect the same outcome: a failure closes the popup even when a success would
// leave it open.
void TstMessageDialogRules::failedActionClosesAndShowsFailure_data()
{
    QTest::addColumn<bool>("closeOnConfirm");
    QTest::newRow("closing on confirm") << true;
    QTest::newRow("staying open on confirm") << false;
}

void TstMessageDialogRules::failedActionClosesAndShowsFailure()
{
    QFETCH(bool, closeOnConfirm);
    Recorder popups;
    int runs = 0;
    const auto task = confirmMessage([&runs] { return later({false, {}, QStringLiteral("Declined")}, &runs); },
                                     closeOnConfirm, popups.calls());
    settle(task);
    QCOMPARE(popups.closed.size(), 1);
    // An invalid QVariant means the popup closed without a result; the reason travels separately
    // through the failure callback.
    QVERIFY(!popups.closed.at(0).isValid());
    QCOMPARE(popups.failures, QStringList{QStringLiteral("Declined")});
}

void TstMessageDialogRules::closeWithoutAction()
{
    Recorder popups;
    // The empty braces stand for no action. The popup must still close exactly once, with no
    // result.
    const auto task = closeMessage({}, popups.calls());
    settle(task);
    QCOMPARE(popups.closed.size(), 1);
    QVERIFY(!popups.closed.at(0).isValid());
}

#include "zivra_test_main.h"
// The timers need an event loop but no window, so a core application is enough. The .moc include
// has to follow the class, as Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TstMessageDialogRules)
#include "tst_message_dialog_rules.moc"
