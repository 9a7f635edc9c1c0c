// The accounts pages through the window of the real application against
// the sandbox: from the home's account card to its details, a nickname
// saved and shown, then the card's report filtered to the previous month's
// credits, exported as PDF into the documents folder and handed to the
// desktop's opener, and a row's receipt downloaded with its settings,
// printed to a PDF file and saved as a copy (and a cancelled copy). A
// statement whose first list loses its connection shows the error with
// "Try again", which brings the rows.
#include "common/file_dialog_steps.h"
#include "sandbox_process.h"
#include "window_driver.h"

#include "document_rules.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPdfDocument>
#include <QStandardPaths>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace window_driver;

namespace {

// Takes the place of the desktop for file links: it keeps the URLs and opens nothing.
// QDesktopServices calls the slot by its name, so open() must remain a slot that takes a QUrl.
class RecordingOpener : public QObject
{
    Q_OBJECT
public:
    // In the order of arrival, which accountsRoad relies on: the statement is the first entry and
    // the downloaded receipt the second.
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// runPhase gets a plain function without arguments, so the road reaches the opener through this
// pointer. runRoad sets it to its local object before the road starts.
RecordingOpener *g_opener = nullptr;

// The card's own button drawing the given glyph.
QQuickItem *cardButton(QQuickItem *card, const QString &glyph)
{
    // Searches level by level: items are taken from the front and their children added at the
    // back, so the button nearest to the card wins. The result is null when no button has the
    // glyph, and callers check for that.
    QList<QQuickItem *> pending = card->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // The type is compared by class name, which needs no header of the controls. The glyph is
        // the button's text, as the icons are characters of a font.
        if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == glyph)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

// The first card that can be seen, or null. The name given is just the start of the cards' names,
// since each goes on with its account number; the null makes the function fit for polling with
// waitUntil.
QQuickItem *shownCard()
{
    for (QQuickItem *card : findItems(QStringLiteral("accountCard_"))) {
        if (shown(card))
            return card;
    }
    return nullptr;
}

QQuickItem *shownItem(const QString &objectName)
{
    for (QQuickItem *item : findItems(objectName)) {
        // The name is compared again in full because findItems also returns items whose names
        // merely begin with the text asked for.
        if (item->objectName() == objectName && shown(item))
            return item;
    }
    return nullptr;
}

// The report's rows as the user reads them: the fee row the bank sends
// without a running balance shows none (not "0 YER"); the others show
// theirs, grouped.
void requireRunningBalances()
{
    // The two flags keep the check from passing on an empty list: a fee row and a row with a
    // balance must both have been met by the end.
    bool feeSeen = false;
    bool balanceSeen = false;
    for (QQuickItem *row : findItems(QStringLiteral("statementRow_"))) {
        QQuickItem *balance = nullptr;
        bool fee = false;
        QList<QQuickItem *> pending = row->childItems();
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == QLatin1String("runningBalance"))
                balance = item;
            // The fee row is known by its text, which can lie anywhere below the row, so the whole
            // tree is walked before the balance is judged.
            if (item->inherits("QQuickText") && item->property("text").toString() == QLatin1String("Card fee"))
                fee = true;
            pending.append(item->childItems());
        }
        if (!balance)
            continue;
        const std::string text = textOf(balance).toStdString();
        if (fee) {
            feeSeen = true;
            require(!shown(balance), "no running balance on the fee row, not \"" + text + "\"");
        } else if (shown(balance)) {
            balanceSeen = true;
            const QString shownText = textOf(balance);
            // Two things are asked of a text such as "12,500 YER": a comma, and something after
            // the first space, here "YER". "12500 YER" fails the first and "12,500" the second. A
            // shown balance below a thousand would have no comma, so the demo data must keep them
            // larger.
            require(shownText.contains(QLatin1Char(',')) && !shownText.section(QLatin1Char(' '), 1).isEmpty(),
                    "a row's running balance grouped, with its unit: \"" + text + "\"");
        }
    }
    require(feeSeen && balanceSeen, "the fee row and a row with its balance on the report");
}

// The row's receipt again, its action chosen and continued.
void openReceiptAction(const QString &action)
{
    // The receipt must be closed before this is called, as it starts from the list's first row.
    // Every use asks the server for one more receipt, which the parent counts at the end.
    click(QStringLiteral("statementRow_0"));
    waitFor(QStringLiteral("receiptView"));
    click(action);
    click(QStringLiteral("receiptContinue"));
}

