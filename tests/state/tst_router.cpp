/*
 * Drives the router over small route tables and checks the stack, the controller registry and the
 * journals. A push matches the location, asks the guards, follows their redirects and only then
 * adds a record, whose bindings register factories that make a controller when it is first asked
 * for. When a record leaves, its bindings leave the registry and the controllers that were made
 * are closed. Journals are cleared before each test, so the order of starts, closes and guard
 * questions can be compared exactly.
 */
#include "test_controllers.h"

#include "state/registry.h"
#include "state/router.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

using namespace state;

namespace {

// The factory keeps its own copy of the name but only a pointer to the journal, which must outlive
// each table and controller made from it. An empty tag makes an untagged binding.
ControllerBinding probeBinding(QStringList *journal, const QString &name, const QString &tag = {})
{
    return {ProbeController::staticMetaObject.className(),
            [journal, name] { return new ProbeController(journal, name); }, tag};
}

RouteEntry leaf(const QString &path, QList<ControllerBinding> bindings = {})
{
    RouteEntry entry;
    entry.path = path;
    // The page address follows from the path: "/open" gives "qrc:/page/open.qml".
    entry.page = QUrl(QStringLiteral("qrc:/page") + path + QStringLiteral(".qml"));
    entry.bindings = std::move(bindings);
    return entry;
}

// Turns each notification into a line of text at once, so no record pointer is kept beyond the
// call. The second record may be null, as on the first push, and is then written as "-".
struct Recorder : RouteObserver
{
    QStringList events;
    void didPush(RouteRecord *r, RouteRecord *p) override
    { events << QStringLiteral("push %1 over %2").arg(r->name(), p ? p->name() : QStringLiteral("-")); }
    void didPop(RouteRecord *r, RouteRecord *u) override
    { events << QStringLiteral("pop %1 to %2").arg(r->name(), u ? u->name() : QStringLiteral("-")); }
    void didReplace(RouteRecord *r, RouteRecord *o) override
    { events << QStringLiteral("replace %1 for %2").arg(r->name(), o ? o->name() : QStringLiteral("-")); }
};

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

    QStringList journal;
    // Both guards write here, so the order of questions across guards can be seen.
    QStringList asked;

    // /shop (guard "shop") with child /item/:id, whose own guard is "item",
    // and its grandchild /reviews; /open carries no guard.
    RouteTable makeTable(QMap<QString, QString> shopAnswers = {}, QMap<QString, QString> itemAnswers = {})
    {
        // Child paths are relative to their parent: "/shop", "/item/:id" and "/reviews" join to
        // "/shop/item/:id/reviews".
        RouteEntry reviews = leaf(QStringLiteral("/reviews"), {probeBinding(&journal, QStringLiteral("reviews"))});
        RouteEntry item = leaf(QStringLiteral("/item/:id"), {probeBinding(&journal, QStringLiteral("item"))});
        item.guard = std::make_shared<TableGuard>(QStringLiteral("item"), &asked, itemAnswers);
        // Entries are copied into the parent's list, so an entry must be complete, guard and
        // children included, before its parent takes it. A later change to item would not reach
        // shop.
        item.children = {reviews};
        RouteEntry special = leaf(QStringLiteral("/item/special"));
        RouteEntry shop = leaf(QStringLiteral("/shop"), {probeBinding(&journal, QStringLiteral("shop"))});
        shop.guard = std::make_shared<TableGuard>(QStringLiteral("shop"), &asked, shopAnswers);
        // The fixed path stands after the one with the parameter, so taking the first match in
        // list order would give the wrong route for "/shop/item/special".
        shop.children = {item, special};
        RouteEntry open = leaf(QStringLiteral("/open"));
        RouteEntry tagged = leaf(QStringLiteral("/tagged"), {probeBinding(&journal, QStringLiteral("tagged"), QStringLiteral("t"))});
        return RouteTable({shop, open, tagged});
    }

private Q_SLOTS:
    void init()
    {
        journal.clear();
        asked.clear();
    }

