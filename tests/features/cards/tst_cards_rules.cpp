/*
 * Pins down the rules the card pages are built on, by feeding hand-made values to plain functions
 * and comparing exact results. Most tests are table driven: a slot ending in _data fills named
 * columns and rows, and Qt Test then runs the slot of the same name once per row, which fetches
 * the columns by those names, so a column and its fetch must change together. The builders in the
 * anonymous namespace set just the fields a rule reads and leave optional ones absent. Expected
 * texts, routes and JSON bodies are written out literally, so a change of format or field name
 * shows up here first.
 */
#include "card_layout.h"
#include "card_route_keys.h"
#include "card_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;

namespace {

// Wraps each function in an optional, because that is the element type the card's list holds. With
// no functions given the card gets an empty list, and type and CVV stay absent unless passed, so a
// test has to name each field its rule depends on.
Card cardOf(qint64 number, CardClassification classification, QList<CardFunctions> functions = {},
            std::optional<QString> type = std::nullopt, std::optional<QString> cvv = std::nullopt)
{
    Card card;
    card.cardNumber = number;
    card.classification = classification;
    QList<std::optional<CardFunctions>> list;
    for (CardFunctions f : functions)
        list.append(f);
    card.functions = list;
    card.type = type;
    card.cvv = cvv;
    return card;
}

CurrencyAmount amountOf(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

// The date has no default, so every caller decides whether the transaction is dated; std::nullopt
// builds the undated one that groupByDay has to place somewhere.
TransactionItem transactionOf(const QString &id, std::optional<QDateTime> date, std::optional<TransactionTypes> type = {},
                              std::optional<CurrencyAmount> amount = {})
{
    TransactionItem t;
    t.id = id;
    t.date = date;
    t.transactionType = type;
    t.amount = amount;
    return t;
}

} // namespace

class TestCardsRules : public QObject
{
    Q_OBJECT

private slots:
    // A card page's location that names a card by its number opens under
    // the card's key; the key gives the number back, the same number keeps
    // its key, a key opens as it stands.
    void routeKeys()
    {
        // One instance serves the whole test, because keys are numbered in the order new numbers
        // arrive: the first becomes card1, the next card2, then card3. Reordering the checks or
        // adding a new number in between shifts the expected keys after it.
        CardRouteKeys keys;
        const QString number = QStringLiteral("5196851234567890");
        QCOMPARE(keys.redirect(QStringLiteral("/app/cards/details/") + number), QStringLiteral("/app/cards/details/card1"));
        QCOMPARE(keys.numberOf(QStringLiteral("card1")), number);
        // No value means there is nothing to redirect. A key must not be taken for a number here,
        // or card1 would itself be given a key.
        QVERIFY(!keys.redirect(QStringLiteral("/app/cards/details/card1")));
        // The key belongs to the number and not to the page, so the transfer page reuses the card1
        // handed out for the details page.
        QCOMPARE(keys.redirect(QStringLiteral("/app/cards/transfer/") + number), QStringLiteral("/app/cards/transfer/card1"));
        // Only the last path segment is swapped. The query stays in the location and must not end
        // up in the stored number, which the next check confirms.
        QCOMPARE(keys.redirect(QStringLiteral("/app/virtualCards/transactions/4111111111111111?from=x")),
                 QStringLiteral("/app/virtualCards/transactions/card2?from=x"));
        QCOMPARE(keys.numberOf(QStringLiteral("card2")), QStringLiteral("4111111111111111"));
        // The segment is percent-decoded before it is stored: 41%2011 reads as "41", a space and
        // "11", so numberOf gives "41 11" back.
        QCOMPARE(keys.redirect(QStringLiteral("/app/cards/details/41%2011")), QStringLiteral("/app/cards/details/card3"));
        QCOMPARE(keys.numberOf(QStringLiteral("card3")), QStringLiteral("41 11"));
        // A key that was never handed out gives an empty string, so a caller has to check for that
        // before using the number.
        QVERIFY(keys.numberOf(QStringLiteral("card9")).isEmpty());
        // With no segment after the last slash there is no number to replace, so the location is
        // left alone.
        QVERIFY(!keys.redirect(QStringLiteral("/app/cards/details/")));
    }

