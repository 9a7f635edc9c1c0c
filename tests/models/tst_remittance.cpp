/*
 * Checks the records for pass transfers, harvest claims, Orvo transfers, cardless withdrawals and
 * agent deposits. The JSON inputs spell the same value in several ways, so many checks settle
 * which key wins when two are present and under which key the value is written again. The last
 * test also applies a read configuration to a form state, which must keep a choice already made.
 * Tables use "-" for an id that could not be read.
 */
#include "cardless.h"
#include "model_test_helpers.h"
#include "remittance.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestRemittance : public QObject {
    Q_OBJECT

private slots:
    void passIds_data();
    void passIds();
    void passUnderTransferDetails();
    void passWriter();
    void claims();
    void orvoStatus_data();
    void orvoStatus();
    void orvoBlocks();
    void cardless();
    void agentDeposits();
    void agentConfig();
};

void TestRemittance::passIds_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("id");
    // pass_id is preferred over id; the rows below leave it out to reach the fallback.
    QTest::newRow("pass_id wins") << R"({"pass_id": 7, "id": 9})" << "7";
    QTest::newRow("id as text") << R"({"id": "9"})" << "9";
    QTest::newRow("letters") << R"({"id": "9a"})" << "-";
    // A fraction is refused rather than cut: 9.5 must give no id, since 9 would name a different
    // record.
    QTest::newRow("fraction") << R"({"id": 9.5})" << "-";
}

void TestRemittance::passIds()
{
    QFETCH(QString, json);
    QFETCH(QString, id);
    const auto v = PassTransfer::fromJson(obj(json)).id;
    QCOMPARE(v ? QString::number(*v) : QStringLiteral("-"), id);
}

void TestRemittance::passUnderTransferDetails()
{
    // Used twice, once as the whole input and once as the contents of transferDetails, so both
    // readings can be compared in full.
    const QString bare = QStringLiteral(R"({"trackingCode": "T1", "receiver_mobile": "777", "amount": {"amount": 5, "currency": "USD"}})");
    const PassTransfer a = PassTransfer::fromJson(obj(bare));
    const PassTransfer b = PassTransfer::fromJson(obj(QStringLiteral(R"({"transferDetails": %1, "trackingCode": "outer"})").arg(bare)));
    QCOMPARE(test::compact(a.toJson()), test::compact(b.toJson()));
    // When the block is present, its values win over keys beside it: the "outer" code is ignored.
    QCOMPARE(*b.trackingCode, QStringLiteral("T1"));
}

void TestRemittance::passWriter()
{
    const PassTransfer p = PassTransfer::fromJson(obj(R"({"receiver_mobile": "777", "account_id": {"value": "1"},
        "sender_name": "s", "received": 1, "date": "2024-01-01T00:00:00"})"));
    const QJsonObject w = p.toJson();
    // One value read from receiver_mobile is written under two keys, receiverPhone and
    // receiverMobile. Dropping either changes what a reader of the output finds.
    QCOMPARE(w.value(QLatin1String("receiverPhone")).toString(), QStringLiteral("777"));
    QCOMPARE(w.value(QLatin1String("receiverMobile")).toString(), QStringLiteral("777"));
    QVERIFY(w.value(QLatin1String("accountId")).isObject());
    // sender_name and date are in the input but must not be sent back.
    QVERIFY(!w.contains(QLatin1String("sender_name")) && !w.contains(QLatin1String("date")));
    // No list is written as null, which keeps it apart from an empty list.
    QVERIFY(PassTransfer::listToJson(std::nullopt).isNull());
    QVERIFY(!PassTransfer::fromJson(obj(R"({"received": "x"})")).received);
}

void TestRemittance::claims()
{
    // Both spellings of the sender's phone are given, and the camel-case one wins. The service
    // code arrives as text and is stored as the number 12.
    const HarvestClaim c = HarvestClaim::fromJson(obj(R"({"senderPhone": "1", "sender_phone": "2", "service_code": "12",
        "credit_account_id": {"value": "A"}})"));
    QCOMPARE(*c.senderPhone, QStringLiteral("1"));
    QCOMPARE(*c.serviceCode, 12);
    QCOMPARE(*c.creditAccountId->value, QStringLiteral("A"));
    const QJsonObject w = HarvestClaim().toJson();
    // An empty claim still writes its four keys, with null for what is not set.
    QCOMPARE(w.size(), 4);
    QVERIFY(w.value(QLatin1String("trackingCode")).isNull());
}

void TestRemittance::orvoStatus_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("checkEnabled");
    QTest::newRow("paid") << R"({"check_status": 7, "check_enabled": 0})" << int(OrvoMoneyStatus::PAID) << 0;
    // Numbers beyond the known states, above or below, become NONE instead of being cast to a
    // value the enum lacks.
    QTest::newRow("out of range") << R"({"check_status": 12})" << int(OrvoMoneyStatus::NONE) << 1;
    QTest::newRow("negative") << R"({"check_status": -1})" << int(OrvoMoneyStatus::NONE) << 1;
    QTest::newRow("absent") << R"({})" << int(OrvoMoneyStatus::NONE) << 1;
    // The text "3" is accepted as a number. "x" is not, so checkEnabled keeps its default of 1;
    // only a readable value such as the 0 in the first row replaces it.
    QTest::newRow("text 3") << R"({"check_status": "3", "check_enabled": "x"})" << int(OrvoMoneyStatus::AVAILABLE) << 1;
}

void TestRemittance::orvoStatus()
{
    QFETCH(QString, json);
    QFETCH(int, status);
    QFETCH(int, checkEnabled);
    const OrvoMoneyTransfer t = OrvoMoneyTransfer::fromJson(obj(json));
    QCOMPARE(int(t.status), status);
    QCOMPARE(t.checkEnabled, checkEnabled);
}

