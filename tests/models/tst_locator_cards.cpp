/*
 * Covers the branch and ATM locator, registered devices, card actions and the amounts and items
 * built for payments. Locator JSON is read into entries for a numbered service, and those entries
 * then feed the map markers, so the marker test depends on the same reader as the entry test.
 * Other tests compare request bodies key by key, since some keys are sent even when empty. Missing
 * or unreadable values are mostly expected to leave a field unset without losing the rest of the
 * record.
 */
#include "locator_records.h"
#include "model_test_helpers.h"
#include "process_amounts.h"

#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
using Pattern = QList<QPair<int, int>>;
// The alias is needed because the comma inside QPair<int, int> would split the macro's argument in
// two.
Q_DECLARE_METATYPE(Pattern)

class TestLocatorCards : public QObject {
    Q_OBJECT

private slots:
    void options();
    void entries_data();
    void entries();
    void markers();
    void devices();
    void cardTransactionBody();
    void cardActions_data();
    void cardActions();
    void cardSelection();
    void favouriteItem();
    void moneyNetworkAmount_data();
    void moneyNetworkAmount();
};

void TestLocatorCards::options()
{
    // The list holds coordinates as text and as a number, a zoom that is not a number, and an
    // element that is not an object. Only that last element is dropped; the bad zoom is merely
    // left unset and written back as null.
    const QList<LocatorOption> list = LocatorOption::listFromJson(
        obj(R"({"l":[{"id":1,"name":"Sanaa","latitude":"15.35","longitude":44.2,"maps_zoom":"x"},"junk"]})")
            .value(QLatin1String("l")).toArray());
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].latitude, std::optional<double>(15.35));
    QCOMPARE(list[0].longitude, std::optional<double>(44.2));
    QVERIFY(!list[0].mapsZoom);
    QCOMPARE(compact(list[0].toJson()),
             QStringLiteral(R"({"id":1,"latitude":15.35,"longitude":44.2,"maps_zoom":null,"name":"Sanaa"})"));
}

// The service number decides both the kind and the icon; neither is taken from the entry's JSON.
void TestLocatorCards::entries_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("phones");
    QTest::addColumn<QString>("icon");

    QTest::newRow("empty phone skipped") << R"({"id":9,"phone1":"","mobile1":"777123"})" << 4 << "ATM" << "777123"
                                         << "assets/images/icons/atm.png";
    // The keys stand in reverse, yet the phones come out with phone1 and phone2 before the mobile.
    // The missing mobile1 leaves no gap or extra separator.
    QTest::newRow("phones in order") << R"({"mobile2":"4","phone2":"2","phone1":"1"})" << 3 << "BANK" << "1 , 2 , 4"
                                     << "assets/images/icons/bank.png";
    // A service without a kind still gives an entry, and its empty icon path stands for the plain
    // marker.
    QTest::newRow("service 7: no kind, plain marker") << R"({})" << 7 << "" << "" << "";
    QTest::newRow("service 2") << R"({"phone1":123})" << 2 << "WU" << "123" << "assets/images/icons/wu.png";
}

void TestLocatorCards::entries()
{
    QFETCH(QString, json);
    QFETCH(int, service);
    QFETCH(QString, kind);
    QFETCH(QString, phones);
    QFETCH(QString, icon);
    const LocatorEntry e = readLocatorEntry(obj(json), service);
    QCOMPARE(e.location.type.value_or(QString()), kind);
    QCOMPARE(e.phones, phones);
    QCOMPARE(locatorIconPath(service), icon);
}

void TestLocatorCards::markers()
{
    // Only the first entry can be placed on the map. The second has no latitude and the third has
    // one that is not a number, and both are left out instead of landing at zero.
    const QList<LocatorEntry> entries{
        readLocatorEntry(obj(R"({"id":1,"name":"Main","latitude":"15.3","longitude":"44.1","address":"Street","phone1":"1"})"), 3),
        readLocatorEntry(obj(R"({"id":2,"longitude":"44.1"})"), 3),
        readLocatorEntry(obj(R"({"id":3,"latitude":"north","longitude":"44.1"})"), 3),
    };
    const QList<LocatorMarker> markers = locatorMarkers(entries, 3);
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers[0].id, QStringLiteral("1"));
    QCOMPARE(markers[0].title, QStringLiteral("Main"));
    // The marker text joins address and phones with a comma.
    QCOMPARE(markers[0].text, QStringLiteral("Street,1"));
}

void TestLocatorCards::devices()
{
    // The device key arrives as a number and is kept as text. The date must come back in the same
    // form, with a blank between day and time.
    const RegisteredDevice d = RegisteredDevice::fromJson(
        obj(R"({"id":4,"device_key":123,"terminal":{"model":"X1","os":"ANDROID","pushAllowed":true},"date":"2024-05-02 10:00:00"})"));
    QCOMPARE(d.deviceKey, std::optional<QString>(QStringLiteral("123")));
    QCOMPARE(d.terminal->model, std::optional<QString>(QStringLiteral("X1")));
    QCOMPARE(d.toJson().value(QLatin1String("date")).toString(), QStringLiteral("2024-05-02 10:00:00"));

    const RegisteredDevice noDate = RegisteredDevice::fromJson(obj(R"({"id":5})"));
    // An unset date or terminal is omitted from the body, not written as null.
    QVERIFY(!noDate.toJson().contains(QLatin1String("date")));
    QVERIFY(!noDate.toJson().contains(QLatin1String("terminal")));
}

