#include "app_context.h"
#include "app_controller.h"
#include "fakes/core_fakes.h"
#include "app_theme.h"
#include "kit_palette.h"
#include "kit_text.h"
#include "locale_strings.h"
#include "root_app.h"
#include "state/completion.h"
#include "state/router.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace zivra;

class TestRootView : public QObject
{
    Q_OBJECT

    QString assets = QFINDTESTDATA("../../assets");

    struct Fixture
    {
        QQuickWindow window;
        QQmlEngine engine;
        fakes::FakeSessionCheck session;
        fakes::FakeRefreshEvents events;
        std::unique_ptr<RootApp> root;
        state::Completion gate; // the initialiser waits for it
    };

    std::unique_ptr<Fixture> make(std::function<void(AppController *)> flags, bool succeed = true)
    {
        auto f = std::make_unique<Fixture>();
        f->window.resize(1280, 720);
        RootApp::Options options;
        options.window = &f->window;
        options.engine = &f->engine;
        options.assetsDir = assets;
        state::Completion gate = f->gate;
        options.initializer = [flags, succeed, gate](AppController *controller) mutable -> QCoro::Task<bool> {
            co_await gate;
            flags(controller);
            co_return succeed;
        };
        f->root = std::make_unique<RootApp>(options, f->session, f->events);
        return f;
    }

    static QObject *find(const Fixture &f, const char *name)
    {
        return f.root->rootItem()->findChild<QObject *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
        prepareProcessRecords();
        QVERIFY(!assets.isEmpty());
    }

