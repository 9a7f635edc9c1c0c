// The process kinds' account rules, missing-account answers and requests.

#include "flow_fakes.h"
#include "locale_strings.h"
#include "process_accounts.h"
#include "process_kinds.h"

#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;

// Registers the list type with Qt's meta-type system so that it can be a QTest column and be
// fetched again by QFETCH. It stands at global scope because the macro specialises a Qt template
// and cannot be used inside a namespace.
Q_DECLARE_METATYPE(QList<zivra::Account>)

namespace {

// The sample numbers share one layout: ten digits, then a three-character currency, then a suffix.
// In 4020012345YERCUCI001 the currency is YER. The tests below treat the 402 and 404 beginnings as
// north and 301 as south, so changing a prefix here changes which accounts the expected lists
// should hold.
const QString kNorthYer = QStringLiteral("4020012345YERCUCI001");
const QString kNorthYer2 = QStringLiteral("4040012345YERCUCC005");
const QString kSouthYer = QStringLiteral("3010012345YERCUCI002");
const QString kUsd = QStringLiteral("4020012345USDCUCI003");

// Reduces ids to plain strings so that a whole list can be compared in one QCOMPARE, order
// included. An id without a value becomes an empty string, which shows up as a mismatch in the
// list instead of dereferencing an empty optional.
QStringList values(const QList<AccountId> &ids)
{
    QStringList out;
    for (const auto &id : ids)
        out.append(id.value.value_or(QString()));
    return out;
}

} // namespace

