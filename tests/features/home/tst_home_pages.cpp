// The home's own pages without a window: the service search.
#include "home_sections.h"
#include "service_search_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::home;

namespace {

QList<ServiceItem> items(const char *json)
{
    return ServiceItem::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<ServiceItem>());
}

QStringList tagsOf(const QList<ServiceItem> &list)
{
    QStringList tags;
    for (const ServiceItem &i : list)
        tags.append(i.tag.value_or(QString()));
    return tags;
}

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

struct SearchProbe
{
    QString language = QStringLiteral("en");
    QList<ServiceItem> candidates;
    QStringList calls;
    QVariant closedWith;
    ServiceItem opened;

    ServiceSearchController::Environment env()
    {
        ServiceSearchController::Environment e;
        e.candidates = [this] { return candidates; };
        e.languageCode = [this] { return language; };
        e.translate = [](const QString &key) { return key == QLatin1String("new") ? QStringLiteral("New") : key; };
        e.close = [this](QVariant result) {
            calls.append(QStringLiteral("close"));
            closedWith = result;
        };
        e.open = [this](const ServiceItem &item) {
            calls.append(QStringLiteral("open"));
            opened = item;
        };
        return e;
    }
};

} // namespace

class TestHomePages : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsTitlesInTheCurrentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("tags");
        // Candidates once each (the second "bills" is dropped), in order.
        QTest::newRow("empty term matches all") << "en" << "" << QStringList{"bills", "transfer", "gold"};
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
        probe.language = language;
        probe.candidates = quickAccessCandidates(processHomeSections(items(kSearchSections)));
        ServiceSearchController search(probe.env());
        QSignalSpy changed(&search, &ServiceSearchController::matchesChanged);
        search.searchServices(term);
        QCOMPARE(tagsOf(search.matchItems()), tags);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(search.matches().size(), tags.size());
        QCOMPARE(search.query(), term);
    }

    void searchRowsCarryTheBanner()
    {
        SearchProbe probe;
        probe.candidates = quickAccessCandidates(processHomeSections(items(kSearchSections)));
        ServiceSearchController search(probe.env());
        search.searchServices(QStringLiteral("bill"));
        QCOMPARE(search.matches().size(), 1);
        const QVariantMap row = search.matches().first().toMap();
        QCOMPARE(row.value("title").toString(), QStringLiteral("Pay bills"));
        // Translated, then upper-cased.
        QCOMPARE(row.value("bannerTitle").toString(), QStringLiteral("NEW"));
        QCOMPARE(row.value("bannerBackground").toString(), QStringLiteral("#ffe53935"));
    }

    void withoutCandidatesTheMatchesStay()
    {
        SearchProbe probe;
        probe.candidates = quickAccessCandidates(processHomeSections(items(kSearchSections)));
        ServiceSearchController search(probe.env());
        search.searchServices(QStringLiteral("gold"));
        QCOMPARE(tagsOf(search.matchItems()), QStringList{"gold"});
        probe.candidates.clear();
        QSignalSpy changed(&search, &ServiceSearchController::matchesChanged);
        search.searchServices(QString());
        QCOMPARE(tagsOf(search.matchItems()), QStringList{"gold"});
        QCOMPARE(changed.count(), 0);
    }

    void choosingClosesThenOpens()
    {
        SearchProbe probe;
        probe.candidates = quickAccessCandidates(processHomeSections(items(kSearchSections)));
        ServiceSearchController search(probe.env());
        search.searchServices(QStringLiteral("a"));
        QCOMPARE(tagsOf(search.matchItems()), (QStringList{"bills", "transfer"}));
        search.choose(1);
        QCOMPARE(probe.calls, (QStringList{"close", "open"}));
        QCOMPARE(probe.closedWith.value<ServiceItem>().tag.value_or(QString()), QStringLiteral("transfer"));
        QCOMPARE(probe.opened.id.value_or(0), 7);
        // A row that is not there does nothing.
        search.choose(5);
        search.choose(-1);
        QCOMPARE(probe.calls.size(), 2);
    }

    void backClosesWithAnEmptyItem()
    {
        SearchProbe probe;
        ServiceSearchController search(probe.env());
        search.cancel();
        QCOMPARE(probe.calls, QStringList{"close"});
        QVERIFY(probe.closedWith.canConvert<ServiceItem>());
        QVERIFY(!probe.closedWith.value<ServiceItem>().id);
        QVERIFY(!probe.closedWith.value<ServiceItem>().tag);
    }
};

QTEST_GUILESS_MAIN(TestHomePages)
#include "tst_home_pages.moc"
