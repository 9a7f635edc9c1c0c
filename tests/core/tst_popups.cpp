/*
 * Drives the popup service against a real state::Overlay and checks what a view would be handed.
 * The popup tests call free functions such as showErrorAlert, which reach the service that init()
 * registers as the instance, and then read the properties and presentation of the newest overlay
 * entry. The outcome of a popup comes back through the coroutine task of the call, which watch()
 * turns into a record the tests can poll while the event loop runs. Overlay, palette, theme and
 * service are rebuilt around each test, but the theme state sits in a singleton that init() has to
 * put back to Light.
 */
#include "api_response.h"
#include "app_theme.h"
#include "popup_service.h"
#include "fakes/core_fakes.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTest>

using namespace zivra;

namespace {

// Starts a popup task and keeps what it completes with.
struct Watch
{
    bool done = false;
    // Starts as a valid value on purpose: a popup that completes with an empty QVariant can then
    // be told from one that has not completed, as alertClosesLoadingFirst() does.
    QVariant result = QStringLiteral("unset");
};

// The watch is shared with the coroutine: a popup left open by a test
// completes later, when the service goes, after the test's locals are gone.
QCoro::Task<> watchTask(QCoro::Task<QVariant> task, std::shared_ptr<Watch> w)
{
    w->result = co_await std::move(task);
    // Set last, so a test that sees done can already read the final result.
    w->done = true;
}

std::shared_ptr<Watch> watch(QCoro::Task<QVariant> task)
{
    auto w = std::make_shared<Watch>();
    // The returned task is dropped. A QCoro task starts running at the call and goes on without
    // its handle, so the coroutine either finishes here or stays suspended until the popup
    // completes.
    watchTask(std::move(task), w);
    return w;
}

} // namespace

class TestPopups : public QObject
{
    Q_OBJECT

    std::unique_ptr<state::Overlay> overlay;
    std::unique_ptr<KitPalette> theme;
    std::unique_ptr<AppTheme> appTheme; // feeds `theme`
    fakes::FakeRefreshEvents popupEvents; // outlives the service
    std::unique_ptr<PopupService> service;

    // The newest entry is the last in the list. Most callers use the pointer without a null check,
    // so they need a popup open at that point.
    state::OverlayEntry *top() const
    {
        return overlay->entries().isEmpty() ? nullptr : overlay->entries().last();
    }

private Q_SLOTS:
    void init()
    {
        buildInitialThemes();
        // Dark rows in barrier() and darkBarrierIsFaint() leave the singleton on Dark. It is set
        // back before AppTheme is built, so that each test starts from the light palette.
        AppThemeSettings::instance().state = ThemeState::Light;
        overlay = std::make_unique<state::Overlay>();
        theme = std::make_unique<KitPalette>(nullptr);
        appTheme = std::make_unique<AppTheme>(*theme);
        service = std::make_unique<PopupService>(overlay.get(), QUrl("qrc:/d.qml"), QUrl("qrc:/s.qml"), theme.get(),
                                                    popupEvents);
        // The free functions take no service argument, so this must happen before a test calls one
        // of them.
        PopupService::setInstance(service.get());
    }
    void cleanup()
    {
        // Reverse order of init(): the service was given the overlay and palette as raw pointers,
        // and AppTheme holds on to the palette by reference, so the users go before what they use.
        service.reset();
        appTheme.reset();
        theme.reset();
        overlay.reset();
    }

    void alertClosesLoadingFirst()
    {
        auto loading = watch(showPleaseWait());
        QVERIFY(isPopupOpen());
        QCOMPARE(top()->properties().value("message").toString(), QStringLiteral("please_wait"));
        QCOMPARE(top()->properties().value("kind").toString(), QStringLiteral("LOADING"));
        auto alert = watch(showErrorAlert("Unknown error"));
        QTRY_VERIFY(loading->done);
        // The loading popup was closed by the alert and not answered, so its waiter gets an empty
        // value in place of the initial "unset".
        QVERIFY(!loading->result.isValid());
        QVERIFY(!alert->done);
        QCOMPARE(overlay->entries().size(), 1);
        QCOMPARE(top()->properties().value("kind").toString(), QStringLiteral("ERROR"));
    }

