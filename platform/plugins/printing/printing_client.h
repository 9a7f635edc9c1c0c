// The application's end of the printing channel.
#pragma once

#include "print_job.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace plugins {

// How a call ended: done, or the plug-in's error code ("refused",
// "unavailable", "print_failed"; "unavailable" too when nobody answered)
// and its text.
struct PrintingAnswer
{
    bool ok = false;
    QString errorCode;
    QString message;
};

struct PrintersAnswer
{
    PrintingAnswer answer;
    PrinterList printers;
};

class PrintingClient
{
public:
    explicit PrintingClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    QCoro::Task<PrintersAnswer> printers();
    // The PDF's number of pages, or none.
    QCoro::Task<std::optional<int>> pageCount(QString path);
    QCoro::Task<PrintingAnswer> printPdf(PrintJob job);

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace plugins
