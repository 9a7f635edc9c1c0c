// The payment method channel and the deep-link event stream, driven from the
// application's end of a messenger.
#include "payment_plugin.h"

#include "engine/messenger_pair.h"
#include "fake_loop.h"

#include "deployment_config.h"

#include <QTest>

#include <iostream>
#include <sstream>

using namespace engine;

namespace {

// Drives PaymentPlugin through both ends of a MessengerPair: a test calls methods or listens for
// events on the app end, the plugin answers on the host end, and the fake loop is drained before
// the outcome is read. Replies arrive as MethodReply values, which pairsOf() flattens into string
// pairs that can be compared. The deep-link sink belongs to the process and not to a Fixture, so
// it can outlive the plugin, and cleanup() clears it after each test. The sink replacement test
// goes without the messenger and hands its own sinks straight to the handler.
const std::string kMethods = deployment::kAppId;
const std::string kEvents = std::string(deployment::kAppId) + "/events";

// Catches what is written to std::cout while it lives.
class CoutCapture
{
public:
    // m_buffer is declared before m_old and so is already constructed when this initializer takes
    // its rdbuf(). Swapping the two declarations would use the stream before it exists.
    CoutCapture() : m_old(std::cout.rdbuf(m_buffer.rdbuf())) {}
    // The destructor body runs before the members are destroyed, so std::cout has its old buffer
    // back by the time m_buffer goes away.
    ~CoutCapture() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_buffer.str(); }

private:
    std::ostringstream m_buffer;
    std::streambuf *m_old;
};

struct Fixture
{
    // The order of the members matters: the pair is built from the loop's poster, and the plugin
    // and the app channel from the pair's ends. Each one must be constructed before its users and
    // destroyed after them.
    FakeLoop loop;
    MessengerPair pair{loop.poster()};
    PaymentPlugin plugin{pair.hostEnd()};
    MethodChannel app{pair.appEnd(), kMethods};

    // Sends the call, drains the loop so that the reply callback runs, and returns what it
    // captured. The callback writes to a local, so the reply has to come within this drain.
    // Without a reply the caller gets a default MethodReply.
    MethodReply call(const std::string &method, const Value &arguments = {})
    {
        std::optional<MethodReply> reply;
        app.invokeMethod(method, arguments, [&](const MethodReply &r) { reply = r; });
        loop.drain();
        return reply.value_or(MethodReply{});
    }
};

// Gives an empty list both for an empty map and for a result that is no map, so a test that must
// tell them apart checks the type first. The pairs come in the map's own order.
std::vector<std::pair<std::string, std::string>> pairsOf(const MethodReply &reply)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (const auto *map = reply.result.get<ValueMap>()) {
        for (const auto &[key, value] : *map) {
            const auto *k = key.get<std::string>();
            const auto *v = value.get<std::string>();
            // The marker keeps a pair with a non-string side in the list, so that it breaks a
            // comparison instead of vanishing.
            pairs.emplace_back(k ? *k : "<not a string>", v ? *v : "<not a string>");
        }
    }
    return pairs;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The handler owns the sink and may destroy it before the test looks at the outcome, so events and
// the destruction flag are written to objects of the test, which must outlive the sink.
class RecordingSink : public EventSink
{
public:
    RecordingSink(std::vector<std::string> *events, bool *destroyed) : m_events(events), m_destroyed(destroyed) {}
    ~RecordingSink() override { *m_destroyed = true; }
    void success(const Value &event) override
    {
        const auto *text = event.get<std::string>();
        m_events->push_back(text ? *text : "<not a string>");
    }
    // Errors and the end of the stream go into the same list as the links, so an unexpected one
    // shows up in any comparison of that list.
    void error(const std::string &, const std::string &, const Value &) override { m_events->push_back("<error>"); }
    void endOfStream() override { m_events->push_back("<end>"); }

private:
    std::vector<std::string> *m_events;
    bool *m_destroyed;
};

} // namespace

class TestPaymentPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot of this name after each test function, including one that failed
    // halfway.
    void cleanup()
    {
        // The link sink is process-wide: leave none behind for the next test.
        PaymentPlugin::EventStreamHandler().StopListening({});
    }

    void getDataOnAFreshStore()
    {
        Fixture f;
        CoutCapture out;
        const MethodReply reply = f.call("getData");
        QCOMPARE(int(reply.kind), int(MethodReply::Kind::Success));
        // Checked first, because get<ValueMap>() gives a null pointer for a result of another type
        // and the next check dereferences it.
        QVERIFY(reply.result.is<ValueMap>());
        QVERIFY(reply.result.get<ValueMap>()->empty());
        QCOMPARE(out.text(), std::string("shared_data_ is empty!\n"));
    }

    void storingAndReadingBack()
    {
        Fixture f;
        const MethodReply stored = f.call("onPaymentCompleted", ValueMap{{"b", "2"}, {"a", "1"}});
        QCOMPARE(int(stored.kind), int(MethodReply::Kind::Success));
        QVERIFY(stored.result.isNull());

        CoutCapture out;
        // paymentConfirmed was not in the map that was sent: the plugin adds it, with the value
        // taken from which of the two methods was called.
        QCOMPARE(pairsOf(f.call("getData")), (Pairs{{"a", "1"}, {"b", "2"}, {"paymentConfirmed", "true"}}));
        QCOMPARE(out.text(), std::string()); // not empty: nothing written

        QVERIFY(f.call("onPaymentNotCompleted", ValueMap{{"a", "9"}}).kind == MethodReply::Kind::Success);
        // The second store merges into the first: a changes from 1 to 9, b keeps its 2, and
        // paymentConfirmed turns to false.
        QCOMPARE(pairsOf(f.call("getData")), (Pairs{{"a", "9"}, {"b", "2"}, {"paymentConfirmed", "false"}}));
    }

    void onlyStringPairsAreStored_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("mapArgument");
        QTest::addColumn<QString>("confirmed");
        QTest::newRow("completed with mixed map") << "onPaymentCompleted" << true << "true";
        QTest::newRow("not completed with mixed map") << "onPaymentNotCompleted" << true << "false";
        QTest::newRow("completed without a map") << "onPaymentCompleted" << false << "true";
        QTest::newRow("not completed without a map") << "onPaymentNotCompleted" << false << "false";
    }

    void onlyStringPairsAreStored()
    {
        QFETCH(QString, method);
        QFETCH(bool, mapArgument);
        QFETCH(QString, confirmed);
        Fixture f;
        // Only ok/yes has a string on both sides: amount has an integer value and 7 is an integer
        // key. The list holds the same two strings but is no map, so just the confirmation flag
        // may be stored from it.
        const Value argument = mapArgument ? Value(ValueMap{{"amount", std::int32_t(5)},
                                                            {std::int32_t(7), "seven"},
                                                            {"ok", "yes"}})
                                           : Value(ValueList{Value("ok"), Value("yes")});
        QVERIFY(f.call(method.toStdString(), argument).kind == MethodReply::Kind::Success);
        Pairs expected;
        if (mapArgument)
            expected.emplace_back("ok", "yes");
        expected.emplace_back("paymentConfirmed", confirmed.toStdString());
        QCOMPARE(pairsOf(f.call("getData")), expected);
    }

    void unknownMethods_data()
    {
        QTest::addColumn<QString>("method");
        // Differs from getData in one capital letter, so this row fails if names are ever matched
        // without regard to case.
        QTest::newRow("other case") << "GetData";
        QTest::newRow("unknown") << "refund";
        QTest::newRow("empty") << "";
    }

    void unknownMethods()
    {
        QFETCH(QString, method);
        Fixture f;
        QCOMPARE(int(f.call(method.toStdString()).kind), int(MethodReply::Kind::NotImplemented));
        // The channel stays usable.
        QCOMPARE(int(f.call("getData").kind), int(MethodReply::Kind::Success));
    }

    void linkBeforeListeningIsDropped()
    {
        Fixture f;
        PaymentPlugin::SendDeepLinkEvent("zivralite://early");
        std::vector<Value> events;
        EventSubscription subscription(f.pair.appEnd(), kEvents);
        subscription.listen({[&](const Value &v) { events.push_back(v); }, {}, {}});
        f.loop.drain();
        // A link sent while nobody listens is not kept for later: the subscription made after it
        // sees nothing even once the loop is drained.
        QVERIFY(events.empty());

        PaymentPlugin::SendDeepLinkEvent("zivralite://late");
        f.loop.drain();
        QCOMPARE(events.size(), std::size_t(1));
        QVERIFY(events[0] == Value("zivralite://late"));

        subscription.cancel();
        // Lets the cancellation reach the plugin before the next link is sent, so the count below
        // must stay at 1.
        f.loop.drain();
        PaymentPlugin::SendDeepLinkEvent("zivralite://after-cancel");
        f.loop.drain();
        QCOMPARE(events.size(), std::size_t(1));
    }

    void secondListenReplacesTheSink()
    {
        PaymentPlugin::EventStreamHandler handler;
        std::vector<std::string> first;
        std::vector<std::string> second;
        bool firstGone = false;
        bool secondGone = false;
        QVERIFY(!handler.StartListening({}, std::make_unique<RecordingSink>(&first, &firstGone)));
        QVERIFY(!handler.StartListening({}, std::make_unique<RecordingSink>(&second, &secondGone)));
        // The replaced sink is destroyed during the second StartListening call, before any event
        // is sent.
        QVERIFY(firstGone);
        PaymentPlugin::SendDeepLinkEvent("zivralite://x");
        QVERIFY(first.empty());
        QCOMPARE(second, std::vector<std::string>{"zivralite://x"});
        QVERIFY(!handler.StopListening({}));
        QVERIFY(secondGone);
        // The second sink is already destroyed here, so the plugin must have let go of it and not
        // just stopped recording.
        PaymentPlugin::SendDeepLinkEvent("zivralite://y");
        QCOMPARE(second.size(), std::size_t(1));
    }

    void sinkOutlivingThePluginIsQuiet()
    {
        // The sink is process-wide; the engine it talks to may be gone.
        std::vector<Value> events;
        {
            Fixture f;
            // Declared after f and therefore destroyed before it, while the messenger is still
            // there. The events vector lives outside the block because the callback refers to it.
            EventSubscription subscription(f.pair.appEnd(), kEvents);
            subscription.listen({[&](const Value &v) { events.push_back(v); }, {}, {}});
            f.loop.drain();
        }
        PaymentPlugin::SendDeepLinkEvent("zivralite://orphan"); // must not touch the old messenger
        QVERIFY(events.empty());
    }
};

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestPaymentPlugin)
#include "tst_payment_plugin.moc"
