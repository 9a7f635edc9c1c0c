#include "model_environment.h"
#include "model_test_helpers.h"
#include "payment_responses.h"

#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

class TestPaymentResponses : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, even when a check failed. Without
    // it the "T:" translator installed by notJson() would still be active in the tests that
    // follow.
    void cleanup() { setModelTranslator({}); }
    void commonStatus_data();
    void commonStatus();
    void domesticReadBack();
    void payoutDetails();
    void readBackWriter();
    void notJson();
    void selfReadBack_data();
    void selfReadBack();
    void exchangeTransfer_data();
    void exchangeTransfer();
    void exchangeTransferBody_data();
    void exchangeTransferBody();
    void orvoResponse();
};

void TestPaymentResponses::commonStatus_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("code"); // "<none>": no status

    QTest::newRow("status block") << R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}}})" << "0";
    // The flat form has no status block: the number 12 must end up as the text "12" in
    // status->message->code.
    QTest::newRow("result code") << R"({"result_Code":12,"result_Desc":"Rejected"})" << "12";
    // A status key that holds a number blocks the fallback: result_Code is "1" here, yet no status
    // may be built from it.
    QTest::newRow("numeric status") << R"({"status":500,"result_Code":"1"})" << "<none>";
    QTest::newRow("message at top") << R"({"message":{"code":"E7","title":"t"}})" << "E7";
    QTest::newRow("nothing") << R"({"paymentId":"1"})" << "<none>";
}

void TestPaymentResponses::commonStatus()
{
    QFETCH(QString, json);
    QFETCH(QString, code);
    PaymentResponse r;
    r.readCommonFields(obj(json));
    if (code == QLatin1String("<none>")) {
        QVERIFY(!r.status);
        return;
    }
    // Must come before the next line, which dereferences both. A failed QVERIFY returns from the
    // slot, so the row fails instead of reading an empty value.
    QVERIFY(r.status && r.status->message);
    QCOMPARE(r.status->message->code.value_or(QString()), code);
}

void TestPaymentResponses::domesticReadBack()
{
    // Not const, because the reader changes the object it is given; the check on input further
    // down relies on that.
    QJsonObject input = obj(R"({"paymentId":77,"domesticPayoutReadResponse":{"paymentId":"P1",
        "transferDetails":{"amount":{"amount":9,"currency":"USD"},"adhocPayment":true}}})");
    const TransferReadResponse r = TransferReadResponse::fromJson(input);
    QVERIFY(r.internalTransferReadResponse);
    QCOMPARE(r.internalTransferReadResponse->paymentId, std::optional<QString>(QStringLiteral("P1")));
    QCOMPARE(r.internalTransferReadResponse->transferDetails->adhocPayment, std::optional<bool>(true));
    // The reader renames domesticPayoutReadResponse inside the caller's object, so code that reads
    // the same JSON afterwards finds the block under the new key.
    QVERIFY(input.contains(QLatin1String("internalTransferReadResponse")));
    // The outer id stays apart from the "P1" of the inner block, and the number 77 is kept as
    // text.
    QCOMPARE(r.paymentId, std::optional<QString>(QStringLiteral("77")));
}

void TestPaymentResponses::payoutDetails()
{
    // payoutDetails is another name for transferDetails here: the remarks "rent" must be reachable
    // through transferDetails.
    const InternalTransferReadResponse r = InternalTransferReadResponse::fromJson(
        obj(R"({"payoutDetails":{"remarks":"rent","debitAccountId":{"value":"D"}},"payeeDetails":{"id":"PY"}})"));
    QCOMPARE(r.transferDetails->remarks, std::optional<QString>(QStringLiteral("rent")));
    QCOMPARE(r.payeeDetails->id, std::optional<QString>(QStringLiteral("PY")));
}

void TestPaymentResponses::readBackWriter()
{
    QJsonObject input = obj(R"({"paymentId":"9","internalTransferReadResponse":{"paymentId":"9"}})");
    const QJsonObject w = TransferReadResponse::fromJson(input).toJson();
    QVERIFY(!w.contains(QLatin1String("payeeReadResponse")));
    QVERIFY(w.contains(QLatin1String("referenceNumber")));
    // value() gives Undefined for a missing key, and isNull() is false for that. The check
    // therefore demands a key that is present and null, unlike payeeReadResponse, which is left
    // out when unset.
    QVERIFY(w.value(QLatin1String("referenceNumber")).isNull());
    QVERIFY(w.value(QLatin1String("status")).isNull());
    QCOMPARE(w.value(QLatin1String("internalTransferReadResponse")).toObject().value(QLatin1String("paymentId")).toString(),
             QStringLiteral("9"));
    // Pins the key count, unset fields written as null included. Adding a key that is written
    // unconditionally means changing this number.
    QCOMPARE(w.size(), 8);
}

void TestPaymentResponses::notJson()
{
    // The prefix marks text that went through the translator, so the result shows both the key
    // that was looked up and that its translation was used.
    setModelTranslator([](const QString &key) { return QStringLiteral("T:") + key; });
    // Text that is not JSON still gives a record: it carries one message and no transfer block.
    const TransferReadResponse r = TransferReadResponse::fromJsonText("<html>502</html>");
    QCOMPARE(r.messages, std::optional<QStringList>(QStringList{QStringLiteral("T:Unknown error")}));
    QVERIFY(!r.internalTransferReadResponse);
}

void TestPaymentResponses::selfReadBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("form");

    // The text form is compared character by character: a nested block appears as compact JSON, a
    // missing value as null, and the separator stays before the closing bracket.
    QTest::newRow("full") << QByteArray(R"({"paymentId":"S1","paymentType":"SELFFT","transferDetails":{"remarks":"x"}})")
                          << R"(SelfTransferReadResponse[paymentId=S1, transferDetails={"remarks":"x"}, paymentType=SELFFT, ])";
    QTest::newRow("no payment type") << QByteArray(R"({"paymentId":"S2"})")
                                     << "SelfTransferReadResponse[paymentId=S2, transferDetails=null, paymentType=null, ]";
}

