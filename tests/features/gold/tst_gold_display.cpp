// What the gold views show: prices and their placeholders, balances, rows
// of the latest transactions, closing prices, the layout numbers and an
// order's row.

#include "gold_display.h"

#include "model_environment.h"

#include <QJsonObject>

#include <QSet>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;

namespace {

// The plain amounts in the tests convert to the optional on the way in, and the returned optional
// always holds a value. An absent amount is therefore passed as std::nullopt by the caller, not
// built here.
std::optional<CurrencyAmount> amountOf(std::optional<double> value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

// Only debitAmount is filled. With std::nullopt the quote itself still exists, which sets the "no
// amount" row of prices apart from "no quote".
ExchangeRate quoteWith(std::optional<CurrencyAmount> total)
{
    ExchangeRate q;
    q.debitAmount = total;
    return q;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named like a test with "_data" added runs first
// and fills its table, and the test then runs once per row, so column names and types must match
// the QFETCH lines.
class TestGoldDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prices_data()
    {
        QTest::addColumn<bool>("hasQuote");
        QTest::addColumn<bool>("hasAmount");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        // The loading flag wins over an amount that is already there: the text is "00" although
        // the quote holds 41,000. The unit still comes from the quote, since goldPriceUnit takes
        // no loading flag.
        QTest::newRow("loading") << true << true << true << "00" << "YER";
        QTest::newRow("no quote") << false << false << false << "0.0" << "";
        QTest::newRow("no amount") << true << false << false << "0.0" << "";
        QTest::newRow("priced") << true << true << false << "41,000" << "YER";
    }
    void prices()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(bool, hasQuote);
        QFETCH(bool, hasAmount);
        QFETCH(bool, loading);
        std::optional<ExchangeRate> quote;
        // hasAmount counts only inside a quote; without one the optional stays empty whatever the
        // column says.
        if (hasQuote)
            quote = quoteWith(hasAmount ? amountOf(41000, "YER") : std::nullopt);
        QCOMPARE(goldPriceText(quote, loading), text);
        QCOMPARE(goldPriceUnit(quote), unit);
    }

    void balances_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // Balances in a karat currency show three decimals, while rials and an amount without a
        // currency are rounded to whole numbers, as 1500.4 becomes "1,500" below.
        QTest::newRow("gold grams") << 1249.0 << "21G" << "1,249.000";
        // An overdrawn gold account keeps its sign.
        QTest::newRow("negative ounces") << -12.5 << "24G" << "-12.500";
        QTest::newRow("zero ounces") << 0.0 << "24G" << "0.000";
        QTest::newRow("no currency") << 1500.4 << "" << "1,500";
        QTest::newRow("rials") << 250000.0 << "YER" << "250,000";
    }
    void balances()
    {
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QFETCH(double, amount);
        QCOMPARE(goldBalanceText(amountOf(amount, currency)), text);
    }

    void currentValue()
    {
        // Without a sell quote the last argument decides: true gives the "000" placeholder, false
        // an empty text.
        QCOMPARE(goldCurrentValueText(std::nullopt, amountOf(10, "21G"), true), QStringLiteral("000"));
        QCOMPARE(goldCurrentValueText(std::nullopt, amountOf(10, "21G"), false), QString());
        ExchangeRate sell;
        AccountId gold;
        gold.value = QStringLiteral("402001234521GGI21001");
        AccountId linked;
        linked.value = QStringLiteral("4020012345YERCUCI001");
        // The quote runs in the selling direction, with the gold account debited and the linked
        // rial account credited.
        sell.debitAccountId = gold;
        sell.creditAccountId = linked;
        sell.amount = amountOf(1, "21G");
        // The rate is the inverse of a price: 1/40000 stands for 40,000 rials a gram. The 10 g
        // balance is thus worth 10 / (1/40000) = 400,000, and the unit is the rate's YER, not the
        // balance's 21G.
        sell.amountRate = amountOf(1.0 / 40000, "YER");
        QCOMPARE(goldCurrentValueText(sell, amountOf(10, "21G"), false), QStringLiteral("400,000"));
        QCOMPARE(goldCurrentValueUnit(sell, amountOf(10, "21G")), QStringLiteral("YER"));
    }

