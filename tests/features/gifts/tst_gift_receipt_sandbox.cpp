// A group gift's confirmation against the sandbox, through the real API
// client: its receipt carries the amount where every receipt carries it, so
// the receipt page shows what was sent.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "api_response.h"
#include "device_info.h"
#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

// Signs in to a sandbox process, creates a group gift for one payee, confirms it and checks the
// receipt in the confirmation. The order in initTestCase matters: the sandbox must run before the
// client is set up against it, and the client must be set up before the sign-in. The
// externalReferenceId of the create reply ties the two requests together: it ends the PUT path
// and, behind "GF", is the receipt's reference.
class TestGiftReceiptSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test functions, so none runs
        // without a sandbox.
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
    }

    void groupGiftReceiptCarriesItsAmount()
    {
        const QJsonObject body{
            {"debitAccountId", QJsonObject{{"displayValue", "4020012345YERCUCI001"}, {"value", "4020012345YERCUCI001"}}},
            {"processType", "group"},
            {"groupId", "G-100"},
            {"type", "other"},
            {"payees", QJsonArray{QJsonObject{{"payeeId", "P-102"}, {"amount", QJsonObject{{"amount", 1500}, {"currency", "YER"}}}}}}};
        const JsonReply created = run(sendJson(apiService(), QStringLiteral("POST"), QStringLiteral("switch/gift/send"), body, true));
        const QString gift = created.body.value("externalReferenceId").toString();
        // Without a reference the PUT path would name no gift, so the test stops here and prints
        // the reply.
        QVERIFY2(!gift.isEmpty(), QJsonDocument(created.body).toJson().constData());
        const JsonReply confirmed =
            run(sendJson(apiService(), QStringLiteral("PUT"), QStringLiteral("switch/gift/send/") + gift,
                          QJsonObject{{"web", ""}}, true));
        const ApiResponse reply = ApiResponse::fromJson(confirmed.body);
        QVERIFY2(reply.isSuccess(), QJsonDocument(confirmed.body).toJson().constData());
        QVERIFY(reply.receipt);
        // The receipt and its amount are both optional and have to be checked before they are
        // dereferenced.
        QVERIFY(reply.receipt->amount);
        // The body has no total of its own, so 1500 can only come from the one payee's share.
        QCOMPARE(reply.receipt->amount->amount.value_or(0), 1500.0);
        QCOMPARE(reply.receipt->amount->currency, QStringLiteral("YER"));
        QCOMPARE(reply.receipt->referenceId.value_or(QString()), QStringLiteral("GF") + gift);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGiftReceiptSandbox)
#include "tst_gift_receipt_sandbox.moc"
