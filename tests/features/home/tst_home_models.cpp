// The lists the home's views draw, as models (run under
// QAbstractItemModelTester), and the home controller over fakes: the
// dashboard's sections and entries, the account cards, the carousel's move
// to the pinned card and the home's own reply cache.
#include "home_fakes.h"

#include "account_cards_model.h"
#include "home_controller.h"
#include "home_sections_model.h"
#include "service_items_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::home;

namespace {

QList<HomeSection> sectionsOf(const char *json)
{
    return processHomeSections(
        ServiceItem::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<ServiceItem>()));
}

const char *const kSections = R"([
  {"id": 2, "type": "help", "items": [{"id": 41, "tag": "s1"}, {"id": 42, "tag": "s2"}, {"id": 43, "tag": "s3"}, {"id": 44, "tag": "s4"}]},
  {"id": 3, "type": "quickSection", "items": []},
  {"id": 12, "type": "section", "allow_more": 1, "title": {"en": "Payments", "ar": "المدفوعات"}, "items": [
     {"id": 5, "tag": "a"}, {"id": 6, "tag": "b"}, {"id": 7, "tag": "c"}, {"id": 8, "tag": "d"}, {"id": 9, "tag": "e"}]},
  {"id": 13, "type": "transaction"},
  {"id": 14, "type": "fx"},
  {"id": 15, "type": "banner", "tag": "banner"}
])";

QStringList tagsOf(const ServiceItemsModel &model)
{
    QStringList tags;
    for (int row = 0; row < model.rowCount(); ++row)
        tags.append(model.data(model.index(row), ServiceItemsModel::TagRole).toString());
    return tags;
}

QJsonObject account(const QString &number, const QString &status, double balance)
{
    return QJsonObject{{"id", QJsonObject{{"value", number}, {"displayValue", number}}},
                       {"status", status},
                       {"availableBalance", QJsonObject{{"amount", balance}, {"currency", number.mid(10, 3)}}}};
}

// A signed-in customer's home reply: three accounts (one gold), the
// sections above and the reply's signature.
QJsonObject homeReply(const QString &signature, bool withServices = true)
{
    QJsonObject body{{"status", QJsonObject{{"message", QJsonObject{{"code", "0"}}}}},
                     {"accounts", QJsonArray{account("1010012345YERSA01001", "ACTIVE", 1200),
                                             account("101001234521GGI21001", "ACTIVE", 3),
                                             account("1010012345USDSA01001", "ACTIVE", 40)}},
                     {"config", QJsonObject{{"cacheSignature", signature}}},
                     {"userProfile", QJsonObject{{"firstName", "Salem"}}}};
    if (withServices)
        body.insert("services", QJsonDocument::fromJson(kSections).array());
    return body;
}

} // namespace

