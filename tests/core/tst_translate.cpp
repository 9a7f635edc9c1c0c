/*
 * Tests how locale tables are loaded and how translate() looks texts up in them: the language
 * picked for a locale code, the application's table over the base table, placeholders, late
 * parsing, broken files, and the completeness of the shipped tables. Small fixture tables give
 * exact expected texts, while the real assets serve the checks on shipped content. A successful
 * loadTranslations becomes LocaleStrings::current(), which translate() reads, so the tests share
 * that state and set it themselves before asking for a text. A failed load has to leave it
 * untouched.
 */
#include "app_environment.h"
#include "kit_text.h"
#include "locale_strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace zivra;

class TestTranslate : public QObject
{
    Q_OBJECT

    QString fixtures = QFINDTESTDATA("data/tables");
    // QFINDTESTDATA gives an empty string when nothing is found; initTestCase checks both paths,
    // and a failure there keeps the tests from running.
    QString realAssets = QFINDTESTDATA("../../assets");

    // Loads with the default parse mode, which reads the tables at once, and without asking for
    // the error text. Null means that the load failed.
    LocaleStrings *load(const QString &locale, const QString &root)
    {
        return loadTranslations(locale, root);
    }

    // A file that is missing, malformed or not a JSON object gives an empty object, so callers
    // have to check for that.
    static QJsonObject readJson(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must be set before the first load: the application's own table lives under
        // packages/zivra, beside the base table in packages/common.
        AppEnvironment::instance().packageName = "zivra";
        QVERIFY(!fixtures.isEmpty());
        QVERIFY(!realAssets.isEmpty());
    }

