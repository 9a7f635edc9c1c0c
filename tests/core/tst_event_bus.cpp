#include "base_controller.h"
#include "event_bus.h"

#include <QTest>

using namespace zivra;

namespace {

struct Listener : RefreshSubscriber
{
    QString name;
    QStringList *journal;
    Listener(QString n, QStringList *j) : name(std::move(n)), journal(j) {}
    void onRefreshEvent(const RefreshEvent &event) override
    {
        *journal << name + ":" + (event.isCode() ? QString::number(event.code()) : event.name());
    }
};

class ReloadingController : public BaseController
{
public:
    int reloads = 0;

protected:
    void reload() override { ++reloads; }
};

} // namespace

class TestEventBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliversInSubscriptionOrder()
    {
        QStringList journal;
        Listener a("A", &journal), b("B", &journal);
        subscribeRefreshEvents(&a);
        subscribeRefreshEvents(&b);
        broadcastRefresh(RefreshCode::HomeLoaded);
        broadcastRefresh("FundTransferHistoryController");
        QCOMPARE(journal, (QStringList{"A:1000", "B:1000", "A:FundTransferHistoryController", "B:FundTransferHistoryController"}));
        unsubscribeRefreshEvents(&a);
        unsubscribeRefreshEvents(&b);
    }

    void nothingSubscribed()
    {
        const qsizetype before = EventBus::instance().subscriberCount();
        broadcastRefresh(RefreshCode::SelectionChanged);
        QCOMPARE(EventBus::instance().subscriberCount(), before);
    }

    void twiceSubscribedHearsTwice()
    {
        QStringList journal;
        Listener a("A", &journal);
        subscribeRefreshEvents(&a);
        subscribeRefreshEvents(&a);
        broadcastRefresh(1004);
        QCOMPARE(journal.size(), 2);
        unsubscribeRefreshEvents(&a); // one occurrence
        broadcastRefresh(1004);
        QCOMPARE(journal.size(), 3);
        unsubscribeRefreshEvents(&a);
        unsubscribeRefreshEvents(&a); // absent: nothing
        broadcastRefresh(1004);
        QCOMPARE(journal.size(), 3);
    }

    void closedControllerNotCalled()
    {
        ReloadingController controller;
        controller.onStart();
        broadcastRefresh(RefreshCode::NetworkBack);
        QCOMPARE(controller.reloads, 1);
        controller.onClose();
        broadcastRefresh(RefreshCode::NetworkBack);
        QCOMPARE(controller.reloads, 1);
    }

    void baseReloadsOnlyWhenNetworkIsBack_data()
    {
        QTest::addColumn<QVariant>("event");
        QTest::addColumn<int>("reloads");
        QTest::newRow("1006") << QVariant(1006) << 1;
        QTest::newRow("1000") << QVariant(1000) << 0;
        QTest::newRow("1002") << QVariant(1002) << 0;
        QTest::newRow("1004") << QVariant(1004) << 0;
        QTest::newRow("1007") << QVariant(1007) << 0;
        QTest::newRow("name 1006") << QVariant(QStringLiteral("1006")) << 0;
        QTest::newRow("history name") << QVariant(QStringLiteral("SentGiftsHistoryController")) << 0;
    }
    void baseReloadsOnlyWhenNetworkIsBack()
    {
        QFETCH(QVariant, event);
        QFETCH(int, reloads);
        ReloadingController controller;
        controller.onStart();
        if (event.typeId() == QMetaType::Int)
            broadcastRefresh(event.toInt());
        else
            broadcastRefresh(event.toString());
        QCOMPARE(controller.reloads, reloads);
        controller.onClose();
    }

    void deletedControllerLeavesBus()
    {
        const qsizetype before = EventBus::instance().subscriberCount();
        {
            ReloadingController controller;
            controller.onStart();
            QCOMPARE(EventBus::instance().subscriberCount(), before + 1);
        }
        QCOMPARE(EventBus::instance().subscriberCount(), before);
        broadcastRefresh(RefreshCode::NetworkBack); // must not touch the dead one
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_event_bus.moc"
