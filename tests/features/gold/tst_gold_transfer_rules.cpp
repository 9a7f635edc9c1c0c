// The gold transfer page's rules: the accounts of each process and the
// currency-area check, the receiving customer's number and accounts, and
// the quote's region and amount mode.

#include "gold_test_accounts.h"
#include "gold_transfer_rules.h"

#include <QTest>

using namespace zivra;
using namespace zivra::gold;
using namespace zivra::gold::test;

// The customer column of receiverNumber holds this type, and QTest stores and fetches column
// values through the metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kBranchGold = QStringLiteral("101001234521GGI21001"); // branch 101 has no area
const QString kBranchRial = QStringLiteral("1010012345YERSA01001");

// One string fills both permissions, so an area built here allows exchange and multi-currency
// together or neither.
ExchangeArea area(const QString &branch, const QString &id, const QString &flags)
{
    ExchangeArea a;
    a.branchCode = branch;
    a.areaId = id;
    a.allowExchange = flags;
    a.allowMultiCurrency = flags;
    return a;
}

// Branches 402 and 404 share area N with both permissions on; 301 is in S with both off, so it
// differs from them in two respects.
QList<ExchangeArea> areas()
{
    return {area("402", "N", "Y"), area("404", "N", "Y"), area("301", "S", "N")};
}

// The customer's own accounts, given to chooseGoldTransferAccounts in each accountChoice row. The
// credits column counts candidates out of this list, so an account added here can change the
// expected numbers.
QList<Account> held()
{
    Account branchRial = account(kBranchRial);
    branchRial.isNorth = true;
    branchRial.isCash = true; // as the server flags it: its type code alone is no cash type
    Account branchGold = account(kBranchGold, 12.5, {});
    branchGold.isNorth = true;
    return {account(kGold21North, 1249, {}), account(kGold24North, 10, {}, "DORMANT"), account(kRialNorth),
            account(kRialNorth2), account(kRialSouth), account(kRialNoGold, 0, {"it"}), branchRial, branchGold};
}

// A missing account, id or value all read as an empty string, which is why "" in the fee column
// means that no fee account was chosen.
QString numberOf(const std::optional<Account> &a)
{
    return a && a->id ? a->id->value.value_or(QString()) : QString();
}

} // namespace

class TestGoldTransferRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs this table with accountChoice by its name. An empty error means the choice is
    // accepted; a refused one can still carry a fee account and candidates.
    void accountChoice_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<int>("credits");
        QTest::addColumn<QString>("error");
        const QString notCorrect = "Selected account not correct!";
        const QString cross = "Cross currency transfer is not allowed.";
        // The money account pays the fee whichever side it is on: the from account in a buy, the
        // to account in a sell.
        QTest::newRow("buy in the north") << "buy" << kRialNorth2 << kGold21North << "PC_F_BUY_GOLD" << kRialNorth2 << 1 << "";
        QTest::newRow("sell in the north") << "sell" << kGold21North << kRialNorth << "PC_F_SELL_GOLD" << kRialNorth << 1 << "";
        QTest::newRow("buy from an account without the gold service")
            << "buy" << kRialNoGold << kGold21North << "PC_F_BUY_GOLD" << "" << 1 << notCorrect;
        // The two sides are judged apart: the paying account still stands as fee account, while
        // the dormant target leaves no candidate.
        QTest::newRow("buy into a dormant gold account")
            << "buy" << kRialNorth << kGold24North << "PC_F_BUY_GOLD" << kRialNorth << 0 << notCorrect;
        QTest::newRow("sell into a gold account") << "sell" << kGold21North << kGold24North << "PC_F_SELL_GOLD" << "" << 0 << notCorrect;
        // Both accounts pass on their own, hence a fee account and one candidate; the refusal
        // comes from comparing their areas.
        QTest::newRow("buy with southern rials: another area")
            << "buy" << kRialSouth << kGold21North << "PC_F_BUY_GOLD" << kRialSouth << 1 << cross;
        QTest::newRow("sell into southern rials") << "sell" << kGold21North << kRialSouth << "PC_F_SELL_GOLD" << kRialSouth << 1 << cross;
        // Both accounts belong to branch 101, so sharing a branch does not replace an entry in
        // areas().
        QTest::newRow("branch without an area entry")
            << "buy" << kBranchRial << kBranchGold << "PC_F_BUY_GOLD" << kBranchRial << 1 << cross;
        // Here the to column is the customer's own money account, not the receiver. Zero
        // candidates go with an empty error, unlike in the buy and sell rows.
        QTest::newRow("transfer: the own money account pays")
            << "internal" << kGold21North << kRialNorth << "PC_F_IT_GOLD" << kRialNorth << 0 << "";
        QTest::newRow("transfer without a money account of the customer")
            << "internal" << kGold21North << kGold24North << "PC_F_IT_GOLD" << "" << 0 << notCorrect;
        // The from number is not in held(), yet the fee account is still found from the to column.
        QTest::newRow("transfer from an account not his")
            << "internal" << "402009999921GGI21009" << kRialNorth << "PC_F_IT_GOLD" << kRialNorth << 0 << notCorrect;
        // The service code is filled in even for a process that is refused, so callers must look
        // at the error and not at the code.
        QTest::newRow("unknown process") << "gift" << kGold21North << kRialNorth << "PC_F_SELF_GOLD" << "" << 0
                                         << "Process type not correct!";
    }
    void accountChoice()
    {
        QFETCH(QString, process);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, code);
        QFETCH(QString, fee);
        QFETCH(int, credits);
        QFETCH(QString, error);
        const GoldTransferChoice choice = chooseGoldTransferAccounts(process, from, to, held(), areas());
        // A failed QCOMPARE leaves the function, so the later fields of that row go unchecked
        // until the earlier ones match.
        QCOMPARE(choice.serviceCode, code);
        QCOMPARE(numberOf(choice.feeAccount), fee);
        QCOMPARE(choice.creditCandidates.size(), credits);
        QCOMPARE(choice.error, error);
    }

    void titles()
    {
        QCOMPARE(goldTransferTitle("buy"), QString("Buy gold"));
        QCOMPARE(goldTransferTitle("sell"), QString("Sell gold"));
        QCOMPARE(goldTransferTitle("internal"), QString("Transfer gold"));
        QCOMPARE(goldTransferTitle("self"), QString());
    }

    void receiverNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("customer");
        // The customer number is the seven digits after the three-digit branch: 402 | 0234567 |
        // 21GGI21002.
        QTest::newRow("20: its customer number") << "402023456721GGI21002" << std::optional<QString>("0234567");
        QTest::newRow("7 as typed") << "0234567" << std::optional<QString>("0234567");
        QTest::newRow("6 with a leading zero") << "234567" << std::optional<QString>("0234567");
        // A default-constructed optional is the expected refusal, distinct from an optional that
        // holds an empty string.
        QTest::newRow("8 refused") << "02345678" << std::optional<QString>();
        QTest::newRow("5 refused") << "23456" << std::optional<QString>();
    }
    void receiverNumber()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, customer);
        QCOMPARE(goldReceiverCustomerNumber(typed), customer);
    }

    // The receiver has one money account and one gold account of each karat, so a single match
    // shows that both currency and karat are compared.
    void receivingAccounts()
    {
        const QList<Account> theirs{account("4020234567YERCUCI001"), account("402023456721GGI21002", 1, {}),
                                    account("402023456724GGI24003", 1, {})};
        const QList<Account> for24 = goldReceivingAccounts(theirs, account(kGold24North));
        // The size is checked before first() is called: a mismatch ends the test here, and first()
        // on an empty list is undefined.
        QCOMPARE(for24.size(), 1);
        QCOMPARE(numberOf(for24.first()), QString("402023456724GGI24003"));
        QCOMPARE(goldReceivingAccounts(theirs, account(kGold21North)).size(), 1);
        // A source account without any data matches nothing, rather than letting all accounts
        // through.
        QCOMPARE(goldReceivingAccounts(theirs, Account()).size(), 0);
    }

    void quoteModes()
    {
        QCOMPARE(goldQuoteRegion(account(kRialNorth)), QString("N"));
        QCOMPARE(goldQuoteRegion(account(kRialSouth)), QString("S"));
        // With no account chosen the region falls back to S, the same answer as for a southern
        // account.
        QCOMPARE(goldQuoteRegion(std::nullopt), QString("S"));
        // 24 karats bought or sold come in presets; transfers and 21 karats are typed.
        QVERIFY(!goldFreeAmount(account(kRialNorth), account(kGold24North, 1, {})));
        // The same pair as above in the other direction: the order of the two accounts must not
        // matter for 24 karats against money.
        QVERIFY(!goldFreeAmount(account(kGold24North, 1, {}), account(kRialNorth)));
        QVERIFY(goldFreeAmount(account(kRialNorth), account(kGold21North, 1, {})));
        QVERIFY(goldFreeAmount(account(kGold24North, 1, {}), account("402023456724GGI24003", 1, {})));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGoldTransferRules)
#include "tst_gold_transfer_rules.moc"
