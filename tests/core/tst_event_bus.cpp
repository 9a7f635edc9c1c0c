/*
 * Checks the delivery of refresh events at two levels. The real EventBus is tested with listeners
 * that write to a shared journal, which shows the order and number of deliveries. The base
 * controller is tested on a fake bus through a subclass that counts its reloads: it subscribes on
 * start, reloads when the network is back, and leaves on close or destruction.
 */
#include "base_controller.h"
#include "event_bus.h"
#include "fakes/core_fakes.h"

#include <QTest>

using namespace zivra;

namespace {

// Writes its name and the event to a journal it does not own, so the journal must outlive it. A
// code is written as its number and a named event as its name.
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

// Makes the protected reload hook visible by counting its calls.
class ReloadingController : public BaseController
{
public:
    explicit ReloadingController(RefreshEvents &events) : BaseController(events) {}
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
        EventBus bus;
        bus.subscribe(&a);
        bus.subscribe(&b);
        // The calls can be chained, and the first event reaches both listeners before the second
        // is sent: A:1000, B:1000, then the named event to A and B.
        bus.broadcast(RefreshCode::HomeLoaded).broadcast("FundTransferHistoryController");
        QCOMPARE(journal, (QStringList{"A:1000", "B:1000", "A:FundTransferHistoryController", "B:FundTransferHistoryController"}));
        bus.unsubscribe(&a);
        bus.unsubscribe(&b);
        QCOMPARE(bus.subscriberCount(), 0);
    }

    void nothingSubscribed()
    {
        EventBus bus;
        bus.broadcast(RefreshCode::SelectionChanged);
        QCOMPARE(bus.subscriberCount(), 0);
    }

    void twiceSubscribedHearsTwice()
    {
        QStringList journal;
        Listener a("A", &journal);
        EventBus bus;
        bus.subscribe(&a);
        bus.subscribe(&a);
        bus.broadcast(1004);
        QCOMPARE(journal.size(), 2);
        // Two subscriptions give two entries. After this removal one subscription is left, so the
        // next broadcast brings the journal to 3, where it stays once the last one is gone.
        bus.unsubscribe(&a); // one occurrence
        bus.broadcast(1004);
        QCOMPARE(journal.size(), 3);
        bus.unsubscribe(&a);
        bus.unsubscribe(&a); // absent: nothing
        bus.broadcast(1004);
        QCOMPARE(journal.size(), 3);
    }

    void closedControllerNotCalled()
    {
        fakes::FakeRefreshEvents events;
        ReloadingController controller(events);
        events.broadcast(RefreshCode::NetworkBack); // not started: not listening yet
        QCOMPARE(controller.reloads, 0);
        controller.onStart();
        controller.onStart(); // a second start does not subscribe twice
        events.broadcast(RefreshCode::NetworkBack);
        QCOMPARE(controller.reloads, 1);
        // Closing takes the controller off the bus, so the broadcast that follows leaves the count
        // at 1.
        controller.onClose();
        events.broadcast(RefreshCode::NetworkBack);
        QCOMPARE(controller.reloads, 1);
        QVERIFY(events.subscribers.isEmpty());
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
        // The text "1006" is a named event, not the code 1006, so it must not cause a reload.
        QTest::newRow("name 1006") << QVariant(QStringLiteral("1006")) << 0;
        QTest::newRow("history name") << QVariant(QStringLiteral("SentGiftsHistoryController")) << 0;
    }
    void baseReloadsOnlyWhenNetworkIsBack()
    {
        QFETCH(QVariant, event);
        QFETCH(int, reloads);
        fakes::FakeRefreshEvents events;
        ReloadingController controller(events);
        controller.onStart();
        // The type of the value picks the overload, so that 1006 and "1006" reach the controller
        // as different kinds of event.
        if (event.typeId() == QMetaType::Int)
            events.broadcast(event.toInt());
        else
            events.broadcast(event.toString());
        QCOMPARE(controller.reloads, reloads);
        controller.onClose();
    }

    void deletedControllerLeavesBus()
    {
        fakes::FakeRefreshEvents events;
        {
            // Started but never closed: the end of this scope must remove the subscription by
            // destruction alone.
            ReloadingController controller(events);
            controller.onStart();
            QCOMPARE(events.subscribers.size(), 1);
        }
        QVERIFY(events.subscribers.isEmpty());
        events.broadcast(RefreshCode::NetworkBack); // must not touch the dead one
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_event_bus.moc"