// The debit rows' arrows stand out from the page they are drawn on, as an
// icon must (3:1).
void requireLegibleDebitArrows()
{
    QQuickItem *page = waitFor(QStringLiteral("transactionHistoryPage"));
    auto *background = page->property("background").value<QQuickItem *>();
    require(background != nullptr, "the report's background");
    const QColor ground = background->property("color").value<QColor>();
    int debits = 0;
    for (QQuickItem *arrow : findItems(QStringLiteral("statementArrow"))) {
        // The glyph picks out the debit arrows; the other arrows carry the same object name and
        // are passed over, as are hidden ones.
        if (textOf(arrow) != QStringLiteral("\ue5db") || !arrow->isVisible())
            continue;
        const QColor ink = arrow->property("color").value<QColor>();
        // The ratio is taken between the arrow's colour and the page's background, and the message
        // gives both colours, so a failure after a theme change can be read from the output.
        require(file_dialog::contrastRatio(ink, ground) >= 3.0,
                "a debit arrow " + ink.name().toStdString() + " on " + ground.name().toStdString() + ": "
                    + std::to_string(file_dialog::contrastRatio(ink, ground)));
        ++debits;
    }
    // Without a debit row the loop would check nothing and still pass, so at least one is
    // required.
    require(debits > 0, "debit rows in the report");
}

