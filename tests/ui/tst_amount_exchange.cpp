/*
 * Checks the exchange controller through FakeExchange, with no view attached. A typical test sets
 * the fake's fields, calls prepare() and perhaps setLimits(), acts as the user would
 * (editAmount(), chooseSide(), pickPreset(), panelTapped()), and then reads the texts and values
 * back. Translated text is recognised by the angle brackets that bracket() puts round it, so an
 * expected string also shows which parts went through the translator. Each test builds its own
 * controller, so counters start at zero; only the translator is shared, and init() sets it again.
 */
#include "fake_exchange.h"
#include "kit_text.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zivra;

namespace {
// The last member is true for gold alone; it goes with the quantity wording and whole-gram texts
// checked further down.
const ExchangeSide kYer{QStringLiteral("YER"), QStringLiteral("0010000000YERCURC"), false};
const ExchangeSide kUsd{QStringLiteral("USD"), QStringLiteral("0010000000USDCURC"), false};
const ExchangeSide kGold{QStringLiteral("24G"), QStringLiteral("001000000024GGI24"), true};

// YER comes out as <YER>, while numbers stay bare, so a missing or doubled translation makes the
// comparison fail.
QString bracket(const QString &key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// Both bounds are in YER whichever side is selected, so a check on the USD side has to convert
// them first. The list of periods starts empty; limitsPanelValues() adds its own.
ExchangeLimits yerLimits(double min, double max)
{
    return {FakeExchange::unit(min, QStringLiteral("YER")), FakeExchange::unit(max, QStringLiteral("YER")), {}};
}
} // namespace

// Qt Test runs the private slots in the order declared here and feeds each one the rows of its
// _data namesake, if it has one.
class TstAmountExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void limitCheckInTheLimitsCurrency_data();
    void limitCheckInTheLimitsCurrency();
    void limitCheckOnTheOtherSideConvertsBounds();
    void limitCheckWithoutQuotePasses();
    void presetWritesItsValueAndSelectsTheChip();
    void presetsFollowTheSelectedCurrency();
    void presetWithinTheLimitsClearsTheLimitMessage();
    void choosingASideClearsTheAmount();
    void tappingTheOpenPanelAnnouncesItAgain();
    void rateAndApproxLines_data();
    void rateAndApproxLines();
    void goldSideAsksForQuantity();
    void wholeGramsRefuseAPointVisibly();
    void typedArabicDigitsBecomeLatin();
    void typingStopsAtTheCurrencyDecimals_data();
    void typingStopsAtTheCurrencyDecimals();
    void limitsPanelValues();
};

void TstAmountExchange::init()
{
    // Qt Test calls init() before each test function and each data row, so the expected strings
    // can rely on the brackets.
    KitText::instance()->setTranslator(bracket, false);
}

void TstAmountExchange::limitCheckInTheLimitsCurrency_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString between = QStringLiteral("<Transaction limit between> 100 <YER> <&> 5,000 <YER>");
    QTest::newRow("12000 refused") << "12000" << between;
    QTest::newRow("5000") << "5000" << "";
    QTest::newRow("5000.00") << "5000.00" << "";
    // The fraction counts: cut to a whole number, this amount would be 5000 and pass.
    QTest::newRow("5000.75 above the maximum") << "5000.75" << between;
    QTest::newRow("100") << "100" << "";
    QTest::newRow("99.99") << "99.99" << between;
    // An amount below 1 gets the message of an empty field, not the limits message.
    QTest::newRow("0.5 is no amount") << "0.5" << "<This field is required>";
    QTest::newRow("empty") << "" << "<This field is required>";
}

void TstAmountExchange::limitCheckInTheLimitsCurrency()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    FakeExchange exchange;
    // The selected side is already in the limits' currency, so this rate must leave the bounds
    // alone. Applied by mistake, it would turn 100 and 5,000 into 0.4 and 20.
    exchange.rate = 0.004;
    exchange.prepare(kYer, kUsd, true);
    exchange.setLimits(yerLimits(100, 5000));
    QCOMPARE(exchange.validate(text), message);
}

