// The home's rules without a server: section preparation, quick access,
// the dashboard's layout by width, masking, greetings, customer types,
// version dialogs and which links the launcher opens.
#include "customer_type.h"
#include "exchange_rates_controller.h"
#include "home_fakes.h"
#include "launcher_fakes.h"
#include "home_layout.h"
#include "home_sections.h"
#include "service_launcher.h"
#include "version_notes.h"

#include <QDir>
#include <QFile>
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zivra;
using namespace zivra::home;

namespace {

// Builds one item from a JSON object literal. Text that does not parse gives an empty object, so a
// typo in a literal does not stop here but surfaces later as an item with its fields absent.
ServiceItem item(const char *json)
{
    return ServiceItem::fromJson(QJsonDocument::fromJson(json).object());
}

// The list counterpart of item(). Both a text that is not an array and a list the parser refuses
// end as an empty list, so callers that then use at() depend on their literal being well formed.
QList<ServiceItem> items(const char *json)
{
    return ServiceItem::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<ServiceItem>());
}

// Keeps one entry per item: an item without a tag contributes an empty string, so positions and
// lengths still line up with the list under comparison.
QStringList tagsOf(const QList<ServiceItem> &list)
{
    QStringList tags;
    for (const ServiceItem &i : list)
        tags.append(i.tag.value_or(QString()));
    return tags;
}

// Shared by several cases that address it by position, so a new entry belongs at the end. Index 0
// is the quick section, 1 has a trending child (id 7), 2 names a child as trending but is an
// "offer", 3 has no children, and 4 repeats the tag "a" and holds "x", which lacks quick_access.
const char *const kSections = R"([
  {"id": 3, "type": "quickSection", "items": []},
  {"id": 12, "type": "section", "trending_service": 7, "items": [
     {"id": 5, "tag": "a", "quick_access": 1}, {"id": 7, "tag": "t", "quick_access": 1}, {"id": 9, "tag": "b", "quick_access": 1}]},
  {"id": 14, "type": "offer", "trending_service": 21, "items": [{"id": 21, "tag": "o"}]},
  {"id": 15, "type": "banner", "tag": "banner", "quick_access": 1},
  {"id": 16, "type": "section", "items": [{"id": 31, "tag": "a", "quick_access": 1}, {"id": 32, "tag": "c", "quick_access": 1}, {"id": 33, "tag": "x"}]}
])";

} // namespace

// Qt Test calls each private slot in turn and feeds it the rows of the slot with the same name
// plus "_data". The class has no members, so every case builds its own input and none depends on
// the order. Q_OBJECT in a .cpp needs the .moc include at the end.
class TestHomeRules : public QObject
{
    Q_OBJECT

private slots:
    // Covers both halves of the move: the child with id 7 becomes the section's trending item and
    // also leaves the children, so a, t, b shrinks to a, b and nothing is listed twice.
    void trendingItemLeavesItsSection()
    {
        const auto sections = processHomeSections(items(kSections));
        QCOMPARE(sections.at(1).trending->id.value_or(0), 7);
        QCOMPARE(tagsOf(*sections.at(1).section.items), (QStringList{"a", "b"}));
        // Only "section" and "offerWithCards" have a trending item.
        QVERIFY(!sections.at(2).trending);
        // The offer's trending_service 21 does match its child, so the child staying in place
        // shows that the section's type decides here, not a failed lookup.
        QCOMPARE(sections.at(2).section.items->size(), 1);
        // An id that matches no child changes nothing.
        const auto none = processHomeSections(items(R"([{"type": "section", "trending_service": 99, "items": [{"id": 1}]}])"));
        QVERIFY(!none.at(0).trending);
        QCOMPARE(none.at(0).section.items->size(), 1);
    }

    // Traced through kSections: section 12 gives t, then a and b; the offer's child has no
    // quick_access and gives nothing; the banner gives itself; section 16 gives a and c but not x.
    // The tag "a" comes twice because candidates are not merged.
    void candidatesKeepOrderAndDuplicates()
    {
        const auto sections = processHomeSections(items(kSections));
        // Trending first, then children; a section without children stands
        // for itself; the quick section is never a source.
        QCOMPARE(tagsOf(quickAccessCandidates(sections)), (QStringList{"t", "a", "b", "banner", "a", "c"}));
    }

