// Outside addresses: which schemes the url_launcher plug-in opens, and the
// application's openExternalLink with its fallback, failure callback and
// error alert.
#include "external_link.h"
#include "popup_service.h"
#include "fakes/core_fakes.h"
#include "app_theme.h"

#include "url_launcher_channel.h"

#include "engine/channels.h"
#include "engine/messenger_pair.h"
#include "fake_loop.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "document_rules.h"

using namespace zivra;

namespace {

// A launcher whose platform can open the addresses it is told, and which
// records what it was asked.
class FakeLauncher : public UrlLauncher
{
public:
    // Addresses are matched as exact text, and by both canLaunch and launch, so a test must list
    // an address spelled just as the application passes it on.
    QStringList openable;
    QStringList asked;
    QStringList launched;
    QStringList modes;

    // The question is noted before it is answered, so asked keeps refused addresses too, in the
    // order they were put.
    QCoro::Task<bool> canLaunch(QString url) override
    {
        asked << url;
        co_return openable.contains(url);
    }
    // launched holds attempts, not successes: an address missing from openable is still recorded
    // here. Each call adds one entry to launched and one to modes, so the same index in both lists
    // belongs to the same call.
    QCoro::Task<bool> launch(QString url, QString mode) override
    {
        launched << url;
        modes << mode;
        co_return openable.contains(url);
    }
};

// Held through a shared pointer by the test, the coroutine and the failure callback, so it stays
// valid whichever of them finishes last.
struct Outcome
{
    bool done = false;
    bool opened = false;
    int failures = 0;
};

// Everything is taken by value because the coroutine can outlive the calling statement: callers
// drop the returned task and watch the outcome instead. done is set last, so once it is true the
// value of opened is final.
QCoro::Task<> run(std::optional<QString> address, ExternalLinkOptions options, std::shared_ptr<Outcome> out)
{
    out->opened = co_await openExternalLink(std::move(address), std::move(options));
    out->done = true;
}

// A data column of type QString cannot say "absent", so the marker text stands for it. An empty
// string stays a present but empty address.
std::optional<QString> optionalText(const QString &text)
{
    return text == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(text);
}

} // namespace

class TestExternalLink : public QObject
{
    Q_OBJECT
    std::unique_ptr<state::Overlay> overlay;
    std::unique_ptr<KitPalette> theme;
    zivra::fakes::FakeRefreshEvents popupEvents; // outlives the service
    std::unique_ptr<PopupService> service;
    std::shared_ptr<FakeLauncher> launcher;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the launcher's lists
    // always start empty. The overlay and theme are built first because the service receives raw
    // pointers to them.
    void init()
    {
        buildInitialThemes();
        overlay = std::make_unique<state::Overlay>();
        theme = std::make_unique<KitPalette>(nullptr);
        service = std::make_unique<PopupService>(overlay.get(), QUrl("qrc:/d.qml"), QUrl("qrc:/s.qml"), theme.get(),
                                                    popupEvents);
        PopupService::setInstance(service.get());
        launcher = std::make_shared<FakeLauncher>();
        setUrlLauncher(launcher);
    }
    void cleanup()
    {
        // The teardown runs against the order of construction: the service goes before the theme
        // and overlay whose raw pointers it was given.
        setUrlLauncher({});
        service.reset();
        theme.reset();
        overlay.reset();
    }

    void pluginSchemes_data();
    void pluginSchemes();
    void pluginRefusesBadCalls();
    void pluginOpensOnlyDocuments();
    void opens_data();
    void opens();
    void failureShowsTheAlert();
    void noLauncherFails();
};