void TstAmountExchange::limitCheckOnTheOtherSideConvertsBounds()
{
    FakeExchange exchange;
    exchange.rate = 0.0041; // 100 YER -> 0.41 USD, 5000 YER -> 20.5 USD
    exchange.prepare(kYer, kUsd, true);
    exchange.setLimits(yerLimits(100, 5000));
    // Side 1 is the credit side, so from here on the bounds have to pass through convertedAmount()
    // before the comparison.
    exchange.chooseSide(1);
    QCOMPARE(exchange.sideAccount().currency, QStringLiteral("USD"));
    // Bounds are rounded inward to whole units: 0.41 goes up to 1 and 20.5 goes down to 20. Both
    // rounded bounds are themselves allowed, as the checks of 20 and 1 show.
    const QString between = QStringLiteral("<Transaction limit between> 1 <USD> <&> 20 <USD>");
    QCOMPARE(exchange.validate(QStringLiteral("21")), between);
    QCOMPARE(exchange.validate(QStringLiteral("20")), QString());
    QCOMPARE(exchange.validate(QStringLiteral("1")), QString());
    // Without this check the loop below would pass on an empty list, that is, if no conversion had
    // been asked for.
    QVERIFY(!exchange.sideWords.isEmpty());
    for (const QString &word : exchange.sideWords)
        QCOMPARE(word, QStringLiteral("credit"));
}

void TstAmountExchange::limitCheckWithoutQuotePasses()
{
    FakeExchange exchange;
    // Makes convertedAmount() return no value, as when no rate is known yet.
    exchange.quoted = false;
    exchange.prepare(kYer, kUsd, true);
    exchange.setLimits(yerLimits(100, 5000));
    exchange.chooseSide(1);
    // Nothing to compare with until the quote arrives; the server checks again.
    QCOMPARE(exchange.validate(QStringLiteral("999999")), QString());
    // The check for a missing amount needs no rate, so it still refuses while the limits check is
    // skipped.
    QCOMPARE(exchange.validate(QStringLiteral("0")), QStringLiteral("<This field is required>"));
}

void TstAmountExchange::presetWritesItsValueAndSelectsTheChip()
{
    FakeExchange exchange;
    // The first preset has a label of its own, 1, which differs from its value, 8, so a mix-up of
    // the two shows. The second has no label and falls back to its value, 16.
    exchange.quickAmounts.insert(QStringLiteral("24G"), {{QStringLiteral("1"), 8, QStringLiteral("Pound")},
                                                         {QString(), 16, QStringLiteral("Gram")}});
    exchange.prepare(kGold, kYer, false);
    exchange.setAmountEnabled(false); // presets still set the amount
    // Read by property name, as QML would, so the test also covers the conversion to maps with
    // label and selected keys.
    const QVariantList before = exchange.property("presets").toList();
    QCOMPARE(before.size(), 2);
    QCOMPARE(before.at(0).toMap().value("label").toString(), QStringLiteral("1 <Pound>"));
    QCOMPARE(before.at(1).toMap().value("label").toString(), QStringLiteral("16 <Gram>"));
    QVERIFY(!before.at(0).toMap().value("selected").toBool());

    // The reading is taken just before the tap, so that updates run during setup do not count.
    const int updates = exchange.exchangeUpdates;
    exchange.pickPreset(0);
    QCOMPARE(exchange.amountText(), QStringLiteral("8")); // the value, not the label
    QCOMPARE(exchange.amountValue(), 8.0);
    QCOMPARE(exchange.exchangeUpdates, updates + 1);
    const QVariantList after = exchange.property("presets").toList();
    QVERIFY(after.at(0).toMap().value("selected").toBool());
    QVERIFY(!after.at(1).toMap().value("selected").toBool());

    exchange.pickPreset(5); // out of range: nothing changes
    QCOMPARE(exchange.amountText(), QStringLiteral("8"));
}

