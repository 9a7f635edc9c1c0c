// The home's own pages without a window: the service search, the status
// story's popup and player, and the gold news details.
#include "home_fakes.h"

#include "gold_news_details_controller.h"
#include "home_sections.h"
#include "home_sections_model.h"
#include "section_views.h"
#include "service_search_controller.h"
#include "story_player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::home;

namespace {

// Text that doesn't parse gives an empty array here, so a slip in a fixture shows up as missing
// items in a later comparison, not as a JSON error.
QList<ServiceItem> items(const char *json)
{
    return ServiceItem::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<ServiceItem>());
}

// An item without a tag adds an empty string, so the result has one entry per item in the same
// order, and comparing tags also checks count and order.
QStringList tagsOf(const QList<ServiceItem> &list)
{
    QStringList tags;
    for (const ServiceItem &i : list)
        tags.append(i.tag.value_or(QString()));
    return tags;
}

// The data sets traps for the search. "bills" is in two sections, and only its first copy has a
// banner. "hidden" has quick_access 0, though its title would match "trans". "gold" has no Arabic
// title. Changing a title or tag here shifts the expected rows of several tests.
const char *const kSearchSections = R"([
  {"id": 3, "type": "quickSection", "items": []},
  {"id": 12, "type": "section", "items": [
     {"id": 5, "tag": "bills", "quick_access": 1, "title": {"en": "Pay bills", "ar": "دفع الفواتير"},
      "banner": {"title": {"en": "new", "ar": "جديد"}, "backgroundColor": "#FFE53935", "foregroundColor": "#FFFFFFFF"}},
     {"id": 7, "tag": "transfer", "quick_access": 1, "title": {"en": "Internal transfer", "ar": "تحويل داخلي"}},
     {"id": 8, "tag": "hidden", "quick_access": 0, "title": {"en": "Transfer history"}}]},
  {"id": 16, "type": "section", "items": [
     {"id": 31, "tag": "bills", "quick_access": 1, "title": {"en": "Pay bills", "ar": "دفع الفواتير"}},
     {"id": 32, "tag": "gold", "quick_access": 1, "title": {"en": "Gold"}}]}
])";

// The search's dashboard and its page: the order of "close" (the page's
// back with its result) and "open" (the item through the dashboard).
struct SearchProbe
{
    // Records the opening and keeps the item, so a test can compare both the order of calls and
    // what was opened. The rest comes from the fake.
    struct Dashboard final : home::fakes::FakeHomeDashboard
    {
        // Set by the SearchProbe constructor. It points back to the enclosing probe, so the probe
        // must stay where it was built.
        SearchProbe *probe = nullptr;
        void openService(const ServiceItem &item) override
        {
            probe->calls.append(QStringLiteral("open"));
            probe->opened = item;
        }
    };
    // Overriding one overload of a name hides the inherited ones, so the using declarations bring
    // the other forms of back and open into view again. Only back leaves a trace in the probe.
    struct Page final : Navigator
    {
        using Navigator::back;
        using Navigator::open;
        SearchProbe *probe = nullptr;
        void open(const QString &, const QVariantMap &) override {}
        bool back(const QVariant &result) override
        {
            probe->calls.append(QStringLiteral("close"));
            probe->closedWith = result;
            return true;
        }
        // The co_return makes this a coroutine, so it can hand back a Task without a page behind
        // it. Whoever awaits it gets an invalid QVariant.
        QCoro::Task<QVariant> pushForResult(QString) override { co_return QVariant(); }
        void replaceAll(const QString &) override {}
    };

    SearchProbe()
    {
        dashboard.probe = this;
        page.probe = this;
        locale.texts.insert(QStringLiteral("new"), QStringLiteral("New"));
    }

    Dashboard dashboard;
    Page page;
    home::fakes::FakeHomeLocale locale;
    QStringList calls;
    QVariant closedWith;
    ServiceItem opened;

    // The parsed items go through processHomeSections first, so the search works on processed
    // sections and not on the raw JSON list.
    void setSections(const char *json) { dashboard.shownSections = processHomeSections(items(json)); }
};

// Text that is not a JSON object turns into an empty object, and the story is then built from
// that.
Story story(const char *json)
{
    return Story::fromJson(QJsonDocument::fromJson(json).object());
}

