/*
 * Makes the program the current user's handler for its URL scheme, once per user.
 * EnsureUrlSchemeRegistered reads a flag from the program's own registry key and returns if it is
 * set; otherwise it passes the configured scheme and the path of the running executable to
 * RegisterUrlScheme, then sets the flag. Everything is written under HKEY_CURRENT_USER, so no
 * administrator rights are needed.
 */
#include "runner.h"

#include "deployment_config.h"

#include <iostream>

namespace {

const wchar_t kAppKey[] = L"Software\\Zivralite";
const wchar_t kFirstRunValue[] = L"FirstRun";

// Byte length of a REG_SZ value, its terminating NUL counted.
DWORD StringBytes(const std::wstring &text)
{
    // Takes two bytes per wchar_t on Windows: "abc" gives (3 + 1) * 2 = 8.
    return static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
}

LSTATUS SetString(HKEY key, const wchar_t *name, const std::wstring &text)
{
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()), StringBytes(text));
}

} // namespace

void EnsureUrlSchemeRegistered()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD first_run = 0;
        DWORD size = sizeof(first_run);
        const LSTATUS read = ::RegQueryValueExW(key, kFirstRunValue, nullptr, nullptr,
                                                reinterpret_cast<LPBYTE>(&first_run), &size);
        ::RegCloseKey(key);
        // Both tests are needed: a missing value fails the read, and a stored 0 reads well but
        // still means not done.
        if (read == ERROR_SUCCESS && first_run != 0)
            return;
    }

    wchar_t path[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) {
        std::wcerr << L"Failed to get executable path" << std::endl;
        path[0] = L'\0';
    }
    const std::string scheme = deployment::kUrlScheme;
    // Widens the scheme one char at a time, which suits the ASCII letters a URL scheme is made of.
    RegisterUrlScheme(std::wstring(scheme.begin(), scheme.end()), path);

    // Set whatever the registration did: a failed one is not retried.
    HKEY app_key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kAppKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          &app_key, nullptr) == ERROR_SUCCESS) {
        const DWORD done = 1;
        ::RegSetValueExW(app_key, kFirstRunValue, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&done), sizeof(done));
        ::RegCloseKey(app_key);
    }
}

void RegisterUrlScheme(const std::wstring &scheme, const std::wstring &executable_path)
{
    const std::wstring scheme_key_path = L"Software\\Classes\\" + scheme;
    HKEY scheme_key = nullptr;
    LSTATUS result = ::RegCreateKeyExW(HKEY_CURRENT_USER, scheme_key_path.c_str(), 0, nullptr,
                                       REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &scheme_key, nullptr);
    if (result != ERROR_SUCCESS) {
        std::wcerr << L"Failed to create scheme key: " << result << std::endl;
        return;
    }

    // A null name sets the key's default value; scheme "demo" gives "URL:demo".
    result = SetString(scheme_key, nullptr, L"URL:" + scheme);
    if (result != ERROR_SUCCESS) {
        std::wcerr << L"Failed to set scheme description: " << result << std::endl;
        ::RegCloseKey(scheme_key);
        return;
    }
    // Windows takes a class key for a URL scheme by the presence of this value.
    SetString(scheme_key, L"URL Protocol", L"");

    HKEY command_key = nullptr;
    // One call creates the missing levels shell, open and command.
    result = ::RegCreateKeyExW(scheme_key, L"shell\\open\\command", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                               nullptr, &command_key, nullptr);
    if (result != ERROR_SUCCESS) {
        std::wcerr << L"Failed to create command key: " << result << std::endl;
        ::RegCloseKey(scheme_key);
        return;
    }

    // The shell puts the clicked URL in place of %1. The quotes keep a path with spaces, such as
    // C:\My Apps\run.exe, and the URL as one argument each.
    const std::wstring command = L"\"" + executable_path + L"\" \"%1\"";
    result = SetString(command_key, nullptr, command);
    if (result != ERROR_SUCCESS)
        std::wcerr << L"Failed to set command: " << result << std::endl;
    else
        std::wcout << L"Custom URL scheme registered successfully!" << std::endl;
    ::RegCloseKey(command_key);
    ::RegCloseKey(scheme_key);
}
