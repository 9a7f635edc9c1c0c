// The Orvo page over fake ports: the accounts and currencies, the quote
// request and its failures, the beneficiary fields the quote lists, the
// transfer handed to the flow, the history's cards, Query, Cancel,
// Duplicate and receipts.

#include "common/amount_typing_cases.h"
#include "orvo_page_controller.h"
#include "orvo_rules.h"
#include "remittance_fakes.h"

#include "process_kinds.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

namespace {

// The leading three characters matter to the tests: quoteRequest chooses this account and expects
// "402" as the quote's countryCode. Changing the prefix here means changing that expectation too.
const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kAden = QStringLiteral("3010012345YERCUCI002");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");
const QString kSouthDaily = QStringLiteral("1010012345YERCUCI001");

// Builds the answer to "payments/currencies" in the order given. The order counts, because the
// form preselects the first code it supports.
QJsonObject currencies(const QStringList &codes)
{
    QJsonArray list;
    for (const QString &code : codes)
        list.append(QJsonObject{{"code", code}});
    return okBody({{"currencyList", list}});
}

// The default null value stands for a field the server lists without filling it in, as the
// receiver fields are. The sender fields pass a value, which the transfer is expected to carry on
// or rewrite.
QJsonObject field(const QString &code, const QJsonValue &value = QJsonValue::Null)
{
    return QJsonObject{{"field_Code", code}, {"field_Required", "Y"}, {"field_Enabled", "Y"}, {"field_Value", value}};
}

// The order of the receiver fields is part of the fixture, since setReceiverValue and
// receiverErrors address a field by its position in this list. By default 0 is the first name, 1
// the second, 2 Receiver_Type, 3 the third name, 4 the surname, 5 the mobile and 6 the full name.
QJsonObject quoteReply(const QJsonArray &receiverFields = {field("Receiver_First_Name"), field("Receiver_Second_Name"),
                                                          field("Receiver_Type"), field("Receiver_Third_Name"),
                                                          field("Receiver_Surname"), field("Receiver_Mobile"),
                                                          field("Receiver_Full_Name")})
{
    // The amounts agree with each other: 10000 paid in plus a fee of 250 gives the total of 10250.
    // The reference holds the character reference &#48;, which is the digit 0, so its decoded form
    // is ORV001, the text the transfer test expects.
    return QJsonObject{
        {"result_Code", 0},
        {"result_Desc", "ORV&#48;01"},
        {"payin_Info", QJsonObject{{"payin_Amount", 10000}, {"payin_Currency", "YER"}, {"fee_Amount", 250},
                                   {"fee_Currency_Code", "YER"}, {"total_Fee_Amount", 250}, {"total_Amount", 10250}}},
        {"fields_Options", QJsonObject{{"sender_Fields", QJsonArray{field("Sender_Mobile", "777000111"),
                                                                    field("Sender_Id_Expiry_Date", "2030-05-31"),
                                                                    field("Sender_Id_Issue_Date", "2020-01-01")}},
                                       {"receiver_Fields", receiverFields}}}};
}

QByteArray listOf(const QJsonArray &records)
{
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

// Builds one history record. Its paid-in side (10000 YER, fee 250) and its payout side (5000 USD)
// differ on purpose, so a test can tell which one was used. The id is 7 in every record, so tests
// that list many records rely on them not being merged by id.
QJsonObject listed(const QString &refNo, const QJsonValue &status, const QJsonValue &enabled, const QString &date)
{
    QJsonObject transfer{{"id", 7},
                         {"payin_Data", QJsonObject{{"payin_Amount", "10000"}, {"payin_Currency_Code", "YER"},
                                                    {"payout_Amount", "5000"}, {"payout_Currency_Code", "USD"}}},
                         {"trx_Info", QJsonObject{{"fee_Amount", 250}, {"fee_Currency_Code", "YER"}}},
                         {"receiver_Info", QJsonObject{{"receiver_Full_Name", "Omar Ali Saleh Hassan"},
                                                       {"receiver_First_Name", "Omar"},
                                                       {"receiver_Surname", "Hassan"},
                                                       {"receiver_Mobile", "771000333"}}},
                         {"sender_Info", QJsonObject{{"sender_Account_No", kDaily}}},
                         {"created_at", date}};
    // An empty reference leaves the key out altogether, which is how a record without a reference
    // is made.
    if (!refNo.isEmpty())
        transfer.insert("refNo", refNo);
    // Undefined leaves the key out, while null is written as null. A default QJsonValue() is null,
    // so the "no status" card row sends both check keys with null values.
    if (!status.isUndefined())
        transfer.insert("check_status", status);
    if (!enabled.isUndefined())
        transfer.insert("check_enabled", enabled);
    return transfer;
}

} // namespace

// Each test builds a controller over the fakes, registers the replies it will need, drives the
// controller as the page would, and then reads both the controller's state and what the fakes
// recorded. The send form moves through step 0 (account), 1 (amount) and 2 (beneficiary), and
// continueStep does the work of whichever step it is on. QCoro::waitFor runs that work to its end,
// so the checks after it see the final state.
class TestOrvoForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<RemittanceFakes> fakes;

