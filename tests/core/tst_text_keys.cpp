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

// A C++ string literal, with its escapes.
const QString kLiteral = QStringLiteral(R"re((?:QStringLiteral|QLatin1String)\("((?:[^"\\]|\\.)*)"\))re");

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
            // translate(key), tr(translate, key), kitTr(key), shell->translate(key), ...
            {QStringLiteral(R"(\b(?:translate|translated|kitTr|tr|trWith)\(\s*(?:\w+\s*,\s*)?)") + kLiteral, true},
            // kitTr(cond ? key : key)
            {QStringLiteral(R"(\b(?:translate|kitTr|tr)\([^;()]*\?\s*)") + kLiteral, true},
            // alerts: AlertRequest{key, ...}, alert.message = key, confirm and close texts
            {QStringLiteral(R"(AlertRequest\{\s*)") + kLiteral, false},
            {QStringLiteral(R"(\.(?:message|confirmText|closeText|title)\s*=\s*)") + kLiteral, false},
            // error and message fields of controllers: m_pinError = cond ? key : key
            {QStringLiteral(R"(\bm_\w*(?:Error|error|Message|message)\s*=\s*(?:[^;]*?[?:]\s*)?)") + kLiteral, false},
            // rules and validators: return key; cond ? key : key
            {QStringLiteral(R"(\breturn\s+)") + kLiteral + QStringLiteral(R"(\s*;)"), false},
            {QStringLiteral(R"(\?\s*)") + kLiteral, false},
            {QStringLiteral(R"(:\s*)") + kLiteral + QStringLiteral(R"(\s*[;)])"), false},
        };
        QList<KeyPlace> out;
        for (const auto &[form, translated] : forms)
            out.append(KeyPlace{QRegularExpression(form), translated});
        return out;
    }();
    return places;
}

// QML: qsTr(key), KitText.tr(key), App.strings.tr(key), the pages' t(key).
const QRegularExpression &qmlKeyPlace()
{
    static const QRegularExpression place(QStringLiteral(R"re(\b(?:qsTr|tr|t|trWith)\(\s*"((?:[^"\\]|\\.)*)")re"));
    return place;
}

// Of the literals in those places, the ones that are words for a person: a
// snake-case key ("unknown_error"), or text with a space and a real word in
// it, not a path, an address, a format or a code.
bool isTextKey(const QString &s)
{
    static const QRegularExpression snake(QStringLiteral("^[a-z]+(?:_[a-z0-9]+)+$"));
    static const QRegularExpression word(QStringLiteral(R"(\b(?=\w*[aeiouAEIOU])[A-Za-z]{3,}\b)"));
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

// key -> files that use it
QMap<QString, QSet<QString>> collectKeys(const QString &sourceDir)
{
    QMap<QString, QSet<QString>> keys;
    QDirIterator it(sourceDir + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString name = QDir(sourceDir).relativeFilePath(path);
        const bool qml = path.endsWith(QStringLiteral(".qml"));
        const QList<KeyPlace> places = qml ? QList<KeyPlace>{KeyPlace{qmlKeyPlace(), true}} : cppKeyPlaces();
        for (const KeyPlace &place : places) {
            for (auto m = place.pattern.globalMatch(text); m.hasNext();) {
                const QString key = unescape(m.next().captured(1));
                if (key.trimmed().isEmpty() || (!place.translated && !isTextKey(key)))
                    continue;
                keys[key].insert(name);
            }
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
                                  "Transaction limit between", "upgrade_success_message"})
            QVERIFY2(keys.contains(QLatin1String(known)), known);
        QVERIFY(!keys.contains(QStringLiteral("switch/login")));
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
