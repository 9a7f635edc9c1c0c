/*
 * Checks how accounts read from JSON are classified, prepared after loading and written back,
 * along with branch locations, account summaries and the state of an account list. Most cases
 * build an Account from a small JSON text, ask one of the rule functions or call toJson(), and
 * compare the result. The rules on cash, north, gold and cash-out read fixed positions of the
 * account number, but a boolean flag in the JSON overrides the number. No test keeps data in the
 * class, so each one stands alone and shares only the account() helper and the header's JSON
 * helpers.
 */
#include "account.h"
#include "account_list_state.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

namespace {
// "flags" holds the JSON flags to add to the account, e.g. "isCash": true.
Account account(const QString &number, const QString &flags = QString())
{
    // The outer brace stays open here so that flags can be appended as further keys. For number
    // 1234 and an isCash flag the text becomes {"id": {"value": "1234"}, "isCash": true}. The
    // flags text must be valid JSON members without a leading comma; otherwise obj() ends the
    // whole run through qFatal, not just the row.
    QString body = QStringLiteral(R"({"id": {"value": "%1"})").arg(number);
    if (!flags.isEmpty())
        body += QStringLiteral(", ") + flags;
    body += QLatin1Char('}');
    return Account::fromJson(obj(body));
}
} // namespace

// QTest runs each private slot as a test and calls the slot with the same name plus _data first to
// fill its table. A new table therefore needs both slots, with matching names. Q_OBJECT inside a
// .cpp file is also why the .moc file is included at the end.
class TestAccount : public QObject {
    Q_OBJECT

private slots:
    void cashRule_data();
    void cashRule();
    void northRule_data();
    void northRule();
    void goldAndCashOut_data();
    void goldAndCashOut();
    void copyDropsFlags();
    void currenciesAndServices();
    void serviceAliases_data();
    void serviceAliases();
    void goldLinkable();
    void prepareLoaded();
    void writer();
    void branchLocations();
    void summaryWriter();
    void listState();
};

//                            0         1         2
//                            01234567890123456789
// 20-character numbers:      BBB.......CCCTTTT...

void TestAccount::cashRule_data()
{
    // Each row must supply its values in the order of these columns, and the QFETCH calls in the
    // test must use the same names and types.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("cash");

    // CUST counts as cash only outside YER: the same type gives true in USD and false in YER. SACI
    // and SNDA below are cash even in YER.
    QTest::newRow("CUST in USD") << "4021234567USDCUST001" << "" << true;
    QTest::newRow("CUST in YER") << "4021234567YERCUST001" << "" << false;
    QTest::newRow("SAVI in EUR") << "4021234567EURSAVI001" << "" << true;
    QTest::newRow("SACI in YER") << "4021234567YERSACI001" << "" << true;
    QTest::newRow("SNDA in YER") << "4021234567YERSNDA001" << "" << true;
    QTest::newRow("other type") << "4021234567USDLOAN001" << "" << false;
    // The type sits at 3-6 here, not at 13-16 as in a 20-character number: 402 SACI 000 YER 123.
    // Cutting one character, as in the next row, leaves the number without a type, so it is not
    // cash.
    QTest::newRow("16 characters take positions 3-6") << "402SACI000YER123" << "" << true;
    QTest::newRow("15 characters have no type") << "402SACI000YER12" << "" << false;
    // SACI in YER would be cash by its number, and LOAN in the next row would not, so both rows
    // show the flag deciding against the number.
    QTest::newRow("flag false wins") << "4021234567YERSACI001" << R"("isCash": false)" << false;
    QTest::newRow("flag true wins") << "4021234567YERLOAN001" << R"("isCash": true)" << true;
    // A string is not read as a boolean, so the flag counts as absent and the SACI rule applies
    // again.
    QTest::newRow("flag of wrong type is ignored") << "4021234567YERSACI001" << R"("isCash": "no")" << true;
}

void TestAccount::cashRule()
{
    QFETCH(QString, number);
    QFETCH(QString, flags);
    QFETCH(bool, cash);
    QCOMPARE(isCashAccount(account(number, flags)), cash);
}

void TestAccount::northRule_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("north");
    QTest::newRow("412 without flag") << "4121234567YERCUST001" << "" << true;
    QTest::newRow("412 with flag false") << "4121234567YERCUST001" << R"("isNorth": false)" << false;
    // The leading digits select the region: 412 and 505 are north, 101 is not.
    QTest::newRow("505 is north") << "5051234567YERCUST001" << "" << true;
    QTest::newRow("101 is not north") << "1011234567YERCUST001" << "" << false;
    // One character beyond the prefix is required. 4121 is north, while 412 alone is not, although
    // its prefix would match.
    QTest::newRow("four characters") << "4121" << "" << true;
    QTest::newRow("three characters") << "412" << "" << false;
    QTest::newRow("flag true on a south number") << "1011234567YERCUST001" << R"("isNorth": true)" << true;
    QTest::newRow("branchCode field is not consulted")
        << "1011234567YERCUST001" << R"("branchCode": "412")" << false;
}

