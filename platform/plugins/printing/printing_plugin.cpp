/*
 * Checks print requests from the channel and runs them on worker threads, through a print engine
 * library loaded when first needed. The handler copies a call's arguments into a work function,
 * whose answer comes back through a future watcher that completes the reply. Document paths are
 * checked before the engine is asked for, so a refused path does not cause it to load. The workers
 * share one table of engine functions, filled under a lock.
 */
#include "printing_plugin.h"

#include "print_job.h"
#include "printing_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include "document_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLibrary>
#include <QMutex>
#include <QObject>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
#include <memory>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace plugins {

namespace {

// What one call gives back: a value, or an error code and text.
struct Answer
{
    engine::Value value;
    // Empty means success: the finished handler decides by this field alone, so a failure needs a
    // code that is not empty.
    std::string errorCode;
    std::string errorMessage;
};

Answer failure(const char *code, const QString &message) { return {{}, code, message.toStdString()}; }

// Null when the arguments are not a map or lack the name; otherwise the pointer leads into them
// and is valid only as long as they are.
const engine::Value *argument(const engine::Value &arguments, const char *name)
{
    const auto *map = arguments.get<engine::ValueMap>();
    if (!map)
        return nullptr;
    const auto it = map->find(engine::Value(std::string(name)));
    return it == map->end() ? nullptr : &it->second;
}

// A missing or non-text argument becomes an empty string. The path checks refuse that, but as a
// printer name it selects printing to a PDF file.
QString textArgument(const engine::Value &arguments, const char *name)
{
    const engine::Value *value = argument(arguments, name);
    const std::string *text = value ? value->get<std::string>() : nullptr;
    return text ? QString::fromStdString(*text) : QString();
}

int intArgument(const engine::Value &arguments, const char *name, int fallback)
{
    const engine::Value *value = argument(arguments, name);
    std::int64_t number = 0;
    return value && value->toInt64(number) ? int(number) : fallback;
}

// The print engine lies beside this library; it is loaded once, on the
// first call that needs it.
QString engineLocation()
{
#if defined(_WIN32)
    return QStringLiteral("zivra_print_engine");
#else
    Dl_info info{};
    // Finds the binary that holds this plug-in's entry point, so the engine is sought in its
    // folder whatever the current directory is. If that fails, the bare name leaves the search to
    // the system's loader.
    if (dladdr(reinterpret_cast<void *>(&PrintingPluginRegisterWithRegistrar), &info) == 0 || !info.dli_fname)
        return QStringLiteral("zivra_print_engine");
    // The name has no prefix or extension because QLibrary tries the platform's own forms.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(QStringLiteral("zivra_print_engine"));
#endif
}

struct PrintEngine
{
    PrintersFunction printers = nullptr;
    PageCountFunction pageCount = nullptr;
    PrintPdfFunction printPdf = nullptr;
    // A library that lacks one of the three entry points is treated like one that did not load.
    bool loaded() const { return printers && pageCount && printPdf; }
};

const PrintEngine &printEngine()
{
    static QMutex mutex;
    static PrintEngine engine;
    static bool tried = false;
    // Workers that arrive during the first load wait here until the table is filled; after that it
    // no longer changes.
    QMutexLocker lock(&mutex);
    if (!tried) {
        // Set whatever the outcome, so a failed load is not tried again and later calls get
        // "unavailable" as well.
        tried = true;
        static QLibrary library(engineLocation());
        if (library.load()) {
            engine.printers = reinterpret_cast<PrintersFunction>(library.resolve(kPrintersSymbol));
            engine.pageCount = reinterpret_cast<PageCountFunction>(library.resolve(kPageCountSymbol));
            engine.printPdf = reinterpret_cast<PrintPdfFunction>(library.resolve(kPrintPdfSymbol));
        }
    }
    return engine;
}

// The customer's chosen PDF file: an absolute ".pdf" path in an existing
// folder, never one of the application's own documents.
bool isPrintTarget(const QString &path)
{
    const QFileInfo file(path);
    // Case does not matter, so "Bill.PDF" passes, but a folder of that name does not.
    if (path.isEmpty() || !file.isAbsolute() || file.isDir() || file.suffix().toLower() != QLatin1String("pdf"))
        return false;
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return false;
    const QString documents = QFileInfo(documentsFolderPath()).canonicalFilePath();
    // Canonical paths are compared, so a link that leads to the documents folder is refused too.
    // An empty path means that folder does not exist yet, and nothing can lie in it.
    return documents.isEmpty() || folder.canonicalFilePath() != documents;
}

Answer listPrinters()
{
    const PrintEngine &engine = printEngine();
    if (!engine.loaded())
        return failure("unavailable", QStringLiteral("Printing is not available"));
    const PrinterList list = engine.printers();
    engine::ValueList names;
    // With no printers this stays an empty list and the call still succeeds.
    for (const QString &name : list.names)
        names.emplace_back(name.toStdString());
    engine::ValueMap map;
    map.emplace(engine::Value("printers"), engine::Value(std::move(names)));
    map.emplace(engine::Value("default"), engine::Value(list.defaultName.toStdString()));
    return {engine::Value(std::move(map)), {}, {}};
}

Answer countPages(const QString &path)
{
    // The document rule also lets ".csv" and ".png" through, so the PDF suffix is checked
    // separately.
    if (!isHandledDocument(path) || QFileInfo(path).suffix().toLower() != QLatin1String("pdf"))
        return failure("refused", QStringLiteral("Not one of the application's documents"));
    const PrintEngine &engine = printEngine();
    if (!engine.loaded())
        return failure("unavailable", QStringLiteral("Printing is not available"));
    const int pages = engine.pageCount(path);
    // The engine returns -1 for a document it cannot load.
    if (pages < 0)
        return failure("print_failed", QStringLiteral("The document cannot be read"));
    return {engine::Value(std::int32_t(pages)), {}, {}};
}

// The PDF printer writes a file beside the chosen one, renamed over it
// once complete, so a failed print leaves no half-written file behind.
Answer print(PrintJob job)
{
    if (!isHandledDocument(job.path) || QFileInfo(job.path).suffix().toLower() != QLatin1String("pdf"))
        return failure("refused", QStringLiteral("Not one of the application's documents"));
    // The output path matters only without a printer name; for a named printer it is cleared
    // below.
    if (job.printerName.isEmpty() && !isPrintTarget(job.outputPath))
        return failure("refused", QStringLiteral("The file must be a new PDF file"));
    const PrintEngine &engine = printEngine();
    if (!engine.loaded())
        return failure("unavailable", QStringLiteral("Printing is not available"));
    QString error;
    if (!job.printerName.isEmpty()) {
        job.outputPath.clear();
        if (!engine.printPdf(job, &error))
            return failure("print_failed", error);
        return {engine::Value(true), {}, {}};
    }
    const QString target = job.outputPath;
    // Created in the target's own folder so that the final rename stays within one file system.
    // QTemporaryFile replaces the X's to make a unique name.
    QTemporaryFile part(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".print-XXXXXX.pdf")));
    if (!part.open())
        return failure("print_failed", part.errorString());
    // Only the name is needed, as the engine writes to that path itself. Closing does not delete
    // the file; its removal comes when this object is destroyed, as on the failure returns below.
    part.close();
    job.outputPath = part.fileName();
    if (!engine.printPdf(job, &error))
        return failure("print_failed", error);
    std::error_code renamed;
    // The overload with an error code reports a failure through it instead of throwing.
    std::filesystem::rename(std::filesystem::path(part.fileName().toStdWString()),
                            std::filesystem::path(target.toStdWString()), renamed);
    if (renamed)
        return failure("print_failed", QString::fromStdString(renamed.message()));
    // Switched off only after the rename has succeeded, because until then the destructor has to
    // remove the partial file.
    part.setAutoRemove(false);
    return {engine::Value(true), {}, {}};
}