void TestLocatorCards::cardTransactionBody()
{
    CardTransactionRequest r;
    // The card number and transaction type are sent even when empty; amount and dates appear only
    // once set.
    QCOMPARE(compact(r.toJson()), QStringLiteral(R"({"sourceCardNumber":"","transactionType":""})"));
    r.sourceCardNumber = QStringLiteral("5196850000000000");
    r.transactionType = QStringLiteral("RELOAD");
    r.amount = 25;
    r.fromdate = QStringLiteral("05032024");
    const QJsonObject body = r.toJson();
    // Four keys: the two that are always sent, plus amount and fromdate.
    QCOMPARE(body.size(), 4);
    QCOMPARE(body.value(QLatin1String("amount")).toDouble(), 25.0);
}

// The pattern follows from which functions the card offers. "status", "delete" and "balance" add
// nothing to it, so "create" and "history" with "balance" count as two.
void TestLocatorCards::cardActions_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<Pattern>("pattern");

    QTest::newRow("none") << QStringList{"status", "delete"} << Pattern{};
    QTest::newRow("one") << QStringList{"reload"} << Pattern{{2, 4}, {2, 4}};
    QTest::newRow("create and history") << QStringList{"create", "history", "balance"} << Pattern{{2, 2}, {2, 2}};
    // The functions are listed in a different order from the row above, and the third one changes
    // the pattern to four pairs.
    QTest::newRow("all three") << QStringList{"history", "reload", "create"}
                               << Pattern{{2, 2}, {1, 2}, {1, 2}, {1, 2}};
}

void TestLocatorCards::cardActions()
{
    QFETCH(QStringList, functions);
    QFETCH(Pattern, pattern);
    QJsonObject card{{QStringLiteral("functions"), QJsonArray::fromStringList(functions)}};
    QCOMPARE(buildCardActions(Card::fromJson(card).functions), pattern);
    // A card with no function list at all is treated like one with no matching function.
    QCOMPARE(buildCardActions(std::nullopt), Pattern{});
}

void TestLocatorCards::cardSelection()
{
    QList<Card> cards;
    cards.append(Card::fromJson(obj(R"({"cardNumber":5196851111,"functions":["delete"]})")));
    cards.append(Card::fromJson(obj(R"({"cardNumber":5196852222})")));
    QVERIFY(findCardByNumber(cards, QStringLiteral("5196852222")));
    // Card numbers are compared as text, so leading zeros make a different number even though the
    // value is the same.
    QVERIFY(!findCardByNumber(cards, QStringLiteral("0005196852222")));
    QVERIFY(cardHasFunction(cards[0], CardFunctions::delete_));
    // The second card carries no "functions" key, which must read as not having the function.
    QVERIFY(!cardHasFunction(cards[1], CardFunctions::delete_));
}

void TestLocatorCards::favouriteItem()
{
    TransactionItem request;
    request.billerId = QStringLiteral("WATER");
    request.remarks = QStringLiteral("home");
    request.relationshipNumber = QStringLiteral("0123");
    request.billNumber = QStringLiteral("B9");
    // The favourite is derived from the request: its biller gives the category and the second
    // argument fills both id and payeeId. The bill number is left out of the favourite, while the
    // receipt item built at the end keeps it.
    const TransactionItem fav = billFavouriteItem(request, QStringLiteral("F1"));
    // The slashes in the category stay in their escaped form, so a comparison with a plain "/"
    // would not match.
    QCOMPARE(fav.billerCategory, std::optional<QString>(QStringLiteral("ADSL&#x2f;LANDLINE&#x2f;WATER")));
    QCOMPARE(fav.id, std::optional<QString>(QStringLiteral("F1")));
    QCOMPARE(fav.payeeId, std::optional<QString>(QStringLiteral("F1")));
    QVERIFY(!fav.billNumber);
    request.billerId = QStringLiteral("unknown");
    // A biller outside the known categories leaves the category unset, and the favourite is still
    // built.
    QVERIFY(!billFavouriteItem(request, QStringLiteral("F2")).billerCategory);
    QCOMPARE(billReceiptItem(request).billNumber, std::optional<QString>(QStringLiteral("B9")));
}

// The total is pay-in plus fee, 100 + 5 = 105, and a side that is missing or not a number counts
// as zero. Blanks around the pay-in text are tolerated, so " 12.5 " gives 12.5.
void TestLocatorCards::moneyNetworkAmount_data()
{
    QTest::addColumn<std::optional<QString>>("payin");
    QTest::addColumn<std::optional<double>>("fee");
    QTest::addColumn<double>("total");

    QTest::newRow("100 plus 5") << std::optional<QString>(QStringLiteral("100")) << std::optional<double>(5) << 105.0;
    QTest::newRow("no pay-in") << std::optional<QString>() << std::optional<double>(5) << 5.0;
    QTest::newRow("pay-in not a number") << std::optional<QString>(QStringLiteral("abc")) << std::optional<double>()
                                         << 0.0;
    QTest::newRow("no fee") << std::optional<QString>(QStringLiteral(" 12.5 ")) << std::optional<double>() << 12.5;
}

void TestLocatorCards::moneyNetworkAmount()
{
    QFETCH(std::optional<QString>, payin);
    QFETCH(std::optional<double>, fee);
    QFETCH(double, total);
    const CurrencyAmount a = moneyNetworkProcessAmount(payin, fee, QStringLiteral("USD"));
    // The fallback of -1 keeps an unset amount from passing as the 0.0 that one row expects.
    QCOMPARE(a.amount.value_or(-1), total);
    QCOMPARE(a.currency, QStringLiteral("USD"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLocatorCards)
#include "tst_locator_cards.moc"