    // Four accounts of which two qualify. The daily one lists "oq" and the savings one "rvm",
    // either of which is enough. The Aden one lists neither, and the dollar one lists "rvm" but is
    // dormant.
    void holdDemoAccounts()
    {
        fakes->accounts.accounts = {account(kDaily, "YER", {"oilp", "dv", "oq"}, "ACTIVE", true),
                                    account(kSavings, "YER", {"gl", "rvm"}, "ACTIVE", true),
                                    account(kAden, "YER", {"gl"}, "ACTIVE", false),
                                    account(kDollars, "USD", {"rvm"}, "DORMANT", true)};
    }

    // A form on its amount step with the daily account chosen.
    void onAmountStep(OrvoSendController &send, const QStringList &allowed = {"YER", "USD"})
    {
        // Replaces the demo accounts with a single one, because the form moves on to the amount by
        // itself only when there is no choice to make.
        fakes->accounts.accounts = {account(kDaily, "YER", {"oq"})};
        // Registered before loadAccounts, since choosing the lone account asks for its currencies
        // within that same awaited call.
        fakes->api.reply("GET", "payments/currencies", currencies(allowed));
        QCoro::waitFor(send.loadAccounts());
        // A failed QCOMPARE in a helper returns from the helper alone, so the calling test carries
        // on and may report further failures that follow from this one.
        QCOMPARE(send.step(), 1);
    }

    // The form on its beneficiary step after a quote of 10000 YER.
    void onBeneficiaryStep(OrvoSendController &send, const QJsonObject &quote = quoteReply())
    {
        onAmountStep(send);
        // Leaving the amount step sends two requests to the same path: a GET look-up, whose
        // result_Desc becomes the quote's refNo, and then the POST for the quote itself. Both need
        // a reply before continueStep runs.
        fakes->api.reply("GET", "orvoMoney", QJsonObject{{"result_Code", 0}, {"result_Desc", "ORV001"}});
        fakes->api.reply("POST", "orvoMoney", quote);
        send.setAmountText("10000");
        QCoro::waitFor(send.continueStep());
        QCOMPARE(send.step(), 2);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so recorded
    // requests, popups and replies never carry over. The controllers are locals of the tests and
    // are gone before the fakes they use are replaced.
    void init()
    {
        fakes = std::make_unique<RemittanceFakes>();
        holdDemoAccounts();
    }

    // Either spelling of the service, active cash accounts only.
    void accountsOfTheNetwork()
    {
        // A currency reply stands ready, yet the test expects no request: with two accounts to
        // pick from, nothing is chosen and nothing is asked.
        fakes->api.reply("GET", "payments/currencies", currencies({"YER"}));
        OrvoSendController send(fakes->ports(), {});
        QCoro::waitFor(send.loadAccounts());
        QCOMPARE(send.accounts().size(), 2);
        QCOMPARE(send.accounts().at(0).toMap().value("value").toString(), kDaily);
        QCOMPARE(send.accounts().at(1).toMap().value("value").toString(), kSavings);
        QCOMPARE(send.step(), 0);
        QVERIFY(fakes->api.sent.isEmpty());

        // Continue without a choice says so.
        QCoro::waitFor(send.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"From Account is Empty"});
    }