    // The first frame draws the start-up screen's pictures through the app's
    // own provider: no image-format plug-in is opened for it (a picture from
    // a file makes Qt Quick open all of them). Runs first, before any other
    // screen of this process has loaded pictures.
    void startupPicturesNeedNoImagePlugins()
    {
        auto f = make([](AppController *) {});
        bool drawn = false;
        bool kitTypesAtFirstFrame = false;
        QObject receiver;
        connect(&f->window, &QQuickWindow::frameSwapped, &receiver, [&] {
            if (!std::exchange(drawn, true))
                kitTypesAtFirstFrame = qmlTypeId("Zivra.Ui", 1, 0, "KitPalette") >= 0;
        }, Qt::QueuedConnection); // before the root's own reaction: connected first
        QVERIFY(f->root->start());
        f->window.show();
        QTRY_VERIFY(drawn);
        // The kit's module (its types, another read of every static QML
        // plug-in) loads with the frame after the first.
        QVERIFY2(!kitTypesAtFirstFrame, "the start-up screen imports Zivra.Ui");
        auto *screen = qobject_cast<QQuickItem *>(find(*f, "startupScreen"));
        QVERIFY(screen);
        QList<QQuickItem *> pictures;
        for (QQuickItem *item : screen->findChildren<QQuickItem *>())
            if (item->property("sourceSize").isValid() && item->property("status").isValid())
                pictures << item;
        QCOMPARE(pictures.size(), 2);
        for (QQuickItem *picture : pictures) {
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            QCOMPARE(picture->property("source").toUrl().scheme(), QStringLiteral("image"));
            // Drawn at its own proportions when only the height is asked for.
            const QSizeF natural(picture->implicitWidth(), picture->implicitHeight());
            QVERIFY(natural.width() > 0 && natural.height() > 0);
            if (picture->property("sourceSize").toSize().width() <= 0)
                QVERIFY2(natural.width() != natural.height(), "the wide logo was squeezed into a square");
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), "an image-format plug-in was opened for the start-up screen");
        // OpenSSL opens with the session's first cipher or random bytes, not with the application.
        QVERIFY2(!mapped.contains("libcrypto"), "OpenSSL's library is loaded before the first frame");
        // The QR encoder (zxing-cpp) opens with the first code drawn.
        QVERIFY2(!mapped.contains("libZXing"), "zxing-cpp is loaded before the first frame");
    }

    void startupScreenUntilInitialised_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("landing");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fresh profile") << false << true << "/app/privacy";
        QTest::newRow("privacy accepted") << true << true << "/app/landing";
        QTest::newRow("both stored") << true << false << "/app";
    }
    void startupScreenUntilInitialised()
    {
        QFETCH(bool, privacy);
        QFETCH(bool, landing);
        QFETCH(QString, shown);
        LocaleStrings::setCurrent(new LocaleStrings("en"));
        auto f = make([=](AppController *c) {
            c->setPrivacyAgreed(privacy);
            c->setLandingPending(landing);
        });
        QVERIFY(f->root->start());
        f->window.show();
        QTRY_VERIFY(find(*f, "startupScreen"));
        QTRY_VERIFY(find(*f, "startupCaption")); // once the first frame is drawn
        QVERIFY(!find(*f, "shell"));
        QCOMPARE(f->root->router()->depth(), 0);
        f->gate.complete();
        QTRY_VERIFY(find(*f, "shell"));
        QCOMPARE(f->root->router()->currentName(), shown);
        auto *navigator = find(*f, "navigator");
        QVERIFY(navigator);
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);
    }

    // The window's first frame is the start-up screen alone: the session
    // initialiser and the rest of the window (style, shell, overlay) come
    // after it has been drawn.
    void firstFrameBeforeSessionAndShell()
    {
        auto f = std::make_unique<Fixture>();
        f->window.resize(1280, 720);
        bool called = false;
        RootApp::Options options;
        options.window = &f->window;
        options.engine = &f->engine;
        options.assetsDir = assets;
        options.initializer = [&called](AppController *controller) -> QCoro::Task<bool> {
            called = true;
            controller->setPrivacyAgreed(true);
            co_return true;
        };
        f->root = std::make_unique<RootApp>(options, f->session, f->events);

        struct AtFirstFrame
        {
            bool seen = false;
            bool initialiserCalled = false;
            bool frameLoaded = false;
            bool startupShown = false;
            bool captionShown = false;
        } first;
        QObject receiver;
        QMetaObject::Connection once = connect(&f->window, &QQuickWindow::frameSwapped, &receiver, [&] {
            if (std::exchange(first.seen, true))
                return;
            first.initialiserCalled = called;
            first.frameLoaded = find(*f, "shell") || f->root->context()->startupDrawn();
            first.startupShown = find(*f, "startupScreen");
            first.captionShown = find(*f, "startupCaption");
        }, Qt::QueuedConnection); // before the root's own reaction: connected first

        QVERIFY(f->root->start());
        f->window.show();
        QTRY_VERIFY(first.seen);
        QVERIFY(first.startupShown);
        QVERIFY(!first.initialiserCalled);
        QVERIFY(!first.frameLoaded);
        // Text waits for the font list: the caption comes with the next frame.
        QVERIFY(!first.captionShown);
        QTRY_VERIFY(f->root->context()->startupDrawn());
        QTRY_VERIFY(f->root->sessionReady());
        QVERIFY(called);
        QTRY_VERIFY(find(*f, "shell"));
        disconnect(once);
    }

    // Work handed to the root before its first frame runs after it, in
    // order; work handed to it afterwards runs at once.
    void workWaitsForTheFirstFrame()
    {
        auto f = make([](AppController *) {});
        QStringList ran;
        f->root->afterStartupDrawn([&ran] { ran << "first"; });
        QVERIFY(f->root->start());
        f->root->afterStartupDrawn([&ran] { ran << "second"; });
        f->window.show();
        QVERIFY(ran.isEmpty());
        QTRY_COMPARE(ran, QStringList({"first", "second"}));
        f->root->afterStartupDrawn([&ran] { ran << "later"; });
        QCOMPARE(ran.last(), QStringLiteral("later"));
    }

    void failedInitialiserKeepsStartupScreen()
    {
        auto f = make([](AppController *) {}, false);
        QVERIFY(f->root->start());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("start-up screen stays"));
        QTest::qWait(0);
        f->gate.complete();
        // The initialiser resumes from the event loop.
        QCoreApplication::processEvents();
        QVERIFY(!f->root->sessionReady());
        QVERIFY(find(*f, "startupScreen"));
        QCOMPARE(f->root->router()->depth(), 0);
    }

    void lockScreenForLockedSession()
    {
        auto f = make([](AppController *c) {
            c->setPrivacyAgreed(true);
            c->setAuthenticated(true);
        });
        QVERIFY(f->root->start());
        f->gate.complete();
        QTRY_VERIFY(find(*f, "shell"));
        QTRY_VERIFY(find(*f, "lockScreen"));
        f->root->controller()->setLocked(false);
        QTRY_VERIFY(!find(*f, "lockScreen"));
    }

    void coveredPageKeepsItsItem()
    {
        auto f = make([](AppController *c) {
            c->setPrivacyAgreed(true);
            c->setAuthenticated(true);
            c->setLocked(false);
        });
        QVERIFY(f->root->start());
        f->gate.complete();
        QTRY_VERIFY(find(*f, "navigator"));
        auto *navigator = find(*f, "navigator");
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);
        QPointer<QObject> home = navigator->property("currentItem").value<QObject *>();
        QVERIFY(home);
        f->root->router()->push("/app/fx");
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        QVERIFY(home); // still alive underneath
        f->root->router()->back();
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);
        QCOMPARE(navigator->property("currentItem").value<QObject *>(), home.data());
    }

    // A service's picture is tinted only where a colour is asked for: the
    // overlay (and the graphical effects behind it) is made for that icon
    // alone, follows the colour and draws from the icon's own picture.
    void serviceIconTintsOnlyWhenAsked()
    {
        auto f = make([](AppController *) {});
        QVERIFY(f->root->start());
        QQmlComponent component(&f->engine);
        component.setData("import QtQuick\nimport Zivra.Core\n"
                          "Item { property alias plain: plain\n property alias tinted: tinted\n"
                          " ServiceIcon { id: plain; iconText: \"icons/bills.png\" }\n"
                          " ServiceIcon { id: tinted; iconText: \"icons/bills.png\"; filterColor: \"#ff0000\" } }",
                          QUrl());
        std::unique_ptr<QObject> holder(component.create(f->engine.rootContext()));
        QVERIFY2(holder, qPrintable(component.errorString()));
        // A loaded item hangs in its loader's item tree, not its object tree.
        const auto overlays = [](QObject *icon) {
            QList<QObject *> found;
            QList<QQuickItem *> items{qobject_cast<QQuickItem *>(icon)};
            while (!items.isEmpty()) {
                QQuickItem *item = items.takeFirst();
                for (const QMetaObject *type = item->metaObject(); type; type = type->superClass()) {
                    if (QByteArray(type->className()).startsWith("ColorOverlay")) {
                        found << item;
                        break;
                    }
                }
                items << item->childItems();
            }
            return found;
        };
        auto *plain = holder->property("plain").value<QObject *>();
        auto *tinted = holder->property("tinted").value<QObject *>();
        QVERIFY(overlays(plain).isEmpty());
        QTRY_COMPARE(overlays(tinted).size(), 1);
        QObject *overlay = overlays(tinted).constFirst();
        QCOMPARE(overlay->property("color").value<QColor>(), QColor("#ff0000"));
        auto *source = overlay->property("source").value<QQuickItem *>();
        QVERIFY(source);
        QCOMPARE(source->parentItem(), qobject_cast<QQuickItem *>(tinted));
        QVERIFY(!source->isVisible()); // the overlay stands in for it
        tinted->setProperty("filterColor", QColor("#00ff00"));
        QCOMPARE(overlay->property("color").value<QColor>(), QColor("#00ff00"));
        tinted->setProperty("filterColor", QColor(Qt::transparent));
        QTRY_VERIFY(overlays(tinted).isEmpty());
    }

    // Qt's own file dialog reads its labels and buttons from the tables.
    void fileDialogSpeaksTheLanguage()
    {
        LocaleStrings::setCurrent(new LocaleStrings("ar"));
        auto f = make([](AppController *) {});
        QVERIFY(f->root->start());
        QQmlComponent component(&f->engine);
        component.setData("import QtQuick\nimport QtQuick.Dialogs\n"
                          "Item { property alias dialog: picker\n FileDialog { id: picker; fileMode: FileDialog.SaveFile } }",
                          QUrl());
        f->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f->window));
        // In the window before it is complete: the dialog finds its window then.
        std::unique_ptr<QObject> holder(component.beginCreate(f->engine.rootContext()));
        QVERIFY2(holder, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(holder.get());
        item->setParentItem(f->window.contentItem());
        component.completeCreate();
        QObject *dialog = item->property("dialog").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        // The dialog's items hang in the window's overlay: walk the item tree.
        const auto shownTexts = [&f] {
            QStringList texts;
            QList<QQuickItem *> items{f->window.contentItem()};
            while (!items.isEmpty()) {
                QQuickItem *i = items.takeFirst();
                if (!i->isVisible())
                    continue;
                if (i->property("text").isValid())
                    texts << i->property("text").toString();
                items << i->childItems();
            }
            return texts;
        };
        QTRY_VERIFY2(shownTexts().contains(QStringLiteral("اسم الملف")), qPrintable(shownTexts().join(", ")));
        const QStringList texts = shownTexts();
        for (const char *arabic : {"فتح", "إلغاء", "تصفية"})
            QVERIFY2(texts.contains(QString::fromUtf8(arabic)), qPrintable(texts.join(", ")));
        for (const char *english : {"File name", "Open", "Cancel", "Filter"})
            QVERIFY2(!texts.contains(QLatin1String(english)), english);
        QMetaObject::invokeMethod(dialog, "close");
        LocaleStrings::setCurrent(new LocaleStrings("en"));
    }

    // The start-up screen draws in the kit's colours, whichever the theme.
    void startupScreenInKitColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void startupScreenInKitColours()
    {
        QFETCH(bool, dark);
        auto f = make([](AppController *) {});
        QVERIFY(f->root->start());
        f->window.show();
        QTRY_VERIFY(find(*f, "startupCaption"));
        KitPalette *palette = f->root->palette();
        palette->setDark(dark);
        auto *screen = find(*f, "startupScreen");
        QVERIFY(screen);
        QCOMPARE(screen->property("color").value<QColor>(), palette->background());
        auto *caption = find(*f, "startupCaption");
        QCOMPARE(caption->property("color").value<QColor>(), palette->onBackground());
        QCOMPARE(caption->property("font").value<QFont>().family(), palette->fontFamily());
        QStringList logos;
        for (QQuickItem *item : qobject_cast<QQuickItem *>(screen)->findChildren<QQuickItem *>())
            if (item->property("sourceSize").isValid())
                logos << item->property("source").toUrl().toString();
        const QUrl tinted = f->root->context()->tintedAssetUrl("assets/images/icons/logo.svg", palette->primary());
        QVERIFY2(logos.contains(tinted.toString()), qPrintable(logos.join(", ")));
        palette->setDark(false);
    }

    // The tables are parsed with the first text asked for; the caption that
    // asks comes in the language.
    void startupCaptionInTheLanguage()
    {
        QFile table(assets + "/packages/zivra/config/locales/ar.json");
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QString arabic = QJsonDocument::fromJson(table.readAll()).object().value("Provided by").toString();
        QVERIFY(!arabic.isEmpty() && arabic != QLatin1String("Provided by"));
        LocaleStrings::setCurrent(new LocaleStrings("ar"));
        auto f = make([](AppController *) {});
        QVERIFY(f->root->start());
        KitText::instance()->setStrings(LocaleStrings::current()); // as the application connects the kit
        f->window.show();
        QTRY_VERIFY(find(*f, "startupCaption"));
        QCOMPARE(find(*f, "startupCaption")->property("text").toString(), arabic);
        KitText::instance()->setStrings(nullptr);
        LocaleStrings::setCurrent(new LocaleStrings("en"));
    }

    void arabicMirrorsTheWindow()
    {
        LocaleStrings::setCurrent(new LocaleStrings("ar"));
        auto f = make([](AppController *) {});
        QVERIFY(f->root->start());
        QQuickItem *root = f->root->rootItem();
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).read().toBool());
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        LocaleStrings::setCurrent(new LocaleStrings("en"));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