// A refused amount's message goes when a chip within the limits is
// picked, and stays (for the chip's amount) when the chip is outside them.
void TstAmountExchange::presetWithinTheLimitsClearsTheLimitMessage()
{
    FakeExchange exchange;
    // The two chips lie on either side of the 5,000 maximum: 1000 fits and 9000 does not.
    exchange.quickAmounts.insert(QStringLiteral("YER"), {{QString(), 1000, QStringLiteral("YER")},
                                                         {QString(), 9000, QStringLiteral("YER")}});
    exchange.prepare(kYer, kUsd, true);
    exchange.setLimits(yerLimits(100, 5000));
    const QString between = QStringLiteral("<Transaction limit between> 100 <YER> <&> 5,000 <YER>");
    exchange.editAmount(QStringLiteral("12000"));
    // checkAmount() both returns the verdict and leaves the message in errorText(); the message
    // has to be there before the chip is picked, or its removal would prove nothing.
    QVERIFY(!exchange.checkAmount());
    QCOMPARE(exchange.errorText(), between);
    exchange.pickPreset(0);
    QCOMPARE(exchange.amountText(), QStringLiteral("1000"));
    QCOMPARE(exchange.errorText(), QString());
    // Brings the message back, since the first chip cleared it. The message names the bounds and
    // not the amount, so the text is the same for 12000 and for the chip's 9000.
    exchange.editAmount(QStringLiteral("12000"));
    QVERIFY(!exchange.checkAmount());
    exchange.pickPreset(1);
    QCOMPARE(exchange.errorText(), between);
}

void TstAmountExchange::presetsFollowTheSelectedCurrency()
{
    FakeExchange exchange;
    exchange.quickAmounts.insert(QStringLiteral("YER"), {{QString(), 1000, QStringLiteral("YER")}});
    exchange.prepare(kYer, kUsd, true);
    QCOMPARE(exchange.presets().size(), 1);
    // The chips are looked up by the currency of the selected side, and the hash gives an empty
    // list for a currency it does not hold.
    exchange.chooseSide(1);
    QVERIFY(exchange.presets().isEmpty()); // USD has none: no chips
}

void TstAmountExchange::choosingASideClearsTheAmount()
{
    FakeExchange exchange;
    exchange.rate = 0.004;
    exchange.prepare(kYer, kUsd, true);
    exchange.editAmount(QStringLiteral("2500"));
    // There must be words to begin with, or the check that they are gone after the switch would
    // pass for no reason.
    QVERIFY(!exchange.wordsText().isEmpty());
    QSignalSpy dismiss(&exchange, &AmountExchange::dismissKeyboard);
    const int rateUpdates = exchange.unitRateUpdates;

    // One call has to do it all: select and open the side, drop the amount with its value and
    // words, refresh the unit rate once and ask for the keyboard to close.
    exchange.chooseSide(1);
    QCOMPARE(exchange.selectedIndex(), 1);
    QCOMPARE(exchange.expandedIndex(), 1);
    QCOMPARE(exchange.amountText(), QString());
    QCOMPARE(exchange.amountValue(), 0.0);
    QCOMPARE(exchange.wordsText(), QString()); // no words left over from the old amount
    QCOMPARE(exchange.unitRateUpdates, rateUpdates + 1);
    QCOMPARE(dismiss.count(), 1);
    QCOMPARE(exchange.suffix(), QStringLiteral("<USD>"));
}

void TstAmountExchange::tappingTheOpenPanelAnnouncesItAgain()
{
    FakeExchange exchange;
    exchange.prepare(kYer, kUsd, true);
    // Counts signals and not changes: the second tap leaves the index at 0 and must still emit,
    // unlike a usual property that notifies only when its value differs.
    QSignalSpy expanded(&exchange, &AmountExchange::expandedIndexChanged);
    exchange.panelTapped(0);
    exchange.panelTapped(0);
    QCOMPARE(expanded.count(), 2);
    QCOMPARE(exchange.expandedIndex(), 0);
    QCOMPARE(exchange.selectedIndex(), 0); // a header tap alone does not switch the side
    // The total runs from construction, so an update started by prepare() would be counted here
    // too.
    QCOMPARE(exchange.unitRateUpdates, 2);
}

