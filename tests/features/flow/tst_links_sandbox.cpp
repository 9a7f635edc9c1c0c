// The transfer lookups and the resolution of shared links against the
// sandbox server over real loopback HTTPS, through the real API client,
// signed in as "demo".
#include "flow_sandbox.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "client_setup.h"
#include "device_info.h"
#include "links_setup.h"
#include "lookup_requests.h"
#include "popup_service.h"
#include "request_operations.h"
#include "session_store.h"
#include "shared_link_controller.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using zivra::flow::test::accountId;

// Runs the transfer lookups and the link resolution against a server process of its own, and
// checks the parsed results as well as the request paths the server recorded. The set-up starts
// that server, configures the client from it and signs in. The later slots share this one server
// and session, and QtTest runs none of them if the set-up fails. Replies arrive through tasks that
// the slots run to their end before looking at the result.
class TestLinksSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    // Reads the server's record at the moment of the call, so ask only after the request in
    // question has finished. No match gives an empty list, on which the callers' last() would not
    // be valid.
    QStringList pathsRequested(const QString &contains)
    {
        QStringList paths;
        // A missing "requests" entry turns into an empty array, so the loop simply does not run.
        // The order of the record is kept, which is what lets callers pick the latest entry with
        // last().
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QString path = entry.toObject().value("path").toString();
            if (path.contains(contains))
                paths << path;
        }
        return paths;
    }