// The durations cover four cases: two plain numbers given as text, one missing, and one that is no
// number. The tests also rely on there being exactly four slides.
const char *const kFourSlides = R"({"id": "status-1", "items": [
  {"image": "a.png", "duration": "5"}, {"image": "b.png", "duration": "12"}, {"image": "c.png"}, {"image": "d.png", "duration": "x"}]})";

// The preferences' counter and the popup's removal, as the player sees them.
struct StoryProbe
{
    home::fakes::FakeHomePreferences preferences;
    // Refers to the counter inside preferences, so it must be declared after it. Writing to it
    // changes what the next player reads, and a copy of the probe would still point at the first
    // probe's counter.
    std::optional<int> &watched = preferences.watched;
    int closes = 0;

    home::fakes::FakeHomePreferences &env() { return preferences; }
    // The player is also the connection's context, so the connection ends with it. The lambda
    // writes to this probe, which must therefore outlive the player. The count adds up over all
    // the players watched by one probe.
    void watch(StoryPlayer &player)
    {
        QObject::connect(&player, &StoryPlayer::closeRequested, &player, [this] { ++closes; });
    }
};

} // namespace

// Qt Test runs the private slots as tests. One whose name ends in _data only supplies the rows for
// the slot it is named after, so the two must be renamed together. Each test builds its own probe,
// and for a table test each row does, so nothing carries over from one to the next.
class TestHomePages : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsTitlesInTheCurrentLanguage_data()
    {
        // The column names and types must match the QFETCH lines of the test, which looks them up
        // by name at run time.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("tags");
        // Candidates once each (the second "bills" is dropped), in order.
        QTest::newRow("empty term matches all") << "en" << "" << QStringList{"bills", "transfer", "gold"};
        // "Internal transfer" matches although the term is in capitals. "Transfer history" would
        // match too, but its quick_access of 0 keeps it out of the candidates.
        QTest::newRow("case ignored") << "en" << "TRANS" << QStringList{"transfer"};
        QTest::newRow("inside a word") << "en" << "old" << QStringList{"gold"};
        QTest::newRow("no match") << "en" << "loan" << QStringList{};
        QTest::newRow("arabic title") << "ar" << "تحويل" << QStringList{"transfer"};
        // In Arabic the English titles are not searched; an absent title
        // counts as empty and matches only the empty term.
        QTest::newRow("english term in arabic") << "ar" << "Gold" << QStringList{};
        QTest::newRow("arabic empty term") << "ar" << "" << QStringList{"bills", "transfer", "gold"};
    }

    void searchFindsTitlesInTheCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, term);
        QFETCH(QStringList, tags);
        SearchProbe probe;
        probe.locale.language = language;
        probe.setSections(kSearchSections);
        // The probe is declared before the controller, so the fakes passed in are still alive when
        // the controller is destroyed.
        ServiceSearchController search(probe.dashboard, probe.locale, probe.page);
        QSignalSpy changed(&search, &ServiceSearchController::matchesChanged);
        search.searchServices(term);
        QCOMPARE(tagsOf(search.matchItems()), tags);
        // One search gives one signal, even in the rows where nothing matches and the list ends up
        // empty.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(search.matches()->count(), tags.size());
        QCOMPARE(search.query(), term);
    }

    void searchRowsCarryTheBanner()
    {
        SearchProbe probe;
        probe.setSections(kSearchSections);
        ServiceSearchController search(probe.dashboard, probe.locale, probe.page);
        // Both copies of "bills" have this title. The single row must come from the first copy,
        // since the second has no banner to show.
        search.searchServices(QStringLiteral("bill"));
        ServiceItemsModel &matches = *search.matches();
        QCOMPARE(matches.rowCount(), 1);
        const QModelIndex row = matches.index(0);
        QCOMPARE(row.data(ServiceItemsModel::TitleRole).toString(), QStringLiteral("Pay bills"));
        // Translated, then upper-cased.
        QCOMPARE(row.data(ServiceItemsModel::BannerTitleRole).toString(), QStringLiteral("NEW"));
        // The fixture writes the colour in capitals and the role gives it back in lower case. The
        // comparison is case-sensitive, so the expected text has to be lower case.
        QCOMPARE(row.data(ServiceItemsModel::BannerBackgroundRole).toString(), QStringLiteral("#ffe53935"));
    }

    void withoutCandidatesTheMatchesStay()
    {
        SearchProbe probe;
        probe.setSections(kSearchSections);
        ServiceSearchController search(probe.dashboard, probe.locale, probe.page);
        search.searchServices(QStringLiteral("gold"));
        QCOMPARE(tagsOf(search.matchItems()), QStringList{"gold"});
        // With no sections there are no candidates. The search then leaves the earlier result
        // alone instead of emptying it, which is why "gold" is still there after the empty term
        // below.
        probe.dashboard.shownSections.clear();
        // Created after the first search, so it counts only what the second one emits.
        QSignalSpy changed(&search, &ServiceSearchController::matchesChanged);
        search.searchServices(QString());
        QCOMPARE(tagsOf(search.matchItems()), QStringList{"gold"});
        QCOMPARE(search.matches()->count(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void choosingClosesThenOpens()
    {
        SearchProbe probe;
        probe.setSections(kSearchSections);
        ServiceSearchController search(probe.dashboard, probe.locale, probe.page);
        // "Pay bills" and "Internal transfer" contain an "a" and "Gold" does not, so row 1 is the
        // transfer with id 7.
        search.searchServices(QStringLiteral("a"));
        QCOMPARE(tagsOf(search.matchItems()), (QStringList{"bills", "transfer"}));
        search.choose(1);
        // The order matters: the search page has to be gone before the service opens, or the back
        // call would come after the new page was asked for.
        QCOMPARE(probe.calls, (QStringList{"close", "open"}));
        QCOMPARE(probe.closedWith.value<ServiceItem>().tag.value_or(QString()), QStringLiteral("transfer"));
        QCOMPARE(probe.opened.id.value_or(0), 7);
        // A row that is not there does nothing.
        search.choose(5);
        search.choose(-1);
        // Still the close and open of the valid choice. With two matches, 5 lies past the end and
        // -1 before the start, and neither may close the page.
        QCOMPARE(probe.calls.size(), 2);
    }

    void storyPopupHangsUnderItsAvatar_data();
    void storyPopupHangsUnderItsAvatar();
    void storyTapsByDirection_data();
    void storyTapsByDirection();
    void storyCounterFollowsTheSlides();
    void storyBackFromTheFirstSlideCloses();
    void storySlideDurations();
    void storyPausesAndRunsOn();
    void storySlideEndsByItself();
    void storyWithoutSlidesPlaysNothing();

    void handlesOutliveARebuild();

    void goldNewsWithoutItemWaitsOffline();
    void goldNewsWithoutItemOnlineIsEmpty();
    void goldNewsShowsTheItemInTheLanguage_data();
    void goldNewsShowsTheItemInTheLanguage();
    void goldNewsTakesOnlyANewsItem();
    void goldNewsSameItemRefreshesNothing();

    // The result is a default ServiceItem wrapped in a QVariant, not an invalid QVariant. A
    // receiver can therefore convert it without a special case and tell a cancel by the absent id
    // and tag. Nothing is opened, and no sections are needed.
    void backClosesWithAnEmptyItem()
    {
        SearchProbe probe;
        ServiceSearchController search(probe.dashboard, probe.locale, probe.page);
        search.cancel();
        QCOMPARE(probe.calls, QStringList{"close"});
        QVERIFY(probe.closedWith.canConvert<ServiceItem>());
        QVERIFY(!probe.closedWith.value<ServiceItem>().id);
        QVERIFY(!probe.closedWith.value<ServiceItem>().tag);
    }
};

// --- the status story ----------------------------------------------------
void TestHomePages::storyPopupHangsUnderItsAvatar_data()
{
    QTest::addColumn<QRectF>("avatar");
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // The numbers fit a popup 300 wide: the avatar's centre is at 300, so left is 300 - 150 = 150.
    // The top is the avatar's bottom plus a gap of 10, so 160 + 10 = 170.
    QTest::newRow("centred under it") << QRectF(270, 100, 60, 60) << 600.0 << 150.0 << 170.0;
    QTest::newRow("kept 10 from the start") << QRectF(0, 100, 60, 60) << 600.0 << 10.0 << 170.0;
    // Centred, it would start at 580 - 150 = 430 and end at 730, outside the window. Keeping 10
    // free at the end gives 600 - 300 - 10 = 290.
    QTest::newRow("moved in from the end") << QRectF(550, 20, 60, 60) << 600.0 << 290.0 << 90.0;
    // Too narrow a window to move it in: it stays 10 from the start.
    QTest::newRow("narrow window") << QRectF(95, 0, 60, 60) << 250.0 << 10.0 << 70.0;
}

void TestHomePages::storyPopupHangsUnderItsAvatar()
{
    QFETCH(QRectF, avatar);
    QFETCH(double, windowWidth);
    QFETCH(double, left);
    QFETCH(double, top);
    const StoryPopupPlacement p = storyPopupPlacement(avatar, QSizeF(windowWidth, 800));
    QCOMPARE(p.left, left);
    QCOMPARE(p.top, top);
    // The pointer follows the avatar even where the popup was moved. In the third row it is at 580
    // - 7.5 = 572.5 while the popup starts at 290. It begins at the avatar's bottom edge and so
    // fills the gap of 10 above the popup.
    QCOMPARE(p.pointerLeft, avatar.center().x() - 7.5);
    QCOMPARE(p.pointerTop, avatar.bottom());
}

void TestHomePages::storyTapsByDirection_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("step");
    // The width is 300, so a fifth is 60. Left to right, x below 60 goes back and everything from
    // 60 on goes forward.
    QTest::newRow("ltr start strip") << 59.0 << false << -1;
    QTest::newRow("ltr at a fifth") << 60.0 << false << 1;
    QTest::newRow("ltr middle") << 150.0 << false << 1;
    QTest::newRow("ltr end") << 290.0 << false << 1;
    // Right to left is not a plain mirror image. Below 60 goes forward, above 240 goes back, and
    // the stretch from 60 to 240, both ends included, gives 0.
    QTest::newRow("rtl left strip") << 59.0 << true << 1;
    QTest::newRow("rtl at a fifth") << 60.0 << true << 0;
    QTest::newRow("rtl middle") << 150.0 << true << 0;
    QTest::newRow("rtl at four fifths") << 240.0 << true << 0;
    QTest::newRow("rtl right strip") << 241.0 << true << -1;
}

void TestHomePages::storyTapsByDirection()
{
    QFETCH(double, x);
    QFETCH(bool, rtl);
    QFETCH(int, step);
    QCOMPARE(storyTapStep(x, 300, rtl), step);
}

void TestHomePages::storyCounterFollowsTheSlides()
{
    // One probe serves three players in turn. Each block destroys its player, so the next one
    // knows only what the preferences kept, while closes keeps counting across the blocks.
    StoryProbe probe;
    {
        StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
        probe.watch(player);
        QCOMPARE(player.count(), 4);
        QCOMPARE(player.index(), 0);
        QVERIFY(player.running());
        player.next();
        player.next();
        QCOMPARE(player.index(), 2);
        // Each step forward stores the index it reaches: two steps from 0 store 2.
        QCOMPARE(probe.watched.value_or(-1), 2);
        // Going back never saves.
        player.previous();
        QCOMPARE(player.index(), 1);
        QCOMPARE(probe.watched.value_or(-1), 2);
        player.close();
        QCOMPARE(probe.closes, 1);
    }
    {
        // Reopened where the customer last advanced to; the last slide's end
        // stores the count and closes.
        probe.watched = 2;
        StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
        probe.watch(player);
        QCOMPARE(player.index(), 2);
        player.next();
        QCOMPARE(probe.watched.value_or(-1), 3);
        // The player is on the last slide, index 3. Stepping past it stores 4, the number of
        // slides, which marks the story as fully watched.
        player.next();
        QCOMPARE(probe.watched.value_or(-1), 4);
        // The first block's close is counted here too, so this player closed once.
        QCOMPARE(probe.closes, 2);
    }
    {
        // Fully watched: from the start again, and the counter stays put.
        StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
        probe.watch(player);
        QCOMPARE(player.index(), 0);
        player.next();
        // The player is now at index 1. Storing that over 4 would make a finished story look
        // unfinished the next time it is opened.
        QCOMPARE(probe.watched.value_or(-1), 4);
    }
}

void TestHomePages::storyBackFromTheFirstSlideCloses()
{
    StoryProbe probe;
    StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
    probe.watch(player);
    // A tap at 10 of 300 is in the first fifth and means one step back. From index 0 there is no
    // earlier slide, so the player asks to close and stores nothing.
    player.release(10, 300, false);
    QCOMPARE(probe.closes, 1);
    QVERIFY(!probe.watched);
    QVERIFY(!player.running());
    // A closed player closes nothing twice.
    player.next();
    QCOMPARE(probe.closes, 1);
}

void TestHomePages::storySlideDurations()
{
    StoryProbe probe;
    StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
    probe.watch(player);
    // The story gives seconds as text and the player answers in milliseconds: "5" becomes 5000 and
    // "12" becomes 12000. The last two slides fall back to 5000.
    QCOMPARE(player.durationOf(0), 5000);
    QCOMPARE(player.durationOf(1), 12000);
    QCOMPARE(player.durationOf(2), 5000); // none given
    QCOMPARE(player.durationOf(3), 5000); // not a number
}

void TestHomePages::storyPausesAndRunsOn()
{
    StoryProbe probe;
    StoryPlayer player(story(kFourSlides), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
    probe.watch(player);
    QSignalSpy paused(&player, &StoryPlayer::pausedChanged);
    // A press stops the bar, the next press lets it run on.
    player.press();
    QVERIFY(!player.running());
    player.press();
    QVERIFY(player.running());
    // A long press pauses (the progress row fades) until it is released.
    player.press();
    player.longPress();
    QVERIFY(player.paused());
    QVERIFY(!player.running());
    player.longPressEnd();
    QVERIFY(!player.paused());
    QVERIFY(player.running());
    // One signal for the long press and one for its end. The short presses before them stop and
    // restart the bar without touching paused, so running and paused are separate states.
    QCOMPARE(paused.count(), 2);
    // While the slide's picture downloads its time does not run.
    player.setSlideLoading(true);
    QVERIFY(!player.running());
    player.setSlideLoading(false);
    QVERIFY(player.running());
    player.toggleFullScreen();
    QVERIFY(player.fullScreen());
    // Presses, pauses, loading and full screen leave the slide where it was.
    QCOMPARE(player.index(), 0);
}

void TestHomePages::storySlideEndsByItself()
{
    StoryProbe probe;
    StoryPlayer player(story(R"({"id": "s", "items": [{"image": "a.png", "duration": "1"}, {"image": "b.png", "duration": "1"}]})"),
                       QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
    probe.watch(player);
    // This runs on real time: each slide lasts one second, and the wait of up to three leaves room
    // for a slow machine. The macro keeps the event loop turning, without which the player's timer
    // could not fire.
    QTRY_COMPARE_WITH_TIMEOUT(player.index(), 1, 3000);
    QCOMPARE(probe.watched.value_or(-1), 1);
    QTRY_COMPARE_WITH_TIMEOUT(probe.closes, 1, 3000);
    // The end of the last slide takes the same path as a step forward: it stores the count, 2, and
    // closes.
    QCOMPARE(probe.watched.value_or(-1), 2);
}

void TestHomePages::storyWithoutSlidesPlaysNothing()
{
    StoryProbe probe;
    StoryPlayer player(story(R"({"id": "s", "items": []})"), QRectF(0, 0, 60, 60), QSizeF(600, 800), probe.env());
    probe.watch(player);
    QCOMPARE(player.count(), 0);
    // With an empty list there is no slide at index 0, so the player must not start the clock for
    // one.
    QVERIFY(!player.running());
}

// A reload whose sections come back the same leaves the views as they were
// (nothing to redraw): the handles they hold must still open their items.
void TestHomePages::handlesOutliveARebuild()
{
    const char *const json = R"([
      {"id": 12, "type": "section", "allow_more": 1, "title": {"en": "Payments"}, "items": [
         {"id": 5, "tag": "bills", "title": {"en": "Pay bills"}},
         {"id": 7, "tag": "transfer", "title": {"en": "Internal transfer"}},
         {"id": 8, "tag": "water", "title": {"en": "Water"}},
         {"id": 9, "tag": "power", "title": {"en": "Electricity"}}]}])";
    // Both models below hand out handles from this one object, so it is declared first and
    // outlives them.
    SectionViews views;
    HomeSectionsModel model(views);
    // Kept in a variable because the test later changes a title in it. The lists are copied on
    // write, so that change does not reach what the model was given.
    QList<HomeSection> sections = processHomeSections(items(json));
    model.setSections(sections, true);
    // The card's handles at three columns: the tags to the handles.
    const auto handlesOf = [](ServiceItemsModel &entries) {
        // The number of columns decides which entries there are. At three columns this section of
        // four items also has the entry tagged "more_12", which the test needs.
        entries.setColumns(3);
        QHash<QString, int> handles;
        for (int row = 0; row < entries.rowCount(); ++row) {
            const QModelIndex at = entries.index(row);
            handles.insert(entries.data(at, ServiceItemsModel::TagRole).toString(),
                           entries.data(at, ServiceItemsModel::HandleRole).toInt());
        }
        return handles;
    };
    const QHash<QString, int> first = handlesOf(*model.items(0));
    const int transfer = first.value("transfer", -1);
    const int more = first.value("more_12", -1);
    // -1 stands for a tag that was not found, so this fails if an entry is missing as well as if
    // two entries share a handle.
    QVERIFY(transfer >= 0 && more >= 0 && transfer != more);

    // The reload: the views are built again, the card's entries not asked
    // for at three columns.
    model.setSections(processHomeSections(items(json)), true);
    // The reload parsed the JSON again, so its items are equal to the old ones but not the same
    // objects. The old handle must still resolve, and this check comes before the pointer is used.
    QVERIFY(views.itemOf(transfer));
    QCOMPARE(views.itemOf(transfer)->tag.value_or(QString()), QStringLiteral("transfer"));
    QVERIFY(views.itemOf(more)->url.value_or(QString()).startsWith(QLatin1String("/app/home/sub/12")));
    // Asked again, the same items keep their handles.
    const QHash<QString, int> again = handlesOf(*model.items(0));
    QCOMPARE(again, first);

    // A changed item gets a handle of its own; the old one still opens the old.
    sections[0].section.items->first().title = LocalizedText{{"en", "Bills and fees"}};
    // A second model on the same views, so its handles come from the same numbering and can be
    // compared with the earlier ones.
    ServiceItemsModel changed(views);
    changed.setSection(sections[0].section);
    const int bills = handlesOf(changed).value("bills", -1);
    QVERIFY(bills >= 0);
    // Reusing the old number would make a view that still holds it open the changed item, so the
    // new handle must differ from all five earlier ones.
    QVERIFY(!QList<int>(again.cbegin(), again.cend()).contains(bills));
    QCOMPARE(views.itemOf(bills)->title->value("en"), QStringLiteral("Bills and fees"));
    QCOMPARE(views.itemOf(first.value("bills"))->title->value("en"), QStringLiteral("Pay bills"));
}

namespace {

struct NewsProbe
{
    home::fakes::FakeHomeSession session;
    home::fakes::FakeHomeLocale locale;
    zivra::fakes::FakeRefreshEvents events;
    // This and language refer to fields of the fakes above, so the fakes must be declared first.
    // Setting them changes what a controller built on this probe reads.
    bool &online = session.online;
    QString &language = locale.language;
};

// The description is in Arabic only, and the hour is past noon so that the change to a 12-hour
// time can be seen: 14:07 becomes 2:07 PM.
const char *const kNews = R"({"id": "n1", "icon": "images/gold/news1.png", "date": "2026-03-05 14:07:00",
  "name": {"en": "Gold climbs", "ar": "الذهب يرتفع"}, "description": {"ar": "ارتفع سعر الذهب"}})";