void TestExternalLink::pluginSchemes_data()
{
    // One expected value serves three checks in pluginSchemes: the plug-in's canLaunch, its
    // launch, and the application's own isExternalLinkScheme.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launchable");

    QTest::newRow("https page") << "https://shop.qvz.example/orders/88/done" << true;
    QTest::newRow("http page") << "http://bank.example/help" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://bank.example" << true;
    QTest::newRow("phone number") << "tel:+967777123456" << true;
    QTest::newRow("partner wallet") << "kivapp://pay?invoice=88" << true;
    // Blanks around an address are forgiven, and the address opened is compared with the trimmed
    // text. A blank inside the host, as in the last row, is refused.
    QTest::newRow("surrounding blanks") << "  https://bank.example  " << true;
    // Three slashes leave the host empty and make /etc/passwd the path, so an accepted scheme
    // alone is not enough.
    QTest::newRow("web page without host") << "https:///etc/passwd" << false;
    QTest::newRow("empty phone") << "tel:" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("data text") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("mail") << "mailto:someone@example.com" << false;
    QTest::newRow("other program") << "ssh://host" << false;
    QTest::newRow("relative path") << "/sharing/APPREQ7Q2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not an address") << "https://exa mple.com" << false;
}

void TestExternalLink::pluginSchemes()
{
    QFETCH(QString, url);
    QFETCH(bool, launchable);

    FakeLoop loop;
    engine::MessengerPair pair(loop.poster());
    QList<QUrl> opened;
    // This callback stands in for the desktop and accepts whatever it gets, so a refusal can only
    // come from the plug-in itself.
    plugins::registerUrlLauncher(pair.hostEnd(), [&opened](const QUrl &u) {
        opened << u;
        return true;
    });
    engine::MethodChannel app(pair.appEnd(), plugins::kUrlLauncherChannel);
    // Sends one method with the row's address and drains the loop before looking at the reply. The
    // check macros return from this lambda only: after a failed check the test is marked as
    // failed, but the function below carries on.
    const auto call = [&](const char *method) {
        std::optional<engine::MethodReply> reply;
        engine::ValueMap args;
        args.emplace(engine::Value("url"), engine::Value(url.toStdString()));
        args.emplace(engine::Value("mode"), engine::Value("externalApplication"));
        app.invokeMethod(method, engine::Value(std::move(args)), [&](const engine::MethodReply &r) { reply = r; });
        loop.drain();
        QVERIFY(reply);
        // A refused address is still a successful call whose answer is false; the Error kind is
        // left for malformed calls, as pluginRefusesBadCalls shows.
        QCOMPARE(int(reply->kind), int(engine::MethodReply::Kind::Success));
        const bool *answer = reply->result.get<bool>();
        QVERIFY(answer);
        QCOMPARE(*answer, launchable);
    };
    call("canLaunch");
    QVERIFY(opened.isEmpty()); // asking never opens
    call("launch");
    // The list spans both calls, so a launchable address gives exactly one opening in total and a
    // refused one gives none.
    QCOMPARE(opened.size(), launchable ? 1 : 0);
    if (launchable)
        QCOMPARE(opened.first(), QUrl(url.trimmed()));
    // The application side refuses the same addresses before asking.
    QCOMPARE(isExternalLinkScheme(url), launchable);
}

void TestExternalLink::pluginRefusesBadCalls()
{
    FakeLoop loop;
    engine::MessengerPair pair(loop.poster());
    int opened = 0;
    plugins::registerUrlLauncher(pair.hostEnd(), [&opened](const QUrl &) {
        ++opened;
        return false;
    });
    engine::MethodChannel app(pair.appEnd(), plugins::kUrlLauncherChannel);
    std::optional<engine::MethodReply> reply;
    // The address itself is acceptable; only its shape is wrong, a bare string where the plug-in
    // expects a map.
    app.invokeMethod("launch", engine::Value(std::string("https://bank.example")),
                     [&](const engine::MethodReply &r) { reply = r; });
    loop.drain();
    QCOMPARE(int(reply->kind), int(engine::MethodReply::Kind::Error)); // no argument map
    // Cleared before each further call so that an earlier reply cannot satisfy the next check.
    reply.reset();
    app.invokeMethod("openApp", engine::Value(), [&](const engine::MethodReply &r) { reply = r; });
    loop.drain();
    QCOMPARE(int(reply->kind), int(engine::MethodReply::Kind::NotImplemented));

    // A desktop that does not take the address reports it as not opened.
    engine::ValueMap args;
    // No mode is given here, and the address still reaches the desktop callback.
    args.emplace(engine::Value("url"), engine::Value(std::string("https://bank.example")));
    reply.reset();
    app.invokeMethod("launch", engine::Value(std::move(args)), [&](const engine::MethodReply &r) { reply = r; });
    loop.drain();
    // Counted over all three calls: the malformed one and the unknown method never reached the
    // callback, the last one did.
    QCOMPARE(opened, 1);
    QCOMPARE(*reply->result.get<bool>(), false);
}