// The channel's object; its pending calls end with it.
class PrintingPlugin final : public engine::Plugin
{
public:
    explicit PrintingPlugin(engine::BinaryMessenger *messenger) : m_channel(messenger, kPrintingChannel)
    {
        // The handler captures this object, so the plug-in must live as long as calls can arrive.
        m_channel.setMethodCallHandler([this](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
            handle(call, std::move(result));
        });
    }

private:
    void handle(const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result)
    {
        // Arguments are copied into the work function here, because the call is only a reference
        // and the work runs later on another thread.
        std::function<Answer()> work;
        if (call.method == "printers") {
            work = listPrinters;
        } else if (call.method == "pageCount") {
            work = [path = textArgument(call.arguments, "path")] { return countPages(path); };
        } else if (call.method == "printPdf") {
            PrintJob job;
            job.path = textArgument(call.arguments, "path");
            job.jobName = textArgument(call.arguments, "jobName");
            job.printerName = textArgument(call.arguments, "printer");
            job.outputPath = textArgument(call.arguments, "outputPath");
            job.copies = intArgument(call.arguments, "copies", 1);
            // A bound left at 0 is open: fromPage 2 without toPage prints from page 2 to the end.
            job.fromPage = intArgument(call.arguments, "fromPage", 0);
            job.toPage = intArgument(call.arguments, "toPage", 0);
            work = [job] { return print(job); };
        } else {
            result->notImplemented();
            return;
        }
        // Loading the engine, asking the print system and drawing the pages
        // take their time: off the UI thread, answered back on it.
        auto *watcher = new QFutureWatcher<Answer>(&m_context);
        std::shared_ptr<engine::MethodResult> reply(std::move(result));
        // With the context object as receiver, the handler runs on that object's thread, and
        // destroying the plug-in drops the connection.
        QObject::connect(watcher, &QFutureWatcher<Answer>::finished, &m_context, [watcher, reply] {
            const Answer answer = watcher->result();
            if (answer.errorCode.empty())
                reply->success(answer.value);
            else
                reply->error(answer.errorCode, answer.errorMessage);
            // Deferred because the watcher is still emitting the signal that runs this handler.
            watcher->deleteLater();
        });
        // Set after connecting, so work that ends at once is still noticed.
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    }

    // Owns the watchers. Being declared before the channel, it is destroyed after it.
    QObject m_context;
    engine::MethodChannel m_channel;
};

} // namespace

} // namespace plugins

void PrintingPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    // The registrar takes the whole object, since the handler needs its members for later calls.
    registrar->addPlugin(std::make_unique<plugins::PrintingPlugin>(registrar->messenger()));
}
