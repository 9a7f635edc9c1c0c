// The navigation sidebar without a window: the width rule, which home
// sections and fixed entries it lists for customers and others, the menu's
// life (copied once, emptied on sign-out and on its event), the spinner,
// the stored collapse, what each tap does, and the payment-history link.
#include "navigation_sidebar_controller.h"
#include "shell_fakes.h"
#include "fakes/core_fakes.h"
#include "preferences.h"
#include "payment_history_link.h"
#include "sidebar_menu.h"

#include "launcher_fakes.h"
#include "service_launcher.h"
#include "shell_layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::shell;

namespace {

// Reads a JSON array into services, in array order. Text that doesn't parse gives a null document,
// whose array is empty, so a typo in a literal shows up as an empty list and not as a parse error.
QList<ServiceItem> items(const char *json)
{
    QList<ServiceItem> list;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        list.append(ServiceItem::fromJson(v.toObject()));
    return list;
}

// Keeps row order, so a single comparison checks both which rows are listed and where they stand.
QStringList titles(const QList<SidebarRow> &rows)
{
    QStringList out;
    for (const SidebarRow &row : rows)
        out << row.title;
    return out;
}

QStringList titles(const SidebarRowsModel *rows)
{
    return titles(rows->rows());
}

// Matches the title as displayed, after sidebarTitle's casing: look for "Payments", not
// "PAYMENTS". The first match wins. When nothing matches, the caller gets a default-made row, so a
// negative check such as !highlighted needs another check beside it that the row is there at all.
SidebarRow rowTitled(const QList<SidebarRow> &rows, const QString &title)
{
    for (const SidebarRow &row : rows) {
        if (row.title == title)
            return row;
    }
    return {};
}

SidebarRow rowTitled(const SidebarRowsModel *rows, const QString &title)
{
    return rowTitled(rows->rows(), title);
}

// Nine sections, of which the controller tests expect eight in the menu. Those tests also lean on
// the ids (112 for Top up, 15 for loans), on the single help item and on the order, so a change
// here moves expected values in many of them.
const char *kHome = R"([
  {"id": 11, "type": "section", "title": {"en": "PAYMENTS", "ar": "المدفوعات"}, "icon": "e8b8",
   "items": [{"id": 111, "title": {"en": "Bills", "ar": "الفواتير"}, "url": "/app/bills", "icon": "e8b8"},
             {"id": 112, "title": {"en": "Top up", "ar": "شحن"}, "url": "/app/topup", "icon": "e8b8"}]},
  {"id": 12, "type": "quickSection", "title": {"en": "Quick"}},
  {"id": 13, "type": "help", "title": {"en": "Help"}, "items": [{"id": 131, "title": {"en": "Call"}, "url": "tel:100"}]},
  {"id": 14, "type": "offer", "title": {"en": "Offers"},
   "items": [{"id": 141, "title": {"en": "gold offer"}, "url": "/app/gold"}]},
  {"id": 15, "type": "banner", "title": {"en": "loans"}, "url": "/app/eLoan"},
  {"id": 16, "type": "transaction", "title": {"en": "Latest"}},
  {"id": 17, "type": "fx", "title": {"en": "Rates"}},
  {"id": 18, "type": "offerWithCards", "title": {"en": "Cards"}, "items": [{"id": 181, "title": {"en": "Virtual"}}]},
  {"id": 19, "title": {"en": "no type"}, "url": "/app/x"}
])";

// The sidebar's ports, with the fields the tests set and read.
struct Fake
{
    // Members are built in declaration order, so calls must stay above actions, history and
    // logout, which are handed it. Those three write to the one list, and so a test can check the
    // order of calls across ports, as in "home", "groups", "history".
    shell::fakes::FakeShellSession session;
    shell::fakes::FakeMenuSelection selection;
    shell::fakes::FakeSidebarHome home;
    shell::fakes::FakeSidebarBell bell;
    QStringList calls;
    shell::fakes::FakeSidebarActions actions{calls};
    shell::fakes::FakePaymentHistory history{calls};
    shell::fakes::FakeLogoutPrompt logout{calls};
    shell::fakes::FakeShellPreferences preferences;
    shell::fakes::FakeShellTexts texts;
    shell::fakes::FakeWallClock clock;
    zivra::fakes::FakeNavigator navigator;
    zivra::fakes::FakeRefreshEvents events;

