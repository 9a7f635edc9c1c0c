// One print of a PDF document, as the printing plug-in hands it to its print
// engine (the library it loads on the first print).
#pragma once

#include <QString>
#include <QStringList>

namespace plugins {

struct PrintJob
{
    QString path;        // the PDF document
    QString jobName;
    QString printerName; // empty: the PDF printer, writing outputPath
    QString outputPath;
    int copies = 1;
    int fromPage = 0; // 1-based, both 0 for every page
    int toPage = 0;
};

struct PrinterList
{
    QStringList names;
    QString defaultName;
};

// The print engine's entry points, looked up by these names.
using PrintersFunction = PrinterList (*)();
using PageCountFunction = int (*)(const QString &path);
using PrintPdfFunction = bool (*)(const PrintJob &job, QString *error);
inline constexpr const char *kPrintersSymbol = "zivraPrintEnginePrinters";
inline constexpr const char *kPageCountSymbol = "zivraPrintEnginePageCount";
inline constexpr const char *kPrintPdfSymbol = "zivraPrintEnginePrintPdf";

} // namespace plugins
