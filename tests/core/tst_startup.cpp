/*
 * Exercises the start-up chain against a fake platform and real settings files in a temporary
 * directory. Values are written to an ini file, reopened as Preferences, and then either restored
 * directly with restoreStartupState or handed to bootstrapApp through the platform. Restoring also
 * changes process-wide records (environment, theme, current language), so prepareProcessRecords
 * has to run before each test. The coroutine tests read their results straight after the call,
 * which works because the fake's steps finish without waiting for an event loop.
 */
#include "app_theme.h"
#include "locale_strings.h"
#include "preferences.h"
#include "startup.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

namespace {

// Records the order of the platform steps; each can be told to fail.
class FakePlatform : public StartupPlatform
{
public:
    QStringList steps;
    bool cloudOk = true;
    bool prefsOk = true;
    bool throwInOrientation = false;
    // Not owned: the test that sets it must keep its Preferences alive until the chain has
    // finished.
    Preferences *preferences = nullptr;
    // Stays empty until startRoot is called, so an empty value shows that the chain ended before
    // the root.
    std::optional<StartupState> started;
    CloudOptions cloud;

    void initializeUiBinding() override { steps << "binding"; }
    QCoro::Task<bool> initializeCloudApp(CloudOptions options) override
    {
        steps << "cloud";
        cloud = options;
        co_return cloudOk;
    }
    void setLightStatusBar() override { steps << "status bar"; }
    QCoro::Task<> requestPortraitOrientation() override
    {
        steps << "orientation";
        // The step is already recorded here. The exception is kept in the returned task and
        // rethrown where that task is awaited.
        if (throwInOrientation)
            throw std::runtime_error("orientation refused");
        co_return;
    }
    QCoro::Task<Preferences *> openPreferences() override
    {
        steps << "preferences";
        // A null pointer is how this step reports failure; it has no separate flag.
        co_return prefsOk ? preferences : nullptr;
    }
    void startRoot(const StartupState &state) override
    {
        steps << "root";
        started = state;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Qt Test runs all slots on one object, so the number keeps rising and no two stores share a
    // file: the first is 1.ini, the next 2.ini.
    int fileNo = 0;

    std::unique_ptr<Preferences> store(const QVariantMap &values)
    {
        auto settings = std::make_unique<QSettings>(dir.filePath(QString::number(++fileNo) + ".ini"), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings->setValue(it.key(), it.value());
        settings->sync();
        // Read back through a fresh object, as a later start would.
        const QString path = settings->fileName();
        // The path is copied before this reset, since the object that knows it is gone afterwards.
        settings.reset();
        return std::make_unique<Preferences>(std::make_unique<QSettings>(path, QSettings::IniFormat));
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too, so the unit set by the "islamic unit" row does
    // not leak into "dark", which expects RURE_BU again.
    void init() { prepareProcessRecords(); }

    void processRecords()
    {
        const auto &env = AppEnvironment::instance();
        QCOMPARE(env.displayName, QStringLiteral("زيفرا ديزا"));
        QCOMPARE(env.apiVersion, QStringLiteral("v1"));
        QCOMPARE(env.targetEntity, QStringLiteral("RURE_BU"));
        QCOMPARE(env.packageName, QStringLiteral("zivra"));
        QCOMPARE(env.privacyPath, QStringLiteral("switch/privacy"));
        const auto &settings = AppSettings::instance();
        QCOMPARE(settings.appId, QStringLiteral("com.qvz.zivralite"));
        QCOMPARE(settings.servicePrefix, QStringLiteral("switch/"));
        QCOMPARE(settings.themeStates, (QList<ThemeState>{ThemeState::Normal, ThemeState::Light, ThemeState::Dark}));
        QCOMPARE(AppThemeSettings::instance().light.fontFamily, QStringLiteral("suisseintl"));
        QVERIFY(!AppThemeSettings::instance().light.isDark());
        QVERIFY(AppThemeSettings::instance().dark.isDark());
    }

    void restoresPreferences_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<int>("theme");
        QTest::newRow("empty store") << QVariantMap() << "" << "RURE_BU" << int(ThemeState::Light);
        QTest::newRow("islamic unit") << QVariantMap{{"targetEntity", "RURE_IBU"}} << "" << "RURE_IBU" << int(ThemeState::Light);
        QTest::newRow("dark") << QVariantMap{{"pref_selected_theme", 2}} << "" << "RURE_BU" << int(ThemeState::Dark);
        // A stored number outside the known themes falls back to Normal, as 0 does, while a
        // missing entry gives Light as in "empty store".
        QTest::newRow("theme 7") << QVariantMap{{"pref_selected_theme", 7}} << "" << "RURE_BU" << int(ThemeState::Normal);
        QTest::newRow("theme -1") << QVariantMap{{"pref_selected_theme", -1}} << "" << "RURE_BU" << int(ThemeState::Normal);
        QTest::newRow("theme 0") << QVariantMap{{"pref_selected_theme", 0}} << "" << "RURE_BU" << int(ThemeState::Normal);
        QTest::newRow("arabic") << QVariantMap{{"pref_selected_lang", "ar"}} << "ar" << "RURE_BU" << int(ThemeState::Light);
    }
    // Checks the returned state and the process-wide records against the same expected values,
    // because restoring has to update both.
    void restoresPreferences()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, language);
        QFETCH(QString, entity);
        QFETCH(int, theme);
        auto prefs = store(stored);
        const StartupState state = restoreStartupState(*prefs);
        QCOMPARE(state.languageCode, language);
        QCOMPARE(LocaleStrings::current()->languageCode(), language);
        QCOMPARE(state.targetEntity, entity);
        QCOMPARE(AppEnvironment::instance().targetEntity, entity);
        QCOMPARE(int(state.themeState), theme);
        QCOMPARE(int(AppThemeSettings::instance().state), theme);
        // The themes are already the unit's colours.
        QCOMPARE(AppThemeSettings::instance().light.scheme.primary,
                 schemeFromSeed(seedColorForEntity(entity), false).primary);
    }

