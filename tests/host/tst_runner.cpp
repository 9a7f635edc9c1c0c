// The entry's helpers: first-run URL scheme registration against the
// registry file, deep-link search, UTF-8 conversion and the argument list.
#include "runner.h"

#include "win32/qt_bridge.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <memory>
#include <sstream>

namespace {

// Runs the entry helpers with the XDG directories pointed at a temporary home, then reads back
// what they left in the registry, the desktop file and the wide output streams. init() makes a new
// home before each test and data row, so one row does not see what another registered. The
// registration test prepares FirstRun, calls the helper once while two WideCapture objects hold
// std::wcout and std::wcerr, and compares afterwards. The other tests pass text to the search and
// conversion helpers, or set the command line through win32 before collecting its arguments.
class WideCapture
{
public:
    // The swap takes place while m_old is initialized, which needs m_stream and m_buffer to be
    // constructed already. The declaration order of the members guarantees that.
    explicit WideCapture(std::wostream &stream) : m_stream(stream), m_old(stream.rdbuf(m_buffer.rdbuf())) {}
    ~WideCapture() { m_stream.rdbuf(m_old); }
    QString text() const { return QString::fromStdWString(m_buffer.str()); }

private:
    std::wostream &m_stream;
    std::wostringstream m_buffer;
    std::wstreambuf *m_old;
};

// Keeps a stored 0 apart from a missing value, which gives nullopt. A value of another type gives
// nullopt as well, since the flag admits a DWORD only.
std::optional<DWORD> readFirstRun()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Zivralite", L"FirstRun", RRF_RT_REG_DWORD, nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// A null name reads the key's default value, which is where the scheme's description and its open
// command are kept.
std::optional<std::wstring> readString(const wchar_t *key, const wchar_t *name)
{
    wchar_t buffer[1024] = {};
    // The registry counts in bytes, so this is the size of the whole array and not its 1024
    // characters. A value that does not fit makes the call fail and gives nullopt.
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

void writeFirstRun(DWORD value)
{
    HKEY key = nullptr;
    // QCOMPARE leaves this helper when the key could not be opened, so the null handle never
    // reaches RegSetValueExW.
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Zivralite", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_WRITE, nullptr, &key, nullptr),
             ERROR_SUCCESS);
    QCOMPARE(RegSetValueExW(key, L"FirstRun", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof(value)),
             ERROR_SUCCESS);
    RegCloseKey(key);
}

// Marks Software\Classes as a key whose rights deny writing.
void denyClasses()
{
    // Writes the registry file directly and replaces whatever it held, so it has to run before
    // writeFirstRun(), as it does in firstRun().
    const QString path = QString::fromStdString(win32::registryFilePath());
    // QFile creates a missing file but not a missing directory, and the home is new for each row.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonObject classes{{"name", "Software\\Classes"}, {"readOnly", true}, {"values", QJsonObject()}};
    // The object is indexed by the path in lower case, while the name field keeps the original
    // spelling.
    QJsonObject keys{{"software\\classes", classes}};
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());
}

} // namespace

