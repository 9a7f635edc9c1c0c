// The top-up switch's replies as the module reads them: the subscriber
// inquiry (any key case, details as JSON text, bill entries, dates, the
// lend rule), the catalogue with its regions and the Yemen Mobile offer
// tree, applying an inquiry to the catalogue, and the result table.
#include "bill_entries_model.h"
#include "inquiry_summary.h"
#include "offer_selection.h"
#include "subscriber_inquiry.h"
#include "switch_dates.h"
#include "switch_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra::bills;

namespace {

// The fixtures write a quote inside a JSON text as ' (moc misreads \" in
// raw strings); here it becomes the escaped quote again.
QString fixture(const QString &text)
{
    // For example, {'Balance': '12.5'} inside a JSON text becomes {\"Balance\": \"12.5\"}. Every
    // apostrophe is replaced, so a fixture cannot contain one as an ordinary character. The
    // replacement works on a copy, because replace() changes the string it is called on.
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("\\\""));
}

// Stands in for the translation when a summary is built, so the expected labels are the
// untranslated texts.
QString same(const QString &text)
{
    return text;
}

// Reads a reply that is meant to be readable. QVERIFY cannot be used here, since it returns
// without a value, so an unreadable fixture ends the whole program through qFatal. Cases about
// unreadable replies call SubscriberInquiryResponse::read themselves.
SubscriberInquiryResponse inquiry(const char *json)
{
    const auto reply = SubscriberInquiryResponse::read(fixture(QString::fromUtf8(json)));
    if (!reply)
        qFatal("the fixture reply must read");
    return *reply;
}

QStringList idsOf(const QList<BundleOffer> &offers)
{
    QStringList ids;
    for (const BundleOffer &o : offers)
        ids.append(o.id.value_or(QStringLiteral("<none>")));
    return ids;
}

// A cell without a label adds an empty text. This is why some expected rows further down end in a
// bare "|": they have a second cell, but it has no label.
QStringList labelsOf(const InquirySummaryRow &row)
{
    QStringList labels;
    for (const SummaryCell &c : row.cells)
        labels.append(c.label);
    return labels;
}

// One Yemen Mobile offers product per mode, a water product with an open
// amount, a south product and an internet-card product that is hidden.
const char *const kCatalogue = R"({"RC": 0, "MSG": "ok", "ExtData": [
 {"sc": 42103, "scName": "Yemen Mobile", "scItems": [
   {"ac": 7200, "mt": 1, "item": "1", "itemName": "Prepaid offers", "allowOpenAmount": false, "costCurrency": "YER",
    "bundles": [
      {"offer_id": "A1", "offer_name": "Volte day", "denAmount": "500", "Cost": "500", "denFilter": "['1', 'volte', '1-1']"},
      {"offer_id": "A2", "offer_name": "4G week", "denAmount": "1500", "Cost": "1500", "denFilter": "['1', '4G', '1-2']"},
      {"offer_id": "A3", "offer_name": "Prog", "denAmount": "800", "Cost": "800", "denFilter": "['2', 'NET']"},
      {"offer_id": "A0", "offer_name": "Free", "denAmount": "0", "Cost": "0", "denFilter": "['1']"}]},
   {"ac": 7200, "mt": 2, "item": "2", "itemName": "Postpaid offers", "allowOpenAmount": false, "costCurrency": "YER",
    "bundles": [
      {"offer_id": "P1", "offer_name": "Volte month", "denAmount": "3000", "Cost": "3000", "denFilter": "['1', 'volte', '1-1']"},
      {"offer_id": "P2", "offer_name": "Net month", "denAmount": "2000", "Cost": "2000", "denFilter": "['1', 'volte', '1-2']"},
      {"offer_id": "P3", "offer_name": "Prog month", "denAmount": "900", "Cost": "900", "denFilter": "['2']"}]},
   {"ac": 7100, "mt": 0, "item": "3", "itemName": "Balance", "allowOpenAmount": true, "costCurrency": "YER",
    "minAmount": "100", "maxAmount": "50000"}]},
 {"sc": 42107, "scName": "Water", "scItems": [
   {"ac": 7100, "mt": 0, "item": "30", "itemName": "Water bill", "allowOpenAmount": true, "costCurrency": "YER",
    "bundles": [{"denId": "W1", "denName": "Any", "denAmount": "1200"}]}]},
 {"sc": 42101, "scName": "Sabafone", "scItems": [
   {"ac": 7100, "mt": 0, "item": "62", "itemName": "South", "allowOpenAmount": true},
   {"ac": 7100, "mt": 0, "item": "11", "itemName": "North", "allowOpenAmount": false, "bundles": []}]},
 {"sc": 50002, "scName": "Cards", "scItems": [
   {"ac": 7200, "mt": 0, "item": "82", "itemName": "Hidden", "allowOpenAmount": true},
   {"ac": 7200, "mt": 0, "item": "90", "itemName": "Shown", "allowOpenAmount": true}]}
]})";

} // namespace