// Runs inside the child process, in the application's own window. The steps build on each other:
// the report needs the home again after the details, the copy is compared with the receipt
// downloaded earlier, and signing out comes last because it removes the files compared before.
void accountsRoad()
{
    passFirstStart();
    signIn(demoCustomer());

    // The longer limit of 60000 is given where the step depends on the sandbox's answer or on
    // files being written; steps within the window use the default.
    waitUntil([] { return shownCard() != nullptr; }, "an account card on the home", 60000);
    QQuickItem *card = shownCard();
    // The account number is what follows the prefix in the card's name. It is printed so that it
    // appears in the child's output, which the parent shows when the road fails.
    const QString number = card->objectName().mid(QStringLiteral("accountCard_").size());
    std::cout << "account: " << number.toStdString() << std::endl;
    QQuickItem *details = cardButton(card, QStringLiteral("\ue88e"));
    require(details != nullptr, "the card's details button");
    click(details);

    // The details, then a nickname saved and shown without a reload.
    waitFor(QStringLiteral("accountDetailsPage"), 60000);
    waitUntil([] { return findItem(QStringLiteral("detail_nickname")) != nullptr; }, "the account's rows");
    QQuickItem *nicknameRow = findItem(QStringLiteral("detail_nickname"));
    QQuickItem *edit = nullptr;
    // The action buttons of the rows share one name, so the nickname's is the one that lies inside
    // the nickname row.
    for (QQuickItem *item : findItems(QStringLiteral("rowAction"))) {
        if (nicknameRow->isAncestorOf(item))
            edit = item;
    }
    require(edit != nullptr, "the nickname's edit button");
    click(edit);
    waitFor(QStringLiteral("nicknameField"));
    type(QStringLiteral("nicknameField"), QStringLiteral(" Home"));
    click(QStringLiteral("nicknameSave"));
    // The row is looked up again at each try, as the page may have replaced its items since. The
    // typed part "Home" is enough, so the check does not depend on the nickname the account had
    // before.
    waitUntil([] {
        QQuickItem *row = findItem(QStringLiteral("detail_nickname"));
        for (QQuickItem *value : findItems(QStringLiteral("value"))) {
            if (row && row->isAncestorOf(value) && value->property("text").toString().contains(QLatin1String("Home")))
                return true;
        }
        return false;
    }, "the new nickname on the page");
    click(QStringLiteral("pageBack"));

    // The card's report: previous month, credits only, exported as PDF.
    waitUntil([] { return shownCard() != nullptr; }, "the home again");
    // The card is fetched anew, because the pointer from before the details page may no longer be
    // valid.
    QQuickItem *report = cardButton(shownCard(), QStringLiteral("\ue889"));
    require(report != nullptr, "the card's report button");
    click(report);
    waitFor(QStringLiteral("transactionHistoryPage"), 60000);
    waitFor(QStringLiteral("statementRow_0"), 60000);
    // Both checks come before the filter: the next steps restrict the list to credits, after which
    // there would be no debit rows to look at.
    requireLegibleDebitArrows();
    requireRunningBalances();
    click(QStringLiteral("filterButton"));
    click(QStringLiteral("period_1"));
    click(QStringLiteral("type_8"));
    click(QStringLiteral("confirmButton"));
    // The old list has a first row too, so waiting for the row alone would prove nothing while the
    // sheet is still open. That the filter took effect is shown by the PMT and C in the exported
    // file's name.
    waitUntil([] { return findItem(QStringLiteral("transactionFilterForm")) == nullptr; }, "the sheet to close");
    waitFor(QStringLiteral("statementRow_0"), 60000);
    click(QStringLiteral("exportButton"));
    click(QStringLiteral("export_pdf"));
    const QString statement = plugins::documentsFolderPath() + QStringLiteral("/Statement_PMT_C.pdf");
    waitUntil([&] { return g_opener && !g_opener->opened.isEmpty(); }, "the statement handed to the opener", 60000);
    require(g_opener->opened.first() == QUrl::fromLocalFile(statement), "the opener got the statement file");
    // A PDF begins with the five characters "%PDF-", so an error page saved under the right name
    // would be noticed.
    QFile file(statement);
    require(file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-", "the statement is a PDF");

    // A row's receipt, downloaded with the account's details on it.
    click(QStringLiteral("statementRow_0"));
    waitFor(QStringLiteral("receiptView"));
    require(!textOf(QStringLiteral("receiptNumber")).isEmpty(), "the receipt's number in the footer");
    click(QStringLiteral("receiptDownload"));
    // The two switches are set for this receipt and reach the server as query values of "1", which
    // the parent reads from the sandbox's log.
    click(QStringLiteral("showAccountInfo"));
    click(QStringLiteral("showAccountNumber"));
    click(QStringLiteral("receiptContinue"));
    // The statement was the first URL, so the size becomes 2 when the receipt arrives.
    waitUntil([] { return g_opener->opened.size() == 2; }, "the receipt handed to the opener", 60000);
    require(g_opener->opened.last().toLocalFile().startsWith(plugins::documentsFolderPath()), "the receipt is in the documents folder");
    waitUntil([] { return findItem(QStringLiteral("receiptView")) == nullptr; }, "the receipt to close");
    // The path is kept for the later comparison with the saved copy; by then the opener's last
    // entry is the folder of the copy.
    const QString downloaded = g_opener->opened.last().toLocalFile();

    // Printed: this machine has no printer, so the dialog offers the PDF
    // printer and writes where the customer chooses.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    openReceiptAction(QStringLiteral("receiptPrint"));
    waitFor(QStringLiteral("printDialog"));
    waitUntil([] { return shownItem(QStringLiteral("chooseOutputFile")) != nullptr; }, "the PDF printer's file choice");
    // Confirming without a file must give the message in the dialog and leave it open. The same
    // button is used again below once a file has been chosen.
    click(QStringLiteral("printConfirm"));
    waitUntil([] { return !textOf(QStringLiteral("printError")).isEmpty(); }, "the dialog asks for a file first");
    click(QStringLiteral("chooseOutputFile"));
    file_dialog::chooseFileName(QStringLiteral("printed receipt.pdf"));
    const QString printed = QDir(folder).filePath(QStringLiteral("printed receipt.pdf"));
    // The path reaches the dialog some time after the file dialog closes. Waiting for the ending
    // first lets the exact comparison that follows report a wrong path instead of an empty one.
    waitUntil([] { return textOf(QStringLiteral("printOutputPath")).endsWith(QLatin1String(".pdf")); }, "a chosen file in the dialog");
    require(textOf(QStringLiteral("printOutputPath")) == printed,
            "the chosen file in the dialog, not " + textOf(QStringLiteral("printOutputPath")).toStdString());
    click(QStringLiteral("printConfirm"));
    waitUntil([] { return findItem(QStringLiteral("printDialog")) == nullptr; }, "the print dialog to close", 60000);
    {
        // The file is loaded as a document, which proves more than its first bytes would. The
        // block ends the document's life here, so the file is not held during the next steps.
        QPdfDocument pdf;
        require(pdf.load(printed) == QPdfDocument::Error::None && pdf.pageCount() >= 1, "the printed file is a PDF with pages");
    }

    // "Save as…": the copy where the customer chose, then its folder shown.
    openReceiptAction(QStringLiteral("receiptShare"));
    // The name is typed without an ending, and the copy is expected as "my copy.pdf", so the
    // application has to add it.
    file_dialog::chooseFileName(QStringLiteral("my copy"));
    const QString copy = QDir(folder).filePath(QStringLiteral("my copy.pdf"));
    // The folder is shown after the copy is written, so its URL is the sign that the file can be
    // read. The canonical path is compared because links in the temporary folder's path would
    // otherwise make equal folders look different.
    waitUntil([&] { return g_opener->opened.contains(QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath())); },
              "the copy's folder shown", 60000);
    QFile original(downloaded), saved(copy);
    require(original.open(QIODevice::ReadOnly) && saved.open(QIODevice::ReadOnly) && saved.readAll() == original.readAll(),
            "the copy is the whole receipt");

    // A cancelled "Save as…" saves nothing and says nothing.
    openReceiptAction(QStringLiteral("receiptShare"));
    waitUntil([] { return file_dialog::button(QStringLiteral("Cancel")) != nullptr; }, "the file dialog's Cancel");
    click(file_dialog::button(QStringLiteral("Cancel")));
    waitUntil([] { return findItem(QStringLiteral("saveAsDialog")) == nullptr; }, "the file dialog to close");
    // That nothing appears cannot be waited for, so a late alert gets half a second to show itself
    // before the check.
    QTest::qWait(500);
    require(findItem(QStringLiteral("dialogMessage")) == nullptr, "no alert after a cancel");
    // The two files are the printed receipt and the copy. The downloads are not counted, as they
    // lie in the application's own documents folder.
    require(QDir(folder).entryList(QDir::Files).size() == 2, "nothing else saved");

    // Signing out empties the documents folder.
    click(QStringLiteral("sidebarLogout"));
    // The confirmation may or may not appear, so it gets a moment and is clicked if it is there.
    QTest::qWait(800);
    if (QQuickItem *confirm = findItem(QStringLiteral("confirmButton")))
        click(confirm);
    waitUntil([] { return QDir(plugins::documentsFolderPath()).entryList(QDir::Files).isEmpty(); },
              "the documents folder emptied at sign-out", 60000);
}

