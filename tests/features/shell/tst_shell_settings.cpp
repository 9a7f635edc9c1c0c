// The settings page's controller over fakes: what it reads at start for
// customers, other users and visitors, the push switch (a record without
// the flag, a failed load, a refused and an accepted change), language and
// theme choices, the home switches, power saving, fraud complaints and the
// version line.
#include "held_reply.h"
#include "settings_controller.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::shell;

namespace {

ApiResponse reply(const char *json)
{
    return ApiResponse::fromJson(QJsonDocument::fromJson(json).object());
}

struct Fake
{
    bool authenticated = true;
    bool customer = true;
    QString party = "1000001";
    QHash<QString, bool> bools;
    QHash<QString, QString> strings;
    QString language = "en";
    int theme = 0;
    bool power = false;
    std::optional<DeviceInfo> record = DeviceInfo();
    int loads = 0;
    ApiResponse sendReply;
    QList<bool> sent;
    QStringList calls;
    QString pushedRoute;
    QVariant pushedArgument;
    QString version = "1.4.0";
    QString build = "27";

    SettingsEnvironment env()
    {
        SettingsEnvironment e;
        e.isAuthenticated = [this] { return authenticated; };
        e.isCustomer = [this] { return customer; };
        e.partyId = [this] { return party; };
        e.themesPartyId = "1000001";
        e.readBool = [this](QString k) -> std::optional<bool> {
            if (bools.contains(k))
                return bools.value(k);
            return std::nullopt;
        };
        e.writeBool = [this](QString k, bool v) { bools.insert(k, v); };
        e.readString = [this](QString k) -> std::optional<QString> {
            if (strings.contains(k))
                return strings.value(k);
            return std::nullopt;
        };
        e.currentLanguage = [this] { return language; };
        e.setLanguage = [this](QString l) {
            strings.insert("pref_selected_lang", l);
            language = l;
        };
        e.themeIndex = [this] { return theme; };
        e.setThemeIndex = [this](int i) -> QCoro::Task<> {
            theme = i;
            co_return;
        };
        e.powerSaving = [this] { return power; };
        e.setPowerSaving = [this](bool v) -> QCoro::Task<> {
            strings.insert("allow_power_saving", v ? "1" : "0");
            power = v;
            co_return;
        };
        e.loadPushSetting = [this]() -> QCoro::Task<std::optional<DeviceInfo>> {
            ++loads;
            co_return record;
        };
        e.sendPushPreference = [this](bool v) -> QCoro::Task<ApiResponse> {
            sent << v;
            co_return sendReply;
        };
        e.showPleaseWait = [this] { calls << "wait"; };
        e.closePopups = [this] { calls << "close"; };
        e.applySavedQuickAccess = [this]() -> QCoro::Task<> {
            calls << "apply";
            co_return;
        };
        e.refreshHome = [this] { calls << "refresh"; };
        e.push = [this](QString r, QVariant a) {
            pushedRoute = r;
            pushedArgument = a;
        };
        e.versionName = [this] { return version; };
        e.buildNumber = [this] { return build; };
        return e;
    }
};

} // namespace

class TestShellSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startForCustomer()
    {
        Fake fake;
        fake.bools.insert("allow_greeting", false);
        SettingsController c(fake.env());
        c.onStart();
        QTRY_COMPARE(c.pushState(), int(SettingsController::PushKnown));
        // A record without the flag counts as allowed.
        QVERIFY(c.pushAllowed());
        QVERIFY(c.quickAccessEnabled());
        QVERIFY(!c.greetingEnabled());
        QVERIFY(c.customer());
        QCOMPARE(fake.loads, 1);
        c.onClose();
    }

    void nonCustomerLoadsNoPush()
    {
        Fake fake;
        fake.customer = false;
        SettingsController c(fake.env());
        c.onStart();
        QCOMPARE(fake.loads, 0);
        QVERIFY(!c.customer());
        QVERIFY(c.authenticated());
        c.setPushAllowed(false);
        QVERIFY(fake.sent.isEmpty());
        c.openFraudComplaints();
        QVERIFY(fake.pushedRoute.isEmpty());
        c.onClose();
    }

    void visitorReadsOnlyQuickAccess()
    {
        Fake fake;
        fake.authenticated = false;
        fake.bools.insert("allow_quick_access", false);
        fake.bools.insert("allow_greeting", false);
        SettingsController c(fake.env());
        c.onStart();
        QVERIFY(!c.quickAccessEnabled());
        // Not read while signed out.
        QVERIFY(c.greetingEnabled());
        QCOMPARE(fake.loads, 0);
        c.onClose();
    }

    void failedLoadLeavesPushUnknown()
    {
        Fake fake;
        fake.record.reset();
        SettingsController c(fake.env());
        c.onStart();
        QTRY_COMPARE(c.pushState(), int(SettingsController::PushUnknown));
        QVERIFY(!c.pushAllowed());
        QVERIFY(!c.pushAllowedValue());
        c.setPushAllowed(true);
        QVERIFY(fake.sent.isEmpty());
        c.onClose();
    }

    void pushChange_data()
    {
        QTest::addColumn<QByteArray>("replyJson");
        QTest::addColumn<bool>("after");
        QTest::newRow("accepted") << QByteArray(R"({"status": {"result": "SUCCESSFUL", "message": {"code": "0"}}})") << false;
        QTest::newRow("refused code")
            << QByteArray(R"({"status": {"result": "SUCCESSFUL", "message": {"code": "DIGX_1"}}})") << true;
        QTest::newRow("failed result") << QByteArray(R"({"status": {"result": "FAILED", "message": {"code": "0"}}})") << true;
        QTest::newRow("transport failure") << QByteArray(R"({"status": 500, "messages": ["down"]})") << true;
    }
    void pushChange()
    {
        QFETCH(QByteArray, replyJson);
        QFETCH(bool, after);
        Fake fake;
        DeviceInfo on;
        on.pushAllowed = true;
        fake.record = on;
        fake.sendReply = reply(replyJson.constData());
        SettingsController c(fake.env());
        c.onStart();
        QTRY_COMPARE(c.pushState(), int(SettingsController::PushKnown));
        QSignalSpy done(&c, &SettingsController::pushRequestFinished);
        c.setPushAllowed(false);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(fake.sent, QList<bool>{false});
        QCOMPARE(c.pushAllowed(), after);
        // The please-wait always closes.
        QCOMPARE(fake.calls, (QStringList{"wait", "close"}));
        c.onClose();
    }

    // Closing the page while its requests run: the answers land in no freed
    // page (the address-sanitizer build stops on that); the wait popup that
    // a change opened still closes.
    void closeDuringRequests_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("push load") << "load" << QStringList{};
        QTest::newRow("push change") << "send" << QStringList{"wait", "close"};
        QTest::newRow("quick access") << "quick access" << QStringList{};
    }

    void closeDuringRequests()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, calls);
        Fake fake;
        fake.sendReply = reply(R"({"status":{"result":"SUCCESSFUL"}})");
        auto held = std::make_shared<HeldReplies>();
        SettingsEnvironment env = fake.env();
        if (request == "load")
            env.loadPushSetting = [held, record = fake.record] { return heldReply(held, record); };
        else if (request == "send")
            env.sendPushPreference = [held, answer = fake.sendReply](bool) { return heldReply(held, answer); };
        else
            env.applySavedQuickAccess = [held] { return heldDone(held); };
        auto *settings = new SettingsController(std::move(env));
        settings->onStart();
        if (request == "send")
            settings->setPushAllowed(false);
        else if (request == "quick access")
            settings->setQuickAccessEnabled(false);
        settings->onClose();
        delete settings;
        held->release.start();
        QTRY_COMPARE(held->answered, 1);
        QCoreApplication::processEvents();
        QCOMPARE(fake.calls, calls);
    }

    void languageFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("flag");
        QTest::newRow("stored ar") << "ar" << "en" << "YE";
        QTest::newRow("stored en") << "en" << "ar" << "US";
        QTest::newRow("none, arabic") << "" << "ar" << "YE";
        QTest::newRow("none, french") << "" << "fr" << "US";
    }
    void languageFlag()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, flag);
        Fake fake;
        if (!stored.isEmpty())
            fake.strings.insert("pref_selected_lang", stored);
        fake.language = current;
        SettingsController c(fake.env());
        QCOMPARE(c.languageFlag(), flag);
    }

    void chooseFlag()
    {
        Fake fake;
        SettingsController c(fake.env());
        c.chooseFlag("YE");
        QCOMPARE(fake.language, QStringLiteral("ar"));
        QCOMPARE(c.languageFlag(), QStringLiteral("YE"));
        c.chooseFlag("US");
        QCOMPARE(fake.language, QStringLiteral("en"));
        // A flag without a language reads Arabic.
        c.chooseFlag("XX");
        QCOMPARE(fake.language, QStringLiteral("ar"));
    }

    void themesOnlyForOneParty()
    {
        Fake fake;
        SettingsController c(fake.env());
        QVERIFY(c.themesShown());
        c.chooseTheme(2);
        QTRY_COMPARE(c.themeIndex(), 2);
        c.chooseTheme(5);
        QCOMPARE(c.themeIndex(), 2);
        fake.party = "5290726";
        QVERIFY(!c.themesShown());
        fake.party.clear();
        QVERIFY(!c.themesShown());
    }

    void homeSwitches()
    {
        Fake fake;
        SettingsController c(fake.env());
        c.onStart();
        c.setQuickAccessEnabled(false);
        QCOMPARE(fake.bools.value("allow_quick_access", true), false);
        QTRY_VERIFY(fake.calls.contains("refresh"));
        QCOMPARE(fake.calls, (QStringList{"apply", "refresh"}));
        c.setGreetingEnabled(false);
        QCOMPARE(fake.bools.value("allow_greeting", true), false);
        QVERIFY(!c.greetingEnabled());
        c.setPowerSaving(true);
        QTRY_VERIFY(c.powerSaving());
        QCOMPARE(fake.strings.value("allow_power_saving"), QStringLiteral("1"));
        c.onClose();
    }

    void fraudComplaintsOpensCompose()
    {
        Fake fake;
        SettingsController c(fake.env());
        c.onStart();
        c.openFraudComplaints();
        QCOMPARE(fake.pushedRoute, QStringLiteral("/app/profile/notifications/create_details_mail"));
        QCOMPARE(fake.pushedArgument.toMap().value("type").toString(), QStringLiteral("create"));
        c.onClose();
    }

    void versionText()
    {
        Fake fake;
        SettingsController c(fake.env());
        QCOMPARE(c.versionText(), QStringLiteral("[1.4.0 - 27]"));
        fake.version.clear();
        fake.build.clear();
        SettingsController empty(fake.env());
        QCOMPARE(empty.versionText(), QStringLiteral("[ - ]"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestShellSettings)
#include "tst_shell_settings.moc"
