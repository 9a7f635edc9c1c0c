// The pasted link or code: what "Continue" hands on, and what the sheet
// says when nothing takes it.
#include "code_capture_fake.h"
#include "paste_code_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra::flow;
using zivra::flow::test::FakeCodeCapture;

// Drives the paste controller against a fake capture and checks the message, whether the sheet
// stays open and which text was handed on. The table covers one submit for each state of the
// capture; the second test follows one sheet through a refusal, an edit, a cancel and a reopening.
// Both open the sheet first, then set the text, then submit.
class TestPasteCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void submit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("holding");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("open");
        // An empty list means the capture was never called, which differs from being called and
        // refusing.
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("taken, trimmed") << " https://bank/l/abc \n" << true << false << true << ""
                                        << false << QStringList{"https://bank/l/abc"};
        // The capture would accept here, so the empty result shows that blank text is held back
        // before it, and without a message.
        QTest::newRow("blank stays") << "  " << true << false << true << "" << true << QStringList();
        QTest::newRow("nothing takes codes") << "abc" << false << false << true << "Unknown error" << true
                                             << QStringList();
        // The fake would accept this text too; an earlier code still held is enough to keep it
        // from being handed on.
        QTest::newRow("an earlier one resolving") << "abc" << true << true << true << "please_wait" << true
                                                  << QStringList();
        // The one failing row where the text does reach the capture: the refusal comes from there,
        // and the sheet stays open for a correction.
        QTest::newRow("no code of ours") << "hello" << true << false << false
                                         << "This is not a link or code this app can use" << true
                                         << QStringList{"hello"};
    }
    void submit()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(bool, holding);
        QFETCH(bool, accepts);
        QFETCH(QString, error);
        QFETCH(bool, open);
        QFETCH(QStringList, handed);
        FakeCodeCapture capture;
        capture.present = present;
        capture.holding = holding;
        capture.accepts = accepts;
        PasteCodeController paste(capture);
        paste.show();
        paste.setText(text);
        paste.submit();
        QCOMPARE(paste.error(), error);
        QCOMPARE(paste.isOpen(), open);
        QCOMPARE(capture.captures.isEmpty() ? QStringList() : capture.captures.constLast(), handed);
        // The line above looks at the last capture only, so a text handed on twice would go
        // unnoticed without this.
        QVERIFY(capture.captures.size() <= 1);
    }

    // A new text clears the last message; opening again starts empty.
    void editingClearsTheMessage()
    {
        FakeCodeCapture capture;
        capture.accepts = false;
        PasteCodeController paste(capture);
        paste.show();
        paste.setText(QStringLiteral("hello"));
        paste.submit();
        QVERIFY(!paste.error().isEmpty());
        // Attached after the refusal, so the count covers only the change made by the edit.
        QSignalSpy errors(&paste, &PasteCodeController::errorChanged);
        paste.setText(QStringLiteral("hello!"));
        QVERIFY(paste.error().isEmpty());
        QCOMPARE(errors.size(), 1);
        paste.cancel();
        paste.show();
        QVERIFY(paste.text().isEmpty());
        QVERIFY(!paste.canContinue());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPasteCode)
#include "tst_paste_code.moc"
