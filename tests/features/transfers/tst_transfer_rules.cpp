// The transfer forms' rules: the currency-area check, the rial region of a
// credit account, typed customer numbers, notes, the page's kind and title,
// the history's type filter and the receipt title; the group transfer's
// batches and the merging of their answers; the forms' account choice and
// choice field.
#include "transfer_rules.h"

#include "account_choice.h"
#include "choice_field.h"
#include "group_transfer_rules.h"
#include "purposes.h"

#include "account_filters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::transfers;

// The test tables below carry this type in a column, and QTest moves cells around as metatypes.
// The macro has to stand at global scope, before the first addColumn or QFETCH that names the
// type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds an account id from a bare number. The tests rely on the layout of that number:
// 4020012345YERCUCI001 starts with branch 402, then the seven characters of the customer number
// 0012345, then the currency YER at index 10. Change a literal by one character and the rules read
// the wrong parts.
AccountId idOf(const QString &number)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    return id;
}

// With no second argument the cash-out flag stays unset, which is a third state beside true and
// false. Tests that go through internalCreditChoices pass it explicitly so that the flag is
// settled.
Account accountOf(const QString &number, std::optional<bool> cashOut = std::nullopt)
{
    Account a;
    a.id = idOf(number);
    a.isCashOut = cashOut;
    return a;
}

// The two flags are the strings "Y" and "N", not booleans, and they belong to the branch's row in
// the list rather than to an account.
ExchangeArea area(const QString &branch, const QString &id, const QString &exchange, const QString &multi)
{
    ExchangeArea a;
    a.branchCode = branch;
    a.areaId = id;
    a.allowExchange = exchange;
    a.allowMultiCurrency = multi;
    return a;
}

// North branch 402 and 404 in area N; south branch 301 in area S; 405 in
// area X that allows neither exchange nor multi-currency transfers.
QList<ExchangeArea> areas(const QString &exchange, const QString &multi)
{
    // The arguments reach the rows of areas N and S alike, while 405 keeps "N" for both. A table
    // row can therefore pair a permitting debit branch with a refusing credit branch in one list.
    return {area("402", "N", exchange, multi), area("404", "N", exchange, multi), area("301", "S", exchange, multi),
            area("405", "X", "N", "N")};
}

// Wraps a code in the nesting status.message.code, the place the response is read from. In these
// tests a result with code "0" counts as ok, and codes such as DIGX_X count as failed.
ApiResponse answered(const QString &code)
{
    return ApiResponse::fromJson(QJsonObject{
        {QStringLiteral("status"), QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), code}}}}}});
}

// Makes one row of a group transfer's results. It starts as pending whatever its code is, so a
// test can see whether a merge cleared that mark; confirmSent stays false unless asked for.
GroupResult resultOf(const QString &sequence, int batch, const QString &code, bool confirmSent = false)
{
    GroupResult r;
    r.sequenceId = sequence;
    r.batchIndex = batch;
    r.response = answered(code);
    r.confirmSent = confirmSent;
    r.pending = true;
    return r;
}

} // namespace

