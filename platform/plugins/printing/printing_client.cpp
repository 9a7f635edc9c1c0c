/*
 * Turns typed print requests into channel calls and the loosely typed replies back into typed
 * answers. Each method awaits one call. Listing printers and printing share one mapping from the
 * kind of reply to the outcome, whereas the page count keeps only a number or none. The map keys
 * must match the names the plug-in's handler reads.
 */
#include "printing_client.h"

#include "printing_channel.h"

#include "engine/method_call.h"

namespace plugins {

namespace {

engine::Value text(const QString &value) { return engine::Value(value.toStdString()); }

// An unhandled call gets "unavailable", the same code the plug-in sends when its print engine
// cannot be loaded, so callers have one case to treat.
PrintingAnswer answerOf(const engine::MethodReply &reply)
{
    PrintingAnswer answer;
    switch (reply.kind) {
    case engine::MethodReply::Kind::Success:
        answer.ok = true;
        break;
    case engine::MethodReply::Kind::Error:
        answer.errorCode = QString::fromStdString(reply.errorCode);
        answer.message = QString::fromStdString(reply.errorMessage);
        break;
    case engine::MethodReply::Kind::NotImplemented:
        answer.errorCode = QStringLiteral("unavailable");
        break;
    }
    return answer;
}

// Null when the value is not a map or lacks the key. The pointer leads into the map, so the reply
// must outlive it.
const engine::Value *entry(const engine::Value &map, const char *key)
{
    const auto *values = map.get<engine::ValueMap>();
    if (!values)
        return nullptr;
    const auto it = values->find(engine::Value(key));
    return it == values->end() ? nullptr : &it->second;
}

} // namespace

QCoro::Task<PrintersAnswer> PrintingClient::printers()
{
    engine::AwaitedCall call{m_messenger, kPrintingChannel, "printers", engine::Value()};
    const engine::MethodReply reply = co_await call;
    PrintersAnswer result{answerOf(reply), {}};
    if (!result.answer.ok)
        co_return result;
    // Parts that are missing or of another type are skipped, so a successful answer can still
    // carry an empty list or no default name.
    if (const engine::Value *names = entry(reply.result, "printers")) {
        if (const auto *list = names->get<engine::ValueList>()) {
            for (const engine::Value &name : *list) {
                if (const std::string *t = name.get<std::string>())
                    result.printers.names << QString::fromStdString(*t);
            }
        }
    }
    if (const engine::Value *name = entry(reply.result, "default")) {
        if (const std::string *t = name->get<std::string>())
            result.printers.defaultName = QString::fromStdString(*t);
    }
    co_return result;
}

QCoro::Task<std::optional<int>> PrintingClient::pageCount(QString path)
{
    engine::ValueMap map;
    map.emplace(engine::Value("path"), text(path));
    engine::AwaitedCall call{m_messenger, kPrintingChannel, "pageCount", engine::Value(std::move(map))};
    const engine::MethodReply reply = co_await call;
    std::int64_t pages = 0;
    // Zero is accepted as a count; a negative number is treated like a failed call.
    if (reply.kind != engine::MethodReply::Kind::Success || !reply.result.toInt64(pages) || pages < 0)
        co_return std::nullopt;
    co_return int(pages);
}

QCoro::Task<PrintingAnswer> PrintingClient::printPdf(PrintJob job)
{
    // Empty texts and zeros are sent as they stand, since they carry meaning: an empty printer
    // name asks for a PDF file, and a page of 0 leaves that end of the range open.
    engine::ValueMap map;
    map.emplace(engine::Value("path"), text(job.path));
    map.emplace(engine::Value("jobName"), text(job.jobName));
    map.emplace(engine::Value("printer"), text(job.printerName));
    map.emplace(engine::Value("outputPath"), text(job.outputPath));
    map.emplace(engine::Value("copies"), engine::Value(std::int32_t(job.copies)));
    map.emplace(engine::Value("fromPage"), engine::Value(std::int32_t(job.fromPage)));
    map.emplace(engine::Value("toPage"), engine::Value(std::int32_t(job.toPage)));
    engine::AwaitedCall call{m_messenger, kPrintingChannel, "printPdf", engine::Value(std::move(map))};
    co_return answerOf(co_await call);
}

} // namespace plugins