void TestExternalLink::opens_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QStringList>("openable");
    QTest::addColumn<QString>("launched"); // what was opened, or "" when nothing
    QTest::addColumn<QStringList>("asked");

    const QString page = QStringLiteral("https://bank.example/help");
    const QString phone = QStringLiteral("tel:8001234");
    QTest::newRow("address opens") << page << "<none>" << QStringList{page} << page << QStringList{page};
    // The phone number is asked about but not launched. Since launched records attempts, the
    // single expected entry also proves that launch is not tried after canLaunch has said no.
    QTest::newRow("phone fails, web fallback opens")
        << phone << page << QStringList{page} << page << QStringList{phone, page};
    QTest::newRow("address preferred over fallback")
        << phone << page << QStringList{phone, page} << phone << QStringList{phone};
    QTest::newRow("no address, fallback opens") << "<none>" << page << QStringList{page} << page << QStringList{page};
    // The fake is told it can open this address, so the failure and the empty asked list can only
    // come from the check made before the launcher.
    QTest::newRow("refused scheme never reaches the launcher")
        << "file:///etc/passwd" << "<none>" << QStringList{QStringLiteral("file:///etc/passwd")} << ""
        << QStringList{};
    QTest::newRow("refused fallback never reaches the launcher")
        << phone << "javascript:alert(1)" << QStringList{QStringLiteral("javascript:alert(1)")} << ""
        << QStringList{phone};
}

void TestExternalLink::opens()
{
    QFETCH(QString, address);
    QFETCH(QString, fallback);
    QFETCH(QStringList, openable);
    QFETCH(QString, launched);
    QFETCH(QStringList, asked);

    launcher->openable = openable;
    auto out = std::make_shared<Outcome>();
    ExternalLinkOptions options;
    options.fallback = optionalText(fallback);
    options.mode = QStringLiteral("inAppWebView");
    // The captured pointer lives in the lambda object, not in the coroutine's frame. The body
    // never suspends, so it is done with the capture before the call returns; a co_await placed
    // before its use would need the lambda to stay alive.
    options.onFail = [out]() -> QCoro::Task<> {
        ++out->failures;
        co_return;
    };
    run(optionalText(address), options, out);
    QTRY_VERIFY(out->done);
    QCOMPARE(out->opened, !launched.isEmpty());
    QCOMPARE(launcher->asked, asked);
    QCOMPARE(launcher->launched, launched.isEmpty() ? QStringList() : QStringList{launched});
    QCOMPARE(out->failures, launched.isEmpty() ? 1 : 0);
    // Selects the rows where the fallback was what opened, for example phone refused and page
    // launched. Rows that open the address itself leave the mode unchecked.
    if (!launched.isEmpty() && launched == fallback && launched != address)
        QCOMPARE(launcher->modes, QStringList{QStringLiteral("inAppWebView")}); // the fallback goes in the given mode
    QVERIFY(!isPopupOpen()); // a failure callback replaces the alert
}