    void faceNumber_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("shown");
        // Digits are grouped in fours and the mask covers digits 5 to 12, which leaves the first
        // four and, on a 16-digit number, the last four readable.
        QTest::newRow("16 digits hidden") << qint64(5196851234567890) << true << "5196 XXXX XXXX 7890";
        QTest::newRow("16 digits shown") << qint64(5196851234567890) << false << "5196 8512 3456 7890";
        // Masking begins at 12 digits. At 11 the hidden flag has no effect, while the next row,
        // one digit longer, loses everything after its first group.
        QTest::newRow("11 digits never masked") << qint64(51968512345) << true << "5196 8512 345";
        QTest::newRow("12 digits hidden") << qint64(519685123456) << true << "5196 XXXX XXXX";
    }
    void faceNumber()
    {
        QFETCH(qint64, number);
        QFETCH(bool, hidden);
        QFETCH(QString, shown);
        // The namespace has to be spelled out: inside the class the plain name finds this test
        // slot, which hides the function under test.
        QCOMPARE(cards::faceNumber(cardOf(number, CardClassification::VC), hidden), shown);
    }

    void faceSecrets_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("shownExpiry");
        QTest::addColumn<QString>("shownCvv");
        // Hidden values become a fixed run of X without a slash, so the mask does not show how the
        // expiry would have been laid out.
        QTest::newRow("hidden") << "2905" << true << "XXXX" << "XXX";
        QTest::newRow("shown") << "2905" << false << "29/05" << "123";
        // The text is read as year then month, so 2905 becomes 29/05. In 2913 the month would be
        // 13, so the text comes back unchanged instead of being split.
        QTest::newRow("not year and month") << "2913" << false << "2913" << "123";
        QTest::newRow("empty") << "" << false << "" << "123";
    }
    void faceSecrets()
    {
        QFETCH(QString, expiry);
        QFETCH(bool, hidden);
        QFETCH(QString, shownExpiry);
        QFETCH(QString, shownCvv);
        QCOMPARE(faceExpiry(expiry, hidden), shownExpiry);
        QCOMPARE(faceCvv(QStringLiteral("123"), hidden), shownCvv);
        // A card without an expiry shows nothing in either state: even when hidden it gets an
        // empty text and not XXXX.
        QCOMPARE(faceExpiry(std::nullopt, hidden), QString());
    }

    // The same amount goes through two formatters. They agree for YER and USD and part where the
    // currency is missing or not in the table: the listed balance still prints a number, while the
    // inquired one prints dashes.
    void balances_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("inquired");
        QTest::newRow("YER whole") << 15000.0 << "YER" << "15,000" << "15,000";
        QTest::newRow("USD two decimals") << 1250.5 << "USD" << "1,250.50" << "1,250.50";
        // A refused inquiry is an amount of 0 with an empty currency. The empty currency is what
        // tells it from a real zero balance, so inquiredBalanceText must look at the currency and
        // not at the value.
        QTest::newRow("no currency (a refused inquiry)") << 0.0 << "" << "0" << "-- --";
        QTest::newRow("currency outside the table") << 10.0 << "XYZ" << "10.00" << "-- --";
    }
    void balances()
    {
        QFETCH(double, value);
        QFETCH(QString, currency);
        QFETCH(QString, listed);
        QFETCH(QString, inquired);
        QCOMPARE(balanceText(amountOf(value, currency)), listed);
        QCOMPARE(inquiredBalanceText(amountOf(value, currency)), inquired);
    }

    // A missing balance reads as 0 USD. The transaction helpers have another fallback, YER,
    // checked in noCurrencyCountsAsYer, so the two sets of functions cannot stand in for each
    // other.
    void noAmount()
    {
        QCOMPARE(balanceText(std::nullopt), QStringLiteral("0"));
        QCOMPARE(balanceCurrency(std::nullopt), QStringLiteral("USD"));
    }

    void inquiryReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        // The amount arrives as a JSON string here, so it has to be parsed; reading it as a JSON
        // number would give 0 instead of 95.25.
        QTest::newRow("answered") << QByteArray(R"({"status":{"message":{"code":"0"}},"amount":"95.25","currency":"USD"})")
                                  << "95.25" << "USD";
        // The reply carries an amount of 9 next to a code other than "0". That 9 must not reach
        // the card as a balance.
        QTest::newRow("refused") << QByteArray(R"({"status":{"message":{"code":"VC-9","title":"No"}},"amount":9})")
                                 << "-- --" << "";
        // Here status is a plain number and not an object with a message inside, so the lookup of
        // the code has to cope with both shapes.
        QTest::newRow("transport failure") << QByteArray(R"({"status":503,"messages":["down"]})") << "-- --" << "";
    }
    void inquiryReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        QFETCH(QString, currency);
        // The result is always an amount and never an absent one; failure is told by its empty
        // currency, which is why both the text and the currency are compared.
        const CurrencyAmount amount = inquiryAmount(QJsonDocument::fromJson(reply).object());
        QCOMPARE(inquiredBalanceText(amount), text);
        QCOMPARE(amount.currency, currency);
    }

    void actions_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QList<int>>("functions");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QList<int>>("spans"); // rows, columns of each tile
        const int create = int(CardFunctions::create), reload = int(CardFunctions::reload),
                  history = int(CardFunctions::history), status = int(CardFunctions::status);
        // The functions go in as history, reload, create, status and come out as create, reload,
        // history: the order is fixed by the rule, not by the card, and status makes no tile. The
        // spans read in pairs, so the first tile takes 2 rows by 2 columns and the other two take
        // 1 by 2 each, filling a grid of 2 by 4.
        QTest::newRow("all three") << qint64(5196850000000011) << QList<int>{history, reload, create, status}
                                   << QStringList{"create", "reload", "history"}
                                   << QStringList{"/app/service/details/80002", "/app/service/details/80002",
                                                  "/app/virtualCards/transactions/5196850000000011"}
                                   << QList<int>{2, 2, 1, 2, 1, 2};
        // The classification is VC in every row of this table, so the number's leading digits
        // alone lead to a different recharge target here. A single tile spreads over the whole 2
        // by 4 grid.
        QTest::newRow("internet card recharge") << qint64(5444830000000022) << QList<int>{reload, status}
                                                << QStringList{"reload"} << QStringList{"/app/service/details/80001"}
                                                << QList<int>{2, 4};
        // Reload keeps its tile but has an empty route, so code that opens an action has to expect
        // one. History needs just the number and works for any prefix.
        QTest::newRow("unknown prefix opens nothing") << qint64(4111111111111111) << QList<int>{reload, history}
                                                      << QStringList{"reload", "history"}
                                                      << QStringList{"", "/app/virtualCards/transactions/4111111111111111"}
                                                      << QList<int>{2, 2, 2, 2};
        QTest::newRow("none") << qint64(5196850000000011) << QList<int>{status} << QStringList{} << QStringList{}
                              << QList<int>{};
    }
    void actions()
    {
        QFETCH(qint64, number);
        QFETCH(QList<int>, functions);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, routes);
        QFETCH(QList<int>, spans);
        QList<CardFunctions> list;
        for (int f : functions)
            list.append(CardFunctions(f));
        const Card card = cardOf(number, CardClassification::VC, list);
        const QList<CardAction> actions = cardActions(card);
        QStringList gotTags, gotRoutes;
        for (const CardAction &a : actions) {
            gotTags.append(a.tag);
            gotRoutes.append(a.route);
        }
        QCOMPARE(gotTags, tags);
        QCOMPARE(gotRoutes, routes);
        // The bar shows exactly when at least one action exists; the last row has status alone and
        // must hide it.
        QCOMPARE(showsActionsBar(card), !tags.isEmpty());
        QList<int> gotSpans;
        // Sizes are worked out from the card's functions apart from the actions themselves, and
        // are matched to them by position, so both functions have to keep the same order and skip
        // the same entries.
        const auto layout = buildCardActions(card.functions);
        for (qsizetype i = 0; i < actions.size() && i < layout.size(); ++i)
            gotSpans << layout.at(i).first << layout.at(i).second;
        QCOMPARE(gotSpans, spans);
        for (const CardAction &a : actions) {
            // The reload of an unknown prefix has no route, so its query is not checked.
            if (a.tag == QLatin1String("reload") && !a.route.isEmpty())
                QCOMPARE(a.query.value("processingType").toString(), QStringLiteral("RELOAD"));
            // The value is compared letter by letter, spelling included, so it cannot be tidied on
            // one side alone.
            if (a.tag == QLatin1String("create"))
                QCOMPARE(a.query.value("cardType").toString(), QStringLiteral("SUPPLIMENTARY"));
        }
    }

    void services_data()
    {
        QTest::addColumn<int>("classification");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("cvv");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("recharge");
        // Every row uses a number starting with 519685, which leads a virtual card to 80002. The
        // credit card goes to 80001 all the same, so its classification outweighs the prefix.
        QTest::newRow("credit card") << int(CardClassification::CSC) << "Primary" << "123" << QStringList{"RechargeCard"}
                                     << "/app/service/details/80001";
        QTest::newRow("primary virtual card") << int(CardClassification::VC) << "Primary" << "123"
                                              << QStringList{"RechargeCard", "CreateSupplementary", "TransferAmounts",
                                                             "RequestStatement"}
                                              << "/app/service/details/80002";
        // Type and CVV length both differ from the row above, and the two services between
        // recharge and statement drop out while the order of the rest stays.
        QTest::newRow("four-digit CVV") << int(CardClassification::VC) << "Supplementary" << "1234"
                                        << QStringList{"RechargeCard", "RequestStatement"} << "/app/service/details/80002";
        // An unknown classification still gets the recharge entry, but with an empty route, so a
        // list of services is never empty in this table.
        QTest::newRow("unknown kind") << int(CardClassification::UNKNOWN) << "Primary" << "123"
                                      << QStringList{"RechargeCard"} << "";
    }
    void services()
    {
        QFETCH(int, classification);
        QFETCH(QString, type);
        QFETCH(QString, cvv);
        QFETCH(QStringList, tags);
        QFETCH(QString, recharge);
        const QList<CardService> list =
            cardServices(cardOf(5196850000000011, CardClassification(classification), {}, type, cvv));
        QStringList got;
        for (const CardService &s : list)
            got.append(s.tag);
        QCOMPARE(got, tags);
        // Reading the first entry is fine after the tags matched: a failed comparison leaves the
        // slot, and each row expects at least RechargeCard, in first place.
        QCOMPARE(list.first().route, recharge);
        for (const CardService &s : list) {
            if (s.tag == QLatin1String("TransferAmounts"))
                QCOMPARE(s.route, QStringLiteral("/app/cards/transfer/5196850000000011"));
        }
    }

    void requestBodies()
    {
        // The extra parentheses around each expected object keep the commas inside its braces from
        // being read by the macro as further arguments.
        QCOMPARE(balanceInquiryBody(QStringLiteral("5196850000000011")),
                 (QJsonObject{{"sourceCardNumber", "5196850000000011"}, {"transactionType", "WALLETBALANCE"}}));
        QCOMPARE(cardStatusBody(true), (QJsonObject{{"status", "UNBLOCKED"}}));
        QCOMPARE(cardStatusBody(false), (QJsonObject{{"status", "BLOCKED"}}));

        Card card = cardOf(5196850000000011, CardClassification::VC);
        card.walletCurrency = QStringLiteral("USD");
        card.msisdn = QStringLiteral("777000111");
        // The period is sent month first; a start after the end goes as it is.
        QCOMPARE(statementRequest(card, QDate(2026, 3, 5), QDate(2026, 2, 1)).toJson(),
                 (QJsonObject{{"sourceCardNumber", "5196850000000011"},
                              {"transactionType", "WALLETMINISTATEMENT"},
                              {"currency", "USD"},
                              {"msisdn", "777000111"},
                              {"fromdate", "03052026"},
                              {"todate", "02012026"}}));
        // An absent optional leaves its key out of the statement body altogether. The transactions
        // body further down does the opposite and sends null, so the two cannot share one way of
        // writing missing values.
        card.walletCurrency.reset();
        card.msisdn.reset();
        const QJsonObject bare = statementRequest(card, QDate(2026, 3, 5), QDate(2026, 3, 6)).toJson();
        QVERIFY(!bare.contains("currency"));
        QVERIFY(!bare.contains("msisdn"));

        // The card number goes as a JSON number here but as a string in the two bodies above, and
        // the limit is the string "100". The date keys differ as well: fromDate and toDate here,
        // fromdate and todate in the statement.
        QCOMPARE(transactionsBody(qint64(5196850000000011), QDate(2026, 3, 5), QDate(2026, 3, 9)),
                 (QJsonObject{{"number", qint64(5196850000000011)},
                              {"fromDate", "03052026"},
                              {"toDate", "03092026"},
                              {"limit", "100"}}));
        QCOMPARE(transactionsBody(std::nullopt, std::nullopt, std::nullopt),
                 (QJsonObject{{"number", QJsonValue::Null}, {"fromDate", QJsonValue::Null}, {"toDate", QJsonValue::Null},
                              {"limit", "100"}}));
    }

    void selection()
    {
        const QList<Card> cards{cardOf(5196850000000011, CardClassification::VC),
                                cardOf(5444830000000022, CardClassification::VC)};
        // Index 0 is also the answer for an unknown or empty number, so it does not prove a match;
        // that is why the number looked for here sits in second place. Only an empty list gives
        // -1, which a caller must not use as an index.
        QCOMPARE(selectionIndex(cards, QStringLiteral("5444830000000022")), 1);
        QCOMPARE(selectionIndex(cards, QStringLiteral("1")), 0);
        QCOMPARE(selectionIndex(cards, QString()), 0);
        QCOMPARE(selectionIndex({}, QStringLiteral("1")), -1);
    }

    void dayGroups()
    {
        const QDate today(2026, 3, 10);
        // The entries are out of order on purpose: "e" belongs to the first day but comes after
        // another day and an undated entry. It must join the existing group, giving a, b, e, and
        // not open a second one for the same date.
        const QList<TransactionItem> list{
            transactionOf("a", QDateTime(QDate(2024, 3, 5), QTime(10, 0))),
            transactionOf("b", QDateTime(QDate(2024, 3, 5), QTime(9, 0))),
            transactionOf("c", QDateTime(QDate(2024, 3, 4), QTime(23, 0))),
            transactionOf("d", std::nullopt),
            transactionOf("e", QDateTime(QDate(2024, 3, 5), QTime(8, 0))),
        };
        const QList<DayGroup> groups = groupByDay(list, today);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).date, QDate(2024, 3, 5));
        QCOMPARE(groups.at(0).entries.size(), 3);
        QCOMPARE(groups.at(0).entries.at(2).id, std::optional<QString>("e"));
        QCOMPARE(groups.at(1).date, QDate(2024, 3, 4));
        // Groups stand in the order their day first appears, not by date: the undated "d" falls
        // under today, 2026, yet comes after both 2024 groups.
        QCOMPARE(groups.at(2).date, today);
        QVERIFY(groupByDay({}, today).isEmpty());
    }

    void transactionRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("text");
        // For a deposit the sign decides the direction, and the text drops it: -20 is incoming and
        // prints 20.000. Zero counts as not incoming, as the last row shows.
        QTest::newRow("negative deposit is incoming") << int(TransactionTypes::deposit) << -20.0 << "USD" << true << "20.000";
        QTest::newRow("positive deposit") << int(TransactionTypes::deposit) << 20.0 << "USD" << false << "20.000";
        QTest::newRow("credit") << int(TransactionTypes::credit) << 5.0 << "USD" << true << "5.000";
        QTest::newRow("YER whole") << int(TransactionTypes::deposit) << 15000.0 << "YER" << false << "15,000";
        // Transactions print USD with three decimals where balanceText prints two, so 12.5 is
        // 12.500 here and would be 12.50 as a balance.
        QTest::newRow("USD three decimals") << int(TransactionTypes::credit) << 12.5 << "USD" << true << "12.500";
        QTest::newRow("zero") << int(TransactionTypes::deposit) << 0.0 << "USD" << false << "0.000";
    }
    void transactionRows()
    {
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(QString, currency);
        QFETCH(bool, incoming);
        QFETCH(QString, text);
        const TransactionItem t = transactionOf("x", std::nullopt, TransactionTypes(type), amountOf(value, currency));
        QCOMPARE(isIncoming(t), incoming);
        QCOMPARE(transactionAmountText(t.amount), text);
        QCOMPARE(transactionCurrency(t.amount), currency);
    }

    void layout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("face");
        QTest::addColumn<double>("carousel");
        QTest::addColumn<double>("fraction");
        // The face is the width less 48, so 400 gives 352. The carousel is 9/17 of the width after
        // the fraction: 400 * 0.9 * 9 / 17 is about 190.6. The product starts with a double, so no
        // step is an integer division.
        QTest::newRow("phone") << 400.0 << 800.0 << 352.0 << 400 * 0.9 * 9 / 17 << 0.9;
        QTest::newRow("narrow window") << 600.0 << 900.0 << 552.0 << 600 * 0.9 * 9 / 17 << 0.9;
        // On the desktop two side parts of 380 / 3 come off as well, leaving about 978.7. The
        // carousel is a flat 150, where the formula of the rows above would give about 664 at a
        // fraction of 0.98.
        QTest::newRow("desktop") << 1280.0 << 800.0 << 1280 - 2 * (380.0 / 3) - 48 << 150.0 << 0.98;
    }
    void layout()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, face);
        QFETCH(double, carousel);
        QFETCH(double, fraction);
        QCOMPARE(cardFaceWidth(width), face);
        QCOMPARE(cardCarouselHeight(width, height), carousel);
        QCOMPARE(cardViewportFraction(width, height), fraction);
    }

    void cardlessAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::newRow("YER maximum passes") << "30000" << "YER" << "" << "";
        // 30500 breaks two rules, being over 30,000 and not a multiple of 1,000. The multiples
        // message wins, so that check has to run before the maximum.
        QTest::newRow("YER multiples before maximum") << "30500" << "YER" << "The amount must be multiples of" << "1,000";
        QTest::newRow("YER above maximum") << "31000" << "YER" << "Maximum allowed amount" << "30,000";
        QTest::newRow("YER not a multiple") << "2500" << "YER" << "The amount must be multiples of" << "1,000";
        QTest::newRow("SAR maximum passes") << "1000" << "SAR" << "" << "";
        QTest::newRow("SAR above maximum") << "1100" << "SAR" << "Maximum allowed amount" << "1,000";
        QTest::newRow("SAR not a multiple") << "150" << "SAR" << "The amount must be multiples of" << "100";
        QTest::newRow("USD maximum passes") << "500" << "USD" << "" << "";
        QTest::newRow("USD above maximum") << "600" << "USD" << "Maximum allowed amount" << "500";
        // Zero is a multiple of everything and below every maximum, so only a minimum check can
        // refuse it.
        QTest::newRow("zero refused YER") << "0" << "YER" << "Minimum allowed amount" << "1,000";
        QTest::newRow("zero refused USD") << "0" << "USD" << "Minimum allowed amount" << "100";
        QTest::newRow("empty") << "" << "USD" << "This field is required" << "";
        // The digits exceed what a 64-bit integer holds, so they cannot be read as one. The answer
        // must be the maximum message, not the one for zero or an empty field, nor the multiples
        // message that comes first for readable amounts.
        QTest::newRow("too long to read") << "99999999999999999999999" << "YER" << "Maximum allowed amount" << "30,000";
    }
    void cardlessAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        const std::optional<RuleMessage> error = cardlessAmountError(amount, currency);
        // An empty key in the table stands for an accepted amount, for which the function returns
        // no message at all.
        QCOMPARE(error.has_value(), !key.isEmpty());
        if (error)
            QCOMPARE(*error, (RuleMessage{key, argument}));
    }

    // An empty currency is taken as YER, which also sets the format: 1500 prints 1,500 without
    // decimals. An absent amount prints a bare 0.
    void noCurrencyCountsAsYer()
    {
        CurrencyAmount amount = amountOf(1500, QString());
        QCOMPARE(transactionCurrency(amount), QStringLiteral("YER"));
        QCOMPARE(transactionAmountText(amount), QStringLiteral("1,500"));
        QCOMPARE(transactionAmountText(std::nullopt), QStringLiteral("0"));
    }
};

#include "zivra_test_main.h"
// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that include the meta-object code Q_OBJECT calls for would be missing at link time.
QTEST_GUILESS_MAIN(TestCardsRules)
#include "tst_cards_rules.moc"
