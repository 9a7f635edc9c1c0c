// The receipt view: what it shows (footer, total, rows), the settings its
// document request carries, the downloaded file's name and checks, the
// local mode's PDF and the opener's close action.
#include "accounts_fakes.h"

#include "document_files.h"
#include "receipt_view_controller.h"

#include <QFile>
#include <QtTest>

using namespace zivra;
using namespace zivra::accounts;
using namespace zivra::accounts::test;

namespace {

CurrencyAmount yer(double amount)
{
    CurrencyAmount a;
    a.amount = amount;
    a.currency = QStringLiteral("YER");
    return a;
}

// Carries an id, a reference, an amount of 1000 and a fee of 25, so the full total is 1,025 YER.
// It returns a fresh receipt each time, and tests drop or add fields on their copy.
Receipt sample()
{
    Receipt r;
    r.id = QStringLiteral("77");
    r.referenceId = QStringLiteral("FT2401");
    r.title = QStringLiteral("Transaction Details");
    r.amount = yer(1000);
    r.fee = yer(25);
    return r;
}

const QString kUrl = QStringLiteral("https://bank.test/digx/v1/switch/transaction/FT2401");

} // namespace

// Tests on the view build their own Fake, which stands for the API, the customer's config and
// language, the download folder and the document actions. A test sets these first, then builds the
// view, then checks the events, requests and files the Fake has gathered.
class TestReceiptView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void footerAndTotals_data()
    {
        QTest::addColumn<bool>("remittance");
        QTest::addColumn<bool>("withAmount");
        QTest::addColumn<bool>("withFee");
        QTest::addColumn<QString>("footerLabel");
        QTest::addColumn<QString>("footerNumber");
        QTest::addColumn<QString>("total");
        // The total is amount plus fee, 1000 and 25, with a thousands separator. With one of the
        // two missing it is the other alone, and with neither it is empty, not zero.
        QTest::newRow("receipt") << false << true << true << "Receipt #" << "77" << "1,025 YER";
        QTest::newRow("remittance") << true << true << false << "Remittance #" << "RM-9" << "1,000 YER";
        QTest::newRow("fee only") << false << false << true << "Receipt #" << "77" << "25 YER";
        QTest::newRow("nothing") << false << false << false << "Receipt #" << "77" << "";
    }
    void footerAndTotals()
    {
        QFETCH(bool, remittance);
        QFETCH(bool, withAmount);
        QFETCH(bool, withFee);
        QFETCH(QString, footerLabel);
        QFETCH(QString, footerNumber);
        QFETCH(QString, total);
        Fake fake;
        Receipt r = sample();
        // A remittance id wins over both others: RM-9 takes the place of 77 in the footer and of
        // FT2401 as the reference.
        if (remittance)
            r.remittanceId = QStringLiteral("RM-9");
        if (!withAmount)
            r.amount.reset();
        if (!withFee)
            r.fee.reset();
        ReceiptViewController view(fake.services, r, kUrl, {}, {});
        QCOMPARE(view.footerLabel(), footerLabel);
        QCOMPARE(view.footerNumber(), footerNumber);
        QCOMPARE(view.totalText(), total);
        QCOMPARE(view.amountText().isEmpty(), !withAmount);
        QCOMPARE(view.referenceText(), remittance ? QStringLiteral("RM-9") : QStringLiteral("FT2401"));
        QVERIFY(view.footerQr().startsWith(QStringLiteral("data:image/png;base64,")));
    }

    // The date in the customer's language: the day half in Arabic, never the
    // English one beside Arabic labels; Latin digits, as every number shown.
    void dateInTheCustomersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // Both rows show the time 18:22. The hour goes to the twelve-hour clock without a leading
        // zero, and the date keeps its year-month-day order in either language.
        QTest::newRow("en") << "en" << "2026-12-05 6:22 PM";
        QTest::newRow("ar") << "ar" << QString::fromUtf8("2026-12-05 6:22 م");
    }
    void dateInTheCustomersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Fake fake;
        fake.language = language;
        Receipt r = sample();
        r.date = QDateTime(QDate(2026, 12, 5), QTime(18, 22));
        ReceiptViewController view(fake.services, r, kUrl, {}, {});
        QCOMPARE(view.dateText(), text);
    }

    // "From": the customer's own account by its branch and kind; money
    // that came from someone else's account by its sender. The receiver's
    // side of a remittance paid out in another currency shows too.
    void fromAndPayout_data()
    {
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<bool>("withPayout");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("payout");
        // 402 - CUCI is taken from the account number 4020123456YERCUCI001: its first three digits
        // and the four letters after YER.
        QTest::newRow("own account") << QString() << false << "402 - CUCI" << "";
        QTest::newRow("received") << "Khaled Mohammed Saleh" << false << "Khaled Mohammed Saleh" << "";
        QTest::newRow("paid out in dollars") << QString() << true << "402 - CUCI" << "20 USD";
    }
    void fromAndPayout()
    {
        QFETCH(QString, senderName);
        QFETCH(bool, withPayout);
        QFETCH(QString, from);
        QFETCH(QString, payout);
        Fake fake;
        Receipt r = sample();
        IdValue account;
        account.value = QStringLiteral("4020123456YERCUCI001");
        // The display value repeats the number for the customer's own account and holds the
        // sender's name for money received. The label differs accordingly, while fromNumber()
        // gives the number in both cases.
        account.displayValue = senderName.isEmpty() ? *account.value : senderName;
        r.debitAccountId = account;
        if (!senderName.isEmpty())
            r.senderName = senderName;
        if (withPayout)
            r.payout = CurrencyAmount{20.0, QStringLiteral("USD"), std::nullopt};
        ReceiptViewController view(fake.services, r, kUrl, {}, {});
        QCOMPARE(view.fromLabel(), from);
        QCOMPARE(view.fromNumber(), QStringLiteral("4020123456YERCUCI001"));
        QCOMPARE(view.payoutText(), payout);
    }

    void withoutIdOrReferenceShowsNoFooterNorActions()
    {
        Fake fake;
        Receipt r;
        r.amount = yer(5);
        ReceiptViewController view(fake.services, r, QString(), {}, {});
        QCOMPARE(view.footerNumber(), QString());
        QCOMPARE(view.footerQr(), QString());
        QVERIFY(!view.actionsEnabled());
        // With the actions off, the request for one is dropped and pendingAction() stays empty.
        view.setPendingAction(QStringLiteral("download"));
        QCOMPARE(view.pendingAction(), QString());
    }

    void settingsFlagsInTheQuery()
    {
        Fake fake;
        ReceiptViewController view(fake.services, sample(), kUrl, {{QStringLiteral("account"), QStringLiteral("A1")}}, {});
        // Without a customer config the report type is remote. The opener's own entries are kept,
        // and no show flag is sent until it is switched on.
        QCOMPARE(view.documentQuery(std::nullopt),
                 (QVariantMap{{QStringLiteral("account"), QStringLiteral("A1")}, {QStringLiteral("reportType"), QStringLiteral("remote")}}));
        // Choosing an action, changing the switches and dropping the action again: the switches
        // outlast the action, so the number stays on after it is cleared.
        view.setPendingAction(QStringLiteral("download"));
        view.setShowAccountInfo(true);
        view.setShowAccountNumber(true);
        view.setShowAccountInfo(false);
        view.setPendingAction(QString());
        QCOMPARE(view.showAccountNumber(), true);
        CustomerConfig local;
        local.reportType = ReportType::local;
        const QVariantMap query = view.documentQuery(local);
        QCOMPARE(query.value(QStringLiteral("showAccountNumber")).toString(), QStringLiteral("1"));
        // A flag that is off is left out of the query, not sent as 0, whether it was turned off
        // again or never touched.
        QVERIFY(!query.contains(QStringLiteral("showAccountInfo")));
        QVERIFY(!query.contains(QStringLiteral("showMyAddress")));
        QCOMPARE(query.value(QStringLiteral("reportType")).toString(), QStringLiteral("local"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("name");
        // %2D is a percent-encoded hyphen, as the filename* form allows, so the name reads
        // note-7.pdf.
        QTest::newRow("encoded") << "attachment; filename*=UTF-8''note%2D7.pdf" << "note-7.pdf";
        QTest::newRow("quoted") << "attachment; filename=\"receipt 12.pdf\"" << "receipt 12.pdf";
        // The folders and the leading dot go, and the last extension gives way to .pdf:
        // ../../.bashrc.sh comes out as bashrc.pdf.
        QTest::newRow("hostile path") << "attachment; filename=\"../../.bashrc.sh\"" << "bashrc.pdf";
        // After C++ escaping the header holds two backslashes, which stand for one inside a quoted
        // string. It separates folders here as a slash does.
        QTest::newRow("windows path") << "attachment; filename=\"..\\\\evil.exe\"" << "evil.pdf";
        QTest::newRow("control characters") << "attachment; filename*=UTF-8''a%0Ab%00.pdf" << "ab.pdf";
        // Nothing usable is left of two dots, so the standard name receipt.pdf steps in, as it
        // does without a header.
        QTest::newRow("dots only") << "attachment; filename=\"..\"" << "receipt.pdf";
        QTest::newRow("none") << "" << "receipt.pdf";
    }
    void fileNames()
    {
        QFETCH(QString, header);
        QFETCH(QString, name);
        http::Headers headers;
        if (!header.isEmpty())
            headers.add(QStringLiteral("content-disposition"), header);
        QCOMPARE(safeReceiptFileName(dispositionFileName(headers)), name);
    }

    void remoteDownloadOpensAndRunsOnClose()
    {
        Fake fake;
        fake.handler = [](const SentRequest &) {
            return bytesReply(QByteArrayLiteral("%PDF-1.7 receipt"), QStringLiteral("attachment; filename=\"../FT2401.sh\""));
        };
        int closed = 0;
        // The captures of a coroutine lambda live in the lambda object, not in the coroutine's
        // frame, so that object has to last until the coroutine is done. Here closed, onClose and
        // the view all live until the end of the test.
        ReceiptOnClose onClose = [&closed]() -> QCoro::Task<QVariant> {
            ++closed;
            co_return QStringLiteral("done");
        };
        ReceiptViewController view(fake.services, sample(), kUrl, {}, onClose);
        view.setPendingAction(QStringLiteral("download"));
        view.setShowAccountInfo(true);
        QCoro::waitFor(view.openReceiptFile());
        QCOMPARE(fake.requests.size(), 1);
        QCOMPARE(fake.requests.first().path, kUrl);
        QCOMPARE(fake.requests.first().data.value(QStringLiteral("showAccountInfo")).toString(), QStringLiteral("1"));
        const QString path = fake.folder.filePath(QStringLiteral("FT2401.pdf"));
        QCOMPARE(fake.documents->opened, QStringList{path});
        QCOMPARE(closed, 1);
        // What the opener's action returns is passed on when the page closes: done arrives as
        // close:done.
        QVERIFY(fake.events.contains(QStringLiteral("close:done")));
        // The download already ran the opener's action, so the view closing afterwards must not
        // run it a second time.
        view.viewClosed();
        QCOMPARE(closed, 1);
    }

    void localModeBuildsPdfAndRunsOnClose()
    {
        Fake fake;
        CustomerConfig local;
        // In local mode the server sends a page of HTML and the app makes the PDF from it, where
        // remote mode gets the finished PDF. The reply is therefore asked for as plain text, and
        // r.html is saved as r.pdf.
        local.reportType = ReportType::local;
        fake.config = local;
        fake.handler = [](const SentRequest &sent) {
            http::Response r;
            r.statusCode = 200;
            r.data = QStringLiteral("<html><body><h1>Receipt</h1><img src=\"https://tracker.test/p.png\"></body></html>");
            r.headers.add(QStringLiteral("content-disposition"), QStringLiteral("attachment; filename=r.html"));
            Q_UNUSED(sent)
            return r;
        };
        bool closed = false;
        ReceiptViewController view(fake.services, sample(), kUrl, {}, [&closed]() -> QCoro::Task<QVariant> {
            closed = true;
            co_return QVariant();
        });
        QCoro::waitFor(view.printReceiptFile());
        QCOMPARE(fake.requests.first().replyType, std::optional<http::ReplyType>(http::ReplyType::Plain));
        QCOMPARE(fake.requests.first().data.value(QStringLiteral("reportType")).toString(), QStringLiteral("local"));
        QVERIFY(closed);
        const QString path = fake.folder.filePath(QStringLiteral("r.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));
        QCOMPARE(fake.documents->printed, QStringList{path + QStringLiteral("|Document")});
    }

    void failedDownloadsSaveNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A status of 200 is no proof of a file: this JSON answer carries an error, and its title
        // is what the customer reads.
        QTest::newRow("envelope") << 200 << QByteArray(R"({"message":{"code":"DIGX_R","title":"No receipt for this transaction"}})")
                                  << "No receipt for this transaction";
        // The offered name ends in .pdf, but the content decides. Without a message in the reply
        // the text falls back to Unknown error.
        QTest::newRow("not a pdf") << 200 << QByteArray("GIF89a") << "Unknown error";
        QTest::newRow("transport") << 0 << QByteArray(R"({"status":0,"messages":["The connection was lost"]})")
                                   << "The connection was lost";
    }
    void failedDownloadsSaveNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Fake fake;
        fake.handler = [&](const SentRequest &) {
            http::Response r = bytesReply(body, QStringLiteral("attachment; filename=x.pdf"), status);
            // A lost connection has no status at all, so 0 in the table becomes an unset status
            // code.
            if (status == 0)
                r.statusCode.reset();
            return r;
        };
        int closed = 0;
        ReceiptViewController view(fake.services, sample(), kUrl, {}, [&closed]() -> QCoro::Task<QVariant> {
            ++closed;
            co_return QVariant();
        });
        QCoro::waitFor(view.shareReceiptFile());
        QVERIFY(QDir(fake.folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(fake.documents->saved.isEmpty());
        QVERIFY(fake.events.contains(QStringLiteral("error:") + message));
        // The view is gone either way, and its opener hears of it once.
        QCOMPARE(closed, 1);
    }

    void sharingSavesUnderReceiptName()
    {
        Fake fake;
        // The reply is given no file name here, so receipt.pdf is used, both on disk and as the
        // name suggested for the copy.
        fake.handler = [](const SentRequest &) { return bytesReply(QByteArrayLiteral("%PDF-1.7 x")); };
        ReceiptViewController view(fake.services, sample(), kUrl, {}, {});
        QCoro::waitFor(view.shareReceiptFile());
        QCOMPARE(fake.documents->saved, QStringList{fake.folder.filePath(QStringLiteral("receipt.pdf")) + QStringLiteral("|receipt.pdf")});
        QVERIFY(fake.events.filter(QStringLiteral("error:")).isEmpty());
    }

    void unavailableActionIsSaid()
    {
        Fake fake;
        fake.documents->actionOutcome = DocumentActions::Outcome::Unavailable;
        fake.handler = [](const SentRequest &) { return bytesReply(QByteArrayLiteral("%PDF-1.7 x")); };
        ReceiptViewController view(fake.services, sample(), kUrl, {}, {});
        QCoro::waitFor(view.printReceiptFile());
        QVERIFY(fake.events.contains(QStringLiteral("error:This action is not available on this computer")));
    }

    void failedCopySaysWhyAndCancelStaysSilent()
    {
        Fake fake;
        fake.handler = [](const SentRequest &) { return bytesReply(QByteArrayLiteral("%PDF-1.7 x")); };
        fake.documents->actionOutcome = DocumentActions::Outcome::Failed;
        fake.documents->actionMessage = QStringLiteral("The file cannot be saved there. Choose another folder.");
        ReceiptViewController failed(fake.services, sample(), kUrl, {}, {});
        QCoro::waitFor(failed.shareReceiptFile());
        // The whole list is compared, so one failed copy means exactly one error, in the words
        // that came with the outcome.
        QCOMPARE(fake.events.filter(QStringLiteral("error:")),
                 QStringList{QStringLiteral("error:The file cannot be saved there. Choose another folder.")});

        // Both views report to the same Fake, so the first one's error has to go before silence
        // can be checked.
        fake.events.clear();
        fake.documents->actionOutcome = DocumentActions::Outcome::Cancelled;
        ReceiptViewController cancelled(fake.services, sample(), kUrl, {}, {});
        QCoro::waitFor(cancelled.printReceiptFile());
        // The print was reached, so the silence is due to the cancel and not to a download that
        // failed earlier.
        QCOMPARE(fake.documents->printed.size(), 1);
        QVERIFY(fake.events.filter(QStringLiteral("error:")).isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestReceiptView)
#include "tst_receipt_view.moc"
