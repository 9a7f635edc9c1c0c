// The application's end of the cloud core channel: initializeApp reaches the
// plug-in with the options, and an error reply or a missing plug-in fails.
#include "cloud_core.h"
#include "cloud_core_client.h"
#include "cloud_core_plugin.h"
#include "engine/channels.h"
#include "engine/embedding.h"
#include "engine/messenger_pair.h"
#include "fake_loop.h"

#include <QCoreApplication>
#include <QTest>

using namespace engine;

namespace {

// The messenger is borrowed, not owned, so the MessengerPair behind it has to outlive the
// registrar. The tests get this by declaring the pair first, as locals are destroyed in reverse
// order.
class FakeRegistrar : public PluginRegistrar
{
public:
    explicit FakeRegistrar(BinaryMessenger *messenger) : m_messenger(messenger) {}
    // Done here and not left to the base destructor, because by then the overrides of this class
    // can no longer be reached through a virtual call.
    ~FakeRegistrar() override { releasePlugins(); }
    BinaryMessenger *messenger() override { return m_messenger; }
    void *nativeViewWindow() override { return nullptr; }

private:
    BinaryMessenger *m_messenger;
};

cloud::AppOptions sampleOptions()
{
    cloud::AppOptions o;
    o.apiKey = "key-1";
    o.appId = "1:2:windows:3";
    o.messagingSenderId = "2";
    o.projectId = "project-x";
    o.databaseUrl = "https://db.example";
    o.storageBucket = "bucket.example";
    return o;
}

// Turns the asynchronous call into a plain one: starts the coroutine, drains the fake loop so that
// the message and its reply are carried across, and hands back what the coroutine stored. The
// coroutine writes to locals of this function by reference, so it has to finish within drain().
cloud::InitializeOutcome initialize(FakeLoop &loop, BinaryMessenger *appEnd, const std::string &name)
{
    std::optional<cloud::InitializeOutcome> outcome;
    auto task = [&]() -> QCoro::Task<> {
        // Lives in the coroutine's frame, so it is still there when the reply resumes the
        // co_await.
        cloud::CloudCoreClient client(appEnd);
        outcome = co_await client.initializeApp(sampleOptions(), name);
    };
    // A QCoro task starts at once and runs up to its first suspension; the Task object returned
    // can be dropped without cancelling it.
    task();
    loop.drain();
    // If the coroutine never got to its end, outcome is empty and the test sees a failed result
    // instead of reading an empty optional.
    return outcome.value_or(cloud::InitializeOutcome{false, {}, "no answer"});
}

} // namespace

class TestCloudCoreClient : public QObject
{
    Q_OBJECT

private slots:
    void createsTheAppWithTheOptions()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        FakeRegistrar registrar(pair.hostEnd());
        CloudCorePluginRegisterWithRegistrar(&registrar);
        const cloud::InitializeOutcome outcome = initialize(loop, pair.appEnd(), "client-test");
        QVERIFY2(outcome.ok, outcome.error.c_str());
        QCOMPARE(outcome.name, std::string("client-test"));
        // Looks past the reply to the app registered under that name, which shows that the options
        // crossed the channel.
        const cloud::App *app = cloud::App::get("client-test");
        QVERIFY(app);
        QCOMPARE(app->options().projectId, std::string("project-x"));
        QCOMPARE(app->options().apiKey, std::string("key-1"));
        QCOMPARE(app->options().storageBucket, std::string("bucket.example"));
    }

    void errorReplyFails()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        // Takes the plug-in's place on the same channel name. It is a local of the test, so the
        // handler stays set while initialize() drains the loop.
        MethodChannel host(pair.hostEnd(), "plugins.zivra/cloud_core");
        host.setMethodCallHandler([](const MethodCall &, std::unique_ptr<MethodResult> result) {
            result->error("app-invalid", "the project is not configured");
        });
        const cloud::InitializeOutcome outcome = initialize(loop, pair.appEnd(), cloud::kDefaultAppName);
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.error.find("app-invalid") != std::string::npos);
    }

    void missingPluginFails()
    {
        FakeLoop loop;
        MessengerPair pair(loop.poster());
        const cloud::InitializeOutcome outcome = initialize(loop, pair.appEnd(), cloud::kDefaultAppName);
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.empty());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestCloudCoreClient)
#include "tst_cloud_core_client.moc"
