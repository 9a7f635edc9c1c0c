// The registry file behind HKEY_CURRENT_USER, and the desktop entry written
// for a URL scheme.
#include <windows.h>

#include "scheme_handler.h"
#include "win32/qt_bridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Opens the key under HKEY_CURRENT_USER, creating it if need be, and gives nullptr on failure. The
// caller closes the handle.
HKEY createKey(const wchar_t *path, REGSAM access = KEY_WRITE | KEY_READ)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row and points both XDG folders into a new temporary
    // directory, so keys and desktop entries from one test don't reach the next. The new directory
    // is made before the assignment removes the old one.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home->filePath("data").toUtf8());
    }

    void valuesPersistAcrossHandles()
    {
        HKEY key = createKey(L"Software\\Test\\Deep");
        QVERIFY(key);
        // Four different bytes, so a value stored in the wrong byte order or cut short would not
        // compare equal.
        const DWORD value = 0x01020304;
        QCOMPARE(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), 4), ERROR_SUCCESS);
        // Closed before the value is read, so the read below has to find it by path and not
        // through this handle.
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);

        // Names compare without regard to case, as on Windows.
        DWORD read = 0;
        // Goes in as the room in the buffer and comes back as the size of the data, so it must be
        // set before the call.
        DWORD size = sizeof(read);
        QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, L"software\\TEST\\deep", L"NUMBER", RRF_RT_REG_DWORD, nullptr, &read,
                              &size),
                 ERROR_SUCCESS);
        QCOMPARE(read, value);
        // The parent keys exist too.
        HKEY parent = nullptr;
        // Creating Software\Test\Deep in one call also made Software\Test, which can be opened by
        // itself.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Test", 0, KEY_READ, &parent), ERROR_SUCCESS);
        RegCloseKey(parent);
    }

    // One value, N under Software\Q, is asked for in five ways. Apart from "present", a row
    // changes one thing: the name, the key, the accepted type or the buffer size.
    void queries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<int>("status");
        QTest::newRow("present") << "Software\\Q" << "N" << RRF_RT_REG_DWORD << 4 << int(ERROR_SUCCESS);
        QTest::newRow("missing value") << "Software\\Q" << "Other" << RRF_RT_REG_DWORD << 4 << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("missing key") << "Software\\None" << "N" << RRF_RT_REG_DWORD << 4 << int(ERROR_FILE_NOT_FOUND);
        // The flags say which types the caller accepts. A DWORD asked for as a string is refused,
        // not converted.
        QTest::newRow("wrong type") << "Software\\Q" << "N" << RRF_RT_REG_SZ << 4 << int(ERROR_UNSUPPORTED_TYPE);
        QTest::newRow("buffer too small") << "Software\\Q" << "N" << RRF_RT_REG_DWORD << 2 << int(ERROR_MORE_DATA);
    }

    void queries()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(int, flags);
        QFETCH(int, bufferSize);
        QFETCH(int, status);
        // Written again for each row, since init() has just given the row a new home.
        HKEY created = createKey(L"Software\\Q");
        const DWORD value = 7;
        RegSetValueExW(created, L"N", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), 4);
        RegCloseKey(created);

        // Holds 8 bytes although the call is told of 4 or 2, so a write past the stated size would
        // still land inside the array.
        DWORD read[2] = {0, 0};
        DWORD size = DWORD(bufferSize);
        const LSTATUS result = RegGetValueW(HKEY_CURRENT_USER, key.toStdWString().c_str(), name.toStdWString().c_str(),
                                            DWORD(flags), nullptr, read, &size);
        QCOMPARE(int(result), status);
        if (status == ERROR_SUCCESS)
            QCOMPARE(read[0], value);
        // Starting from 2, the size must come back as 4, so that a caller can make a larger buffer
        // and ask again.
        if (status == ERROR_MORE_DATA)
            QCOMPARE(size, DWORD(4)); // tells the size needed
    }

    void closedHandlesAreRefused()
    {
        HKEY key = createKey(L"Software\\Closed");
        QVERIFY(key);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        const DWORD value = 1;
        // RegCloseKey takes the handle by value, so key still holds the old one. Writing through
        // it and closing it a second time must both give an error code rather than touch a
        // released key.
        QCOMPARE(RegSetValueExW(key, L"V", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), 4),
                 ERROR_INVALID_HANDLE);
        QCOMPARE(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }

    void readOnlyHandlesCannotWrite()
    {
        createKey(L"Software\\R");
        HKEY key = nullptr;
        // Access belongs to the handle, not to the key: the key was created with write access
        // above, yet this handle was opened for reading and can't write.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\R", 0, KEY_READ, &key), ERROR_SUCCESS);
        const DWORD value = 1;
        QCOMPARE(RegSetValueExW(key, L"V", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), 4),
                 ERROR_ACCESS_DENIED);
        RegCloseKey(key);
    }

    void unreadableFileIsAnEmptyRegistryAndIsReplacedWhole()
    {
        const QString path = QString::fromStdString(win32::registryFilePath());
        // The test writes the file itself before any registry call has had reason to create its
        // folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"keys\": {\"software\\\\x\": {\"na"); // cut short, as by a crash elsewhere
        file.close();

        HKEY key = nullptr;
        // The broken text does mention software\x, but nothing is salvaged from it: the key counts
        // as not found, not as a read error.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\x", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        // Creating a key must succeed despite the broken file, which is replaced rather than added
        // to.
        key = createKey(L"Software\\y");
        QVERIFY(key);
        RegCloseKey(key);
        // Written anew through a temporary file: no temporary is left, and
        // the file is readable only by its owner.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"registry.json"});
        // Masks out all but the read bits of group and others and expects none of them to be set.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void failedWriteReportsAnError()
    {
        // A registry folder that cannot be written: creating a key fails
        // instead of pretending to succeed.
        const QString folder = QFileInfo(QString::fromStdString(win32::registryFilePath())).absolutePath();
        // Makes the parent folder alone, leaving the registry folder's own name free for the plain
        // file that blocks it.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        HKEY key = nullptr;
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Z", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr),
                 ERROR_ACCESS_DENIED);
    }

    // Pairs a Windows open command with the Exec value of a desktop entry, where "%1" becomes %u.
    // An empty result means that no line can be made from the command.
    void desktopExecLines_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "\"/opt/zivra/zivra_ruza_qvz\" \"%1\"" << "\"/opt/zivra/zivra_ruza_qvz\" %u";
        QTest::newRow("blank in path") << "\"/home/a b/host\" \"%1\"" << "\"/home/a b/host\" %u";
        // Two layers of escaping apply. Quoting turns $ into \$, and the entry's string rules then
        // double that backslash, so the file holds two backslashes before the $. The backquote is
        // treated alike.
        QTest::newRow("reserved characters") << "\"/x/$HOME`q\" \"%1\"" << "\"/x/\\\\$HOME\\\\`q\" %u";
        // The same two layers double a backslash twice: one in the path becomes four in the file.
        QTest::newRow("backslash") << "\"/x\\y\" \"%1\"" << "\"/x\\\\\\\\y\" %u";
        // A percent sign starts a field code in an Exec line, so a literal one is written twice.
        QTest::newRow("percent") << "\"/x/100%\" \"%1\"" << "\"/x/100%%\" %u";
        QTest::newRow("empty path") << "\"\" \"%1\"" << "";
        QTest::newRow("line break") << "\"/x\ny\" \"%1\"" << "";
        QTest::newRow("unterminated quote") << "\"/x" << "";
    }

    void desktopExecLines()
    {
        QFETCH(QString, command);
        QFETCH(QString, exec);
        QCOMPARE(win32::desktopExecLine(command), exec);
    }

    void desktopEntryNeedsAUrlProtocol()
    {
        // A file type's open command is not a URL scheme: no entry.
        HKEY command = createKey(L"Software\\Classes\\txtfile\\shell\\open\\command");
        const std::wstring text = L"\"/bin/editor\" \"%1\"";
        // A null name sets the key's default value, where Windows keeps the open command. The size
        // is in bytes and includes the closing null character, hence the one added before
        // multiplying.
        RegSetValueExW(command, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                       DWORD((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(command);
        // The key txtfile was given no URL Protocol value, so writing its command must leave no
        // entry behind.
        QVERIFY(!QFile::exists(m_home->filePath("data/applications/txtfile-url-handler.desktop")));
    }

private:
    // Owns the current test's home and deletes it from disk when replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_home;
};

// The guiless main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
