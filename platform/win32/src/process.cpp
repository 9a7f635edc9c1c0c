// Process-level calls: command line, module paths, console, COM, libraries
// and text conversion.
#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include "win32/qt_bridge.h"
#include "win32_logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

DWORD g_lastError = ERROR_SUCCESS;
std::wstring g_commandLine;

std::wstring wideOf(const QString &text)
{
    return text.toStdWString();
}

// The code point of the unit(s) at wide[i]; wchar_t is UTF-32 here, but
// UTF-16 surrogate pairs are accepted as well. -1 for an unpaired surrogate
// or a value outside Unicode.
long codePointAt(const wchar_t *wide, std::size_t length, std::size_t &i)
{
    const auto unit = static_cast<std::uint32_t>(wide[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 1 < length) {
            const auto low = static_cast<std::uint32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return static_cast<long>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            }
        }
        return -1;
    }
    if ((unit >= 0xDC00 && unit <= 0xDFFF) || unit > 0x10FFFF)
        return -1;
    return static_cast<long>(unit);
}

void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

DWORD GetLastError()
{
    return g_lastError;
}

namespace win32 {

void setCommandLine(std::wstring commandLine)
{
    g_commandLine = std::move(commandLine);
}

std::wstring quoteArgument(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    // Backslashes are literal unless they precede a quote.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

Process::Process(int &argc, char **argv)
{
    // The host writes wide and narrow text to the same streams: unsynchronised
    // streams keep one orientation from silencing the other, and a UTF-8
    // locale lets text outside ASCII through.
    std::ios_base::sync_with_stdio(false);
    // The application's in-app browser shares the window's graphics
    // contexts; that has to be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    m_application = std::make_unique<QGuiApplication>(argc, argv);
    try {
        const std::locale utf8("C.UTF-8");
        std::wcout.imbue(utf8);
        std::wcerr.imbue(utf8);
    } catch (const std::runtime_error &) {
        // Without the locale non-ASCII wide text is not written; ASCII still is.
    }
    const QStringList arguments = QCoreApplication::arguments();
    std::wstring full;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const std::wstring quoted = quoteArgument(wideOf(arguments.at(i)));
        if (i == 0) {
            full = quoted;
            continue;
        }
        m_tail += (i > 1 ? L" " : L"") + quoted;
    }
    setCommandLine(m_tail.empty() ? full : full + L" " + m_tail);
}

Process::~Process() = default;

LPWSTR Process::commandLineTail()
{
    return m_tail.data();
}

} // namespace win32

LPWSTR GetCommandLineW()
{
    return g_commandLine.data();
}

