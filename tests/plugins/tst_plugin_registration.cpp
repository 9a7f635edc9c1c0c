// The host registers the fifteen plug-ins in their fixed order, and each one
// answers on its own channel.
#include "plugin_registrant.h"

#include "cloud_core.h"
#include "engine/channels.h"
#include "engine/embedding.h"
#include "engine/messenger_pair.h"
#include "fake_loop.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace engine;

namespace {

// Keeps a bare pointer to the messenger, so it must go before the pair that owns it; FakeEngine
// sees to that.
class FakeRegistrar : public PluginRegistrar
{
public:
    explicit FakeRegistrar(BinaryMessenger *messenger) : m_messenger(messenger) {}
    ~FakeRegistrar() override { releasePlugins(); }
    BinaryMessenger *messenger() override { return m_messenger; }
    void *nativeViewWindow() override { return nullptr; }

private:
    BinaryMessenger *m_messenger;
};

// An engine without a window: it hands out registrars on the host end of a messenger pair, and
// call() plays the application on the other end. Nothing moves between the two until the loop is
// drained.
class FakeEngine : public Engine
{
public:
    FakeLoop loop;
    // Has to stay below loop, whose poster it takes: members are initialised in the order of their
    // declaration.
    MessengerPair pair{loop.poster()};
    std::vector<std::string> asked;
    std::map<std::string, std::unique_ptr<FakeRegistrar>> registrars;

    // Releases the plug-ins while the messenger pair and the loop are still whole.
    ~FakeEngine() override { registrars.clear(); }
    BinaryMessenger *messenger() override { return pair.hostEnd(); }
    // Notes each request, repeated ones included, but makes one registrar per name. fixedOrder()
    // compares this record.
    PluginRegistrar *registrarForPlugin(const std::string &name) override
    {
        asked.push_back(name);
        auto &slot = registrars[name];
        if (!slot)
            slot = std::make_unique<FakeRegistrar>(pair.hostEnd());
        return slot.get();
    }
    void setNextFrameCallback(std::function<void()>) override {}
    void reloadSystemFonts() override {}

    // Sends one method call as the application would and drains the loop, so that the reply is in
    // before the channel object and the captured local go out of scope. If no reply came, a
    // default MethodReply is returned.
    MethodReply call(const std::string &channel, const std::string &method, const Value &arguments = {})
    {
        MethodChannel app(pair.appEnd(), channel);
        std::optional<MethodReply> reply;
        app.invokeMethod(method, arguments, [&](const MethodReply &r) { reply = r; });
        loop.drain();
        return reply.value_or(MethodReply{});
    }
};

} // namespace

class TestPluginRegistration : public QObject
{
    Q_OBJECT

private slots:
    // Registration happens before the window's first frame: the network's
    // backend loads on the first question instead (this runs first).
    void registrationLoadsNoNetworkBackend()
    {
        // Makes sure that nothing loaded a backend before; otherwise the same check after the
        // registration would say nothing about the registration. A loaded backend stays for the
        // process, so this function has to remain the first.
        QVERIFY(!QNetworkInformation::instance());
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        engine.loop.drain();
        QVERIFY(!QNetworkInformation::instance());
    }

    // Registration opens none of the plug-in libraries beside the host; the
    // first message to a channel opens that plug-in's library alone, and the
    // message gets the plug-in's own answer. An event channel's listener may
    // be the first to call.
    void librariesOpenOnTheirChannelsFirstMessage()
    {
        // On Linux this file lists what is mapped into the process, loaded libraries with their
        // paths included, so finding the name there means the library is open. If the file cannot
        // be read, the answer is false.
        const auto mapped = [](const char *name) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
        };
        // These checks are about the whole process, and Qt Test runs the functions in the order of
        // their declaration. A function that calls one of these channels therefore belongs below
        // this one, or its library could already be mapped.
        const char *libraries[] = {"libconnectivity_plugin", "libfile_selector_plugin", "libweb_view_plugin",
                                   "libsecure_storage_plugin", "libtime_zone_plugin", "libgeolocation_plugin",
                                   "liblocal_auth_plugin", "libpermissions_plugin", "libprinting_plugin",
                                   "libsharing_plugin", "libsqruza_plugin", "libsystem_theme_plugin",
                                   "liburl_launcher_plugin"};
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        engine.loop.drain();
        for (const char *library : libraries)
            QVERIFY2(!mapped(library), library);

        // A channel without a handler gives NotImplemented as well, so this reply alone proves
        // little; the mapping checked next shows that the library was opened for it.
        QCOMPARE(int(engine.call("plugins.zivra/time_zone", "anything").kind), int(MethodReply::Kind::NotImplemented));
        QVERIFY(mapped("libtime_zone_plugin"));
        QVERIFY(!mapped("libweb_view_plugin"));
        QVERIFY(!mapped("libconnectivity_plugin"));