void TstAmountExchange::rateAndApproxLines_data()
{
    QTest::addColumn<int>("debit");  // 0 YER, 1 USD, 2 gold
    QTest::addColumn<int>("credit");
    QTest::addColumn<bool>("bothSides");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("showRate");
    QTest::addColumn<bool>("rateLine");
    QTest::addColumn<bool>("approx");
    // The approximate line shows with two sides or with gold; the next row, one side without gold,
    // has the rate line alone.
    QTest::newRow("two sides, rates differ") << 0 << 1 << true << 0.004 << true << true << true;
    QTest::newRow("one side, not gold") << 0 << 1 << false << 0.004 << true << true << false;
    QTest::newRow("one side, gold") << 2 << 0 << false << 98000.0 << true << true << true;
    // Between equal currencies there is nothing to convert, so both lines stay hidden even though
    // the fake's rate is not 1.
    QTest::newRow("same currency") << 0 << 0 << false << 0.004 << true << false << false;
    // A rate of exactly 1 hides both lines as well, although the currencies differ.
    QTest::newRow("rate exactly 1") << 0 << 1 << true << 1.0 << true << false << false;
    // setShowRate() governs the rate line alone; the approximate amount stays.
    QTest::newRow("rate line off") << 0 << 1 << true << 0.004 << false << false << true;
}

void TstAmountExchange::rateAndApproxLines()
{
    QFETCH(int, debit);
    QFETCH(int, credit);
    QFETCH(bool, bothSides);
    QFETCH(double, rate);
    QFETCH(bool, showRate);
    QFETCH(bool, rateLine);
    QFETCH(bool, approx);
    // The order must match the numbers in the debit and credit columns: 0 YER, 1 USD, 2 gold.
    const ExchangeSide sides[] = {kYer, kUsd, kGold};
    FakeExchange exchange;
    exchange.rate = rate;
    exchange.prepare(sides[debit], sides[credit], bothSides);
    exchange.setShowRate(showRate);
    QCOMPARE(!exchange.rateText().isEmpty(), rateLine);
    QCOMPARE(exchange.approxShown(), approx);
    // A hidden line is an empty string, so its prefix and suffix can be checked only when the row
    // expects it.
    if (rateLine) {
        QVERIFY2(exchange.rateText().startsWith(QStringLiteral("<Ex> : ")), qPrintable(exchange.rateText()));
        // The currency reads in the customer's language too.
        QVERIFY2(exchange.rateText().endsWith(QLatin1Char('>')), qPrintable(exchange.rateText()));
    }
    if (approx)
        QVERIFY2(exchange.approxValueText().endsWith(QLatin1Char('>')), qPrintable(exchange.approxValueText()));
}

void TstAmountExchange::goldSideAsksForQuantity()
{
    FakeExchange exchange;
    exchange.prepare(kGold, kYer, false);
    QCOMPARE(exchange.fieldLabel(), QStringLiteral("<Quantity>"));
    QCOMPARE(exchange.fieldHint(), QStringLiteral("<Enter your quantity here>"));
    exchange.editAmount(QStringLiteral("3"));
    // Gold reads its code before the full name.
    QVERIFY2(exchange.wordsText().contains(QStringLiteral("<24G> <24G-Full>")), qPrintable(exchange.wordsText()));

    FakeExchange money;
    money.prepare(kYer, kUsd, true);
    QCOMPARE(money.fieldLabel(), QStringLiteral("<Amount>"));
    QCOMPARE(money.fieldHint(), QStringLiteral("<Enter your amount>"));
    money.editAmount(QStringLiteral("3"));
    QVERIFY2(money.wordsText().endsWith(QStringLiteral("<YER-Full>")), qPrintable(money.wordsText()));
    // Money is worded with the full currency name only; the code followed by a space would be the
    // form used for gold.
    QVERIFY(!money.wordsText().contains(QStringLiteral("<YER> ")));
}

