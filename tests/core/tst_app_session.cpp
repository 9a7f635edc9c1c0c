/*
 * Runs the session start-up against fake settings, platform and events, and checks what it leaves
 * in the controller and in the process-wide session record. Before each test and each data row,
 * init clears that record and replaces the fakes, since a start-up already recorded would not read
 * the settings again. A test then sets the stored keys or platform answers, calls run, and reads
 * the controller's flags and the counters kept by the fakes.
 */
#include "app_controller.h"
#include "app_session.h"
#include "event_bus.h"
#include "fakes/core_fakes.h"
#include "startup.h"

#include "deployment_config.h"

#include <QCoreApplication>

#include <QTest>

using namespace zivra;

namespace {

// Counts only NetworkBack events; any other event leaves the count as it is.
struct NetworkListener : RefreshSubscriber
{
    int networkBack = 0;
    void onRefreshEvent(const RefreshEvent &e) override { networkBack += e.is(RefreshCode::NetworkBack) ? 1 : 0; }
};

} // namespace

class TestAppSession : public QObject
{
    Q_OBJECT

    fakes::FakeSecureSettings secure;
    fakes::FakeSessionPlatform platform;
    fakes::FakeRefreshEvents events;
    fakes::AppControllerFakes ports;

    int featureStarts = 0;

    // Starts initialize and returns its answer without waiting. This holds only while the fakes
    // answer at once: if the task were suspended, result would still be false when it is returned.
    bool run(AppController &controller)
    {
        bool result = false;
        auto task = [&]() -> QCoro::Task<> {
            // The last service is the features' start-up hook; counting its calls shows whether
            // and how often it ran.
            result = co_await AppSession::initialize(controller, SessionServices{platform, secure, events,
                                                                                 [this] { ++featureStarts; }});
        };
        task();
        return result;
    }

private Q_SLOTS:
    void init()
    {
        // The session record is static and outlives each test, so it has to be cleared by hand.
        AppSession::resetForTests();
        secure = fakes::FakeSecureSettings();
        platform = fakes::FakeSessionPlatform();
        // The build number arrives as text and is kept as a number: "57" here becomes 57 in the
        // session record.
        platform.package = [] { return std::pair<QString, QString>("2.4.0", "57"); };
        events = fakes::FakeRefreshEvents();
        featureStarts = 0;
    }

