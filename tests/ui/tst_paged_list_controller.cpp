/*
 * Drives a paged list model through loads whose replies the tests release by hand. FakePages
 * supplies the fetch function; each request becomes a PendingPage that records the asked range and
 * stays suspended in awaitPage. Calling resolve stores a reply and wakes the waiting coroutine, so
 * the checks can follow at once without turning the event loop. Declare the server before the
 * list, because the fetch function points back to it. The tests cover page and footer states,
 * overlapping loads, network changes, closing and row updates.
 */
#include "paged_list_controller.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <vector>

using namespace zivra;

namespace {

// One outstanding fetch; the test decides when and how it completes.
class PendingPage : public QObject
{
    Q_OBJECT
public:
    PendingPage(int from, int limit) : from(from), limit(limit) {}
    // Once this returns, the waiting load has taken the reply, which is why the tests compare
    // right after it. The fetch must already be waiting, since a signal emitted earlier would be
    // missed.
    void resolve(PageResult value)
    {
        // Stored before the signal, because awaitPage reads it when it resumes.
        result = std::move(value);
        Q_EMIT resolved();
        // The awaiting coroutine resumes through a queued call: deliver it now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    const int from;
    const int limit;
    PageResult result;
Q_SIGNALS:
    void resolved();
};

// Holds a plain pointer across the suspension, so the page must outlive the coroutine. FakePages
// guarantees this by keeping its pages until it is destroyed itself.
QCoro::Task<PageResult> awaitPage(PendingPage *page)
{
    co_await qCoro(page, &PendingPage::resolved);
    co_return page->result;
}

// Fake server side of a paged list: every fetch stays open until resolved.
class FakePages
{
public:
    PageFetch fetch()
    {
        // Captures the server's address, so the server must outlive any list that can still call
        // this function.
        return [this](int from, int limit) {
            calls.push_back(std::make_unique<PendingPage>(from, limit));
            return awaitPage(calls.back().get());
        };
    }
    // The newest request, open or already resolved. There must have been at least one call.
    PendingPage &last() { return *calls.back(); }
    // Pages are never removed, so the size is the number of requests made so far. The unique_ptr
    // keeps each page at a fixed address when the vector grows, which the references held by tests
    // rely on.
    std::vector<std::unique_ptr<PendingPage>> calls;
};

// Makes records with consecutive ids: first 20 and count 5 give ids 20 to 24. A count of 0 gives
// an empty list.
QVariantList makeRecords(int first, int count, const QString &day = QStringLiteral("2026-01-01"))
{
    QVariantList records;
    for (int i = first; i < first + count; ++i)
        records.append(QVariantMap{{QStringLiteral("id"), i}, {QStringLiteral("day"), day}});
    return records;
}

// EmptyList is a reply with a list that holds nothing, Absent a reply with no list. The outcome
// table expects the same page state for both.
enum class Reply { Records, EmptyList, Absent, Failure };
enum class Mode { Reload, Refresh };

PageResult makeReply(Reply kind, int count)
{
    switch (kind) {
    // Only this reply uses count. Its ids start at 100, apart from the earlier records, which
    // start at 0.
    case Reply::Records: return PageResult::withRecords(makeRecords(100, count));
    case Reply::EmptyList: return PageResult::withRecords({});
    case Reply::Absent: return PageResult::absent();
    case Reply::Failure: return PageResult::failure(QStringLiteral("Server is down"));
    }
    // The switch covers the four enumerators; this return only gives the function a value on the
    // remaining path.
    return {};
}

// Groups records by their "day" in order of first appearance, as the history
// lists do, so regrouping on a further page is exercised.
class DayGroupedList : public PagedListController
{
public:
    using PagedListController::PagedListController;

protected:
    QVariantList arrangeItems(const QVariantList &records) const override
    {
        // QHash has no order of its own, so this list remembers the order in which the days first
        // appeared.
        QStringList days;
        QHash<QString, QVariantList> byDay;
        for (const QVariant &record : records) {
            const QString day = record.toMap().value(QStringLiteral("day")).toString();
            // This has to come before byDay[day] below, which creates the entry and would make
            // every day look known.
            if (!byDay.contains(day))
                days.append(day);
            byDay[day].append(record);
        }
        // Each group becomes one row of the model, so the row count is the number of days, not of
        // records.
        QVariantList groups;
        for (const QString &day : days)
            groups.append(QVariantMap{{QStringLiteral("day"), day},
                                      {QStringLiteral("count"), byDay.value(day).size()},
                                      {QStringLiteral("records"), byDay.value(day)}});
        return groups;
    }
};

} // namespace

// Lets the outcome table hold these enums as columns. It needs global scope, so it follows the
// unnamed namespace that declares them.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Mode)

class TstPagedListController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshControllerDefaults();
    void firstPageThenMoreThenEnd();
    void largerReloadIsOneOff();
    void firstPageOutcome_data();
    void firstPageOutcome();
    void newerLoadWinsOverOlderReply_data();
    void newerLoadWinsOverOlderReply();
    void furtherPageNotRequestedTwice();
    void failedFurtherPageKeepsItems();
    void refreshAfterEndReturnsFooterToIdle();
    void connectionBackRetriesLoadingPlaceholder();
    void loadIfEmptyOnlyWhenEmpty();
    void closeAndDestroyWhileInFlight();
    void regroupingUpdatesRowsInPlace();
    void namedRolesReadMapAndGadgetKeys();
};