private Q_SLOTS:
    // The order counts: the client's set-up is built from the running server, the headers are
    // added to it before it is handed to the client, and signing in comes last because it needs
    // the client.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
    }

    void purposes()
    {
        QCOMPARE(run(fetchPurposes(QStringLiteral("INTERNALFT"))).size(), 3);
        const QList<Purpose> domestic = run(fetchPurposes(QStringLiteral("INDIADOMESTICFT")));
        QCOMPARE(domestic.size(), 3);
        // QCOMPARE leaves the slot on a mismatch, so first() is reached only when the list has
        // entries.
        QCOMPARE(*domestic.first().code, QStringLiteral("TRADE"));
        // An unknown task code must come back as an empty list that callers can use without a
        // separate error path.
        QVERIFY(run(fetchPurposes(QStringLiteral("NOSUCHTASK"))).isEmpty());
    }

    void frequenciesThroughTheDoubledSlash()
    {
        const QList<EnumRepresentation> values = run(fetchPaymentFrequencies());
        QCOMPARE(values.size(), 3);
        QCOMPARE(*values.last().code, QStringLiteral("MONTHLY"));
        // The whole path is compared, so the test fails if the URL is ever normalised to a single
        // slash.
        QCOMPARE(pathsRequested("paymentFrequency").last(), QStringLiteral("/digx/v1//enumerations/paymentFrequency"));
    }

    void areasAndBankCodes()
    {
        const AreasResponse areas = run(fetchCurrencyArea());
        QCOMPARE(areas.areas->size(), 4); // branches 101, 402 and 404 in the north, 301 in the south
        QCOMPARE(*areas.areas->last().allowExchange, QStringLiteral("N"));
        // The sandbox refuses a "time" that is not 13 digits of milliseconds.
        const QList<BankCode> banks = run(fetchBankCodes(QDateTime::currentMSecsSinceEpoch()));
        QCOMPARE(banks.size(), 6);
        QCOMPARE(*banks.first().bankCode, QStringLiteral("CACBYESA"));
        // Seconds have 10 digits today (1700000000) where milliseconds have 13 (1700000000000), so
        // the sandbox refuses this call and the refusal reaches the caller as an empty list.
        QVERIFY(run(fetchBankCodes(QDateTime::currentSecsSinceEpoch())).isEmpty());
        QCOMPARE(pathsRequested("banksCodes").last(), QStringLiteral("/pages/banksCodes.json"));
    }

    void quoteAndLimits()
    {
        // Shared because the lookup writes the rate into this same object; the checks below read
        // it there, not from the reply.
        auto quote = std::make_shared<ExchangeRate>();
        quote->debitAccountId = accountId(QStringLiteral("4020012345YERCUCI001"));
        quote->creditAccountId = accountId(QStringLiteral("4020012345USDCUCI003"));
        CurrencyAmount one;
        one.amount = 1.0;
        one.currency = QStringLiteral("YER");
        quote->amount = one;
        const ApiResponse reply = run(fetchExchangeRate(quote));
        QVERIFY(reply.isSuccess());
        QCOMPARE(*quote->amountRate->amount, 530.0);
        // The rate divides: 1 YER at 530 gives 1/530, about 0.0019. Multiplying would give 530.
        QCOMPARE(*quote->convert(std::nullopt).amount, 1.0 / 530.0);
        QCOMPARE(*quote->amount->amount, 1.0); // the reply never touches the amount

        // An account pair without a rate leaves the quote without rates.
        quote->creditAccountId = accountId(QStringLiteral("4020012345XXXCUCI003"));
        // The quote still holds 530 from the first call, so the check after this also proves that
        // a refused request clears an old rate.
        const ApiResponse refused = run(fetchExchangeRate(quote));
        QVERIFY(!refused.isSuccess());
        QVERIFY(!quote->amountRate);

        const auto limits = run(fetchTransactionLimits(QStringLiteral("PC_F_INTRNL"), std::nullopt, QStringLiteral("YER")));
        QVERIFY(limits);
        QCOMPARE(*limits->minAmount->amount, 100.0);
        QCOMPARE(limits->limits.size(), 1);
        // An unknown code gives an empty result, so callers must test it before dereferencing, as
        // done above.
        QVERIFY(!run(fetchTransactionLimits(QStringLiteral("PC_F_NONE"), std::nullopt, std::nullopt)));
    }

    void sharedLinks()
    {
        AppLinkServer server;
        // Holds the server object by reference, so each task must finish before the slot returns.
        const auto fetch = [&server](const QString &token) { return server.fetchSharedLink(token); };
        const ApiResponse app = run(fetch(QStringLiteral("APPREQ7Q2")));
        QCOMPARE(app.sharingType, SharingType::transfer);
        QCOMPARE(app.transferDetails->type, TransactionTypes::app);
        QCOMPARE(*app.transferDetails->debitAccountId->value, QStringLiteral("4020077777YERCUCI001"));
        QCOMPARE(*app.transferDetails->amount->amount, 15000.0);

        const ApiResponse qvz = run(fetch(QStringLiteral("QVZINV88")));
        QCOMPARE(qvz.transferDetails->type, TransactionTypes::qvzPayment);
        QCOMPARE(*qvz.redirectUrl, QStringLiteral("https://shop.qvz.example/orders/88/done"));

        const ApiResponse expired = run(fetch(QStringLiteral("OLD2019")));
        QVERIFY(!expired.isSuccess());
        QCOMPARE(apiErrorMessage(expired), QStringLiteral("This link has expired"));

        // A token with characters of a query stays one value.
        const ApiResponse hostile = run(fetch(QStringLiteral("APPREQ7Q2&txnToken=OLD2019")));
        // Put into a query unescaped, the text after "&" would become a second parameter naming
        // the expired link. The "not known" message, rather than "expired", shows that the server
        // looked up the whole string.
        QVERIFY(!hostile.isSuccess());
        QCOMPARE(apiErrorMessage(hostile), QStringLiteral("This link is not known"));

        QCOMPARE(run(fetch(QStringLiteral("VOUCHER9"))).sharingType, SharingType::none);
        const ApiResponse bare = run(fetch(QStringLiteral("NODETAILS")));
        QVERIFY(bare.isSuccess());
        // Success does not promise details: code that handles a resolved link must test
        // transferDetails even after isSuccess().
        QVERIFY(!bare.transferDetails);
    }
};

#include "zivra_test_main.h"
// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLinksSandbox)
#include "tst_links_sandbox.moc"