    void closePopupsCompletesOnce()
    {
        auto alert = watch(showErrorAlert("x"));
        // The argument becomes the result of the open popup's task.
        closePopups(QStringLiteral("answer"));
        QTRY_VERIFY(alert->done);
        QCOMPARE(alert->result.toString(), QStringLiteral("answer"));
        QVERIFY(!isPopupOpen());
        QVERIFY(overlay->entries().isEmpty());
        closePopups(QStringLiteral("again")); // nothing open: nothing happens
        QCOMPARE(alert->result.toString(), QStringLiteral("answer"));
    }

    void defaultCloseTextIsClose()
    {
        auto alert = watch(showErrorAlert("x"));
        QCOMPARE(top()->properties().value("closeText").toString(), QStringLiteral("Close"));
        // With no confirm text given, the view gets an empty string for it, while the close text
        // falls back to a default.
        QVERIFY(top()->properties().value("confirmText").toString().isEmpty());
    }

    void confirmRunsCallbackAndCloses_data()
    {
        QTest::addColumn<bool>("closeOnConfirm");
        QTest::newRow("closes") << true;
        QTest::newRow("stays open") << false;
    }
    void confirmRunsCallbackAndCloses()
    {
        QFETCH(bool, closeOnConfirm);
        int calls = 0;
        AlertOptions options;
        options.confirmText = "Yes";
        options.closeOnConfirm = closeOnConfirm;
        // The counter is captured by reference, and the value returned here should become the
        // popup's result when the confirm closes it.
        options.onConfirm = [&calls]() -> QCoro::Task<QVariant> {
            ++calls;
            co_return QVariant(7);
        };
        auto alert = watch(showErrorAlert("sure?", options));
        QCOMPARE(top()->properties().value("confirmText").toString(), QStringLiteral("Yes"));
        service->confirmPressed(top());
        // Checked without waiting: confirmPressed() must have entered the callback by the time it
        // returns.
        QCOMPARE(calls, 1);
        // The "stays open" row has to show that nothing happens, which cannot be polled for. One
        // turn of the event loop gives a queued completion its chance before the state is
        // compared.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // For "closes" this expects done true and no popup open; for "stays open" it expects done
        // false and the popup still there.
        QCOMPARE(alert->done, closeOnConfirm);
        QCOMPARE(isPopupOpen(), !closeOnConfirm);
        if (closeOnConfirm)
            QCOMPARE(alert->result.toInt(), 7);
        else
            closePopups(); // the caller closes it
        QVERIFY(!isPopupOpen());
    }

    void failingActionClosesAndShowsTheFailure()
    {
        AlertOptions options;
        options.confirmText = "Yes";
        options.closeOnConfirm = false; // even a popup meant to stay open
        options.onConfirm = []() -> QCoro::Task<QVariant> {
            throw std::runtime_error("no connection");
            // Not reached, but needed: co_return makes the lambda a coroutine, so the exception is
            // kept in its task and thrown where that is awaited. Without it the lambda would throw
            // straight out of the call.
            co_return QVariant();
        };
        auto alert = watch(showErrorAlert("sure?", options));
        // Kept to tell the two popups apart. After the press it is only compared, not
        // dereferenced, since its entry has been closed.
        state::OverlayEntry *asked = top();
        service->confirmPressed(asked);
        QTRY_VERIFY(alert->done);
        QVERIFY(isPopupOpen());
        QVERIFY(top() != asked);
        // The user sees the general text, not the exception's own "no connection".
        QCOMPARE(top()->properties().value("message").toString(), QStringLiteral("Unknown error"));
        QCOMPARE(overlay->entries().size(), 1);
    }

