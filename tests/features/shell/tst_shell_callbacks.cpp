// The push reactions, the shared callbacks (contact consent, accounts
// retry, keyboard inset), the gift account filters, the home-section loads
// of feature pages and the first page's content check, over fakes.
#include "home_section_loads.h"
#include "push_messages.h"
#include "shared_callbacks.h"
#include "shell_page_state.h"
#include "shell_fakes.h"

#include "fakes/core_fakes.h"

#include "account_filters.h"
#include "preferences.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::shell;

namespace {

// Text that does not parse gives an empty object here, so a typo in a test's JSON shows up as
// missing fields, not as a parse error.
Account account(const char *json)
{
    return Account::fromJson(QJsonDocument::fromJson(json).object());
}

// The push reactions' ports, with the fields the tests set and read.
struct PushFake
{
    shell::fakes::FakePushSession session;
    shell::fakes::FakePushHome home;

    // These references are aliases into the two fakes above: a test writes fake.locked and the
    // code under test sees it through the session port.
    bool &initialized = session.initialized;
    int &logouts = session.logouts;
    bool &loggedIn = session.loggedIn;
    bool &locked = session.locked;
    bool &homeReady = home.ready;
    int &countRequests = home.countRequests;
    std::optional<NotificationSummary> &summary = home.summary;
    QList<std::optional<NotificationSummary>> &set = home.set;

    // Declaring the copy constructor removes the implicit default one, so it is asked for again
    // here.
    PushFake() = default;
    // A copied PushFake would keep its references on the source's fakes while owning fakes of its
    // own, so a test would set one object and read another.
    PushFake(const PushFake &) = delete;

    PushPorts env() { return PushPorts{session, home}; }
};

// Turns the event loop until the coroutine has finished, which lets a test check results on the
// next line. On a timeout QTRY_VERIFY records the failure and returns from this helper alone, so
// the calling test still goes on to its own checks.
template<typename Task>
void run(Task task)
{
    bool done = false;
    QCoro::connect(std::move(task), qApp, [&] { done = true; });
    QTRY_VERIFY(done);
}

ApiResponse envelope(const char *json)
{
    return ApiResponse::fromJson(QJsonDocument::fromJson(json).object());
}

// The order matters: id 1 has items but is no section, id 2 is a section with no items, id 3 is a
// section with items. A loader that skipped empty sections would land on 3 instead of stopping at
// 2.
const char *kSubHome = R"({"services": [
  {"id": 1, "type": "help", "items": [{"id": 9}]},
  {"id": 2, "type": "section", "title": {"en": "Claim"}, "items": []},
  {"id": 3, "type": "section", "title": {"en": "Later"}, "items": [{"id": 31}]}]})";

} // namespace

