/*
 * Covers the records behind transfers: payment instructions, past transfers, saved favourites, and
 * the area and currency replies. The instruction tests show that the same fields are found at
 * several depths of a reply and then written flat, while the other tests fix which keys are always
 * sent and which only when set. Replies of the wrong shape must produce empty fields or lists, not
 * failures. The translator used for error texts is the one piece of shared state, and cleanup
 * clears it after each case.
 */
#include "model_environment.h"
#include "model_test_helpers.h"
#include "transfer_records.h"

#include <QJsonArray>
#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

class TestTransferRecords : public QObject {
    Q_OBJECT

private slots:
    // Removes the translator that instructionErrorMessage installs, so its "T:" prefix cannot show
    // up in other tests.
    void cleanup() { setModelTranslator({}); }
    void instructionDetails_data();
    void instructionDetails();
    void instructionCreditFromPayee_data();
    void instructionCreditFromPayee();
    void instructionBody();
    void instructionErrorMessage_data();
    void instructionErrorMessage();
    void transferRecord();
    void favourites_data();
    void favourites();
    void favouriteAlwaysKeys();
    void areas_data();
    void areas();
    void currencyList();
};

void TestTransferRecords::instructionDetails_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("start");

    // Two amounts are present at different depths, and the deeper one inside instructionDetails
    // wins: 50 USD, not 1 YER.
    QTest::newRow("nested instruction details")
        << R"({"instructionId":"I1","transferDetails":{"instructionDetails":{"amount":{"amount":50,"currency":"USD"},
              "debitAccountId":{"value":"D1"},"startDate":"2024-03-05T10:00:00","frequency":"MONTHLY"},
              "amount":{"amount":1,"currency":"YER"}}})"
        << "50 USD" << "D1" << "2024-03-05";
    // The amount has no currency, so the reader fills in YER.
    QTest::newRow("payout details") << R"({"payoutDetails":{"amount":{"amount":7},"debitAccountId":{"value":"D2"},
              "startDate":"2024-01-31"}})"
                                    << "7 YER" << "D2" << "2024-01-31";
    QTest::newRow("flat object") << R"({"amount":{"amount":3,"currency":"EUR"},"debitAccountId":{"value":"D3"}})"
                                 << "3 EUR" << "D3" << "";
    // Values of the wrong type are neither converted nor treated as errors: the text "9" does not
    // become an amount, nor "D" an account.
    QTest::newRow("wrong types") << R"({"transferDetails":"x","amount":"9","debitAccountId":"D","startDate":5})"
                                 << "" << "" << "";
}

void TestTransferRecords::instructionDetails()
{
    QFETCH(QString, json);
    QFETCH(QString, amount);
    QFETCH(QString, debit);
    QFETCH(QString, start);
    const PaymentInstruction p = PaymentInstruction::fromJson(obj(json));
    // The amount and its currency are joined into one text so that a missing amount can be
    // expected as an empty string.
    QCOMPARE(p.amount ? QString::number(*p.amount->amount) + QLatin1Char(' ') + p.amount->currency : QString(), amount);
    QCOMPARE(p.debitAccountId ? p.debitAccountId->value.value_or(QString()) : QString(), debit);
    QCOMPARE(p.startDate ? p.startDate->toString(QStringLiteral("yyyy-MM-dd")) : QString(), start);
}

void TestTransferRecords::instructionCreditFromPayee_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");

    // With no credit account in the reply, one is built from the payee: the account number becomes
    // the value, and nickname and account name form the label.
    QTest::newRow("own payee") << R"({"transferDetails":{"instructionDetails":{},"payeeDetails":
              {"accountNumber":"777","nickName":"Ali","accountName":"Ali Saleh"}}})"
                               << "777" << "Ali - Ali Saleh";
    // The nested payee supplies the account number, 888 over the outer 1, and the account name,
    // while the nickname still comes from the outer object.
    QTest::newRow("domestic payee") << R"({"transferDetails":{"payeeDetails":{"nickName":"Bank pal","accountNumber":"1",
              "indiaDomesticPayee":{"accountNumber":"888","accountName":"Omar"}}}})"
                                    << "888" << "Bank pal - Omar";
    // A received credit account is used as it is. The payee next to it adds nothing, so the label
    // stays empty.
    QTest::newRow("credit account wins") << R"({"creditAccountId":{"value":"C1"},"payeeDetails":{"accountNumber":"9"}})"
                                         << "C1" << "";
}

