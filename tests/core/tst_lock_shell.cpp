// The lock screen as the application shows it: the real root view and
// shell, the auth pages, the unlock object registered as the application
// registers it; and the 120-second inactivity lock on that registration.
#include "app_auth_services.h"
#include "app_controller.h"
#include "session_lock.h"
#include "app_theme.h"
#include "auth_fakes.h"
#include "auth_root_app.h"
#include "locale_strings.h"
#include "pin_store.h"
#include "popup_service.h"
#include "root_app.h"
#include "startup.h"
#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"
#include "unlock_controller.h"

#include "fakes/core_fakes.h"
#include "manual_scheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)

using namespace zivra;
using namespace zivra::auth;
using zivra::auth::test::AuthRootApp;
using zivra::auth::test::AuthRootOptions;
using zivra::auth::test::startAuthRootApp;

namespace {

struct Shown
{
    bool done = false;
    QVariant result = QStringLiteral("unset");
};

std::shared_ptr<Shown> watch(QCoro::Task<QVariant> task)
{
    auto shown = std::make_shared<Shown>();
    [](QCoro::Task<QVariant> t, std::shared_ptr<Shown> s) -> QCoro::Task<> {
        s->result = co_await std::move(t);
        s->done = true;
    }(std::move(task), shown);
    return shown;
}

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestLockShell : public QObject
{
    Q_OBJECT

    using App = AuthRootApp;

    // A remembered session with the PIN "2468", no biometric device.
    std::unique_ptr<App> start()
    {
        AuthRootOptions options;
        options.signedIn = true;
        options.registerUnlock = true;
        bool stored = false;
        auto app = startAuthRootApp(options, [&stored](AuthRootApp &a) {
            a.auth.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
            stored = QCoro::waitFor(PinStore(a.auth.secure).storePin(QStringLiteral("2468")));
            a.auth.biometrics->available = false;
        });
        return stored ? std::move(app) : nullptr;
    }

    static QQuickItem *item(App &app, const char *name)
    {
        return findShown(app.window.contentItem(), QString::fromLatin1(name));
    }

    static void typeOnLock(App &app, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&app.window, c.toLatin1());
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        prepareProcessRecords();
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
        applyTenantTheme(QStringLiteral("RURE_BU"));
        AppThemeSettings::instance().state = ThemeState::Light;
    }

