/*
 * Runs the choices and the job of a print dialog. start() awaits the printers and then the page
 * count, the setters change the choices, and print() checks them, builds a job and hands it to
 * runPrint(). An outcome that ends the dialog goes through finish(), which keeps the first one; an
 * error the user can correct only sets the error text and leaves the dialog open. An empty printer
 * list stands for the PDF printer, and both the shown names and the job's fields follow from it.
 */
#include "print_dialog_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace zivra::accounts {

PrintDialogController::PrintDialogController(PrintPort &port, QString path, QString jobName, QString startFolder,
                                             const AccountsLocale &locale, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_path(std::move(path))
    , m_jobName(std::move(jobName))
    , m_startFolder(std::move(startFolder))
    , m_locale(locale)
{
}

void PrintDialogController::start()
{
    if (m_loading || m_finished)
        return;
    // Set before load() is called: a QCoro task runs at once up to its first wait, and load()
    // itself clears the flag.
    m_loading = true;
    Q_EMIT stateChanged();
    QCoro::connect(load(), this, [] {});
}

QCoro::Task<> PrintDialogController::load()
{
    // The dialog can be destroyed during a wait, so this guard is checked after each one before a
    // member is touched.
    QPointer<PrintDialogController> self(this);
    PrintPort &port = m_port;
    const QString path = m_path;
    const plugins::PrintersAnswer printers = co_await port.printers();
    if (!self)
        co_return;
    if (!printers.answer.ok) {
        m_loading = false;
        Q_EMIT stateChanged();
        finish(DocumentActions::Outcome::Unavailable);
        co_return;
    }
    m_printers = printers.printers.names;
    // indexOf() gives -1 for a default that is not in the list, which becomes 0, the first
    // printer. With A, B, C and default C the index is 2. An empty list also gives 0, the position
    // of the PDF entry.
    m_printerIndex = qMax(0, int(m_printers.indexOf(printers.printers.defaultName)));
    Q_EMIT printersChanged();
    const std::optional<int> pages = co_await port.pageCount(path);
    if (!self)
        co_return;
    // An unreadable document counts as 0 pages, while the range still reads 1 to 1; five pages
    // give 1 to 5.
    m_pageCount = pages.value_or(0);
    m_fromPage = 1;
    m_toPage = qMax(1, m_pageCount);
    m_loading = false;
    Q_EMIT choicesChanged();
    Q_EMIT stateChanged();
}

QStringList PrintDialogController::printerNames() const
{
    // Only a label for the view: m_printers stays empty, which is what pdfPrinter() tests.
    if (m_printers.isEmpty())
        return {m_locale.translate(QStringLiteral("PDF file"))};
    return m_printers;
}

void PrintDialogController::setPrinterIndex(int index)
{
    if (index < 0 || index >= printerNames().size() || index == m_printerIndex)
        return;
    m_printerIndex = index;
    Q_EMIT printersChanged();
}

void PrintDialogController::setCopies(int copies)
{
    copies = qBound(1, copies, kMaxCopies);
    if (copies == m_copies)
        return;
    m_copies = copies;
    Q_EMIT choicesChanged();
}

void PrintDialogController::setAllPages(bool all)
{
    // A range needs the document's page count.
    if (!all && m_pageCount < 1)
        all = true;
    if (all == m_allPages)
        return;
    m_allPages = all;
    Q_EMIT choicesChanged();
}

void PrintDialogController::setFromPage(int page)
{
    // Stored unchecked, so the two ends can be edited in either order and pass through a state
    // such as 8 to 5; print() checks the range.
    if (page == m_fromPage)
        return;
    m_fromPage = page;
    Q_EMIT choicesChanged();
}

void PrintDialogController::setToPage(int page)
{
    if (page == m_toPage)
        return;
    m_toPage = page;
    Q_EMIT choicesChanged();
}

QUrl PrintDialogController::suggestedFile() const
{
    // Only the last suffix is dropped: "bill.may.pdf" suggests "bill.may.pdf" again, and
    // "bill.png" suggests "bill.pdf".
    QString name = QFileInfo(m_path).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("receipt");
    return QUrl::fromLocalFile(QDir(m_startFolder).filePath(name + QStringLiteral(".pdf")));
}

void PrintDialogController::setOutputFile(const QUrl &file)
{
    QString path = chosenLocalPath(file);
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty())
        return;
    // "bill" becomes "bill.pdf" and "bill.txt" becomes "bill.txt.pdf", while "bill.PDF" stays as
    // it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    if (path == m_outputPath)
        return;
    m_outputPath = path;
    if (!m_errorText.isEmpty()) {
        m_errorText.clear();
        Q_EMIT stateChanged();
    }
    Q_EMIT choicesChanged();
}

void PrintDialogController::setError(const QString &key)
{
    m_errorText = m_locale.translate(key);
    Q_EMIT stateChanged();
}

void PrintDialogController::print()
{
    if (m_busy || m_loading || m_finished)
        return;
    if (pdfPrinter() && m_outputPath.isEmpty()) {
        setError(QStringLiteral("Choose where to save the PDF file"));
        return;
    }
    // In a document of 5 pages, 2 to 4 passes; 0 to 3, 4 to 2 and 3 to 6 are refused.
    if (!m_allPages && (m_fromPage < 1 || m_toPage < m_fromPage || m_toPage > m_pageCount)) {
        setError(QStringLiteral("Choose pages within the document"));
        return;
    }
    plugins::PrintJob job;
    job.path = m_path;
    job.jobName = m_jobName;
    // The PDF printer leaves the printer name empty and fills the output path; a real printer does
    // the reverse.
    job.printerName = pdfPrinter() ? QString() : m_printers.value(m_printerIndex);
    job.outputPath = pdfPrinter() ? m_outputPath : QString();
    job.copies = m_copies;
    // A job for all pages carries 0 for both ends, whatever range is still stored.
    job.fromPage = m_allPages ? 0 : m_fromPage;
    job.toPage = m_allPages ? 0 : m_toPage;
    m_busy = true;
    m_errorText.clear();
    Q_EMIT stateChanged();
    QCoro::connect(runPrint(std::move(job)), this, [] {});
}

QCoro::Task<> PrintDialogController::runPrint(plugins::PrintJob job)
{
    QPointer<PrintDialogController> self(this);
    PrintPort &port = m_port;
    const plugins::PrintingAnswer answer = co_await port.print(std::move(job));
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT stateChanged();
    if (answer.ok) {
        finish(DocumentActions::Outcome::Done);
    } else if (answer.errorCode == QLatin1String("unavailable")) {
        // Ends the dialog, unlike the failures below, which leave it open for another try.
        finish(DocumentActions::Outcome::Unavailable);
    } else {
        // The dialog stays: another printer or folder may do.
        setError(pdfPrinter() ? QStringLiteral("The PDF file cannot be written there. Choose another folder.")
                              : QStringLiteral("The document could not be printed"));
    }
}

void PrintDialogController::cancel()
{
    // A running job decides the outcome itself. Loading can be cancelled; what load() reports
    // later is then ignored by finish().
    if (m_busy)
        return;
    finish(DocumentActions::Outcome::Cancelled);
}

void PrintDialogController::fileDialogUnavailable() { setError(QStringLiteral("This action is not available on this computer")); }

void PrintDialogController::finish(DocumentActions::Outcome outcome)
{
    if (m_finished)
        return;
    // Flag and result are set before the signal, so a listener can read result() at once.
    m_finished = true;
    m_result.outcome = outcome;
    Q_EMIT finished();
}

} // namespace zivra::accounts