    // One account: chosen at once with its allowed currencies (asked
    // without a leading slash), the form on its amount step.
    void oneAccountOpensTheAmount()
    {
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send, {"SAR", "XYZ", "USD"});
        QCOMPARE(fakes->api.calls(), QStringList{"GET payments/currencies"});
        // The currency sent is that of the chosen account, not one of those the reply offers.
        QCOMPARE(*fakes->api.sent.first().data, (QJsonObject{{"currency", "YER"}, {"type", "SELFFT"}}));
        // XYZ is dropped as a code the form does not support, and the rest keep the server's
        // order. The preselected currency is the first of them, SAR, although the account itself
        // is in YER.
        QCOMPARE(send.currencies(), (QStringList{"SAR", "USD"}));
        QCOMPARE(send.currency(), QString("SAR"));
        QCOMPARE(send.accountIndex(), 0);
    }

    // No currency reply is registered, so the request fails. The customer must still reach the
    // amount step with YER to work with.
    void failedCurrencyListFallsBackToRials()
    {
        OrvoSendController send(fakes->ports(), {});
        fakes->accounts.accounts = {account(kDaily, "YER", {"rvm"})};
        QCoro::waitFor(send.loadAccounts());
        QCOMPARE(send.step(), 1);
        QCOMPARE(send.currency(), QString("YER"));
    }

    // The amount keeps digits and one point, a stray character refused
    // whole; zero is refused like empty.
    void amountText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("valid");
        // Every row starts from an empty field, so a text refused whole leaves "" behind. A lone
        // point and "0.0" are kept as typed, because they may be the start of a longer amount such
        // as "0.05", but they count as invalid until then.
        QTest::newRow("digits") << "10000" << "10000" << true;
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢٣") << "123" << true;
        QTest::newRow("two points refused") << "12.5.3" << "" << false;
        QTest::newRow("letters refused") << "1a2" << "" << false;
        QTest::newRow("point alone") << "." << "." << false;
        QTest::newRow("zero") << "0.0" << "0.0" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void amountText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, valid);
        OrvoSendController send(fakes->ports(), {});
        // Any call to setAmountText counts as typing, even one that is refused or changes nothing.
        // That is why the "empty" row expects an error here, while an untouched field shows none.
        send.setAmountText(typed);
        QCOMPARE(send.amountText(), kept);
        QCOMPARE(send.amountError().isEmpty(), valid);
    }

    void amountTyping_data()
    {
        // The columns "before", "typed" and "kept" and their rows come from the shared header, so
        // the names fetched in amountTyping must match the ones it adds.
        amount_cases::addTypingColumns();
        amount_cases::addTypingRows();
    }
    void amountTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        OrvoSendController send(fakes->ports(), {});
        // The first call sets the text already in the field and the second is the edit under test,
        // judged against it. When the edit is refused, "kept" is the earlier text.
        send.setAmountText(before);
        send.setAmountText(typed);
        QTEST(send.amountText(), "kept");
    }

    // What goes out is the amount as typed, in the currency's decimals.
    void quoteCarriesTheTypedAmount()
    {
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send);
        fakes->api.reply("GET", "orvoMoney", QJsonObject{{"result_Code", 0}, {"result_Desc", "ORV001"}});
        fakes->api.reply("POST", "orvoMoney", quoteReply());
        send.setAmountText("1000.99");
        // A third decimal is refused, so the field stays at 1000.99. Had the text been accepted or
        // rounded, the quote would carry 1000.999 or 1001 instead.
        send.setAmountText("1000.999");
        QCoro::waitFor(send.continueStep());
        // The three requests are the currencies, the look-up and the quote. Checking the count
        // first also ends the test before at(2) could reach past the list.
        QCOMPARE(fakes->api.sent.size(), 3);
        const QJsonObject body = *fakes->api.sent.at(2).data;
        QCOMPARE(body.value("payinAmt").toString(), QStringLiteral("1000.99"));
        QCOMPARE(body.value("payoutAmt").toString(), QStringLiteral("1000.99"));
    }

    // A zero must stop before the look-up as well as the quote, so the currency request made on
    // the way to this step stays the only one.
    void zeroAmountSendsNoQuote()
    {
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send);
        send.setAmountText("0");
        QCoro::waitFor(send.continueStep());
        QCOMPARE(fakes->api.calls(), QStringList{"GET payments/currencies"});
        QCOMPARE(send.step(), 1);
    }

    // Same currency: the amount is the paid-in one; another: the paid-out
    // one. The branch goes as country code, the look-up asks for "YE".
    void quoteRequest_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QJsonValue>("payinAmt");
        // The amount type follows from which side the customer fixed. With YER chosen on a YER
        // account the 10000 is what is paid in, so payinAmt is "10000" and the type is I. With USD
        // chosen the 10000 is what is paid out, so payinAmt is null and the type is O.
        QTest::addColumn<QString>("amountType");
        QTest::newRow("same") << "YER" << QJsonValue("10000") << "I";
        QTest::newRow("other") << "USD" << QJsonValue(QJsonValue::Null) << "O";
    }
    void quoteRequest()
    {
        QFETCH(QString, currency);
        QFETCH(QJsonValue, payinAmt);
        QFETCH(QString, amountType);
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send);
        fakes->api.reply("GET", "orvoMoney", QJsonObject{{"result_Code", 0}, {"result_Desc", "ORV001"}});
        fakes->api.reply("POST", "orvoMoney", quoteReply());
        send.setCurrency(currency);
        send.setAmountText("10000");
        QCoro::waitFor(send.continueStep());
        QCOMPARE(fakes->api.calls(), (QStringList{"GET payments/currencies", "GET orvoMoney", "POST orvoMoney"}));
        QCOMPARE(*fakes->api.sent.at(1).data,
                 (QJsonObject{{"countryCode", "YE"}, {"productCode", "ACB_2_CASH"}, {"locale", "en"}}));
        const QJsonObject body = *fakes->api.sent.at(2).data;
        // The whole object is compared, so a missing or extra key fails too. In the USD row
        // payinAmt must be present as null, not left out, and payoutAmt carries the typed amount
        // in both rows.
        QCOMPARE(body, (QJsonObject{{"productCode", "ACB_2_CASH"}, {"payinCurrency", "YER"}, {"payinAmt", payinAmt},
                                    {"payoutCurrency", currency}, {"payoutAmt", "10000"}, {"amountType", amountType},
                                    {"countryCode", "402"}, {"refNo", "ORV001"}}));
        QCOMPARE(send.step(), 2);
        // The fee and total shown come from the reply's payin_Info, so they are in YER even in the
        // row that pays out in USD.
        QVERIFY(send.amountSubtitle().contains("250 YER"));
        QVERIFY(send.amountSubtitle().contains("10,250 YER"));
    }

    void quoteFailure_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // Three ways a quote can fail, each with its own source for the message: a nonzero
        // result_Code shows result_Desc, a body that is not JSON shows a general text, and a
        // transport failure shows the entry in its messages list.
        QTest::newRow("refused") << QByteArray(R"({"result_Code": 12, "result_Desc": "Not valid"})") << "Not valid";
        QTest::newRow("not json") << QByteArray("<html>") << "Unknown error";
        QTest::newRow("transport") << QByteArray(R"({"status": 500, "messages": ["No internet connection"]})")
                                   << "No internet connection";
    }
    void quoteFailure()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send);
        // The look-up fails as well, but it must not stop the quote or raise a popup of its own:
        // the error list below holds exactly one message, the quote's.
        fakes->api.replyText("GET", "orvoMoney", "not json either");
        fakes->api.replyText("POST", "orvoMoney", reply);
        send.setAmountText("10000");
        QCoro::waitFor(send.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{message});
        QCOMPARE(send.step(), 1);
        // The failed look-up left the reference empty.
        QCOMPARE(fakes->api.sent.last().data->value("refNo").toString(), QString());
    }

    // The name grid stands where "Receiver_Type" is, holding the name
    // fields; without it no name is shown or asked.
    void beneficiaryRows()
    {
        OrvoSendController send(fakes->ports(), {});
        // In this shorter list the positions are 0 first name, 1 Receiver_Type, 2 surname and 3
        // mobile. The four fields give two rows, since both names share the grid.
        onBeneficiaryStep(send, quoteReply({field("Receiver_First_Name"), field("Receiver_Type"), field("Receiver_Surname"),
                                            field("Receiver_Mobile")}));
        const QVariantList rows = send.beneficiaryRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value("kind").toString(), QString("names"));
        const QVariantList names = rows.at(0).toMap().value("names").toList();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(0).toMap().value("label").toString(), QString("Receiver_First_Name"));
        // The index is the field's position in the quote's list, not in the grid. The surname is
        // second in the grid but has index 2, because Receiver_Type sits between the names, and it
        // is this index that setReceiverValue takes.
        QCOMPARE(names.at(1).toMap().value("index").toInt(), 2);
        QCOMPARE(rows.at(1).toMap().value("kind").toString(), QString("mobile"));
        // Nothing said before the customer types or presses Next.
        QCOMPARE(send.receiverErrors().at(0).toString(), QString());
        QCOMPARE(send.receiverErrors().at(2).toString(), QString());
        QCOMPARE(send.mobileError(), QString());
        // Pressing Next with everything empty hands nothing to the flow and makes all the missing
        // fields report at once.
        QCoro::waitFor(send.continueStep());
        QVERIFY(!fakes->flow.process);
        QCOMPARE(send.receiverErrors().at(0).toString(), QString("This field is required"));
        QCOMPARE(send.receiverErrors().at(2).toString(), QString("This field is required"));
        QCOMPARE(send.mobileError(), QString("This field is required"));
        // Unlike the amount, a name is not refused whole: the digit is taken out and the Latin and
        // Arabic letters stay. The error goes as soon as there is a value.
        send.setReceiverValue(0, QString::fromUtf8("Omar1 عمر"));
        QCOMPARE(send.receiverFields().at(0).value.value_or(QString()), QString::fromUtf8("Omar عمر"));
        QCOMPARE(send.receiverErrors().at(0).toString(), QString());
    }

    // The amount step says nothing until the customer types or presses
    // Next; then the empty amount is required.
    void amountRequiredOnlyOnceAsked()
    {
        OrvoSendController send(fakes->ports(), {});
        onAmountStep(send);
        QCOMPARE(send.amountError(), QString());
        // The amount was never typed, so it is the press itself that brings out the error, and the
        // form stays on its step.
        QCoro::waitFor(send.continueStep());
        QCOMPARE(send.step(), 1);
        QCOMPARE(send.amountError(), QString("This field is required"));
        send.setAmountText("500");
        QCOMPARE(send.amountError(), QString());
    }

    void namesWithoutGridAreNotAsked()
    {
        OrvoSendController send(fakes->ports(), {});
        // Without Receiver_Type there is no grid, so the first name must not block Next even
        // though the server marks it as required. The phone alone is enough to reach the flow.
        onBeneficiaryStep(send, quoteReply({field("Receiver_First_Name"), field("Receiver_Mobile")}));
        QCOMPARE(send.beneficiaryRows().size(), 1);
        send.setMobile("771234567");
        QCoro::waitFor(send.continueStep());
        QVERIFY(fakes->flow.process);
    }

    void mobileRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // Eight digits fail while nine and ten both pass, so the rows pin a lower bound on the
        // length. As with the amount, setting an empty phone counts as typing and brings out the
        // required message.
        QTest::newRow("empty") << "" << "This field is required";
        QTest::newRow("eight") << "77123456" << "Phone number must be 9 digits";
        QTest::newRow("nine") << "771234567" << "";
        QTest::newRow("ten") << "7712345678" << "";
    }
    void mobileRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        OrvoSendController send(fakes->ports(), {});
        send.setMobile(typed);
        QCOMPARE(send.mobileError(), error);
    }

    // The transfer the flow gets: the server's sender details with the
    // account and the rewritten dates, the typed receiver, the quote's
    // reference; reviewed with the total, fee and the paid-in amount.
    void transferHandedToTheFlow()
    {
        OrvoSendController send(fakes->ports(), {});
        onBeneficiaryStep(send);
        QCoro::waitFor(send.continueStep());
        QVERIFY(!fakes->flow.process); // the names and phone are asked first
        // The empty third entry falls on position 2, Receiver_Type, which is not a name. The names
        // therefore land on positions 0, 1, 3 and 4.
        const QStringList names{"Omar", "Ali", "", "Saleh", "Hassan"};
        for (int i = 0; i < names.size(); ++i)
            send.setReceiverValue(i, names.at(i));
        // Arabic digits are typed here, and the transfer is expected to hold 771234567 in Latin
        // ones.
        send.setMobile(QString::fromUtf8("٧٧١٢٣٤٥٦٧"));
        send.setNote("Rent");
        send.setMessage("For you");
        QCoro::waitFor(send.continueStep());
        QVERIFY(fakes->flow.process);
        // The flow holds its process by the base type, so the cast both proves that the right kind
        // was handed over and gives access to transfer().
        auto *process = dynamic_cast<flow::OrvoMoneyTransferProcess *>(fakes->flow.process.get());
        QVERIFY(process);
        // The amount under review is the total the customer pays, 10250, and not the 10000 typed.
        // value_or turns a missing amount into a plain failed comparison.
        QCOMPARE(process->amount()->amount.value_or(0), 10250.0);
        QCOMPARE(process->amount()->currency, QString("YER"));

        const QJsonObject body = process->transfer().toJson();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and does not
        // depend on the order in which the transfer adds them.
        QStringList keys = body.keys();
        QCOMPARE(keys, (QStringList{"payin_Data", "payin_Info", "product_Code", "receiver_Info", "refNo", "sender_Info", "trx_Info"}));
        QCOMPARE(body.value("refNo").toString(), QString("ORV001"));
        const QJsonObject sender = body.value("sender_Info").toObject();
        QCOMPARE(sender.value("sender_Account_No").toString(), kDaily);
        // The server sent 2030-05-31, and the transfer carries it with the day first. The issue
        // date is expected to be empty, so passing either date on as received fails here.
        QCOMPARE(sender.value("sender_Id_Expiry_Date").toString(), QString("31/05/2030"));
        QCOMPARE(sender.value("sender_Id_Issue_Date").toString(), QString());
        QCOMPARE(sender.value("sender_Mobile").toString(), QString("777000111"));
        const QJsonObject receiver = body.value("receiver_Info").toObject();
        QCOMPARE(receiver.value("receiver_Full_Name").toString(), QString("Omar Ali Saleh Hassan"));
        QCOMPARE(receiver.value("receiver_Mobile").toString(), QString("771234567"));
        QCOMPARE(receiver.value("receiver_Type").toString(), QString("I"));
        const QJsonObject payin = body.value("payin_Data").toObject();
        QCOMPARE(payin.value("payin_Amount").toString(), QString("10000"));
        QCOMPARE(payin.value("payout_Amount").toString(), QString("10000"));
        QCOMPARE(payin.value("amount_Type").toString(), QString("I"));
        QCOMPARE(payin.value("party_Code").toString(), QString("ORVM"));
        QCOMPARE(body.value("payin_Info").toObject().value("payin_Notes").toString(), QString("Rent"));
        QCOMPARE(body.value("payin_Info").toObject().value("message_to_Beneficiary").toString(), QString("For you"));
        QCOMPARE(body.value("trx_Info").toObject().value("fee_Amount").toDouble(), 250.0);
    }

    // The flow's success: History shows and reloads, the form is back on
    // its first step with the amount still typed.
    void successShowsHistory()
    {
        OrvoMoneyPageController page(fakes->ports());
        onBeneficiaryStep(*page.send());
        for (int i = 0; i < 5; ++i)
            page.send()->setReceiverValue(i, "Name");
        page.send()->setMobile("771234567");
        QCoro::waitFor(page.send()->continueStep());
        // The fake flow keeps the callback instead of running the process, and calling it below
        // plays the part of a finished transfer. The check stops the test here if nothing was
        // handed over, since calling an empty function would throw.
        QVERIFY(fakes->flow.onDone);
        fakes->flow.onDone(ApiResponse());
        QCOMPARE(page.tabIndex(), 1);
        QCOMPARE(fakes->events.sent.size(), 1);
        QCOMPARE(fakes->events.sent.first().name(), QString("OrvoMoneyHistoryController"));
        QCOMPARE(page.send()->step(), 0);
        // Going back to the first step drops the chosen account and the quote with its beneficiary
        // rows. The typed amount is the part that stays.
        QCOMPARE(page.send()->accountIndex(), -1);
        QCOMPARE(page.send()->amountText(), QString("10000"));
        QVERIFY(page.send()->beneficiaryRows().isEmpty());
    }

    // Duplicate keeps the payout side: amount and currency, then the
    // receiver's details after the next quote.
    void duplicateFillsTheForm()
    {
        fakes->history.pages = {listOf({listed("ORV9", 2, 1, "2026-12-05T10:00:00")})};
        OrvoMoneyPageController page(fakes->ports());
        OrvoSendController &send = *page.send();
        onAmountStep(send, {"YER", "USD"});
        page.setTabIndex(1);
        // Opening the history tab starts a load that ends later, so the count is polled until it
        // arrives. Reading dayGroups before that would take the first item of an empty list.
        QTRY_COMPARE(page.history()->recordCount(), 1);
        page.duplicateTransfer(page.history()->dayGroups().first().transactions.first());
        QCOMPARE(page.tabIndex(), 0);
        QCOMPARE(send.step(), 0);
        // The record paid in 10000 YER and paid out 5000 USD, and the form takes the second pair.
        QCOMPARE(send.amountText(), QString("5000"));
        QCOMPARE(send.currency(), QString("USD"));
        fakes->api.reply("GET", "payments/currencies", currencies({"YER", "USD"}));
        // The first step can be left at once because the account chosen earlier survives
        // Duplicate. The currencies are asked again on the way, and USD must outlive that reply
        // even though YER comes first in it.
        QCoro::waitFor(send.continueStep());
        QCOMPARE(send.step(), 1);
        QCOMPARE(send.currency(), QString("USD"));
        fakes->api.reply("GET", "orvoMoney", QJsonObject{{"result_Code", 0}, {"result_Desc", "ORV002"}});
        fakes->api.reply("POST", "orvoMoney", quoteReply());
        QCoro::waitFor(send.continueStep());
        QCOMPARE(send.step(), 2);
        // The receiver's details wait for the quote, since it decides which fields exist. The
        // record has a first name but no second one, so that field stays empty and is not guessed
        // from the full name.
        QCOMPARE(send.receiverFields().at(0).value.value_or(QString()), QString("Omar"));
        QCOMPARE(send.receiverFields().at(1).value.value_or(QString()), QString());
        QCOMPARE(send.mobile(), QString("771000333"));
    }

    // Badges and buttons by status; Query and Cancel need a reference.
    void cards_data()
    {
        QTest::addColumn<QJsonObject>("transfer");
        QTest::addColumn<QString>("badgeKind");
        QTest::addColumn<bool>("canQuery");
        // A query needs a reference, a check that is not switched off, and a status that is still
        // open to it. Status 7 is paid and final even with the check on, while 9 shows the same
        // badge and can still be queried. A status sent as the text "7" must read like the number.
        QTest::newRow("on hold") << listed("R1", 2, 1, "2026-12-05T10:00:00") << "" << true;
        QTest::newRow("paid as text") << listed("R1", "7", 1, "2026-12-05T10:00:00") << "paid" << false;
        QTest::newRow("routed") << listed("R1", 9, 1, "2026-12-05T10:00:00") << "paid" << true;
        QTest::newRow("check off") << listed("R1", 2, 0, "2026-12-05T10:00:00") << "" << false;
        QTest::newRow("canceled") << listed("R1", 5, 0, "2026-12-05T10:00:00") << "canceled" << false;
        QTest::newRow("no status") << listed("R1", QJsonValue(), QJsonValue(), "2026-12-05T10:00:00") << "" << true;
        QTest::newRow("no reference") << listed("", 2, 1, "2026-12-05T10:00:00") << "" << false;
    }
    void cards()
    {
        QFETCH(QJsonObject, transfer);
        QFETCH(QString, badgeKind);
        QFETCH(bool, canQuery);
        // The lambda stands in for the translator and returns each key unchanged, so the labels
        // expected below are the keys themselves.
        const QVariantMap card = orvoHistoryCard(OrvoMoneyTransfer::fromJson(transfer), [](const QString &k) { return k; },
                                                 QStringLiteral("en"));
        QCOMPARE(card.value("badgeKind").toString(), badgeKind);
        QCOMPARE(card.value("canQuery").toBool(), canQuery);
        // The card shows what the customer paid in all, 10000 plus the fee of 250.
        QCOMPARE(card.value("amount").toString(), QString("Amount: 10,250 YER"));
        QCOMPARE(card.value("receiverPhone").toString(), QString("771000333"));
    }

    // Query by its answer: a usable status turns the listed card; a
    // refused query leaves it.
    void queryByAnswer_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("badgeKind");
        QTest::addColumn<bool>("canQuery");
        QTest::newRow("canceled") << okBody({{"data", QJsonObject{{"check_status", 5}, {"check_enabled", 0}}}})
                                  << "info:Remittance status\n[ CANCELED ]" << "canceled" << false;
        // The status "x" cannot be used, so the reply's own message is shown and the card keeps
        // its earlier state, still open to a query.
        QTest::newRow("no status") << okBody({{"data", QJsonObject{{"check_status", "x"}}}}, "Pending")
                                   << "info:Pending" << "" << true;
        QTest::newRow("refused") << problemBody("DIGX_X", "Try later") << "error:Try later" << "" << true;
    }
    void queryByAnswer()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, call);
        QFETCH(QString, badgeKind);
        QFETCH(bool, canQuery);
        // The slash in the reference is there to prove the encoding: it must travel as %2F, or it
        // would split the path into one more segment.
        fakes->history.pages = {listOf({listed("ORV/1", 2, 1, "2026-12-05T10:00:00")})};
        OrvoMoneyPageController page(fakes->ports());
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->recordCount(), 1);
        fakes->api.reply("GET", "switch/orvomoney/query/ORV%2F1", reply);
        const QVariant first = page.history()->dayGroups().first().transactions.first();
        QCoro::waitFor(page.query(first.value<OrvoMoneyTransfer>()));
        QCOMPARE(fakes->api.calls(), QStringList{"GET switch/orvomoney/query/ORV%2F1"});
        QVERIFY2(fakes->popups.calls.contains(call), qPrintable(fakes->popups.calls.join(" | ")));
        // Read again from the history, because "first" is a copy taken before the query and would
        // still hold the old status.
        const QVariantMap card = page.historyCard(page.history()->dayGroups().first().transactions.first());
        QCOMPARE(card.value("badgeKind").toString(), badgeKind);
        QCOMPARE(card.value("canQuery").toBool(), canQuery);
        // One history query in all means the card was changed in place and the list was not loaded
        // again.
        QCOMPARE(fakes->history.queries.size(), 1);
    }

    void cancelAfterConfirm()
    {
        fakes->history.pages = {listOf({listed("ORV2", 2, 1, "2026-12-05T10:00:00")})};
        OrvoMoneyPageController page(fakes->ports());
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->recordCount(), 1);
        const OrvoMoneyTransfer transfer = page.history()->dayGroups().first().transactions.first().value<OrvoMoneyTransfer>();
        // Cancel itself only opens the question, so no request may have gone out yet. The call to
        // deleteTransfer below stands for pressing Confirm.
        QCoro::waitFor(page.cancel(transfer));
        QCOMPARE(fakes->popups.alerts.first().options.confirmText, QString("Confirm"));
        QVERIFY(fakes->api.sent.isEmpty());
        // The answer to the DELETE carries the new status, and the listed card turns to canceled
        // from it without another load of the history.
        fakes->api.reply("DELETE", "switch/orvomoney/ORV2", okBody({{"data", QJsonObject{{"check_status", 5}, {"check_enabled", 0}}}}));
        QCoro::waitFor(page.deleteTransfer(transfer));
        QCOMPARE(fakes->api.calls(), QStringList{"DELETE switch/orvomoney/ORV2"});
        QVERIFY(fakes->popups.calls.contains("close"));
        const QVariantMap card = page.historyCard(page.history()->dayGroups().first().transactions.first());
        QCOMPARE(card.value("badgeKind").toString(), QString("canceled"));
        QCOMPARE(fakes->history.queries.size(), 1);
    }

    // A card's receipt names its document by the reference; without one
    // there is none.
    void receipts()
    {
        OrvoMoneyPageController page(fakes->ports());
        page.showTransferReceipt(QVariant::fromValue(OrvoMoneyTransfer::fromJson(listed("ORV3", 7, 0, "2026-12-05T10:00:00"))));
        QCOMPARE(fakes->receipts.urls, QStringList{"https://bank.test/digx/v1/switch/orvomoney/ORV3"});
        const Receipt shown = fakes->receipts.shown.first();
        QCOMPARE(shown.remittanceId.value_or(QString()), QString("ORV3"));
        // The receipt keeps the amount and the fee apart, 10000 and 250, where the card shows them
        // added up.
        QCOMPARE(shown.amount->amount.value_or(0), 10000.0);
        QCOMPARE(shown.fee->amount.value_or(0), 250.0);
        QCOMPARE(shown.debitAccountId->value.value_or(QString()), kDaily);
        QCOMPARE(shown.receiverNumber.value_or(QString()), QString("771000333"));
        // Without a reference there is no document to name, so the count stays at the one receipt
        // shown before.
        page.showTransferReceipt(QVariant::fromValue(OrvoMoneyTransfer::fromJson(listed("", 7, 0, "2026-12-05T10:00:00"))));
        QCOMPARE(fakes->receipts.shown.size(), 1);
    }

    // Pages of one day join one section; the search text travels.
    void historyGroupsAndSearch()
    {
        QJsonArray first;
        for (int i = 1; i <= 20; ++i)
            first.append(listed(QString("R%1").arg(i), 2, 1, "2026-12-05T10:00:00"));
        // R21 has the same day as the first page but another hour, so it must join that section
        // and make 21. R22 is a day earlier and opens the second section.
        fakes->history.pages = {listOf(first), listOf({listed("R21", 2, 1, "2026-12-05T09:00:00"),
                                                       listed("R22", 2, 1, "2026-12-04T09:00:00")})};
        OrvoMoneyPageController page(fakes->ports());
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->recordCount(), 20);
        page.history()->loadMore();
        QTRY_COMPARE(page.history()->recordCount(), 22);
        QCOMPARE(page.history()->dayGroups().size(), 2);
        QCOMPARE(page.history()->dayGroups().first().count, 21);

        page.setSearchOpen(true);
        page.setSearchText("Omar");
        // The fake's pages are replaced before the search, which must start over: the count falls
        // from 22 to 1 instead of growing, and the last query asks from 0.
        fakes->history.pages = {listOf({listed("R1", 2, 1, "2026-12-05T10:00:00")})};
        page.searchHistory();
        QTRY_COMPARE(page.history()->recordCount(), 1);
        QVERIFY(fakes->history.queries.last().contains({QStringLiteral("text"), QStringLiteral("Omar")}));
        QVERIFY(fakes->history.queries.last().contains({QStringLiteral("from"), QStringLiteral("0")}));
    }
};

#include "zivra_test_main.h"
// Runs the tests on a QCoreApplication, with no window system needed. The .moc include below has
// to follow the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code
// that way.
QTEST_GUILESS_MAIN(TestOrvoForms)
#include "tst_orvo_forms.moc"
