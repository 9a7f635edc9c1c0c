// The print dialog and "Save as…" over fake plug-in ports: the PDF printer
// where the machine has none, the default printer chosen, the job's fields,
// the checks before printing, a failed print keeping the dialog open, an
// absent plug-in ending as unavailable; a copy saved under the chosen name
// (with its extension), its folder shown, a refused folder's message, and
// a cancel.
#include "print_dialog_controller.h"
#include "save_as_controller.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace zivra::accounts;

namespace {

// Texts as "[key]".
class EchoLocale final : public AccountsLocale
{
public:
    // The brackets show that a text went through translate(): a label passed on as it is, such as
    // a picture's own title, stays without them.
    QString translate(const QString &key) const override { return QStringLiteral("[") + key + QStringLiteral("]"); }
    QString languageCode() const override { return QStringLiteral("en"); }
    QDate today() const override { return QDate(2024, 3, 15); }
};
const EchoLocale echo;

// Each coroutine answers from the fields below, read at the time of the call, so a test sets them
// before the step they should affect and can change them between two prints.
struct FakePrinting final : PrintPort
{
    // An answer that succeeded, with no printers and no default name: the machine without a
    // printer, unless a test fills the list in.
    plugins::PrintersAnswer answerPrinters{{true, {}, {}}, {}};
    std::optional<int> pages = 3;
    plugins::PrintingAnswer answer{true, {}, {}};
    QList<plugins::PrintJob> jobs;

    PrintPort &port() { return *this; }
    QCoro::Task<plugins::PrintersAnswer> printers() override { co_return answerPrinters; }
    QCoro::Task<std::optional<int>> pageCount(QString) override { co_return pages; }
    // The job is kept before the answer is given, so refused prints count in jobs too.
    QCoro::Task<plugins::PrintingAnswer> print(plugins::PrintJob job) override
    {
        jobs << job;
        co_return answer;
    }
};

struct FakeSharing final : SaveAsPort
{
    // Left as it is built, the answer counts as ok(), which the copying tests rely on.
    plugins::SaveAnswer answer;
    QStringList saved, shown;

    SaveAsPort &port() { return *this; }
    // Works on a copy of the answer, so the prepared one stays as set; a success reports the
    // destination as the saved path, and the tests expect that same path in showFolder().
    QCoro::Task<plugins::SaveAnswer> saveAs(QString path, QString destination) override
    {
        saved << path + QLatin1Char('>') + destination;
        plugins::SaveAnswer a = answer;
        if (a.ok())
            a.path = destination;
        co_return a;
    }
    QCoro::Task<bool> showFolder(QString path) override
    {
        shown << path;
        co_return true;
    }
};

// The fakes take this path as text and open nothing, so no such file has to exist.
const QString kDocument = QStringLiteral("/docs/receipt.pdf");

} // namespace