    void transactionRows_data()
    {
        QTest::addColumn<int>("type"); // -1 none
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("unit");
        // Transaction amounts in gold have two decimals, unlike the three of balances. The sign
        // never shows in the text: for a deposit it only sets the direction, so -250 reads "250"
        // and incoming.
        QTest::newRow("credit") << int(TransactionTypes::credit) << 5.0 << "21G" << true << "5.00" << "21G";
        QTest::newRow("negative deposit is incoming") << int(TransactionTypes::deposit) << -250.0 << "YER" << true << "250" << "YER";
        QTest::newRow("positive deposit is outgoing") << int(TransactionTypes::deposit) << 250.0 << "YER" << false << "250" << "YER";
        // A 24-karat row names its own karat.
        QTest::newRow("24 karats") << int(TransactionTypes::credit) << 1.5 << "24G" << true << "1.50" << "24G";
        // With neither type nor currency the row falls back to outgoing, a whole number and YER.
        QTest::newRow("no currency") << -1 << 1200.0 << "" << false << "1,200" << "YER";
    }
    void transactionRows()
    {
        QFETCH(QString, currency);
        QFETCH(bool, incoming);
        QFETCH(QString, amountText);
        QFETCH(QString, unit);
        QFETCH(int, type);
        QFETCH(double, amount);
        TransactionItem item;
        // A type of -1 leaves transactionType unset, so the fallback without a type is exercised
        // as well.
        if (type >= 0)
            item.transactionType = TransactionTypes(type);
        item.amount = amountOf(amount, currency);
        item.transactionDate = QStringLiteral("2026-12-14T10:30:00");
        item.counterPartyAccountId = QStringLiteral("4020012345YERCUCI001");
        const GoldTransactionRow row = goldTransactionRow(item);
        QCOMPARE(row.incoming, incoming);
        QCOMPARE(row.amountText, amountText);
        QCOMPARE(row.unit, unit);
        QCOMPARE(row.date, QStringLiteral("2026-12-14"));
        QCOMPARE(row.counterLabel, row.incoming ? QStringLiteral("From account") : QStringLiteral("To account"));
    }

    void closingRows()
    {
        QMap<QString, QList<GoldPricePoint>> changes;
        GoldPricePoint up;
        up.date = QDateTime(QDate(2026, 12, 14), QTime(0, 0));
        up.buy = 1250.6;
        // This point has no date on purpose; its label must come out empty while its value and
        // direction keep their place, so the three lists stay aligned by index.
        GoldPricePoint flat;
        flat.buy = 0;
        GoldPricePoint down;
        down.date = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
        down.buy = -300;
        changes.insert(QStringLiteral("daily"), {up, flat, down});
        // A period without points draws nothing.
        changes.insert(QStringLiteral("hourly"), {});
        changes.insert(QStringLiteral("yearly"), {up});
        const QList<GoldClosingRow> rows = goldClosingRows(changes, QStringLiteral("en"));
        // Two rows remain of three periods, as "hourly" is dropped. A failed QCOMPARE leaves the
        // test at once, so the at() calls below cannot run past the end.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).title, QStringLiteral("Daily"));
        QCOMPARE(rows.at(0).directions, (QList<int>{1, 0, -1}));
        // Values are rounded and lose their sign, which lives in directions alone: 1250.6 gives
        // "1,251" with 1, and -300 gives "300" with -1.
        QCOMPARE(rows.at(0).values, (QStringList{"1,251", "0", "300"}));
        // The label depends on the period: the same point of 14 December 2026 reads "Mon" in the
        // daily row and "2026" in the yearly one.
        QCOMPARE(rows.at(0).dates, (QStringList{"Mon", "", "Tue"}));
        QCOMPARE(rows.at(1).title, QStringLiteral("Yearly"));
        QCOMPARE(rows.at(1).dates, QStringList{"2026"});
        QVERIFY(goldClosingRows(std::nullopt, QStringLiteral("en")).isEmpty());
    }

