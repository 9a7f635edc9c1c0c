// The accounts controllers through the real API client and accounts cache
// against the sandbox: details with the server's nickname, a nickname saved
// and refused, a USD account opened from the YER account, the statement
// filtered to the previous month's credits and exported as PDF, and a
// row's receipt downloaded with the settings and report type in its query.
#include "accounts_fakes.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "account_details_controller.h"
#include "open_currency_account_controller.h"
#include "receipt_view_controller.h"
#include "transaction_history_controller.h"

#include "accounts_cache.h"
#include "client_setup.h"
#include "device_info.h"
#include "request_operations.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::accounts;
using namespace zivra::accounts::test;

namespace {
const QString kYer = QStringLiteral("1010012345YERSA01001");
}

// QtTest runs the slots in declaration order, and they share one sandbox process, one sign-in and
// one accounts cache, so state carries over: after detailsAndNickname() the sandbox holds the
// nickname "Rent", and after usdAccountOpenedFromYer() the USD account.
class TestAccountsSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    // The real accounts request, and the session's cache over it.
    class LiveAccounts final : public AccountsSource
    {
    public:
        QCoro::Task<ApiResponse> requestAccounts() override
        {
            ApiRequestOptions options;
            options.method = QStringLiteral("GET");
            options.data = QJsonObject();
            const http::Response reply = co_await apiRequest(QStringLiteral("accounts/demandDeposit"), options);
            co_return ApiResponse::parse(reply.dataText());
        }
    };
    // Members are built in declaration order, and AccountsCache is given the source and the
    // popups, so both must stay above m_accounts.
    LiveAccounts m_accountsSource;
    zivra::fakes::FakePopups m_cachePopups;
    AccountsCache m_accounts{m_accountsSource, m_cachePopups};

    // The real requests and the session's cache.
    class LiveApi final : public AccountsApi
    {
    public:
        explicit LiveApi(AccountsCache &accounts) : m_accounts(accounts) {}
        QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override
        {
            return apiRequest(std::move(path), std::move(options));
        }
        // Goes through the shared cache rather than straight to the API, and turns a failure into
        // nullopt; an account list that is merely empty still comes back as a list.
        QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
        {
            AccountsResult result = co_await m_accounts.fetchAccounts();
            if (result.failure)
                co_return std::nullopt;
            co_return result.accounts;
        }
        bool isOnline() const override { return true; }
        // The zivra:: is needed: a plain apiUrl(path) would find this member first and call itself
        // without end.
        QString apiUrl(const QString &path) const override { return zivra::apiUrl(path); }

    private:
        AccountsCache &m_accounts;
    };
    LiveApi m_live{m_accounts};

    // The fake ports with the live API.
    std::unique_ptr<Fake> real() { return std::make_unique<Fake>(&m_live); }

    // Asks the sandbox which accounts requests it has recorded. The receipt test takes the last
    // entry for its download, so no other accounts request may come between the two.
    QJsonArray log() { return m_sandbox.control(QStringLiteral("/control/accounts/log")).value("requests").toArray(); }