// Each test has its own fakes and dialogs, so nothing carries over. start() fetches the printers
// and the page count in the background, which is why tests wait for loading() to turn false before
// using the print dialog.
class TestDocumentDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noPrinterMeansThePdfPrinter()
    {
        FakePrinting printing;
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/home/c"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        QVERIFY(dialog.pdfPrinter());
        QCOMPARE(dialog.printerNames(), QStringList{QStringLiteral("[PDF file]")});
        QCOMPARE(dialog.pageCount(), 3);
        QCOMPARE(dialog.suggestedFile(), QUrl::fromLocalFile(QStringLiteral("/home/c/receipt.pdf")));

        // Without a chosen file nothing is printed.
        dialog.print();
        QCOMPARE(dialog.errorText(), QStringLiteral("[Choose where to save the PDF file]"));
        QVERIFY(printing.jobs.isEmpty());

        // Qt Quick's own dialog gives a bare path.
        dialog.setOutputFile(QUrl(QStringLiteral("/home/c/first.pdf")));
        // QUrl::toLocalFile() is empty for a URL without the file scheme, so a bare path needs its
        // own handling to arrive whole.
        QCOMPARE(dialog.outputPath(), QStringLiteral("/home/c/first.pdf"));
        // A name without an extension gets .pdf added, and picking a file also clears the error
        // left by the refused print.
        dialog.setOutputFile(QUrl::fromLocalFile(QStringLiteral("/home/c/copy")));
        QCOMPARE(dialog.outputPath(), QStringLiteral("/home/c/copy.pdf"));
        QVERIFY(dialog.errorText().isEmpty());
        dialog.setCopies(2);
        dialog.setAllPages(false);
        dialog.setFromPage(2);
        dialog.setToPage(3);
        QSignalSpy finished(&dialog, &PrintDialogController::finished);
        dialog.print();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(printing.jobs.size(), 1);
        const plugins::PrintJob job = printing.jobs.first();
        QCOMPARE(job.path, kDocument);
        QCOMPARE(job.jobName, QStringLiteral("Document"));
        // An empty printer name with an output path marks a job for the PDF file; a real printer's
        // job has the name and no path.
        QVERIFY(job.printerName.isEmpty());
        QCOMPARE(job.outputPath, QStringLiteral("/home/c/copy.pdf"));
        QCOMPARE(job.copies, 2);
        QCOMPARE(job.fromPage, 2);
        QCOMPARE(job.toPage, 3);
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Done);
    }

    void defaultPrinterIsChosenAndPrintsEveryPage()
    {
        FakePrinting printing;
        // The list first, then the default's name. Office is the second entry, so the dialog
        // preselects index 1.
        printing.answerPrinters.printers = {{QStringLiteral("Hall"), QStringLiteral("Office")}, QStringLiteral("Office")};
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/home/c"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        QVERIFY(!dialog.pdfPrinter());
        QCOMPARE(dialog.printerIndex(), 1);
        dialog.setPrinterIndex(0);
        dialog.setCopies(500);
        QCOMPARE(dialog.copies(), PrintDialogController::kMaxCopies);
        dialog.print();
        QTRY_COMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs.first().printerName, QStringLiteral("Hall"));
        QVERIFY(printing.jobs.first().outputPath.isEmpty());
        // Pages count from 1, so 0 to 0 is free to mean the whole document.
        QCOMPARE(printing.jobs.first().fromPage, 0);
        QCOMPARE(printing.jobs.first().toPage, 0);
    }

    // QtTest runs pageRangeIsChecked() once for each row. Against the fake's three pages, 0 lies
    // before the first page, 3 to 2 runs backwards and 4 lies past the last.
    void pageRangeIsChecked_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("zero") << 0 << 2;
        QTest::newRow("reversed") << 3 << 2;
        QTest::newRow("past the end") << 2 << 4;
    }
    void pageRangeIsChecked()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        FakePrinting printing;
        // With a real printer no output file is asked for, so the page range is the one thing left
        // to refuse.
        printing.answerPrinters.printers = {{QStringLiteral("Hall")}, QStringLiteral("Hall")};
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/h"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        dialog.setAllPages(false);
        dialog.setFromPage(from);
        dialog.setToPage(to);
        dialog.print();
        QCOMPARE(dialog.errorText(), QStringLiteral("[Choose pages within the document]"));
        // Lets the event loop run for a moment, so a job sent late would still be caught.
        QTest::qWait(20);
        QVERIFY(printing.jobs.isEmpty());
        QVERIFY(!dialog.isFinished());
    }

    void unreadablePagesLeaveOnlyAllPages()
    {
        FakePrinting printing;
        printing.pages.reset();
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/h"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        // Without a page count a range cannot be checked, so turning the choice off has no effect
        // and all pages stay selected.
        dialog.setAllPages(false);
        QVERIFY(dialog.allPages());
    }

    void failedPrintKeepsTheDialog()
    {
        FakePrinting printing;
        // The plug-in's own words, "Permission denied", are not what the customer sees: the dialog
        // puts its own advice in their place.
        printing.answer = {false, QStringLiteral("print_failed"), QStringLiteral("Permission denied")};
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/h"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        dialog.setOutputFile(QUrl::fromLocalFile(QStringLiteral("/locked/r.pdf")));
        dialog.print();
        // A failed print does not finish the dialog, so busy() is what to wait on.
        QTRY_VERIFY(!dialog.busy());
        QCOMPARE(dialog.errorText(), QStringLiteral("[The PDF file cannot be written there. Choose another folder.]"));
        QVERIFY(!dialog.isFinished());
        // Another folder then works.
        printing.answer = {true, {}, {}};
        dialog.setOutputFile(QUrl::fromLocalFile(QStringLiteral("/home/r.pdf")));
        dialog.print();
        QTRY_VERIFY(dialog.isFinished());
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Done);
        QCOMPARE(printing.jobs.size(), 2);
    }

    void withoutThePluginItIsUnavailable()
    {
        FakePrinting printing;
        printing.answerPrinters.answer = {false, QStringLiteral("unavailable"), {}};
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/h"), echo);
        // The dialog ends by itself once start() finds no plug-in, so the spy must be in place
        // before that call.
        QSignalSpy finished(&dialog, &PrintDialogController::finished);
        dialog.start();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Unavailable);
    }

    void cancelEndsWithoutPrinting()
    {
        FakePrinting printing;
        PrintDialogController dialog(printing.port(), kDocument, QStringLiteral("Document"), QStringLiteral("/h"), echo);
        dialog.start();
        QTRY_VERIFY(!dialog.loading());
        // cancel() finishes the dialog before it returns; print() afterwards must send no job.
        dialog.cancel();
        QVERIFY(dialog.isFinished());
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Cancelled);
        dialog.print();
        QTest::qWait(20);
        QVERIFY(printing.jobs.isEmpty());
    }

    void saveAsCopiesThenShowsTheFolder_data()
    {
        // chosen is what the file dialog returns, destination what must reach the port. The
        // document's extension is added, not swapped in: march.txt becomes march.txt.pdf, while a
        // name already ending in .pdf is kept.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("destination");
        QTest::newRow("as suggested") << "/home/c/receipt.pdf" << "/home/c/receipt.pdf";
        QTest::newRow("without extension") << "/home/c/march" << "/home/c/march.pdf";
        QTest::newRow("other extension") << "/home/c/march.txt" << "/home/c/march.txt.pdf";
        QTest::newRow("bare path of the dialog") << "bare:/home/c/my copy.pdf" << "/home/c/my copy.pdf";
    }
    void saveAsCopiesThenShowsTheFolder()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, destination);
        FakeSharing sharing;
        SaveAsController dialog(sharing.port(), kDocument, QStringLiteral("receipt.pdf"), QStringLiteral("/home/c"), echo);
        QCOMPARE(dialog.suggestedFile(), QUrl::fromLocalFile(QStringLiteral("/home/c/receipt.pdf")));
        QSignalSpy finished(&dialog, &SaveAsController::finished);
        // "bare:" is this test's own mark, not part of a path: its five characters are cut off and
        // the rest becomes a URL without a scheme.
        dialog.save(chosen.startsWith(QLatin1String("bare:")) ? QUrl(chosen.mid(5)) : QUrl::fromLocalFile(chosen));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(sharing.saved, QStringList{kDocument + QLatin1Char('>') + destination});
        QCOMPARE(sharing.shown, QStringList{destination});
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Done);
    }

    // Unlike a failed print, a refused copy ends the dialog: the outcome is Failed and the message
    // travels in the result for whoever opened it.
    void refusedFolderSaysSoAndShowsNothing()
    {
        FakeSharing sharing;
        sharing.answer = {{}, QStringLiteral("unwritable"), QStringLiteral("Permission denied")};
        SaveAsController dialog(sharing.port(), kDocument, QStringLiteral("receipt.pdf"), QStringLiteral("/h"), echo);
        dialog.save(QUrl::fromLocalFile(QStringLiteral("/locked/receipt.pdf")));
        QTRY_VERIFY(dialog.isFinished());
        QCOMPARE(dialog.result().outcome, DocumentActions::Outcome::Failed);
        QCOMPARE(dialog.result().message, QStringLiteral("[The file cannot be saved there. Choose another folder.]"));
        QVERIFY(sharing.shown.isEmpty());
    }

    // The dialog lists the document's own kind; a picture may carry its own title.
    void saveAsListsTheDocumentsKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("filter");
        QTest::newRow("receipt") << "/docs/receipt.pdf" << "" << "[Save a copy]" << "[PDF files] (*.pdf)";
        QTest::newRow("statement") << "/docs/statement.csv" << "" << "[Save a copy]" << "[CSV files] (*.csv)";
        QTest::newRow("QR picture") << "/docs/qr-1.png" << "Please scan me" << "Please scan me" << "[PNG pictures] (*.png)";
    }
    void saveAsListsTheDocumentsKind()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(QString, filter);
        FakeSharing sharing;
        SaveAsController dialog(sharing.port(), path, QFileInfo(path).fileName(), QStringLiteral("/h"), echo);
        // An empty title keeps the standard one, "[Save a copy]"; a given one is shown as it
        // stands, untranslated, hence without brackets.
        dialog.setTitle(title);
        QCOMPARE(dialog.title(), shownTitle);
        QCOMPARE(dialog.nameFilters(), QStringList{filter});
    }

    void cancelOrNoFileSavesNothing()
    {
        FakeSharing sharing;
        SaveAsController cancelled(sharing.port(), kDocument, QStringLiteral("receipt.pdf"), QStringLiteral("/h"), echo);
        cancelled.cancel();
        QCOMPARE(cancelled.result().outcome, DocumentActions::Outcome::Cancelled);
        SaveAsController remote(sharing.port(), kDocument, QStringLiteral("receipt.pdf"), QStringLiteral("/h"), echo);
        // An https URL names no local file. It ends as Cancelled, not Failed, and nothing reaches
        // the port.
        remote.save(QUrl(QStringLiteral("https://example.test/receipt.pdf")));
        QCOMPARE(remote.result().outcome, DocumentActions::Outcome::Cancelled);
        QTest::qWait(20);
        QVERIFY(sharing.saved.isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestDocumentDialogs)
#include "tst_document_dialogs.moc"