    // These are references into the fakes above: setting fake.menuIndex changes the selection the
    // controller works with, and reading it shows what the controller has set. They must stay
    // below the members they bind to.
    bool &authenticated = session.authenticated;
    int &menuIndex = selection.index;
    bool &loading = home.busy;
    bool &nonCustomer = session.nonCustomer;
    QList<ServiceItem> &services = home.items;
    QList<ServiceItem> &opened = actions.opened;

    Fake() { services = items(kHome); }
    // An implicit copy would bind its references to the first object's fakes, so a test would
    // change one world and read another.
    Fake(const Fake &) = delete;

    // An optional, so that a choice never stored can be told from a stored false.
    std::optional<bool> stored() const { return preferences.boolean(QString::fromLatin1(PreferenceKey::ExpandedSidebar)); }

    // The tests change the fakes after the controller is built and expect it to notice, so the
    // Fake has to outlive the controller. Declaring it first in each test ensures this, as locals
    // are destroyed in reverse order.
    SidebarPorts env()
    {
        return SidebarPorts{session, selection, home, bell, actions, history, logout, preferences, texts, clock,
                            navigator, events};
    }
};

} // namespace

// Works on three levels: the plain functions that turn sections into rows, the controller over the
// fakes, and the launcher and payment-history helpers that taps lead to. Each test makes its own
// fakes, so nothing carries over from one to the next. Qt Test runs a test with a matching _data
// slot once for each of its rows.
class TestShellSidebar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 240 is 30 percent of 800. The same share of 1000 would be 300, where 270 is expected. A NaN
    // is neither below nor above any limit, so a rule that only asks "is it too narrow?" would let
    // it through; its row expects no sidebar.
    void widthRule_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<double>("expected");
        QTest::newRow("narrow") << 699.0 << false << 0.0;
        QTest::newRow("narrow collapsed") << 600.0 << true << 0.0;
        QTest::newRow("800 expanded") << 800.0 << false << 240.0;
        QTest::newRow("1000 capped") << 1000.0 << false << 270.0;
        QTest::newRow("collapsed") << 1280.0 << true << 70.0;
        QTest::newRow("not a number") << qQNaN() << false << 0.0;
    }
    void widthRule()
    {
        QFETCH(double, width);
        QFETCH(bool, collapsed);
        QFETCH(double, expected);
        QCOMPARE(sideNavigationWidth(width, collapsed, 0), expected);
        // The two functions must agree: a sidebar exists exactly when its width is above zero,
        // which includes the collapsed one of 70.
        QCOMPARE(hasSideNavigation(width), expected > 0);
    }

    void menuBySectionType()
    {
        // No home section has the id -5 and the set of open groups is empty, so only the section
        // types decide what is listed.
        const SidebarRows rows = sidebarRows(menuSections(items(kHome)), -5, "en", {});
        // Groups stay closed; an offer's children are plain tiles; quick,
        // help, transaction and fx sections give nothing, nor one without a type.
        QCOMPARE(titles(rows.rows), (QStringList{"Payments", "Gold offer", "Loans", "Cards"}));
        QCOMPARE(rowTitled(rows.rows, "Payments").kind, QStringLiteral("group"));
        // Cards has one child and is still a group, while the offer section's own title, Offers,
        // doesn't appear at all, only its child. The type decides, not the number of children.
        QCOMPARE(rowTitled(rows.rows, "Cards").kind, QStringLiteral("group"));
        QCOMPARE(rowTitled(rows.rows, "Loans").kind, QStringLiteral("tile"));
    }

    void openGroupAndHighlightedChild()
    {
        const QList<ServiceItem> menu = menuSections(items(kHome));
        // The set holds the keys of the open groups; "0" is the key of the first section,
        // Payments. Children follow their group directly, one level deeper.
        SidebarRows open = sidebarRows(menu, -5, "en", {QStringLiteral("0")});
        QCOMPARE(titles(open.rows).mid(0, 3), (QStringList{"Payments", "Bills", "Top up"}));
        QCOMPARE(rowTitled(open.rows, "Bills").depth, 1);
        // A closed group shows its children while one of them is selected.
        SidebarRows selected = sidebarRows(menu, 112, "ar", {});
        QCOMPARE(titles(selected.rows).mid(0, 3), (QStringList{"المدفوعات", "الفواتير", "شحن"}));
        // Only the selected child is lit. Its sibling 111 is listed because the group shows all
        // its children, not because it is selected.
        QVERIFY(rowTitled(selected.rows, "شحن").highlighted);
        QVERIFY(!rowTitled(selected.rows, "الفواتير").highlighted);
    }

    void sectionWithoutIdNeverHighlighted()
    {
        const QList<ServiceItem> menu = items(R"([{"type": "banner", "title": {"en": "x"}}])");
        // 0 is the index that stands for Home. If a missing id were read as 0, this banner would
        // light up together with Home.
        QVERIFY(!sidebarRows(menu, 0, "en", {}).rows.first().highlighted);
    }

    // The first letter is raised and the rest lowered, so "top Up" loses its inner capital. Blank
    // text has no first letter to raise and comes back as it was, spaces included; Arabic has no
    // letter case and stays the same.
    void titleCase_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("upper") << "PAYMENT HISTORY" << "Payment history";
        QTest::newRow("mixed") << "top Up" << "Top up";
        QTest::newRow("blank") << "  " << "  ";
        QTest::newRow("arabic") << "المدفوعات" << "المدفوعات";
    }
    void titleCase()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(sidebarTitle(in), out);
    }

    // The flag is true for someone who is not a customer. The order of the tags is the order of
    // the entries on screen, and each entry needs a tag, as the loop reads it without checking.
    void accountGroupByRole()
    {
        const shell::fakes::FakeShellTexts tr;
        const ServiceItem customer = accountGroup(tr, false);
        QStringList tags;
        for (const ServiceItem &i : *customer.items)
            tags << *i.tag;
        QCOMPARE(tags, (QStringList{"Groups", "Favorites", "Frequent_payments", "Payment_History", "Profile", "Devices",
                                    "Account_Password"}));
        // Index 5 is Devices. For a customer it carries no status type; the same entry for a
        // non-customer carries "U".
        QVERIFY(!customer.items->at(5).status_type);

        const ServiceItem other = accountGroup(tr, true);
        QCOMPARE(other.items->size(), 1);
        QCOMPARE(*other.items->first().tag, QStringLiteral("Devices"));
        // Opens before the accounts load.
        QCOMPARE(*other.items->first().status_type, QStringLiteral("U"));
        QCOMPARE(*settingsEntry(tr).status_type, QStringLiteral("U"));
    }

    void menuCopiedOnceAndEmptiedOnSignOut()
    {
        Fake fake;
        // Set before the controller is made, because its constructor already fills the menu when
        // the index allows it.
        fake.menuIndex = -1;
        NavigationSidebarController sidebar(fake.env());
        // Not filled while the home is still loading (-1).
        QCOMPARE(sidebar.menu().size(), 0);
        fake.menuIndex = 0;
        // The menu is still empty and the index is no longer -1, so this rebuild takes the copy.
        // The rebuild further down finds a menu already there and keeps it.
        sidebar.rebuild();
        QCOMPARE(sidebar.menu().size(), 8);
        QCOMPARE(titles(sidebar.rows()).first(), QStringLiteral("Home"));
        QVERIFY(rowTitled(sidebar.rows(), "Home").highlighted);
        QCOMPARE(sidebar.helpItems()->count(), 1);

        // A later reply does not replace the menu.
        fake.services = items(R"([{"id": 1, "type": "banner", "title": {"en": "other"}}])");
        sidebar.rebuild();
        QCOMPARE(sidebar.menu().size(), 8);

        // The customer opens the Account group.
        SidebarRowsModel *bottom = sidebar.bottomRows();
        // Asks the model anew at each call, through a pointer taken once. The bottom model must
        // therefore stay the same object across rebuilds, with Account as its first row.
        const auto accountOpen = [bottom] { return bottom->index(0).data(SidebarRowsModel::OpenRole).toBool(); };
        sidebar.activate(bottom->index(0).data(SidebarRowsModel::KeyRole).toString());
        QVERIFY(accountOpen());

        // Signed out: no previous customer's menu or help, nor open groups.
        fake.authenticated = false;
        // Changing the session alone does nothing to the sidebar here; this rebuild is where the
        // sign-out takes effect.
        sidebar.rebuild();
        QVERIFY(!accountOpen());
        QCOMPARE(sidebar.menu().size(), 0);
        QCOMPARE(sidebar.helpItems()->count(), 0);
        QVERIFY(!sidebar.authenticated());
        // The visitor's menu comes with the next home load.
        fake.events.broadcast(RefreshEvent(1000));
        // The session is still signed out, so an empty menu may be filled for a visitor too. By
        // now the services are the single banner set above, hence 1 and not 8.
        QCOMPARE(sidebar.menu().size(), 1);
        // Home is a fixed row placed before the menu's own. It is not counted in menu(), so one
        // section makes two rows.
        QCOMPARE(titles(sidebar.rows()), (QStringList{"Home", "Other"}));
    }

    void sidebarEventRefills()
    {
        Fake fake;
        NavigationSidebarController sidebar(fake.env());
        QCOMPARE(sidebar.menu().size(), 8);
        fake.services = items(R"([{"id": 1, "type": "banner", "title": {"en": "other"}}])");
        // Any index other than 0 would do: it shows that the event moves the selection back to
        // Home as well as reading the menu again.
        fake.menuIndex = 5;
        fake.events.broadcast(RefreshEvent("NavigationSidebar"));
        QCOMPARE(fake.menuIndex, 0);
        QCOMPARE(sidebar.menu().size(), 1);
        // Other events leave it.
        fake.services.clear();
        fake.events.broadcast(RefreshEvent(1007));
        QCOMPARE(sidebar.menu().size(), 1);
    }

    void spinnerOnlyWhileLoading()
    {
        Fake fake;
        fake.menuIndex = -1;
        fake.loading = true;
        NavigationSidebarController sidebar(fake.env());
        QVERIFY(sidebar.busy());
        // A failed load leaves -1 but no spinner.
        fake.loading = false;
        sidebar.rebuild();
        QVERIFY(!sidebar.busy());
        // Home doesn't depend on the menu, so it can still be tapped after a failed load.
        QCOMPARE(titles(sidebar.rows()).first(), QStringLiteral("Home"));
    }

    void collapseStored()
    {
        Fake fake;
        {
            // The inner block destroys the first controller, so the second can only know the
            // collapsed state from the preferences.
            NavigationSidebarController sidebar(fake.env());
            // Never stored: expanded.
            QVERIFY(sidebar.expanded());
            QSignalSpy spy(&sidebar, &NavigationSidebarController::expandedChanged);
            sidebar.toggleExpanded();
            QCOMPARE(spy.count(), 1);
            QCOMPARE(fake.stored(), std::optional<bool>(false));
        }
        NavigationSidebarController again(fake.env());
        QVERIFY(!again.expanded());
        again.toggleExpanded();
        QCOMPARE(fake.stored(), std::optional<bool>(true));
    }

    void tapsOfFixedEntries()
    {
        Fake fake;
        NavigationSidebarController sidebar(fake.env());
        const QString home = rowTitled(sidebar.rows(), "Home").key;
        // Moved away from 0 first, so that the tap on Home has something to change.
        fake.menuIndex = 7;
        sidebar.activate(home);
        QCOMPARE(fake.calls, QStringList{"home"});
        QCOMPARE(fake.menuIndex, 0);

        // The Account group opens, then Groups and Payment History run their own handlers.
        const QString account = rowTitled(sidebar.bottomRows(), "Account").key;
        sidebar.activate(account);
        QVERIFY(rowTitled(sidebar.bottomRows(), "Account").open);
        // Rows are looked up again after each tap: the children of Account are listed only while
        // the group is open, and an earlier copy of the rows wouldn't contain them.
        sidebar.activate(rowTitled(sidebar.bottomRows(), "Groups").key);
        // Groups and Payment history have the sidebar set their index itself, -4 and -7. The fixed
        // entries use negative numbers, apart from Home's 0, which keeps them clear of the
        // sections' ids.
        QCOMPARE(fake.menuIndex, -4);
        sidebar.activate(rowTitled(sidebar.bottomRows(), "Payment history").key);
        QCOMPARE(fake.menuIndex, -7);
        QCOMPARE(fake.calls, (QStringList{"home", "groups", "history"}));
        // Other entries go to the launcher, which sets the index itself.
        sidebar.activate(rowTitled(sidebar.bottomRows(), "Devices").key);
        QCOMPARE(fake.calls.last(), QStringLiteral("service"));
        QCOMPARE(*fake.opened.last().url, QStringLiteral("/app/profile/devices"));
        QCOMPARE(fake.menuIndex, -7);
        sidebar.activate(rowTitled(sidebar.rows(), "Loans").key);
        QCOMPARE(*fake.opened.last().url, QStringLiteral("/app/eLoan"));
        // Help items are opened by their position in helpItems(), not by a row key.
        sidebar.activateHelpItem(0);
        QCOMPARE(fake.calls.last(), QStringLiteral("help"));
        sidebar.logout();
        QCOMPARE(fake.calls.last(), QStringLiteral("logout"));
        // Unknown keys do nothing.
        const int before = fake.calls.size();
        // The key has the top rows' prefix but a number beyond the menu, so it gets as far as the
        // lookup and must fail there without logging a call.
        sidebar.activate("t99");
        QCOMPARE(fake.calls.size(), before);
    }

    // A page opened by any door (a button, a link, the router) lights the
    // entry that opens it; a page without an entry, or Home's own page,
    // leaves the selection alone.
    void pageOnTopSelectsItsEntry_data()
    {
        // The test starts from index 7, so a row that expects 7 says the route left the selection
        // untouched. Home services are selected by their id (112, 15), fixed entries by their
        // negative index.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("selected");
        QTest::newRow("settings") << "/app/settings" << -2;
        QTest::newRow("a child of the closed Account group") << "/app/profile/devices" << -9;
        QTest::newRow("a home section's service") << "/app/topup" << 112;
        QTest::newRow("a banner of the home") << "/app/eLoan" << 15;
        QTest::newRow("a group's own url is no page of its entry") << "/app/profile" << 7;
        QTest::newRow("no entry opens it") << "/app/transfer/self" << 7;
        QTest::newRow("home's page keeps its own rule") << "/app" << 7;
    }
    void pageOnTopSelectsItsEntry()
    {
        QFETCH(QString, route);
        QFETCH(int, selected);
        Fake fake;
        NavigationSidebarController sidebar(fake.env());
        fake.menuIndex = 7;
        sidebar.followRoute(route);
        QCOMPARE(fake.menuIndex, selected);
        // The rows take their highlight from the index when they are rebuilt. Devices can be found
        // although Account was never opened, because a closed group lists its children while one
        // of them is selected.
        sidebar.rebuild();
        if (selected < -1)
            QVERIFY(rowTitled(sidebar.bottomRows(), selected == -2 ? "Settings" : "Devices").highlighted);
    }

    // The menu read again (a language change sends the sidebar's event)
    // while a page with an entry is open: the entry stays lit, not Home's.
    void menuReadAgainKeepsTheOpenPagesEntry_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("selected");
        QTest::newRow("settings") << "/app/settings" << -2;
        QTest::newRow("a home section's service") << "/app/topup" << 112;
        QTest::newRow("home's page") << "/app" << 0;
    }
    void menuReadAgainKeepsTheOpenPagesEntry()
    {
        QFETCH(QString, route);
        QFETCH(int, selected);
        Fake fake;
        NavigationSidebarController sidebar(fake.env());
        // The route has to come before the event. The event on its own puts the selection at 0, so
        // 112 or -2 afterwards means the controller found the entry again from the route it was
        // last given.
        sidebar.followRoute(route);
        fake.events.broadcast(RefreshEvent("NavigationSidebar"));
        QCOMPARE(fake.menuIndex, selected);
        QCOMPARE(sidebar.menu().size(), 8);
    }

    // The rows reach the view through the model's roles, the fixed entries
    // with the tags the view names them by; opening a group refreshes the
    // rows in place, so the tiles stay and the list is not redrawn.
    void rowsThroughTheModel()
    {
        Fake fake;
        NavigationSidebarController sidebar(fake.env());
        SidebarRowsModel *bottom = sidebar.bottomRows();
        // The testers check the model's signals and indexes at every change, so they are attached
        // before the group is opened. They are declared after the controller and so are gone
        // before its models are.
        QAbstractItemModelTester tester(bottom, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester topTester(sidebar.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester helpTester(sidebar.helpItems(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(bottom, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(bottom, &QAbstractItemModel::rowsInserted);
        const QHash<int, QByteArray> names = bottom->roleNames();
        // Finds roles by name, as the view does. A name that isn't in the table yields role 0, the
        // display role, so a misspelt name reads the wrong value instead of stopping the test.
        const auto role = [&](int row, const char *name) { return bottom->index(row).data(names.key(name)); };
        QCOMPARE(bottom->count(), 2);
        QCOMPARE(role(0, "title").toString(), QStringLiteral("Account"));
        QCOMPARE(role(0, "kind").toString(), QStringLiteral("group"));
        QCOMPARE(role(0, "tag").toString(), QStringLiteral("ACCOUNT"));
        QVERIFY(role(0, "fixed").toBool());
        QVERIFY(!role(0, "open").toBool());
        QCOMPARE(role(1, "tag").toString(), QStringLiteral("SETTINGS"));
        QCOMPARE(role(1, "icon").toString(), QStringLiteral("e8b8"));

        sidebar.activate(role(0, "key").toString());
        QVERIFY(role(0, "open").toBool());
        // The two rows plus Account's seven children make nine, which moves Settings from row 1 to
        // row 8.
        QCOMPARE(bottom->count(), 9);
        QCOMPARE(role(1, "tag").toString(), QStringLiteral("Groups"));
        QCOMPARE(role(1, "depth").toInt(), 1);
        QCOMPARE(role(8, "tag").toString(), QStringLiteral("SETTINGS"));
        // All seven children must arrive in a single insertion. A model reset would make a view
        // discard its tiles and build them again.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);

        // A server section is named by its key, under the top rows' prefix.
        const int loans = int(titles(sidebar.rows()).indexOf(QStringLiteral("Loans")));
        // indexOf gives -1 for a missing title, and row 0 is Home, so a valid position is above 0.
        QVERIFY(loans > 0);
        const QModelIndex loansRow = sidebar.rows()->index(loans);
        QVERIFY(!loansRow.data(SidebarRowsModel::FixedRole).toBool());
        QVERIFY(loansRow.data(SidebarRowsModel::KeyRole).toString().startsWith(QLatin1Char('t')));
        QCOMPARE(sidebar.helpItems()->count(), 1);
        QCOMPARE(sidebar.helpItems()->index(0).data(SidebarRowsModel::TitleRole).toString(), QStringLiteral("Call"));
    }

    void nonCustomerSeesOnlyDevices()
    {
        Fake fake;
        fake.nonCustomer = true;
        NavigationSidebarController sidebar(fake.env());
        // The group must be opened first, as its children are not listed otherwise.
        sidebar.activate(rowTitled(sidebar.bottomRows(), "Account").key);
        QCOMPARE(titles(sidebar.bottomRows()), (QStringList{"Account", "Devices", "Settings"}));
    }

    void launcherReducesStackOnlyForRoutes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("navigates");
        QTest::newRow("route") << "/app/eLoan" << true;
        QTest::newRow("web") << "https://bank.example/page" << false;
        QTest::newRow("phone") << "tel:100" << false;
        QTest::newRow("nothing") << "plain" << false;
    }
    void launcherReducesStackOnlyForRoutes()
    {
        QFETCH(QString, url);
        QFETCH(bool, navigates);
        home::fakes::LauncherFakes launch;
        home::LaunchState state;
        state.hasAccounts = true;
        ServiceItem item;
        item.url = url;
        item.id = 3;
        home::openServiceItem(launch.ports(), state, item, true);
        // Only the path that starts with "/app" may open a route. The web address, the phone link
        // and the plain word must leave the list of opened routes empty.
        QCOMPARE(!launch.routes.opened.isEmpty(), navigates);
        if (navigates)
            QCOMPARE(launch.routes.sidebar, (QList<bool>{true}));
    }

    void paymentHistory_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("info");
        // Of several accounts the first one is used. In the next row the slash becomes %2F, since
        // a bare one would split the id into two path segments.
        QTest::newRow("first account") << QStringList{"4020012345YERCUCI001", "X"} << false
                                       << "/app/reports/transactions/4020012345YERCUCI001" << "";
        QTest::newRow("encoded") << QStringList{"a/b c"} << false << "/app/reports/transactions/a%2Fb%20c" << "";
        // Both this row and the next have no ids; the failed flag tells them apart. An empty
        // answer is explained to the user, while a failed fetch shows no info message here.
        QTest::newRow("no account") << QStringList{} << false << "" << "No data available right now!";
        QTest::newRow("failed fetch") << QStringList{} << true << "" << "";
    }
    void paymentHistory()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, failed);
        QFETCH(QString, route);
        QFETCH(QString, info);
        shell::fakes::FakePaymentHistoryRoutes routes;
        routes.ids = ids;
        routes.failed = failed;
        zivra::fakes::FakePopups popups;
        const QString &opened = routes.opened;
        const bool &replaced = routes.replaced;
        bool done = false;
        // The link is opened by a coroutine, which may finish later. The callback marks its end
        // and QTRY_VERIFY runs the event loop until then; checking earlier could read the fakes
        // before they are filled in.
        QCoro::connect(openPaymentHistory(routes, popups, true), this, [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(opened, route);
        // Keeps only the info messages and strips their prefix, so other popups don't affect the
        // comparison and no message compares as empty text.
        const QStringList shown = popups.calls.filter(QStringLiteral("info:")).replaceInStrings(QStringLiteral("info:"), QString());
        QCOMPARE(shown.join(QString()), info);
        if (!route.isEmpty())
            QVERIFY(replaced);
    }

    void clockLines()
    {
        // An afternoon time with a one-digit minute shows both rules at once: 17:05 becomes 5:05,
        // with no leading zero on the hour but one on the minute.
        const QDateTime t(QDate(2026, 12, 16), QTime(17, 5));
        const QStringList en = sidebarClockLines(t, "en");
        QCOMPARE(en.at(0), QStringLiteral("5:05 PM"));
        QCOMPARE(en.at(1), QStringLiteral("Wed"));
        QCOMPARE(en.at(2), QStringLiteral("December 16"));
        const QStringList ar = sidebarClockLines(t, "ar");
        QCOMPARE(ar.size(), 3);
        // The month's name comes from QLocale and not from a literal, so the test follows the
        // locale data of the Qt it runs with.
        QVERIFY(ar.at(2).contains(QLocale(QLocale::Arabic).monthName(12)));
        // Arabic words, Latin digits.
        QCOMPARE(ar.at(0), QString::fromUtf8("5:05 م"));
        QCOMPARE(ar.at(2), "16 " + QLocale(QLocale::Arabic).monthName(12));
    }

    // The bell shows the home's unread count while notifications are on;
    // a change in the home shows with the next rebuild, and a tap goes to
    // the home.
    void bell()
    {
        Fake fake;
        fake.bell.count = 3;
        fake.bell.enabled = true;
        NavigationSidebarController sidebar(fake.env());
        QCOMPARE(sidebar.notificationCount(), 3);
        QVERIFY(sidebar.notificationsEnabled());
        // Attached after construction, so only later changes are counted.
        QSignalSpy changed(&sidebar, &NavigationSidebarController::bellChanged);
        fake.bell.count = 0;
        fake.bell.enabled = false;
        sidebar.rebuild();
        // The count and the switch both changed, yet one rebuild tells of them in a single signal.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(sidebar.notificationCount(), 0);
        QVERIFY(!sidebar.notificationsEnabled());
        // Nothing new: no change told.
        sidebar.rebuild();
        QCOMPARE(changed.count(), 1);
        sidebar.tapBell();
        QCOMPARE(fake.bell.taps, 1);
    }

    // The stored choice, and the search on the navigator.
    void clockAndSearch()
    {
        Fake fake;
        // Set before the controller is built, so its first clock lines already use this time.
        fake.clock.time = QDateTime(QDate(2026, 12, 16), QTime(17, 5));
        NavigationSidebarController sidebar(fake.env());
        QCOMPARE(sidebar.clockLines().first(), QStringLiteral("5:05 PM"));
        sidebar.openSearch();
        // Search goes straight to the navigator and not through the sidebar's actions, so it is
        // looked for there and not in calls.
        QCOMPARE(fake.navigator.opened, QStringList{"/app/search"});
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestShellSidebar)
#include "tst_shell_sidebar.moc"
