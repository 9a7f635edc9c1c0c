/*
 * Checks the controller registry and the overlay, each test on a fresh instance of its own.
 * Controllers are registered under a class name plus tag, either ready made or as a factory that
 * runs at the first find, and an owner number lets entries be removed together. The journal,
 * cleared before each test, shows when a controller really started and closed. The overlay tests
 * follow entries from opening to closing through their waiter, the model's row signals and the
 * snack bar that goes away by itself.
 */
#include "test_controllers.h"

#include "state/overlay.h"
#include "state/registry.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace state;

class TestRegistry : public QObject
{
    Q_OBJECT

    QStringList journal;
    // Entries put in under this class name are the ones that find<ProbeController>() looks up.
    const QByteArray probe = ProbeController::staticMetaObject.className();

    ControllerFactory factory(const QString &name)
    {
        // Nothing is made here: the registry calls the lambda later, so a "start" line in the
        // journal marks the moment of creation.
        return [this, name] { return new ProbeController(&journal, name); };
    }

private Q_SLOTS:
    void init() { journal.clear(); }

    void putStartsAndKeepsFirst()
    {
        ControllerRegistry registry;
        QVERIFY(registry.put(probe, {}, new ProbeController(&journal, "a")));
        auto *second = new ProbeController(&journal, "b");
        // A refused put leaves the controller with the caller, who has to delete it. It was never
        // started either, so the journal holds only "start a".
        QVERIFY(!registry.put(probe, {}, second));
        delete second;
        QCOMPARE(registry.find<ProbeController>()->name(), QStringLiteral("a"));
        QCOMPARE(journal, QStringList{"start a"});
    }

    void lazyPutLeavesExistingEntry_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open owner keeps its controller") << false << "first";
        QTest::newRow("leaving owner gives way") << true << "second";
    }
    void lazyPutLeavesExistingEntry()
    {
        QFETCH(bool, leaving);
        QFETCH(QString, expected);
        ControllerRegistry registry;
        QVERIFY(registry.lazyPut(probe, {}, factory("first"), 1));
        // Makes the first controller, so the second lazyPut meets a living one and not just an
        // unused factory.
        QVERIFY(registry.find(probe));
        if (leaving)
            registry.markLeaving(1);
        // The result tells whether the new factory was accepted, which happens only when owner 1
        // was marked as leaving.
        QCOMPARE(registry.lazyPut(probe, {}, factory("second"), 2), leaving);
        QCOMPARE(registry.find<ProbeController>()->name(), expected);
    }

    void typeAndTagAreSeparateKeys()
    {
        ControllerRegistry registry;
        registry.lazyPut(probe, {}, factory("plain"));
        registry.lazyPut(probe, "x", factory("tagged"));
        QCOMPARE(registry.find<ProbeController>()->name(), QStringLiteral("plain"));
        QCOMPARE(registry.find<ProbeController>("x")->name(), QStringLiteral("tagged"));
        QVERIFY(!registry.find<OtherController>());
        // An unknown tag finds nothing; there is no falling back to the untagged entry.
        QVERIFY(!registry.find<ProbeController>("y"));
    }

    void permanentSurvivesOwnerRemoval()
    {
        ControllerRegistry registry;
        registry.put(probe, {}, new ProbeController(&journal, "forever"), true);
        registry.lazyPut(OtherController::staticMetaObject.className(), {},
                         [] { return new OtherController; }, 5);
        // Only the lazy entry was registered under owner 5, so it goes while the permanent one
        // stays.
        registry.removeOwnedBy(5);
        QVERIFY(registry.isRegistered(probe));
        QVERIFY(!registry.isRegistered(OtherController::staticMetaObject.className()));
    }

    void removeClosesOnceAndOnlyCreated()
    {
        ControllerRegistry registry;
        registry.lazyPut(probe, {}, factory("never made"), 3);
        registry.removeOwnedBy(3);
        QVERIFY(journal.isEmpty()); // nothing was made, nothing to close
        registry.lazyPut(probe, {}, factory("made"), 3);
        registry.find(probe);
        QSignalSpy removed(&registry, &ControllerRegistry::removed);
        QVERIFY(registry.remove(probe));
        // The second removal finds nothing, returns false and sends no signal, so the count below
        // stays at 1.
        QVERIFY(!registry.remove(probe));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(journal, (QStringList{"start made", "close made"}));
    }

    void overlayEntryClosesOnce()
    {
        Overlay overlay;
        OverlayEntry *entry = overlay.open(OverlayEntry::Dialog, QUrl("qrc:/x.qml"));
        QCOMPARE(overlay.entries().size(), 1);
        QSignalSpy finished(entry, &OverlayEntry::finished);
        QVariant got;
        bool done = false;
        // The lambda keeps its captures in the closure object, so waiter and the locals it refers
        // to must live until the coroutine has finished.
        auto waiter = [&]() -> QCoro::Task<> {
            got = co_await entry->waitForResult();
            done = true;
        };
        // Runs at once up to the co_await, so the waiter is already in place when close is called.
        auto task = waiter();
        entry->close(42);
        // A second close is ignored: no further signal, and the result stays 42.
        entry->close(7);
        QCOMPARE(finished.count(), 1);
        // The waiter resumes from the event loop, not inside close().
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QCOMPARE(got.toInt(), 42);
        QVERIFY(overlay.entries().isEmpty());
    }

    // The layer's model adds and removes one row per entry: the popups
    // already shown keep their delegates when another opens or closes.
    void overlayModelChangesOneRowAtATime()
    {
        Overlay overlay;
        OverlayEntryModel *model = overlay.model();
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        OverlayEntry *dialog = overlay.open(OverlayEntry::Dialog, QUrl("qrc:/d.qml"));
        OverlayEntry *bar = overlay.open(OverlayEntry::SnackBar, QUrl("qrc:/s.qml"));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(inserted.count(), 2);
        // The signal's arguments are parent, first and last row, so this is the first row of the
        // second insertion: the bar was added at row 1, below the dialog.
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        const auto entryAt = [model](int row) {
            return model->data(model->index(row), OverlayEntryModel::EntryRole).value<QObject *>();
        };
        QCOMPARE(entryAt(0), dialog);
        QCOMPARE(entryAt(1), bar);
        dialog->close();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        // With row 0 gone, the bar has moved up from row 1 to row 0.
        QCOMPARE(entryAt(0), bar);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model->roleNames().value(OverlayEntryModel::EntryRole), QByteArray("entry"));
    }

    void snackBarClosesItself()
    {
        Overlay overlay;
        OverlayEntry *entry = overlay.showSnackBar(QUrl("qrc:/s.qml"), {{"text", "hi"}}, 10);
        QCOMPARE(entry->kind(), OverlayEntry::SnackBar);
        // The 2000 ms are only an upper limit; the wait ends as soon as the list is empty.
        QTRY_VERIFY_WITH_TIMEOUT(overlay.entries().isEmpty(), 2000);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
