// The gold pages of the charts, the news and the showcase over fake ports:
// the charts page's accounts and period reload, the Charts tab following the
// selection, the news feed's day groups and offsets, the shared disclaimer,
// and the showcase's placeholders, back rule, upgrade and opening road.

#include "gold_charts_controller.h"
#include "gold_news_controller.h"
#include "gold_port_fakes.h"
#include "gold_showcase_controller.h"
#include "gold_tabs_controller.h"
#include "gold_test_accounts.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;
using namespace zivra::gold::test;

namespace {

// One entry of the configuration's gold types. The English name is "Gold " and the id, so "21G"
// becomes "Gold 21G", the text the karat wheel is expected to show.
QJsonObject karat(const QString &id)
{
    return QJsonObject{{"id", id}, {"name", QJsonObject{{"en", "Gold " + id}, {"ar", id}}}};
}

// Builds the configuration from JSON through GoldConfig::fromJson, so the controllers get what the
// parser makes of a reply. The order of the karats is kept: index 1 of {"21G", "24G"} is 24G in
// the showcase's states and on its wheel.
GoldConfig configOf(QStringList karats, const QString &term = "The terms")
{
    QJsonArray types;
    for (const QString &k : karats)
        types.append(karat(k));
    QJsonObject obj{{"goldTypes", types},
                    {"services", QJsonArray{QJsonObject{{"id", "buy"}, {"url", "/app/transfer/gold/buy"}, {"icon", "e8cc"}}}},
                    {"features", QJsonArray{QJsonObject{{"id", "1"}, {"name", QJsonObject{{"en", "One gram"}}}}}}};
    // An empty term leaves the key out altogether, which gives a configuration without terms
    // rather than one with an empty text.
    if (!term.isEmpty())
        obj.insert("term", term);
    return GoldConfig::fromJson(obj);
}

// The empty third argument leaves the account without services, and the gold mark is set by hand
// because account() is also used for the rial ones.
Account goldAccount(const QString &number, double balance)
{
    Account a = account(number, balance, {});
    a.isGold = true;
    return a;
}

// The date has the form "2026-12-16 09:00:00". The feed groups by its day part and a row shows it
// without the seconds.
QJsonObject newsItem(const QString &id, const QString &date)
{
    return QJsonObject{{"id", id}, {"name", QJsonObject{{"en", "News " + id}}}, {"date", date}, {"icon", "images/news/gold_0.png"}};
}

QJsonObject newsPage(QJsonArray items)
{
    return okBody({{"news", items}});
}

// A single item, so a showcase that took the news from its home reply counts exactly one.
QJsonObject homeWithNews()
{
    return okBody({{"news", QJsonArray{newsItem("H1", "2026-12-16 10:00:00")}}});
}

// One price and one score, the least that makes both hasPrices and hasScores true. The chart tests
// can then see which of the two a later reply replaces.
QJsonObject chartsReply()
{
    return okBody({{"charts", QJsonObject{{"prices", QJsonArray{QJsonObject{{"identifier", 0}, {"date", "2026-12-14 2026-12-20"}, {"buy", 1}, {"sell", 2}}}},
                                          {"scores", QJsonArray{QJsonObject{{"identifier", 0}, {"type", "buy"}, {"buy", 5}}}}}}});
}

} // namespace

// Every slot, and every row of a data-driven one, starts with new fakes from init(). Replies are
// queued on the fake server before the action that needs them, and the requests, popups and
// navigation it caused are then read from the fakes' records. The controllers are locals of the
// slot, so they are gone before the next init() replaces the fakes behind their ports.
class TestGoldShowcase : public QObject
{
    Q_OBJECT

    std::unique_ptr<GoldFakes> f;

    // Returns a showcase whose first load has ended. The accounts and the guest flag must be set
    // on the fakes before the call, because initGoldShowcase runs inside it and decides by them.
    std::unique_ptr<GoldShowcaseController> showcase(const GoldConfig &config)
    {
        auto page = std::make_unique<GoldShowcaseController>(f->ports(), config);
        // More home replies than the first load needs, so that a test can turn to another karat
        // without queuing its own.
        for (int i = 0; i < 3; ++i)
            f->server.reply("POST", "switch/gold/home", homeWithNews());
        QCoro::waitFor(page->initGoldShowcase());
        // Lets events still queued after the first load be delivered before the test looks at the
        // page.
        QCoreApplication::processEvents();
        return page;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<GoldFakes>(); }