// The parent made the first statement list end without a reply.
void statementErrorRoad()
{
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return shownCard() != nullptr; }, "an account card on the home", 60000);
    QQuickItem *report = cardButton(shownCard(), QStringLiteral("\ue889"));
    require(report != nullptr, "the card's report button");
    click(report);
    waitFor(QStringLiteral("transactionHistoryPage"), 60000);
    // The failure, not an empty statement.
    waitFor(QStringLiteral("pageStateRetry"), 60000);
    require(!textOf(QStringLiteral("pageStateError")).isEmpty(), "the error's text");
    // Every item in the window is checked, since the empty text could be shown anywhere on the
    // page beside the error.
    for (QQuickItem *item : allItems()) {
        require(!(shown(item) && item->property("text").toString().startsWith(QLatin1String("No activity found"))),
                "no empty-statement text beside the error");
    }
    std::cout << "error: " << textOf(QStringLiteral("pageStateError")).toStdString() << std::endl;
    click(QStringLiteral("pageStateRetry"));
    // The rows must come first and the retry button be gone after them; a page showing both would
    // fail at the next line.
    waitFor(QStringLiteral("statementRow_0"), 60000);
    require(!findItem(QStringLiteral("pageStateRetry")), "the error gone with the rows");
}

} // namespace

int runRoad()
{
    RecordingOpener opener;
    g_opener = &opener;
    // Only the "file" scheme is redirected. It must be set before the road starts, or the first
    // export would go to the real desktop, and it is taken off again while the opener still
    // exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    const int code = window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), accountsRoad);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return code;
}