class TestRunner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning the new directory destroys the previous one, which removes that row's files
        // from disk.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home->filePath("data").toUtf8());
    }

    void firstRun_data()
    {
        // A DWORD cannot be negative, so -1 is free to mean that no value is written before the
        // call.
        QTest::addColumn<int>("initial"); // -1: missing
        QTest::addColumn<bool>("denied");
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("missing") << -1 << false << true << "";
        QTest::newRow("zero") << 0 << false << true << "";
        QTest::newRow("one") << 1 << false << false << "";
        QTest::newRow("failing scheme key") << -1 << true << false << "Failed to create scheme key: 5\n";
    }

    void firstRun()
    {
        QFETCH(int, initial);
        QFETCH(bool, denied);
        QFETCH(bool, registers);
        QFETCH(QString, errorText);
        if (denied)
            denyClasses();
        if (initial >= 0)
            writeFirstRun(DWORD(initial));

        QString out;
        QString err;
        {
            // The block ends both captures before the first comparison, so test output goes to the
            // real streams again. The texts are copied out inside it, as the buffers die with the
            // captures.
            WideCapture capturedOut(std::wcout);
            WideCapture capturedErr(std::wcerr);
            EnsureUrlSchemeRegistered();
            out = capturedOut.text();
            err = capturedErr.text();
        }
        // Holds for all four rows, the failing one included. As the row that starts at 1 registers
        // nothing, a registration that failed is not tried again on the next start.
        QCOMPARE(readFirstRun(), std::optional<DWORD>(1));
        QCOMPARE(err, errorText);
        QCOMPARE(out, registers ? QStringLiteral("Custom URL scheme registered successfully!\n") : QString());

        const auto description = readString(L"Software\\Classes\\zivralite", nullptr);
        const auto command = readString(L"Software\\Classes\\zivralite\\shell\\open\\command", nullptr);
        const QString desktopFile = m_home->filePath("data/applications/zivralite-url-handler.desktop");
        // Reached by two rows: the value that was already 1, and the denied key. Neither may leave
        // a scheme key, a command or a desktop file behind.
        if (!registers) {
            QVERIFY(!description);
            QVERIFY(!command);
            QVERIFY(!QFile::exists(desktopFile));
            return;
        }
        QCOMPARE(description, std::optional<std::wstring>(L"URL:zivralite"));
        // The value must exist and be empty, which differs from nullopt: Windows takes a class key
        // for a URL scheme because this value is present.
        QCOMPARE(readString(L"Software\\Classes\\zivralite", L"URL Protocol"), std::optional<std::wstring>(L""));
        const std::wstring self = QCoreApplication::applicationFilePath().toStdWString();
        // Path and placeholder are quoted separately, so a program path with blanks stays one
        // argument and so does the link.
        QCOMPARE(command, std::optional<std::wstring>(L"\"" + self + L"\" \"%1\""));

        QFile desktop(desktopFile);
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(desktop.readAll());
        QVERIFY(entry.contains("MimeType=x-scheme-handler/zivralite;\n"));
        // In a desktop entry %u stands for a single URL, the counterpart of %1 in the registry
        // command.
        QVERIFY(entry.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\" %u\n"));
    }

    void registeredValuesHaveTheirNulCounted()
    {
        RegisterUrlScheme(L"zivralite", L"/opt/host");
        DWORD size = 0;
        DWORD type = 0;
        // With a null buffer the call reports just the type and the size in bytes.
        QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\zivralite", L"URL Protocol", RRF_RT_REG_SZ,
                              &type, nullptr, &size),
                 ERROR_SUCCESS);
        QCOMPARE(type, DWORD(REG_SZ));
        QCOMPARE(size, DWORD(sizeof(wchar_t))); // the empty string and its NUL
    }

    void deepLinkSearch_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("empty") << "" << false << QByteArray();
        // The prefix has 12 characters and this line has 11, so the search must not read past its
        // end.
        QTest::newRow("shorter than the prefix") << "zivralite:/" << false << QByteArray();
        QTest::newRow("exactly the prefix") << "zivralite://" << true << QByteArray("zivralite://");
        QTest::newRow("no link") << "--verbose --other-flag" << false << QByteArray();
        // The link runs from the prefix to the end of the command line. The opening quote lies
        // before it and is left out, while the closing quote stays part of the result.
        QTest::newRow("quoted as Windows passes it")
            << "\"zivralite://pay?id=7\"" << true << QByteArray("zivralite://pay?id=7\"");
        QTest::newRow("after other arguments") << "-x zivralite://a b" << true << QByteArray("zivralite://a b");
        // The search stops at the first prefix and takes all that follows, so the second link is a
        // tail of the first and not a result of its own.
        QTest::newRow("first of two") << "zivralite://one zivralite://two" << true
                                      << QByteArray("zivralite://one zivralite://two");
        QTest::newRow("capital scheme") << "ZIVRALITE://pay" << false << QByteArray();
        QTest::newRow("other scheme") << "https://zivralite.example" << false << QByteArray();
        // Each character keeps only its low byte: 0x0641 becomes 0x41, the letter A, and 0x00e9
        // becomes the single byte e9 and not its two-byte UTF-8 form.
        QTest::newRow("wide characters cut to low byte")
            << QString("zivralite://") + QChar(0x0641) + QChar(0x00e9) << true
            << QByteArray("zivralite://\x41\xe9");
    }

    void deepLinkSearch()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, found);
        QFETCH(QByteArray, link);
        const std::wstring wide = commandLine.toStdWString();
        const auto result = FindDeepLink(wide.c_str());
        QCOMPARE(result.has_value(), found);
        if (found)
            QCOMPARE(QByteArray::fromStdString(*result), link);
    }

    void noCommandLine()
    {
        QVERIFY(!FindDeepLink(nullptr));
    }

    void wideToUtf8_data()
    {
        // The rows hold plain numbers, so they can contain lone surrogates, which are not valid
        // text.
        QTest::addColumn<QVector<uint>>("units");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("empty") << QVector<uint>{} << QByteArray();
        QTest::newRow("ascii") << QVector<uint>{'a', 'b', 'c'} << QByteArray("abc");
        QTest::newRow("arabic") << QVector<uint>{0x0632, 0x064A} << QByteArray("\xd8\xb2\xd9\x8a");
        QTest::newRow("outside the basic plane") << QVector<uint>{0x1F600} << QByteArray("\xf0\x9f\x98\x80");
        // The pair combines to the code point of the row before: 0x3D * 0x400 + 0x200 + 0x10000 =
        // 0x1F600, hence the same four bytes.
        QTest::newRow("surrogate pair") << QVector<uint>{0xD83D, 0xDE00} << QByteArray("\xf0\x9f\x98\x80");
        // One invalid unit empties the whole result; the valid a and b around it are not kept.
        QTest::newRow("unpaired high surrogate") << QVector<uint>{'a', 0xD800, 'b'} << QByteArray();
        QTest::newRow("unpaired low surrogate") << QVector<uint>{0xDC00} << QByteArray();
    }

    void wideToUtf8()
    {
        QFETCH(QVector<uint>, units);
        QFETCH(QByteArray, utf8);
        std::wstring wide;
        // The unit 0x1F600 survives the cast only where wchar_t is wider than 16 bits.
        for (uint unit : units)
            wide += static_cast<wchar_t>(unit);
        QCOMPARE(QByteArray::fromStdString(WideToUtf8(wide.c_str())), utf8);
    }

    void wideToUtf8OfNull()
    {
        QCOMPARE(WideToUtf8(nullptr), std::string());
    }

    void entryArguments_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        // The first word is the program itself and is not among the collected arguments, even when
        // it is quoted and has a blank in it.
        QTest::newRow("program only") << "\"C:\\Program Files\\host.exe\"" << QStringList{};
        QTest::newRow("plain and quoted")
            << "host.exe zivralite://x \"two words\"" << QStringList{"zivralite://x", "two words"};
        // A backslash before a quote makes the quote literal, giving a"b. Four backslashes before
        // a quote become two, and the quote then opens a quoted part, so the blank in "d e" does
        // not split the argument.
        QTest::newRow("escaped quote and backslashes")
            << "host.exe a\\\"b c\\\\\\\\\"d e\"" << QStringList{"a\"b", "c\\\\d e"};
        QTest::newRow("non-ascii") << QString("host.exe ") + QChar(0x0632) << QStringList{QString(QChar(0x0632))};
        // The argument that cannot be converted keeps its place as an empty string, so the
        // positions of the others do not shift.
        QTest::newRow("invalid unit becomes empty")
            << QString("host.exe ok ") + QChar(0xD800) << QStringList{"ok", ""};
    }

    void entryArguments()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, arguments);
        std::wstring wide;
        for (QChar c : commandLine)
            wide += static_cast<wchar_t>(c.unicode()); // keeps a lone surrogate as it is
        win32::setCommandLine(wide);
        QStringList collected;
        for (const std::string &argument : CollectEntrypointArguments())
            collected << QString::fromStdString(argument);
        QCOMPARE(collected, arguments);
    }

    void argumentsSurviveQuoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "abc";
        QTest::newRow("blank") << "a b";
        // An empty argument exists on a command line only as a pair of quotes. Left unquoted it
        // would vanish, and the size check would find 0 instead of 1.
        QTest::newRow("empty") << "";
        QTest::newRow("quote") << "say \"hi\"";
        QTest::newRow("trailing backslash") << "dir\\";
        QTest::newRow("backslash before quote") << "a\\\"b";
    }

    void argumentsSurviveQuoting()
    {
        QFETCH(QString, argument);
        // The word host takes the program's place, so the quoted argument is the only one to be
        // collected.
        win32::setCommandLine(L"host " + win32::quoteArgument(argument.toStdWString()));
        const auto collected = CollectEntrypointArguments();
        QCOMPARE(collected.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(collected.front()), argument);
    }

private:
    // Its destructor deletes the directory, so the home exists until the next init() or the end of
    // the test object.
    std::unique_ptr<QTemporaryDir> m_home;
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"