    // Pressing close runs onClose, and the value of its task becomes the popup's result.
    void closeButtonGivesOnCloseValue()
    {
        AlertOptions options;
        options.onClose = []() -> QCoro::Task<QVariant> { co_return QVariant(QStringLiteral("closed")); };
        auto alert = watch(showCustomAlert(options));
        QCOMPARE(top()->properties().value("kind").toString(), QStringLiteral("CUSTOM"));
        service->closePressed(top());
        QTRY_VERIFY(alert->done);
        QCOMPARE(alert->result.toString(), QStringLiteral("closed"));
    }

    void sheetsUseTheSheetView()
    {
        OverlayMessage m;
        m.kind = DialogKind::BOTTOMSHEET;
        auto w = watch(showOverlayMessage(m));
        QCOMPARE(top()->kind(), state::OverlayEntry::BottomSheet);
        // The second URL given to the service in init() is the sheet view; the message kind alone
        // selects it over the first one.
        QCOMPARE(top()->component(), QUrl("qrc:/s.qml"));
    }

    void bottomSheetDialogFillsTheSheet()
    {
        BottomSheetOptions options;
        options.title = QUrl("qrc:/title.qml");
        options.confirmText = QStringLiteral("Choose");
        options.extra = QUrl("qrc:/add.qml");
        // Both property maps are passed on nested under their own keys, so "label" and "rows" are
        // not mixed with the sheet's own properties.
        options.extraProperties = {{"label", "Add"}};
        options.contentProperties = {{"rows", 3}};
        auto w = watch(showBottomSheetDialog(QUrl("qrc:/list.qml"), options));
        QCOMPARE(top()->kind(), state::OverlayEntry::BottomSheet);
        const QVariantMap p = top()->properties();
        QCOMPARE(p.value("kind").toString(), QStringLiteral("BOTTOMSHEET"));
        // The content view stands in the message's place.
        QVERIFY(p.value("message").toString().isEmpty());
        QCOMPARE(p.value("content").toUrl(), QUrl("qrc:/list.qml"));
        QCOMPARE(p.value("contentProperties").toMap().value("rows").toInt(), 3);
        QCOMPARE(p.value("header").toUrl(), QUrl("qrc:/title.qml"));
        QCOMPARE(p.value("extra").toUrl(), QUrl("qrc:/add.qml"));
        QCOMPARE(p.value("extraProperties").toMap().value("label").toString(), QStringLiteral("Add"));
        QCOMPARE(p.value("confirmText").toString(), QStringLiteral("Choose"));
        // Not set in the options, so the default is filled in here just as for an alert.
        QCOMPARE(p.value("closeText").toString(), QStringLiteral("Close"));
        // Sheets opened this way can be dismissed unless the options say otherwise, whereas
        // showOverlayMessage() in barrier() gives false.
        QCOMPARE(top()->presentation().value("dismissible").toBool(), true);
    }

    void bottomSheetDialogCanRefuseTheOutsideTap()
    {
        BottomSheetOptions options;
        options.dismissible = false;
        bool closed = false;
        options.onClose = [&closed]() -> QCoro::Task<QVariant> {
            closed = true;
            co_return QStringLiteral("closed");
        };
        auto w = watch(showBottomSheetDialog(QUrl("qrc:/list.qml"), options));
        QCOMPARE(top()->presentation().value("dismissible").toBool(), false);
        // No extra view: the dialog views never get the property.
        QVERIFY(!top()->properties().contains("extra"));
        // Refusing the outside tap leaves the close button working: it still runs onClose and
        // completes the task with its value.
        service->closePressed(top());
        QTRY_VERIFY(w->done);
        QVERIFY(closed);
        QCOMPARE(w->result.toString(), QStringLiteral("closed"));
    }

    void infoDialogDefaultsToClose()
    {
        auto w = watch(showInfoDialog(QStringLiteral("Please update the app to last version to use this service!")));
        QCOMPARE(top()->properties().value("kind").toString(), QStringLiteral("INFO"));
        QCOMPARE(top()->properties().value("closeText").toString(), QStringLiteral("Close"));
        QCOMPARE(top()->presentation().value("dismissible").toBool(), true);
    }