void TestTransferRecords::instructionCreditFromPayee()
{
    QFETCH(QString, json);
    QFETCH(QString, value);
    QFETCH(QString, label);
    const PaymentInstruction p = PaymentInstruction::fromJson(obj(json));
    // QVERIFY leaves the test function when it fails, so the lines below never dereference an
    // empty optional.
    QVERIFY(p.creditAccountId);
    QCOMPARE(p.creditAccountId->value.value_or(QString()), value);
    QCOMPARE(p.creditAccountId->label.value_or(QString()), label);
    QVERIFY(!p.creditAccountId->displayValue);
}

void TestTransferRecords::instructionBody()
{
    PaymentInstruction only;
    CurrencyAmount a;
    a.amount = 10;
    only.amount = a;
    const QJsonObject body = only.toJson();
    // Fields that are not set are left out of the body instead of being sent as null.
    QCOMPARE(body.keys(), QStringList{QStringLiteral("amount")});

    PaymentInstruction p;
    p.startDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    p.freqMonths = 1;
    p.instances = QStringLiteral("12");
    AccountId d;
    d.value = QStringLiteral("D");
    // The label serves display only and must not reach the body. An unset displayValue, by
    // contrast, is written as null inside the account object.
    d.label = QStringLiteral("never sent");
    p.debitAccountId = d;
    // QJsonObject keeps its keys sorted, so the expected text is in alphabetical order whatever
    // order the fields were set in. The start date loses its time of day.
    QCOMPARE(compact(p.toJson()),
             QStringLiteral(R"({"debitAccountId":{"displayValue":null,"value":"D"},"freqMonths":1,"instances":"12","startDate":"2024-03-05"})"));
}

void TestTransferRecords::instructionErrorMessage_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");

    // The title is used first, with entities decoded and outer blanks trimmed.
    QTest::newRow("title decoded and trimmed")
        << R"({"status":{"result":"ERROR","message":{"title":"  Amount &amp; date  ","code":"E1"}}})" << "Amount & date";
    QTest::newRow("detail when no title") << R"({"status":{"message":{"detail":"Closed"}}})" << "Closed";
    // When the reply has no status, the fallback text goes through the translator, which the "T:"
    // prefix makes visible. The server texts in the rows above come back without the prefix, so
    // they are not translated.
    QTest::newRow("no status") << R"({"instructionId":"1"})" << "T:Unknown error";
}

void TestTransferRecords::instructionErrorMessage()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    setModelTranslator([](const QString &key) { return QStringLiteral("T:") + key; });
    QCOMPARE(PaymentInstruction::fromJson(obj(json)).errorMessage(), message);
}

void TestTransferRecords::transferRecord()
{
    const QJsonObject reply = obj(R"({"transactions":[
        {"id":"1","date":"2024-05-02 13:14:15","amount":{"amount":5,"currency":"USD"},"debitAccountId":{"value":"D"}},
        {"id":2,"date":"2024-05-03"},
        "not an object"]})");
    // The third entry is not an object and is skipped, leaving two rows whose order is unchanged.
    const QList<TransferRecord> rows = TransferRecord::listFromReply(reply);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].date, QDateTime(QDate(2024, 5, 2), QTime(13, 14, 15)));
    // A date without a time is read as midnight.
    QCOMPARE(rows[1].date, QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    // The id has to be text: the number 2 leaves it empty but the row is still kept.
    QVERIFY(!rows[1].id);
    // An error reply has no transactions and gives an empty list, so callers can loop over the
    // result without a separate check.
    QVERIFY(TransferRecord::listFromReply(obj(R"({"status":500,"messages":["down"]})")).isEmpty());

    const QJsonObject written = rows[1].toJson();
    // Row 1 has nothing but a date, yet these keys must still appear. The key is passed as the
    // failure message because the loop would otherwise not show which one is missing.
    for (const char *key : {"id", "referenceId", "receiverNumber", "receiverName", "bankCode", "service", "remarks",
                            "type", "date"})
        QVERIFY2(written.contains(QLatin1String(key)), key);
    // Account and fee are treated differently from the keys above: when unset they are left out.
    QVERIFY(!written.contains(QLatin1String("debitAccountId")));
    QVERIFY(!written.contains(QLatin1String("fee")));
    QCOMPARE(written.value(QLatin1String("date")).toString(), QStringLiteral("2024-05-03 00:00:00"));
}