// The slots build their own fakes, so they share no state and can run alone or in another order. A
// slot with a _data twin runs once per row of it.
class TestShellCallbacks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flatten()
    {
        PushMessage m;
        PushNotificationPart part;
        part.title = "Hello";
        part.body = "Body";
        part.androidImageUrl = "https://a/img.png";
        part.appleImageUrl = "https://b/img.png";
        part.androidColor = "#ff0000";
        m.notification = part;
        // The title is given in both parts on purpose: on a clash the data entry replaces the
        // notification's, while body, which data lacks, comes through from the notification.
        m.data = {{"title", "From data"}, {"type", "count"}};
        const QVariantMap flat = flattenPushMessage(m);
        QCOMPARE(flat.value("title").toString(), QStringLiteral("From data"));
        QCOMPARE(flat.value("body").toString(), QStringLiteral("Body"));
        // Both image addresses are set, and the Apple one is expected to win over the Android one.
        QCOMPARE(flat.value("image").toString(), QStringLiteral("https://b/img.png"));
        QCOMPARE(flat.value("color").toString(), QStringLiteral("#ff0000"));
        QCOMPARE(flat.value("type").toString(), QStringLiteral("count"));
        // A message with neither part gives no keys at all, rather than keys with empty values.
        QVERIFY(flattenPushMessage(PushMessage()).isEmpty());
    }

    void unverification_data()
    {
        QTest::addColumn<QVariantMap>("message");
        QTest::addColumn<int>("logouts");
        // "device-7" is the id the fake session answers to. The rows around it show that the type
        // is matched without regard to case, while a different or absent id leaves the user signed
        // in.
        QTest::newRow("this device") << QVariantMap{{"type", "unverification"}, {"id", "device-7"}} << 1;
        QTest::newRow("capitals") << QVariantMap{{"type", "UNVERIFICATION"}, {"id", "device-7"}} << 1;
        QTest::newRow("another device") << QVariantMap{{"type", "unverification"}, {"id", "device-8"}} << 0;
        QTest::newRow("no id") << QVariantMap{{"type", "unverification"}} << 0;
    }
    void unverification()
    {
        QFETCH(QVariantMap, message);
        QFETCH(int, logouts);
        PushFake fake;
        run(onNotificationReceived(fake.env(), message));
        QCOMPARE(fake.logouts, logouts);
        // Never a count refresh for these.
        QCOMPARE(fake.countRequests, 0);
    }

    // All three conditions must hold for a refresh. The rows after the first break one condition
    // at a time, so a failing row names the check that was lost.
    void countRefresh_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("homeReady");
        QTest::addColumn<int>("requests");
        QTest::newRow("signed in, unlocked, loaded") << true << false << true << 1;
        QTest::newRow("locked") << true << true << true << 0;
        QTest::newRow("signed out") << false << false << true << 0;
        QTest::newRow("home not loaded") << true << false << false << 0;
    }
    void countRefresh()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, locked);
        QFETCH(bool, homeReady);
        QFETCH(int, requests);
        PushFake fake;
        fake.loggedIn = loggedIn;
        fake.locked = locked;
        fake.homeReady = homeReady;
        // The items go in as A, then M, with a total of 5 (2 + 3). M standing first in the stored
        // summary therefore shows that the order was turned round on the way.
        NotificationSummary s = NotificationSummary::fromJson(
            QJsonDocument::fromJson(R"({"total": 5, "items": [{"messageType": "A", "unReadCount": 2}, {"messageType": "M", "unReadCount": 3}]})")
                .object());
        fake.summary = s;
        run(onNotificationReceived(fake.env(), {{"type", "message"}}));
        QCOMPARE(fake.countRequests, requests);
        // A skipped refresh must also leave the stored summary alone, so the one expected number
        // serves for requests and for stored results.
        QCOMPARE(fake.set.size(), requests);
        // In the rows that expect 0 the list is empty and first() would not be valid.
        if (requests) {
            QCOMPARE(fake.set.first()->total.value_or(0), 5);
            // Newest first.
            QCOMPARE(fake.set.first()->items->first().messageType.value_or(QString()), QStringLiteral("M"));
        }
    }

    void failedCountGivesNoSummary()
    {
        PushFake fake;
        // No summary is set on the fake, which stands for a failed request. The home is still told
        // once, with an empty optional, so an old count does not stay on show.
        run(refreshUnreadCount(fake.env()));
        QCOMPARE(fake.set.size(), 1);
        QVERIFY(!fake.set.first());
    }

    void backgroundEntry()
    {
        PushFake fake;
        fake.initialized = false;
        PushMessage m;
        m.data = {{"type", "unverification"}, {"id", "device-7"}};
        firebaseMessagingBackgroundHandler(fake.env(), m);
        // Proving that nothing happens takes a fixed wait: QTRY_COMPARE with 0 would pass at once,
        // before a late logout could show.
        QTest::qWait(20);
        QCOMPARE(fake.logouts, 0);
        fake.initialized = true;
        firebaseMessagingBackgroundHandler(fake.env(), m);
        // The handler is not awaited, so its logout may land after it returns; the check polls for
        // it.
        QTRY_COMPARE(fake.logouts, 1);
    }

    void registrationSendsNothing()
    {
        QVERIFY(isPushRegistered());
        shell::fakes::FakePushRegistration registration;
        zivra::fakes::InstantClock clock;
        run(schedulePushRegistration(registration, clock));
        QCOMPARE(registration.asked, 1);
        // The instant clock notes the requested wait of 5000 without spending it, so the delay is
        // checked and the test stays quick.
        QCOMPARE(clock.slept, QList<int>{5000});
        // With a stored token the cloud user is not even asked.
        registration.token = QStringLiteral("t");
        run(schedulePushRegistration(registration, clock));
        QCOMPARE(registration.asked, 1);
    }

    void contactConsent()
    {
        // Declared before the preferences so that it is destroyed after them: the settings file is
        // closed before its directory is removed.
        QTemporaryDir dir;
        Preferences prefs(std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat));
        QList<bool> answers;
        declineContactAccess([&](bool v) { answers << v; });
        // An empty optional means that no answer is stored, which differs from a stored false.
        // Declining reports false to the caller and writes nothing.
        QVERIFY(!prefs.boolean("acl"));
        acceptContactAccess(&prefs, [&](bool v) { answers << v; });
        QCOMPARE(answers, (QList<bool>{false, true}));
        QCOMPARE(prefs.boolean("acl"), std::optional<bool>(true));
        declineContactAccess([&](bool v) { answers << v; });
        // Declining later does not take back a consent that was stored earlier.
        QCOMPARE(prefs.boolean("acl"), std::optional<bool>(true));
    }

    void retryWithoutHome()
    {
        // No home to load: the retry says so in the log and does nothing
        // else (the load itself is checked against the sandbox).
        QTest::ignoreMessage(QtInfoMsg, "accounts retry without a home controller");
        // The expected message is itself the check: QTest fails the test if an ignored message
        // never arrives.
        retryAccountsLoad(nullptr);
    }

    void viewInset_data()
    {
        QTest::addColumn<QRectF>("keyboard");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("desktop") << QRectF() << true;
        QTest::newRow("keyboard") << QRectF(0, 400, 800, 300) << false;
        // NaN equals no number, so a keyboard of unknown height does not count as cleared.
        QTest::newRow("not a number") << QRectF(0, 0, 10, qQNaN()) << false;
    }
    void viewInset()
    {
        QFETCH(QRectF, keyboard);
        QFETCH(bool, cleared);
        QCOMPARE(isViewInsetCleared(keyboard), cleared);
    }

    void giftFilters()
    {
        const Account yer = account(R"({"currencyCode": "YER", "status": "ACTIVE", "availableServices": ["gt"]})");
        const Account usd = account(R"({"currencyCode": "USD", "status": "ACTIVE", "availableServices": ["it"]})");
        const Account none = account(R"({"currencyCode": "USD", "status": "ACTIVE"})");
        // Currency and gift service are separate filters: the YER account allows gifts but fails
        // on USD, and the USD one matches the currency but allows no gifts.
        QVERIFY(!matchesGiftCurrency(yer, "USD"));
        QVERIFY(matchesGiftCurrency(usd, "USD"));
        QVERIFY(allowsGifts(yer));
        QVERIFY(!allowsGifts(usd));
        // An account with no service list is treated as one without the gift service.
        QVERIFY(!allowsGifts(none));

        // Sets isGold directly, which the accounts read from JSON in this test do not state.
        const auto gold = [](const char *currency, const char *status) {
            Account a;
            a.currencyCode = QString::fromLatin1(currency);
            a.status = QString::fromLatin1(status);
            a.isGold = true;
            return a;
        };
        const Account dormantGold = gold("21G", "DORMANT");
        const Account activeGold = gold("21G", "ACTIVE");
        // Both parts are needed: the account must be in the requested currency and not be active.
        // The next two lines break one part each.
        QVERIFY(isInactiveInRequestCurrency(dormantGold, "21G"));
        QVERIFY(!isInactiveInRequestCurrency(dormantGold, "24G"));
        QVERIFY(!isInactiveInRequestCurrency(activeGold, "21G"));
        // Not a gold account: never, whatever its currency.
        const Account plain21 = account(R"({"currencyCode": "21G", "status": "ACTIVE"})");
        QVERIFY(!isGoldInRequestCurrency(plain21, "21G"));
        QVERIFY(isGoldInRequestCurrency(activeGold, "21G"));
        QVERIFY(!isGoldInRequestCurrency(activeGold, "24G"));
    }

    void sectionLoads()
    {
        shell::fakes::FakeSectionSource fetch;
        fetch.reply = QString::fromUtf8(kSubHome);
        QStringList &paths = fetch.paths;
        // The first "section" has no items: the claim form keeps none ...
        std::optional<ServiceItem> claim;
        run(loadHomeSectionById(fetch, {{"homeId", "7/x"}}, [&](ServiceItem s) { claim = s; }));
        QVERIFY(!claim);
        // The slash in "7/x" is percent-encoded, so the id stays a single path segment instead of
        // adding another.
        QCOMPARE(paths, QStringList{"switch/subHome/7%2Fx"});
        // ... while the gifts home takes it and shows its page.
        std::optional<ServiceItem> gifts;
        bool loaded = false;
        run(loadGiftsHomeSection(fetch, {{"homeId", "7"}}, [&](ServiceItem s) { gifts = s; }, [&] { loaded = true; }));
        QVERIFY(gifts);
        // The title tells id 2 from id 3, so this shows that the first section was taken although
        // it is empty.
        QCOMPARE(gifts->title->value("en"), QStringLiteral("Claim"));
        QVERIFY(loaded);
        // Without "homeId": no request; the gifts page still shows.
        paths.clear();
        // Still true from the load above; without the reset the check below would prove nothing.
        loaded = false;
        run(loadHomeSectionById(fetch, {}, [&](ServiceItem s) { claim = s; }));
        // The section callback can be left empty because without "homeId" no section arrives to be
        // handed to it.
        run(loadGiftsHomeSection(fetch, {}, {}, [&] { loaded = true; }));
        QVERIFY(paths.isEmpty());
        QVERIFY(loaded);
        // A failed request changes nothing.
        shell::fakes::FakeSectionSource failing;
        failing.reply = QStringLiteral(R"({"status": 500, "messages": ["down"]})");
        run(loadHomeSectionById(failing, {{"homeId", "7"}}, [&](ServiceItem s) { claim = s; }));
        // claim has not been reset since the first load, so this covers the empty section, the
        // missing id and the failed request together.
        QVERIFY(!claim);
        shell::fakes::FakeSectionSource filled;
        filled.reply = QStringLiteral(R"({"services": [{"id": 3, "type": "section", "items": [{"id": 31}]}]})");
        // The counterpart to the refusals above: the same loader does hand over a section that has
        // items.
        run(loadHomeSectionById(filled, {{"homeId", "7"}}, [&](ServiceItem s) { claim = s; }));
        QVERIFY(claim);
    }

    // The first page: the dashboard comes after the content check, which
    // closes the popups left open from before it started; 1002 shows the
    // content again at once, 1004 checks again first.
    void shellPageContentCheck()
    {
        shell::fakes::FakeStalePopups popups;
        // References, not copies, so the later checks read the fake's running counts.
        const int &remembered = popups.remembered;
        const int &closed = popups.closed;
        TimerClock clock;
        zivra::fakes::FakeRefreshEvents events;
        ShellPageState state(ShellPagePorts{popups, clock, events});
        QSignalSpy changes(&state, &ShellPageState::contentChanged);
        state.onStart();
        QVERIFY(state.checkPending());
        QVERIFY(!state.contentReady());
        // The open popups are noted as the check starts and closed when it ends, so popups opened
        // in between are not among those noted.
        QCOMPARE(remembered, 1);
        QCOMPARE(closed, 0);
        QTRY_VERIFY(state.contentReady());
        QCOMPARE(closed, 1);
        QVERIFY(!state.checkPending());
        QCOMPARE(state.contentVersion(), 1);

        events.broadcast(RefreshCode::ShellRefresh);
        QVERIFY(state.contentReady());
        // contentReady stays true through this refresh, so the version going from 1 to 2 is what
        // shows that the content was renewed.
        QCOMPARE(state.contentVersion(), 2);
        QCOMPARE(remembered, 1);

        // Two retries at once: one check's end counts, the older one's closes nothing.
        events.broadcast(RefreshCode::RetryConnection);
        events.broadcast(RefreshCode::RetryConnection);
        QVERIFY(state.checkPending());
        QVERIFY(!state.contentReady());
        QCOMPARE(remembered, 3);
        QTRY_VERIFY(state.contentReady());
        // Gives the older check time to end as well, so a second close or version step would be
        // seen below.
        QTest::qWait(150);
        // Three checks started but two closes are counted: one for the start and one for the pair
        // of retries.
        QCOMPARE(closed, 2);
        QCOMPARE(state.contentVersion(), 3);

        // Other events leave it as it is; closed, it hears nothing.
        const int heard = changes.size();
        events.broadcast(RefreshCode::SelectionChanged);
        QCOMPARE(changes.size(), heard);
        state.onClose();
        events.broadcast(RefreshCode::RetryConnection);
        QVERIFY(!state.checkPending());
        QCOMPARE(remembered, 3);
    }
};

#include "zivra_test_main.h"
// Uses a core application without a GUI, which still supplies the qApp and event loop that run()
// depends on.
QTEST_GUILESS_MAIN(TestShellCallbacks)
#include "tst_shell_callbacks.moc"
