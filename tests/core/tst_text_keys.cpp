// Every text key the application shows is in the English and the Arabic
// tables. The keys are collected from the sources the way they reach the
// screen: the translate calls of C++ and QML, the alert and error texts of
// the controllers, and the messages their rules and validators return.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QtDebug>

namespace {

// The patterns are raw strings outside macros: moc's preprocessor loses
// track of a raw string handed to QStringLiteral.

// A C++ string literal, with its escapes.
const QString kLiteral = QString::fromUtf8(R"re((?:QStringLiteral|QLatin1String)\("((?:[^"\\]|\\.)*)"\))re");

// The name of a call that looks its argument up in the tables.
const QString kTranslateCall = QString::fromUtf8(R"re(\b(?:\w*[tT]ranslate\w*|\w*Tr|tr|trWith))re");

// Where a literal of C++ code is a text key. A literal handed to a
// translate call is a key whatever it looks like; in the other places only
// a literal that reads as text is (see isTextKey).
struct KeyPlace
{
    QRegularExpression pattern;
    bool translated;
};

const QList<KeyPlace> &cppKeyPlaces()
{
    static const QList<KeyPlace> places = [] {
        const QList<std::pair<QString, bool>> forms{
            // translate(key), tr(translate, key), kitTr(key), shell->translate(key),
            // translateKey(key), modelTranslate(key), m_translate(key), ...
            {kTranslateCall + QString::fromUtf8(R"(\(\s*(?:\w+\s*,\s*)?)") + kLiteral, true},
            // kitTr(cond ? key : key)
            {kTranslateCall + QString::fromUtf8(R"(\([^;()]*\?\s*)") + kLiteral, true},
            // alerts: AlertRequest{key, ...}, alert.message = key, confirm and close texts
            {QString::fromUtf8(R"(AlertRequest\{\s*)") + kLiteral, false},
            {QString::fromUtf8(R"(\.(?:message|confirmText|closeText|title)\s*=\s*)") + kLiteral, false},
            // error and message fields of controllers: m_pinError = cond ? key : key
            {QString::fromUtf8(R"(\bm_\w*(?:Error|error|Message|message)\s*=\s*(?:[^;]*?[?:]\s*)?)") + kLiteral, false},
            // rules and validators: return key; cond ? key : key
            {QString::fromUtf8(R"(\breturn\s+)") + kLiteral + QString::fromUtf8(R"(\s*;)"), false},
            {QString::fromUtf8(R"(\?\s*)") + kLiteral, false},
            {QString::fromUtf8(R"(:\s*)") + kLiteral + QString::fromUtf8(R"(\s*[;)])"), false},
        };
        QList<KeyPlace> out;
        for (const auto &[form, translated] : forms)
            out.append(KeyPlace{QRegularExpression(form), translated});
        return out;
    }();
    return places;
}

// A call that hands a text on to the screen: an alert, a dialog, a snack or
// message bar, an info or error field, whichever helper passes it on.
const QRegularExpression &displayCall()
{
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(?:\w*[sS]how\w*|ask\w*|\w*[aA]lert\w*|\w*Dialog\w*|\w*[sS]nack\w*|\w*MessageBar\w*|info|fail|\w*[eE]rror\w*)\s*\()re"));
    return call;
}

// The arguments of the call whose parenthesis opens before `from`, up to
// the one that closes it, without comments and without what stands in
// braces: a lambda passed along shows its own texts through its own calls.
QString callArguments(const QString &text, qsizetype from)
{
    QString out;
    int parens = 1;
    int braces = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < text.size() && text.at(end) != c)
                end += text.at(end) == QLatin1Char('\\') ? 2 : 1;
            if (braces == 0)
                out += text.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == QLatin1Char('/') && text.mid(i, 2) == QLatin1String("//")) {
            i = text.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
            continue;
        }
        if (c == QLatin1Char('{')) {
            ++braces;
        } else if (c == QLatin1Char('}')) {
            if (--braces < 0)
                break;
            continue;
        } else if (braces == 0 && c == QLatin1Char('(')) {
            ++parens;
        } else if (braces == 0 && c == QLatin1Char(')') && --parens == 0) {
            break;
        } else if (braces == 0 && c == QLatin1Char(';')) {
            break;
        }
        if (braces == 0)
            out += c;
    }
    return out;
}