private Q_SLOTS:
    // The sandbox has to run before the client is set up against it, and the sign-in needs that
    // client. A QVERIFY that fails here makes QtTest skip all the tests.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
    }

    void detailsAndNickname()
    {
        auto fake = real();
        AccountDetailsController c(fake->services, kYer);
        runVoid(c.loadAccountDetails());
        QCOMPARE(c.status(), PageState::Success);
        QCOMPARE(c.nicknameText(), QStringLiteral("Salary & savings"));
        // The comparison is exact: USD comes before SAR, and YER, the account's own currency, is
        // not offered.
        QStringList codes;
        for (const CurrencyInfo &info : c.openableCurrencies())
            codes << info.code;
        QCOMPARE(codes, (QStringList{QStringLiteral("USD"), QStringLiteral("SAR")}));
        runVoid(c.runNicknameSave(QStringLiteral("Rent")));
        QCOMPARE(c.nicknameText(), QStringLiteral("Rent"));
        // The sandbox turns this nickname down. Its message must surface as an error, and the text
        // must stay at the last saved value instead of the one just tried.
        runVoid(c.runNicknameSave(QStringLiteral("refused")));
        QVERIFY(fake->events.contains(QStringLiteral("error:This nickname is not allowed")));
        QCOMPARE(c.nicknameText(), QStringLiteral("Rent"));
        // A second controller starts without the first one's text, so "Rent" here shows that the
        // save outlived the controller that made it.
        AccountDetailsController again(fake->services, kYer);
        runVoid(again.loadAccountDetails());
        QCOMPARE(again.nicknameText(), QStringLiteral("Rent"));
    }

    void usdAccountOpenedFromYer()
    {
        auto fake = real();
        m_accounts.clear();
        OpenCurrencyAccountController c(fake->services, QStringLiteral("USD"), std::nullopt, kYer);
        runVoid(c.loadCurrencyAccountSources());
        QCOMPARE(c.step(), 2);
        runVoid(c.openCurrency());
        QVERIFY(fake->events.contains(QStringLiteral("closePage:true")));
        QVERIFY(!fake->events.filter(QStringLiteral("success:Your new USD account")).isEmpty());
        // Without this the fetch could return the list from before the opening, where the new
        // account is absent.
        m_accounts.clear();
        const AccountsResult accounts = run(m_accounts.fetchAccounts());
        bool found = false;
        for (const Account &a : accounts.accounts)
            found = found || a.id->value == QStringLiteral("1010012345USDSA01002");
        QVERIFY(found);
    }

    void previousMonthCreditsExportedAndReceipt()
    {
        auto fake = real();
        m_accounts.clear();
        TransactionHistoryController c(fake->services, kYer);
        runVoid(c.initTransactionReport());
        QCOMPARE(c.status(), PageState::Success);
        // Both choices take effect with applyTransactionFilter(). They show up again as PMT and C
        // in the exported file's name, and PMT as searchBy in the receipt's query.
        c.choosePeriod(1);
        c.chooseType(int(TransactionTypes::credit));
        c.applyTransactionFilter();
        QVERIFY(QTest::qWaitFor([&] { return c.status() == PageState::Success; }, 10000));
        // This loop passes on an empty list too; opening row 0 further down is what needs at least
        // one credit.
        for (const TransactionItem &item : c.rows()->items())
            QCOMPARE(item.transactionType, std::optional<TransactionTypes>(TransactionTypes::credit));
        runVoid(c.runExport(QStringLiteral("pdf")));
        const QString path = fake->folder.filePath(QStringLiteral("Statement_PMT_C.pdf"));
        QCOMPARE(fake->documents->opened, QStringList{path});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF-"));

        // The fake records the receipt to be shown instead of opening a view, so the test builds
        // the view from the recorded receipt, address and query.
        c.openTransactionDetails(0);
        QCOMPARE(fake->shownReceipts.size(), 1);
        const auto shown = fake->shownReceipts.first();
        ReceiptViewController view(fake->services, shown.receipt, shown.url, shown.query, {});
        view.setPendingAction(QStringLiteral("download"));
        view.setShowAccountInfo(true);
        view.setShowAccountNumber(true);
        runVoid(view.openReceiptFile());
        QCOMPARE(fake->documents->opened.size(), 2);
        QVERIFY(fake->documents->opened.last().endsWith(QStringLiteral(".pdf")));
        // The two show flags come from the view's settings, while searchBy and account were handed
        // over with the row.
        const QJsonObject query = log().last().toObject().value("query").toObject();
        QCOMPARE(query.value("showAccountInfo").toString(), QStringLiteral("1"));
        QCOMPARE(query.value("showAccountNumber").toString(), QStringLiteral("1"));
        QCOMPARE(query.value("reportType").toString(), QStringLiteral("remote"));
        QCOMPARE(query.value("searchBy").toString(), QStringLiteral("PMT"));
        QCOMPARE(query.value("account").toString(), kYer);
        QVERIFY(!query.contains("media"));
    }

    // The end of the address picks the sandbox's answer: EVIL1 sends a file that must land inside
    // the folder as receipt_EVIL1.pdf, FAIL1 an error message.
    void hostileReceiptNameStaysInTheFolder()
    {
        auto fake = real();
        Receipt r;
        r.id = QStringLiteral("1");
        ReceiptViewController view(fake->services, r, zivra::apiUrl(QStringLiteral("switch/transaction/EVIL1")), {}, {});
        runVoid(view.openReceiptFile());
        QCOMPARE(fake->documents->opened, QStringList{fake->folder.filePath(QStringLiteral("receipt_EVIL1.pdf"))});
        ReceiptViewController failing(fake->services, r, zivra::apiUrl(QStringLiteral("switch/transaction/FAIL1")), {}, {});
        runVoid(failing.openReceiptFile());
        QVERIFY(fake->events.contains(QStringLiteral("error:No receipt for this transaction")));
        // Both views share one fake, so the 1 is the first download's file; the failed one must
        // add nothing.
        QCOMPARE(fake->documents->opened.size(), 1);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestAccountsSandbox)
#include "tst_accounts_sandbox.moc"