LPWSTR *CommandLineToArgvW(LPCWSTR commandLine, int *count)
{
    if (!count) {
        g_lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    std::vector<std::wstring> arguments;
    const std::wstring line = commandLine ? commandLine : L"";
    std::size_t i = 0;
    // The program name: up to the next blank, or inside quotes without escapes.
    std::wstring program;
    if (i < line.size() && line[i] == L'"') {
        ++i;
        while (i < line.size() && line[i] != L'"')
            program += line[i++];
        if (i < line.size())
            ++i;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t')
            program += line[i++];
    }
    arguments.push_back(program);
    while (true) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t'))
            ++i;
        if (i >= line.size())
            break;
        std::wstring argument;
        bool quoted = false;
        while (i < line.size()) {
            const wchar_t c = line[i];
            if (c == L'\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == L'\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < line.size() && line[i] == L'"') {
                    argument.append(backslashes / 2, L'\\');
                    if (backslashes % 2) {
                        argument += L'"';
                        ++i;
                    }
                } else {
                    argument.append(backslashes, L'\\');
                }
                continue;
            }
            if (c == L'"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    argument += L'"'; // "" inside quotes is one quote
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && (c == L' ' || c == L'\t'))
                break;
            argument += c;
            ++i;
        }
        arguments.push_back(argument);
    }
    // One block, freed with LocalFree: the pointer table, then the texts.
    std::size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
    for (const auto &argument : arguments)
        bytes += (argument.size() + 1) * sizeof(wchar_t);
    auto *block = static_cast<char *>(std::malloc(bytes));
    if (!block) {
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return nullptr;
    }
    auto *table = reinterpret_cast<LPWSTR *>(block);
    auto *text = reinterpret_cast<wchar_t *>(block + (arguments.size() + 1) * sizeof(LPWSTR));
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        table[n] = text;
        std::memcpy(text, arguments[n].c_str(), (arguments[n].size() + 1) * sizeof(wchar_t));
        text += arguments[n].size() + 1;
    }
    table[arguments.size()] = nullptr;
    *count = static_cast<int>(arguments.size());
    return table;
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multi, int multiLength,
                        LPCSTR, BOOL *usedDefaultChar)
{
    if (codePage != CP_UTF8 || !wide || wideLength == 0 || multiLength < 0 || (multiLength > 0 && !multi)) {
        g_lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (usedDefaultChar) {
        g_lastError = ERROR_INVALID_PARAMETER; // not allowed with CP_UTF8
        return 0;
    }
    const std::size_t length = wideLength < 0 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(wideLength);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        long cp = codePointAt(wide, length, i);
        if (cp < 0) {
            if (flags & WC_ERR_INVALID_CHARS) {
                g_lastError = ERROR_NO_UNICODE_TRANSLATION;
                return 0;
            }
            cp = 0xFFFD;
        }
        appendUtf8(out, static_cast<std::uint32_t>(cp));
    }
    if (out.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    if (multiLength == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(multiLength)) {
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    std::memcpy(multi, out.data(), out.size());
    return static_cast<int>(out.size());
}

HMODULE GetModuleHandleW(LPCWSTR)
{
    // The executable's own "instance": a stable non-null token.
    static char self;
    return reinterpret_cast<HMODULE>(&self);
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR fileName, DWORD size)
{
    if (!fileName || size == 0) {
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const std::wstring wide = path.toStdWString();
    if (wide.empty()) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    if (wide.size() >= size) {
        // Truncated and terminated, as Windows does.
        std::wmemcpy(fileName, wide.c_str(), size - 1);
        fileName[size - 1] = L'\0';
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return size;
    }
    std::wmemcpy(fileName, wide.c_str(), wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}

// Libraries are opened by their full path only (the host's own plug-in
// libraries beside it). A bare name would be one of Windows' system
// libraries, which do not exist here: callers treat it as absent.
namespace {

HMODULE openLibrary(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isRelative()) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = ::dlerror();
        qCWarning(lcWin32) << "library not loadable:" << path << (reason ? reason : "");
        g_lastError = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(handle);
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    return openLibrary(fileName ? QString::fromWCharArray(fileName) : QString());
}

HMODULE LoadLibraryA(LPCSTR fileName)
{
    return openLibrary(fileName ? QString::fromLocal8Bit(fileName) : QString());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    // The executable's own token (GetModuleHandleW) is no library.
    if (!module || !procName || module == ::GetModuleHandleW(nullptr)) {
        g_lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    void *symbol = ::dlsym(reinterpret_cast<void *>(module), procName);
    if (!symbol)
        g_lastError = ERROR_FILE_NOT_FOUND;
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module || module == ::GetModuleHandleW(nullptr))
        return module ? TRUE : FALSE;
    return ::dlclose(reinterpret_cast<void *>(module)) == 0 ? TRUE : FALSE;
}

BOOL AttachConsole(DWORD)
{
    // A process here inherits its parent's terminal and streams already.
    return TRUE;
}

BOOL AllocConsole()
{
    // There is no separate console to open: the standard streams stay as they are.
    return FALSE;
}

BOOL IsDebuggerPresent()
{
    return FALSE;
}

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return S_OK; // no COM here; the calls keep their pairing
}

void CoUninitialize()
{
}

HRESULT DwmSetWindowAttribute(HWND, DWORD, LPCVOID value, DWORD)
{
    return value ? S_OK : static_cast<HRESULT>(0x80070057); // E_INVALIDARG
}