        std::vector<Value> events;
        EventSubscription subscription(engine.pair.appEnd(), "plugins.zivra/connectivity/status");
        // Listening is itself a message from the application to the host, so it opens the library
        // before any method call is made. Only the event callback is given; the other two stay
        // empty.
        subscription.listen({[&](const Value &v) { events.push_back(v); }, {}, {}});
        engine.loop.drain();
        QVERIFY(mapped("libconnectivity_plugin"));
        QCOMPARE(events.size(), std::size_t(1));
        // get() returns a pointer that is null when the value holds another type, so this checks
        // that the event is a string.
        QVERIFY(events[0].get<std::string>());
        QCOMPARE(int(engine.call("plugins.zivra/connectivity", "check").kind), int(MethodReply::Kind::Success));
    }

    // Where a plug-in's library is not there, its channels stay unanswered
    // (what the application sees for a missing plug-in), every time, and the
    // plug-ins built into the host still answer.
    void missingLibraryLeavesItsChannelsUnanswered()
    {
        FakeEngine engine;
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // The second argument is the folder where the plug-in libraries are looked for. An empty
        // one makes each of them missing, without touching the real ones.
        RegisterAppPlugins(&engine, empty.path().toStdWString());
        // The second round shows that a failed opening leaves the channel answering the same way
        // the next time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool replied = false;
            // Starts with a byte in it, so that being empty afterwards can only come from the
            // callback.
            Bytes reply{1};
            engine.pair.appEnd()->send("plugins.zivra/web_view", Bytes{7, 9}, [&](const Bytes &r) {
                replied = true;
                reply = r;
            });
            engine.loop.drain();
            QVERIFY(replied);
            QVERIFY(reply.empty());
        }
        // Cloud auth is part of the host itself, so the empty folder does not matter to it.
        QCOMPARE(int(engine.call("plugins.zivra/cloud_auth", "currentUser").kind), int(MethodReply::Kind::Success));
    }

    // The secure store's library (OpenSSL, the secret service) is not loaded
    // by registration, only by the channel's first call, which it then answers;
    // the values written are read back.
    void secureStorageOpensItsLibraryOnFirstCall()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // Set before the library is first opened, so that the store is created in the temporary
        // folder and not among the user's data.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // the key file, not the desktop's secret service
        const auto mapped = [](const char *name) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
        };
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        engine.loop.drain();
        QVERIFY(!mapped("libsecure_storage_backend"));

        const ValueMap written{{Value(std::string("key")), Value(std::string("token"))},
                               {Value(std::string("value")), Value(std::string("v1"))}};
        const MethodReply write = engine.call("plugins.zivra/secure_storage", "write", Value(written));
        QCOMPARE(int(write.kind), int(MethodReply::Kind::Success));
        QVERIFY(mapped("libsecure_storage_backend"));
        // Goes through the channel again with the same key, so the value comes from the store and
        // not from the reply to the write.
        const MethodReply read = engine.call("plugins.zivra/secure_storage", "read",
                                             Value(ValueMap{{Value(std::string("key")), Value(std::string("token"))}}));
        QCOMPARE(int(read.kind), int(MethodReply::Kind::Success));
        const auto *text = read.result.get<std::string>();
        QVERIFY(text);
        QCOMPARE(*text, std::string("v1"));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Confirms that the redirected data folder is in force before the store's file is looked
        // for in it.
        QVERIFY(folder.startsWith(data.path()));
        QVERIFY(QFile::exists(folder + QStringLiteral("/secure_storage/store.bin")));
    }

    // The requests are recorded while RegisterAppPlugins() runs, so no drain is needed. The whole
    // list is compared: a plug-in that is missing, moved or asked for twice makes it differ.
    void fixedOrder()
    {
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        const std::vector<std::string> expected{
            "ConnectivityPlugin", "FileSelectorPlugin", "CloudAuthPlugin",  "CloudCorePlugin",
            "WebViewPlugin",      "SecureStoragePlugin", "TimeZonePlugin",  "GeolocationPlugin",
            "LocalAuthPlugin",    "PermissionsPlugin",  "PrintingPlugin",   "SharingPlugin",
            "SqruzaPlugin",       "SystemThemePlugin",  "UrlLauncherPlugin"};
        QCOMPARE(engine.asked, expected);
    }

    // Lists eleven of the fifteen plug-ins. Connectivity, secure storage, cloud core and cloud
    // auth answer real calls and have functions of their own.
    void placeholdersAnswerNotImplemented_data()
    {
        QTest::addColumn<QString>("channel");
        for (const char *name : {"file_selector", "web_view", "time_zone", "geolocation", "local_auth", "permissions",
                                 "printing", "sharing", "sqruza", "system_theme", "url_launcher"})
            QTest::newRow(name) << QStringLiteral("plugins.zivra/%1").arg(name);
    }

    void placeholdersAnswerNotImplemented()
    {
        QFETCH(QString, channel);
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        // Reaching a handler gives a not-implemented reply; an unknown
        // channel gives the same, so tell them apart through a malformed call.
        bool replied = false;
        Bytes reply;
        // The two bytes are no valid method call. A handler answers them with an encoded error,
        // while a channel without one gives an empty reply, as
        // missingLibraryLeavesItsChannelsUnanswered() shows.
        engine.pair.appEnd()->send(channel.toStdString(), Bytes{7, 9}, [&](const Bytes &r) {
            replied = true;
            reply = r;
        });
        engine.loop.drain();
        QVERIFY(replied);
        const auto decoded = StandardMethodCodec::decodeReply(reply);
        QVERIFY2(decoded && decoded->kind == MethodReply::Kind::Error, "no handler on the channel");
        // With the handler proven above, NotImplemented here is the plug-in's own answer to a
        // method it does not know.
        QCOMPARE(int(engine.call(channel.toStdString(), "anything").kind), int(MethodReply::Kind::NotImplemented));
    }

    // The state depends on the machine running the test, so any of the five known words will do;
    // the event that follows must then repeat the word the check gave.
    void connectivityCheck()
    {
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        const MethodReply reply = engine.call("plugins.zivra/connectivity", "check");
        QCOMPARE(int(reply.kind), int(MethodReply::Kind::Success));
        const auto *status = reply.result.get<std::string>();
        QVERIFY(status);
        const std::vector<std::string> known{"online", "site", "local", "disconnected", "unknown"};
        QVERIFY(std::find(known.begin(), known.end(), *status) != known.end());

        std::vector<Value> events;
        EventSubscription subscription(engine.pair.appEnd(), "plugins.zivra/connectivity/status");
        subscription.listen({[&](const Value &v) { events.push_back(v); }, {}, {}});
        engine.loop.drain();
        QCOMPARE(events.size(), std::size_t(1)); // the current state right away
        QVERIFY(events[0] == Value(*status));
    }

    void cloudCoreKeepsTheDefaultApp()
    {
        // Apps are kept for the whole process, not per engine, so one left by another test would
        // be found by the getApp call below.
        cloud::App::resetAll();
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        QVERIFY(engine.call("plugins.zivra/cloud_core", "getApp").result.isNull());
        const ValueMap options{{"apiKey", "k"}, {"appId", "1:2"}, {"projectId", "p"}};
        // No name is passed, so the app gets the default one, [DEFAULT], which the reply carries
        // along with the options.
        const MethodReply created = engine.call("plugins.zivra/cloud_core", "initializeApp", ValueMap{{"options", options}});
        QCOMPARE(int(created.kind), int(MethodReply::Kind::Success));
        const auto *app = created.result.get<ValueMap>();
        QVERIFY(app);
        QVERIFY(app->at("name") == Value("[DEFAULT]"));
        QVERIFY(app->at("options").get<ValueMap>()->at("projectId") == Value("p"));

        // A second initialisation keeps the first options.
        engine.call("plugins.zivra/cloud_core", "initializeApp", ValueMap{{"options", ValueMap{{"projectId", "other"}}}});
        // The first call set the project to "p" and the second asked for "other"; reading "p"
        // shows that the existing app was kept.
        QCOMPARE(cloud::App::get()->options().projectId, std::string("p"));
        // The argument is a string where a map is expected, and that gives an error reply.
        QCOMPARE(int(engine.call("plugins.zivra/cloud_core", "initializeApp", Value("bad")).kind),
                 int(MethodReply::Kind::Error));
        cloud::App::resetAll();
    }

    // Having no user is a normal answer and not an error: the call succeeds with a null value, and
    // a new listener gets one event that is null too. The count tells that null event apart from
    // no event at all.
    void cloudAuthHasNoUser()
    {
        FakeEngine engine;
        RegisterAppPlugins(&engine);
        const MethodReply reply = engine.call("plugins.zivra/cloud_auth", "currentUser");
        QCOMPARE(int(reply.kind), int(MethodReply::Kind::Success));
        QVERIFY(reply.result.isNull());
        std::vector<Value> states;
        EventSubscription subscription(engine.pair.appEnd(), "plugins.zivra/cloud_auth/state");
        subscription.listen({[&](const Value &v) { states.push_back(v); }, {}, {}});
        engine.loop.drain();
        QCOMPARE(states.size(), std::size_t(1));
        QVERIFY(states[0].isNull());
    }
};

// Creates a QCoreApplication only, as these tests open no window and need no display.
QTEST_GUILESS_MAIN(TestPluginRegistration)
#include "tst_plugin_registration.moc"
