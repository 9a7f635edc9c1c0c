// The print engine: the machine's printers (Qt Print Support) and a PDF's
// pages drawn onto a printer (Qt PDF). A library of its own that the
// printing plug-in loads on the first print, so neither module is loaded
// at start-up.
#include "print_job.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>

#if defined(_WIN32)
#define PRINT_ENGINE_EXPORT extern "C" __declspec(dllexport)
#else
#define PRINT_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Dots per inch of the drawn pages: sharp text without huge files.
constexpr int kResolution = 300;

// A4 with 2 cm margins, as the receipts are laid out.
void setUpPage(QPrinter &printer)
{
    printer.setResolution(kResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
}

// The page scaled into the printable area, keeping its proportions.
void drawPage(QPainter &painter, QPdfDocument &document, int page, const QRect &area)
{
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    const QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
    const QImage image = document.render(page, size);
    const QPoint at(area.x() + (area.width() - size.width()) / 2, area.y());
    painter.drawImage(at, image);
}

} // namespace

PRINT_ENGINE_EXPORT plugins::PrinterList zivraPrintEnginePrinters()
{
    plugins::PrinterList list;
    list.names = QPrinterInfo::availablePrinterNames();
    list.defaultName = QPrinterInfo::defaultPrinterName();
    return list;
}

PRINT_ENGINE_EXPORT int zivraPrintEnginePageCount(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return -1;
    return document.pageCount();
}

PRINT_ENGINE_EXPORT bool zivraPrintEnginePrintPdf(const plugins::PrintJob &job, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QPdfDocument document;
    if (document.load(job.path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return fail(QStringLiteral("The document cannot be read"));
    const int last = document.pageCount();
    const int from = job.fromPage > 0 ? job.fromPage : 1;
    const int to = job.toPage > 0 ? qMin(job.toPage, last) : last;
    if (from > to)
        return fail(QStringLiteral("The pages are outside the document"));

    QPrinter printer(QPrinter::HighResolution);
    if (job.printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job.outputPath);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(job.printerName);
        if (info.isNull())
            return fail(QStringLiteral("The printer is not available"));
        printer.setPrinterName(job.printerName);
    }
    printer.setDocName(job.jobName);
    setUpPage(printer);
    const int copies = qBound(1, job.copies, 99);
    // Where the printer cannot repeat the job itself, each copy is drawn.
    printer.setCopyCount(copies);
    const int rounds = printer.supportsMultipleCopies() ? 1 : copies;

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("The printer cannot be written"));
    // The painter starts at the printable area's corner.
    const QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    bool first = true;
    for (int round = 0; round < rounds; ++round) {
        for (int page = from - 1; page < to; ++page) {
            if (!first && !printer.newPage()) {
                painter.end();
                return fail(QStringLiteral("The printer cannot be written"));
            }
            first = false;
            drawPage(painter, document, page, area);
        }
    }
    if (!painter.end())
        return fail(QStringLiteral("The printer cannot be written"));
    return true;
}