    void matchesPatterns_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QVariantMap>("query");
        QTest::newRow("static") << "/shop" << "/shop" << QVariantMap() << QVariantMap();
        QTest::newRow("parameter") << "/shop/item/42" << "/shop/item/:id" << QVariantMap{{"id", "42"}} << QVariantMap();
        QTest::newRow("fixed beats parameter") << "/shop/item/special" << "/shop/item/special" << QVariantMap() << QVariantMap();
        QTest::newRow("nested below parameter") << "/shop/item/7/reviews" << "/shop/item/:id/reviews"
                                                << QVariantMap{{"id", "7"}} << QVariantMap();
        QTest::newRow("query") << "/open?a=1&b=x%20y" << "/open" << QVariantMap()
                               << QVariantMap{{"a", "1"}, {"b", "x y"}};
        // The path has to be split before it is decoded. Decoding first would turn this into
        // "/shop/item/a/b", one segment too many for the pattern.
        QTest::newRow("encoded parameter") << "/shop/item/a%2Fb" << "/shop/item/:id" << QVariantMap{{"id", "a/b"}} << QVariantMap();
    }
    void matchesPatterns()
    {
        QFETCH(QString, location);
        QFETCH(QString, pattern);
        QFETCH(QVariantMap, params);
        QFETCH(QVariantMap, query);
        const RouteTable table = makeTable();
        const auto match = table.match(location);
        QVERIFY(match);
        // The matched route carries the full joined pattern, not the short path it was declared
        // with.
        QCOMPARE(match->route->path, pattern);
        QCOMPARE(match->params, params);
        QCOMPARE(match->query, query);
        // The name is the location as it was given, query and percent signs included, for example
        // "/open?a=1&b=x%20y".
        QCOMPARE(match->name, location);
    }

    void unknownLocationOpensNothing_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("absent") << "/nowhere";
        // "/open" fits the beginning, but a match has to use up the whole location.
        QTest::newRow("too deep") << "/open/more";
        // "/shop" has no child "/item" without a value, and the parameter may not be left out.
        QTest::newRow("missing parameter") << "/shop/item";
    }
    void unknownLocationOpensNothing()
    {
        QFETCH(QString, location);
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        QSignalSpy unknown(&router, &Router::unknownRoute);
        // A failed push returns -1, leaves the stack as it was and reports the location once.
        QCOMPARE(router.push(location), -1);
        QCOMPARE(router.depth(), 0);
        QCOMPARE(unknown.count(), 1);
    }

    void guardsAskedOwnFirstThenParents()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        // Both guards have empty tables and so raise no objection, which is why the question
        // travels all the way up. An id above 0 means that a record was opened.
        QVERIFY(router.push(QStringLiteral("/shop/item/3/reviews")) > 0);
        // The grandchild has no guard of its own: the item's comes first, then the shop's.
        QCOMPARE(asked, (QStringList{"item:/shop/item/3/reviews", "shop:/shop/item/3/reviews"}));
    }

    void redirectIsGuardedInTurn()
    {
        ControllerRegistry registry;
        // The item guard sends to /shop, whose guard sends on to /open.
        Router router(makeTable({{"/shop", "/open"}}, {{"/shop/item/1", "/shop"}}), &registry);
        // The redirect target is treated as a new location: the shop guard is asked about "/shop",
        // not about the item, and its answer "/open" has no guard left to ask.
        const int id = router.push(QStringLiteral("/shop/item/1"));
        QVERIFY(id > 0);
        QCOMPARE(router.currentName(), QStringLiteral("/open"));
        QCOMPARE(asked, (QStringList{"item:/shop/item/1", "shop:/shop"}));
        // The first answer wins: the shop guard was not asked about the item.
        QVERIFY(journal.isEmpty());
    }

    void redirectCircleOpensNothing()
    {
        ControllerRegistry registry;
        // The two guards send to each other: "/shop" to "/shop/item/1" and back to "/shop". The
        // router has to notice this and give up instead of looping.
        Router router(makeTable({{"/shop", "/shop/item/1"}}, {{"/shop/item/1", "/shop"}}), &registry);
        // Must be announced before the push that causes the warning. The test also fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("go round in a circle"));
        QCOMPARE(router.push(QStringLiteral("/shop")), -1);
        QCOMPARE(router.depth(), 0);
    }

    void bindingIsLazyAndDisposedWithRoute()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        // The last record cannot be popped, so something has to lie below "/shop" for back to work
        // later.
        router.push(QStringLiteral("/open"));
        router.push(QStringLiteral("/shop"));
        const QByteArray type = ProbeController::staticMetaObject.className();
        QVERIFY(registry.isRegistered(type));
        // After the push only the factory is registered; the controller comes to life with the
        // find below.
        QVERIFY(!registry.isCreated(type));
        QVERIFY(journal.isEmpty());
        auto *probe = registry.find<ProbeController>();
        QVERIFY(probe);
        QCOMPARE(probe->name(), QStringLiteral("shop"));
        QCOMPARE(journal, QStringList{"start shop"});
        QPointer<ProbeController> watch(probe);
        QVERIFY(router.back());
        QVERIFY(!registry.isRegistered(type));
        QCOMPARE(journal, (QStringList{"start shop", "close shop"}));
        // Deferred deletes are carried out by the event loop, which does not run here, so they are
        // flushed by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
    }

    void childSharesParentController()
    {
        ControllerRegistry registry;
        // Child and parent bind the same class without a tag, so they compete for one registry
        // key.
        RouteEntry child = leaf(QStringLiteral("/child"), {probeBinding(&journal, QStringLiteral("child"))});
        RouteEntry parent = leaf(QStringLiteral("/parent"), {probeBinding(&journal, QStringLiteral("parent"))});
        parent.children = {child};
        Router router(RouteTable({parent}), &registry);

        router.push(QStringLiteral("/parent"));
        // Asking for it makes the parent's controller, so there is one to share when the child is
        // pushed.
        auto *shared = router.current()->primaryController();
        router.push(QStringLiteral("/parent/child"));
        // The parent's record is still open below, so its entry stays and the child's own factory
        // is passed over.
        QCOMPARE(router.current()->primaryController(), shared);
        QCOMPARE(qobject_cast<ProbeController *>(shared)->name(), QStringLiteral("parent"));
        // Leaving the child keeps the parent's controller.
        router.back();
        QVERIFY(registry.isCreated(ProbeController::staticMetaObject.className()));
        QCOMPARE(journal, QStringList{"start parent"});

        // Opened on its own, the child makes its own.
        router.replaceAll(QStringLiteral("/parent/child"));
        auto *own = qobject_cast<ProbeController *>(router.current()->primaryController());
        QVERIFY(own);
        QCOMPARE(own->name(), QStringLiteral("child"));
        // The parent's controller closes during replaceAll, while the child's starts only when it
        // is asked for above, hence this order.
        QCOMPARE(journal, (QStringList{"start parent", "close parent", "start child"}));
    }

    void replaceGivesNewRouteItsOwnController()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        router.push(QStringLiteral("/open"));
        router.push(QStringLiteral("/shop"));
        auto *first = router.current()->primaryController();
        QVERIFY(first);
        // The same location on purpose: both records want the same key, and the new one must not
        // inherit the controller of the one that is leaving.
        router.replace(QStringLiteral("/shop"));
        auto *second = router.current()->primaryController();
        QVERIFY(second);
        QVERIFY(second != first);
        // The top was exchanged, not added to: "/open" and the new "/shop".
        QCOMPARE(router.depth(), 2);
        QCOMPARE(journal, (QStringList{"start shop", "close shop", "start shop"}));
    }

    void taggedBindingIsFoundByTagOnly()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        router.push(QStringLiteral("/tagged"));
        // Without the tag the lookup misses, although a controller of this class is registered.
        QVERIFY(!registry.find<ProbeController>());
        QVERIFY(registry.find<ProbeController>(QStringLiteral("t")));
        // The record finds its tagged controller by class name alone, so a page need not know the
        // tag.
        QCOMPARE(router.current()->controller(QStringLiteral("ProbeController")),
                 registry.find<ProbeController>(QStringLiteral("t")));
    }

    void backDeliversResult()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        router.push(QStringLiteral("/open"));
        // A start value that back never delivers, so the final check shows that the waiter really
        // wrote the result.
        QVariant got = QStringLiteral("untouched");
        bool done = false;
        auto waiter = [&]() -> QCoro::Task<> {
            got = co_await router.pushForResult(QStringLiteral("/shop"));
            done = true;
        };
        // The coroutine runs at once up to its co_await, so "/shop" is already on top when the
        // next checks run.
        auto task = waiter();
        QVERIFY(!done);
        QCOMPARE(router.currentName(), QStringLiteral("/shop"));
        QVERIFY(router.back(QStringLiteral("picked")));
        // The waiter resumes from the event loop, not inside back().
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QCOMPARE(got.toString(), QStringLiteral("picked"));
    }

    void rootIsNeverPopped()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        // Refused on an empty stack, and again below when a single record is left.
        QVERIFY(!router.back());
        router.push(QStringLiteral("/open"));
        QVERIFY(!router.back());
        QCOMPARE(router.depth(), 1);
    }

    void stackOperationsAndObserver()
    {
        ControllerRegistry registry;
        Router router(makeTable(), &registry);
        Recorder recorder;
        router.addObserver(&recorder);
        router.push(QStringLiteral("/open"));
        router.push(QStringLiteral("/shop"));
        router.push(QStringLiteral("/shop/item/1"));
        router.replace(QStringLiteral("/shop/item/2"));
        // Pops one record at a time, each with its own event: "/shop/item/2", then "/shop". The
        // named route itself stays.
        router.popUntil(QStringLiteral("/open"));
        router.push(QStringLiteral("/tagged"));
        // The stack is "/open" and "/tagged" here. Only the top one is reported as replaced;
        // "/open" goes without an event.
        router.replaceAll(QStringLiteral("/shop"));
        QCOMPARE(router.depth(), 1);
        QCOMPARE(recorder.events, (QStringList{
            "push /open over -", "push /shop over /open", "push /shop/item/1 over /shop",
            "replace /shop/item/2 for /shop/item/1", "pop /shop/item/2 to /shop", "pop /shop to /open",
            "push /tagged over /open", "replace /shop for /tagged"}));
        QVERIFY(!registry.isRegistered(ProbeController::staticMetaObject.className(), QStringLiteral("t")));
    }

    // The opener's argument reaches the record, the controller its binding
    // makes (created while the record is on top) and nothing else.
    void argumentTravelsWithItsRecord()
    {
        ControllerRegistry registry;
        // The factory needs the router, but the router is built from the table that holds the
        // factory. The pointer closes this circle and must be set before the first controller is
        // made.
        Router *routerPtr = nullptr;
        QVariant seenByController = QStringLiteral("never made");
        RouteEntry item = leaf(QStringLiteral("/item/:id"));
        item.bindings = {{ProbeController::staticMetaObject.className(), [&] {
            seenByController = routerPtr->current()->argument();
            return new ProbeController(&journal, QStringLiteral("item"));
        }, {}}};
        Router router(RouteTable({item, leaf(QStringLiteral("/open"))}), &registry);
        routerPtr = &router;

        router.push(QStringLiteral("/open"));
        // A push without an argument leaves an invalid QVariant on the record, not an old or
        // default value.
        QVERIFY(!router.current()->argument().isValid());

        const QVariantMap service{{"id", 7}, {"help_url", "https://example.org/v"}};
        QVERIFY(router.push(QStringLiteral("/item/3"), service) > 0);
        QCOMPARE(router.current()->argument().toMap(), service);
        // Makes the controller and so runs the factory. Without this call seenByController would
        // still read "never made" in the next check.
        QVERIFY(router.current()->primaryController());
        QCOMPARE(seenByController.toMap(), service);

        // A replacement carries its own argument, not the old one.
        router.replace(QStringLiteral("/item/4"), QStringLiteral("second"));
        QCOMPARE(router.current()->argument().toString(), QStringLiteral("second"));
        router.replace(QStringLiteral("/item/5"));
        QVERIFY(!router.current()->argument().isValid());

        // As QML calls it, with and without the argument.
        int id = -1;
        // Calls by name through the meta-object, which must offer push with one and with two
        // arguments; the shorter form is tried below.
        QVERIFY(QMetaObject::invokeMethod(&router, "push", Q_RETURN_ARG(int, id),
                                          Q_ARG(QString, QStringLiteral("/item/6")), Q_ARG(QVariant, QVariant(42))));
        QVERIFY(id > 0);
        // Read as a property, which is the way a page gets at it.
        QCOMPARE(router.current()->property("argument").toInt(), 42);
        QVERIFY(QMetaObject::invokeMethod(&router, "push", Q_RETURN_ARG(int, id), Q_ARG(QString, QStringLiteral("/open"))));
        QVERIFY(!router.current()->property("argument").isValid());

        // The waiter's record has it too, and the result comes back as before.
        QVariant got;
        bool done = false;
        auto waiter = [&]() -> QCoro::Task<> {
            got = co_await router.pushForResult(QStringLiteral("/item/8"), QStringLiteral("for result"));
            done = true;
        };
        auto task = waiter();
        // The record is there right away, since the coroutine has run as far as its co_await.
        QCOMPARE(router.current()->argument().toString(), QStringLiteral("for result"));
        QVERIFY(router.back(QStringLiteral("picked")));
        QTRY_VERIFY(done);
        QCOMPARE(got.toString(), QStringLiteral("picked"));
    }

    void pagePropertiesCarryRouteAndController()
    {
        ControllerRegistry registry;
        RouteEntry entry = leaf(QStringLiteral("/p"), {probeBinding(&journal, QStringLiteral("p"))});
        // Fixed properties from the route entry are handed on next to the "route" and "controller"
        // that the router adds.
        entry.pageProperties = {{"standalone", true}};
        Router router(RouteTable({entry}), &registry);
        router.push(QStringLiteral("/p"));
        const QVariantMap props = router.pageProperties(router.current());
        QCOMPARE(props.value("standalone").toBool(), true);
        QCOMPARE(props.value("route").value<QObject *>(), router.current());
        // The properties were collected before this find runs, so pageProperties must have made
        // the controller itself; otherwise the left side would be null.
        QCOMPARE(props.value("controller").value<QObject *>(), registry.find<ProbeController>());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