void TestTransferRecords::favourites_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("bill");

    QTest::newRow("bill payment") << R"({"transctionType":"BILLPAYMENT"})" << true;
    QTest::newRow("transfer") << R"({"transctionType":"INTERNALFT"})" << false;
    // A missing type counts as a transfer, so isBillPayment is true only on an explicit code.
    QTest::newRow("no type is a transfer") << R"({"id":"1"})" << false;
    // Favourites read just the misspelled key, unlike TransactionItem, which accepts both
    // spellings. Correcting the key in the model would turn saved bill payments into transfers.
    QTest::newRow("correct spelling is not read") << R"({"transactionType":"BILLPAYMENT"})" << false;
}

void TestTransferRecords::favourites()
{
    QFETCH(QString, json);
    QFETCH(bool, bill);
    QCOMPARE(BillPaymentSubscription::fromJson(obj(json)).isBillPayment(), bill);
}

void TestTransferRecords::favouriteAlwaysKeys()
{
    const QJsonObject out = BillPaymentSubscription().toJson();
    const QStringList always{"partyId", "id", "payeeId", "remarks", "payeeAccountName", "relationshipNumber",
                             "billerCategory", "transctionType", "purpose", "payeeNickName", "payeeGroupId",
                             "otherPurposeText"};
    // The equal size rules out extra keys, and the null checks rule out missing ones, since a
    // missing key reads as undefined and not as null. Together they fix the exact set of twelve.
    QCOMPARE(out.size(), always.size());
    for (const QString &key : always)
        QVERIFY2(out.value(key).isNull(), qPrintable(key));

    // The account and the amount are not in the set above; they appear in the body once they have
    // been received.
    BillPaymentSubscription s = BillPaymentSubscription::fromJson(
        obj(R"({"id":"F1","debitAccountId":{"displayValue":"x","value":"D"},"amount":{"amount":2}})"));
    const QJsonObject w = s.toJson();
    QCOMPARE(compact(w.value(QLatin1String("debitAccountId")).toObject()),
             QStringLiteral(R"({"displayValue":"x","value":"D"})"));
    QVERIFY(w.contains(QLatin1String("amount")));
}

void TestTransferRecords::areas_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count"); // -1: absent
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unknownError");

    // An empty text column means that the written JSON is not compared as a whole; this row is
    // checked key by key at the end of the test.
    QTest::newRow("two areas") << QByteArray(R"({"areas":[{"areaId":"1","branchCode":"402"},{"areaName":"Aden"}],
        "status":{"result":"SUCCESSFUL"}})")
                               << 2 << "" << false;
    QTest::newRow("no areas") << QByteArray(R"({"status":{"result":"SUCCESSFUL"}})") << -1 << "{}" << false;
    // A null list is treated like a missing one: it stays absent and is not written back as null
    // or as an empty array.
    QTest::newRow("null areas") << QByteArray(R"({"areas":null})") << -1 << "{}" << false;
    // A body that is not JSON is the one case here that fills messages, which is how a caller can
    // tell it from a valid reply without areas.
    QTest::newRow("not json") << QByteArray("<html>") << -1 << "{}" << true;
}

void TestTransferRecords::areas()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(bool, unknownError);
    const AreasResponse r = AreasResponse::parse(body);
    // Using -1 for an absent list keeps it distinct from a list that is present but empty, which
    // would give 0.
    QCOMPARE(r.areas ? int(r.areas->size()) : -1, count);
    QVERIFY(!r.status); // only "areas" is read
    if (!text.isEmpty())
        QCOMPARE(compact(r.toJson()), text);
    QCOMPARE(r.messages.has_value(), unknownError);
    // An area is written with five keys whether or not they were received. The first one had no
    // areaName, so that key must be there and hold null.
    if (count > 0) {
        const QJsonObject first = r.toJson().value(QLatin1String("areas")).toArray().first().toObject();
        QCOMPARE(first.size(), 5);
        QVERIFY(first.value(QLatin1String("areaName")).isNull());
    }
}

void TestTransferRecords::currencyList()
{
    const CurrencyListResponse r = CurrencyListResponse::parse(
        R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}},"currencyList":[{"code":"USD","type":"F"}],"data":{"x":1}})");
    QVERIFY(r.status);
    QVERIFY(r.status->isSuccess());
    QCOMPARE(r.currencyList->size(), 1);
    // Comparing with an optional, not with its content, makes an absent code fail the check
    // instead of being dereferenced.
    QCOMPARE(r.currencyList->first().code, std::optional<QString>(QStringLiteral("USD")));
    // The reply does contain "data", but this response does not read it into the field.
    QVERIFY(!r.data);
    // A valid JSON array is still the wrong shape for a reply, and the list stays absent.
    QVERIFY(!CurrencyListResponse::parse("[1,2]").currencyList);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestTransferRecords)
#include "tst_transfer_records.moc"