void TstPagedListController::freshControllerDefaults()
{
    PagedListController list;
    QCOMPARE(list.offset(), 0);
    QCOMPARE(list.pageSize(), 20);
    QCOMPARE(list.refreshStatus(), ListLoadStatus::Idle);
    QCOMPARE(list.loadStatus(), ListLoadStatus::Idle);
    QCOMPARE(list.rowCount(), 0);
    QVERIFY(!list.busy());
}

void TstPagedListController::firstPageThenMoreThenEnd()
{
    FakePages server;
    PagedListController list;
    // Watches the model throughout the test and reports a failure when its row signals and its
    // contents disagree.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFetch(server.fetch());

    list.reload();
    // The fetch is called inside reload, with no turn of the event loop in between.
    QCOMPARE(server.calls.size(), 1u);
    QCOMPARE(server.last().from, 0);
    QCOMPARE(server.last().limit, 20);
    QCOMPARE(list.pageState(), PageState::Loading);
    QVERIFY(list.busy());

    server.last().resolve(PageResult::withRecords(makeRecords(0, 20)));
    QCOMPARE(list.pageState(), PageState::Success);
    QCOMPARE(list.rowCount(), 20);
    QVERIFY(!list.busy());

    list.loadMore();
    QCOMPARE(server.calls.size(), 2u);
    // The next offset is the number of records held, here 20.
    QCOMPARE(server.last().from, 20);
    QCOMPARE(list.offset(), 20);
    // The page state and the footer's load status are separate values, and a further page changes
    // both.
    QCOMPARE(list.pageState(), PageState::LoadingMore);
    QCOMPARE(list.loadStatus(), ListLoadStatus::Loading);
    QCOMPARE(list.rowCount(), 20); // items stay visible while the next page loads

    server.last().resolve(PageResult::withRecords(makeRecords(20, 5)));
    QCOMPARE(list.rowCount(), 25);
    // Five records where 20 were asked for do not end the list. Only the empty page further down
    // does.
    QCOMPARE(list.loadStatus(), ListLoadStatus::Completed);
    QCOMPARE(list.pageState(), PageState::Success);
    QCOMPARE(list.data(list.index(24), PagedListController::ItemRole).toMap().value("id").toInt(), 24);

    list.loadMore();
    // 20 + 5 = 25: the offset follows what actually arrived and not multiples of the page size.
    QCOMPARE(server.last().from, 25);
    server.last().resolve(PageResult::withRecords({}));
    QCOMPARE(list.loadStatus(), ListLoadStatus::NoMoreData);
    QCOMPARE(list.pageState(), PageState::Success);
    QCOMPARE(list.rowCount(), 25);
}