    // A linked account reads as one row: its name, number and balance.
    void linkedAccountRow_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("withBalance");
        QTest::addColumn<QString>("expected");
        const QString number = QStringLiteral("1010012345YERSA01001");
        // Each part isolated, so that in Arabic none runs into the next.
        auto part = [](const QString &text) { return QChar(0x2068) + text + QChar(0x2069); };
        // Without a nickname the name is put together from two codes found in the account number,
        // "101" and "SA01", which the model translator below turns into "Main" and "Saving".
        QTest::newRow("no nickname") << "" << true << part("Main - Saving") + " - " + part(number) + " - " + part("1,500.50 Rial");
        QTest::newRow("nickname") << "Rent" << true << part("Rent") + " - " + part(number) + " - " + part("1,500.50 Rial");
        QTest::newRow("no balance") << "Rent" << false << part("Rent") + " - " + part(number);
    }
    void linkedAccountRow()
    {
        QFETCH(QString, nickname);
        QFETCH(bool, withBalance);
        QJsonObject json{{"id", QJsonObject{{"value", "1010012345YERSA01001"}, {"displayValue", "1010012345YERSA01001"}}},
                         {"currencyCode", "YER"}, {"status", "ACTIVE"}};
        if (withBalance)
            json.insert("availableBalance", QJsonObject{{"amount", 1500.5}, {"currency", "YER"}});
        // The key is left out when there is no nickname, so that row tests an absent field, not an
        // empty one.
        if (!nickname.isEmpty())
            json.insert("accountNickname", nickname);
        Account account = Account::fromJson(json);
        setModelTranslator([](const QString &key) {
            return key == QLatin1String("101") ? QStringLiteral("Main") : key == QLatin1String("SA01") ? QStringLiteral("Saving") : key;
        });
        prepareLoadedAccount(account);
        // Only the id and a translator are passed, so nickname and balance must be reachable from
        // the id by now. "Rial" comes from this second translator; the model's one returns "YER"
        // unchanged.
        const QString text = goldLinkedAccountText(*account.id, [](const QString &key) {
            return key == QLatin1String("YER") ? QStringLiteral("Rial") : key;
        });
        // Cleared before the check, because a failing QTEST returns immediately and would leave
        // the lambda installed for the tests that follow.
        setModelTranslator({});
        QTEST(text, "expected");
    }

    void layoutNumbers_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("expected");
        // The divisor is 7 although there are ten services, which gives about 32.86.
        QTest::newRow("ten services") << "services" << 1000.0 << 10 << 1000.0 / 7 * 0.23;
        QTest::newRow("two services") << "services" << 1000.0 << 2 << 34.0;
        QTest::newRow("four bars at 600") << "badge" << 600.0 << 4 << 48.0;
        QTest::newRow("six bars at 240") << "badge" << 240.0 << 6 << 24.0;
        QTest::newRow("a slot") << "slot" << 600.0 << 4 << 32.0;
    }
    void layoutNumbers()
    {
        QFETCH(double, expected);
        QFETCH(QString, rule);
        QFETCH(double, width);
        QFETCH(int, count);
        // The rule's name picks the function, and for the levels also the last argument: true for
        // "badge", false for "slot". The same width of 600 with four bars gives 48 for one and 32
        // for the other.
        const double value = rule == QLatin1String("services") ? goldServicesSpacing(width, count)
                                                               : goldLevelsItemSide(width, count, rule == QLatin1String("badge"));
        QVERIFY2(qAbs(value - expected) < 1e-9, qPrintable(QString::number(value)));
    }

    void promptText()
    {
        QCOMPARE(goldOpenAccountText(QStringLiteral("To open account (%s) please"), QStringLiteral("Gold 24 karat")),
                 QStringLiteral("To open account (Gold 24 karat) please"));
    }

    void orderCards_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        // An order's amount has at most three decimals and no trailing zeros: 5 stays "5" and
        // 1234.5678 rounds to "1,234.568". A missing currency reads as YER but keeps its fraction,
        // unlike in balances.
        QTest::newRow("whole grams") << 5.0 << "21G" << "5" << "21G";
        QTest::newRow("three decimals") << 1234.5678 << "21G" << "1,234.568" << "21G";
        QTest::newRow("no currency") << 12.5 << "" << "12.5" << "YER";
    }
    void orderCards()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        GoldWithdrawalRequest order;
        order.amount = amountOf(amount, currency);
        order.branchId = QStringLiteral("405");
        const GoldOrderCard card = goldOrderCard(order);
        QCOMPARE(card.amount, text);
        QCOMPARE(card.currency, unit);
        QCOMPARE(card.branch, QStringLiteral("405"));
        // The order was given no reference, and the card must leave it empty.
        QCOMPARE(card.reference, QString());
    }

    // The karat's sweep reads as text on both ends of the card's gradient in
    // either scheme, and still sweeps: its golds stay golds, only darker.
    void karatSweepLegible_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void karatSweepLegible()
    {
        QFETCH(bool, dark);
        const QList<QColor> golds = {QColor(0xFF, 0xD7, 0x00), QColor(0xB8, 0x86, 0x0B)};
        const QList<QColor> sweep = goldKaratSweep(dark, golds);
        QCOMPARE(sweep.size(), 7);
        // Equal colours collapse in the set. Darkening every ink to the same near-black would pass
        // the contrast check but fail the minimum of four distinct colours.
        QSet<QRgb> distinct;
        for (const QColor &ink : sweep) {
            for (const QColor &gold : golds)
                QVERIFY2(contrastRatio(ink, gold) >= 4.5,
                         qPrintable(ink.name() + " on " + gold.name() + ": " + QString::number(contrastRatio(ink, gold))));
            distinct.insert(ink.rgb());
        }
        QVERIFY2(distinct.size() >= 4, "the sweep changes colour");
        // The yellow keeps its hue, warmer than the black around it.
        QVERIFY(sweep.at(2).red() > sweep.at(2).blue() + 10);
    }

    void contrastAndInk()
    {
        // Black on white has the highest ratio, 21; scaling by ten and rounding keeps
        // floating-point noise out of the comparison.
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0);
        // A legible ink stays; a pale one darkens just enough.
        QCOMPARE(legibleInk(QColor(0x1F, 0x16, 0x00), QColor(0xB8, 0x86, 0x0B), 4.5), QColor(0x1F, 0x16, 0x00));
        const QColor pale = legibleInk(QColor(255, 235, 59), QColor(0xB8, 0x86, 0x0B), 4.5);
        // The two bounds work together: the lower one proves the ink is legible, the upper one
        // that darkening stopped soon after 4.5 and did not run on to black.
        QVERIFY(contrastRatio(pale, QColor(0xB8, 0x86, 0x0B)) >= 4.5);
        QVERIFY(contrastRatio(pale, QColor(0xB8, 0x86, 0x0B)) < 4.8);
        // On a dark background an ink lightens instead.
        QVERIFY(legibleInk(QColor(0x33, 0x33, 0x33), Qt::black, 4.5).lightness() > 0x33);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGoldDisplay)
#include "tst_gold_display.moc"
