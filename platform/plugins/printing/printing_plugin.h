// The printing plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/printing".
//   "printers"              -> {"printers": [names], "default": name}
//   "pageCount" {path}      -> the PDF's number of pages
//   "printPdf"  {path, jobName, printer ("" = the PDF printer), outputPath,
//                copies, fromPage, toPage} -> true
// Errors: "refused" (not one of the application's documents, or an output
// path that is not a new ".pdf" file), "unavailable" (no print engine),
// "print_failed" (with the engine's text).
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define PRINTING_PLUGIN_EXPORT __declspec(dllexport)
#else
#define PRINTING_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PRINTING_PLUGIN_EXPORT void PrintingPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
