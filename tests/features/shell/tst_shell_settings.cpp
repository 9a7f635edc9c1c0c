// The settings page's controller over fakes: what it reads at start for
// customers, other users and visitors, the push switch (a record without
// the flag, a failed load, a refused and an accepted change), language and
// theme choices, the home switches, power saving, fraud complaints and the
// version line.
#include "held_reply.h"
#include "settings_controller.h"
#include "shell_fakes.h"

#include "fakes/core_fakes.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::shell;

namespace {

// Builds a server answer from a JSON literal the way a parsed body would arrive. Text that does
// not parse gives an empty object instead of an error, so a typo in a literal shows up only as a
// reply without a status.
ApiResponse reply(const char *json)
{
    return ApiResponse::fromJson(QJsonDocument::fromJson(json).object());
}

// The settings page's ports, with the fields the tests set and read.
struct Fake
{
    shell::fakes::FakeShellSession session;
    shell::fakes::FakeShellPreferences preferences;
    shell::fakes::FakeShellTexts texts;
    shell::fakes::FakeAppearance appearance;
    // Stands before home: members are built in declaration order, and home is handed this list at
    // construction to record entries such as "apply", "refresh" and "reloadAccounts".
    QStringList calls;
    shell::fakes::FakeHomeViews home{calls};
    shell::fakes::FakePushPreferenceApi push;
    shell::fakes::FakeAppInfo info;
    shell::fakes::FakeExternalLinks links;
    shell::fakes::FakeMailPages mail;
    zivra::fakes::FakeSecureSettings secure;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeRefreshEvents events;

    // Short names bound to fields inside the fakes above. Writing fake.party changes what the
    // session port reports, even after a controller has been built.
    bool &authenticated = session.authenticated;
    bool &customer = session.customer;
    QString &party = session.party;
    QHash<QString, bool> &bools = preferences.bools;
    QHash<QString, QString> &strings = preferences.strings;
    QString &language = texts.language;
    std::optional<DeviceInfo> &record = push.record;
    int &loads = push.loads;
    ApiResponse &sendReply = push.sendReply;
    QList<bool> &sent = push.sent;
    QString &version = info.version;
    QString &build = info.build;

    Fake()
    {
        // Equal party ids on both sides make themesShown() true by default; themesOnlyForOneParty
        // then changes only the session's side.
        party = "1000001";
        info.themesParty = "1000001";
    }
    // A copy's references would still point into the source's fakes, so a test would set one
    // object and read another.
    Fake(const Fake &) = delete;

    // What a language choice stores and loads, as the application does.
    struct Languages final : Appearance
    {
        explicit Languages(Fake &fake) : f(fake) {}
        // Writes the stored preference and the current language together, because languageFlag()
        // looks at the stored one first and falls back to the current one.
        void setLanguage(const QString &l) override
        {
            f.strings.insert("pref_selected_lang", l);
            f.language = l;
        }
        // Theme and power saving pass straight through to the plain fake; only the language choice
        // needs behaviour of its own.
        int themeIndex() const override { return f.appearance.themeIndex(); }
        QCoro::Task<> setThemeIndex(int index) override { return f.appearance.setThemeIndex(index); }
        bool powerSaving() const override { return f.appearance.powerSaving(); }
        void applyPowerSaving(bool enabled) override { f.appearance.applyPowerSaving(enabled); }
        Fake &f;
    };
    // Handed a Fake still under construction, which works because the constructor only binds the
    // reference and reads nothing through it.
    Languages languages{*this};

    SettingsPorts env()
    {
        // The appearance port gets languages, not the appearance fake, so that choosing a flag
        // also updates the preferences and texts. The controller keeps working on these fakes, so
        // the Fake must outlive it; the tests declare it first for that reason.
        return SettingsPorts{session, preferences, texts, languages, home, push, info, links, mail, secure, popups, events};
    }
};

} // namespace

