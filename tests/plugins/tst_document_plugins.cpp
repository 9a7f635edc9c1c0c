// The document plug-ins over their channels, as the application calls them:
// printing a receipt to the PDF printer (the pages read back with Qt PDF),
// a page range and copies, refused paths and an unwritable folder; "Save
// as…" copying the whole document and refusing what is not one of the
// application's documents; the saved copy's folder shown.
#include "engine/embedding.h"
#include "engine/messenger_pair.h"

#include "document_rules.h"
#include "printing_client.h"
#include "printing_plugin.h"
#include "sharing_client.h"
#include "sharing_plugin.h"
#include "url_launcher_channel.h"
#include "url_launcher_client.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace engine;

namespace {

// Holds a borrowed messenger, so the pair it came from must be destroyed after it;
// cleanupTestCase() keeps to that order.
class FakeRegistrar : public PluginRegistrar
{
public:
    explicit FakeRegistrar(BinaryMessenger *messenger) : m_messenger(messenger) {}
    ~FakeRegistrar() override { releasePlugins(); }
    BinaryMessenger *messenger() override { return m_messenger; }
    void *nativeViewWindow() override { return nullptr; }

private:
    BinaryMessenger *m_messenger;
};

// Queues each task on the application object, so a message is delivered on a later turn of the
// event loop and not inside the send. QCoro::waitFor() runs a nested event loop, and that is where
// these tasks get their turn.
PostTask eventLoopPoster()
{
    return [](std::function<void()> task) { QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection); };
}

// A PDF of the given number of pages, each with its number on it.
bool writePdf(const QString &path, int pages)
{
    // Declared before the painter so that it is destroyed after it: a paint device must outlive
    // the painter working on it.
    QPdfWriter writer(path);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 1; page <= pages; ++page) {
        // The writer already stands on a first page when painting begins, so a new one is asked
        // for only from the second on: for 3 pages newPage() runs twice.
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Page %1").arg(page));
    }
    return painter.end();
}

// Gives -1 for a file that does not load, which cannot be mistaken for a page count in the
// comparisons.
int pagesOf(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return -1;
    return document.pageCount();
}

} // namespace

// One messenger pair and its plug-ins serve all the test functions: initTestCase() builds them,
// cleanupTestCase() takes them down. What a function leaves in m_out or m_shown is seen by the
// ones after it, so each uses its own file names or clears the list first.
class TestDocumentPlugins : public QObject
{
    Q_OBJECT
    std::unique_ptr<MessengerPair> m_pair;
    std::unique_ptr<FakeRegistrar> m_printing;
    std::unique_ptr<FakeRegistrar> m_sharing;
    // The folders the launcher was asked to open. The opener given at registration only records
    // them, so no file manager is started by a test.
    QList<QUrl> m_shown;
    QString m_receipt;
    QTemporaryDir m_out;