    // The expected lists follow from the candidates t, a, b, banner, a, c. A stored tag takes
    // every candidate carrying it, so one stored "a" yields two entries, while "zz" matches none.
    void savedOrderFillsTheQuickSection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("stored order") << R"(["c", "t"])" << true << QStringList{"c", "t"};
        QTest::newRow("duplicates stay") << R"(["a"])" << true << QStringList{"a", "a"};
        QTest::newRow("unknown tags empty it") << R"(["zz"])" << true << QStringList{};
        // Unreadable text counts as an empty choice, not as a missing one: the quick section ends
        // up empty and does not fall back to the server's items.
        QTest::newRow("unreadable text") << "not json" << true << QStringList{};
        QTest::newRow("not allowed keeps the server's") << R"(["c"])" << false << QStringList{"q"};
    }

    void savedOrderFillsTheQuickSection()
    {
        QFETCH(QString, stored);
        QFETCH(bool, allowed);
        QFETCH(QStringList, expected);
        auto sections = processHomeSections(items(kSections));
        // The fixture's quick section is empty, so it is given an item "q" first. Without it, a
        // section left alone and a section emptied would look the same, and the "not allowed" row
        // would prove nothing.
        sections[0].section.items = QList<ServiceItem>{item(R"({"tag": "q"})")};
        applySavedQuickAccess(sections, allowed, storedQuickAccessTags(stored));
        QCOMPARE(tagsOf(*sections.at(0).section.items), expected);
    }

    // Each customer's choices under their own id; a list kept before names
    // no owner and shows for nobody.
    void quickAccessPerCustomer()
    {
        // The second call takes the first one's result, so the two checks below show that writing
        // one customer's list keeps the other's.
        QString stored = withCustomerQuickAccess(QString(), "1000001", {"bills", "gold"});
        stored = withCustomerQuickAccess(stored, "1000002", {"transfer"});
        QCOMPARE(customerQuickAccessTags(stored, "1000001"), (QStringList{"bills", "gold"}));
        QCOMPARE(customerQuickAccessTags(stored, "1000002"), QStringList{"transfer"});
        QVERIFY(customerQuickAccessTags(stored, "1000003").isEmpty());
        QVERIFY(customerQuickAccessTags(stored, "").isEmpty());
        // Without a customer id nothing is written: the stored text comes back unchanged, and
        // reading with an empty id gives no tags either.
        QCOMPARE(withCustomerQuickAccess(stored, "", {"x"}), stored);
        // The older form is a bare list, here with a stray number in it. Saving over it must still
        // work, and the new text holds only the customer's own choice: "gold", without "bills".
        const QString before = QStringLiteral(R"(["bills", 7])");
        QVERIFY(customerQuickAccessTags(before, "1000001").isEmpty());
        QCOMPARE(customerQuickAccessTags(withCustomerQuickAccess(before, "1000001", {"gold"}), "1000001"), QStringList{"gold"});
    }

    void editorListsStoredFirstAndMoves()
    {
        const auto sections = processHomeSections(items(kSections));
        // Three tags are stored but "gone" matches no candidate, so it adds no entry. The two
        // known ones lead in stored order, and the entry at index 2 is already an unselected
        // candidate.
        QList<ServiceItem> list = quickAccessEditorItems(sections, {"c", "banner", "gone"});
        QCOMPARE(tagsOf(list).mid(0, 2), (QStringList{"c", "banner"}));
        QVERIFY(list.at(0).selected && list.at(1).selected && !list.at(2).selected);
        QCOMPARE(selectedTags(list), (QStringList{"c", "banner"}));
        // The first entry to the last place: the stored order follows.
        moveEntry(list, 0, int(list.size()) - 1);
        // selectedTags() reads in list order, so moving "c" from first to last behind the
        // unselected entries turns c, banner into banner, c. The saved order is therefore just the
        // order of the list.
        QCOMPARE(selectedTags(list), (QStringList{"banner", "c"}));
        QCOMPARE(quickAccessJson(selectedTags(list)), QStringLiteral(R"(["banner","c"])"));
        // After the move the first entry is "banner" and the last is "c", the only two selected.
        // Clearing both must give the text "[]", an explicit empty list that can be stored.
        list[0].selected = false;
        list.last().selected = false;
        QCOMPARE(quickAccessJson(selectedTags(list)), QStringLiteral("[]"));
    }

    // The rows are for four columns. Four children fit and need no extra tile; with five, the
    // extra tile takes the fourth place, so three children and "View More.." are shown. With
    // allow_more 0, all nine stay.
    void viewMoreNeedsMoreThanTheColumns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("allowMore");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::newRow("exactly c") << 4 << 1 << 4 << false;
        QTest::newRow("c + 1") << 5 << 1 << 4 << true;
        QTest::newRow("allow_more absent") << 9 << 0 << 9 << false;
    }

    void viewMoreNeedsMoreThanTheColumns()
    {
        QFETCH(int, count);
        QFETCH(int, allowMore);
        QFETCH(int, shown);
        QFETCH(bool, more);
        ServiceItem section = item(R"({"id": 12, "type": "section", "title": {"en": "Pay & go?", "ar": "دفع"}})");
        // Set on the field after parsing so that each row can vary it; the JSON literal leaves it
        // out.
        section.allow_more = allowMore;
        QList<ServiceItem> children;
        for (int i = 0; i < count; ++i)
            children.append(item(R"({"id": 1})"));
        section.items = children;
        const auto list = sectionCardItems(section, 4, true, "View More..");
        QCOMPARE(int(list.size()), shown);
        // The children all have id 1 and the extra tile has id -1, so the last entry's id tells
        // whether that tile was added.
        QCOMPARE(list.last().id.value_or(0) == -1, more);
        if (more) {
            // The tile's link is built from the section: its id goes into the path and the tag,
            // its titles into the query.
            const QUrl url(list.last().url.value_or(QString()));
            QCOMPARE(url.path(), QStringLiteral("/app/home/sub/12"));
            QCOMPARE(list.last().tag.value_or(QString()), QStringLiteral("more_12"));
            const QUrlQuery query(url);
            // The title cannot add a parameter of its own.
            QCOMPARE(query.queryItemValue("title_en", QUrl::FullyDecoded), QStringLiteral("Pay & go?"));
            QCOMPARE(query.queryItemValue("from"), QStringLiteral("more"));
            // The title holds "&" and "?" on purpose. If it were put in unescaped, "Pay & go?"
            // would be cut at the "&" and the rest would count as a further parameter, so the
            // exact number matters.
            QCOMPARE(query.queryItems().size(), 3);
        }
    }

    // Each row's tiles and fillers have to fill columns 14 rows high. For four at 1200, 4+8+4+2
    // rows of content and 6+4 of filler make 28, which is two columns of 14; for one transaction,
    // 8+6 closes the only column in use.
    void tilesCloseBothColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QList<QList<int>>>("tiles"); // rows, columns, filler
        QTest::newRow("four at 1200") << 1200.0 << QStringList{"quickSection", "transaction", "fx", "banner"}
                                      << QList<QList<int>>{{4, 7, 0}, {8, 7, 0}, {4, 7, 0}, {2, 7, 0}, {6, 7, 1}, {4, 7, 1}};
        QTest::newRow("one transaction") << 1200.0 << QStringList{"transaction"} << QList<QList<int>>{{8, 7, 0}, {6, 7, 1}};
        // At 1050 each tile spans all 14 columns instead of 7, yet the fillers are still reckoned
        // per column: 4+10 and 2+12. One unit wider, at 1051, the tiles are 7 wide again.
        QTest::newRow("full width at 1050") << 1050.0 << QStringList{"fx", "banner"}
                                            << QList<QList<int>>{{4, 14, 0}, {2, 14, 0}, {12, 14, 1}, {10, 14, 1}};
        QTest::newRow("two columns at 1051") << 1051.0 << QStringList{"fx"} << QList<QList<int>>{{4, 7, 0}, {10, 7, 1}};
    }

    void tilesCloseBothColumns()
    {
        QFETCH(double, width);
        QFETCH(QStringList, types);
        QFETCH(QList<QList<int>>, tiles);
        const auto layout = dashboardTileLayout(width, types);
        // The sizes are compared first because QCOMPARE leaves the method on a mismatch, so the
        // loop below never indexes past the shorter list.
        QCOMPARE(layout.size(), tiles.size());
        for (int i = 0; i < tiles.size(); ++i)
            QCOMPARE((DashboardTile{layout.at(i).rows, layout.at(i).columns, layout.at(i).filler}),
                     (DashboardTile{tiles.at(i).at(0), tiles.at(i).at(1), tiles.at(i).at(2) == 1}));
        // The grid begins at 1050 itself, while the half-width tiles begin just above it. At
        // exactly 1050 the dashboard is thus a grid of full-width tiles.
        QVERIFY(!dashboardUsesGrid(1049.9));
        QVERIFY(dashboardUsesGrid(1050));
    }

    // Below 700 all sections are shown. From 700 on only the quick section (2), transaction (6),
    // fx (7) and banner (8) remain. With the flag false the quick section is dropped at either
    // width, as the check at 500 shows.
    void sectionsByWidth()
    {
        const QStringList types{"header", "help", "quickSection", "section", "offer", "offerWithCards", "transaction", "fx", "banner"};
        QCOMPARE(dashboardSectionIndexes(699, types, true).size(), types.size());
        QCOMPARE(dashboardSectionIndexes(700, types, true), (QList<int>{2, 6, 7, 8}));
        QCOMPARE(dashboardSectionIndexes(700, types, false), (QList<int>{6, 7, 8}));
        QCOMPARE(dashboardSectionIndexes(500, types, false).contains(2), false);
    }

    // The carousel's height follows the width by a fixed ratio until it reaches 225: a width of
    // 376 gives about 199.9, while 1280 would give about 680 and is held at 225.
    void headerHeights()
    {
        QCOMPARE(carouselHeight(376), 376 / 1.8811881188118813);
        QCOMPARE(carouselHeight(1280), 225.0);
        QCOMPARE(bannerHeight(true, true), 47.0995);
        QCOMPARE(bannerHeight(false, true), 45.0);
        QCOMPARE(bannerHeight(true, false), 1.0);
        QCOMPARE(expandedHeaderHeight(1280, false, true), 0.0);
        QCOMPARE(contentEndPadding(1400), 100.0);
        QCOMPARE(contentEndPadding(900), 0.0);
    }

    // start is the first masked position and end the one after the last, so 3 to 13 hides ten
    // characters of the account number and 4 to 12 hides eight of the card. 0 and 0 together stand
    // for the whole text.
    void maskRanges_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        // Every character is replaced, the comma included, so the seven characters of "250,000"
        // give seven X.
        QTest::newRow("whole balance") << true << "250,000" << 0 << 0 << "XXXXXXX";
        QTest::newRow("account number") << true << "1010012345YERSA0" << 3 << 13 << "101XXXXXXXXXXSA0";
        // With three characters and a start of 3 there is nothing left to mask; an end beyond the
        // text must neither fail nor pad it.
        QTest::newRow("shorter than end") << true << "YER" << 3 << 13 << "YER";
        QTest::newRow("card") << true << "4111222233334444" << 4 << 12 << "4111XXXXXXXX4444";
        QTest::newRow("shown") << false << "250,000" << 0 << 0 << "250,000";
    }

    void maskRanges()
    {
        QFETCH(bool, hidden);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QCOMPARE(maskRange(hidden, text, start, end), expected);
    }

    // A hidden balance gives nothing of its size away: one mask for all.
    void balanceLines_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("currency");
        QTest::newRow("small") << "12.50" << "USD";
        QTest::newRow("large") << "250,000,000" << "YER";
        QTest::newRow("zero") << "0" << "21G";
        QTest::newRow("translated currency") << "1,520.50" << "دولار";
    }

    // The hidden line is compared with that of a different amount and currency, so a mask whose
    // length followed the text would fail. The digit check adds that nothing of "21G" shows
    // through either, since that currency has digits of its own.
    void balanceLines()
    {
        QFETCH(QString, balance);
        QFETCH(QString, currency);
        QCOMPARE(balanceLine(true, balance, currency), balanceLine(true, "1", "YER"));
        QVERIFY(!balanceLine(true, balance, currency).contains(QRegularExpression("[0-9]")));
        QCOMPARE(balanceLine(false, balance, currency), balance + " " + currency);
    }

    // There are just two greetings and noon divides them: 11:59 is still morning, 12:00 is already
    // evening. Midnight starts the morning again, so 00:30 is morning.
    void greetings_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("key");
        QTest::newRow("11:59") << QTime(11, 59) << "Good Morning";
        QTest::newRow("12:00") << QTime(12, 0) << "Good Evening";
        QTest::newRow("00:30") << QTime(0, 30) << "Good Morning";
        QTest::newRow("23:59") << QTime(23, 59) << "Good Evening";
    }

    void greetings()
    {
        QFETCH(QTime, time);
        QFETCH(QString, key);
        QCOMPARE(greetingKey(QDateTime(QDate(2024, 5, 1), time)), key);
    }

    // The type may arrive as a number or as text, and both forms must read alike. An unknown
    // number such as 7 still gives a value, unauthenticated, while an absent key gives no value at
    // all; the two must not be confused.
    void customerTypes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("type"); // -1: none
        QTest::addColumn<bool>("badge");
        QTest::newRow("6 as number") << R"({"t": 6})" << int(CustomerType::business) << true;
        QTest::newRow("6 as text") << R"({"t": "6"})" << int(CustomerType::business) << true;
        QTest::newRow("4 guest") << R"({"t": "4"})" << int(CustomerType::guest) << true;
        QTest::newRow("1 retail") << R"({"t": 1})" << int(CustomerType::retail) << false;
        QTest::newRow("7 unknown") << R"({"t": 7})" << int(CustomerType::unauthenticated) << false;
        QTest::newRow("absent") << R"({})" << -1 << false;
    }

    void customerTypes()
    {
        QFETCH(QString, json);
        QFETCH(int, type);
        QFETCH(bool, badge);
        // value("t") on an object without that key yields an undefined JSON value, which is what
        // the "absent" row passes in.
        const auto read = readCustomerType(QJsonDocument::fromJson(json.toUtf8()).object().value("t"));
        QCOMPARE(read ? int(*read) : -1, type);
        if (read)
            QCOMPARE(customerTypeShowsBadge(*read), badge);
    }

    // Walks through the two dialogs in turn. What one call asks to have stored is handed back to
    // the next call as its stored value, which shows that the same notes are not announced twice.
    void versionDialogs()
    {
        const auto notes = [](const char *json) {
            return AppVersionNote::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<AppVersionNote>());
        };
        // The build is 11, so all three notes are newer, but the text may name only a and b: the
        // third is limited to iOS.
        const auto fresh = notes(R"([{"version": 12, "name": "a", "description": "x"}, {"version": 15, "name": "b", "description": "y"},
                                     {"version": 20, "name": "ios", "description": "z", "os_types": ["ios"]}])");
        auto dialog = versionDialogFor(fresh, {}, std::nullopt, std::nullopt, 11, "Version");
        QVERIFY(dialog);
        QCOMPARE(dialog->kind, VersionDialog::NewUpdate);
        QCOMPARE(dialog->text, QStringLiteral("Version ( a ):\nx\n\nVersion ( b ):\ny"));
        // The highest of all notes is remembered, the iOS one included.
        QCOMPARE(*dialog->storeNewUpdates, QStringLiteral("20"));
        QCOMPARE(dialog->storeHistories, QStringLiteral("11"));
        // With "20" and "11" stored, as the first dialog asked, the same notes bring up nothing.
        QVERIFY(!versionDialogFor(fresh, {}, QStringLiteral("20"), QStringLiteral("11"), 11, "Version"));
        // Only an iOS note: never shown.
        QVERIFY(!versionDialogFor(notes(R"([{"version": 30, "os_types": ["ios"]}])"), {}, std::nullopt, std::nullopt, 11, "V"));

        // The other dialog: build 11 runs while "10" is stored, so the history is shown once.
        // There are no new notes here, so no value for them is handed back, and with "11" stored
        // the dialog stays away.
        const auto history = notes(R"([{"version": 10, "name": "old", "description": "o"}, {"version": 11, "name": "now", "description": "n"}])");
        dialog = versionDialogFor({}, history, std::nullopt, QStringLiteral("10"), 11, "Version");
        QVERIFY(dialog);
        QCOMPARE(dialog->kind, VersionDialog::WhatsNew);
        QVERIFY(!dialog->storeNewUpdates);
        QCOMPARE(dialog->storeHistories, QStringLiteral("11"));
        QVERIFY(!versionDialogFor({}, history, std::nullopt, QStringLiteral("11"), 11, "Version"));
    }

    // The kind depends on how the link starts. A known web or phone scheme, another app's scheme
    // or a leading slash each has its kind; what fits none of these, such as "transfer" or an
    // empty link, is not opened.
    void launcherOpensByScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("kind");
        QTest::newRow("https") << "https://bank.example/page" << int(ServiceLinkKind::web);
        // "tel:" appears only inside the path here. A search through the whole text would take the
        // link for a phone number.
        QTest::newRow("http with tel: inside") << "http://bank.example/tel:/x" << int(ServiceLinkKind::web);
        QTest::newRow("tel") << "tel:+967100" << int(ServiceLinkKind::phone);
        QTest::newRow("other app") << "kivapp://pay?x=1" << int(ServiceLinkKind::otherApp);
        QTest::newRow("route") << "/app/transfer/internal" << int(ServiceLinkKind::route);
        QTest::newRow("no slash") << "transfer" << int(ServiceLinkKind::none);
        // These three have a scheme too, so they must be told apart from "kivapp:" and not fall
        // through to the other-app kind.
        QTest::newRow("file") << "file:///etc/passwd" << int(ServiceLinkKind::none);
        QTest::newRow("javascript") << "javascript:alert(1)" << int(ServiceLinkKind::none);
        QTest::newRow("data") << "data:text/html,<b>x</b>" << int(ServiceLinkKind::none);
        // The scheme alone is not enough for a web link; the host between the slashes is empty
        // here.
        QTest::newRow("web without host") << "https:///x" << int(ServiceLinkKind::none);
        QTest::newRow("empty") << "" << int(ServiceLinkKind::none);
    }

    void launcherOpensByScheme()
    {
        QFETCH(QString, url);
        QFETCH(int, kind);
        QCOMPARE(int(serviceLinkKind(url)), kind);
    }

    void otherAppGetsTheSignature()
    {
        // The link brings a signature of its own, which must be replaced and not joined by a
        // second one. The new value contains "&g=1", so the missing "g" parameter shows that it
        // was escaped.
        const QUrl link = otherAppLink("kivapp://pay?signature=old&a=1", "s&g=1");
        const QUrlQuery query(link);
        QCOMPARE(query.allQueryItemValues("signature", QUrl::FullyDecoded), (QStringList{"s&g=1"}));
        QCOMPARE(query.queryItemValue("a"), QStringLiteral("1"));
        QVERIFY(!query.hasQueryItem("g"));
        // With no signature to add, the link goes out as it came.
        QCOMPARE(otherAppLink("kivapp://pay?a=1", QString()), QUrl("kivapp://pay?a=1"));
    }

    // One state and one set of fakes run through all the gates, so the counts below add up over
    // the whole case and inserting a tap changes the later numbers. The build is 5 and the item
    // asks for 5, which is enough.
    void launcherGates()
    {
        home::fakes::LauncherFakes launch;
        launch.session.build = 5;
        LaunchState state;

        ServiceItem service = item(R"({"id": 4, "url": "/app/favorites", "app_version": 5})");
        // Accounts not loaded: one "please wait" bar however often it is tapped.
        openServiceItem(launch.ports(), state, service);
        openServiceItem(launch.ports(), state, service);
        QCOMPARE(launch.bars.shown, QStringList{"Please wait..|Until your account loaded!"});
        QVERIFY(launch.routes.opened.isEmpty());
        state.hasAccounts = true;
        // The same item now opens. The recorded menu index equals the item's id, 4, and the
        // waiting bar is taken down by the opening.
        openServiceItem(launch.ports(), state, service);
        QCOMPARE(launch.routes.opened, QStringList{"/app/favorites"});
        QCOMPARE(launch.routes.menuIndexes, (QList<int>{4}));
        QVERIFY(!launch.bars.showing);
        // One above the running build: the update dialog comes up instead, and the route count
        // stays at 1.
        service.app_version = 6;
        openServiceItem(launch.ports(), state, service);
        QCOMPARE(launch.dialogs.shown, (QStringList{"Please update the app to last version to use this service!", ""}));
        QCOMPARE(launch.routes.opened.size(), 1);
        // Status 2 without "U" does nothing at all.
        ServiceItem blocked = item(R"({"url": "/app/favorites", "status": 2})");
        openServiceItem(launch.ports(), state, blocked);
        // The count is still 1, the "please wait" bar from the start, so the blocked item added
        // neither a bar nor a route.
        QCOMPARE(launch.bars.shown.size(), 1);
        // With "U" the upgrade bar, whose action opens the upgrade and closes it.
        blocked.status_type = QStringLiteral("U");
        openServiceItem(launch.ports(), state, blocked);
        QCOMPARE(launch.bars.shown.size(), 2);
        // Checked before the call below: a failed QVERIFY leaves the method, so an unset action is
        // never run.
        QVERIFY(launch.bars.lastAction);
        launch.bars.lastAction();
        QCOMPARE(launch.routes.opened.last(), QStringLiteral("/app/profile/upgrade"));
        QVERIFY(!launch.bars.showing);
        // A visitor opens what a customer without accounts waits for.
        home::fakes::LauncherFakes visitor;
        // Uses fresh fakes and a default LaunchState, the same one that made the signed-in
        // customer wait above. Only the session's authenticated flag differs, so it is what lets
        // the link through.
        visitor.session.authenticated = false;
        openServiceItem(visitor.ports(), LaunchState(), item("{\"url\": \"https://bank.example/x\"}"));
        QCOMPARE(visitor.links.opened.size(), 1);
        QVERIFY(visitor.links.opened.first().inAppBrowser);
    }

    // The bank's other app missing: the question is looked up in the tables
    // and the app's name put into the translated text afterwards; the
    // link carries the home's signature.
    void missingOtherAppNamedAfterLookup()
    {
        home::fakes::LauncherFakes launch;
        launch.locale.language = QStringLiteral("ar");
        // The table's key still has its "%s". Were the name put in before the lookup, the text
        // would not be found and the question would stay in English.
        launch.locale.texts.insert(QStringLiteral("You do not have %s app installed in your device! do you want to install it now?"),
                                   QStringLiteral("تطبيق %s غير مثبت على جهازك! هل تريد تثبيته الآن؟"));
        // Makes opening the link fail, which is what brings up the install question.
        launch.links.failing = true;
        LaunchState state;
        state.hasAccounts = true;
        state.userSignature = QStringLiteral("sig");
        openServiceItem(launch.ports(), state,
                        item("{\"url\": \"kivapp://pay?android=a&ios=i\", \"title\": {\"en\": \"Kiva\", \"ar\": \"كيفا\"}}"));
        // The name comes from the item's Arabic title because the locale is "ar". The second
        // string is the button's text; the table has no entry for it, so it stays "Yes".
        QCOMPARE(launch.dialogs.shown, (QStringList{QStringLiteral("تطبيق كيفا غير مثبت على جهازك! هل تريد تثبيته الآن؟"), "Yes"}));
        // The fake records the attempt even though it fails, so the link that was tried can still
        // be examined for its signature.
        QCOMPARE(launch.links.opened.size(), 1);
        QCOMPARE(QUrlQuery(launch.links.opened.first().link).queryItemValue("signature"), QStringLiteral("sig"));
        QVERIFY(!launch.links.opened.first().inAppBrowser);
    }

    // The agent page's opener: its own wait bar, and no other app.
    void agentItems()
    {
        // The last argument plays the part of hasAccounts: false brings up the wait bar and opens
        // nothing, true opens the route. Unlike the home's launcher, the route is opened without a
        // menu index.
        home::fakes::LauncherFakes launch;
        openAgentItem(launch.ports(), item(R"({"url": "/app/agent/help"})"), false);
        QCOMPARE(launch.bars.shown.size(), 1);
        QVERIFY(launch.routes.opened.isEmpty());
        openAgentItem(launch.ports(), item(R"({"url": "/app/agent/help"})"), true);
        QCOMPARE(launch.routes.opened, QStringList{"/app/agent/help"});
        QCOMPARE(launch.routes.sidebar, (QList<bool>{false}));
        QVERIFY(launch.routes.menuIndexes.isEmpty());
        // The link that openServiceItem() would hand to another app is dropped here, while the
        // phone link after it still goes out.
        openAgentItem(launch.ports(), item("{\"url\": \"kivapp://pay\"}"), true);
        QVERIFY(launch.links.opened.isEmpty());
        openAgentItem(launch.ports(), item(R"({"url": "tel:100"})"), true);
        QCOMPARE(launch.links.opened.size(), 1);
    }

    // Our own euro flag and gold bars, else the country of the first two
    // letters when the flag set has it; nothing else reaches a path.
    void rateFlags_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected"); // "asset:<key>", "flag:<file>" or ""
        QTest::newRow("euro") << "EUR" << "asset:assets/images/flags/eu.svg";
        QTest::newRow("21 carat") << "21G" << "asset:assets/images/golds/b21G/b1.svg";
        // The code is matched regardless of case, but the asset's key keeps its own spelling,
        // b24G.
        QTest::newRow("24 carat, lower case") << "24g" << "asset:assets/images/golds/b24G/b1.svg";
        QTest::newRow("dollar") << "USD" << "flag:us.svg";
        QTest::newRow("riyal") << "SAR" << "flag:sa.svg";
        QTest::newRow("no such flag") << "XYZ" << "";
        // The first two characters are dots, not letters, so no file name is formed from them.
        // "840" fails the same way, whereas "XYZ" has letters but no xy.svg in the folder.
        QTest::newRow("path in the code") << "../etc" << "";
        QTest::newRow("digits") << "840" << "";
        QTest::newRow("empty") << "" << "";
    }
    void rateFlags()
    {
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        // A folder with just two flags stands in for the flag set. The files stay empty because
        // only their presence counts, and the folder removes itself at the end of each row.
        QTemporaryDir flags;
        for (const char *name : {"us.svg", "sa.svg"}) {
            QFile file(flags.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Marks the key instead of resolving it, so the comparison can tell an asset of our own
        // from a file of the flag set.
        const auto asset = [](const QString &key) { return QUrl(QStringLiteral("asset:") + key); };
        const QUrl url = rateFlag(currency, asset, flags.path());
        if (expected.startsWith(QLatin1String("flag:")))
            QCOMPARE(url, QUrl::fromLocalFile(flags.filePath(expected.mid(5))));
        else
            QCOMPARE(url.toString(), expected);
    }

    // The rates page takes the home's areas once; offline without any it
    // stays as it was, online it says there are none.
    void ratesPageStates()
    {
        home::fakes::FakeHomeDashboard dashboard;
        home::fakes::FakeHomeSession session;
        zivra::fakes::FakeRefreshEvents events;
        // A reference, not a copy: switching it later changes the session that the controller
        // already holds.
        bool &online = session.online;
        online = false;
        ExchangeRatesController rates(dashboard, session, events);
        QSignalSpy status(&rates, &ExchangeRatesController::statusChanged);
        rates.load();
        // Offline, load() leaves the status at Loading without a signal. The same call online,
        // with the dashboard still holding no areas, ends at Empty.
        QCOMPARE(rates.status(), int(PageState::Loading));
        QCOMPARE(status.count(), 0);
        online = true;
        rates.load();
        QCOMPARE(rates.status(), int(PageState::Empty));
        QCOMPARE(rates.areas()->count(), 0);
    }

    // The areas as drawn, from the reply's list: a missing or mistyped key
    // leaves its text empty (an amount's currency falls back to "YER"),
    // anything but a list of objects gives no rows.
    void rateAreaRows_data()
    {
        // Each expected string is one drawn row: an area as "name=label", a line as
        // "currency|name|buy|sell". T(...) marks a text that went through the lookup, which shows
        // the keys used, such as "USD-Full". Buy comes from debitRate and sell from creditRate.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        // Whole amounts are drawn without decimals and 531.5 gets two. An amount sent as text,
        // "140", counts as well. A status of 1 draws "+", -2 draws "-", and zero or none draws
        // "0". The second area has no branch and takes its name instead.
        QTest::newRow("reply") << QByteArray(R"([{"branch": "Sanaa", "rates": [
            {"rate": {"currency": "USD"}, "debitRate": {"amount": 535, "currency": "YER", "status": 1},
             "creditRate": {"amount": 531.5, "currency": "YER", "status": -2}},
            {"rate": {"currency": "SAR"}, "debitRate": {"amount": "140", "currency": "YER", "status": 0},
             "creditRate": {"amount": 139, "currency": "YER"}}]},
          {"name": "Aden", "rates": []}])")
            << QStringList{"Sanaa=T(Sanaa)", "USD|T(USD-Full)|535 T(YER) +|531.50 T(YER) -",
                           "SAR|T(SAR-Full)|140 T(YER) 0|139 T(YER) 0", "Aden=T(Aden)"};
        QTest::newRow("missing keys") << QByteArray(R"([{"rates": [{"debitRate": {"amount": 2}}]}, {}])")
                                      << QStringList{"=T()", "|T(-Full)|2 T(YER) 0|0 T(YER) 0", "=T()"};
        // A value of the wrong type is treated like an absent one: the branch given as a list
        // leaves the name empty, the rates given as an object give no lines, and a mistyped rate
        // still gives a line, with empty currency and amounts of 0.
        QTest::newRow("wrong types") << QByteArray(R"([{"branch": ["Sanaa"], "rates": {"rate": 1}},
            {"branch": "Taiz", "rates": [{"rate": "USD", "debitRate": 5, "creditRate": {"status": "up"}}]}])")
                                     << QStringList{"=T()", "Taiz=T(Taiz)", "|T(-Full)|0 T(YER) 0|0 T(YER) 0"};
        QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
        QTest::newRow("not a list") << QByteArray(R"({"branch": "Sanaa"})") << QStringList{};
    }

    void rateAreaRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // An object is passed on as an object, not as the empty array that doc.array() would give,
        // so the "not a list" row really reaches the parser's refusal.
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        const QList<RateArea> areas = rateAreas(ExchangeRate::listFromJson(value).value_or(QList<ExchangeRate>()),
                                                [](const QString &key) { return QStringLiteral("T(%1)").arg(key); });
        const auto side = [](const RateSide &s) {
            return s.amount + QLatin1Char(' ') + s.currency + QLatin1Char(' ')
                + (s.trend > 0 ? QStringLiteral("+") : s.trend < 0 ? QStringLiteral("-") : QStringLiteral("0"));
        };
        QStringList drawn;
        for (const RateArea &area : areas) {
            drawn.append(area.name + QLatin1Char('=') + area.label);
            for (const RateLine &line : area.lines)
                drawn.append(QStringList{line.currency, line.name, side(line.buy), side(line.sell)}.join(QLatin1Char('|')));
        }
        QCOMPARE(drawn, rows);

        // The models hold the same rows under their roles.
        RateAreasModel model;
        // Attached before the rows are set, so the tester watches the model announce the change as
        // well as its state afterwards; a broken model contract fails the test from inside
        // setAreas().
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setAreas(areas);
        QCOMPARE(model.count(), int(areas.size()));
        for (int row = 0; row < model.count(); ++row) {
            const QModelIndex at = model.index(row);
            QCOMPARE(model.data(at, RateAreasModel::LabelRole).toString(), areas.at(row).label);
            auto *lines = model.data(at, RateAreasModel::LinesRole).value<RateLinesModel *>();
            // The role and linesAt() must hand out the same object, since a view reaches the lines
            // through one and other code through the other.
            QCOMPARE(lines, model.linesAt(row));
            QVERIFY(lines);
            QAbstractItemModelTester linesTester(lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(lines->rowCount(), int(areas.at(row).lines.size()));
            for (int l = 0; l < lines->rowCount(); ++l) {
                const RateLine &line = areas.at(row).lines.at(l);
                const QModelIndex li = lines->index(l);
                QCOMPARE(lines->data(li, RateLinesModel::CurrencyRole).toString(), line.currency);
                QCOMPARE(lines->data(li, RateLinesModel::BuyAmountRole).toString(), line.buy.amount);
                QCOMPARE(lines->data(li, RateLinesModel::SellTrendRole).toInt(), line.sell.trend);
            }
        }
        // A row past the end or below zero gives null, so callers can look up an index of -1
        // without a check of their own.
        QVERIFY(!model.linesAt(model.count()));
        QVERIFY(!model.linesAt(-1));
    }

    // A new reply with the same areas keeps each area's lines model (a
    // card bound to it stays) and says nothing of the names; a reply with
    // other areas tells the views to look them up again.
    void rateAreasKeepTheirLines()
    {
        // Buy and sell share the amount, and the name doubles as the label, so two areas differ
        // only in what the case below compares.
        const auto area = [](const QString &name, const QString &amount) {
            return RateArea{name, name, {RateLine{"USD", "US Dollar", RateSide{amount, "YER", 0}, RateSide{amount, "YER", 0}}}};
        };
        RateAreasModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Connected before the first setAreas(), so the count starts with the signal for the first
        // names: 1 after it, still 1 after new amounts, 2 once the list of names changes.
        QSignalSpy names(&model, &RateAreasModel::namesChanged);
        model.setAreas({area("Sanaa", "535"), area("Aden", "600")});
        QCOMPARE(model.names(), (QStringList{"Sanaa", "Aden"}));
        QCOMPARE(names.count(), 1);
        QCOMPARE(model.indexOf(QStringLiteral("Aden")), 1);
        QCOMPARE(model.indexOf(QStringLiteral("Taiz")), -1);
        RateLinesModel *sanaa = model.linesAt(0);
        model.setAreas({area("Sanaa", "536"), area("Aden", "601")});
        // The pointer is the same and its amount has moved from 535 to 536: the lines are updated
        // in place and not replaced by a new model.
        QCOMPARE(model.linesAt(0), sanaa);
        QCOMPARE(sanaa->data(sanaa->index(0), RateLinesModel::BuyAmountRole).toString(), QStringLiteral("536"));
        QCOMPARE(names.count(), 1);
        // Dropping Sanaa moves Aden from row 1 to row 0, so the checks below make sure that row 0
        // now gives Aden's amount and not what Sanaa's lines held. The earlier pointer is not used
        // from here on.
        model.setAreas({area("Aden", "601")});
        QCOMPARE(model.names(), QStringList{"Aden"});
        QCOMPARE(names.count(), 2);
        QCOMPARE(model.linesAt(0)->data(model.linesAt(0)->index(0), RateLinesModel::BuyAmountRole).toString(),
                 QStringLiteral("601"));
        QVERIFY(!model.linesAt(1));
    }
};

#include "zivra_test_main.h"
// Runs the class with a QCoreApplication and no GUI application, so cases added here cannot rely
// on windows, fonts or anything else that needs one.
QTEST_GUILESS_MAIN(TestHomeRules)
#include "tst_home_rules.moc"