// A reload of as many records as were shown (a history after a query)
// asks that many once; load-more and later reloads ask 20 again.
void TstPagedListController::largerReloadIsOneOff()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    // Offset 0 with a limit of 35. pageSize reports 35 as well until a later load brings back 20.
    list.loadPage(0, 35, true);
    QCOMPARE(server.last().limit, 35);
    QCOMPARE(list.pageSize(), 35);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 35)));

    list.loadMore();
    // The one-off size must not disturb the offset: 35 records are held, so the next page starts
    // at 35, now with the normal limit.
    QCOMPARE(server.last().from, 35);
    QCOMPARE(server.last().limit, 20);
    server.last().resolve(PageResult::withRecords(makeRecords(35, 20)));
    QCOMPARE(list.pageSize(), 20);

    list.loadPage(0, 55, false);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 55)));
    // The larger size must be forgotten by a refresh as well as by load-more, and the reload at
    // the end covers the third way.
    list.refresh();
    QCOMPARE(server.last().limit, 20);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 20)));
    list.loadPage(0, 40, false);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 40)));
    list.reload();
    QCOMPARE(server.last().limit, 20);
}

void TstPagedListController::firstPageOutcome_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("showsErrors");
    // Records loaded before the case starts; 0 skips that step and leaves the list untouched.
    QTest::addColumn<int>("priorRecords");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<PageState::Value>("state");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("error");

    const QString down = QStringLiteral("Server is down");
    // The Records reply brings three rows, and the cases with earlier content start from four. A
    // row count of 3 therefore means replaced and 4 means kept.
    QTest::newRow("online records") << true << true << 0 << Mode::Reload << Reply::Records << PageState::Success << 3 << QString();
    // Online, an empty result gives the empty state; the previous items stay stored.
    QTest::newRow("online empty list") << true << true << 4 << Mode::Reload << Reply::EmptyList << PageState::Empty << 4 << QString();
    QTest::newRow("online absent list") << true << true << 0 << Mode::Reload << Reply::Absent << PageState::Empty << 0 << QString();
    QTest::newRow("online failure shown") << true << true << 0 << Mode::Reload << Reply::Failure << PageState::Error << 0 << down;
    // With errors switched off, an online failure looks like an empty result and leaves no error
    // text.
    QTest::newRow("online failure as no records") << true << false << 0 << Mode::Reload << Reply::Failure << PageState::Empty << 0 << QString();
    QTest::newRow("online refresh to empty") << true << true << 4 << Mode::Refresh << Reply::EmptyList << PageState::Empty << 4 << QString();
    // The page state turns to the error even though the four earlier rows are still in the model.
    QTest::newRow("online refresh failure") << true << true << 4 << Mode::Refresh << Reply::Failure << PageState::Error << 4 << down;
    // Offline, an empty result is not published: the loading placeholder
    // (offline notice with "Try again") or the previous list stays.
    QTest::newRow("offline empty keeps placeholder") << false << true << 4 << Mode::Reload << Reply::EmptyList << PageState::Loading << 4 << QString();
    QTest::newRow("offline absent keeps placeholder") << false << true << 0 << Mode::Reload << Reply::Absent << PageState::Loading << 0 << QString();
    // Errors are switched on here, but offline the failure is neither shown as a state nor kept as
    // text.
    QTest::newRow("offline failure keeps placeholder") << false << true << 0 << Mode::Reload << Reply::Failure << PageState::Loading << 0 << QString();
    // Being offline does not block a reply that has records; they replace the earlier ones as
    // usual.
    QTest::newRow("offline records shown") << false << true << 4 << Mode::Reload << Reply::Records << PageState::Success << 3 << QString();
    // The same reply after a reload ends in Loading. After a refresh the list stays in Success.
    QTest::newRow("offline refresh keeps list") << false << true << 4 << Mode::Refresh << Reply::EmptyList << PageState::Success << 4 << QString();
    QTest::newRow("offline refresh failure keeps list") << false << false << 4 << Mode::Refresh << Reply::Failure << PageState::Success << 4 << QString();
}

