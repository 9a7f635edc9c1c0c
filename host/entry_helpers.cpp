/*
 * Prepares the process's console output and its arguments for the engine. The arguments come from
 * the wide command line and pass one by one through WideToUtf8, so the engine gets UTF-8 whatever
 * the system code page is.
 */
#include "runner.h"

#include "engine/embedding.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>
#include <limits>

void AttachDebugConsole()
{
    if (!::AllocConsole())
        return;
    if (!std::freopen("CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    engine::resyncOutputStreams();
}

std::vector<std::string> CollectEntrypointArguments()
{
    int count = 0;
    wchar_t **arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> collected;
    // Starts at 1 to leave out the program's name. An argument that cannot be converted stays as
    // an empty string, so later ones keep their positions.
    for (int i = 1; i < count; ++i)
        collected.push_back(WideToUtf8(arguments[i]));
    ::LocalFree(arguments);
    return collected;
}

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    // Counts with the NUL, then takes it off: "é" gives 3 - 1 = 2. A lone surrogate fails with 0,
    // which becomes -1 and returns an empty string below.
    const int needed = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) - 1;
    const int length = static_cast<int>(std::wcslen(text));
    if (needed <= 0 || static_cast<std::size_t>(needed) > std::string().max_size())
        return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    const int converted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), needed,
                                                nullptr, nullptr);
    if (converted == 0)
        return {};
    return utf8;
}