// Each test builds its own Fake and controller, so no state passes between tests and their order
// does not matter. Preferences and records are set before onStart(), which reads them; actions
// follow, then checks on what the fakes recorded.
class TestShellSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startForCustomer()
    {
        Fake fake;
        // Only the greeting is stored as off. Quick access has no stored value, so the check below
        // also shows that a missing preference counts as on.
        fake.bools.insert("allow_greeting", false);
        SettingsController c(fake.env());
        c.onStart();
        // The push record arrives through a coroutine, so the check keeps the event loop running
        // until the state changes.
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
        // For a user who is not a customer, the push change and the fraud complaint are dropped
        // inside the controller: nothing reaches the push or mail port.
        c.setPushAllowed(false);
        QVERIFY(fake.sent.isEmpty());
        c.openFraudComplaints();
        QVERIFY(fake.mail.opened.isEmpty());
        c.onClose();
    }

    void visitorReadsOnlyQuickAccess()
    {
        Fake fake;
        fake.authenticated = false;
        // Both switches are stored as off, so the one that still reads on must be the one that was
        // not looked up.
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
        // No record stands for a failed load. The state then becomes PushUnknown instead of an
        // assumed on or off, and a change asked for in that state is not sent.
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
        // Acceptance needs both the result "SUCCESSFUL" and the message code "0". The next two
        // rows each break one of these, and the last has a number where the status object belongs.
        // The switch starts on and is asked to go off, so "after" is false only when the change
        // was accepted.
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
        // Created before the change, so the signal is counted even if it is emitted at once. It is
        // expected once for refused and failed replies as well.
        QSignalSpy done(&c, &SettingsController::pushRequestFinished);
        c.setPushAllowed(false);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(fake.sent, QList<bool>{false});
        QCOMPARE(c.pushAllowed(), after);
        // The please-wait always closes.
        QCOMPARE(fake.popups.calls, (QStringList{"wait", "close"}));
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
        // Shared by the test and the fake, so the held answer can still be released after the
        // controller is gone.
        auto held = std::make_shared<HeldReplies>();
        if (request == "load")
            fake.push.holdLoad = held;
        else if (request == "send")
            fake.push.holdSend = held;
        else
            fake.home.hold = held;
        // On the heap so the test can destroy the page while a request is still waiting for its
        // answer.
        auto *settings = new SettingsController(fake.env());
        settings->onStart();
        if (request == "send")
            settings->setPushAllowed(false);
        else if (request == "quick access")
            settings->setQuickAccessEnabled(false);
        settings->onClose();
        delete settings;
        // Released only after the delete, which makes the answer arrive with no page left. Waiting
        // for it and then processing events gives any late continuation the chance to run before
        // the lists are compared.
        held->release.start();
        QTRY_COMPARE(held->answered, 1);
        QCoreApplication::processEvents();
        // Popup and home calls are joined, so an empty expectation rules out both. In the quick
        // access row neither "apply" nor "refresh" may be recorded.
        QCOMPARE(fake.popups.calls + fake.calls, calls);
    }

    void languageFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("flag");
        // A stored language wins over the current one, as the first two rows show with opposite
        // values. With none stored, "ar" gives YE and another language such as "fr" gives US.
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
        // The language was "en" just before, so "ar" can only come from the unknown flag.
        QCOMPARE(fake.language, QStringLiteral("ar"));
    }

    // A language change reads the signed-in customer's accounts again
    // (their names come in the language asked for); a visitor has none.
    void languageChangeReadsTheAccountsAgain_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("reloads");
        QTest::newRow("signed in") << true << 1;
        QTest::newRow("visitor") << false << 0;
    }
    void languageChangeReadsTheAccountsAgain()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, reloads);
        Fake fake;
        fake.authenticated = signedIn;
        SettingsController c(fake.env());
        c.chooseFlag("YE");
        QCOMPARE(fake.language, QStringLiteral("ar"));
        // Counts this one entry instead of comparing the whole list, so other recorded home calls
        // do not affect the result.
        QCOMPARE(fake.calls.count(QStringLiteral("reloadAccounts")), reloads);
    }

    void themesOnlyForOneParty()
    {
        Fake fake;
        SettingsController c(fake.env());
        QVERIFY(c.themesShown());
        c.chooseTheme(2);
        QTRY_COMPARE(c.themeIndex(), 2);
        // An index that is not offered is ignored: the theme stays at 2 instead of being reset or
        // clamped.
        c.chooseTheme(5);
        QCOMPARE(c.themeIndex(), 2);
        // The party is compared at each call, so the same controller hides the themes once the
        // session's party no longer matches or is empty.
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
        // The default of true makes a missing key fail the check; only a stored false passes.
        QCOMPARE(fake.bools.value("allow_quick_access", true), false);
        // "refresh" comes last, so waiting for it guarantees that both entries are in before their
        // order is compared.
        QTRY_VERIFY(fake.calls.contains("refresh"));
        QCOMPARE(fake.calls, (QStringList{"apply", "refresh"}));
        c.setGreetingEnabled(false);
        QCOMPARE(fake.bools.value("allow_greeting", true), false);
        QVERIFY(!c.greetingEnabled());
        c.setPowerSaving(true);
        QTRY_VERIFY(c.powerSaving());
        // Power saving is kept in the secure settings as the text "1", unlike the two home
        // switches, which are booleans in the preferences.
        QCOMPARE(fake.secure.values.value("allow_power_saving"), QStringLiteral("1"));
        c.onClose();
    }

    void fraudComplaintsOpensCompose()
    {
        Fake fake;
        SettingsController c(fake.env());
        c.onStart();
        c.openFraudComplaints();
        QCOMPARE(fake.mail.opened.size(), 1);
        QCOMPARE(fake.mail.opened.first().first, QStringLiteral("create"));
        QVERIFY(!fake.mail.opened.first().second);
        c.onClose();
    }

    void versionText()
    {
        Fake fake;
        SettingsController c(fake.env());
        // Held between left-to-right marks, so an Arabic line keeps the
        // version before the build and the brackets unswapped.
        const QString mark(QChar(0x200E));
        QCOMPARE(c.versionText(), mark + QStringLiteral("[1.4.0 - 27]") + mark);
        fake.version.clear();
        fake.build.clear();
        // With both parts empty the brackets, separator and direction marks remain, so the line
        // keeps its shape.
        SettingsController empty(fake.env());
        QCOMPARE(empty.versionText(), mark + QStringLiteral("[ - ]") + mark);
    }
};

#include "zivra_test_main.h"
// Runs on a QCoreApplication, so no display is needed, while the QTRY checks still have an event
// loop to wait on.
QTEST_GUILESS_MAIN(TestShellSettings)
#include "tst_shell_settings.moc"