void TestAccount::northRule()
{
    QFETCH(QString, number);
    QFETCH(QString, flags);
    QFETCH(bool, north);
    QCOMPARE(isNorthAccount(account(number, flags)), north);
}

// Both rules share one table because their results must stay independent: a GI24 account is gold
// without being cash-out, and a CURC account is the reverse.
void TestAccount::goldAndCashOut_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("gold");
    QTest::addColumn<bool>("cashOut");
    QTest::newRow("GI24") << "4021234567YERGI24001" << "" << true << false;
    QTest::newRow("GI21 flag false") << "4021234567YERGI21001" << R"("isGold": false)" << false << false;
    QTest::newRow("CURC is cash-out") << "4021234567YERCURC001" << "" << false << true;
    QTest::newRow("SAVI in YER not cash-out") << "4021234567YERSAVI001" << "" << false << false;
    // Currency matters for SAVI: USD makes it cash-out, YER in the row above does not. SACI in the
    // next row stays out even in USD, so being cash does not imply cash-out.
    QTest::newRow("SAVI in USD cash-out") << "4021234567USDSAVI001" << "" << false << true;
    QTest::newRow("SACI is cash but not cash-out") << "4021234567USDSACI001" << "" << false << false;
    QTest::newRow("cash-out flag wins") << "4021234567YERCURC001" << R"("isCashOut": false)" << false << false;
    // Seven characters hold no type, so both rules answer false instead of failing.
    QTest::newRow("short number") << "4021234" << "" << false << false;
}

void TestAccount::goldAndCashOut()
{
    QFETCH(QString, number);
    QFETCH(QString, flags);
    QFETCH(bool, gold);
    QFETCH(bool, cashOut);
    const Account a = account(number, flags);
    QCOMPARE(a.isGoldAccount(), gold);
    QCOMPARE(isCashOutAccount(a), cashOut);
}

// Takes an account through toJson() and fromJson() to show that the flags and services are not
// written. The copy is then classified by its number alone, so both answers flip: LOAN is not
// cash, and 402 is north once the false flag is gone.
void TestAccount::copyDropsFlags()
{
    const Account original = account(QStringLiteral("4021234567YERLOAN001"),
                                      QStringLiteral(R"("isCash": true, "isNorth": false, "availableServices": ["it"])"));
    QVERIFY(isCashAccount(original));
    QVERIFY(!isNorthAccount(original));
    const Account copy = Account::fromJson(original.toJson());
    QVERIFY(!copy.isCash && !copy.isNorth && !copy.isGold && !copy.isCashOut);
    QVERIFY(!copy.availableServices);
    QVERIFY(!isCashAccount(copy));
    QVERIFY(isNorthAccount(copy));
    QCOMPARE(*copy.id->value, QStringLiteral("4021234567YERLOAN001"));
}

void TestAccount::currenciesAndServices()
{
    // Unknown codes and values that are not strings are skipped without rejecting the list: QQQ
    // and 5 vanish, leaving USD and YER in their order. An empty array still yields a list, of
    // size 0.
    const Account a = Account::fromJson(obj(R"({"openCurrencies": ["USD", "QQQ", "YER", 5],
        "excludeCurrencies": [], "availableServices": ["it", "nope", "gl", "IT"]})"));
    QCOMPARE(a.openCurrencies->size(), 2);
    QCOMPARE(a.openCurrencies->at(0).code, QStringLiteral("USD"));
    QCOMPARE(a.openCurrencies->at(1).code, QStringLiteral("YER"));
    QCOMPARE(a.excludeCurrencies->size(), 0);
    // "nope" is dropped and "IT" adds no second entry. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(*a.availableServices, (QList<AccountService>{AccountService::it, AccountService::gl}));
    QVERIFY(a.hasService(AccountService::it));
    QVERIFY(!a.hasService(AccountService::st));
    // An account that never received a service list answers false.
    QVERIFY(!Account().hasService(AccountService::it));
    QCOMPARE(test::compact(accountServiceToJson(AccountService::qvzp)), QStringLiteral(R"({"code":"qvzp"})"));
    QCOMPARE(a.toJson().value(QLatin1String("openCurrencies")).toArray(), (QJsonArray{"USD", "YER"}));
}