// QTest calls the private slots one by one. A slot named with the suffix _data fills a table
// first, and the slot of the same name without it then runs once per row, so the two names must
// match exactly. QFETCH finds a cell by its column name and type. A failed QCOMPARE or QVERIFY
// leaves the function at once, so later checks in that row do not run.
class TestTransferRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The currencies of the two accounts choose the rule. Rial to rial asks for the same area and
    // no flag; dollars to dollars asks for the multi-currency flag; dollars to rial asks for one
    // area and the exchange flag; rial to dollars asks for the exchange flag and may cross areas.
    void areaCheck_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("multi");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("allowed");
        // Both flags are "Y" here, yet 402 lies in N and 301 in S, so the transfer is refused:
        // flags cannot make up for different areas between rial accounts.
        QTest::newRow("YER->YER other area") << "4020012345YERCUCI001" << "3010099999YERCUCI002" << "Y" << "Y" << true << false;
        QTest::newRow("YER->YER same area") << "4020012345YERCUCI001" << "4040099999YERCUCI002" << "N" << "N" << true << true;
        QTest::newRow("USD->USD multi") << "4020012345USDCUCI001" << "3010099999USDCUCI002" << "N" << "Y" << true << true;
        QTest::newRow("USD->USD no multi") << "4020012345USDCUCI001" << "4040099999USDCUCI002" << "Y" << "N" << true << false;
        // Branch 402 has multi "Y" from the table, but 405 is fixed at "N". The refusal shows that
        // the credit side's flag counts too, not just the debit side's.
        QTest::newRow("USD->USD one area no multi") << "4020012345USDCUCI001" << "4050099999USDCUCI002" << "Y" << "Y" << true << false;
        QTest::newRow("USD->YER across areas") << "4020012345USDCUCI001" << "3010099999YERCUCI002" << "Y" << "Y" << true << false;
        // Multi is "N" and the transfer still passes, because an exchange looks at the exchange
        // flag alone. The next row swaps the two flags and is refused.
        QTest::newRow("USD->YER one area exchange") << "4020012345USDCUCI001" << "4040099999YERCUCI002" << "Y" << "N" << true << true;
        QTest::newRow("USD->YER one area no exchange") << "4020012345USDCUCI001" << "4040099999YERCUCI002" << "N" << "Y" << true << false;
        QTest::newRow("YER->USD across exchange") << "4020012345YERCUCI001" << "3010099999USDCUCI002" << "Y" << "N" << true << true;
        QTest::newRow("YER->USD across no exchange") << "4020012345YERCUCI001" << "3010099999USDCUCI002" << "N" << "Y" << true << false;
        // No list: no areas, no flags.
        QTest::newRow("no list YER->YER") << "4020012345YERCUCI001" << "3010099999YERCUCI002" << "Y" << "Y" << false << true;
        // Without a list there is no flag that could permit anything, so even two accounts of the
        // same branch 402 are refused in dollars. The rial row above passes because two absent
        // areas count as equal.
        QTest::newRow("no list USD->USD") << "4020012345USDCUCI001" << "4020099999USDCUCI002" << "Y" << "Y" << false << false;
        QTest::newRow("no list USD->YER") << "4020012345USDCUCI001" << "4020099999YERCUCI002" << "Y" << "Y" << false << false;
        // A branch missing from a loaded list has no area either.
        QTest::newRow("missing branch YER->YER") << "9990012345YERCUCI001" << "9980099999YERCUCI002" << "Y" << "Y" << true << true;
        // Branch 999 has no area and 402 has N. An absent area equals another absent one, as in
        // the row above, but never a known one.
        QTest::newRow("missing vs area YER->YER") << "9990012345YERCUCI001" << "4020099999YERCUCI002" << "Y" << "Y" << true << false;
        QTest::newRow("missing branch USD->YER") << "9990012345USDCUCI001" << "4020099999YERCUCI002" << "Y" << "Y" << true << false;
    }

    void areaCheck()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, exchange);
        QFETCH(QString, multi);
        QFETCH(bool, loaded);
        QFETCH(bool, allowed);
        // The type is spelled out in the first branch because a QList and std::nullopt have no
        // common type for the conditional operator. An absent list is a different input from an
        // empty one.
        const std::optional<QList<ExchangeArea>> list =
            loaded ? std::optional<QList<ExchangeArea>>(areas(exchange, multi)) : std::nullopt;
        QCOMPARE(areaAllowsTransfer(list, idOf(debit), idOf(credit)), allowed);
    }

    // Concerns rial accounts on the credit side: they must lie in the same region as the debit
    // account. A dollar candidate is offered from any of the branches tried here.
    void regionRule_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("offered");
        // 402 and 404 are north branches, 301 is not.
        QTest::newRow("north YER to north YER") << "4020012345YERCUCI001" << "4040099999YERCUCI002" << true;
        QTest::newRow("north YER to south YER") << "4020012345YERCUCI001" << "3010099999YERCUCI002" << false;
        QTest::newRow("south YER to north YER") << "3010012345YERCUCI001" << "4020099999YERCUCI002" << false;
        QTest::newRow("north YER to south USD") << "4020012345YERCUCI001" << "3010099999USDCUCI002" << true;
        // With no debit account there is no region to match, so a rial candidate is held back even
        // from a north branch, while the dollar candidate in the next row stays on offer.
        QTest::newRow("no debit, YER") << "" << "4040099999YERCUCI002" << false;
        QTest::newRow("no debit, USD") << "" << "3010099999USDCUCI002" << true;
    }

    void regionRule()
    {
        QFETCH(QString, debit);
        QFETCH(QString, candidate);
        QFETCH(bool, offered);
        // An empty cell becomes a default Account with no number, the state of a form before a
        // debit account is chosen.
        const Account debitAccount = debit.isEmpty() ? Account() : accountOf(debit);
        QCOMPARE(sameRialRegion(accountOf(candidate), debitAccount), offered);
        // The candidate is flagged as cash-out, so the region is what decides whether the list has
        // one entry or none. This ties the filter to sameRialRegion: both must give the same
        // answer for a row.
        QCOMPARE(internalCreditChoices({accountOf(candidate, true)}, debitAccount).size(), offered ? 1 : 0);
    }

    // Both accounts are rial accounts of north branches, so the region rule lets the pair through
    // and the flag alone changes the result between the two checks.
    void cashOutFlagWins()
    {
        // The server's false wins over a cash-out type code.
        const Account debit = accountOf("4020012345YERCUCI001");
        QCOMPARE(internalCreditChoices({accountOf("4040099999YERCUCI002", false)}, debit).size(), 0);
        QCOMPARE(internalCreditChoices({accountOf("4040099999YERCUCI002", true)}, debit).size(), 1);
    }

    // Six characters get one leading zero to reach the seven of a customer number, so 123456
    // becomes 0123456. Seven are taken as typed, and five or eight give no number at all rather
    // than a padded or cut one.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("customer");
        QTest::newRow("5") << "12345" << std::optional<QString>();
        QTest::newRow("6") << "123456" << std::optional<QString>("0123456");
        QTest::newRow("7") << "1234567" << std::optional<QString>("1234567");
        QTest::newRow("8") << "12345678" << std::optional<QString>();
        // Length is the sole test here: letters pass unchanged, so a caller cannot take the result
        // to be digits.
        QTest::newRow("letters of 7") << "abcdefg" << std::optional<QString>("abcdefg");
    }

    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, customer);
        QCOMPARE(typedCustomerNumber(typed), customer);
    }

    // The customer number is the seven characters after the three of the branch. In
    // 40201234567YERCUCI01 that is 0123456, and the 7 that follows is left out. The first number
    // has nine characters, too few for branch and customer number together, and gives an empty
    // string.
    void customerNumberOfAccounts()
    {
        QCOMPARE(customerNumberOf(QStringLiteral("402012345")), QString());
        QCOMPARE(customerNumberOf(QStringLiteral("40201234567YERCUCI01")), QStringLiteral("0123456"));
    }

    void notes()
    {
        const QString eighty(80, QLatin1Char('a'));
        QCOMPARE(cutNote(eighty), eighty);
        QCOMPARE(cutNote(eighty + QLatin1Char('b')), eighty);
        // This makes 81 letters, one over the limit. The limit counts QString characters, not
        // encoded bytes: these letters take two bytes each in UTF-8, so a cut at 80 bytes would
        // keep 40 of them.
        const QString arabic = QString(79, QChar(0x0645)) + QStringLiteral("\u0639\u0631");
        QCOMPARE(cutNote(arabic).size(), 80);
    }

    // The account whose number was passed in comes first, and the rest follow as dollars, euros,
    // rials. The lookup lists euros first and the wanted account last, so neither keeping the
    // input order nor merely moving the match to the front would pass.
    void payeeRanking()
    {
        const QList<Account> lookup{accountOf("4020123456EURCUCI009"), accountOf("4020123456USDCUCI002"),
                                    accountOf("4020123456YERCUCI001"), accountOf("4020123456USDCUCI003")};
        const QList<Account> ranked = rankForPayee(lookup, QStringLiteral("4020123456USDCUCI003"));
        QStringList numbers;
        for (const Account &a : ranked)
            numbers << *a.id->value;
        QCOMPARE(numbers, (QStringList{"4020123456USDCUCI003", "4020123456USDCUCI002", "4020123456EURCUCI009",
                                       "4020123456YERCUCI001"}));
    }

    // A page's kind is worked out from its type and code, and the title and history filter then
    // follow from the kind.
    void pageKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("historyType");
        QTest::newRow("self") << "self" << "" << "self" << "Self Transfer" << "SELFFT";
        QTest::newRow("internal") << "internal" << "" << "internal" << "Money Transfer" << "INTERNALFT";
        // An unknown type is kept as it is: it becomes its own kind and its own history filter,
        // and the title falls back to the one used for internal transfers.
        QTest::newRow("abc") << "abc" << "" << "abc" << "Money Transfer" << "abc";
        QTest::newRow("external") << "external" << "" << "external" << "Pay for purchases" << "EXTERNALFT";
        // A code that is not empty outweighs the type, so even "self" turns into the domestic
        // kind, with that kind's title and history filter.
        QTest::newRow("self with code") << "self" << "XYZ" << "domestic" << "Tulnet" << "INDIADOMESTICFT";
        QTest::newRow("domestic code domestic") << "domestic" << "domestic" << "domestic" << "Tulnet" << "INDIADOMESTICFT";
    }

    void pageKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, historyType);
        QCOMPARE(transferPageKind(type, code), kind);
        // The expected kind is passed on here, not the result of the call above. The table's kind
        // column is thus both an expected value and the input of these two checks.
        QCOMPARE(transferPageTitle(kind), title);
        QCOMPARE(historyTransferType(kind), historyType);
    }

    void receiptTitle()
    {
        // The angle brackets stand in for a translation and show which pieces go through it. The
        // type and the bank code are translated as well; the round brackets and spaces around them
        // are added untranslated.
        const auto translate = [](const QString &key) { return QStringLiteral("<") + key + QLatin1Char('>'); };
        TransferRecord record;
        record.type = QStringLiteral("INTERNALFT");
        // Without a bank code the title still ends in the space that would separate it from the
        // next part. The comparison is exact, so trimming that space would break it.
        QCOMPARE(transferReceiptTitle(record, translate), QStringLiteral("<Funds transfer> (<INTERNALFT>) "));
        record.bankCode = QStringLiteral("KRMI");
        QCOMPARE(transferReceiptTitle(record, translate),
                 QStringLiteral("<Funds transfer> (<INTERNALFT>) <through> (<KRMI>)"));
    }

    // The total is the amount plus the fee, 1500 + 20 = 1520 in the first row, and a missing part
    // counts as zero. The currency is taken from the amount; where that is missing the total reads
    // YER, even though the fee in the third row names USD.
    void totals_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::newRow("amount and fee") << R"({"amount": {"amount": 1500, "currency": "USD"}, "fee": {"amount": 20, "currency": "USD"}})"
                                        << 1520.0 << "USD";
        QTest::newRow("no fee") << R"({"amount": {"amount": 1500, "currency": "SAR"}})" << 1500.0 << "SAR";
        QTest::newRow("no amount") << R"({"fee": {"amount": 20, "currency": "USD"}})" << 20.0 << "YER";
        QTest::newRow("neither") << "{}" << 0.0 << "YER";
    }

    void totals()
    {
        QFETCH(QString, json);
        QFETCH(double, amount);
        QFETCH(QString, currency);
        const TransferRecord record = TransferRecord::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        const CurrencyAmount total = transferTotal(record);
        // The fallback of -1 keeps an unset total apart from a total of 0, which the row "neither"
        // expects to be set.
        QCOMPARE(total.amount.value_or(-1), amount);
        QCOMPARE(total.currency, currency);
    }

    // A typed note replaces the generated memo. Otherwise the memo names both accounts, and it
    // adds the rate when the currencies differ and there is a quote other than 1.
    void selfMemo_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<double>("rate"); // 0: no quote
        QTest::addColumn<QString>("remarks");
        const QString rial = QStringLiteral("4020012345YERCUCI001");
        const QString savings = QStringLiteral("4040012345YERCUCC005");
        const QString dollars = QStringLiteral("4020012345USDCUCI003");
        const QString memo = QStringLiteral("تحويل بين حساباتي من ");
        const QString to = QStringLiteral(" الى ");
        QTest::newRow("typed note") << "Rent" << rial << dollars << 530.0 << "Rent";
        // The quote of 2 is there to be ignored: both accounts are in rials, so a rate has no
        // place in the memo.
        QTest::newRow("same currency, no rate") << "" << rial << savings << 2.0 << memo + rial + to + savings;
        // The lead text has 21 characters, each account number 20, the joining word with its
        // spaces 5 and the rate part 12, which makes 78. The text still fits in 80 here; a rate
        // three characters longer would lose its closing bracket.
        QTest::newRow("two currencies with rate") << "" << dollars << rial << 0.25
                                                  << (memo + dollars + to + rial + QStringLiteral(" بسعر [0.25]")).left(80);
        QTest::newRow("two currencies, rate 1") << "" << rial << dollars << 1.0 << memo + rial + to + dollars;
        QTest::newRow("two currencies, no quote") << "" << rial << dollars << 0.0 << memo + rial + to + dollars;
        QTest::newRow("long note cut") << QString(81, QLatin1Char('x')) << rial << savings << 0.0 << QString(80, QLatin1Char('x'));
    }

    void selfMemo()
    {
        QFETCH(QString, note);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(double, rate);
        QFETCH(QString, remarks);
        std::optional<CurrencyAmount> quoteRate;
        // A zero cell leaves the optional empty, so the function sees no quote at all rather than
        // a quote of zero.
        if (rate != 0.0) {
            CurrencyAmount r;
            r.amount = rate;
            // The quote is in the debit account's currency, read from the three characters at
            // index 10: 4020012345USDCUCI003 gives USD.
            r.currency = debit.mid(10, 3);
            quoteRate = r;
        }
        const QString got = selfTransferRemarks(note, idOf(debit), idOf(credit), quoteRate);
        QCOMPARE(got, remarks);
        QVERIFY(got.size() <= 80);
    }

    void domesticRialSide()
    {
        Account debit;
        debit.id = idOf(QStringLiteral("4020012345USDCUCI003"));
        debit.accountNickname = QStringLiteral("Dollars");
        // The namespace is needed: inside the class this slot's own name hides the free function
        // brought in by the using directive. The function swaps the currency inside the number,
        // USD for YER, and keeps the branch, customer number, ending and nickname.
        const Account side = transfers::domesticRialSide(debit);
        QCOMPARE(*side.id->value, QStringLiteral("4020012345YERCUCI003"));
        QCOMPARE(side.accountNickname, debit.accountNickname);
        QCOMPARE(*debit.id->value, QStringLiteral("4020012345USDCUCI003")); // the debit account stays
    }

    // Payees go out in batches of at most five, with the remainder in the last one: 11 gives 5, 5
    // and 1. No payees means no batch, not one empty batch.
    void batchSlices_data()
    {
        QTest::addColumn<int>("payees");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("five") << 5 << QList<int>{5};
        QTest::newRow("seven") << 7 << QList<int>{5, 2};
        QTest::newRow("eleven") << 11 << QList<int>{5, 5, 1};
    }

    void batchSlices()
    {
        QFETCH(int, payees);
        QFETCH(QList<int>, sizes);
        QList<Payee> list;
        for (int i = 0; i < payees; ++i) {
            Payee p;
            p.id = QString::number(i);
            list.append(p);
        }
        // Qualified because the slot of the same name hides the free function here.
        const QList<QList<Payee>> slices = transfers::batchSlices(list);
        QList<int> got;
        // The counter runs on across the slices and is not reset for each, so a payee that is
        // repeated, skipped or moved shows up as a wrong id.
        int next = 0;
        for (const QList<Payee> &slice : slices) {
            got.append(int(slice.size()));
            for (const Payee &p : slice)
                QCOMPARE(*p.id, QString::number(next++)); // in order, none twice
        }
        // The sizes also catch payees lost at the end, which the order check above cannot notice
        // because it sees just those that are present.
        QCOMPARE(got, sizes);
    }

    // Sequence ids start again at 1 in each batch, while batch indexes start at 0. The position is
    // five times the batch index plus the sequence id, so "2" in batch 1 is 5 + 2 = 7.
    void positionsCountAcrossBatches_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("batch");
        QTest::addColumn<int>("position");
        QTest::newRow("first of the first batch") << "1" << 0 << 1;
        QTest::newRow("last of the first batch") << "5" << 0 << 5;
        QTest::newRow("first of the second batch") << "1" << 1 << 6;
        QTest::newRow("seventh") << "2" << 1 << 7;
    }

    void positionsCountAcrossBatches()
    {
        QFETCH(QString, sequence);
        QFETCH(int, batch);
        QTEST(resultOf(sequence, batch, "0").position(), "position");
    }

    // A row is found by batch index and sequence id together. Creation and confirmation both leave
    // their answer in the row, and confirmSent tells which of the two a failure came from. The
    // steps share one list, so their order matters.
    void confirmationAnswersMergeByBatchAndSequence()
    {
        QList<GroupResult> results{resultOf("1", 0, "0"), resultOf("2", 0, "DIGX_X"), resultOf("1", 1, "0")};
        // The same sequence id in the other batch is another transfer.
        mergeConfirmation(results, resultOf("1", 1, "DIGX_LIMIT"));
        QVERIFY(results.at(0).ok());
        QVERIFY(!results.at(0).confirmSent);
        QVERIFY(!results.at(2).ok());
        // The merged answer was itself built with confirmSent false and pending true, so it is the
        // merge that sets the one and clears the other.
        QVERIFY(results.at(2).confirmSent);
        QVERIFY(!results.at(2).pending);
        // A transfer never created takes no confirmation answer.
        mergeConfirmation(results, resultOf("2", 0, "0"));
        // This row failed when it was created and has confirmSent false. Accepting the "0" would
        // show a transfer as sent that does not exist.
        QVERIFY(!results.at(1).ok());
        QVERIFY(!results.at(1).confirmSent);
        // An answer for no row changes nothing.
        mergeConfirmation(results, resultOf("9", 0, "DIGX_X"));
        QVERIFY(results.at(0).ok());
        QVERIFY(hasFailures(results));
        // A failed confirmation sent again and now answered well.
        mergeConfirmation(results, resultOf("1", 1, "0"));
        // The row holds a failure just like the one at index 1, but its confirmSent is true, so a
        // later answer may replace it.
        QVERIFY(results.at(2).ok());
        // The row at index 1 is still not ok. hasFailures does not count a transfer that was never
        // created, just those whose confirmation went wrong.
        QVERIFY(!hasFailures(results));
    }

    void batchRefusedAsAWholeStandsForItsPendingRows_data()
    {
        QTest::addColumn<bool>("withStatus");
        QTest::newRow("refusal with its status") << true;
        QTest::newRow("refusal without status") << false;
    }

    // When a confirmation fails for the whole batch there are no answers per transfer, so
    // placeholderResults makes one failed row for each pending one. These then go through the
    // ordinary merge.
    void batchRefusedAsAWholeStandsForItsPendingRows()
    {
        QFETCH(bool, withStatus);
        const QList<GroupResult> pending{resultOf("1", 1, "0"), resultOf("3", 1, "0")};
        // An empty response has no status to read a code from. The rows made from it must still
        // count as failed, although the pending rows they stand for held "0".
        const ApiResponse reply = withStatus ? answered("DIGX_BATCH") : ApiResponse();
        const QList<GroupResult> rows = placeholderResults(pending, reply, 1);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).sequenceId, QStringLiteral("1"));
        QCOMPARE(rows.at(1).sequenceId, QStringLiteral("3"));
        for (const GroupResult &row : rows) {
            QCOMPARE(row.batchIndex, 1);
            QVERIFY(!row.ok()); // counted as failed, never as sent
        }
        // Merged into the run, the two rows fail and the others stay.
        QList<GroupResult> results{resultOf("1", 0, "0"), resultOf("1", 1, "0"), resultOf("2", 1, "0"),
                                   resultOf("3", 1, "0")};
        // Sequence "1" also exists in batch 0, and "2" of batch 1 was not among the pending rows.
        // Both must keep their success, which shows that the placeholders touch their own rows and
        // no others.
        for (const GroupResult &row : rows)
            mergeConfirmation(results, row);
        QVERIFY(results.at(0).ok());
        QVERIFY(!results.at(1).ok());
        QVERIFY(results.at(2).ok());
        QVERIFY(!results.at(3).ok());
        QVERIFY(hasFailures(results));
    }
    // The chosen account's row is found by its number among those offered;
    // nothing chosen (or not offered) is no row and no label.
    void accountChoiceRow_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("second") << "4020012345USDCUCI003" << 1 << "402 - CUCI";
        QTest::newRow("none chosen") << "" << -1 << "";
        // The row and the label come from different places: the row is a search among the offered
        // accounts, the label is built from the chosen account itself. An account that is not
        // offered therefore has row -1 and still a label.
        QTest::newRow("not offered") << "4020099999YERCUCI001" << -1 << "402 - CUCI";
    }
    void accountChoiceRow()
    {
        QFETCH(QString, chosen);
        AccountChoice choice;
        choice.offered = {accountOf(QStringLiteral("4020012345YERCUCI001")), accountOf(QStringLiteral("4020012345USDCUCI003"))};
        if (!chosen.isEmpty())
            choice.chosen = accountOf(chosen);
        QTEST(choice.index(), "row");
        QTEST(choice.label(), "label");
        QCOMPARE(choice.tiles().size(), 2);
        // A tile's value is the full account number, not the row, and the tiles keep the order of
        // the offered accounts.
        QCOMPARE(choice.tiles().at(1).toMap().value("value").toString(), QStringLiteral("4020012345USDCUCI003"));
    }

    // A choice field starts on its first item; a row out of range changes
    // nothing; a choice clears the error; a search that finds nothing keeps
    // the choice.
    void choiceFieldChoices()
    {
        Purpose family;
        family.code = QStringLiteral("FAMILY");
        family.description = QStringLiteral("Family support");
        Purpose other;
        other.code = QStringLiteral("OTHER");
        other.description = QStringLiteral("Other");
        ChoiceField<Purpose> field;
        QCOMPARE(field.index(), -1);
        QVERIFY(!field.current());
        field.offer({family, other});
        QCOMPARE(field.index(), 0);
        // Labels are passed through the translator given by the caller and start from the
        // description, not the code: "Family support" becomes "FAMILY SUPPORT".
        QCOMPARE(field.labels([](const QString &key) { return key.toUpper(); }),
                 (QStringList{"FAMILY SUPPORT", "OTHER"}));
        // A dropdown's rows carry their place: two labels may read the same.
        const QVariantList rows = field.rows([](const QString &) { return QStringLiteral("same"); });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).toMap().value("text").toString(), QStringLiteral("same"));
        QCOMPARE(rows.at(1).toMap().value("value").toInt(), 1);
        field.setError(QStringLiteral("This field is required"));
        // Two items give rows 0 and 1, so 2 is the first row past the end. The error set above
        // must outlive both refused calls; clearing it before the range check would fail below.
        QVERIFY(!field.choose(2));
        QVERIFY(!field.choose(-1));
        QCOMPARE(field.index(), 0);
        QCOMPARE(field.error(), QStringLiteral("This field is required"));
        QVERIFY(field.choose(1));
        QVERIFY(field.error().isEmpty());
        QCOMPARE(*field.current()->code, QStringLiteral("OTHER"));
        // The search runs while the second item is chosen, so a fallback to the first item would
        // show as index 0 instead of 1.
        QVERIFY(!field.chooseWhere([](const Purpose &p) { return p.code == QStringLiteral("TRADE"); }));
        QCOMPARE(field.index(), 1);
        QVERIFY(field.chooseWhere([](const Purpose &p) { return p.code == QStringLiteral("FAMILY"); }));
        QCOMPARE(field.index(), 0);
        // Offering an empty list drops the earlier choice. Keeping index 0 would point at an item
        // that is no longer there.
        field.offer({});
        QCOMPARE(field.index(), -1);
        QVERIFY(!field.current());
    }
};

#include "zivra_test_main.h"
// The test class is defined in this .cpp file, so the moc output for its Q_OBJECT has to be
// included here, after the class. Without it the meta-object that QTest uses to find the slots
// would be undefined at link time.
QTEST_GUILESS_MAIN(TestTransferRules)
#include "tst_transfer_rules.moc"