void TestRemittance::orvoBlocks()
{
    // Gives payin_Data and payin_data together; the first wins, so the amount is "10" and not
    // "20". trx_info, sender_info and external_reference_id are further spellings the reader has
    // to accept.
    const OrvoMoneyTransfer t = OrvoMoneyTransfer::fromJson(obj(R"({"payin_Data": {"payin_Amount": "10"},
        "payin_data": {"payin_Amount": "20"}, "trx_info": {"fee_Amount": 1.5}, "sender_info": {"name": "s"},
        "external_reference_id": "E1", "payin_Info": {"puropose_Of_Remittance": "family"}})"));
    QCOMPARE(*t.payinData->payin_Amount, QStringLiteral("10"));
    QCOMPARE(*t.trxInfo->fee_Amount, 1.5);
    QCOMPARE(*t.refNo, QStringLiteral("E1"));
    const QJsonObject w = t.toJson();
    // One field was given, yet the block is written with seven keys.
    QCOMPARE(w.value(QLatin1String("payin_Data")).toObject().size(), 7);
    // The key's spelling is part of the format: correcting it in the reader or writer would lose
    // the value.
    QCOMPARE(w.value(QLatin1String("payin_Info")).toObject().value(QLatin1String("puropose_Of_Remittance")).toString(),
             QStringLiteral("family"));
    QCOMPARE(w.value(QLatin1String("sender_Info")).toObject().value(QLatin1String("name")).toString(), QStringLiteral("s"));

    const QJsonObject bare = OrvoMoneyTransfer().toJson();
    // keys() returns sorted names, so the list must be in that order. An empty transfer writes
    // just these two keys and leaves its blocks out.
    QCOMPARE(bare.keys(), (QStringList{QStringLiteral("product_Code"), QStringLiteral("refNo")}));
    QVERIFY(bare.value(QLatin1String("refNo")).isNull());
}

void TestRemittance::cardless()
{
    // The amount occurs twice. The one inside data wins, giving 100 and not 1, while otp is still
    // taken from the outer level.
    const CardlessWithdrawal c = CardlessWithdrawal::fromJson(obj(R"({"otp": "4321", "reference_id": "R",
        "data": {"amount": {"amount": 100}, "receiverName": {"first": "A"}, "debitAccountId": {"value": "D"}},
        "amount": {"amount": 1}})"));
    QCOMPARE(*c.amount->amount, 100.0);
    QCOMPARE(*c.otp, QStringLiteral("4321"));
    QCOMPARE(*c.debitAccountId->value, QStringLiteral("D"));
    const QJsonObject w = c.toJson();
    QVERIFY(w.value(QLatin1String("note")).isNull());
    // Both values are read but must not be part of what is written; note, though unset, is there
    // as null.
    QVERIFY(!w.contains(QLatin1String("otp")) && !w.contains(QLatin1String("reference_id")));
    QCOMPARE(w.value(QLatin1String("receiverName")).toObject().size(), 4);
}

void TestRemittance::agentDeposits()
{
    // reference_id stands in for externalReferenceId when that is missing, as in the first entry;
    // in the second both are present and the proper key wins.
    const auto list = AgentDeposit::listFromJsonText(R"([{"reference_id": "R1", "id": "4"}, {"externalReferenceId": "E", "reference_id": "R"}])");
    QCOMPARE(list.size(), 2);
    QCOMPARE(*list.at(0).externalReferenceId, QStringLiteral("R1"));
    QCOMPARE(*list.at(0).id, 4);
    QCOMPARE(*list.at(1).externalReferenceId, QStringLiteral("E"));
    // Bad text and a single object both give an empty list, so a caller cannot tell them from a
    // reply without deposits.
    QVERIFY(AgentDeposit::listFromJsonText("not json").isEmpty());
    QVERIFY(AgentDeposit::listFromJsonText(R"({"id": 1})").isEmpty());
}

void TestRemittance::agentConfig()
{
    // Covers three kinds of nothing: status is null and stays unset, services is an empty list and
    // stays one, and parties is missing and stays unset.
    const AgentDepositConfig config = AgentDepositConfig::fromJsonText(R"({"status": null, "services": [],
        "countries": [{"id": "YE"}, {"id": "SA"}], "accounts": [{"id": 1, "name": "n"}]})");
    QVERIFY(!config.status);
    QCOMPARE(config.services->size(), 0);
    QVERIFY(!config.parties);

    AgentDepositFormState form;
    OptionItem previous;
    previous.id = QStringLiteral("kept");
    form.selectedService = previous;

    // A copy, so that the second call below starts from the same untouched state.
    AgentDepositFormState offline = form;
    // With false the form must stay as it was: no configuration stored and not marked as loaded.
    applyAgentDepositConfig(offline, config, false);
    QVERIFY(!offline.config && !offline.loaded);

    applyAgentDepositConfig(form, config, true);
    QVERIFY(form.loaded);
    // The earlier choice survives although the new services list is empty. A selection that was
    // not made takes the first entry, here "YE", and stays unset where there is no list.
    QCOMPARE(form.selectedService->id, QStringLiteral("kept"));
    QCOMPARE(form.selectedCountry->id, QStringLiteral("YE"));
    QVERIFY(!form.selectedParty);

    const QJsonObject w = config.toJson();
    QVERIFY(!w.contains(QLatin1String("status")));
    QCOMPARE(w.value(QLatin1String("accounts")).toArray().first().toObject().size(), 3);
    QVERIFY(AgentDepositConfig::fromJsonText("<html>").toJson().isEmpty());
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestRemittance)
#include "tst_remittance.moc"