    // A folder this user cannot write into: a read-only one of our own, or
    // for a user whom permissions do not stop, one of the kernel's.
    QString unwritableFolder()
    {
        const QString locked = m_out.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        // Without the write bit no entry can be created in the folder, while it can still be
        // entered and listed.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Permission bits do not hold back a user such as root, so writing is tried for real
        // rather than read off the flags.
        QFile probe(locked + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return locked;
        probe.close();
        probe.remove();
        return QStringLiteral("/proc");
    }

    // Returned by value as a temporary. In a call such as waitFor(printing().printers()) it lives
    // until the end of the whole expression, so until the answer is in.
    plugins::PrintingClient printing() { return plugins::PrintingClient(m_pair->appEnd()); }

    plugins::PrintingAnswer print(plugins::PrintJob job)
    {
        return QCoro::waitFor(printing().printPdf(std::move(job)));
    }

    // Sets no copies and no page range, so a job taken as it is prints with the defaults of
    // PrintJob; printReplacesAnExistingFileWhole() expects all 3 pages from it.
    plugins::PrintJob pdfJob(const QString &output)
    {
        plugins::PrintJob job;
        job.path = m_receipt;
        job.jobName = QStringLiteral("Document");
        job.outputPath = output;
        return job;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any path is asked for: from here on QStandardPaths gives test locations
        // instead of the user's own, and cleanupTestCase() deletes the documents folder with all
        // it holds.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_out.isValid());
        QDir().mkpath(plugins::documentsFolderPath());
        m_receipt = plugins::documentsFolderPath() + QStringLiteral("/receipt.pdf");
        QVERIFY(writePdf(m_receipt, 3));
        // Made before the registrars, which keep a bare pointer to its host end.
        m_pair = std::make_unique<MessengerPair>(eventLoopPoster());
        m_printing = std::make_unique<FakeRegistrar>(m_pair->hostEnd());
        m_sharing = std::make_unique<FakeRegistrar>(m_pair->hostEnd());
        PrintingPluginRegisterWithRegistrar(m_printing.get());
        SharingPluginRegisterWithRegistrar(m_sharing.get());
        // Returning true tells the launcher that the folder was opened. The lambda holds this,
        // which stays valid because the test object outlives the run.
        plugins::registerUrlLauncher(m_pair->hostEnd(), [this](const QUrl &url) {
            m_shown << url;
            return true;
        });
    }

    void cleanupTestCase()
    {
        // Registrars first, since releasing their plug-ins may still need the messenger that
        // m_pair owns.
        m_printing.reset();
        m_sharing.reset();
        m_pair.reset();
        QDir(plugins::documentsFolderPath()).removeRecursively();
    }

    void printersAnswer()
    {
        const plugins::PrintersAnswer answer = QCoro::waitFor(printing().printers());
        QVERIFY2(answer.answer.ok, qPrintable(answer.answer.errorCode));
        // A machine may have no printer at all, so an empty default is accepted; a default that is
        // named must be in the list.
        if (!answer.printers.defaultName.isEmpty())
            QVERIFY(answer.printers.names.contains(answer.printers.defaultName));
        QCOMPARE(QCoro::waitFor(printing().pageCount(m_receipt)), std::optional<int>(3));
    }

    // A range of 0 to 0 stands for the whole document. The last column is the page count of the
    // output: pages in the range, cut to the 3 of the receipt, times the copies. Page 2 in three
    // copies gives 1 x 3 = 3, and 3 to 9 leaves page 3 alone, so 1.
    void printsToPdfFile_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::newRow("every page") << 1 << 0 << 0 << 3;
        QTest::newRow("pages 2 to 3") << 1 << 2 << 3 << 2;
        QTest::newRow("page 2, three copies") << 3 << 2 << 2 << 3;
        QTest::newRow("range past the end") << 1 << 3 << 9 << 1;
    }
    void printsToPdfFile()
    {
        QFETCH(int, copies);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        // Each row gets its own file, named after its tag with the spaces replaced: "pages 2 to 3"
        // becomes printed-pages_2_to_3.pdf.
        const QString output = m_out.filePath(QStringLiteral("printed-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
        plugins::PrintJob job = pdfJob(output);
        job.copies = copies;
        job.fromPage = from;
        job.toPage = to;
        const plugins::PrintingAnswer answer = print(job);
        QVERIFY2(answer.ok, qPrintable(answer.errorCode + QLatin1Char(' ') + answer.message));
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        QCOMPARE(pagesOf(output), pages);
        // Nothing is left beside it.
        QCOMPARE(QDir(m_out.path()).entryList({QStringLiteral(".print-*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void printReplacesAnExistingFileWhole()
    {
        const QString output = m_out.filePath(QStringLiteral("again.pdf"));
        // Seven pages, so that the old file cannot pass for the new one, which has the receipt's
        // three.
        QVERIFY(writePdf(output, 7));
        QVERIFY(print(pdfJob(output)).ok);
        QCOMPARE(pagesOf(output), 3);
    }

    // An empty document column means the valid receipt, so that in those rows only the output path
    // can be the reason for the refusal.
    void printRefusals_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("code");
        const QString elsewhere = m_out.filePath(QStringLiteral("elsewhere.pdf"));
        // A real, readable PDF: the row using it is refused for where the file lies, not for what
        // it holds.
        QVERIFY(writePdf(elsewhere, 1));
        QTest::newRow("document outside the folder") << elsewhere << m_out.filePath("x.pdf") << "refused";
        QTest::newRow("missing document") << plugins::documentsFolderPath() + "/none.pdf" << m_out.filePath("x.pdf") << "refused";
        QTest::newRow("no output file") << QString() << QString() << "refused";
        QTest::newRow("output not a pdf") << QString() << m_out.filePath("x.sh") << "refused";
        QTest::newRow("relative output") << QString() << "x.pdf" << "refused";
        QTest::newRow("output into the documents folder") << QString() << plugins::documentsFolderPath() + "/copy.pdf" << "refused";
        QTest::newRow("missing folder") << QString() << m_out.filePath("none/x.pdf") << "refused";
    }
    void printRefusals()
    {
        QFETCH(QString, document);
        QFETCH(QString, output);
        QFETCH(QString, code);
        plugins::PrintJob job = pdfJob(output);
        if (!document.isEmpty())
            job.path = document;
        const plugins::PrintingAnswer answer = print(job);
        QVERIFY(!answer.ok);
        QCOMPARE(answer.errorCode, code);
        // Checked after each row, though only the documents folder row names this path: a refusal
        // must not leave the file behind.
        QVERIFY(!QFile::exists(plugins::documentsFolderPath() + "/copy.pdf"));
    }

    // The path itself is acceptable here and only the writing goes wrong, hence print_failed and
    // not the refused of the rows above.
    void printIntoUnwritableFolderFails()
    {
        const QString output = unwritableFolder() + QStringLiteral("/receipt.pdf");
        const plugins::PrintingAnswer answer = print(pdfJob(output));
        QVERIFY(!answer.ok);
        QCOMPARE(answer.errorCode, QStringLiteral("print_failed"));
        QVERIFY(!QFile::exists(output));
    }

    void saveAsCopiesWhole()
    {
        const QString destination = m_out.filePath(QStringLiteral("saved/my receipt.pdf"));
        // Created beforehand because saving does not make the folder: saveAsRefusals() expects
        // unwritable for a missing one.
        QVERIFY(QDir().mkpath(m_out.filePath(QStringLiteral("saved"))));
        plugins::SharingClient sharing(m_pair->appEnd());
        const plugins::SaveAnswer answer = QCoro::waitFor(sharing.saveAs(m_receipt, destination));
        QVERIFY2(answer.ok(), qPrintable(answer.errorCode));
        QCOMPARE(answer.path, destination);
        QFile original(m_receipt), copy(destination);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
        // Hidden files are listed too, so a temporary file left beside the copy would show up.
        QCOMPARE(QDir(m_out.filePath(QStringLiteral("saved"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("my receipt.pdf")});

        // Then its folder is shown, and only an existing file's.
        plugins::UrlLauncherClient launcher(m_pair->appEnd());
        m_shown.clear();
        QVERIFY(QCoro::waitFor(launcher.showFolder(answer.path)));
        // The opener gets the folder, not the file, and in canonical form, so the expected path
        // has its symbolic links resolved as well.
        QCOMPARE(m_shown, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(m_out.filePath(QStringLiteral("saved"))).canonicalFilePath())});
        QVERIFY(!QCoro::waitFor(launcher.showFolder(m_out.filePath(QStringLiteral("saved/none.pdf")))));
        // The path exists but is a folder, and the launcher wants a file. The count of 1 below
        // shows that neither failed call reached the opener.
        QVERIFY(!QCoro::waitFor(launcher.showFolder(m_out.filePath(QStringLiteral("saved")))));
        QCOMPARE(m_shown.size(), 1);
    }

    // As in the print rows, an empty document stands for the receipt. A missing folder is reported
    // as unwritable here, while printing refuses it.
    void saveAsRefusals_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("code");
        QTest::newRow("not a document") << QStringLiteral("/etc/passwd") << m_out.filePath("p.pdf") << "refused";
        QTest::newRow("relative destination") << QString() << QStringLiteral("p.pdf") << "refused";
        QTest::newRow("destination is a folder") << QString() << m_out.path() << "refused";
        QTest::newRow("missing folder") << QString() << m_out.filePath("none/p.pdf") << "unwritable";
    }
    void saveAsRefusals()
    {
        QFETCH(QString, document);
        QFETCH(QString, destination);
        QFETCH(QString, code);
        plugins::SharingClient sharing(m_pair->appEnd());
        const plugins::SaveAnswer answer = QCoro::waitFor(sharing.saveAs(document.isEmpty() ? m_receipt : document, destination));
        QVERIFY(!answer.ok());
        QCOMPARE(answer.errorCode, code);
        QVERIFY(!QFile::exists(m_out.filePath("p.pdf")));
    }

    void saveAsIntoUnwritableFolderLeavesItAlone()
    {
        const QString folder = unwritableFolder();
        // Taken before the attempt because the folder need not be empty: with the /proc fallback
        // it has files of its own.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        plugins::SharingClient sharing(m_pair->appEnd());
        const plugins::SaveAnswer answer = QCoro::waitFor(sharing.saveAs(m_receipt, folder + QStringLiteral("/r.pdf")));
        QCOMPARE(answer.errorCode, QStringLiteral("unwritable"));
        QVERIFY(!answer.message.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
};

#include "zivra_test_main.h"
// Written out because drawing text and rendering PDF pages need a QGuiApplication, which a guiless
// main does not create. The name is set before the tests run, since QStandardPaths builds
// application folders from it.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tst_document_plugins"));
    TestDocumentPlugins test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_document_plugins.moc"