// Parses a new item on each call, so a test can change its copy, as the undated case does, without
// affecting the others.
OptionItem newsItem() { return OptionItem::fromJson(QJsonDocument::fromJson(kNews).object()); }

} // namespace

void TestHomePages::goldNewsWithoutItemWaitsOffline()
{
    NewsProbe probe;
    probe.online = false;
    // The invalid QVariant stands for a page opened without an item.
    GoldNewsDetailsController news(QVariant(), probe.session, probe.locale, probe.events);
    QSignalSpy status(&news, &GoldNewsDetailsController::statusChanged);
    news.onStart();
    // The offline notice stays; its "Try again" keeps it while no item came.
    QCOMPARE(news.status(), int(PageState::Loading));
    news.loadNewsDetails();
    QCOMPARE(news.status(), int(PageState::Loading));
    // The status never left Loading, so neither the start nor the retry may announce a change.
    QCOMPARE(status.count(), 0);
    // Back online, a try finds there is nothing to show.
    probe.online = true;
    news.loadNewsDetails();
    QCOMPARE(news.status(), int(PageState::Empty));
}

void TestHomePages::goldNewsWithoutItemOnlineIsEmpty()
{
    NewsProbe probe;
    GoldNewsDetailsController news(QVariant(), probe.session, probe.locale, probe.events);
    news.onStart();
    // The probe's online flag is left at its default. The same missing item that stays Loading
    // when offline is Empty here at once.
    QCOMPARE(news.status(), int(PageState::Empty));
    QVERIFY(!news.item());
    QCOMPARE(news.title(), QString());
}

void TestHomePages::goldNewsShowsTheItemInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("month");
    // A description that has only Arabic shows nothing in English.
    QTest::newRow("english") << "en" << "Gold climbs" << "" << "Mar";
    QTest::newRow("arabic") << "ar" << "الذهب يرتفع" << "ارتفع سعر الذهب" << "مارس";
}

void TestHomePages::goldNewsShowsTheItemInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, month);
    NewsProbe probe;
    probe.language = language;
    GoldNewsDetailsController news(QVariant::fromValue(newsItem()), probe.session, probe.locale, probe.events);
    news.onStart();
    QCOMPARE(news.status(), int(PageState::Success));
    QCOMPARE(news.title(), title);
    QCOMPARE(news.description(), description);
    QCOMPARE(news.image(), QStringLiteral("images/gold/news1.png"));
    // The day and its month are two words in either language.
    QVERIFY2(news.dateText().contains(QLatin1Char(' ') + month), qPrintable(news.dateText()));
    if (language == QLatin1String("en"))
        QCOMPARE(news.dateText(), QStringLiteral("5 Mar 2:07 PM"));
}

void TestHomePages::goldNewsTakesOnlyANewsItem()
{
    NewsProbe probe;
    // The JSON form of an item, as a feed written in QML hands it over.
    GoldNewsDetailsController fromMap(QJsonDocument::fromJson(kNews).object().toVariantMap(), probe.session, probe.locale, probe.events);
    fromMap.onStart();
    QCOMPARE(fromMap.status(), int(PageState::Success));
    QCOMPARE(fromMap.title(), QStringLiteral("Gold climbs"));
    // Anything else is no item.
    GoldNewsDetailsController fromText(QStringLiteral("n1"), probe.session, probe.locale, probe.events);
    fromText.onStart();
    QCOMPARE(fromText.status(), int(PageState::Empty));
    // No date, no date line.
    OptionItem undated = newsItem();
    undated.date.reset();
    GoldNewsDetailsController withoutDate(QVariant::fromValue(undated), probe.session, probe.locale, probe.events);
    withoutDate.onStart();
    QCOMPARE(withoutDate.dateText(), QString());
}

void TestHomePages::goldNewsSameItemRefreshesNothing()
{
    NewsProbe probe;
    GoldNewsDetailsController news(QVariant::fromValue(newsItem()), probe.session, probe.locale, probe.events);
    QSignalSpy item(&news, &GoldNewsDetailsController::itemChanged);
    news.onStart();
    // The spy was attached after construction, so this one signal comes from onStart, which
    // already loads the item.
    QCOMPARE(item.count(), 1);
    // Loading again finds the same item, so itemChanged stays silent and the status remains
    // Success.
    news.loadNewsDetails();
    QCOMPARE(item.count(), 1);
    QCOMPARE(news.status(), int(PageState::Success));
}

#include "zivra_test_main.h"
// No window system is needed, yet there is an event loop for the story's timer. The moc file is
// included after this because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestHomePages)
#include "tst_home_pages.moc"