    // --- the charts page and tab ------------------------------------------

    void chartsPageFindsTheRouteAccounts()
    {
        // Two northern rial accounts fit the gold account, and the route names the second. A page
        // that simply took the first candidate would fail the check of the credit account below.
        f->server.accounts = {account(kRialNorth, 100), account(kRialNorth2, 100), goldAccount(kGold21North, 3)};
        f->server.reply("POST", "switch/gold/charts", chartsReply());
        GoldChartsController charts(f->ports(), kGold21North, kRialNorth2);
        QVERIFY(charts.showTitleBar());
        QCoro::waitFor(charts.initGoldCharts());
        QCOMPARE(charts.status(), int(PageState::Success));
        QCOMPARE(f->server.calls().last(), QString("POST switch/gold/charts"));
        const QJsonObject body = *f->server.sent.last().data;
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kRialNorth2);
        // No period was chosen, so this is the one the page starts with.
        QCOMPARE(body.value("chartFilter").toString(), QString("weekly"));
        QVERIFY(charts.charts()->hasScores());
        QVERIFY(charts.charts()->hasPrices());
        // A period reloads the price series alone.
        f->server.reply("POST", "switch/gold/chart", okBody({{"charts", QJsonObject{{"prices", QJsonArray{}}}}}));
        // The call returns before the new series has arrived, hence the repeated check on
        // chartLoading that follows.
        charts.charts()->changePeriod(int(GoldChartPeriod::yearly));
        QTRY_VERIFY(!charts.charts()->chartLoading());
        QCOMPARE(f->server.calls().last(), QString("POST switch/gold/chart"));
        QCOMPARE(f->server.sent.last().data->value("chartFilter").toString(), QString("yearly"));
        // The reply had an empty price list and no scores. The prices are replaced by it, while
        // the scores of the first load stay.
        QVERIFY(!charts.charts()->hasPrices());
        QVERIFY(charts.charts()->hasScores());
        QCOMPARE(charts.charts()->period(), int(GoldChartPeriod::yearly));
    }

    // The two ways the linked account can be wrong: the customer holds it but it lacks the gold
    // service, or the number is not among the customer's accounts at all. Both must end the same
    // way.
    void chartsPageWithoutItsLinkedAccountAlertsAndLeaves_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::newRow("no gold service") << kRialNoGold;
        QTest::newRow("not an account of the customer") << QString("4020012345YERCUCI999");
    }
    void chartsPageWithoutItsLinkedAccountAlertsAndLeaves()
    {
        QFETCH(QString, linked);
        f->server.accounts = {account(kRialNoGold, 100, {}), goldAccount(kGold21North, 3)};
        GoldChartsController charts(f->ports(), kGold21North, linked);
        QCoro::waitFor(charts.initGoldCharts());
        QCOMPARE(f->popups.errors(), QStringList{"You don't have a correct account to trade a golds!"});
        QCOMPARE(f->navigator.backs.size(), 1);
        // The missing account is noticed before any request for charts: the page shows one error,
        // goes back once and sends nothing to that path.
        QVERIFY(!f->server.calls().contains("POST switch/gold/charts"));
    }

    void chartsTabFollowsTheSelection()
    {
        f->server.accounts = {account(kRialNorth, 100), goldAccount(kGold21North, 3), goldAccount(kGold24North, 1)};
        // Home and charts replies are queued in pairs, with enough of them for the first load, the
        // tab's own load and the change of card.
        for (int i = 0; i < 4; ++i) {
            f->server.reply("POST", "switch/gold/home", okBody());
            f->server.reply("POST", "switch/gold/charts", chartsReply());
        }
        GoldTabsController tabs(f->ports(), configOf({"21G", "24G"}));
        QCoro::waitFor(tabs.initGoldHome());
        // Turning to index 1 gives the charts tab, which the next lines expect to exist, without a
        // title bar of its own, and to load by itself.
        tabs.setTabIndex(1);
        GoldChartsController *tab = tabs.chartsTab();
        QVERIFY(tab);
        QVERIFY(!tab->showTitleBar());
        QTRY_VERIFY(tab->charts()->hasPrices());
        QCOMPARE(tab->selectedState()->goldAccountValue(), kGold21North);
        // Its own copy: the Home tab's state is not the one it loads.
        QVERIFY(tab->selectedState() != tabs.selectedState());
        // The tab takes over the second gold account at once, so its state is compared directly.
        // Its charts come later, so the loading flag is waited for.
        tabs.setCarouselIndex(1);
        QCOMPARE(tab->selectedState()->goldAccountValue(), kGold24North);
        QTRY_VERIFY(!tab->charts()->loading());
        // The last request must debit the 24 karat account. A tab that changed its label but
        // reloaded the old account would fail here.
        QCOMPARE(f->server.sent.last().data->value("debitAccountId").toObject().value("value").toString(), kGold24North);
    }

    // --- the news feed -------------------------------------------------------

    void newsGroupsByDayAndPagesOn()
    {
        // Three replies for three pages. The first mixes its days, with b of the 15th between a
        // and c of the 16th, so grouping has to gather items that are not neighbours.
        f->server.reply("GET", "switch/news", newsPage({newsItem("a", "2026-12-16 09:00:00"), newsItem("b", "2026-12-15 09:00:00"),
                                                        newsItem("c", "2026-12-16 08:00:00")}));
        f->server.reply("GET", "switch/news", newsPage({newsItem("d", "2026-12-15 07:00:00")}));
        f->server.reply("GET", "switch/news", newsPage({}));
        GoldDisclaimer disclaimer(f->preferences);
        GoldNewsController news(f->ports(), &disclaimer);
        // The tester checks the model's rows and signals at each change and reports a breach as a
        // test failure. It is attached before start() so that it also watches the first page being
        // inserted.
        QAbstractItemModelTester tester(&news, QAbstractItemModelTester::FailureReportingMode::QtTest);
        news.start();
        QTRY_COMPARE(news.pageState(), PageState::Success);
        QCOMPARE(f->server.sent.first().data->value("from").toInt(), 0);
        QCOMPARE(f->server.sent.first().data->value("limit").toInt(), 20);
        QCOMPARE(f->server.sent.first().data->value("type").toString(), QString("gold"));
        // Two days in the order of their first item.
        QCOMPARE(news.count(), 2);
        // The rows are days, not items: the three items make two rows, and the first holds a and
        // c.
        const QVariantMap first = news.items().at(0).toMap();
        QCOMPARE(first.value("day").toString(), QString("2026-12-16"));
        QCOMPARE(first.value("count").toInt(), 2);
        QCOMPARE(first.value("dayText").toString(), QString("Wednesday, December 16, 2026"));
        // The next page from the items shown, appended into its day.
        news.loadMore();
        QTRY_COMPARE(f->server.sent.size(), qsizetype(2));
        // The offset is the number of items received, 3, and neither the 2 day rows nor the page
        // size of 20.
        QCOMPARE(f->server.sent.last().data->value("from").toInt(), 3);
        // The item d is of the 15th, which already has a row, so that row grows from one item to
        // two and no third day appears.
        QTRY_COMPARE(news.items().at(1).toMap().value("count").toInt(), 2);
        news.loadMore();
        // Pages shorter than the limit of 20 did not end the feed, since it still asked from 3 and
        // from 4. The empty page is what ends it.
        QTRY_COMPARE(news.loadStatus(), ListLoadStatus::NoMoreData);
        QCOMPARE(f->server.sent.last().data->value("from").toInt(), 4);
        // recordCount counts items, 3 from the first page and 1 from the second, where count gives
        // the days.
        QCOMPARE(news.recordCount(), 4);
    }

    // The state is kept as an int so that it fits a plain column of the table; the test casts the
    // page's state the same way.
    void newsFailureAndEmptiness_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused: the error, to try again") << refusedBody("N1", "News are resting") << int(PageState::Error) << "News are resting";
        QTest::newRow("an empty page") << newsPage({}) << int(PageState::Empty) << "";
        // A successful reply without a news list is treated like an empty one, not as an error.
        QTest::newRow("no news key is an empty page") << okBody() << int(PageState::Empty) << "";
    }
    void newsFailureAndEmptiness()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, state);
        QFETCH(QString, error);
        f->server.reply("GET", "switch/news", reply);
        GoldDisclaimer disclaimer(f->preferences);
        GoldNewsController news(f->ports(), &disclaimer);
        news.start();
        QTRY_COMPARE(int(news.pageState()), state);
        QCOMPARE(news.errorText(), error);
    }

    void newsItemOpensItsDetails()
    {
        // newsRow is called without a controller and turns an item into the map that a view shows
        // and hands back to openNews. The item itself travels in that map.
        const QVariantMap row = GoldNewsController::newsRow(OptionItem::fromJson(newsItem("x", "2026-12-16 09:05:00")), "en");
        QCOMPARE(row.value("dateText").toString(), QString("2026-12-16 09:05"));
        QCOMPARE(row.value("title").toString(), QString("News x"));
        GoldDisclaimer disclaimer(f->preferences);
        GoldNewsController news(f->ports(), &disclaimer);
        news.openNews(row);
        QCOMPARE(f->pages.opened, QStringList{"/app/gold/newsDetails"});
        // The details page gets the whole item as its argument, so the id can be read there.
        QCOMPARE(f->pages.arguments.first().toMap().value("id").toString(), QString("x"));
        // A row without its item opens nothing.
        news.openNews(QVariantMap{{"title", "x"}});
        // The map with only a title was ignored, so the one page opened before is still the only
        // one.
        QCOMPARE(f->pages.opened.size(), 1);
    }

    // The news tab and the dashboard hold the same disclaimer object, so accepting it in one place
    // shows in the other without a reload.
    void theDisclaimerIsShared()
    {
        f->server.accounts = {account(kRialNorth, 100), goldAccount(kGold21North, 3)};
        f->server.reply("POST", "switch/gold/home", okBody());
        f->server.reply("GET", "switch/news", newsPage({}));
        GoldTabsController tabs(f->ports(), configOf({"21G"}));
        QCoro::waitFor(tabs.initGoldHome());
        tabs.setTabIndex(2);
        QVERIFY(tabs.newsTab());
        QCOMPARE(tabs.newsTab()->disclaimer(), tabs.dashboard()->disclaimer());
        QVERIFY(!tabs.dashboard()->disclaimer()->accepted());
        tabs.newsTab()->disclaimer()->accept();
        QVERIFY(tabs.dashboard()->disclaimer()->accepted());
        // Accepting stores the choice once, although two parts of the page use it.
        QCOMPARE(f->preferences.writes, 1);
        // Stored: another page (the showcase, a later visit) starts accepted.
        QVERIFY(GoldDisclaimer(f->preferences).accepted());
    }

    // --- the showcase --------------------------------------------------------

    void showcasePricesPlaceholderAccounts()
    {
        // No gold account is listed, so the page has to price against placeholders. The third
        // account lacks the gold service and must not become a candidate.
        f->server.accounts = {account(kRialNorth, 100), account(kRialSouth, 100), account(kRialNoGold, 100, {})};
        auto page = showcase(configOf({"21G", "24G"}));
        QCOMPARE(page->status(), int(PageState::Success));
        QCOMPARE(page->types()->count(), 2);
        // The placeholder's number has the karat's id in the middle: "4020000000", then "21G",
        // then "CUCI018". For the second state the middle part is "24G".
        QCOMPARE(page->states().at(0)->goldAccountValue(), QString("402000000021GCUCI018"));
        QCOMPARE(page->states().at(1)->goldAccountValue(), QString("402000000024GCUCI018"));
        QCOMPARE(page->states().at(0)->goldCurrency(), QString("21G"));
        // Every cash account with the gold service, both halves of the country.
        QCOMPARE(page->states().at(0)->linkedCandidates()->size(), 2);
        const QJsonObject body = *f->server.sent.last().data;
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), QString("402000000021GCUCI018"));
        // Of the two candidates the first one, in the order of the account list, is linked for the
        // first request.
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kRialNorth);
        QTRY_COMPARE(page->news()->count(), 1);
        // Another card loads its own karat.
        page->setSelectedIndex(1);
        // The request is already on record when setSelectedIndex returns, so no waiting is needed
        // here.
        QCOMPARE(f->server.sent.last().data->value("debitAccountId").toObject().value("value").toString(),
                 QString("402000000024GCUCI018"));
        QCOMPARE(page->selectedState()->goldCurrency(), QString("24G"));
    }

    // Both rows use the same account list, one rial account without the gold service. Only the
    // guest flag decides between the alert and the placeholder.
    void showcaseLinkedAccount_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("alerted");
        QTest::newRow("a customer without a gold-trading account leaves") << false << true;
        QTest::newRow("a guest prices against the placeholder") << true << false;
    }
    void showcaseLinkedAccount()
    {
        QFETCH(bool, guest);
        QFETCH(bool, alerted);
        // Set before showcase(), since the page looks for its linked account while it loads.
        f->user.guest = guest;
        f->server.accounts = {account(kRialNoGold, 100, {})};
        auto page = showcase(configOf({"21G"}));
        QCOMPARE(!f->popups.errors().isEmpty(), alerted);
        QCOMPARE(f->navigator.backs.size(), alerted ? 1 : 0);
        if (alerted) {
            // The page is leaving, so it stays at Loading and does not pass through an error or a
            // preview. Nothing after this applies to it.
            QCOMPARE(page->status(), int(PageState::Loading));
            return;
        }
        QCOMPARE(page->status(), int(PageState::Success));
        // The rial placeholder is built like the gold ones, with "YER" in the middle, and it is
        // used although the list holds a rial account, because that one cannot trade gold.
        QCOMPARE(page->selectedState()->linkedAccountValue(), QString("4020000000YERCUCI018"));
        QCOMPARE(f->server.sent.last().data->value("creditAccountId").toObject().value("value").toString(),
                 QString("4020000000YERCUCI018"));
    }

    void guestIsSentToTheUpgrade()
    {
        f->user.guest = true;
        auto page = showcase(configOf({"21G"}));
        page->showGoldAccountOffer();
        QCOMPARE(f->popups.calls.last(), QString("sheet:qrc:/Zivra/Gold/GoldFeatureSheet.qml"));
        // A guest is sent to the upgrade and never reaches the terms: the page stays in its
        // preview and the terms text stays empty.
        page->requestGoldAccount();
        QCOMPARE(f->navigator.opened, QStringList{"/app/profile/upgrade"});
        QCOMPARE(page->status(), int(PageState::Success));
        QCOMPARE(page->termsText(), QString());
    }

    void backFromTheTermsReturnsToThePreview()
    {
        f->server.accounts = {account(kRialNorth, 100)};
        auto page = showcase(configOf({"21G"}));
        QVERIFY(!page->showTermsBar());
        page->requestGoldAccount();
        // In the showcase Empty stands for the terms stage and Success for the preview. There is
        // no failed or empty list behind it.
        QCOMPARE(page->status(), int(PageState::Empty));
        QCOMPARE(page->termsText(), QString("The terms"));
        QVERIFY(page->showTermsBar());
        page->setTermsAccepted(true);
        // A popup open: nothing changes, the route stays.
        f->popups.open = true;
        // True means the page dealt with the back itself and the route must stay. With a popup
        // open it does so without leaving the terms.
        QVERIFY(page->handleBack());
        QCOMPARE(page->status(), int(PageState::Empty));
        f->popups.open = false;
        QVERIFY(page->handleBack());
        QCOMPARE(page->status(), int(PageState::Success));
        QCOMPARE(page->termsText(), QString());
        // Going back clears the terms text but keeps the tick, so the customer finds it set on
        // returning to the terms.
        QVERIFY(page->termsAccepted());
        QVERIFY(!page->showTermsBar());
        // In the preview the route closes.
        QVERIFY(!page->handleBack());
    }

    // The bar depends on the stage and not on the text, so a configuration without terms still
    // lets the customer tick and go on.
    void termsWithoutTextStillShowTheBar()
    {
        f->server.accounts = {account(kRialNorth, 100)};
        auto page = showcase(configOf({"21G"}, QString()));
        page->requestGoldAccount();
        QCOMPARE(page->termsText(), QString());
        QVERIFY(page->showTermsBar());
    }

    void openingRoad_data()
    {
        QTest::addColumn<QStringList>("karats");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QVariant>("sheetAnswer");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("opened");
        // Without the tick nothing happens even though the sheet would have answered yes: it is
        // not even shown.
        QTest::newRow("not ticked: nothing") << QStringList{"21G", "24G"} << false << QVariant(true) << 0 << "";
        // With a single karat there is nothing to choose, so the sheet is skipped and its answer
        // is left empty.
        QTest::newRow("one karat: straight to its opening") << QStringList{"21G"} << true << QVariant() << 0 << "/app/currency/add/21G";
        QTest::newRow("the wheel dismissed: nothing") << QStringList{"21G", "24G"} << true << QVariant(false) << 0 << "";
        QTest::newRow("the wheel's second karat") << QStringList{"21G", "24G"} << true << QVariant(true) << 1 << "/app/currency/add/24G";
    }
    void openingRoad()
    {
        QFETCH(QStringList, karats);
        QFETCH(bool, ticked);
        QFETCH(QVariant, sheetAnswer);
        QFETCH(int, picked);
        QFETCH(QString, opened);
        f->server.accounts = {account(kRialNorth, 100)};
        auto page = showcase(configOf(karats));
        page->requestGoldAccount();
        page->setTermsAccepted(ticked);
        // This is what the karat sheet returns to the page when it is closed, and the next line is
        // what the opening route returns.
        f->popups.answer = sheetAnswer;
        f->navigator.result = true;
        // The wheel starts on the first karat when its sheet opens, and is
        // turned to `picked` there.
        bool turned = false;
        // The wheel is first put on the last karat. With two karats it stands at 1, so its reset
        // to 0 on opening is a real change and emits the signal the handler below waits for.
        page->setPickedKarat(karats.size() - 1);
        QObject::connect(page.get(), &GoldShowcaseController::pickedKaratChanged, page.get(), [&] {
            if (!turned && page->pickedKarat() == 0) {
                // Set before the setter, because setPickedKarat emits the same signal and would
                // call this handler again.
                turned = true;
                page->setPickedKarat(picked);
            }
        });
        if (ticked && karats.size() > 1)
            QCOMPARE(page->karatNames(), QStringList({"Gold 21G", "Gold 24G"}));
        QCoro::waitFor(page->openGoldAccount());
        const bool sheet = f->popups.calls.contains("sheet:qrc:/Zivra/Gold/GoldKaratPickerSheet.qml");
        // The sheet belongs to one case only: the terms are ticked and there is more than one
        // karat.
        QCOMPARE(sheet, ticked && karats.size() > 1);
        QCOMPARE(f->navigator.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
        if (opened.isEmpty()) {
            // Nothing was opened, so the page is still at the terms.
            QCOMPARE(page->status(), int(PageState::Empty));
            return;
        }
        // After a finished opening the page goes to Loading, a third stage beside the preview and
        // the terms.
        QCOMPARE(page->status(), int(PageState::Loading));
        // The terms are set again, but their bar belongs to the terms stage.
        QCOMPARE(page->termsText(), QString("The terms"));
        QVERIFY(!page->showTermsBar());
        QCOMPARE(f->popups.successes.size(), 1);
        QCOMPARE(f->popups.successes.first().message, QString("Your gold account has been created successfully"));
    }

    void openingNotDoneLeavesTheTerms()
    {
        f->server.accounts = {account(kRialNorth, 100)};
        auto page = showcase(configOf({"21G"}));
        page->requestGoldAccount();
        page->setTermsAccepted(true);
        // An empty result means the customer came back from the opening route without finishing
        // it. The route was opened, but there is no success message and the page stays at the
        // terms, where it can be tried again.
        f->navigator.result = QVariant();
        QCoro::waitFor(page->openGoldAccount());
        QCOMPARE(f->navigator.opened, QStringList{"/app/currency/add/21G"});
        QCOMPARE(page->status(), int(PageState::Empty));
        QVERIFY(f->popups.successes.isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGoldShowcase)
#include "tst_gold_showcase.moc"