class TestHomeModels : public QObject
{
    Q_OBJECT

private slots:
    // Rows, roles and the grid's columns; the grid holds only what the wide
    // dashboard shows, alternating.
    void sectionsModelRows()
    {
        SectionViews views;
        HomeSectionsModel model(views);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &HomeSectionsModel::countChanged);
        model.setSections(sectionsOf(kSections), true);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.types(), (QStringList{"help", "quickSection", "section", "transaction", "fx", "banner"}));
        QVERIFY(counted.count() >= 1);
        QList<int> columns;
        for (int row = 0; row < model.rowCount(); ++row)
            columns.append(model.data(model.index(row), HomeSectionsModel::GridColumnRole).toInt());
        QCOMPARE(columns, (QList<int>{-1, 0, -1, 1, 0, 1}));
        const QVariantMap payments = model.data(model.index(2), HomeSectionsModel::SectionRole).toMap();
        QCOMPARE(payments.value("title").toString(), QStringLiteral("PAYMENTS"));
        QCOMPARE(payments.value("itemCount").toInt(), 5);
        auto *entries = qobject_cast<ServiceItemsModel *>(model.data(model.index(2), HomeSectionsModel::ItemsRole).value<QObject *>());
        QVERIFY(entries);
        QCOMPARE(entries, model.items(2));

        // Without quick access the grid closes up over the quick section.
        model.setSections(sectionsOf(kSections), false);
        QCOMPARE(model.gridColumn(1), -1);
        QCOMPARE(model.gridColumn(3), 0);
        QCOMPARE(model.gridColumn(4), 1);
    }

    // A card's entries follow its columns: all of them, or the first c - 1
    // and "View More.." opening the section's page.
    void entriesFollowTheCardsColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("allowMore");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("all") << 0 << true << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("four columns") << 4 << true << QStringList{"a", "b", "c", "more_12"};
        QTest::newRow("no more offered") << 4 << false << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("room for all") << 5 << true << QStringList{"a", "b", "c", "d", "e"};
    }
    void entriesFollowTheCardsColumns()
    {
        QFETCH(int, columns);
        QFETCH(bool, allowMore);
        QFETCH(QStringList, tags);
        SectionViews views;
        views.setText([](const QString &key) { return key; }, [] { return QStringLiteral("en"); });
        HomeSectionsModel sections(views);
        sections.setSections(sectionsOf(kSections), true);
        ServiceItemsModel &entries = *sections.items(2);
        QAbstractItemModelTester tester(&entries, QAbstractItemModelTester::FailureReportingMode::QtTest);
        entries.setAllowMore(allowMore);
        entries.setColumns(columns);
        QCOMPARE(tagsOf(entries), tags);
        QCOMPARE(entries.count(), int(tags.size()));
        if (tags.last().startsWith(QLatin1String("more_"))) {
            const QModelIndex more = entries.index(entries.rowCount() - 1);
            QCOMPARE(entries.data(more, ServiceItemsModel::TitleRole).toString(), QStringLiteral("View More.."));
            // The handle opens the section's page.
            const ServiceItem *opened = views.itemOf(entries.data(more, ServiceItemsModel::HandleRole).toInt());
            QVERIFY(opened);
            QVERIFY(opened->url.value_or(QString()).startsWith(QLatin1String("/app/home/sub/12")));
        }
        // Each row's entry is the row itself.
        const QVariantMap first = entries.data(entries.index(0), ServiceItemsModel::EntryRole).toMap();
        QCOMPARE(first.value("tag").toString(), QStringLiteral("a"));
        QCOMPARE(first.value("handle"), entries.data(entries.index(0), ServiceItemsModel::HandleRole));
    }

    // The stories ring: the status story's avatar third among an even
    // number of stories, nowhere else.
    void statusStoryJoinsTheRing()
    {
        SectionViews views;
        HomeSectionsModel sections(views);
        sections.setSections(sectionsOf(kSections), true, QStringLiteral("avatar.png"));
        const ServiceItemsModel &ring = *sections.items(0);
        QCOMPARE(tagsOf(ring), (QStringList{"s1", "s2", "status", "s3", "s4"}));
        QVERIFY(ring.data(ring.index(2), ServiceItemsModel::StatusRole).toBool());
        QCOMPARE(ring.data(ring.index(2), ServiceItemsModel::IconRole).toString(), QStringLiteral("avatar.png"));
        QVERIFY(!ring.data(ring.index(0), ServiceItemsModel::StatusRole).toBool());
        QVERIFY(sections.placesStatus());
        // Other sections never hold it.
        QVERIFY(!tagsOf(*sections.items(2)).contains("status"));
        sections.setSections(sectionsOf(kSections), true);
        QVERIFY(!sections.placesStatus());
        QCOMPARE(sections.items(0)->count(), 4);
    }

    // The narrow carousel leaves gold accounts out; beside the sidebar all.
    void cardsLeaveGoldOutWhenNarrow()
    {
        AccountCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&cards, &AccountCardsModel::countChanged);
        cards.setCards({{{"number", "A"}, {"gold", false}}, {{"number", "G"}, {"gold", true}}, {{"number", "B"}, {"gold", false}}});
        QCOMPARE(cards.rowCount(), 2);
        QCOMPARE(cards.data(cards.index(1), AccountCardsModel::NumberRole).toString(), QStringLiteral("B"));
        cards.setIncludeGold(true);
        QCOMPARE(cards.rowCount(), 3);
        QCOMPARE(cards.data(cards.index(1), AccountCardsModel::GoldRole).toBool(), true);
        QCOMPARE(counted.count(), 2);
        // The same cards again change nothing the view would redraw.
        QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
        cards.setCards({{{"number", "A"}, {"gold", false}}, {{"number", "G"}, {"gold", true}}, {{"number", "B"}, {"gold", false}}});
        QCOMPARE(reset.count(), 0);
    }

    // A load over fakes: the models fill, the home's events go out through
    // its port, and the narrow carousel is asked to move to the pinned
    // card (counted without the gold account).
    void loadFillsTheModelsAndMovesToThePinnedCard()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        fakes.shell.pinned = QStringLiteral("1010012345USDSA01001");
        fakes.shell.width = 600;
        HomeController home(fakes.services());
        QAbstractItemModelTester sectionsTester(home.sectionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester cardsTester(home.accountCards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy moved(&home, &HomeController::carouselMoveRequested);
        QCoro::waitFor(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        QCOMPARE(home.sectionsModel()->count(), 6);
        QCOMPARE(home.accountCards()->count(), 2);
        QCOMPARE(home.accounts().size(), 3);
        QTRY_COMPARE(moved.count(), 1);
        QCOMPARE(moved.first().first().toInt(), 1);
        QCOMPARE(home.carouselPage(), 1);
        QCOMPARE(fakes.events.sent.size(), 1);
        QCOMPARE(fakes.shell.menuIndexes, (QList<int>{0}));
        QCOMPARE(fakes.clock.slept, (QList<int>{HomeController::kCarouselDelayMs, HomeController::kVersionDelayMs}));
        QVERIFY(fakes.overlays.alerts.isEmpty());
    }

    // Beside the sidebar every card shows at once: nothing moves.
    void wideWindowMovesNothing()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        fakes.shell.pinned = QStringLiteral("1010012345USDSA01001");
        fakes.shell.width = 1280;
        HomeController home(fakes.services());
        QSignalSpy moved(&home, &HomeController::carouselMoveRequested);
        QCoro::waitFor(home.loadHome());
        QTest::qWait(10);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(home.carouselPage(), 0);
    }

    // The home's reply cache: the next load sends the reply's signature;
    // the server leaves the sections out and the kept ones stand in.
    void keptSectionsStandInForOmittedOnes()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        QCOMPARE(fakes.api.lastOptions.data->value("cacheSignature").toString(), QStringLiteral("-1"));
        QCOMPARE(fakes.secure.values.value("cache_signature"), QStringLiteral("sig-1"));
        QCOMPARE(fakes.cache.size(), 1);

        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1"), false));
        QCoro::waitFor(home.loadHome(true, false));
        QCOMPARE(fakes.api.requests.size(), 2);
        QCOMPARE(fakes.api.lastOptions.data->value("cacheSignature").toString(), QStringLiteral("sig-1"));
        QCOMPARE(home.sectionsModel()->count(), 6);
        QCOMPARE(home.status(), int(PageState::Success));

        // A reply without a signature forgets the stored one.
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QString()));
        QCoro::waitFor(home.loadHome(true, false));
        QVERIFY(!fakes.secure.values.contains("cache_signature"));
    }

    // A kept body without sections is no use: it goes, and the request asks
    // afresh (not with the signature it was kept under).
    void keptBodyWithoutSectionsIsDropped()
    {
        home::fakes::HomeFakes fakes;
        fakes.secure.values.insert("cache_signature", "sig-9");
        fakes.cache.keep(HomeReplyCache::homeKey(QStringLiteral("sig-9")), QJsonObject{{"accounts", QJsonArray()}});
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-10")));
        HomeFetchOptions options;
        const HomeReply reply = QCoro::waitFor(
            fetchHomeData(HomeFetchPorts{fakes.api, fakes.secure, fakes.session, fakes.cache}, options));
        QVERIFY(reply.isSuccess());
        QVERIFY(!fakes.cache.find(HomeReplyCache::homeKey(QStringLiteral("sig-9"))));
        QVERIFY(fakes.cache.find(HomeReplyCache::homeKey(QStringLiteral("sig-10"))));
        const QString sent = fakes.api.lastOptions.data->value("cacheSignature").toString();
        QVERIFY(sent != QLatin1String("sig-9") && sent != QLatin1String("-1"));
    }

    // A failed reply is never kept and leaves the stored signature alone.
    void failedReplyIsNotKept()
    {
        home::fakes::HomeFakes fakes;
        fakes.secure.values.insert("cache_signature", "sig-1");
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        QCOMPARE(fakes.cache.size(), 0);
        QCOMPARE(fakes.secure.values.value("cache_signature"), QStringLiteral("sig-1"));
        QCOMPARE(fakes.overlays.alerts.size(), 1);
        QCOMPARE(fakes.overlays.alerts.first().actionText, QStringLiteral("Try again"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestHomeModels)
#include "tst_home_models.moc"