    void barrier_data()
    {
        // The kind travels as an int and is cast back to DialogKind in barrier().
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("barrier");
        // Black at alpha 0x8A, which is 138 of 255 or about 54 percent.
        QColor lightBarrier(0, 0, 0, 0x8A);
        QTest::newRow("light error") << int(DialogKind::ERROR) << false << lightBarrier;
        QTest::newRow("disable is clear") << int(DialogKind::DISABLE) << false << QColor(Qt::transparent);
        QTest::newRow("dark disable is clear") << int(DialogKind::DISABLE) << true << QColor(Qt::transparent);
    }
    void barrier()
    {
        QFETCH(int, kind);
        QFETCH(bool, dark);
        QFETCH(QColor, barrier);
        AppThemeSettings::instance().state = dark ? ThemeState::Dark : ThemeState::Light;
        // init() built the theme under Light, so changing the singleton is not enough: refresh()
        // brings the new state into the palette that the service was given.
        appTheme->refresh();
        OverlayMessage m;
        m.kind = DialogKind(kind);
        auto w = watch(showOverlayMessage(m));
        QCOMPARE(top()->presentation().value("barrierColor").value<QColor>(), barrier);
        QCOMPARE(top()->presentation().value("dismissible").toBool(), false);
    }

    void darkBarrierIsFaint()
    {
        AppThemeSettings::instance().state = ThemeState::Dark;
        appTheme->refresh();
        auto w = watch(showErrorAlert("x"));
        const QColor c = top()->presentation().value("barrierColor").value<QColor>();
        // The tolerance leaves room for rounding of the alpha: 0.02 of 255 is 5.1, and the whole
        // steps 3 to 7 fall inside the limits.
        QVERIFY(qAbs(c.alphaF() - 0.02f) < 0.01f);
    }

