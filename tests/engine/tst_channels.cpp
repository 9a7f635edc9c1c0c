// Messenger, method channels and event streams between the two ends.
#include "engine/channels.h"
#include "engine/messenger_pair.h"

#include "fake_loop.h"

#include <QTest>

using namespace engine;

// Exercises raw messages, method calls and event streams between the host end and the app end of a
// MessengerPair. The pair posts its work into a FakeLoop, so a send or an event only queues tasks,
// and handlers and callbacks run when the test calls drain(). Outcomes are therefore checked after
// a drain. The loop's poster keeps a bare pointer to the loop, so the loop is declared before the
// pair and outlives it. Callbacks capture test locals by reference, and those locals must live
// until the last drain.
class TestChannels : public QObject
{
    Q_OBJECT

private slots:
    void deliveryIsAsynchronousBothWays()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        Bytes seen;
        pair.appEnd()->setMessageHandler("c", [&](const Bytes &message, BinaryReply reply) {
            seen = message;
            reply(Bytes{42});
        });
        Bytes answer;
        bool answered = false;
        pair.hostEnd()->send("c", Bytes{1, 2}, [&](const Bytes &reply) {
            answer = reply;
            answered = true;
        });
        QVERIFY(seen.empty()); // nothing runs inside send
        QVERIFY(!answered);
        // One drain covers both directions: it runs until the queue is empty, so a reply posted
        // while the handler's task runs is picked up in the same call.
        loop.drain();
        QCOMPARE(seen, (Bytes{1, 2}));
        QVERIFY(answered);
        QCOMPARE(answer, Bytes{42});
    }

    // Only the host end gets a handler, and the host is also the sender. The message looks for a
    // handler on the app end, finds none, and the sender still gets an answer: an empty one.
    void handlersAreSeparatePerEnd()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        int hostCalls = 0;
        pair.hostEnd()->setMessageHandler("c", [&](const Bytes &, BinaryReply reply) {
            ++hostCalls;
            reply({});
        });
        // The host's own handler never receives what the host sends.
        bool replied = false;
        // Starts non-empty, so the final check for empty proves that the callback overwrote it.
        Bytes reply{9};
        pair.hostEnd()->send("c", Bytes{1}, [&](const Bytes &r) {
            replied = true;
            reply = r;
        });
        loop.drain();
        QCOMPARE(hostCalls, 0);
        QVERIFY(replied);
        QVERIFY(reply.empty());
    }

    void replyOnlyOnce()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        // The handler answers the same message twice; the second answer must be dropped without
        // reaching the sender.
        pair.appEnd()->setMessageHandler("c", [](const Bytes &, BinaryReply reply) {
            reply(Bytes{1});
            reply(Bytes{2});
        });
        // Counts the calls and ignores the bytes, so two deliveries would show up as 2.
        int replies = 0;
        pair.hostEnd()->send("c", {}, [&](const Bytes &) { ++replies; });
        loop.drain();
        QCOMPARE(replies, 1);
    }

    void removedHandlerAnswersEmpty()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        pair.appEnd()->setMessageHandler("c", [](const Bytes &, BinaryReply reply) { reply(Bytes{1}); });
        // An empty function under the same name takes the earlier handler away, and "c" then
        // answers as if no handler had ever been set.
        pair.appEnd()->setMessageHandler("c", {});
        Bytes reply{7};
        pair.hostEnd()->send("c", {}, [&](const Bytes &r) { reply = r; });
        loop.drain();
        QVERIFY(reply.empty());
    }

    // The inner scope destroys the pair while its message is still queued. The loop and both flags
    // live outside that scope, so the leftover tasks do run, and they must notice that the pair is
    // gone before calling the handler or the reply callback.
    void queuedTasksOutlivingThePairDoNothing()
    {
        FakeLoop loop;
        bool handled = false;
        bool replied = false;
        {
            MessengerPair pair(loop.poster());
            pair.appEnd()->setMessageHandler("c", [&](const Bytes &, BinaryReply reply) {
                handled = true;
                reply({});
            });
            pair.hostEnd()->send("c", {}, [&](const Bytes &) { replied = true; });
        }
        loop.drain();
        QVERIFY(!handled);
        QVERIFY(!replied);
    }

    void methodResults_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("kind");
        // The kind is carried as an int, and methodResults() casts the received kind the same way
        // before comparing.
        QTest::newRow("success") << "ok" << int(MethodReply::Kind::Success);
        QTest::newRow("error") << "fail" << int(MethodReply::Kind::Error);
        QTest::newRow("not implemented") << "other" << int(MethodReply::Kind::NotImplemented);
        // The handler lets its result go without answering. The caller must still hear something,
        // and what it hears is the same as for an unknown method.
        QTest::newRow("result dropped unanswered") << "drop" << int(MethodReply::Kind::NotImplemented);
    }

    void methodResults()
    {
        QFETCH(QString, method);
        QFETCH(int, kind);
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        MethodChannel host(pair.hostEnd(), "m");
        // The handler owns the result. For "drop" no branch is taken, so the result is destroyed
        // unanswered when the handler returns, and that alone has to produce the NotImplemented
        // reply.
        host.setMethodCallHandler([](const MethodCall &call, std::unique_ptr<MethodResult> result) {
            if (call.method == "ok")
                result->success(call.arguments);
            else if (call.method == "fail")
                result->error("E", "bad", Value(std::int32_t(1)));
            else if (call.method != "drop")
                result->notImplemented();
        });
        MethodChannel app(pair.appEnd(), "m");
        // Being optional, it tells "no reply came" apart from every kind of reply, NotImplemented
        // included.
        std::optional<MethodReply> reply;
        app.invokeMethod(method.toStdString(), Value("arg"), [&](const MethodReply &r) { reply = r; });
        loop.drain();
        QVERIFY(reply.has_value());
        QCOMPARE(int(reply->kind), kind);
        // The handler echoes its arguments, so getting "arg" back shows that the value survived
        // the trip in both directions.
        if (reply->kind == MethodReply::Kind::Success)
            QVERIFY(reply->result == Value("arg"));
        if (reply->kind == MethodReply::Kind::Error) {
            QCOMPARE(reply->errorCode, std::string("E"));
            QCOMPARE(reply->errorMessage, std::string("bad"));
        }
    }

    void malformedCallGetsAnErrorReply()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        bool called = false;
        MethodChannel host(pair.hostEnd(), "m");
        host.setMethodCallHandler([&](const MethodCall &, std::unique_ptr<MethodResult> result) {
            called = true;
            result->success();
        });
        Bytes reply;
        // Sent through the raw messenger, as invokeMethod would encode a well-formed call. The
        // bytes announce a string (7) of 50 bytes but hold just one, so the method name cannot be
        // read.
        pair.appEnd()->send("m", Bytes{7, 50, 'x'}, [&](const Bytes &r) { reply = r; });
        loop.drain();
        QVERIFY(!called);
        const auto decoded = StandardMethodCodec::decodeReply(reply);
        // The kind matters here: an empty reply would decode as NotImplemented, which would tell
        // the caller that the method is missing and not that the call was broken.
        QVERIFY(decoded && decoded->kind == MethodReply::Kind::Error);
    }

    // A call, or the reply to one, as large as a channel takes goes
    // through; one byte more is refused before it is decoded: the caller
    // gets the error "message-too-large" and no handler sees it.
    void sizeLimit_data()
    {
        // inReply picks which direction carries the large payload; extra is how many bytes the
        // encoded message goes past the limit.
        QTest::addColumn<bool>("inReply");
        QTest::addColumn<int>("extra");
        QTest::newRow("call at the limit") << false << 0;
        QTest::newRow("call past the limit") << false << 1;
        QTest::newRow("reply at the limit") << true << 0;
        QTest::newRow("reply past the limit") << true << 1;
    }

    void sizeLimit()
    {
        QFETCH(bool, inReply);
        QFETCH(int, extra);
        // Bytes of this size make a call (or a success reply) of exactly
        // the limit, plus `extra`.
        const auto payload = [&](std::size_t overhead) {
            return Value(Bytes(kMaxChannelMessageSize - overhead + std::size_t(extra), 0x5a));
        };
        // The overhead is measured by encoding a 70000-byte payload and taking 70000 off. The
        // probe must be longer than 65535 bytes so that its length is written in the same long
        // form as the real payload's; a short probe would give a smaller overhead and miss the
        // limit by a few bytes.
        const std::size_t callOverhead = StandardMethodCodec::encodeCall({"m", Value(Bytes(70000))}).size() - 70000;
        const std::size_t replyOverhead = StandardMethodCodec::encodeSuccess(Value(Bytes(70000))).size() - 70000;
        // Confirms the arithmetic first: a payload of limit - overhead + extra must encode to
        // limit + extra. If it did not, the results below would say nothing about the boundary.
        QCOMPARE(StandardMethodCodec::encodeCall({"m", payload(callOverhead)}).size(), kMaxChannelMessageSize + extra);
        QCOMPARE(StandardMethodCodec::encodeSuccess(payload(replyOverhead)).size(), kMaxChannelMessageSize + extra);

        FakeLoop loop;
        MessengerPair pair(loop.poster());
        int handled = 0;
        MethodChannel host(pair.hostEnd(), "m");
        host.setMethodCallHandler([&](const MethodCall &, std::unique_ptr<MethodResult> result) {
            ++handled;
            result->success(inReply ? payload(replyOverhead) : Value(true));
        });
        MethodChannel app(pair.appEnd(), "m");
        std::optional<MethodReply> reply;
        app.invokeMethod("m", inReply ? Value("small") : payload(callOverhead),
                         [&](const MethodReply &r) { reply = r; });
        loop.drain();
        QVERIFY(reply.has_value());
        // Only an oversized call keeps the handler from running. With an oversized reply the call
        // itself was small, so the handler has already run once by the time its answer is refused.
        QCOMPARE(handled, inReply || extra == 0 ? 1 : 0);
        if (extra == 0) {
            QCOMPARE(int(reply->kind), int(MethodReply::Kind::Success));
            return;
        }
        QCOMPARE(int(reply->kind), int(MethodReply::Kind::Error));
        QCOMPARE(reply->errorCode, std::string("message-too-large"));
    }

    // The same limit on an event stream: a listen call past it is refused,
    // an event past it reaches the subscriber as that error.
    void eventSizeLimit()
    {
        // Keeps the sink it is given, so the test can send events long after onListen has
        // returned, and counts how many listen calls get through.
        struct Handler : StreamHandler
        {
            std::unique_ptr<EventSink> sink;
            int listens = 0;
            std::optional<MethodReply> onListen(const Value &, std::unique_ptr<EventSink> s) override
            {
                ++listens;
                sink = std::move(s);
                return std::nullopt;
            }
            std::optional<MethodReply> onCancel(const Value &) override { return std::nullopt; }
        };
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        EventChannel host(pair.hostEnd(), "e");
        auto owned = std::make_unique<Handler>();
        // Taken before ownership moves into the channel; it is usable only while the channel keeps
        // the handler.
        Handler *handler = owned.get();
        host.setStreamHandler(std::move(owned));

        std::vector<std::string> errors;
        int events = 0;
        // The argument alone is as large as the limit, so the method name and headers around it
        // push the encoded listen call past it. The refusal shows up in the subscriber's error
        // callback and the handler is never asked.
        EventSubscription big(pair.appEnd(), "e");
        big.listen({[&](const Value &) { ++events; }, [&](const std::string &code, const std::string &) {
                        errors.push_back(code);
                    }, {}},
                   Value(Bytes(kMaxChannelMessageSize)));
        loop.drain();
        QCOMPARE(handler->listens, 0);
        QCOMPARE(errors, std::vector<std::string>{"message-too-large"});

        // Forgets the listen error, so the comparison at the end sees only what the oversized
        // event caused.
        errors.clear();
        EventSubscription small(pair.appEnd(), "e");
        small.listen({[&](const Value &) { ++events; }, [&](const std::string &code, const std::string &) {
                          errors.push_back(code);
                      }, {}});
        loop.drain();
        QCOMPARE(handler->listens, 1);
        // Again the payload fills the limit by itself and its envelope takes it over. The small
        // event after it must still arrive, which shows that one refused event does not end the
        // stream: one event, one error.
        handler->sink->success(Value(Bytes(kMaxChannelMessageSize)));
        handler->sink->success(Value(true));
        loop.drain();
        QCOMPARE(events, 1);
        QCOMPARE(errors, std::vector<std::string>{"message-too-large"});
    }

    void eventStream()
    {
        struct Handler : StreamHandler
        {
            std::unique_ptr<EventSink> sink;
            int cancels = 0;
            std::optional<MethodReply> onListen(const Value &, std::unique_ptr<EventSink> s) override
            {
                sink = std::move(s);
                return std::nullopt;
            }
            std::optional<MethodReply> onCancel(const Value &) override
            {
                // Counts the cancel and lets go of the sink, so nothing can be sent once the
                // subscriber has left.
                ++cancels;
                sink.reset();
                return std::nullopt;
            }
        };
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        EventChannel channel(pair.hostEnd(), "e");
        auto owned = std::make_unique<Handler>();
        Handler *handler = owned.get();
        channel.setStreamHandler(std::move(owned));

        std::vector<Value> events;
        std::vector<std::string> errors;
        int done = 0;
        // Held by pointer so the test can destroy it at a chosen moment, since destruction is what
        // cancels the stream.
        auto subscription = std::make_unique<EventSubscription>(pair.appEnd(), "e");
        subscription->listen({[&](const Value &v) { events.push_back(v); },
                              [&](const std::string &code, const std::string &) { errors.push_back(code); },
                              [&] { ++done; }});
        loop.drain();
        QVERIFY(handler->sink);
        // All four are sent before the loop runs. The value 2 comes after the error and must still
        // be delivered, so an error is just one more item in the stream and only endOfStream
        // finishes it.
        handler->sink->success(Value("one"));
        handler->sink->error("E2");
        handler->sink->success(Value(std::int32_t(2)));
        handler->sink->endOfStream();
        loop.drain();
        QCOMPARE(events.size(), std::size_t(2));
        QVERIFY(events[0] == Value("one"));
        QVERIFY(events[1] == Value(std::int32_t(2)));
        QCOMPARE(errors, std::vector<std::string>{"E2"});
        QCOMPARE(done, 1);

        subscription.reset(); // cancels
        loop.drain();
        // The stream had already ended by itself, yet dropping the subscription still reaches
        // onCancel, exactly once.
        QCOMPARE(handler->cancels, 1);
    }

    void sinkOutlivingItsChannelIsQuiet()
    {
        struct Keeper : StreamHandler
        {
            // Points at a variable of the test, so the sink is stored outside the handler and
            // survives when the channel and its handler go away.
            std::unique_ptr<EventSink> *out;
            explicit Keeper(std::unique_ptr<EventSink> *o) : out(o) {}
            std::optional<MethodReply> onListen(const Value &, std::unique_ptr<EventSink> s) override
            {
                *out = std::move(s);
                return std::nullopt;
            }
            std::optional<MethodReply> onCancel(const Value &) override { return std::nullopt; }
        };
        FakeLoop loop;
        // Declared before the pair and so destroyed after it: the sink's destructor, too, has to
        // cope with the pair being gone.
        std::unique_ptr<EventSink> kept;
        int events = 0;
        auto pair = std::make_unique<MessengerPair>(loop.poster());
        EventSubscription subscription(pair->appEnd(), "e");
        {
            // Only the channel ends with this scope. The pair and the subscription stay alive, so
            // a late event would have somewhere to go if the sink still sent it.
            EventChannel channel(pair->hostEnd(), "e");
            channel.setStreamHandler(std::make_unique<Keeper>(&kept));
            subscription.listen({[&](const Value &) { ++events; }, {}, {}});
            loop.drain();
            QVERIFY(kept);
        }
        kept->success(Value("late"));
        loop.drain();
        QCOMPARE(events, 0);
    }
};

#include "zivra_test_main.h"
// No application object is needed, since FakeLoop::drain() runs the queued tasks. The moc output
// is included last because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestChannels)
#include "tst_channels.moc"