void TestAccount::serviceAliases_data()
{
    QTest::addColumn<QString>("code");
    // The enumerator travels through the table as an int and is cast back in the test.
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("written");
    QTest::newRow("rvm") << "rvm" << int(AccountService::rvm) << "rvm";
    // Several codes read as one service, but writing is not symmetric: "ov" comes in as rvm and
    // goes out as "rvm", so the alias is lost.
    QTest::newRow("ov is rvm") << "ov" << int(AccountService::rvm) << "rvm";
    QTest::newRow("om is rvm") << "om" << int(AccountService::rvm) << "rvm";
    QTest::newRow("ym is rvm") << "ym" << int(AccountService::rvm) << "rvm";
    QTest::newRow("oq is rvm") << "oq" << int(AccountService::rvm) << "rvm";
    QTest::newRow("dvl") << "dvl" << int(AccountService::dvl) << "dvl";
    QTest::newRow("wt is dvl") << "wt" << int(AccountService::dvl) << "dvl";
    QTest::newRow("dv is dvl") << "dv" << int(AccountService::dvl) << "dvl";
}

void TestAccount::serviceAliases()
{
    QFETCH(QString, code);
    QFETCH(int, service);
    QFETCH(QString, written);
    const Account a = Account::fromJson(obj(QStringLiteral(R"({"availableServices": ["%1"]})").arg(code)));
    QCOMPARE(*a.availableServices, (QList<AccountService>{AccountService(service)}));
    QVERIFY(a.hasService(AccountService(service)));
    QCOMPARE(accountServiceToJson(AccountService(service)).value(QLatin1String("code")).toString(), written);
}

void TestAccount::goldLinkable()
{
    const Account gold = account(QStringLiteral("4021234567YERGI24001"));
    const QString withGl = QStringLiteral(R"("availableServices": ["gl"])");
    // Linking needs all three conditions: a cash account, the gl service, and the same region as
    // the gold account. Prefixes 410 and 402 differ yet share a region. Each negative case below
    // breaks just one condition.
    QVERIFY(isGoldLinkable(account(QStringLiteral("4101234567YERSACI001"), withGl), gold));
    // Different region.
    QVERIFY(!isGoldLinkable(account(QStringLiteral("1011234567YERSACI001"), withGl), gold));
    // No gold service.
    QVERIFY(!isGoldLinkable(account(QStringLiteral("4101234567YERSACI001")), gold));
    // Not a cash account.
    QVERIFY(!isGoldLinkable(account(QStringLiteral("4101234567YERCUST001"), withGl), gold));
}

void TestAccount::prepareLoaded()
{
    Account gold = Account::fromJson(obj(R"({"id": {"value": "4021234567YERGI24001"}, "currencyCode": "24G",
        "availableBalance": {"amount": 311, "currency": "24G"}, "accountNickname": "Savings &amp; gold"})"));
    prepareLoadedAccount(gold);
    // The 24G amount is converted in place by a factor of 31.1: 311 / 31.1 = 10, shown with three
    // decimals.
    QCOMPARE(gold.availableBalance->formatted(), QStringLiteral("10.000"));
    QCOMPARE(*gold.id->label, QStringLiteral("Savings & gold"));
    // The balance placed in the id must equal the converted amount, not the 311 that was read.
    QCOMPARE(*gold.id->balance->amount, *gold.availableBalance->amount);

    Account karat21 = Account::fromJson(obj(R"({"id": {"value": "1234", "displayValue": "shown"}, "currencyCode": "21G",
        "availableBalance": {"amount": 311, "currency": "21G"}})"));
    prepareLoadedAccount(karat21);
    // A 21G amount is left as it was. With no nickname, the label falls back to displayValue.
    QCOMPARE(*karat21.availableBalance->amount, 311.0);
    QCOMPARE(*karat21.id->label, QStringLiteral("shown"));

    // Preparing an account without an id must neither fail nor create one.
    Account noId;
    prepareLoadedAccount(noId);
    QVERIFY(!noId.id);
}