void TstPagedListController::firstPageOutcome()
{
    QFETCH(bool, online);
    QFETCH(bool, showsErrors);
    QFETCH(int, priorRecords);
    QFETCH(Mode, mode);
    QFETCH(Reply, reply);
    QFETCH(PageState::Value, state);
    QFETCH(int, rows);
    QFETCH(QString, error);

    FakePages server;
    PagedListController list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFetch(server.fetch());
    list.setShowsErrors(showsErrors);
    // The earlier records are loaded before the network status is set, so the status of the table
    // row applies to the load under test.
    if (priorRecords > 0) {
        list.reload();
        server.last().resolve(PageResult::withRecords(makeRecords(0, priorRecords)));
        QCOMPARE(list.rowCount(), priorRecords);
    }
    list.setNetworkStatus(online);

    if (mode == Mode::Reload)
        list.reload();
    else
        list.refresh();
    server.last().resolve(makeReply(reply, 3));

    QCOMPARE(list.pageState(), state);
    QCOMPARE(list.rowCount(), rows);
    QCOMPARE(list.errorText(), error);
    QVERIFY(!list.busy());
    // The refresh indicator reports the reply itself, not what the page shows. In the last offline
    // row the page stays in Success with no error text, yet the refresh status is Failed.
    if (mode == Mode::Refresh) {
        const bool failed = reply == Reply::Failure;
        QCOMPARE(list.refreshStatus(), failed ? ListLoadStatus::Failed : ListLoadStatus::Completed);
    }
}

void TstPagedListController::newerLoadWinsOverOlderReply_data()
{
    QTest::addColumn<bool>("olderArrivesFirst");
    QTest::newRow("older reply first") << true;
    QTest::newRow("older reply last") << false;
}

void TstPagedListController::newerLoadWinsOverOlderReply()
{
    QFETCH(bool, olderArrivesFirst);
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());

    list.reload();
    // Taken before the refresh, because last() moves on to the newer request. The reference stays
    // valid when the vector grows.
    PendingPage &older = server.last();
    list.refresh(); // pulled down while the first load still runs
    // Unlike a repeated load-more, a refresh is not held back by the load already running.
    QCOMPARE(server.calls.size(), 2u);
    PendingPage &newer = server.last();
    QCOMPARE(list.pageState(), PageState::Loading);

    if (olderArrivesFirst) {
        // The outdated reply must leave no trace: no rows, and the list stays busy until the newer
        // one arrives.
        older.resolve(PageResult::withRecords(makeRecords(0, 5)));
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(list.busy());
        QCOMPARE(list.pageState(), PageState::Loading);
        newer.resolve(PageResult::withRecords(makeRecords(50, 2)));
    } else {
        newer.resolve(PageResult::withRecords(makeRecords(50, 2)));
        // Arrives after the newer load has finished and must not replace its two rows with five.
        older.resolve(PageResult::withRecords(makeRecords(0, 5)));
    }
    QCOMPARE(list.rowCount(), 2);
    // Ids from 50 belong to the newer reply, so this shows which of the two was kept.
    QCOMPARE(list.data(list.index(0), PagedListController::ItemRole).toMap().value("id").toInt(), 50);
    QCOMPARE(list.pageState(), PageState::Success);
    QVERIFY(!list.busy());
}

void TstPagedListController::furtherPageNotRequestedTwice()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    list.reload();
    server.last().resolve(PageResult::withRecords(makeRecords(0, 20)));

    list.loadMore();
    list.loadMore();
    // Names the range that load-more is already fetching, so it counts as a repeat. The two calls
    // below are the first page and a single further page.
    list.loadPage(20, 20, false);
    QCOMPARE(server.calls.size(), 2u);
    server.last().resolve(PageResult::withRecords(makeRecords(20, 20)));
    // 20 + 20 = 40; a page taken twice would give 60.
    QCOMPARE(list.rowCount(), 40);
}