    // Nothing under the lock takes a click, a key or the focus, and only
    // the lock's own messages show over it.
    void lockScreenTakesAllInput()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_VERIFY(item(*app, "lockScreen"));
        QVERIFY(app->unlock);
        // A page with a button under the lock: the placeholder's back button.
        app->root->router()->push(QStringLiteral("/app/location"));
        QTRY_COMPARE(app->root->router()->depth(), 2);
        QQuickItem *navigator = app->root->rootItem()->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QVERIFY(navigator);
        QQuickItem *page = navigator->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);
        QQuickItem *back = nullptr;
        for (QQuickItem *candidate : page->findChildren<QQuickItem *>()) {
            if (candidate->inherits("QQuickToolButton") && candidate->property("text").toString() == QStringLiteral("\ue5c4"))
                back = candidate;
        }
        QVERIFY(back);
        const QPoint backAt = back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint();

        // A click where the page's back button lies goes nowhere.
        QTest::mouseClick(&app->window, Qt::LeftButton, {}, backAt);
        QTest::qWait(50);
        QCOMPARE(app->root->router()->depth(), 2);
        // Tab never leaves the lock screen.
        QQuickItem *lock = item(*app, "lockScreen");
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(&app->window, Qt::Key_Tab);
            QQuickItem *focused = app->window.activeFocusItem();
            QVERIFY2(!focused || focused == lock || lock->isAncestorOf(focused),
                     qPrintable(QStringLiteral("focus went to ") + QString::fromLatin1(focused->metaObject()->className())));
        }
        // A message from the pages under the lock does not show over it...
        auto fromPage = watch(showErrorAlert(QStringLiteral("Server is not reachable")));
        QTRY_VERIFY(fromPage->done);
        QVERIFY(!fromPage->result.isValid());
        QVERIFY(!isPopupOpen());
        // ...the lock's own does.
        AlertOptions own;
        own.overLock = true;
        auto fromLock = watch(showErrorAlert(QStringLiteral("Pin incorrect"), own));
        QVERIFY(isPopupOpen());
        closePopups();
        QTRY_VERIFY(fromLock->done);
        // A wrong PIN typed into its cells: they empty, say so and keep the
        // keyboard.
        app->unlock->setCode(QString());
        QQuickItem *cells = item(*app, "unlockCells");
        QVERIFY(cells);
        QTest::mouseClick(&app->window, Qt::LeftButton, {},
                          cells->mapToScene(QPointF(cells->width() / 2, cells->height() / 2)).toPoint());
        typeOnLock(*app, QStringLiteral("1111"));
        QTRY_VERIFY(item(*app, "unlockError"));
        QVERIFY(app->unlock->code().isEmpty());
        QCOMPARE(app->root->controller()->locked(), true);
        // The right PIN, typed at once, unlocks, and the page takes clicks again.
        typeOnLock(*app, QStringLiteral("2468"));
        QTRY_VERIFY(!item(*app, "lockScreen"));
        QTRY_VERIFY(item(*app, "navigator"));
        QTRY_VERIFY(back->isVisible());
        QTest::qWait(300); // the page's own transition back into view
        QTest::mouseClick(&app->window, Qt::LeftButton, {},
                          back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        QTRY_COMPARE(app->root->router()->depth(), 1);
    }

    // The card's margins in both directions: the end side is the right in
    // left-to-right and the left in right-to-left, once.
    void bottomCardMirrorsOnce_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::newRow("left to right") << false << false << 0.0 << 1100.0;
        QTest::newRow("right to left") << true << false << 200.0 << 1100.0;
        QTest::newRow("centred, right to left") << true << true << 200.0 << 900.0;
    }
    void bottomCardMirrorsOnce()
    {
        QFETCH(bool, rtl);
        QFETCH(bool, centred);
        QFETCH(double, x);
        QFETCH(double, width);
        auto app = start(); // the card reads the application's theme
        QVERIFY(app);
        QQmlComponent component(&app->engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Zivra.Auth\n"
                                            "Item { property alias card: card; width: 1300; height: 400\n"
                                            "  LayoutMirroring.enabled: ")
                              + (rtl ? "true" : "false")
                              + QByteArrayLiteral("; LayoutMirroring.childrenInherit: true\n"
                                                  "  BottomActionCard { id: card; width: parent.width } }"),
                          QUrl(QStringLiteral("qrc:/test/CardFrame.qml")));
        std::unique_ptr<QObject> frame(component.create());
        QVERIFY2(frame, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(frame.get());
        auto *card = root->property("card").value<QQuickItem *>();
        QVERIFY(card);
        card->setProperty("centred", centred);
        auto *body = card->findChild<QQuickItem *>(QStringLiteral("bottomActionCardBody"));
        QVERIFY(body);
        QTRY_COMPARE(body->x(), x);
        QCOMPARE(body->width(), width);
    }

    // A popup that is open when the lock comes up goes with it.
    void lockClosesOpenPopups()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_VERIFY(item(*app, "lockScreen"));
        app->unlock->setCode(QStringLiteral("2468"));
        QTRY_VERIFY(!item(*app, "lockScreen"));
        auto open = watch(showErrorAlert(QStringLiteral("Unknown error")));
        QVERIFY(isPopupOpen());
        app->root->controller()->setLocked(true);
        QTRY_VERIFY(item(*app, "lockScreen"));
        QTRY_VERIFY(open->done);
        QVERIFY(!isPopupOpen());
    }

    // The pages' own popups live outside the pages (a Controls popup on the
    // window's overlay, a file dialog in a window or popup of its own): the
    // lock closes each of them, a dialog as dismissed, and one that opens
    // while it is up closes at once. Unlocked, they open again.
    void lockClosesThePagesOwnPopups()
    {
        auto app = start();
        QVERIFY(app);
        QTRY_VERIFY(item(*app, "lockScreen"));
        app->unlock->setCode(QStringLiteral("2468"));
        QTRY_VERIFY(!item(*app, "lockScreen"));
        QQuickItem *navigator = app->root->rootItem()->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QVERIFY(navigator);
        QQuickItem *page = navigator->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);

        QQmlComponent component(&app->engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Dialogs\n"
                          "Item {\n"
                          "  id: holder\n"
                          "  property int rejected: 0\n"
                          "  property alias sheet: sheet\n property alias question: question\n"
                          "  property alias menu: menu\n property alias files: files\n"
                          "  Popup { id: sheet; parent: Overlay.overlay; modal: true; width: 200; height: 100\n"
                          "    TextField { objectName: 'sheetField'; width: 180 } }\n"
                          "  Dialog { id: question; title: 'Q'; onRejected: holder.rejected++ }\n"
                          "  Menu { id: menu; MenuItem { text: 'one' } }\n"
                          "  FileDialog { id: files; onRejected: holder.rejected++ }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/tst_lock_shell/Holder.qml")));
        std::unique_ptr<QObject> holder(component.beginCreate(app->engine.rootContext()));
        QVERIFY2(holder, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(holder.get())->setParentItem(page);
        component.completeCreate();
        const auto popup = [&holder](const char *name) { return holder->property(name).value<QObject *>(); };
        const auto visible = [&popup](const char *name) { return popup(name)->property("visible").toBool(); };
        for (const char *name : {"sheet", "question", "menu", "files"})
            QVERIFY(QMetaObject::invokeMethod(popup(name), "open"));
        for (const char *name : {"sheet", "question", "menu", "files"})
            QTRY_VERIFY2(visible(name), name);
        QVERIFY(item(*app, "sheetField"));

        app->root->controller()->setLocked(true);
        QTRY_VERIFY(item(*app, "lockScreen"));
        for (const char *name : {"sheet", "question", "menu", "files"})
            QTRY_VERIFY2(!visible(name), name);
        QCOMPARE(holder->property("rejected").toInt(), 2);
        QTRY_VERIFY(!item(*app, "sheetField"));
        // Opened under the lock, it closes before it takes a key.
        QVERIFY(QMetaObject::invokeMethod(popup("sheet"), "open"));
        QCoreApplication::processEvents();
        QTRY_VERIFY(!visible("sheet"));
        QTRY_VERIFY(!item(*app, "sheetField"));
        QVERIFY(item(*app, "lockScreen"));

        app->unlock->setCode(QStringLiteral("2468"));
        QTRY_VERIFY(!item(*app, "lockScreen"));
        QVERIFY(!visible("sheet"));
        QVERIFY(QMetaObject::invokeMethod(popup("sheet"), "open"));
        QTRY_VERIFY(visible("sheet"));
        QMetaObject::invokeMethod(popup("sheet"), "close");
    }

    // The inactivity lock on the application's own registration: the
    // unlock of this run is forgotten and the PIN (or biometrics) asked for
    // again.
    void inactivityLockAsksAgain_data()
    {
        QTest::addColumn<bool>("biometrics");
        QTest::newRow("PIN only") << false;
        QTest::newRow("biometric device") << true;
    }
    void inactivityLockAsksAgain()
    {
        QFETCH(bool, biometrics);
        test::Fixture f;
        f.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
        QVERIFY(QCoro::waitFor(PinStore(f.secure).storePin(QStringLiteral("2468"))));
        f.biometrics->available = biometrics;
        f.biometrics->accept = false;
        auto context = f.context();

        ManualScheduler scheduler;
        test::FakeApiSession session(*f.api);
        fakes::FakeLockedWindow window;
        state::ControllerRegistry registry;
        auto *controller = new AppController({scheduler, session, window, registry});
        registry.put(controller);
        state::Router router(state::RouteTable(), &registry);
        connectAuthShell(*context, controller, &router);
        UnlockController *unlock = registerUnlockController(context, &registry, controller);
        QCOMPARE(registry.find<SessionLock>(), unlock);
        QTRY_VERIFY(controller->locked());
        QTRY_COMPARE(f.biometrics->prompts, biometrics ? 1 : 0);
        QSignalSpy askForPin(unlock, &UnlockController::focusPinRequested);

        unlock->setCode(QStringLiteral("2468"));
        QTRY_VERIFY(unlock->unlocked());
        QTRY_VERIFY(!controller->locked());

        controller->setPaused(true);
        QTRY_VERIFY(controller->inactivityTimerActive());
        scheduler.advance(AppController::kInactivityMs);
        QVERIFY(controller->locked());
        QTRY_VERIFY(!unlock->unlocked());
        QVERIFY(unlock->code().isEmpty());
        // Asked again, and it stays locked until answered.
        QTRY_COMPARE(f.biometrics->prompts, biometrics ? 2 : 0);
        QTRY_VERIFY(askForPin.count() >= 1);
        QTest::qWait(20);
        QVERIFY(controller->locked());
        unlock->setCode(QStringLiteral("2468"));
        QTRY_VERIFY(!controller->locked());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestLockShell)
#include "tst_lock_shell.moc"
