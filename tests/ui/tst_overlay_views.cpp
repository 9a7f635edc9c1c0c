// The kit's dialogs and sheets as the application shows them: through the
// core's popup service and overlay views, inside the real root view.
#include "app_controller.h"
#include "fakes/core_fakes.h"
#include "event_bus.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "root_app.h"
#include "startup.h"
#include "state/completion.h"

#include <QtCore/QRegularExpression>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

namespace {

// What a test can see of one popup's task after handing it to watch().
struct Watch {
    bool done = false;
    QVariant result;
};

// Shared with the coroutine: a popup still open at the end completes when the service goes.
QCoro::Task<> watchTask(QCoro::Task<QVariant> task, std::shared_ptr<Watch> w)
{
    // The result is stored before done is set, so a test that sees done can read the result.
    w->result = co_await std::move(task);
    w->done = true;
}

std::shared_ptr<Watch> watch(QCoro::Task<QVariant> task)
{
    auto w = std::make_shared<Watch>();
    // The returned task is dropped on purpose: QCoro starts the coroutine at once and lets it run
    // on without its Task, with the shared Watch held in its frame.
    watchTask(std::move(task), w);
    return w;
}

// Walks the visual tree depth first and appends matches to out. A hidden item ends its branch,
// which loses nothing because its children count as hidden too. Parts that exist but are not shown
// therefore count as absent.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

} // namespace

// Each test runs between init, which builds a new window, engine and root view, and cleanup, which
// takes them down. Popups are opened through the free functions, their items are looked up by
// objectName under the root item, and the Watch tells when the popup's task has finished.
class TstOverlayViews : public QObject
{
    Q_OBJECT

    struct Fixture {
        // Members are destroyed in reverse order, so root goes first, before the fakes, the engine
        // and the window it was given.
        QQuickWindow window;
        QQmlEngine engine;
        fakes::FakeSessionCheck session;
        fakes::FakeRefreshEvents events;
        std::unique_ptr<RootApp> root;
    };
    std::unique_ptr<Fixture> f;

    // Searches the tree afresh on each call, which is what lets QTRY_COMPARE poll it while popups
    // come and go.
    QList<QQuickItem *> named(const QString &name) const
    {
        QList<QQuickItem *> items;
        collect(f->root->rootItem(), name, items);
        return items;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded, so it
        // is set once ahead of the tests.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        prepareProcessRecords();
    }

    void init()
    {
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
        f = std::make_unique<Fixture>();
        f->window.resize(1000, 700);
        RootApp::Options options;
        options.window = &f->window;
        options.engine = &f->engine;
        options.assetsDir = QFINDTESTDATA("../../assets");
        // Sets both start-up flags and finishes without suspending; init then waits for
        // sessionReady before a test may open a popup.
        options.initializer = [](AppController *c) -> QCoro::Task<bool> {
            c->setPrivacyAgreed(true);
            c->setLandingPending(false);
            co_return true;
        };
        f->root = std::make_unique<RootApp>(options, f->session, f->events);
        QVERIFY(f->root->start());
        f->window.show();
        QTRY_VERIFY(f->root->sessionReady());
    }

    void cleanup()
    {
        // Closes what a test left open, such as the dialog that stays up after confirm, while the
        // root view still exists.
        closePopups();
        f.reset();
    }

    void errorAlertHasIconAndCornerClose()
    {
        auto alert = watch(showErrorAlert(QStringLiteral("Server is down")));
        QTRY_COMPARE(named(QStringLiteral("dialogCard")).size(), 1);
        QCOMPARE(named(QStringLiteral("kindIcon")).size(), 1);
        // Hidden items are not collected, so zero means that no confirm button is shown.
        QCOMPARE(named(QStringLiteral("confirmButton")).size(), 0);
        const QList<QQuickItem *> close = named(QStringLiteral("cornerClose"));
        QCOMPARE(close.size(), 1);
        // Emits the signal directly, with no mouse event, so the item's position does not matter.
        QMetaObject::invokeMethod(close.first(), "clicked");
        QTRY_VERIFY(alert->done);
        QVERIFY(!isPopupOpen());
        // The popup already counts as closed, but its card may leave the scene a little later,
        // hence the retry.
        QTRY_COMPARE(named(QStringLiteral("dialogCard")).size(), 0);
    }

    void confirmRunsTheActionAndClosesWithItsResult()
    {
        OverlayMessage m;
        m.kind = DialogKind::NORMAL;
        m.message = QStringLiteral("Done");
        m.confirmText = QStringLiteral("OK");
        m.closeText = QStringLiteral("Cancel");
        int runs = 0;
        // The action finishes without suspending, and the value it returns becomes the result of
        // the popup's task.
        m.onConfirm = [&runs]() -> QCoro::Task<QVariant> {
            ++runs;
            co_return QStringLiteral("confirmed");
        };
        auto dialog = watch(showOverlayMessage(m));
        QTRY_COMPARE(named(QStringLiteral("confirmButton")).size(), 1);
        QCOMPARE(named(QStringLiteral("closeButton")).size(), 1);
        QMetaObject::invokeMethod(named(QStringLiteral("confirmButton")).first(), "clicked");
        QTRY_VERIFY(dialog->done);
        QCOMPARE(runs, 1);
        QCOMPARE(dialog->result.toString(), QStringLiteral("confirmed"));
    }