// 0.5 g must not become 05: the point is refused with a message, the
// quantity stays what it was.
void TstAmountExchange::wholeGramsRefuseAPointVisibly()
{
    FakeExchange exchange;
    exchange.prepare(kGold, kYer, false);
    QCOMPARE(exchange.wholeUnitsHint(), QStringLiteral("<Enter the quantity in whole grams>"));
    QVERIFY(exchange.editWholeAmount(QStringLiteral("0")));
    // The text is refused as soon as the point is typed, before any 5 follows. The return value
    // tells the caller, and errorText() tells the user.
    QVERIFY(!exchange.editWholeAmount(QStringLiteral("0.")));
    QCOMPARE(exchange.amountText(), QStringLiteral("0"));
    QCOMPARE(exchange.errorText(), QStringLiteral("<Whole grams only>"));
    // A refusal does not block the field: the next valid text is taken, and its leading zero is
    // kept as typed.
    QVERIFY(exchange.editWholeAmount(QStringLiteral("05")));
    QCOMPARE(exchange.amountText(), QStringLiteral("05"));
    QVERIFY(!exchange.editWholeAmount(QStringLiteral("05a")));
    QCOMPARE(exchange.amountText(), QStringLiteral("05"));
}

void TstAmountExchange::typedArabicDigitsBecomeLatin()
{
    FakeExchange exchange;
    exchange.prepare(kYer, kUsd, true);
    exchange.editAmount(QStringLiteral("\u0661\u0662\u0665.\u0665"));
    QCOMPARE(exchange.amountText(), QStringLiteral("125.5"));
    QCOMPARE(exchange.amountValue(), 125.5);
}

void TstAmountExchange::typingStopsAtTheCurrencyDecimals_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("refused");
    // USD and YER keep two decimals and gold keeps three; each refused text is the kept one with a
    // single digit more.
    QTest::newRow("USD") << 0 << "1000.99" << "1000.999";
    QTest::newRow("YER") << 1 << "1000.99" << "1000.999";
    QTest::newRow("24G") << 2 << "1.125" << "1.1255";
}

void TstAmountExchange::typingStopsAtTheCurrencyDecimals()
{
    QFETCH(int, side);
    QFETCH(QString, kept);
    QFETCH(QString, refused);
    // This order differs from the one in rateAndApproxLines(): here 0 is USD and 1 is YER, to
    // match the side column.
    const ExchangeSide sides[] = {kUsd, kYer, kGold};
    FakeExchange exchange;
    // The credit side is picked so that it never equals the debit side.
    exchange.prepare(sides[side], side == 1 ? kUsd : kYer, false);
    exchange.editAmount(kept);
    // Created after the accepted edit, so it counts only the signal of the refused one. That
    // signal has to come although the stored text is unchanged, because the field is still showing
    // the extra digit.
    QSignalSpy reset(&exchange, &AmountExchange::amountTextChanged);
    exchange.editAmount(refused);
    // The extra decimal is not taken; the field hears the kept text again.
    QCOMPARE(exchange.amountText(), kept);
    QCOMPARE(exchange.amountValue(), kept.toDouble());
    QCOMPARE(reset.size(), 1);
}

void TstAmountExchange::limitsPanelValues()
{
    FakeExchange exchange;
    exchange.prepare(kYer, kUsd, true);
    // Before setLimits() the panel has no periods to list.
    QVERIFY(exchange.property("limitPeriods").toList().isEmpty());
    ExchangeLimits limits = yerLimits(100, 5000);
    LimitPeriod daily;
    // daily.amount is deliberately left unset while count is given, so the two can be told apart
    // in the map read below.
    daily.period = QStringLiteral("DAILY");
    daily.maxAmount = FakeExchange::unit(1000, QStringLiteral("YER"));
    daily.maxCount = 10;
    daily.count = 4;
    limits.limits.append(daily);
    exchange.setLimits(limits);
    QCOMPARE(exchange.minimumText(), QStringLiteral("100 <YER>"));
    QCOMPARE(exchange.maximumText(), QStringLiteral("5,000 <YER>"));
    const QVariantList periods = exchange.property("limitPeriods").toList();
    QCOMPARE(periods.size(), 1);
    // The map carries the plain number, whereas minimumText() and maximumText() are already
    // formatted and translated.
    QCOMPARE(periods.at(0).toMap().value("maxCount").toDouble(), 10.0);
    QVERIFY(periods.at(0).toMap().value("amount").isNull()); // missing, read as full by the cells
    QSignalSpy toggled(&exchange, &AmountExchange::limitsExpandedChanged);
    exchange.toggleLimits();
    QVERIFY(exchange.limitsExpanded());
    QCOMPARE(toggled.count(), 1);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstAmountExchange)
#include "tst_amount_exchange.moc"