// The parent's side: it starts the sandbox, runs each road in a child process and then checks from
// the sandbox's log what was asked of the server. What the window showed is judged in the child
// and arrives here as run.passed.
class TestAccountsE2e : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    // The profile for the accounts road; the folder and what the child wrote into it are deleted
    // with the object.
    QTemporaryDir m_profile;

    // Starts a child with the phase in its environment, by which main() chooses the road. An empty
    // profile path means the shared m_profile.
    ChildRun start(const QString &phase, const QString &profile = QString())
    {
        const QProcessEnvironment env =
            m_sandbox.childEnvironment(profileEnvironment(profile.isEmpty() ? m_profile.path() : profile), phase);
        return runChild(env);
    }

private Q_SLOTS:
    // A failure here makes QTest skip the tests, so none of them runs against a sandbox that did
    // not start.
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void accountsRoad()
    {
        const ChildRun run = start(QStringLiteral("accounts"));
        // The engine's repeated context warnings say nothing about the road.
        QStringList lines = run.output.split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.contains(QLatin1String("Cannot set property on internal context")); });
        // Just the last 3000 characters are shown, as the failed step stands near the end of the
        // child's output.
        QVERIFY2(run.passed, qPrintable(lines.join(QLatin1Char('\n')).right(3000)));
        const QJsonArray log = m_sandbox.control("/control/accounts/log").value("requests").toArray();
        QList<QJsonObject> receipts;
        bool exported = false;
        for (const auto &entry : log) {
            const QJsonObject e = entry.toObject();
            if (e.value("kind").toString() == QLatin1String("receipt"))
                receipts << e.value("query").toObject();
            // The entry with the PDF media type must carry the filter from the sheet: PMT for the
            // period and C for the credits. If there are several, the last one decides.
            if (e.value("query").toObject().value("media").toString() == QLatin1String("application/pdf"))
                exported = e.value("query").toObject().value("searchBy").toString() == QLatin1String("PMT")
                    && e.value("query").toObject().value("transactionType").toString() == QLatin1String("C");
        }
        QVERIFY(exported);
        // Downloaded with the settings, then printed, saved and the cancelled copy.
        QCOMPARE(receipts.size(), 4);
        // The first receipt is the downloaded one, made with both switches on. Its searchBy is
        // still PMT, so the report's filter goes along with a receipt's request.
        const QJsonObject receipt = receipts.first();
        QCOMPARE(receipt.value("showAccountInfo").toString(), QStringLiteral("1"));
        QCOMPARE(receipt.value("showAccountNumber").toString(), QStringLiteral("1"));
        QCOMPARE(receipt.value("reportType").toString(), QStringLiteral("remote"));
        QCOMPARE(receipt.value("searchBy").toString(), QStringLiteral("PMT"));
    }

    void statementErrorOffersTryAgain()
    {
        // A fresh profile, because the road goes through the first start again and must not find
        // what the accounts road left.
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        // The sandbox keeps its log across the tests, so the number before the run is subtracted
        // and the result does not depend on which test ran first.
        const int before = statementLists();
        // The drop must be set before the child starts, and the answer confirms that exactly one
        // list will be lost, so the retry can succeed.
        QCOMPARE(m_sandbox.control("/control/accounts/drop-statements?times=1").value("times").toInt(), 1);
        const ChildRun run = start(QStringLiteral("statementError"), profile.path());
        QStringList lines = run.output.split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.contains(QLatin1String("Cannot set property on internal context")); });
        QVERIFY2(run.passed, qPrintable(lines.join(QLatin1Char('\n')).right(3000)));
        // The dropped list and the one "Try again" asked for.
        QCOMPARE(statementLists() - before, 2);
    }

private:
    int statementLists()
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/accounts/log").value("requests").toArray()) {
            const QJsonObject query = entry.toObject().value("query").toObject();
            // A true condition adds 1. Counted are statement entries that are neither LNT queries
            // nor exports, which are known by their "media" value; otherwise the difference of 2
            // would include requests that are not the report's list.
            count += entry.toObject().value("kind").toString() == QLatin1String("statement")
                && query.value("searchBy").toString() != QLatin1String("LNT") && !query.contains("media");
        }
        return count;
    }
};

int main(int argc, char **argv)
{
    // This attribute has to be set before the application object is created; later it has no
    // effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // One program plays both parts. With a phase in the environment it is the child and returns
    // the road's exit code; without one it is the test that starts such children. The error road
    // needs no opener, so it calls runPhase directly.
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("accounts"))
        return runRoad();
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("statementError"))
        return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), statementErrorRoad);
    TestAccountsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accounts_e2e.moc"