    void bootstrapRunsStepsInOrder()
    {
        auto prefs = store({{"pref_selected_theme", 2}});
        FakePlatform platform;
        platform.preferences = prefs.get();
        bool ok = false;
        // The lambda captures by reference and its coroutine uses those captures, so it is a named
        // object that outlives the call. The task starts running at once; ok would still be false
        // if the chain had not finished when run() returns.
        auto run = [&]() -> QCoro::Task<> { ok = co_await bootstrapApp(platform); };
        run();
        QVERIFY(ok);
        QCOMPARE(platform.steps, (QStringList{"binding", "cloud", "status bar", "orientation", "preferences", "root"}));
        QVERIFY(platform.started);
        QCOMPARE(platform.started->themeState, ThemeState::Dark);
        // The cloud options come from the deployment settings.
        QCOMPARE(platform.cloud.apiKey.size(), 39);
        QVERIFY(!platform.cloud.projectId.isEmpty());
    }

    // The last recorded step must be the failing one: with cloudOk false the steps end at "cloud",
    // and "status bar" is never reached.
    void failingStepStopsChain_data()
    {
        QTest::addColumn<bool>("cloudOk");
        QTest::addColumn<bool>("prefsOk");
        QTest::addColumn<QString>("lastStep");
        QTest::newRow("cloud fails") << false << true << "cloud";
        QTest::newRow("preferences fail") << true << false << "preferences";
    }
    void failingStepStopsChain()
    {
        QFETCH(bool, cloudOk);
        QFETCH(bool, prefsOk);
        QFETCH(QString, lastStep);
        auto prefs = store({});
        FakePlatform platform;
        platform.preferences = prefs.get();
        platform.cloudOk = cloudOk;
        platform.prefsOk = prefsOk;
        // Has to be registered before the run; Qt Test fails the test if the expected message
        // never arrives.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("start-up stopped"));
        // Starts as true so that the check below passes only if the chain really finished and
        // returned false.
        bool ok = true;
        auto run = [&]() -> QCoro::Task<> { ok = co_await bootstrapApp(platform); };
        run();
        QVERIFY(!ok);
        QCOMPARE(platform.steps.last(), lastStep);
        QVERIFY(!platform.started);
    }

    // The exception leaves bootstrapApp, and runGuarded logs it with its text instead of passing
    // it on, so the line after the await still runs.
    void guardedZoneLogsAndGoesOn()
    {
        auto prefs = store({});
        FakePlatform platform;
        platform.preferences = prefs.get();
        platform.throwInOrientation = true;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("start-up failed:.*orientation refused"));
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await runGuarded([&platform] { return bootstrapApp(platform); });
            finished = true;
        };
        run();
        QVERIFY(finished);
        QVERIFY(!platform.started);
    }
};

#include "zivra_test_main.h"
// The test class is declared in this source file, so its moc output is included below, after the
// class is complete.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