// Each process runs against in-memory fakes: a test queues answers by method and path, waits for
// the process's coroutine, then compares the recorded requests and the review rows. Qt Test pairs
// a slot with the one of the same name ending in "_data" and runs it once per row, so renaming one
// of the two means renaming both.
class TestProcessKinds : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeApi> api;
    // Its "accounts" list is what the customer holds in a test, and its "fetches" counter shows
    // whether a process asked for that list at all.
    std::shared_ptr<FakeAccounts> accounts;
    std::shared_ptr<FakeReceipts> receipts;

    // Hands the process its services, which it needs before loading accounts, preparing or
    // submitting. Tests queue further replies on the same fakes after this call and the process
    // still sees them, so the fakes must stay alive as long as the process; the fixture members
    // see to that. Returning the concrete type keeps calls such as paymentType() available.
    template<class P>
    std::shared_ptr<P> attached(std::shared_ptr<P> process)
    {
        process->attach(ProcessServices{*api, *accounts, *receipts});
        return process;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row. Fresh fakes
    // keep queued replies, recorded calls and the fetch counter of one row from leaking into the
    // next.
    void init()
    {
        api = std::make_shared<FakeApi>();
        accounts = std::make_shared<FakeAccounts>();
        receipts = std::make_shared<FakeReceipts>();
    }

    // Which accounts a transfer accepts and which one it preselects.
    void transferAccounts_data()
    {
        // "offered" is compared in order, and "selected" is an empty string where no account can
        // be preselected.
        QTest::addColumn<QList<Account>>("held");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("selected");
        // The south account comes first on purpose for the checks: a rule that ignored the area
        // would offer it and the lists would differ. The two north accounts hold 100 and 900, so
        // an amount of 500 is covered by the second one only.
        const QList<Account> mixed{account(kSouthYer), account(kNorthYer, "ACTIVE", 100), account(kNorthYer2, "ACTIVE", 900),
                                   account(kUsd)};
        // The payee's 402 prefix rules out the 301 account, and YER rules out the dollar one. Of
        // the two left, 100 does not cover 500 but 900 does, so the later account wins over the
        // first.
        QTest::newRow("north payee: no south YER; the covering one") << mixed << "4020099999YERCUCI009" << "YER" << 500.0
                                                                  << QStringList{kNorthYer, kNorthYer2} << kNorthYer2;
        // With 5000 to pay, neither 100 nor 900 is enough. Both accounts stay on offer, and the
        // preselection falls back to the first; a low balance affects the choice, not the list.
        QTest::newRow("none covers: the first") << mixed << "4020099999YERCUCI009" << "YER" << 5000.0
                                                << QStringList{kNorthYer, kNorthYer2} << kNorthYer;
        QTest::newRow("south payee") << mixed << "3010099999YERCUCI009" << "YER" << 5.0 << QStringList{kSouthYer} << kSouthYer;
        // The payee begins with 301 and the held dollar account with 402, yet it is offered: the
        // area restriction seen in the YER rows does not apply to USD.
        QTest::newRow("USD: area does not matter") << mixed << "3010099999USDCUCI009" << "USD" << 5.0 << QStringList{kUsd} << kUsd;
        // Area and currency both match here, so the status alone keeps the account out.
        QTest::newRow("dormant never offered") << QList<Account>{account(kNorthYer, "DORMANT")} << "4020099999YERCUCI009" << "YER"
                                              << 5.0 << QStringList{} << "";
        // The account is active, in the payee's area and holds 900 against an amount of 5. Only
        // its service list, which contains just "up", disqualifies it.
        QTest::newRow("without the service") << QList<Account>{account(kNorthYer, "ACTIVE", 900, {"up"})} << "4020099999YERCUCI009"
                                            << "YER" << 5.0 << QStringList{} << "";
    }
    void transferAccounts()
    {
        // QFETCH looks a column up by the variable's name and checks its type, so both must match
        // the addColumn calls exactly.
        QFETCH(QList<Account>, held);
        QFETCH(QString, payee);
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(QStringList, offered);
        QFETCH(QString, selected);
        accounts->accounts = held;
        // The payee's number supplies the area, and the payout amount supplies both the currency
        // and the sum that an account should cover.
        InternalTransferRequest request;
        request.payee.accountNumber = payee;
        CurrencyAmount a;
        a.amount = amount;
        a.currency = currency;
        request.payout.amount = a;
        auto process = attached(std::make_shared<TransferProcess>(request));
        const AccountsLoad load = QCoro::waitFor(process->loadAccounts());
        QCOMPARE(values(load.accounts), offered);
        // Read after loadAccounts() has finished, since loading is what makes the preselection.
        // With nothing offered the id has no value and compares as an empty string.
        QCOMPARE(process->selectedAccount().value.value_or(QString()), selected);
    }

    // A given account is the only one, without asking the cache.
    void givenAccountOnly()
    {
        // The held list is left empty, so the one account returned can only come from the
        // request's own debit id. The constructor's second argument, true, is what tells the
        // process to use it.
        InternalTransferRequest request;
        request.payout.debitAccountId.value = kNorthYer;
        auto process = attached(std::make_shared<TransferProcess>(request, true));
        const AccountsLoad load = QCoro::waitFor(process->loadAccounts());
        QCOMPARE(values(load.accounts), QStringList{kNorthYer});
        QCOMPARE(accounts->fetches, 0);
    }

    // Bills: the order's region.
    void billRegion_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("south") << "south" << QStringList{kSouthYer};
        QTest::newRow("north") << "north" << QStringList{kNorthYer};
        // Without a region both YER accounts are offered, in the order they are held.
        QTest::newRow("none") << "" << QStringList{kSouthYer, kNorthYer};
    }
    void billRegion()
    {
        QFETCH(QString, region);
        QFETCH(QStringList, offered);
        accounts->accounts = {account(kSouthYer), account(kNorthYer)};
        TransactionItem item;
        CurrencyAmount a;
        a.amount = 1;
        item.amount = a;
        // An empty column stands for an order that names no region, so the field is left untouched
        // instead of being set to an empty string.
        if (!region.isEmpty())
            item.region = region;
        auto process = attached(std::make_shared<BillPaymentProcess>(item));
        QCOMPARE(values(QCoro::waitFor(process->loadAccounts()).accounts), offered);
    }

    // Why no account qualifies.
    void requirement_data()
    {
        // "dormant" and "product" use an empty string for an answer that leaves the field unset.
        QTest::addColumn<QList<Account>>("held");
        QTest::addColumn<bool>("payLater");
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<QString>("dormant");
        QTest::addColumn<QString>("product");
        // Both accounts are dormant YER accounts in the north, and the CUST one comes first. The
        // expected answer is the CUCI one, so the report depends on the kind of account and not
        // merely on the first dormant entry.
        QTest::newRow("dormant cash account reported")
            << QList<Account>{account("4020012345YERCUST001", "DORMANT"), account(kNorthYer, "DORMANT")} << false << ""
            << false << kNorthYer << "";
        QTest::newRow("active never dormant") << QList<Account>{account(kNorthYer)} << false << "" << false << "" << "";
        // The last argument lists the currencies that can be opened from this account. A USD
        // account that lists YER makes opening possible when the rule asks for YER.
        QTest::newRow("other currency opens YER")
            << QList<Account>{account(kUsd, "ACTIVE", 1, {"it"}, {"YER"})} << false << "" << true << "" << "";
        // The held account already is in YER, so its own offer to open YER does not count. The
        // next row has the same account with pay later, where it does count and the product code
        // PNPL is answered as well.
        QTest::newRow("same currency is no openable candidate")
            << QList<Account>{account(kNorthYer, "ACTIVE", 1, {}, {"YER"})} << false << "" << false << "" << "";
        QTest::newRow("pay later: same currency opens, PNPL")
            << QList<Account>{account(kNorthYer, "ACTIVE", 1, {}, {"YER"})} << true << "" << true << "" << "PNPL";
        // The dormant account begins with 402 while the rule asks for the south. Reactivating it
        // would not help with this order, so the answer names no dormant account.
        QTest::newRow("south order: dormant north YER not reported")
            << QList<Account>{account(kNorthYer, "DORMANT")} << false << "south" << false << "" << "";
    }
    void requirement()
    {
        QFETCH(QList<Account>, held);
        QFETCH(bool, payLater);
        QFETCH(QString, region);
        QFETCH(bool, canOpen);
        QFETCH(QString, dormant);
        QFETCH(QString, product);
        // The rule is built by hand and given to a free function, so these rows test the decision
        // alone, with no process and no fake service involved.
        AccountRule rule;
        rule.currency = QStringLiteral("YER");
        rule.facility = payLater ? AccountService::pnpl : AccountService::it;
        // For pay later the region is assigned even when it is empty; otherwise an empty column
        // leaves the rule's region as it was constructed.
        if (!region.isEmpty() || payLater)
            rule.region = region;
        const AccountRequirement answer = accountRequirementFor(held, rule, payLater);
        QCOMPARE(answer.canOpen, canOpen);
        QCOMPARE(answer.dormantAccount.value_or(QString()), dormant);
        QCOMPARE(answer.productCode.value_or(QString()), product);
        // The message is an optional that is dereferenced here, so it is read only in rows that
        // expect a dormant account. The number in brackets must be the reported one.
        if (!dormant.isEmpty())
            QCOMPARE(*answer.message, "Your account [" + dormant + "] in dormant status, please visit nearest branch to reactivate it!");
    }

    // Each kind's requests and review rows.
    void transferPreparesAndConfirms()
    {
        // The payment id holds a slash on purpose: as "a%2Fb" it stays one path segment, while a
        // raw "a/b" would split into two and address another resource.
        InternalTransferRequest request;
        request.payee.accountNumber = "4020099999YERCUCI009";
        CurrencyAmount a;
        a.amount = 1234.5;
        request.payout.amount = a;
        auto process = attached(std::make_shared<TransferProcess>(request, false, QStringLiteral("note")));
        AccountId chosen;
        chosen.value = kNorthYer;
        // The account is set directly because this test does not call loadAccounts(), which would
        // otherwise choose one.
        process->setSelectedAccount(chosen);
        api->reply("POST", "payments/generic", okBody({{"paymentId", "a/b"}}));
        // The read-back feeds two things: the review rows, and the payment type that the
        // confirmation must send. Its remarks are packed as name#value pairs joined by "~", with a
        // stray "null" at the end.
        api->reply("GET", "payments/generic/a%2Fb",
                   okBody({{"paymentType", "INDIADOMESTICFT"},
                           {"domesticPayoutReadResponse",
                            QJsonObject{{"paymentId", "a/b"},
                                        {"payoutDetails", QJsonObject{{"amount", QJsonObject{{"amount", 1234.5}, {"currency", "YER"}}},
                                                                      {"remarks", "Name#Ali~City#Adennull"}}},
                                        {"payeeDetails", QJsonObject{{"accountName", "Ali"}, {"accountNumber", "X1"},
                                                                     {"indiaDomesticPayee", QJsonObject{{"accountName", "Ali"}, {"accountNumber", "X1"},
                                                                                                        {"bankDetails", QJsonObject{{"code", "B7"}}}}}}}}}}));
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        // The order matters: the POST creates the payment and yields the id, and only then can the
        // GET ask for its details.
        QCOMPARE(api->calls(), QStringList({"POST payments/generic", "GET payments/generic/a%2Fb"}));
        // The data must be present on the GET for this dereference to be valid. A missing "web"
        // key and an empty one both read as an empty string here.
        QCOMPARE(api->sent.at(1).data->value("web").toString(), QString());
        QCOMPARE(prepared.id, QString("a/b"));
        QCOMPARE(prepared.rows.first().subtitle, "YER 1,234.50");
        QCOMPARE(prepared.rows.first().type, QString("Header"));
        // "Name#Ali~City#Adennull" becomes "Name - Ali" and "City - Aden", each on its own line
        // and followed by one more line break; the trailing "null" is cut off and not shown as
        // part of the city.
        QCOMPARE(prepared.rows.last().subtitle, "Name - Ali\nCity - Aden\n\n");
        QCOMPARE(process->paymentType(), "INDIADOMESTICFT");
        api->reply("PATCH", "switch/transfer/a%2Fb", okBody());
        // Submits the id that prepare() returned, unescaped; the process does the escaping itself,
        // as the PATCH path queued above shows.
        QVERIFY(QCoro::waitFor(process->submit(*prepared.id)).isSuccess());
        // The whole body is compared, so an extra key would fail too. The type is the one read
        // back from the server, while the remark is the constructor's "note" and not the remarks
        // from the read-back.
        QCOMPARE(api->sent.last().data, QJsonObject({{"paymentType", "INDIADOMESTICFT"}, {"remarks", "note"}}));
    }

    // The PIN only between accounts of one currency: a transfer of gold to
    // another gold account, never a buy or a sale.
    void goldPinRule_data()
    {
        // An empty credit number means that no credit account has been chosen.
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("pin");
        QTest::newRow("buy") << "1010012345YERSA01001" << "101001234521GGI21001" << false;
        QTest::newRow("sell") << "101001234521GGI21001" << "1010012345YERSA01001" << false;
        // The accounts begin with 101 and 402 and still count as alike, because both carry 21G
        // after the first ten digits. Only that currency part decides.
        QTest::newRow("21G to 21G") << "101001234521GGI21001" << "402007654321GGI21002" << true;
        QTest::newRow("24G to 24G") << "101001234524GGI24001" << "402007654324GGI24002" << true;
        QTest::newRow("no credit yet") << "101001234521GGI21001" << "" << false;
    }
    void goldPinRule()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(bool, pin);
        ExchangeTransfer transfer;
        // The account field is an optional, so it has to be given an object before its value can
        // be written through the arrow.
        transfer.debitAccount = AccountId();
        transfer.debitAccount->value = debit;
        if (!credit.isEmpty()) {
            transfer.creditAccount = AccountId();
            transfer.creditAccount->value = credit;
        }
        // The process is not attached to any services: the PIN rule must be answerable from the
        // transfer alone.
        QCOMPARE(GoldTransferProcess(transfer).requirePin(), pin);
    }

    // A gold sale: the trade is posted, read back, and its rows name the
    // money side's currency in the customer's language; the sheet is gold.
    void goldSalePreparesAndConfirms()
    {
        // The current tables own themselves once set.
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("ar"), QJsonObject{{"YER", "ريال يمني"}}));
        // The sale debits the 21G account and credits the YER one, and its amount is in grams. The
        // money figure is not part of the request; it arrives with the read-back.
        ExchangeTransfer sale;
        sale.debitAccount = AccountId();
        sale.debitAccount->value = QStringLiteral("101001234521GGI21001");
        sale.creditAccount = AccountId();
        sale.creditAccount->value = QStringLiteral("1010012345YERSA01001");
        CurrencyAmount grams;
        grams.amount = 2.5;
        grams.currency = QStringLiteral("21G");
        sale.amount = grams;
        auto process = attached(std::make_shared<GoldTransferProcess>(sale));
        QCOMPARE(process->theme(), SheetTheme::gold);
        // Grams for rials: no PIN between accounts of different currencies.
        QVERIFY(!process->requirePin());
        // loadAccounts() is not run here, so the debited account is chosen by hand before
        // prepare() builds the request.
        process->setSelectedAccount(*sale.debitAccount);
        api->reply("POST", "switch/gold", okBody({{"paymentId", "GT1"}}));
        const QJsonObject money{{"amount", 104475.0}, {"currency", "YER"}};
        // The figures the review needs lie at different depths: the fee total of 525 under
        // exchange_rate, fee, debit and total, and the payout of 104475 as the transaction's
        // credit amount.
        api->reply("GET", "switch/gold/GT1",
                   okBody({{"transferDetails",
                            QJsonObject{{"id", "GT1"},
                                        {"credit_account_id", QJsonObject{{"displayValue", "1010012345YERSA01001"}, {"value", "1010012345YERSA01001"}}},
                                        {"amount", QJsonObject{{"amount", 2.5}, {"currency", "21G"}}},
                                        {"exchange_rate", QJsonObject{{"fee", QJsonObject{{"debit", QJsonObject{{"total", QJsonObject{{"amount", 525.0}, {"currency", "YER"}}}}}}}}},
                                        {"transaction", QJsonObject{{"debit_amount", QJsonObject{{"amount", 2.5}, {"currency", "21G"}}}, {"credit_amount", money}}},
                                        {"remarks", "Gold sale"}}}}));
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        // The language is put back before the first comparison because a failing QCOMPARE leaves
        // the function at once, and Arabic tables would then stay current for the tests that
        // follow. The rows already hold their finished text.
        LocaleStrings::setCurrent(new LocaleStrings(QString()));
        QCOMPARE(api->calls(), QStringList({"POST switch/gold", "GET switch/gold/GT1"}));
        QCOMPARE(api->sent.first().data->value("debitAccountId").toObject().value("value").toString(), QString("101001234521GGI21001"));
        // Only the set ids and amounts travel; "remarks" and "status" always, as null here.
        const QJsonObject posted = *api->sent.first().data;
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
        // order of insertion. Comparing the full list also proves that nothing else is sent.
        QCOMPARE(QStringList(posted.keys()), QStringList({"amount", "creditAccountId", "debitAccountId", "remarks", "status"}));
        // isNull() is true only for an explicit null; a missing key would read as undefined and
        // fail.
        QVERIFY(posted.value("remarks").isNull());
        QVERIFY(posted.value("status").isNull());
        QCOMPARE(posted.value("amount").toObject(), QJsonObject({{"amount", 2.5}, {"currency", "21G"}}));
        QCOMPARE(prepared.id, QString("GT1"));
        QStringList subtitles;
        for (const ReceiptLine &row : prepared.rows)
            subtitles << row.subtitle;
        // The joined rows are passed as the failure message, since a bare QVERIFY would only
        // report that the text was not found.
        QVERIFY2(subtitles.contains(QString("1010012345YERSA01001")), qPrintable(subtitles.join(" | ")));
        // The fee and the payout in the customer's language.
        QVERIFY2(subtitles.contains(QString("525.00 ريال يمني")), qPrintable(subtitles.join(" | ")));
        QVERIFY2(subtitles.contains(QString("104,475.00 ريال يمني")), qPrintable(subtitles.join(" | ")));
        // Remarks make up the last row, and only their beginning is checked, which leaves room for
        // line breaks after the text.
        QVERIFY2(subtitles.last().startsWith(QString("Gold sale")), qPrintable(subtitles.join(" | ")));
        api->reply("PATCH", "switch/gold/GT1", okBody());
        QVERIFY(QCoro::waitFor(process->submit(*prepared.id)).isSuccess());
        QCOMPARE(api->calls().last(), QString("PATCH switch/gold/GT1"));
    }

    void selfTransferStopsOnErrorType()
    {
        // The POST is answered with a problem body. prepare() must give up there and report
        // failure; a second entry in the recorded calls would mean that it went on to read back a
        // payment that was never created.
        SelfTransferRequest request;
        auto process = attached(std::make_shared<SelfTransferProcess>(request));
        api->reply("POST", "payments/transfers/self", problemBody("X", "No"));
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        QVERIFY(!prepared.isSuccess());
        QCOMPARE(api->calls(), QStringList({"POST payments/transfers/self"}));
    }

    // A merchant's review names the scanned merchant by name and code; it
    // sends nothing before the confirmation.
    void merchantReviewNamesTheMerchant_data()
    {
        QTest::addColumn<QVariantMap>("code");
        QTest::addColumn<QString>("beneficiary");
        QTest::newRow("name and code") << QVariantMap{{"beneName", "Aden Mart"}, {"beneCode", "M-77"}} << "Aden Mart (M-77)";
        QTest::newRow("no name") << QVariantMap{{"beneCode", "M-77"}} << "(M-77)";
        // A scanned code may carry a null name and a numeric code. The null must vanish instead of
        // being printed, and 77 must be shown as text, giving "(77)".
        QTest::newRow("null name") << QVariantMap{{"beneName", QVariant::fromValue(nullptr)}, {"beneCode", 77}} << "(77)";
        QTest::newRow("no code") << QVariantMap{{"beneName", "Aden Mart"}} << "Aden Mart";
    }
    void merchantReviewNamesTheMerchant()
    {
        QFETCH(QVariantMap, code);
        QFETCH(QString, beneficiary);
        TransactionItem item;
        // The code is kept as a loose map on the item, so values of differing types reach the
        // process as they were scanned.
        item.amount = CurrencyAmount{500, QStringLiteral("YER"), std::nullopt};
        item.qrData = code;
        auto process = attached(std::make_shared<MerchantPaymentProcess>(item));
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        QVERIFY(prepared.isSuccess());
        // No reply was queued either: the review is built from the item alone.
        QVERIFY(api->calls().isEmpty());
        QStringList subtitles;
        for (const auto &row : prepared.rows)
            subtitles << row.subtitle;
        // contains() compares entire rows, so the beneficiary text must fill a row by itself, with
        // no leading space when the name is missing and no empty brackets when the code is.
        QVERIFY2(subtitles.contains(beneficiary), qPrintable(subtitles.join(" | ")));
        QVERIFY2(!subtitles.contains(QStringLiteral("null")), qPrintable(subtitles.join(" | ")));
    }

    void billConfirmsThroughUtilityCode_data()
    {
        // "path" holds method and path together, in the form in which the fake lists its calls.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "" << "PATCH payments/transfers/bill/B1";
        QTest::newRow("utility code") << "PRE" << "PATCH utilitypay/B1/PRE";
    }
    void billConfirmsThroughUtilityCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, path);
        // The explicit optional type gives both branches of the conditional a common type; nullopt
        // and a bare QString have none.
        auto process = attached(std::make_shared<BillPaymentProcess>(TransactionItem(),
                                                                     code.isEmpty() ? std::nullopt : std::optional<QString>(code)));
        // submit() gets the id directly, without a prepare() before it. The result is ignored
        // because only the request that went out matters here.
        QCoro::waitFor(process->submit(QStringLiteral("B1")));
        QCOMPARE(api->calls(), QStringList{path});
        QCOMPARE(api->sent.first().data->value("web").toString(), QString());
    }

    void orvoPreparesNothing()
    {
        // The amounts arrive as text ("1000") and the fee as a number (50). Both must be read as
        // numbers for the header to reach 1000 + 50 = 1,050.00.
        OrvoMoneyTransfer transfer = OrvoMoneyTransfer::fromJson(QJsonObject{
            {"payin_Data", QJsonObject{{"payin_Amount", "1000"}, {"payin_Currency_Code", "USD"}, {"payout_Amount", "990"}}},
            {"trx_Info", QJsonObject{{"fee_Amount", 50}, {"fee_Currency_Code", "USD"}}},
            {"sender_Info", QJsonObject{{"sender_Account_No", kUsd}}},
            {"receiver_Info", QJsonObject{{"receiver_Full_Name", "Sara"}, {"receiver_Mobile", "777"}}}});
        auto process = attached(std::make_shared<OrvoMoneyTransferProcess>(transfer));
        // The fake holds no accounts, so the account shown in the third row can only come from the
        // transfer's own sender number.
        QCoro::waitFor(process->loadAccounts());
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        QVERIFY(api->sent.isEmpty());
        QVERIFY(prepared.isSuccess());
        QCOMPARE(prepared.rows.first().subtitle, "USD 1,050.00");
        QCOMPARE(prepared.rows.at(1).subtitle, "Sara\n777");
        QCOMPARE(prepared.rows.at(2).subtitle, kUsd);
    }

    // The send names the account as the remittance's and as the debited
    // one; the review totals amount and fee; the confirmation and receipt
    // paths carry the ids as one segment each.
    void passSendsBothAccountKeys()
    {
        // Two ids are in play. The POST answers "PS/1", which is used, escaped, to read the
        // transfer back; the read-back then names pass_id 41, and from there on that is the id to
        // confirm.
        PassTransfer transfer;
        transfer.receiverPhone = QStringLiteral("771234567");
        CurrencyAmount amount;
        amount.amount = 10000;
        amount.currency = QStringLiteral("YER");
        transfer.amount = amount;
        auto process = attached(std::make_shared<PassTransferProcess>(transfer));
        AccountId debit;
        debit.value = kNorthYer;
        debit.displayValue = kNorthYer;
        process->setSelectedAccount(debit);
        api->reply("POST", "switch/pass/send", okBody({{"paymentId", "PS/1"}}));
        api->reply("GET", "switch/pass/send/PS%2F1",
                   okBody({{"data", QJsonObject{{"pass_id", "41"}, {"receiver_phone", "771234567"},
                                                {"amount", QJsonObject{{"amount", 10000}, {"currency", "YER"}}},
                                                {"fee", QJsonObject{{"amount", 250}, {"currency", "YER"}}}}}}));
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        QVERIFY(prepared.isSuccess());
        // The id handed to the caller is the pass_id from the read-back, not the paymentId from
        // the POST. Returning the latter would send the confirmation to the wrong path.
        QCOMPARE(prepared.id, QString("41"));
        const QJsonObject body = *api->sent.first().data;
        QCOMPARE(body.value("accountId").toObject().value("value").toString(), kNorthYer);
        // Compares the complete account objects, so the two keys must agree in the display value
        // as well as in the number.
        QCOMPARE(body.value("debitAccountId"), body.value("accountId"));
        QCOMPARE(body.value("receiverPhone").toString(), QString("771234567"));
        QCOMPARE(body.value("receiverMobile").toString(), QString("771234567"));
        // The header totals 10000 and the fee of 250.
        QCOMPARE(prepared.rows.first().subtitle, "YER 10,250.00");
        api->reply("PATCH", "switch/pass/send/41", okBody());
        QVERIFY(QCoro::waitFor(process->submit(*prepared.id)).isSuccess());
        QCOMPARE(api->calls().last(), QString("PATCH switch/pass/send/41"));
    }

    // The review names both sides, each in its own currency: what the
    // receiver gets ("payout_Amount") and what is paid in from the account
    // ("Payin Amount"); the header adds the fee to what is paid in.
    void orvoReviewShowsBothSides()
    {
        OrvoMoneyTransfer transfer = OrvoMoneyTransfer::fromJson(QJsonObject{
            {"payin_Data", QJsonObject{{"payin_Amount", "10000"}, {"payin_Currency_Code", "YER"}, {"payout_Amount", "18"},
                                       {"payout_Currency_Code", "USD"}}},
            {"trx_Info", QJsonObject{{"fee_Amount", 250}, {"fee_Currency_Code", "YER"}}},
            {"sender_Info", QJsonObject{{"sender_Account_No", kNorthYer}}},
            {"receiver_Info", QJsonObject{{"receiver_Full_Name", "Sara"}, {"receiver_Mobile", "777"}}}});
        auto process = attached(std::make_shared<OrvoMoneyTransferProcess>(transfer));
        QCoro::waitFor(process->loadAccounts());
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        // Rows are looked up by title so that their order does not matter here. If two rows shared
        // a title, the later one would replace the earlier.
        QHash<QString, QString> byTitle;
        for (const ReceiptLine &row : prepared.rows)
            byTitle.insert(row.title, row.subtitle);
        // Detail rows put the currency after the figure, while the header below puts it first. The
        // fee is added to the 10,000 paid in and not to the 18 paid out, since it is in the same
        // currency as the former.
        QCOMPARE(byTitle.value("payout_Amount"), QString("18.00 USD"));
        QCOMPARE(byTitle.value("Payin Amount"), QString("10,000.00 YER"));
        QCOMPARE(byTitle.value("Fee"), QString("250.00 YER"));
        QCOMPARE(prepared.rows.first().subtitle, QString("YER 10,250.00"));

        // The receipt the network answers names what the receiver gets.
        QJsonObject paid;
        // The receipt in the answer carries only the 10000 YER paid in. The 18 USD checked below
        // therefore has to be added by the process from its own transfer.
        paid.insert("amount", 10000);
        paid.insert("currency", "YER");
        QJsonObject receipt;
        receipt.insert("id", "7101");
        receipt.insert("details", QJsonObject{{"amount", paid}});
        QJsonObject answer;
        answer.insert("result_Code", 0);
        answer.insert("result_Desc", "OK");
        answer.insert("unique_Tracking_Code", "OT1");
        answer.insert("receipt", receipt);
        api->reply("POST", "switch/orvomoney", answer);
        // The id is empty because prepare() made no payment on the server: this POST is the first
        // request of the whole flow.
        const ApiResponse response = QCoro::waitFor(process->submit(QString()));
        // Receipt and payout are each verified before they are dereferenced; a failed QVERIFY
        // returns, so the lines after it are never reached with an empty one.
        QVERIFY(response.receipt);
        QVERIFY(response.receipt->payout);
        QCOMPARE(response.receipt->payout->amount.value_or(0), 18.0);
        QCOMPARE(response.receipt->payout->currency, QString("USD"));
    }

    // The money network answers with "result_Code"; anything else is read
    // as an envelope; a body that was not JSON arrives as an empty object.
    void orvoSubmitReadsEveryReply_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reference");
        // A result_Code of 0 means accepted. The description becomes the title of the status
        // message, and the tracking code becomes the external reference.
        QTest::newRow("accepted") << QJsonObject{{"result_Code", 0}, {"result_Desc", "OK"}, {"unique_Tracking_Code", "ORV-9"}}
                                  << true << "OK" << "ORV-9";
        // Any check for the mere presence of result_Code would pass this row wrongly: 17 is
        // present but not 0, so the transfer was refused and its description is the error.
        QTest::newRow("refused") << QJsonObject{{"result_Code", 17}, {"result_Desc", "Receiver blocked"}} << false
                                 << "Receiver blocked" << "";
        // There is no result_Code here, so the first text in "messages" has to supply the error.
        QTest::newRow("transport failure")
            << QJsonObject{{"status", 500}, {"messages", QJsonArray{"No internet connection"}}} << false
            << "No internet connection" << "";
        QTest::newRow("envelope") << problemBody("DIGX_X", "Not allowed now") << false << "Not allowed now" << "";
        // An empty object offers neither a code nor a message. It must count as a failure with a
        // fallback text, or an unreadable answer would look like money sent.
        QTest::newRow("not JSON") << QJsonObject() << false << "Unknown error" << "";
    }
    void orvoSubmitReadsEveryReply()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, reference);
        auto process = attached(std::make_shared<OrvoMoneyTransferProcess>(OrvoMoneyTransfer()));
        api->reply("POST", "switch/orvomoney", reply);
        const ApiResponse response = QCoro::waitFor(process->submit(QString()));
        QCOMPARE(response.isSuccess(), success);
        // The text sits in different places: an accepted transfer has it as the status title, a
        // failed one gives it through errorMessage().
        if (success)
            QCOMPARE(response.status->message->title.value_or(QString()), message);
        else
            QCOMPARE(response.errorMessage(), message);
        QCOMPARE(response.externalReferenceId.value_or(QString()), reference);
    }

    void kindFlags_data()
    {
        // "which" is the number that the switch in kindFlags() turns into a process, so a new row
        // needs a matching case there.
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("label");
        // "given" is false for a transfer built with default arguments; passing true as the second
        // one, as givenAccountOnly() does, makes it use the request's account.
        QTest::newRow("transfer") << 0 << true << false << "Host Reference Number";
        QTest::newRow("self") << 1 << false << true << "Host Reference Number";
        QTest::newRow("pass") << 2 << true << true << "Reference Id";
        QTest::newRow("merchant") << 3 << true << true << "Host Reference Number";
        QTest::newRow("sdk") << 4 << true << false << "Host Reference Number";
        QTest::newRow("qvz") << 9 << true << false << "Host Reference Number";
        QTest::newRow("bill") << 5 << false << false << "Host Reference Number";
        QTest::newRow("pay later") << 6 << false << false << "Host Reference Number";
        QTest::newRow("oil") << 7 << true << true << "Host Reference Number";
        QTest::newRow("orvo") << 8 << true << true << "Host Reference Number";
    }
    void kindFlags()
    {
        QFETCH(int, which);
        QFETCH(bool, pin);
        QFETCH(bool, given);
        QFETCH(QString, label);
        // The flags are read through the shared base pointer, on processes built from empty
        // requests and without services, so none of these getters may rely on attach() having been
        // called.
        ProcessPtr p;
        switch (which) {
        case 0: p = std::make_shared<TransferProcess>(InternalTransferRequest()); break;
        case 1: p = std::make_shared<SelfTransferProcess>(SelfTransferRequest()); break;
        case 2: p = std::make_shared<PassTransferProcess>(PassTransfer()); break;
        case 3: p = std::make_shared<MerchantPaymentProcess>(TransactionItem()); break;
        case 5: p = std::make_shared<BillPaymentProcess>(TransactionItem()); break;
        case 6: p = std::make_shared<PnplPaymentProcess>(TransactionItem()); break;
        case 7: p = std::make_shared<OilPaymentProcess>(OilPaymentOrder()); break;
        case 8: p = std::make_shared<OrvoMoneyTransferProcess>(OrvoMoneyTransfer()); break;
        case 9: p = std::make_shared<QvzPaymentProcess>(TransactionItem()); break;
        // Row 4 has no case of its own and lands here. So would any number without a case, which
        // would then be tested as an SdkPaymentProcess.
        default: p = std::make_shared<SdkPaymentProcess>(TransactionItem()); break;
        }
        QCOMPARE(p->requirePin(), pin);
        QCOMPARE(p->useGivenAccount(), given);
        QCOMPARE(p->referenceLabel(), label);
        // The success text has no column because it is expected to be the same key for every row.
        QCOMPARE(p->successText(), "operation_accomplished_successfully");
    }
};

#include "zivra_test_main.h"
// Runs the class without a GUI application, so no display is needed. The .moc file is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code compiled into the
// same unit.
QTEST_GUILESS_MAIN(TestProcessKinds)
#include "tst_process_kinds.moc"