// QML: qsTr(key), KitText.tr(key), App.strings.tr(key), the pages' t(key).
const QRegularExpression &qmlKeyPlace()
{
    static const QRegularExpression place(QString::fromUtf8(R"re(\b(?:qsTr|tr|t|trWith)\(\s*"((?:[^"\\]|\\.)*)")re"));
    return place;
}

// Of the literals in those places, the ones that are words for a person: a
// snake-case key ("unknown_error"), or text with a space and a real word in
// it, not a path, an address, a format or a code.
bool isTextKey(const QString &s)
{
    static const QRegularExpression snake(QStringLiteral("^[a-z]+(?:_[a-z0-9]+)+$"));
    static const QRegularExpression word(QString::fromUtf8(R"(\b(?=\w*[aeiouAEIOU])[A-Za-z]{3,}\b)"));
    static const QRegularExpression start(QStringLiteral("^[A-Za-z%&]"));
    if (snake.match(s).hasMatch())
        return true;
    if (!s.trimmed().contains(QLatin1Char(' ')) || s.contains(QStringLiteral("://")))
        return false;
    return start.match(s).hasMatch() && word.match(s).hasMatch();
}

QString unescape(QString s)
{
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

// The text keys of one source file. `substituted` gets the keys that have
// a value put in before they reach a lookup or a display helper: the text
// with the value in it is no key any more, so it never translates.
QSet<QString> keysIn(const QString &text, bool qml, QStringList *substituted = nullptr)
{
    QSet<QString> keys;
    if (!qml) {
        static const QRegularExpression literal(kLiteral + QString::fromUtf8(R"((\s*\.\s*(?:replace|arg)\s*\()?)"));
        for (auto call = displayCall().globalMatch(text); call.hasNext();) {
            const QString arguments = callArguments(text, call.next().capturedEnd());
            for (auto m = literal.globalMatch(arguments); m.hasNext();) {
                const QRegularExpressionMatch found = m.next();
                const QString key = unescape(found.captured(1));
                if (!isTextKey(key))
                    continue;
                keys.insert(key);
                if (substituted && found.hasCaptured(2))
                    substituted->append(key);
            }
        }
    }
    const QList<KeyPlace> places = qml ? QList<KeyPlace>{KeyPlace{qmlKeyPlace(), true}} : cppKeyPlaces();
    for (const KeyPlace &place : places) {
        for (auto m = place.pattern.globalMatch(text); m.hasNext();) {
            const QString key = unescape(m.next().captured(1));
            if (key.trimmed().isEmpty() || (!place.translated && !isTextKey(key)))
                continue;
            keys.insert(key);
        }
    }
    return keys;
}

// key -> files that use it
QMap<QString, QSet<QString>> collectKeys(const QString &sourceDir, QStringList *substituted = nullptr)
{
    QMap<QString, QSet<QString>> keys;
    QDirIterator it(sourceDir + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QDir(sourceDir).relativeFilePath(path);
        QStringList early;
        const QSet<QString> found = keysIn(QString::fromUtf8(file.readAll()), path.endsWith(QStringLiteral(".qml")), &early);
        for (const QString &key : found)
            keys[key].insert(name);
        if (substituted) {
            for (const QString &key : early)
                substituted->append(QStringLiteral("  \"%1\"  (%2)").arg(key, name));
        }
    }
    return keys;
}

// The base table with the application's table over it, as the app loads them.
QJsonObject table(const QString &sourceDir, const QString &language)
{
    QJsonObject merged;
    for (const char *package : {"common", "zivra"}) {
        QFile file(sourceDir + QStringLiteral("/assets/packages/") + QLatin1String(package) + QStringLiteral("/config/locales/")
                   + language + QStringLiteral(".json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing table %s of %s", qPrintable(language), package);
        const QJsonObject part = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = part.begin(); it != part.end(); ++it)
            merged.insert(it.key(), it.value());
    }
    return merged;
}

} // namespace

class TestTextKeys : public QObject
{
    Q_OBJECT

    QString m_source = qEnvironmentVariable("ZIVRA_SOURCE_DIR");

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(m_source + QStringLiteral("/app")));
        // The scan finds what it must: texts of every kind of place.
        const auto keys = collectKeys(m_source);
        for (const char *known : {"This field is required", "Username/password not correct!", "Sign in",
                                  "Transaction limit between", "upgrade_success_message", "Upgrade your account",
                                  "Please update the app to last version to use this service!",
                                  "Failed to connect to the service with error code"})
            QVERIFY2(keys.contains(QLatin1String(known)), known);
        QVERIFY(!keys.contains(QStringLiteral("switch/login")));
    }

    // Texts handed on to the screen through any helper, on one line or
    // several; a lambda passed along and a log line bring none of theirs.
    void collectsTextsHandedOn_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("message bar with an action")
            << "env.showMessageBar(QStringLiteral(\"Upgrade your account\"), QStringLiteral(\"This feature require a bank account\"),\n"
               "    QStringLiteral(\"Upgrade Now\"), [n] { n(QStringLiteral(\"/app/profile/upgrade\"), QStringLiteral(\"not a text here\")); });"
            << QStringList{"This feature require a bank account", "Upgrade Now", "Upgrade your account"};
        QTest::newRow("info dialog") << "if (env.showInfoDialog)\n    env.showInfoDialog(QStringLiteral(\"Please update the app\"), QString());"
                                     << QStringList{"Please update the app"};
        QTest::newRow("alert callback") << "m_alert(QStringLiteral(\"Your all accounts in dormant status\"), {}, {});"
                                        << QStringList{"Your all accounts in dormant status"};
        QTest::newRow("error with a lambda")
            << "s.showErrorKey(QStringLiteral(\"From Account is Empty\"), [] { qCDebug(lc) << QStringLiteral(\"a log line\"); });"
            << QStringList{"From Account is Empty"};
        QTest::newRow("named lookup") << "const QString text = modelTranslate(QStringLiteral(\"Failed to connect\")) + QStringLiteral(\": \");"
                                      << QStringList{"Failed to connect"};
        QTest::newRow("log line") << "qCDebug(lcHome) << QStringLiteral(\"a service without a link it can open\");" << QStringList{};
    }
    void collectsTextsHandedOn()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        QStringList found = keysIn(source, false).values();
        found.sort();
        QCOMPARE(found, keys);
    }

    // A value put into a text before its lookup: the text found is no key.
    void findsSubstitutionBeforeLookup_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("early");
        QTest::newRow("replaced, then shown")
            << "info(QStringLiteral(\"You do not have %s app\")\n    .replace(QStringLiteral(\"%s\"), title), QStringLiteral(\"Yes\"));" << true;
        QTest::newRow("argument, then shown") << "showError(QStringLiteral(\"Limit is %1 now\").arg(limit));" << true;
        QTest::newRow("looked up, then replaced")
            << "info(translated(QStringLiteral(\"You do not have %s app\")).replace(QStringLiteral(\"%s\"), title));" << false;
    }
    void findsSubstitutionBeforeLookup()
    {
        QFETCH(QString, source);
        QStringList substituted;
        keysIn(source, false, &substituted);
        QTEST(!substituted.isEmpty(), "early");
    }

    void noTextSubstitutedBeforeLookup()
    {
        QStringList substituted;
        collectKeys(m_source, &substituted);
        QVERIFY2(substituted.isEmpty(), qPrintable(QStringLiteral("Texts with values put in before the lookup:\n") + substituted.join(QLatin1Char('\n'))));
    }

    void recognisesTextKeys_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<bool>("key");
        QTest::newRow("sentence") << "Pin not match!" << true;
        QTest::newRow("snake key") << "unknown_error" << true;
        QTest::newRow("placeholder") << "Number must be at least %s0 digits" << true;
        QTest::newRow("service path") << "switch/login" << false;
        QTest::newRow("unit code") << "RURE_BU" << false;
        QTest::newRow("date format") << "yyyy-MM-dd HH:mm" << false;
        QTest::newRow("address") << "https://example.test/a b" << false;
        QTest::newRow("single word") << "Continue" << false;
    }
    void recognisesTextKeys()
    {
        QFETCH(QString, literal);
        QTEST(isTextKey(literal), "key");
    }

    void everyKeyInBothTables_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }
    void everyKeyInBothTables()
    {
        QFETCH(QString, language);
        const QJsonObject strings = table(m_source, language);
        const auto keys = collectKeys(m_source);
        QStringList missing;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (!strings.contains(it.key())) {
                QStringList files = it.value().values();
                files.sort();
                missing.append(QStringLiteral("  \"%1\"  (%2)").arg(it.key(), files.join(QStringLiteral(", "))));
            }
        }
        if (!missing.isEmpty()) {
            // The whole list: a failure message would be cut short.
            qWarning().noquote() << QStringLiteral("Keys missing from the %1 table:\n%2").arg(language, missing.join(QLatin1Char('\n')));
            QFAIL(qPrintable(QStringLiteral("%1 keys missing from the %2 table (listed above)").arg(missing.size()).arg(language)));
        }
    }

    // An Arabic text in the Arabic table, not an English one left over.
    void arabicTableSpeaksArabic()
    {
        const QJsonObject en = table(m_source, QStringLiteral("en"));
        const QJsonObject ar = table(m_source, QStringLiteral("ar"));
        static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
        static const QRegularExpression letters(QStringLiteral("[A-Za-z]{3,}"));
        QStringList english;
        for (auto it = ar.begin(); it != ar.end(); ++it) {
            const QString text = it.value().toString();
            if (letters.match(text).hasMatch() && !arabic.match(text).hasMatch() && text == en.value(it.key()).toString())
                english.append(it.key());
        }
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("English texts in the Arabic table: ") + english.join(QStringLiteral(", "))));
    }

    // Labels one screen shows together (a remittance's success: the
    // server's reference and the remittance's own) read apart in Arabic.
    void labelsShownTogetherReadApart()
    {
        const QJsonObject ar = table(m_source, QStringLiteral("ar"));
        const QList<std::pair<const char *, const char *>> together{{"Reference Number", "Reference Id"},
                                                                    {"Reference Number", "Host Reference Number"},
                                                                    {"Amount", "Quantity"}};
        for (const auto &[first, second] : together) {
            const QString one = ar.value(QLatin1String(first)).toString();
            QVERIFY2(!one.isEmpty() && one != ar.value(QLatin1String(second)).toString(),
                     qPrintable(QStringLiteral("\"%1\" and \"%2\" both read \"%3\"").arg(QLatin1String(first), QLatin1String(second), one)));
        }
    }

    // The success text of an upgrade names the new user: one "%s" each.
    void upgradeMessageHoldsTheUserName()
    {
        for (const char *language : {"en", "ar"}) {
            const QString text = table(m_source, QLatin1String(language)).value(QStringLiteral("upgrade_success_message")).toString();
            QCOMPARE(text.count(QStringLiteral("%s")), 1);
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("%s\\d"))), language);
        }
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestTextKeys)
#include "tst_text_keys.moc"
