#include "accounts_cache.h"
#include "fakes/core_fakes.h"

#include <QTest>

using namespace zivra;

namespace {

// Answers each request with the next scripted body; counts the requests.
class ScriptedAccounts final : public AccountsSource
{
public:
    QCoro::Task<ApiResponse> requestAccounts() override
    {
        ++requests;
        co_return ApiResponse::parse(bodies.isEmpty() ? QByteArray("{}") : bodies.takeFirst());
    }
    QList<QByteArray> bodies;
    int requests = 0;
};

const QByteArray kAccounts = R"({"status": {"message": {"code": "0"}},
    "accounts": [{"id": {"value": "4020123456YERCUCI001"}}, {"id": {"value": "4020123456USDCUCI002"}}]})";
const QByteArray kRefused = R"({"status": {"message": {"code": "DIGX_ACC", "title": "Accounts are not available"}}})";

template<typename T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestAccountsCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A success is kept: the next fetch asks nothing until the cache is cleared.
    void successIsKept()
    {
        ScriptedAccounts source;
        fakes::FakePopups popups;
        AccountsCache cache(source, popups);
        source.bodies = {kAccounts, kAccounts};

        const AccountsResult first = run(cache.fetchAccounts());
        QVERIFY(!first.failure);
        QCOMPARE(first.accounts.size(), 2);
        QVERIFY(cache.cached());
        const AccountsResult second = run(cache.fetchAccounts());
        QCOMPARE(second.accounts.size(), 2);
        QCOMPARE(source.requests, 1);
        QVERIFY(popups.alerts.isEmpty());

        cache.clear();
        run(cache.fetchAccounts());
        QCOMPARE(source.requests, 2);
    }

    // A failure shows its alert through the popups it was given, keeps
    // nothing, and its "Try again" runs the retry hook; the next fetch asks again.
    void failureAlertsAndAsksAgain()
    {
        ScriptedAccounts source;
        fakes::FakePopups popups;
        AccountsCache cache(source, popups);
        int retries = 0;
        cache.onRetry = [&retries] { ++retries; };
        source.bodies = {kRefused, kAccounts};

        const AccountsResult failed = run(cache.fetchAccounts());
        QVERIFY(failed.failure);
        QVERIFY(!cache.cached());
        QCOMPARE(popups.alerts.size(), 1);
        QVERIFY(!popups.alerts.first().message.isEmpty());
        const AlertOptions &alert = popups.alerts.first().options;
        QCOMPARE(alert.confirmText, QStringLiteral("Try again"));
        QVERIFY(alert.closeText.isEmpty());
        QVERIFY(alert.onConfirm);
        run(alert.onConfirm());
        QCOMPARE(retries, 1);

        const AccountsResult next = run(cache.fetchAccounts());
        QVERIFY(!next.failure);
        QCOMPARE(source.requests, 2);
        QCOMPARE(popups.alerts.size(), 1);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestAccountsCache)
#include "tst_accounts_cache.moc"