void TestPaymentResponses::selfReadBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, form);
    QCOMPARE(SelfTransferReadResponse::fromJsonText(text).toText(), form);
}

void TestPaymentResponses::exchangeTransfer_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("status"); // -1: none
    QTest::addColumn<double>("rate"); // -1: none
    QTest::addColumn<double>("feeTotal");

    // The values sit deep in the tree: the rate at exchange_rate.amount.rate and the fee total at
    // exchange_rate.fee.debit.total. The status "3" is text but is read as the number 3.
    const QString body = QStringLiteral(R"({"id":5,"status":"3","exchange_rate":{"amount":{"rate":{"amount":530}},
        "fee":{"debit":{"total":{"amount":2}}}},"transaction":{"debit_amount":{"amount":10}}})");
    QTest::newRow("plain") << body << 3 << 530.0 << 2.0;
    // The same body one level down must give the same three values, so the reader has to look
    // inside transferDetails.
    QTest::newRow("wrapped") << QStringLiteral(R"({"transferDetails":%1})").arg(body) << 3 << 530.0 << 2.0;
    QTest::newRow("status word") << R"({"status":"done"})" << -1 << -1.0 << -1.0;
    // Here amount is missing and fee is a number instead of an object; both paths must end in an
    // absent value.
    QTest::newRow("rate block missing") << R"({"exchange_rate":{"fee":5}})" << -1 << -1.0 << -1.0;
}

void TestPaymentResponses::exchangeTransfer()
{
    QFETCH(QString, json);
    QFETCH(int, status);
    QFETCH(double, rate);
    QFETCH(double, feeTotal);
    const ExchangeTransfer t = ExchangeTransfer::fromJson(obj(json));
    QCOMPARE(t.status ? int(*t.status) : -1, status);
    // -2 means the rate exists but has no amount, -1 that there is no rate. Folding them together
    // would let a half-read rate pass as an absent one.
    QCOMPARE(t.rate ? t.rate->amount.value_or(-2) : -1.0, rate);
    QCOMPARE(t.feeTotal ? t.feeTotal->amount.value_or(-2) : -1.0, feeTotal);
}

void TestPaymentResponses::exchangeTransferBody_data()
{
    QTest::addColumn<QString>("record"); // read first, then written
    QTest::addColumn<QString>("remarks"); // "<none>": never set
    QTest::addColumn<QString>("body");

    const QString id = R"({"displayValue":"D","value":"V"})";
    QTest::newRow("nothing set: remarks and status as null") << "{}" << "<none>" << R"({"remarks":null,"status":null})";
    // Differs from the row above only in remarks being set to an empty text: that is written as
    // "", while a value never set is written as null.
    QTest::newRow("a cleared note is an empty text") << "{}" << "" << R"({"remarks":"","status":null})";
    // Snake-case keys are read and camel-case keys written, so debit_account_id comes back as
    // debitAccountId. arg() replaces each %1 in the string, which puts the same account in three
    // places.
    QTest::newRow("the gold screen's keys")
        << QString(R"({"debit_account_id":%1,"credit_account_id":%1,"fee_account_id":%1,"amount":{"amount":2,"currency":"21G"}})").arg(id)
        << "note"
        << QString(R"({"amount":{"amount":2,"currency":"21G"},"creditAccountId":%1,"debitAccountId":%1,"feeAccountId":%1,"remarks":"note","status":null})").arg(id);
    // Nested server values are written flat: exchange_rate.amount.rate becomes amountRate and
    // transaction.debit_amount becomes debitAmount. The status goes out as the text "3", not as a
    // number.
    QTest::newRow("server amounts and status")
        << R"({"exchange_rate":{"amount":{"rate":{"amount":41790,"currency":"YER"}}},"transaction":{"debit_amount":{"amount":1,"currency":"21G"}},"status":"3"})"
        << "<none>"
        << R"({"amountRate":{"amount":41790,"currency":"YER"},"debitAmount":{"amount":1,"currency":"21G"},"remarks":null,"status":"3"})";
}

void TestPaymentResponses::exchangeTransferBody()
{
    QFETCH(QString, record);
    QFETCH(QString, remarks);
    QFETCH(QString, body);
    ExchangeTransfer t = ExchangeTransfer::fromJson(obj(record));
    // Set after reading, so this replaces whatever the reader left in remarks.
    t.remarks = remarks == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(remarks);
    // The expected body is parsed and printed the same way as the result, so spacing and key order
    // in the table do not matter.
    QCOMPARE(compact(t.toJson()), compact(obj(body)));
}

void TestPaymentResponses::orvoResponse()
{
    // The flat result_Code ends up in the status message, and result_Desc must still come back
    // under its own key when written.
    const OrvoServiceResponse r =
        OrvoServiceResponse::fromJson(obj(R"({"result_Code":"0","result_Desc":"ok","payin_Info":{"fee":5}})"));
    QCOMPARE(r.status->message->code, std::optional<QString>(QStringLiteral("0")));
    const QJsonObject w = r.toJson();
    QVERIFY(w.contains(QLatin1String("payin_Info")));
    QVERIFY(!w.contains(QLatin1String("fields_Options")));
    QVERIFY(w.contains(QLatin1String("referenceNumber")));
    QCOMPARE(w.value(QLatin1String("result_Desc")).toString(), QStringLiteral("ok"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestPaymentResponses)
#include "tst_payment_responses.moc"
