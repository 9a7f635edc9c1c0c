// A plug-in library beside the host, opened on the first message to one of
// its channels rather than with the host: before the window's first frame
// its code, its dependencies and their symbol look-ups cost nothing, and a
// plug-in the session never calls is never loaded.
#pragma once

#include <string>
#include <vector>

namespace engine {
class PluginRegistrar;
}

struct PluginLibrary
{
    std::wstring file;                  // its file name beside the host
    std::string entry;                  // its registration function
    std::vector<std::string> channels;  // every channel it answers on
};

// The folder holding the running executable (where its plug-in libraries lie).
std::wstring ExecutableFolder();

// Stands a small handler on each of the library's channels through
// `registrar`. The first message to any of them opens the library from
// `folder`, calls its registration function with a registrar of its own and
// hands the message to the handler it installed; later messages reach the
// plug-in's handlers directly. A library that cannot be opened, or that does
// not answer on that channel, leaves the message unanswered (an empty reply,
// what the caller sees for a missing plug-in).
void RegisterPluginLibrary(engine::PluginRegistrar *registrar, const std::wstring &folder, PluginLibrary library);