    // Switching the language is no event for the console: nothing is
    // written while a table loads.
    void loadingATableWritesNothing()
    {
        // Static, because a message handler is a plain function pointer and its lambda can capture
        // nothing. The list outlives the call, hence the clear.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { lines.append(message); });
        LocaleStrings *english = load("en", realAssets);
        LocaleStrings *arabic = load("ar", realAssets);
        // The old handler goes back before the checks: a failing QVERIFY returns from the function
        // at once and would leave the collecting handler installed.
        qInstallMessageHandler(previous);
        QVERIFY(english);
        QVERIFY(arabic);
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void missingKeyAndNoTables()
    {
        // Replaces whatever table an earlier test left current, so the key has nowhere to be found
        // and comes back as its own text.
        LocaleStrings::setCurrent(new LocaleStrings(QString()));
        QCOMPARE(translate("Anything at all"), QStringLiteral("Anything at all"));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        // QVariant lets a row leave an argument out: an invalid one becomes nullopt in the slot,
        // which is not the same as an empty list.
        QTest::addColumn<QVariant>("values");
        QTest::addColumn<QVariant>("placeholders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both occurrences") << "Twice" << QVariant(QStringList{"x"}) << QVariant(QStringList{"%s0"}) << "x and x";
        // With two placeholders and one value nothing is replaced, not even %s0, for which a value
        // exists.
        QTest::newRow("two placeholders one value") << "Pair" << QVariant(QStringList{"a"})
                                                    << QVariant(QStringList{"%s0", "%s1"}) << "%s0 then %s1";
        QTest::newRow("two of each") << "Pair" << QVariant(QStringList{"a", "b"}) << QVariant(QStringList{"%s0", "%s1"})
                                     << "a then b";
        QTest::newRow("values missing") << "Twice" << QVariant() << QVariant(QStringList{"%s0"}) << "%s0 and %s0";
        QTest::newRow("placeholders missing") << "Twice" << QVariant(QStringList{"x"}) << QVariant() << "%s0 and %s0";
        // The fallback to the key comes before the replacement, so "no %s0 here" turns into "no
        // one here".
        QTest::newRow("key absent keeps key, still replaced") << "no %s0 here" << QVariant(QStringList{"one"})
                                                             << QVariant(QStringList{"%s0"}) << "no one here";
    }
    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, values);
        QFETCH(QVariant, placeholders);
        QFETCH(QString, expected);
        QVERIFY(load("en", fixtures));
        auto opt = [](const QVariant &v) -> std::optional<QStringList> {
            if (!v.isValid())
                return std::nullopt;
            return v.toStringList();
        };
        QCOMPARE(translate(key, opt(values), opt(placeholders)), expected);
    }

    void localeChoice_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shared");
        QTest::newRow("english") << "en" << "en" << "app text";
        QTest::newRow("french falls back") << "fr_FR" << "en" << "app text";
        QTest::newRow("arabic with country") << "ar_YE" << "ar" << "نص التطبيق";
        QTest::newRow("arabic dash form") << "ar-SA" << "ar" << "نص التطبيق";
        // iw is first turned into he, which has no table either, so English is used as it is for
        // French.
        QTest::newRow("deprecated hebrew is unsupported") << "iw" << "en" << "app text";
    }
    void localeChoice()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(QString, shared);
        LocaleStrings *strings = load(locale, fixtures);
        QVERIFY(strings);
        QCOMPARE(strings->languageCode(), code);
        QCOMPARE(LocaleStrings::current(), strings);
        // The application's table wins over the base table.
        QCOMPARE(translate("Shared"), shared);
    }

    // The start parses the tables only when the first text is asked for;
    // the texts are the same either way.
    void parsedWhenFirstAsked_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("close");
        QTest::newRow("english") << "en" << "app text" << "Close base";
        QTest::newRow("arabic") << "ar" << "نص التطبيق" << "إغلاق";
    }
    void parsedWhenFirstAsked()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shared);
        QFETCH(QString, close);
        // The language code and current() must be right straight after this call, though no text
        // has been asked for yet.
        LocaleStrings *strings = loadTranslations(locale, fixtures, nullptr, TableParse::OnFirstText);
        QVERIFY(strings);
        QCOMPARE(LocaleStrings::current(), strings);
        QCOMPARE(strings->languageCode(), locale);
        QCOMPARE(translate("Shared"), shared);
        QCOMPARE(translate("Close"), close);
        // table() holds the merged content: for a key in both files it gives the application's
        // text.
        QCOMPARE(strings->table().value("Shared").toString(), shared);
    }

    // Parsed later, a malformed table shows the keys and says so then; a
    // missing one still fails the load at once.
    void malformedTableWhenFirstAsked()
    {
        QDir broken(QDir::tempPath() + "/zivra_broken_later");
        // The directory has a fixed name, so what an interrupted run left there is cleared first.
        broken.removeRecursively();
        QVERIFY(broken.mkpath("packages/common/config/locales"));
        QVERIFY(broken.mkpath("packages/zivra/config/locales"));
        QFile base(broken.filePath("packages/common/config/locales/en.json"));
        QVERIFY(base.open(QIODevice::WriteOnly));
        base.write("{\"Close\": \"Close\"}");
        // Closing writes the buffered text to disk; the load opens the file separately and could
        // otherwise find it empty.
        base.close();
        QFile own(broken.filePath("packages/zivra/config/locales/en.json"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"Shared\": [");
        own.close();

        // In force until this function ends. A warning during the load or the layout probe fails
        // the test, and so does a second one after the single warning that ignoreMessage lets
        // through below.
        QTest::failOnWarning(QRegularExpression("translations not loaded"));
        LocaleStrings *strings = loadTranslations("en", broken.path(), nullptr, TableParse::OnFirstText);
        QVERIFY(strings);
        QCOMPARE(LocaleStrings::current(), strings);
        // Qt's own probe for the layout direction asks for no table.
        KitText::instance()->setStrings(strings);
        QCOMPARE(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"),
                 QStringLiteral("QT_LAYOUT_DIRECTION"));
        // Detaches the shared KitText instance, so later tests do not look texts up in this broken
        // table.
        KitText::instance()->setStrings(nullptr);
        // Only now, with the first text asked for.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("translations not loaded.*malformed table"));
        // The first text triggers the parse. The warning is required, not just allowed, since an
        // ignoreMessage that is never matched fails the test.
        QCOMPARE(translate("Shared"), QStringLiteral("Shared"));
        QCOMPARE(translate("Close"), QStringLiteral("Close"));

        LocaleStrings *before = LocaleStrings::current();
        QString error;
        // No Arabic file was written, so the load fails at once even with late parsing, and the
        // earlier strings stay current.
        QVERIFY(!loadTranslations("ar", broken.path(), &error, TableParse::OnFirstText));
        QVERIFY(error.contains("cannot read"));
        QCOMPARE(LocaleStrings::current(), before);
        broken.removeRecursively();
    }

    void canonicalCodes()
    {
        // Old codes are renamed (iw to he, in to id), the country is dropped and the case is
        // lowered.
        QCOMPARE(canonicalLanguageCode("iw_IL"), QStringLiteral("he"));
        QCOMPARE(canonicalLanguageCode("in"), QStringLiteral("id"));
        QCOMPARE(canonicalLanguageCode("AR"), QStringLiteral("ar"));
        QVERIFY(isSupportedLocale("ar_EG"));
        QVERIFY(!isSupportedLocale("fr"));
    }

    void arabicClose()
    {
        QVERIFY(load("ar", fixtures));
        QCOMPARE(translate("Close"), QStringLiteral("إغلاق"));
        QVERIFY(LocaleStrings::current()->rightToLeft());
    }

    void brokenTablesKeepCurrent()
    {
        QVERIFY(load("en", fixtures));
        // A good table is made current first, so that the comparisons below can show it survives
        // both failed loads.
        LocaleStrings *before = LocaleStrings::current();
        QDir broken(QDir::tempPath() + "/zivra_broken_tables");
        broken.removeRecursively();
        QVERIFY(broken.mkpath("packages/common/config/locales"));
        QVERIFY(broken.mkpath("packages/zivra/config/locales"));
        QFile base(broken.filePath("packages/common/config/locales/en.json"));
        QVERIFY(base.open(QIODevice::WriteOnly));
        // Cut off in the middle of the object. Parsed at once, this fails the load itself, whereas
        // with OnFirstText a malformed table only warns later.
        base.write("{\"a\": ");
        base.close();
        QString error;
        QVERIFY(!loadTranslations("en", broken.path(), &error));
        QVERIFY(error.contains("malformed"));
        QCOMPARE(LocaleStrings::current(), before);
        // A missing application table fails the same way.
        QVERIFY(!loadTranslations("ar", broken.path(), &error));
        QCOMPARE(LocaleStrings::current(), before);
        broken.removeRecursively();
    }

    // The shipped tables: every key in both languages, every Arabic text
    // actually Arabic, placeholders kept.
    void shippedTablesAreComplete_data()
    {
        QTest::addColumn<QString>("package");
        QTest::newRow("common") << "common";
        QTest::newRow("zivra") << "zivra";
    }
    void shippedTablesAreComplete()
    {
        QFETCH(QString, package);
        const QString dir = realAssets + "/packages/" + package + "/config/locales/";
        const QJsonObject en = readJson(dir + "en.json");
        const QJsonObject ar = readJson(dir + "ar.json");
        // An unreadable file reads as empty, and two empty tables would pass everything below. An
        // empty Arabic table alone is caught by the key comparison.
        QVERIFY(!en.isEmpty());
        const QStringList enKeys = en.keys();
        const QStringList arKeys = ar.keys();
        // Comparing sets finds a key missing on either side.
        QCOMPARE(QSet<QString>(enKeys.cbegin(), enKeys.cend()), QSet<QString>(arKeys.cbegin(), arKeys.cend()));
        // One character from the Arabic block is enough, so a text may still contain Latin words.
        static const QRegularExpression arabic("[\\x{0600}-\\x{06FF}]");
        static const QRegularExpression placeholder("%s\\d");
        for (const QString &key : en.keys()) {
            const QString text = ar.value(key).toString();
            QVERIFY2(text.contains(arabic), qPrintable(key));
            // Only the number of placeholders is compared, so a translation may put them in
            // another order.
            QCOMPARE(text.count(placeholder), en.value(key).toString().count(placeholder));
        }
    }

    void shippedShellKeys_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"Close", "please_wait", "Provided by", "Unknown error"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void shippedShellKeys()
    {
        QFETCH(QString, key);
        QVERIFY(load("ar", realAssets));
        // A missing key comes back unchanged, so a different text proves that the entry exists.
        // Arabic is loaded because an English text may well equal its key.
        QVERIFY(translate(key) != key);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestTranslate)
#include "tst_translate.moc"