// The cases share fixtures but no state: each reads its own reply or its own copy of the
// catalogue, so applying an inquiry in one cannot be felt in another.
class TestBillsSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Keys match in any case and the details may come as JSON text.
    void inquiryKeysAnyCase()
    {
        // "SD" is a JSON text inside the JSON, which has to be parsed a second time, and neither
        // "subscribename" nor "Balance" is written as other replies here write such keys. The
        // balance arrives as the text "12.5" and becomes a number.
        const SubscriberInquiryResponse r =
            inquiry(R"({"RC": 0, "Msg": "ok", "SD": "{'subscribename': 'Ali', 'Balance': '12.5'}"})");
        QVERIFY(r.succeeded());
        QCOMPARE(r.msg.value_or(QString()), QStringLiteral("ok"));
        QVERIFY(r.sd);
        QCOMPARE(r.sd->name.value_or(QString()), QStringLiteral("Ali"));
        QCOMPARE(r.sd->balance.value_or(0), 12.5);
    }

    // There are three outcomes: a reply that succeeded, one that was read but failed, and one that
    // could not be read. The type of the code decides between the last two: a missing code is a
    // failure, while "0" as text makes the whole reply unreadable.
    void inquiryResultCodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("zero") << R"({"rc": 0})" << true << true;
        QTest::newRow("failure") << R"({"rc": 3, "msg": "خطأ"})" << true << false;
        QTest::newRow("absent code is a failure") << R"({"msg": "x"})" << true << false;
        QTest::newRow("text code breaks the reply") << R"({"rc": "0"})" << false << false;
        QTest::newRow("not an object") << R"([1, 2])" << false << false;
        QTest::newRow("not json") << "<html>" << false << false;
        // One entry of the wrong type costs the whole reply, although its code reports success.
        QTest::newRow("entry not an object") << R"({"rc": 0, "extdata": [1]})" << false << false;
    }
    void inquiryResultCodes()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        QFETCH(bool, succeeded);
        const auto r = SubscriberInquiryResponse::read(fixture(json));
        QCOMPARE(bool(r), readable);
        // The "succeeded" column counts for readable replies alone; in the other rows its false is
        // a filler.
        if (r)
            QCOMPARE(r->succeeded(), succeeded);
    }

    // Extra data given as one object: one bill entry, and it fills the details.
    void inquiryExtraDataObject()
    {
        const SubscriberInquiryResponse r = inquiry(
            R"({"rc": 0, "extData": {"Name": "Counter owner", "METER_ID": "5501", "dueDate": "x", "expiryDate": "2024-03-01T10:15:00"}})");
        QCOMPARE(r.extData.size(), 1);
        // The reply has no "sd" of its own. The details exist because the single entry was merged
        // into them.
        QCOMPARE(r.sd->name.value_or(QString()), QStringLiteral("Counter owner"));
        QVERIFY(!r.extData.first().contains(QStringLiteral("dueDate"))); // technical keys go
        // Date values in an entry are rewritten for reading: the "T" becomes a space and the
        // seconds go.
        QCOMPARE(r.extData.first().value(QStringLiteral("expiryDate")).toString(), QStringLiteral("2024-03-01 10:15"));
    }

    // Extra data as JSON text inside the details: two entries, the first
    // merged into the details.
    void inquiryExtraDataText()
    {
        const SubscriberInquiryResponse r = inquiry(
            R"({"rc": 0, "sd": {"extdata": "[{'METER_ID': '1', 'dueAmount': '300'}, {'METER_ID': '2'}]"}})");
        QCOMPARE(r.extData.size(), 2);
        // The details give no balance, so it comes from the first entry's "dueAmount", the text
        // "300".
        QCOMPARE(r.sd->balance.value_or(0), 300.0);
    }

    // The bill details dialog lists an entry's rows in the switch's order.
    void billRowsInTheEntrysOrder_data()
    {
        // The same entry in the three forms the switch may use. Its keys are deliberately out of
        // alphabetical order: sorted, "Area" would come first, so a lost order cannot go
        // unnoticed.
        QTest::addColumn<QString>("json");
        QTest::newRow("a list") << R"({"rc": 0, "extdata": [{"METER_ID": "5501", "Zone": "Sanaa", "dueAmount": "15400", "Area": "Hadda"}]})";
        QTest::newRow("a list as text") << R"({"rc": 0, "ExtData": "[{'METER_ID': '5501', 'Zone': 'Sanaa', 'dueAmount': '15400', 'Area': 'Hadda'}]"})";
        QTest::newRow("one object") << R"({"rc": 0, "extData": {"METER_ID": "5501", "Zone": "Sanaa", "dueAmount": "15400", "Area": "Hadda"}})";
    }
    void billRowsInTheEntrysOrder()
    {
        QFETCH(QString, json);
        const SubscriberInquiryResponse r = inquiry(json.toUtf8().constData());
        BillEntriesModel model;
        // QJsonObject hands out its keys sorted, so the entries alone cannot tell the order in
        // which the switch wrote them. It travels separately in extDataKeys.
        model.setEntries(billerById(1), r.extData, QStringLiteral("5501"), r.extDataKeys);
        QStringList labels;
        // Starts at 1 because the entry's own fields begin at the second row.
        for (int row = 1; row < model.rowCount(); ++row)
            labels << model.index(row).data(BillEntriesModel::LabelRole).toString();
        QCOMPARE(labels, (QStringList{"METER_ID", "Zone", "dueAmount", "Area"}));
    }

    // The lend amount is 122 when "loanStatus" is the integer 1, 0 for any other value shown here,
    // and absent when the key is absent. Absence and 0 are different results, hence the -1, which
    // no row expects as an amount.
    void lendRule_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("lend"); // -1: none
        QTest::newRow("one") << R"({"rc": 0, "sd": {"loanStatus": 1}})" << 122.0;
        QTest::newRow("zero") << R"({"rc": 0, "sd": {"loanStatus": 0}})" << 0.0;
        QTest::newRow("text two") << R"({"rc": 0, "sd": {"loanStatus": "2"}})" << 0.0;
        QTest::newRow("text one is not the integer") << R"({"rc": 0, "sd": {"loanStatus": "1"}})" << 0.0;
        QTest::newRow("absent") << R"({"rc": 0, "sd": {"Name": "x"}})" << -1.0;
    }
    void lendRule()
    {
        QFETCH(QString, json);
        QFETCH(double, lend);
        const auto r = SubscriberInquiryResponse::read(fixture(json));
        QVERIFY(r && r->sd);
        QCOMPARE(r->sd->lendAmount.value_or(-1.0), lend);
    }

    // Texts may arrive with HTML entities. In "Offers" the quotes themselves are written as
    // &quot;, so the entities must be decoded before the list can be parsed as JSON.
    void subscriberDetails()
    {
        const SubscriberInquiryResponse r = inquiry(R"({"rc": 0, "bal": "900", "mt": "2", "sd": {
            "message": "Tom &amp; Jerry", "MT": "1", "LessAmt": "50", "remain": "3",
            "Offers": "[{&quot;offer_id&quot;: &quot;A300009&quot;}, {&quot;offer_id&quot;: &quot;X&quot;, &quot;Cost&quot;: &quot;10&quot;}]"}})");
        QCOMPARE(r.bal.value_or(0), 900.0);
        // The mode occurs at two levels, 2 on the reply and 1 in the details. Each is kept as sent
        // and neither overwrites the other.
        QCOMPARE(r.mt->code, 2);
        QCOMPARE(r.sd->mode->code, 1);
        QCOMPARE(r.sd->message.value_or(QString()), QStringLiteral("Tom & Jerry"));
        // An offer with nothing but an id is kept as well; a missing price does not drop it here.
        QCOMPARE(idsOf(r.sd->offers), (QStringList{QStringLiteral("A300009"), QStringLiteral("X")}));
        // Without "message" the package id stands in.
        QCOMPARE(inquiry(R"({"rc": 0, "sd": {"packageId": 7}})").sd->message.value_or(QString()), QStringLiteral("7"));
    }

    // A compact date needs twelve digits, from the year to the minute, and digits for seconds are
    // ignored. Eight digits give no date rather than midnight, and month 13 is refused rather than
    // carried into the next year.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("compact"); // "-": none
        QTest::newRow("twelve digits") << "202403011015" << "2024-03-01 10:15";
        QTest::newRow("with seconds") << "20240301101530" << "2024-03-01 10:15";
        QTest::newRow("date only") << "20240301" << "-";
        QTest::newRow("empty") << "" << "-";
        QTest::newRow("short") << "2024" << "-";
        QTest::newRow("bad month") << "202413011015" << "-";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, compact);
        const auto date = parseCompactDate(text);
        QCOMPARE(date ? date->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("-"), compact);
        // These two checks do not depend on the row. An ISO date is shortened to the minute, and a
        // text that is no date is returned as it came.
        QCOMPARE(entryDateText(QStringLiteral("2024-03-01T10:15:00")), QStringLiteral("2024-03-01 10:15"));
        QCOMPARE(entryDateText(QStringLiteral("soon")), QStringLiteral("soon"));
    }

    // The read catalogue has an entry per biller, regions as its items, products as their subItems
    // and offers as bundles. That is why the lookups below go through
    // items.first().subItems.first().
    void catalogueRegionsAndOffers()
    {
        const auto catalogue = readCatalogue(fixture(QString::fromUtf8(kCatalogue)));
        QVERIFY(catalogue);
        QCOMPARE(catalogue->size(), 4);

        const BundleCatalog *water = catalogueEntryOf(*catalogue, billerById(42107));
        QVERIFY(water);
        // Nothing in the water product names a region, and it is filed under the north.
        QCOMPARE(water->region.value_or(QString()), QStringLiteral("north"));
        const TopUpItem &bill = water->items.first().subItems.first();
        // The open amount goes first, without an id.
        QCOMPARE(idsOf(bill.bundles), (QStringList{QString(), QStringLiteral("W1")}));
        // The open amount is an offer the module adds itself, because the product allows one; the
        // fixture lists just "W1".
        QCOMPARE(bill.bundles.first().name.value_or(QString()), QStringLiteral("رصيد مفتوح"));

        // A product without offers and without open amount is left out; "62" is south.
        const BundleCatalog *saba = catalogueEntryOf(*catalogue, billerById(42101));
        QCOMPARE(saba->items.size(), 1);
        // A region's item is the word for the region, while the switch's own product number, "62",
        // belongs to the product below it.
        QCOMPARE(saba->items.first().item.value_or(QString()), QStringLiteral("south"));
        QCOMPARE(saba->region.value_or(QString()), QStringLiteral("south"));

        const BundleCatalog *cards = catalogueEntryOf(*catalogue, billerById(50002));
        // Both products of this biller allow an open amount, so "82" is not missing for lack of
        // offers: it is hidden by its number.
        QCOMPARE(cards->items.first().subItems.size(), 1);
        QCOMPARE(cards->items.first().subItems.first().item.value_or(QString()), QStringLiteral("90"));
    }

    // A fault in a single product leaves no catalogue at all, not a shorter one. Types count as
    // much as values: the action code 7100 is accepted as a number in the big fixture but refused
    // here as the text "7100".
    void catalogueBreaksAsAWhole_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("text ac") << R"({"ExtData": [{"sc": 42101, "scItems": [{"ac": "7100", "mt": 0, "allowOpenAmount": true}]}]})";
        QTest::newRow("unknown ac") << R"({"ExtData": [{"sc": 42101, "scItems": [{"ac": 1234, "mt": 0, "allowOpenAmount": true}]}]})";
        QTest::newRow("unknown mt") << R"({"ExtData": [{"sc": 42101, "scItems": [{"ac": 7100, "mt": 42, "allowOpenAmount": true}]}]})";
        QTest::newRow("no open flag") << R"({"ExtData": [{"sc": 42101, "scItems": [{"ac": 7100, "mt": 0}]}]})";
        QTest::newRow("text RC") << R"({"RC": "0", "ExtData": []})";
        QTest::newRow("element not a map") << R"({"ExtData": [3]})";
        QTest::newRow("failure body") << R"({"status": 500, "messages": ["x"]})";
    }
    void catalogueBreaksAsAWhole()
    {
        QFETCH(QString, json);
        QVERIFY(!readCatalogue(fixture(json)));
    }

    // The flat offers are sorted into a tree by "denFilter": its first element names the group,
    // its second the sub-group. Each group also begins with an "All" sub-group that gathers its
    // offers.
    void yemenMobileOfferTree()
    {
        const auto catalogue = readCatalogue(fixture(QString::fromUtf8(kCatalogue)));
        const BundleCatalog *ym = catalogueEntryOf(*catalogue, billerById(42103));
        const TopUpItem &prepaid = ym->items.first().subItems.first();
        QCOMPARE(idsOf(prepaid.bundles), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        const BundleOffer &one = prepaid.bundles.first();
        // In selectedValue, 0 marks the chosen entry and 1 one that is not chosen. Before any
        // inquiry the first group is the chosen one.
        QCOMPARE(one.selectedValue, 0);
        // None of these codes occurs in the fixture: they belong to the group and come from the
        // module.
        QCOMPARE(one.codes, (QStringList{QStringLiteral("A300068"), QStringLiteral("A115887147"), QStringLiteral("A101045")}));
        // The free offer (amount 0) is dropped; no "ms" or "NET" sub-group in group 1.
        QCOMPARE(idsOf(one.subOffers), (QStringList{QStringLiteral("All"), QStringLiteral("volte"), QStringLiteral("4G")}));
        // A1 is filtered as '1', 'volte' and A2 as '1', '4G'. "All" therefore holds both, and "4G"
        // at index 2 holds A2 alone.
        QCOMPARE(idsOf(one.subOffers.first().subOffers), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        QCOMPARE(idsOf(one.subOffers.at(2).subOffers), (QStringList{QStringLiteral("A2")}));
        QCOMPARE(prepaid.bundles.at(1).selectedValue, 1);
        // A3, filtered as '2', 'NET', is the one offer of group 2, which gives that group "All"
        // and "NET".
        QCOMPARE(idsOf(prepaid.bundles.at(1).subOffers), (QStringList{QStringLiteral("All"), QStringLiteral("NET")}));
        // Post-paid codes follow the product's mode.
        QCOMPARE(ym->items.first().subItems.at(1).bundles.at(1).codes, (QStringList{QStringLiteral("A300007")}));
    }

    // The lines follow the order of the JSON text, "per" before "data", which a sorted key list
    // would reverse. "new" gets no line, whereas a key without a known label does get one,
    // labelled "null".
    void offerDescriptionKeepsKeyOrder()
    {
        const auto text = describeOffer(QStringLiteral("Pack"), QStringLiteral(R"({"per": "30", "data": "2GB", "new": 1})"));
        QCOMPARE(text.value_or(QString()), QStringLiteral("Pack\n- المده: 30\n- البيانات: 2GB"));
        QCOMPARE(describeOffer(QStringLiteral("Pack"), QStringLiteral(R"({"zz": 1})")).value_or(QString()),
                 QStringLiteral("Pack\n- null: 1"));
        // A text that is not JSON, or no text at all, gives no description, not even the bare
        // name.
        QVERIFY(!describeOffer(QStringLiteral("Pack"), QStringLiteral("plain words")));
        QVERIFY(!describeOffer(QStringLiteral("Pack"), std::nullopt));
    }

    // A post-paid subscriber holding A300009 keeps only group 1, selected;
    // the sub-groups holding the subscriber's other offer are chosen and
    // list that offer first.
    void applyPostPaidYemenMobile()
    {
        const QString text = fixture(QString::fromUtf8(kCatalogue));
        auto catalogue = readCatalogue(text);
        // The parts of this reply act on different levels: "MT" 2 keeps the post-paid product,
        // "loanStatus" 1 sets the lend amount of 122, A300009 keeps group 1, and P1 is an offer
        // found in the catalogue.
        const SubscriberInquiryResponse r = inquiry(
            R"({"rc": 0, "sd": {"MT": "2", "loanStatus": 1, "Offers": "[{'offer_id': 'A300009'}, {'offer_id': 'P1'}]"}})");
        applyInquiry(catalogue, text, billerById(42103), r, {});
        const BundleCatalog *ym = catalogueEntryOf(*catalogue, billerById(42103));
        const TopUpItem &region = ym->items.first();
        // The fixture's three products have the modes 1, 2 and 0; the one with mode 2 is left.
        QCOMPARE(region.subItems.size(), 1);
        const TopUpItem &x = region.subItems.first();
        // "selected" holds the id of a choice one level down: at the region it is the product's
        // item "2", and at the product, checked at the end, the offer's id "P1".
        QCOMPARE(region.selected.value_or(QString()), QStringLiteral("2"));
        QCOMPARE(x.lendAmount.value_or(0), 122.0);
        // Group 2, which held P3, is gone.
        QCOMPARE(idsOf(x.bundles), (QStringList{QStringLiteral("1")}));
        QCOMPARE(x.bundles.first().selectedValue, 0);
        const BundleOffer &chosen = x.bundles.first().subOffers.first();
        QCOMPARE(chosen.selectedValue, 0);
        // The first sub-group is "All", so it lists both offers of group 1. P1 leads and is marked
        // 0, P2 follows with 1.
        QCOMPARE(idsOf(chosen.subOffers), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
        QCOMPARE(chosen.subOffers.first().selectedValue, 0);
        QCOMPARE(chosen.subOffers.at(1).selectedValue, 1);
        QCOMPARE(x.selected.value_or(QString()), QStringLiteral("P1"));
    }

    // A water bill with a remain value: a monthly offer for the balance,
    // chosen, then the specific amount.
    void applyWaterRemain()
    {
        // The water product starts with two offers, the open amount and "W1". Both are replaced:
        // "dueAmount" 1500 becomes the monthly offer and "LessAmt" 300 the specific amount.
        const QString text = fixture(QString::fromUtf8(kCatalogue));
        auto catalogue = readCatalogue(text);
        applyInquiry(catalogue, text, billerById(42107),
                     inquiry(R"({"rc": 0, "sd": {"remain": "2", "dueAmount": "1500", "LessAmt": "300"}})"), {});
        const TopUpItem &bill = catalogueEntryOf(*catalogue, billerById(42107))->items.first().subItems.first();
        QCOMPARE(bill.bundles.size(), 2);
        QCOMPARE(bill.bundles.first().name.value_or(QString()), QStringLiteral("الاشتراك الشهري"));
        QCOMPARE(bill.bundles.first().denAmount.value_or(0), 1500.0);
        QCOMPARE(bill.bundles.first().selectedValue, 0);
        // An offer made from a balance has no id from the switch, so the amount serves as one,
        // written with a decimal. The product's selection must use the same text: "1500" would not
        // match "1500.0".
        QCOMPARE(bill.bundles.first().id.value_or(QString()), QStringLiteral("1500.0"));
        QCOMPARE(bill.bundles.at(1).name.value_or(QString()), QStringLiteral("سداد مبلغ معين"));
        QCOMPARE(bill.bundles.at(1).denAmount.value_or(0), 300.0);
        QCOMPARE(bill.selected.value_or(QString()), QStringLiteral("1500.0"));
    }

    // Each inquiry starts from the catalogue as the switch sent it.
    void applyTwiceStartsFresh()
    {
        // The text is kept beside the catalogue because the first inquiry cuts the products from
        // three to one. Without the text the second inquiry could not find the prepaid product
        // again.
        const QString text = fixture(QString::fromUtf8(kCatalogue));
        auto catalogue = readCatalogue(text);
        const Biller ym = billerById(42103);
        applyInquiry(catalogue, text, ym, inquiry(R"({"rc": 0, "sd": {"MT": "2", "Offers": "[{'offer_id': 'A300009'}]"}})"), {});
        QCOMPARE(catalogueEntryOf(*catalogue, ym)->items.first().subItems.size(), 1);
        // The mode changes to 1 and the subscriber holds no offers, so the prepaid product must be
        // back with nothing filtered out of it.
        applyInquiry(catalogue, text, ym, inquiry(R"({"rc": 0, "sd": {"MT": "1", "Offers": "[]"}})"), {});
        const TopUpItem &x = catalogueEntryOf(*catalogue, ym)->items.first().subItems.first();
        QCOMPARE(x.item.value_or(QString()), QStringLiteral("1"));
        QCOMPARE(x.bundles.size(), 2); // both groups again: the first inquiry's choice is gone
        // Without details nothing changes.
        auto untouched = readCatalogue(text);
        // A failed reply without "sd" leaves the three products alone, so the customer can still
        // choose among them.
        applyInquiry(untouched, text, ym, inquiry(R"({"rc": 3, "msg": "x"})"), {});
        QCOMPARE(catalogueEntryOf(*untouched, ym)->items.first().subItems.size(), 3);
    }

    // A row is written as its kind, a colon and its labels, so ":Provider" is a plain row with one
    // cell. Cells are filled in two to a row, and some cells force a new row.
    void summaryPacking_data()
    {
        QTest::addColumn<qint64>("biller");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("subscriber");
        QTest::addColumn<QStringList>("rows"); // kind:label|label per row
        // A failure gives one row, even though the reply also carries a balance of 5.
        QTest::newRow("failure alone") << qint64(42103) << R"({"rc": 3, "msg": "لا يوجد", "bal": "5"})" << ""
                                       << QStringList{"error:Failed|"};
        // Four cells make two full rows: provider with remain, then balance with expiry.
        QTest::newRow("provider, remain, balance, expiry")
            << qint64(42103) << R"({"rc": 0, "bal": "70", "sd": {"remain": "3", "ExpireDate": "202412311200"}})" << ""
            << QStringList{":Provider|Remain", ":Balance|Expire date"};
        // The provider's row stays half full, because the lend amount does not move up into the
        // free place. Its own second cell has no label.
        QTest::newRow("lend starts its own row")
            << qint64(42103) << R"({"rc": 0, "sd": {"loanStatus": 1}})" << "" << QStringList{":Provider", ":Lend|"};
        QTest::newRow("electricity subscriber")
            << qint64(42108) << R"({"rc": 0, "sd": {"Name": "Ali", "message": "m", "dueAmount": "1500"}})" << ""
            << QStringList{"header:Subscriber|", ":Details|", ":Bill amount"};
        // Offer "a" costs 0 and is skipped. Offer "b" costs 9 and gives a row of two cells without
        // labels under the header, which names the columns.
        QTest::newRow("priced offers only")
            << qint64(42103) << R"({"rc": 0, "sd": {"Offers": "[{'offer_id': 'a', 'Cost': '0'}, {'offer_id': 'b', 'offer_name': 'B', 'Cost': '9'}]"}})"
            << "" << QStringList{":Provider", "header:Offer|Expire date", ":|"};
        QTest::newRow("no priced offers, no header")
            << qint64(42103) << R"({"rc": 0, "sd": {"Offers": "[{'offer_id': 'a', 'Cost': '0'}]"}})" << ""
            << QStringList{":Provider"};
        // Three bill entries do not become three rows: a single button row leads to the details.
        QTest::newRow("bill entries")
            << qint64(1) << R"({"rc": 0, "extdata": [{"METER_ID": "1"}, {"METER_ID": "2"}, {"METER_ID": "3"}]})" << "1"
            << QStringList{"button:MustChoose|Bill Details"};
    }
    void summaryPacking()
    {
        QFETCH(qint64, biller);
        QFETCH(QString, json);
        QFETCH(QString, subscriber);
        QFETCH(QStringList, rows);
        const auto reply = SubscriberInquiryResponse::read(fixture(json));
        QVERIFY(reply);
        QStringList got;
        // The untranslated labels are compared, and an empty kind leaves the row starting with the
        // colon.
        for (const InquirySummaryRow &row : buildInquirySummary(billerById(biller), *reply, subscriber, same))
            got.append(row.kind + QLatin1Char(':') + labelsOf(row).join(QLatin1Char('|')));
        QCOMPARE(got, rows);
    }

    // Complements the packing case, which compares labels alone, by looking at what the cells
    // hold.
    void summaryValues()
    {
        const auto r = inquiry(R"({"rc": 3, "msg": "لا يوجد"})");
        const QList<InquirySummaryRow> rows = buildInquirySummary(billerById(42103), r, QString(), same);
        // In the error row the first cell is the label "Failed" and the second carries the
        // switch's message.
        QCOMPARE(rows.first().cells.at(1).value.toString(), QStringLiteral("لا يوجد"));
        const auto ok = inquiry(R"({"rc": 0, "bal": "70", "sd": {"CREDIT": "65"}})");
        const QList<InquirySummaryRow> okRows = buildInquirySummary(billerById(42103), ok, QString(), same);
        QCOMPARE(okRows.first().cells.at(0).value.toString(), QStringLiteral("Yemen Mobile"));
        QCOMPARE(okRows.first().cells.at(1).value.toDouble(), 65.0); // the details' balance wins
    }

    // The message and the "Select" offer have to agree: a customer asked to choose must find
    // something to choose. The typed number "5" matters with a single counter: the same one needs
    // no choice, another one does.
    void billChoice_data()
    {
        QTest::addColumn<qint64>("biller");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("select"); // the first entry offers "Select"
        const QString many = QStringLiteral("You have multiple counters linked to your account, please choose one from bill details!");
        const QString choose = QStringLiteral("You need to choose counter id from bill details!");
        QTest::newRow("two counters") << qint64(1) << R"([{"METER_ID": "9"}, {"METER_ID": "8"}])" << "5" << many << true;
        QTest::newRow("the typed counter") << qint64(1) << R"([{"METER_ID": "5"}])" << "5" << "" << false;
        QTest::newRow("another counter") << qint64(1) << R"([{"METER_ID": "6"}])" << "5" << choose << true;
        // Without a counter as text there is nothing to take over: no "Select",
        // and no message asking for a choice the dialog cannot offer.
        QTest::newRow("no counter") << qint64(1) << R"([{"x": "6"}])" << "5" << "" << false;
        // The number 5 is not taken for the typed "5": a counter counts as one when it is a text.
        QTest::newRow("number, not text") << qint64(1) << R"([{"METER_ID": 5}])" << "5" << "" << false;
        // The same entry that asks biller 1's customer to choose asks nothing here, so the rule
        // depends on the biller.
        QTest::newRow("other biller") << qint64(42108) << R"([{"METER_ID": "6"}])" << "5" << "" << false;
    }
    void billChoice()
    {
        QFETCH(qint64, biller);
        QFETCH(QString, entries);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, select);
        // The entries are parsed directly, not through an inquiry reply, so they reach both
        // functions exactly as the row writes them, the number 5 included.
        QList<QJsonObject> list;
        for (const QJsonValue &v : QJsonDocument::fromJson(entries.toUtf8()).array())
            list.append(v.toObject());
        // The message looks at the whole list, since two counters change it, while the "Select"
        // offer is decided entry by entry.
        QCOMPARE(billChoiceMessage(billerById(biller), list, typed), message);
        QCOMPARE(entryOffersSelect(billerById(biller), list.first(), typed), select);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillsSwitch)
#include "tst_bills_switch.moc"