    void restoresFlags_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<bool>("hasCredential");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("landing");
        QTest::addColumn<bool>("powerSaving");
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<int>("clears");
        // With nothing stored, the landing page is pending and power saving is allowed, while
        // privacy is not yet accepted.
        QTest::newRow("fresh profile") << QVariantMap() << false << false << true << true << "" << false << 0;
        QTest::newRow("both gates passed") << QVariantMap{{"privacyAgreeStatus", "1"}, {"firstOpen", "1"}} << false
                                           << true << false << true << "" << false << 0;
        // Only the exact text "1" passes a gate: "true" does not count as accepted privacy, and
        // "0" leaves the landing page pending.
        QTest::newRow("gates other text") << QVariantMap{{"privacyAgreeStatus", "true"}, {"firstOpen", "0"}} << false
                                          << false << true << true << "" << false << 0;
        QTest::newRow("power saving off") << QVariantMap{{"allow_power_saving", "0"}} << false << false << true << false
                                          << "" << false << 0;
        // Only "0" switches power saving off; an unknown text such as "no" leaves it on.
        QTest::newRow("power saving other") << QVariantMap{{"allow_power_saving", "no"}} << false << false << true << true
                                            << "" << false << 0;
        // The leading zeros must survive, so the account is compared as text.
        QTest::newRow("pinned account") << QVariantMap{{"pinnedAccount", "0012"}} << false << false << true << true
                                        << "0012" << false << 0;
        // A stored credential without the first-login mark is cleared once and does not count as
        // signed in. With the mark set to "1", as in the next row, it is kept and the session is
        // authenticated.
        QTest::newRow("credential, first login absent") << QVariantMap() << true << false << true << true << "" << false << 1;
        QTest::newRow("credential, first login done") << QVariantMap{{"firstLoginFlow", "1"}} << true << false << true
                                                      << true << "" << true << 0;
    }
    void restoresFlags()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(bool, hasCredential);
        QFETCH(bool, privacy);
        QFETCH(bool, landing);
        QFETCH(bool, powerSaving);
        QFETCH(QString, pinned);
        QFETCH(bool, authenticated);
        QFETCH(int, clears);
        // The keys must be in place before run, because the start-up reads them only then.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            secure.values.insert(it.key(), it.value().toString());
        platform.credential = hasCredential;
        AppController controller(ports.services());
        QVERIFY(run(controller));
        QCOMPARE(controller.privacyAccepted(), privacy);
        QCOMPARE(controller.landingPending(), landing);
        QCOMPARE(controller.allowPowerSaving(), powerSaving);
        QCOMPARE(controller.pinnedAccount(), pinned);
        QCOMPARE(controller.isAuthenticated(), authenticated);
        QCOMPARE(platform.clears, clears);
        // Still locked: a restored session shows the lock screen first.
        QVERIFY(controller.locked());
        QVERIFY(AppSession::initialized());
        QCOMPARE(AppSession::instance().buildNumber, 57);
    }

    void releaseBuildNumberGoesOnEveryRequest()
    {
        prepareProcessRecords();
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromUtf8(deployment::kAppVersion));
        // Replaces the fixed package answer from init with the release one, so the values checked
        // below come from the deployment constants.
        platform.package = [] { return releasePackageInfo(); };
        AppController controller(ports.services());
        QVERIFY(run(controller));
        QCOMPARE(AppSession::instance().version, QString::fromUtf8(deployment::kAppVersion));
        QCOMPARE(AppSession::instance().buildNumber, deployment::kBuildNumber);
        http::Headers headers;
        auto task = [&]() -> QCoro::Task<> { headers = co_await requestHeaderProvider(); };
        task();
        // The appVersion header carries the build number, not the version text.
        QCOMPARE(headers.value(QStringLiteral("appVersion")), QString::number(deployment::kBuildNumber));
    }

    void runsOnce()
    {
        AppController controller(ports.services());
        QVERIFY(run(controller));
        // The number of settings reads after the first run is the mark: a second run that did its
        // work again would raise it.
        const int readsAfterFirst = int(secure.reads.size());
        QVERIFY(run(controller));
        QCOMPARE(int(secure.reads.size()), readsAfterFirst);
        // The features' start-up (the bill module) runs once too.
        QCOMPARE(featureStarts, 1);
    }

    void failedClientSetUpIsNotRecorded()
    {
        AppController controller(ports.services());
        platform.setUpAnswer = false;
        // Must be announced before run, which logs this message when the client set-up fails.
        QTest::ignoreMessage(QtCriticalMsg, "session initialiser: the API client could not be set up");
        QVERIFY(!run(controller));
        QVERIFY(!AppSession::initialized());
        // No setting was read, which shows that the client set-up comes before the restoring of
        // flags.
        QVERIFY(secure.reads.isEmpty());
        QCOMPARE(featureStarts, 0);
    }

    void networkReportBroadcasts()
    {
        AppController controller(ports.services());
        NetworkListener listener;
        events.subscribe(&listener);
        // Two reports, offline and then online: only the second is broadcast as NetworkBack, so
        // the listener counts 1 and the controller ends up online.
        platform.networkReports = {false, true};
        QVERIFY(run(controller));
        QVERIFY(controller.networkStatus());
        QCOMPARE(listener.networkBack, 1);
        // The listener is local to this test while the events object lives on, so it has to leave
        // before it goes out of scope.
        events.unsubscribe(&listener);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestAppSession)
#include "tst_app_session.moc"