void TstPagedListController::failedFurtherPageKeepsItems()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    QSignalSpy failed(&list, &PagedListController::loadMoreFailed);
    list.reload();
    server.last().resolve(PageResult::withRecords(makeRecords(0, 20)));

    list.loadMore();
    server.last().resolve(PageResult::failure(QStringLiteral("Timed out")));
    QCOMPARE(list.loadStatus(), ListLoadStatus::Failed);
    // A failed further page shows in the footer status and through the signal, while the page
    // itself stays in Success with its items.
    QCOMPARE(list.pageState(), PageState::Success);
    QCOMPARE(list.rowCount(), 20);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Timed out"));

    // The same page can be asked for again.
    list.loadMore();
    // The failed page did not move the offset, so the request starts at 20 again.
    QCOMPARE(server.last().from, 20);
}

void TstPagedListController::refreshAfterEndReturnsFooterToIdle()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    list.reload();
    server.last().resolve(PageResult::withRecords(makeRecords(0, 3)));
    list.loadMore();
    server.last().resolve(PageResult::withRecords({}));
    QCOMPARE(list.loadStatus(), ListLoadStatus::NoMoreData);

    list.refresh();
    QCOMPARE(list.refreshStatus(), ListLoadStatus::Loading);
    // The old rows stay in the model while the refresh runs.
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(server.last().from, 0);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 4)));
    QCOMPARE(list.refreshStatus(), ListLoadStatus::Completed);
    // A successful refresh also clears the end mark of the footer, since the renewed list may have
    // further pages.
    QCOMPARE(list.loadStatus(), ListLoadStatus::Idle);
    QCOMPARE(list.rowCount(), 4);
}

void TstPagedListController::connectionBackRetriesLoadingPlaceholder()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    list.setNetworkStatus(false);
    list.reload();
    server.last().resolve(PageResult::withRecords({}));
    QCOMPARE(list.pageState(), PageState::Loading);
    // The load is over although the page state still says Loading. What remains is the
    // placeholder, so state and busy must be read separately.
    QVERIFY(!list.busy());

    // This call starts the new request by itself, before returning, and it begins at the first
    // record.
    list.setNetworkStatus(true);
    QCOMPARE(server.calls.size(), 2u);
    QCOMPARE(server.last().from, 0);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 2)));
    QCOMPARE(list.pageState(), PageState::Success);

    // A list that shows its items does not reload on its own.
    list.setNetworkStatus(false);
    list.setNetworkStatus(true);
    QCOMPARE(server.calls.size(), 2u);
}

void TstPagedListController::loadIfEmptyOnlyWhenEmpty()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    list.setNetworkStatus(false);
    list.loadIfEmpty();
    QCOMPARE(server.calls.size(), 1u);
    // The offline reply without a list ends the request but leaves no rows, so the next
    // loadIfEmpty finds the list still empty and asks again.
    server.last().resolve(PageResult::absent());
    // Offline "Try again" runs again and again: the action decides.
    list.loadIfEmpty();
    QCOMPARE(server.calls.size(), 2u);
    server.last().resolve(PageResult::withRecords(makeRecords(0, 1)));
    list.loadIfEmpty();
    // One record is enough to make loadIfEmpty do nothing.
    QCOMPARE(server.calls.size(), 2u);
}

void TstPagedListController::closeAndDestroyWhileInFlight()
{
    // Declared outside the inner block so that it outlives the list and can still deliver a reply
    // after the list is destroyed.
    FakePages server;
    {
        PagedListController list;
        list.setFetch(server.fetch());
        list.reload();
        list.close();
        // Closing ends the busy state at once, without waiting for the open request, whose reply
        // below must then add no rows.
        QVERIFY(!list.busy());
        server.last().resolve(PageResult::withRecords(makeRecords(0, 2)));
        QCOMPARE(list.rowCount(), 0);

        list.reload();
    }
    // The page closed with a request out: its late reply must not touch it.
    server.last().resolve(PageResult::withRecords(makeRecords(0, 2)));
}