    void keepOpenWhenCloseOnConfirmIsOff()
    {
        OverlayMessage m;
        m.kind = DialogKind::INFO;
        m.message = QStringLiteral("Note");
        m.confirmText = QStringLiteral("OK");
        m.closeOnConfirm = false;
        auto dialog = watch(showOverlayMessage(m));
        QTRY_COMPARE(named(QStringLiteral("confirmButton")).size(), 1);
        QMetaObject::invokeMethod(named(QStringLiteral("confirmButton")).first(), "clicked");
        // There is no change to poll for, so a fixed wait gives an unwanted close the time to show
        // up.
        QTest::qWait(50);
        QVERIFY(!dialog->done);
        QCOMPARE(named(QStringLiteral("dialogCard")).size(), 1);
    }

    // A picker's choice (event 1007) reaches an open dialog or sheet without
    // reopening it; what its content holds of its own stays; other events
    // change nothing.
    void selectionChangeRebuildsTheOpenContent_data()
    {
        // The kind travels as an int and is cast back in the test, so the enum needs no meta-type
        // declaration here.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("card");
        QTest::newRow("dialog") << int(DialogKind::CUSTOM) << QStringLiteral("dialogCard");
        QTest::newRow("sheet") << int(DialogKind::BOTTOMSHEET) << QStringLiteral("sheetCard");
    }

    void selectionChangeRebuildsTheOpenContent()
    {
        QFETCH(int, kind);
        QFETCH(QString, card);
        QString choice = QStringLiteral("Savings");
        OverlayMessage m;
        m.kind = DialogKind(kind);
        m.content = QUrl::fromLocalFile(QFINDTESTDATA("data/ChoiceContent.qml"));
        // A starting value for the content's own state. The test later overwrites it with
        // "edited"; if these properties were applied again on a rebuild, "typed" would come back.
        m.contentProperties = {{QStringLiteral("note"), QStringLiteral("typed")}};
        // The builder reads the local through a reference, so changing choice alters what the next
        // rebuild delivers. The local must outlive the builder's use, and the popup is closed
        // before the test ends.
        m.contentBuilder = [&choice] { return QVariantMap{{QStringLiteral("choice"), choice}}; };
        auto popup = watch(showOverlayMessage(m));
        QTRY_COMPARE(named(QStringLiteral("choiceContent")).size(), 1);
        QQuickItem *content = named(QStringLiteral("choiceContent")).first();
        QCOMPARE(content->property("text").toString(), QStringLiteral("Savings"));
        content->setProperty("note", QStringLiteral("edited"));

        choice = QStringLiteral("Current");
        f->events.broadcast(RefreshCode::NetworkBack);
        // choice has changed by now, so the old text shows that this event did not ask the builder
        // again.
        QCOMPARE(content->property("text").toString(), QStringLiteral("Savings"));
        f->events.broadcast(RefreshCode::SelectionChanged);
        // No retry here: the new value has to arrive within the broadcast call itself.
        QCOMPARE(content->property("text").toString(), QStringLiteral("Current"));
        // The same popup and content item: nothing was reopened or rebuilt anew.
        QCOMPARE(named(QStringLiteral("choiceContent")).size(), 1);
        QCOMPARE(named(QStringLiteral("choiceContent")).first(), content);
        QCOMPARE(content->property("note").toString(), QStringLiteral("edited"));
        QCOMPARE(named(card).size(), 1);
        QVERIFY(!popup->done);
        closePopups();
        QTRY_VERIFY(popup->done);
        // Once closed, a selection reaches no builder.
        choice = QStringLiteral("Gone");
        f->events.broadcast(RefreshCode::SelectionChanged);
    }

    void onePopupAtATime()
    {
        auto wait = watch(showPleaseWait());
        QTRY_COMPARE(named(QStringLiteral("dialogCard")).size(), 1);
        OverlayMessage sheet;
        sheet.kind = DialogKind::BOTTOMSHEET;
        sheet.message = QStringLiteral("Pick one");
        sheet.confirmText = QStringLiteral("Continue");
        auto second = watch(showOverlayMessage(sheet));
        // The loading overlay goes first: its waiter resumes from the event
        // loop, while the sheet that replaced it stays open.
        QTRY_VERIFY(wait->done);
        QVERIFY(!second->done);
        QTRY_COMPARE(named(QStringLiteral("sheetCard")).size(), 1);
        QTRY_COMPARE(named(QStringLiteral("dialogCard")).size(), 0);
        // The dialog card is gone by now, so the first confirm button found is the sheet's. No
        // action is set, and confirming still closes it.
        QMetaObject::invokeMethod(named(QStringLiteral("confirmButton")).first(), "clicked");
        QTRY_VERIFY(second->done);
    }
};

#include "zivra_test_main.h"
// Written out instead of using a QTest macro because the platform and the renderer must be settled
// before the application object and the first window exist.
int main(int argc, char **argv)
{
    // The platform plugin is picked when QGuiApplication is constructed. A value already in the
    // environment wins over offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Software rendering needs no GPU, and the choice must be made before a Qt Quick window is
    // created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // Declared after the application so that it is destroyed before it.
    TstOverlayViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overlay_views.moc"