void TestAccount::writer()
{
    const Account a = Account::fromJson(obj(R"({"id": {"value": "1"}, "availableBalance": {"amount": 5},
        "productDTO": {"name": "Current &#38; more"}, "openingDate": "2020-01-02T03:04:05"})"));
    const QJsonObject w = a.toJson();
    // Always-written keys carry null; only-when-set keys are missing.
    QVERIFY(w.value(QLatin1String("status")).isNull());
    // value() returns Undefined for a missing key, and isNull() is false for that, so this check
    // proves the key was written.
    QVERIFY(w.value(QLatin1String("maturityDate")).isNull());
    QVERIFY(w.contains(QLatin1String("interestRate")));
    QVERIFY(!w.contains(QLatin1String("currentBalance")));
    QVERIFY(!w.contains(QLatin1String("partyId")));
    QVERIFY(!w.contains(QLatin1String("isCash")));
    // Milliseconds are added on writing even when the input had none.
    QCOMPARE(w.value(QLatin1String("openingDate")).toString(), QStringLiteral("2020-01-02T03:04:05.000"));
    const QJsonObject product = w.value(QLatin1String("productDTO")).toObject();
    QCOMPARE(product.value(QLatin1String("name")).toString(), QStringLiteral("Current & more"));
    QVERIFY(product.value(QLatin1String("productClass")).isNull());
    QVERIFY(!product.contains(QLatin1String("currencySpecificParameterDTO")));
    QCOMPARE(Account().toJson().value(QLatin1String("availableBalance")), QJsonValue(QJsonValue::Null));
}

void TestAccount::branchLocations()
{
    // The three entries cover an address nested in branchAddress, an address given both ways, and
    // none at all.
    const auto list = BranchLocation::listFromJson(QJsonDocument::fromJson(R"([
        {"id": 12, "branchAddress": {"postalAddress": {"line1": "Main &amp; 5th"}}},
        {"id": "b", "postalAddress": {"city": "Aden"}, "branchAddress": {"postalAddress": {"city": "Sanaa"}}},
        {"name": "none"}])").array());
    QCOMPARE(list->size(), 3);
    QCOMPARE(*list->at(0).id, QStringLiteral("12"));
    // HTML entities stay as read in memory and are decoded only in toJson(), so the two forms
    // differ on purpose.
    QCOMPARE(*list->at(0).postalAddress->line1, QStringLiteral("Main &amp; 5th"));
    const QJsonObject written = list->at(0).toJson();
    QVERIFY(!written.contains(QLatin1String("branchAddress")));
    QCOMPARE(written.value(QLatin1String("postalAddress")).toObject().value(QLatin1String("line1")).toString(),
             QStringLiteral("Main & 5th"));
    // When both addresses are present, the direct one wins over the nested one.
    QCOMPARE(*list->at(1).postalAddress->city, QStringLiteral("Aden"));
    QVERIFY(!list->at(2).postalAddress);
    QVERIFY(list->at(2).toJson().value(QLatin1String("radius")).isNull());
}

void TestAccount::summaryWriter()
{
    QCOMPARE(test::compact(AccountSummary::fromJson(obj("{}")).toJson()), QStringLiteral("{}"));
    // unknownTotal is not among the known total keys, so it is lost between reading and writing,
    // while totalBorrowings survives.
    const AccountSummary s = AccountSummary::fromJson(obj(R"({"items": [{"accountType": "CSA", "totalBorrowings": {"amount": 3}, "unknownTotal": {"amount": 1}}]})"));
    const QJsonObject item = s.toJson().value(QLatin1String("items")).toArray().first().toObject();
    QCOMPARE(item.value(QLatin1String("accountType")).toString(), QStringLiteral("CSA"));
    QVERIFY(item.value(QLatin1String("partyName")).isNull());
    QVERIFY(item.value(QLatin1String("count")).isNull());
    QVERIFY(!item.contains(QLatin1String("party")));
    QVERIFY(item.contains(QLatin1String("totalBorrowings")));
    QVERIFY(!item.contains(QLatin1String("unknownTotal")));
    // Adding or removing a total key means changing this count too.
    QCOMPARE(AccountTypeSummary::totalKeys().size(), 50);
}

void TestAccount::listState()
{
    const QList<Account> some{account(QStringLiteral("4021234567USDSACI001"))};

    AccountListState offlineEmpty;
    // Nothing loaded and a false second argument is no proof that the list is empty, so the state
    // keeps loading and gets no value.
    offlineEmpty.showLoadedItems({}, false);
    QCOMPARE(offlineEmpty.status, AccountListState::Status::loading);
    QVERIFY(!offlineEmpty.value);

    AccountListState state;
    state.showLoadedItems(some, true);
    QCOMPARE(state.status, AccountListState::Status::loaded);
    state.showLoadedItems({}, true);
    QCOMPARE(state.status, AccountListState::Status::empty);
    // An empty result changes the status but keeps the earlier items, so value must not be taken
    // as empty because status is.
    QCOMPARE(state.value->size(), 1);
    // A further empty result with false leaves the status at empty; it does not go back to
    // loading.
    state.showLoadedItems({}, false);
    QCOMPARE(state.status, AccountListState::Status::empty);

    AccountListState offline;
    // Items that did arrive count as loaded whatever the second argument says.
    offline.showLoadedItems(some, false);
    QCOMPARE(offline.status, AccountListState::Status::loaded);
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestAccount)
#include "tst_account.moc"
