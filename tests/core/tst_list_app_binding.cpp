// The adapter between the kit's lists and the application: the network flag
// the lists' offline rule reads, and the refresh events of the bus.
#include "app_controller.h"
#include "list_app_binding.h"
#include "fakes/core_fakes.h"
#include "paged_list_controller.h"

#include <QTest>

#include <memory>

using namespace zivra;

namespace {

// A page that the test answers: empty, or one record.
bool g_empty = true;
QCoro::Task<PageResult> fetchPage(int, int)
{
    co_return g_empty ? PageResult::withRecords({}) : PageResult::withRecords({QVariantMap{{QStringLiteral("id"), 1}}});
}

// A list that listens to the bus, as the history family does.
class ListeningList : public PagedListController
{
    Q_OBJECT
public:
    QVariantList heard;
    Q_INVOKABLE void onAppEvent(const QVariant &event) { heard.append(event); }
};

} // namespace

class TestListAppBinding : public QObject
{
    Q_OBJECT

    fakes::AppControllerFakes ports;

    std::unique_ptr<AppController> appController() { return std::make_unique<AppController>(ports.services()); }

private Q_SLOTS:
    void networkFlagFollowsTheApp()
    {
        auto app = appController();
        app->setNetworkStatus(false);
        PagedListController list;
        fakes::FakeRefreshEvents events;
        bindListToApp(&list, app.get(), events);
        QCOMPARE(list.networkStatus(), false);
        app->setNetworkStatus(true);
        QCOMPARE(list.networkStatus(), true);
        app->setNetworkStatus(false);
        QCOMPARE(list.networkStatus(), false);
    }

    // The offline rule acts on the application's flag: offline, an empty
    // result keeps the placeholder; online, it is the empty state.
    void offlineRuleReadsTheAppFlag_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<PageState::Value>("state");
        QTest::newRow("offline") << false << PageState::Loading;
        QTest::newRow("online") << true << PageState::Empty;
    }
    void offlineRuleReadsTheAppFlag()
    {
        QFETCH(bool, online);
        auto app = appController();
        app->setNetworkStatus(online);
        PagedListController list;
        list.setFetch(fetchPage);
        fakes::FakeRefreshEvents events;
        bindListToApp(&list, app.get(), events);
        g_empty = true;
        list.reload();
        QTRY_VERIFY(!list.busy());
        QTEST(list.pageState(), "state");
    }

    void busLinkDeliversEventsUntilLeft()
    {
        auto app = appController();
        fakes::FakeRefreshEvents bus;
        ListeningList list;
        auto *binding = new ListAppBinding(&list, app.get(), bus);
        HistoryBusLink link = binding->busLink();
        link.subscribe();
        link.subscribe(); // once is enough
        QCOMPARE(bus.subscribers.size(), 1);
        bus.broadcast(QStringLiteral("FundTransferHistoryController"));
        bus.broadcast(RefreshCode::NetworkBack);
        QCOMPARE(list.heard, (QVariantList{QStringLiteral("FundTransferHistoryController"), RefreshCode::NetworkBack}));
        link.unsubscribe();
        QCOMPARE(bus.subscribers.size(), 0);
        bus.broadcast(QStringLiteral("FundTransferHistoryController"));
        QCOMPARE(list.heard.size(), 2);
    }

    // A list that goes while subscribed leaves no dangling listener behind.
    void closingTheListLeavesTheBus()
    {
        auto app = appController();
        fakes::FakeRefreshEvents bus;
        {
            ListeningList list;
            auto *binding = new ListAppBinding(&list, app.get(), bus);
            binding->busLink().subscribe();
            QCOMPARE(bus.subscribers.size(), 1);
        }
        QCOMPARE(bus.subscribers.size(), 0);
        bus.broadcast(QStringLiteral("FundTransferHistoryController"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestListAppBinding)
#include "tst_list_app_binding.moc"