void TestExternalLink::failureShowsTheAlert()
{
    // No address and no fallback.
    auto out = std::make_shared<Outcome>();
    // Default options carry no failure callback, which is what lets the alert appear.
    run(std::nullopt, {}, out);
    QTRY_VERIFY(isPopupOpen());
    QVERIFY(!out->done); // completes when the alert closes
    const state::OverlayEntry *alert = overlay->entries().last();
    QCOMPARE(alert->properties().value("kind").toString(), QStringLiteral("ERROR"));
    QCOMPARE(alert->properties().value("message").toString(),
             QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link"));
    // Closing the popup is what lets the waiting openExternalLink return, after which done turns
    // true.
    closePopups();
    QTRY_VERIFY(out->done);
    QVERIFY(!out->opened);
    QVERIFY(launcher->asked.isEmpty());
}

void TestExternalLink::noLauncherFails()
{
    // Removes the launcher that init installed. The address below has an accepted scheme, so the
    // missing launcher is the only cause of failure.
    setUrlLauncher({});
    auto out = std::make_shared<Outcome>();
    ExternalLinkOptions options;
    options.onFail = [out]() -> QCoro::Task<> {
        ++out->failures;
        co_return;
    };
    run(QStringLiteral("https://bank.example"), options, out);
    QTRY_VERIFY(out->done);
    QVERIFY(!out->opened);
    QCOMPARE(out->failures, 1);
}

#include "zivra_test_main.h"
QTEST_MAIN(TestExternalLink)
// Only the application's own PDF and CSV documents reach the desktop.
void TestExternalLink::pluginOpensOnlyDocuments()
{
    // Switched on before the folder is looked up, since QStandardPaths changes only later lookups,
    // and this test deletes the whole folder at its end.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = plugins::documentsFolderPath();
    QVERIFY(QDir().mkpath(folder));
    QTemporaryDir outside;
    const auto write = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    // Each file breaks at most one rule: a proper document, a wrong type inside the folder, a
    // right type outside it, and a link inside that points outside.
    QVERIFY(write(folder + QStringLiteral("/Statement_CPR_A.pdf")));
    QVERIFY(write(folder + QStringLiteral("/run.sh")));
    QVERIFY(write(outside.filePath(QStringLiteral("other.pdf"))));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("other.pdf")), folder + QStringLiteral("/link.pdf")));

    FakeLoop loop;
    engine::MessengerPair pair(loop.poster());
    QList<QUrl> opened;
    plugins::registerUrlLauncher(pair.hostEnd(), [&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    engine::MethodChannel app(pair.appEnd(), plugins::kUrlLauncherChannel);
    // Returns the plug-in's text answer, or an empty string when the reply holds no text, which
    // matches neither "opened" nor "refused".
    const auto openFile = [&](const QString &path) {
        engine::ValueMap args;
        args.emplace(engine::Value("path"), engine::Value(path.toStdString()));
        QString outcome;
        app.invokeMethod("openFile", engine::Value(std::move(args)), [&](const engine::MethodReply &r) {
            if (const std::string *text = r.result.get<std::string>())
                outcome = QString::fromStdString(*text);
        });
        loop.drain();
        return outcome;
    };
    QCOMPARE(openFile(folder + QStringLiteral("/Statement_CPR_A.pdf")), QStringLiteral("opened"));
    QCOMPARE(openFile(folder + QStringLiteral("/run.sh")), QStringLiteral("refused"));
    QCOMPARE(openFile(outside.filePath(QStringLiteral("other.pdf"))), QStringLiteral("refused"));
    // The path climbs out of the folder and back in before naming the link, so neither the dots
    // nor the link's place inside the folder may get it accepted.
    QCOMPARE(openFile(folder + QStringLiteral("/../documents/link.pdf")), QStringLiteral("refused"));
    QCOMPARE(openFile(folder + QStringLiteral("/missing.pdf")), QStringLiteral("refused"));
    // Five calls, one opening: the four refused paths never reached the desktop callback.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().scheme(), QStringLiteral("file"));
    // Leftovers would disturb the next run, because QFile::link fails when the link's name already
    // exists.
    QDir(folder).removeRecursively();
}

#include "tst_external_link.moc"