void TstPagedListController::regroupingUpdatesRowsInPlace()
{
    FakePages server;
    DayGroupedList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFetch(server.fetch());
    list.setItemRoles({"day", "count"});
    // Roles are numbered in the order of the keys given: "day" gets the first number and "count"
    // the next.
    const int dayRole = PagedListController::FirstKeyRole;
    const int countRole = PagedListController::FirstKeyRole + 1;

    list.reload();
    // The first page holds three records in two groups: two for 2026-03-02 and one for 2026-03-01.
    QVariantList first = makeRecords(0, 2, QStringLiteral("2026-03-02"));
    first.append(makeRecords(2, 1, QStringLiteral("2026-03-01")));
    server.last().resolve(PageResult::withRecords(first));
    QCOMPARE(list.rowCount(), 2);

    // The spies are created after the first page has arrived, so they count only what the second
    // page causes.
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.loadMore();
    // The offset counts records, 3, and not the two rows they are grouped into.
    QCOMPARE(server.last().from, 3);
    // Two records join the existing last group and one opens a new day, so this page needs both a
    // changed row and an inserted one.
    QVariantList more = makeRecords(3, 2, QStringLiteral("2026-03-01"));
    more.append(makeRecords(5, 1, QStringLiteral("2026-02-28")));
    server.last().resolve(PageResult::withRecords(more));

    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.recordCount(), 6);
    QCOMPARE(list.data(list.index(1), dayRole).toString(), QStringLiteral("2026-03-01"));
    // One record from the first page plus two from the second.
    QCOMPARE(list.data(list.index(1), countRole).toInt(), 3);
    QCOMPARE(list.data(list.index(2), dayRole).toString(), QStringLiteral("2026-02-28"));
    QCOMPARE(reset.size(), 0); // a view keeps its scroll position
    // Only row 1 is reported as changed. The first group got no new record and must not be
    // announced again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(inserted.size(), 1);
}

namespace {
// A plain value type whose name can be read through the static meta-object, to set beside a map
// holding the same key. Q_GADGET needs the .moc include at the end.
struct Row {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name;
    bool operator==(const Row &other) const { return name == other.name; }
};
} // namespace

void TstPagedListController::namedRolesReadMapAndGadgetKeys()
{
    FakePages server;
    PagedListController list;
    list.setFetch(server.fetch());
    list.setItemRoles({"name"});
    QCOMPARE(list.roleNames().value(PagedListController::FirstKeyRole), QByteArray("name"));
    // The whole record stays available under "item" alongside the named keys.
    QCOMPARE(list.roleNames().value(PagedListController::ItemRole), QByteArray("item"));

    list.reload();
    // The three records are a map, a gadget and a plain number, so one role is read from each
    // kind.
    server.last().resolve(PageResult::withRecords(
        {QVariantMap{{QStringLiteral("name"), QStringLiteral("from a map")}},
         QVariant::fromValue(Row{QStringLiteral("from a gadget")}),
         QVariant(42)}));
    const int nameRole = PagedListController::FirstKeyRole;
    QCOMPARE(list.data(list.index(0), nameRole).toString(), QStringLiteral("from a map"));
    QCOMPARE(list.data(list.index(1), nameRole).toString(), QStringLiteral("from a gadget"));
    // A number has no keys, so the role gives an invalid value.
    QVERIFY(!list.data(list.index(2), nameRole).isValid());
    // Only one key was registered, so the next role number belongs to nothing.
    QVERIFY(!list.data(list.index(0), nameRole + 1).isValid());
}

#include "zivra_test_main.h"
// Replies are delivered by sendPostedEvents, which needs a core application but no window.
QTEST_GUILESS_MAIN(TstPagedListController)
#include "tst_paged_list_controller.moc"