    // Every kind of overlay entry goes through the service: the lock screen
    // closes whatever is open but its own messages, and refuses new ones
    // while it is up.
    void lockClosesAndRefusesEveryEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("alert") << "alert";
        QTest::newRow("view") << "view";
        QTest::newRow("snack bar") << "snack";
        QTest::newRow("message bar") << "bar";
    }
    void lockClosesAndRefusesEveryEntry()
    {
        QFETCH(QString, kind);
        // Tries to open one entry of the row's kind and returns it only if it really appeared.
        // Comparing with the entry that was on top before keeps an older one from passing as new,
        // and a refused call gives null.
        const auto show = [this, kind]() -> state::OverlayEntry * {
            state::OverlayEntry *before = top();
            if (kind == "alert")
                watch(showErrorAlert("x"));
            else if (kind == "view")
                showOverlayWidget(QUrl("qrc:/v.qml"));
            else if (kind == "snack")
                service->showSnackBar(QUrl("qrc:/snack.qml"), {}, 60000);
            else
                service->showMessageBar(QUrl("qrc:/bar.qml"), {}, 500);
            state::OverlayEntry *now = top();
            return now && now != before && !now->isClosed() ? now : nullptr;
        };
        // Closing may delete the entry. The QPointer then turns null instead of dangling, so the
        // check after the lock accepts both a deleted entry and one marked closed.
        QPointer<state::OverlayEntry> shown = show();
        QVERIFY(shown);
        service->setLockShown(true);
        QVERIFY(shown.isNull() || shown->isClosed());
        QVERIFY(overlay->entries().isEmpty());
        // While it is up nothing new shows...
        QVERIFY(!show());
        QVERIFY(overlay->entries().isEmpty());
        // ...but the lock's own message.
        AlertOptions own;
        own.overLock = true;
        auto lockOwn = watch(showErrorAlert("Pin", own));
        QCOMPARE(overlay->entries().size(), 1);
        QVERIFY(!lockOwn->done);
        // Unlocked, the kind shows again.
        service->setLockShown(false);
        // The "Pin" alert may still be on top here; show() compares against it, so only a further
        // entry counts.
        QVERIFY(show());
    }

    void notMountedCompletesAtOnce()
    {
        service->setOverlay(nullptr);
        auto w = watch(showErrorAlert("x"));
        // No QTRY here: without an overlay the task must finish inside the call, before the event
        // loop runs, and with an empty result.
        QVERIFY(w->done);
        QVERIFY(!w->result.isValid());
        QVERIFY(!isPopupOpen());
    }

    // A popup opened as soon as the previous one closes (from the awaited
    // result, or from a handler of the close) is the open popup: it is in
    // the list, and the next close reaches it.
    void popupOpenedOnCloseStaysClosable_data()
    {
        QTest::addColumn<bool>("fromResult");
        QTest::newRow("after the awaited result") << true;
        QTest::newRow("from the close's own signal") << false;
    }
    void popupOpenedOnCloseStaysClosable()
    {
        QFETCH(bool, fromResult);
        // A shared slot that is empty until the second popup is opened. The coroutine or the
        // signal handler fills it, and the test polls it.
        auto second = std::make_shared<std::shared_ptr<Watch>>();
        auto first = std::make_shared<Watch>();
        QMetaObject::Connection opener;
        if (fromResult) {
            // State is passed as parameters, not captured: parameters are copied into the
            // coroutine's frame, while captures would live in the temporary lambda, which is gone
            // once this statement ends and the coroutine is still waiting.
            [](std::shared_ptr<Watch> w, std::shared_ptr<std::shared_ptr<Watch>> next) -> QCoro::Task<> {
                w->result = co_await showErrorAlert("first");
                w->done = true;
                *next = watch(showErrorAlert("second"));
            }(first, second);
        } else {
            first = watch(showErrorAlert("first"));
            opener = connect(service.get(), &PopupService::popupOpenChanged, this, [this, second] {
                // The signal can also report an opening, so only the closed state counts. The
                // check of the slot stops the handler from opening another popup after the second
                // one.
                if (!isPopupOpen() && !*second)
                    *second = watch(showErrorAlert("second"));
            });
        }
        QCOMPARE(overlay->entries().size(), 1);
        closePopups(QStringLiteral("one"));
        QTRY_VERIFY(*second);
        // In the awaited row the connection was never made, and disconnecting an empty one does
        // nothing.
        disconnect(opener);
        // Polled separately, because the signal handler can open the second popup before the first
        // one's waiter has resumed.
        QTRY_VERIFY(first->done);
        QCOMPARE(first->result.toString(), QStringLiteral("one"));
        QVERIFY(isPopupOpen());
        QCOMPARE(overlay->entries().size(), 1);
        QCOMPARE(top()->properties().value("message").toString(), QStringLiteral("second"));
        // This is the point of the test: the close must find "second", not the popup that made way
        // for it.
        closePopups(QStringLiteral("two"));
        QTRY_VERIFY((*second)->done);
        QCOMPARE((*second)->result.toString(), QStringLiteral("two"));
        QVERIFY(!isPopupOpen());
        QVERIFY(overlay->entries().isEmpty());
    }

    // The close of a popup never runs its waiter inside the closing call.
    void waitersResumeAfterTheClose()
    {
        auto alert = watch(showErrorAlert("x"));
        closePopups(QStringLiteral("later"));
        // The event loop has not run since closePopups(), so done must still be false. QTRY_VERIFY
        // then runs the loop and lets the queued waiter finish.
        QVERIFY(!alert->done);
        QTRY_VERIFY(alert->done);
        QCOMPARE(alert->result.toString(), QStringLiteral("later"));
    }

    void apiErrorMessage_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected");
        // The title is trimmed and its character reference decoded, and the code "X1" does not
        // show up in the text.
        QTest::newRow("title with reference") << R"({"status":{"message":{"title":"  Tom &amp; Jerry ","code":"X1"}}})"
                                              << "Tom & Jerry";
        // Several messages are joined with line breaks, in their order.
        QTest::newRow("messages") << R"({"messages":["a","b"]})" << "a\nb";
        QTest::newRow("empty") << "{}" << "Unknown error";
    }
    void apiErrorMessage()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        // The zivra:: prefix is needed, as the test method of the same name hides the free
        // function inside this class.
        QCOMPARE(zivra::apiErrorMessage(ApiResponse::parse(reply)), expected);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestPopups)
#include "tst_popups.moc"
