// The per-service forms as server-form items: target names, the offers'
// option names, the range validation and its message, the games' links,
// the prepaid card's patterns and minimum amounts, and a pending card
// number that serves one build only; the card forms as the form engine
// shows them.
#include "choice_elements.h"
#include "dynamic_form.h"
#include "offer_selection.h"
#include "service_forms.h"

#include <QRegularExpression>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;

namespace {

// Yemen Mobile with a grouped product, water with an open amount and one
// bill, commercial electricity with two stations, the wallet, and games.
const char *const kCatalogue = R"({"RC": 0, "ExtData": [
 {"sc": 42107, "scItems": [
   {"ac": 7100, "mt": 0, "item": "71", "itemName": "Water bill", "allowOpenAmount": true, "costCurrency": "YER",
    "minAmount": "100", "maxAmount": "50000", "bundles": [{"denId": "W1", "denName": "Any", "denAmount": "1200"}]}]},
 {"sc": 1, "scItems": [
   {"ac": 7100, "mt": 0, "item": "801", "itemName": "Sanaa", "allowOpenAmount": true},
   {"ac": 7100, "mt": 0, "item": "802", "itemName": "Aden", "allowOpenAmount": true}]},
 {"sc": 50000, "scItems": [{"ac": 7700, "mt": 0, "item": "1227", "itemName": "Wallet", "allowOpenAmount": true,
   "minAmount": "100", "maxAmount": "300000"}]},
 {"sc": 50001, "scItems": [
   {"ac": 7700, "mt": 3, "item": "54", "itemName": "PUBG UC", "allowOpenAmount": false, "bundles": [{"offer_id": "G1", "offer_name": "60 UC", "denAmount": "1200"}]},
   {"ac": 7700, "mt": 5, "item": "56", "itemName": "Free & Fire", "allowOpenAmount": false, "bundles": [{"offer_id": "G3", "offer_name": "100", "denAmount": "1500"}]}]}
]})";

// Options keep their nested fields as JSON, so going one level deeper into a form means parsing
// that entry into a new FormItem, independent of the option it came from. Both dereferences are
// unchecked: the option must have fields, and the entry at the index must parse as a form item.
FormItem fieldOf(const FormOption &option, int index = 0)
{
    return *FormItem::fromJson(option.fields->at(index).toObject());
}

// Tells whether a text would be accepted by the item: each validation that has a pattern must
// match, and one with an empty pattern is passed over. The match is a search, not a whole-text
// comparison, so a range or length holds only if the pattern itself anchors both ends. The item
// must have a validations list; an empty list accepts any text.
bool passes(const FormItem &item, const QString &text)
{
    for (const FormValidation &v : *item.validations) {
        if (!v.regex.isEmpty() && !QRegularExpression(v.regex).match(text).hasMatch())
            return false;
    }
    return true;
}

// A customer with the card application's personal details known, for the tests that check which
// fields arrive filled and locked. The values are in the profile's own coding, which can differ
// from the form's: the idType "ID" given here is expected as "02" in the primary application.
CardInfo fullProfile()
{
    CardInfo info;
    info.mobileNumber = QStringLiteral("773456789");
    info.firstName = QStringLiteral("Salem");
    info.lastName = QStringLiteral("Nasser");
    info.email = QStringLiteral("salem@example.com");
    info.gender = QStringLiteral("M");
    info.idType = QStringLiteral("ID");
    info.idNumber = QStringLiteral("01234567890");
    info.idExpiryDate = QStringLiteral("2029-05-31");
    info.nationality = QStringLiteral("YE");
    info.additionalField4 = QStringLiteral("not a rate");
    return info;
}

// The field of a form list whose name ends with the key.
FormItem named(const QList<FormItem> &fields, const QString &key)
{
    // The first match in list order wins, so a key has to be specific enough to hit one field.
    // That is why callers pass ".fee" with its dot, which ties the match to a whole last name
    // segment. An item without a name is compared as an empty string and is passed over.
    for (const FormItem &f : fields) {
        if (f.name.value_or(QString()).endsWith(key))
            return f;
    }
    // qFatal ends the whole test program instead of failing one case; there is no item to return
    // here, and a missing field means the form's structure is not the one the test was written
    // for.
    qFatal("no field %s", qPrintable(key));
}

// The kinds a builder shows, headers with their titles: "header:Title,input".
QString shownKinds(const forms::DynamicFormBuilder &builder)
{
    QStringList kinds;
    // Lists this builder's own elements in order and does not descend into nested forms; to see
    // the fields under a choice, the caller passes that choice's childBuilder().
    for (const forms::FormElement *e : builder.elements())
        kinds.append(e->kind() == QLatin1String("header") ? QStringLiteral("header:") + e->label() : e->kind());
    return kinds.join(QLatin1Char(','));
}

// Parses the option's whole nested list, where fieldOf takes a single entry; used when a test
// looks at several fields or searches them by name. The option must have fields.
QList<FormItem> optionFields(const FormOption &option)
{
    QList<FormItem> out;
    for (const QJsonValue &v : *option.fields)
        out.append(*FormItem::fromJson(v.toObject()));
    return out;
}

} // namespace

// Builds the service forms from a small fixed catalogue and checks the resulting items directly,
// then runs the card forms through the form engine. The tests share m_store, which a build can
// change, so they rely on init() to start each one from the same state.
class TestBillsForms : public QObject
{
    Q_OBJECT
    BillCatalogueStore m_store;

    // The context works on m_store itself, not on a snapshot: tests change the store after making
    // a context and expect the next build to see it, and a build clears the pending card number in
    // it. The generator gives a constant 4242 so that the id made from it can be compared, and the
    // address is the prefix expected on image links.
    ServiceFormContext context(const QVariantMap &route = {})
    {
        return {m_store, route, QStringLiteral("https://127.0.0.11:4437"), [] { return 4242; }};
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row. A fresh store is
        // needed because one test drops the catalogue and others leave or use up a pending card
        // number.
        m_store = BillCatalogueStore();
        m_store.catalogueText = QString::fromUtf8(kCatalogue);
        m_store.catalogue = readCatalogue(m_store.catalogueText);
        // A catalogue that cannot be read fails here, and Qt Test then skips the test body, so the
        // tests can dereference what was built from it.
        QVERIFY(m_store.catalogue);
    }

    // Walks down the nesting one choice at a time: region, then the product select, then the
    // product's offers chip, then the amount under the chosen offer. Each level is reached through
    // the options of the one above.
    void catalogueFormOfAnOpenAmountBill()
    {
        ServiceFormContext c = context();
        const QList<FormItem> form = buildServiceForm(billerById(42107), c);
        QCOMPARE(form.size(), 1);
        const FormItem region = form.first();
        QCOMPARE(region.name.value_or(QString()), QStringLiteral("region"));
        QCOMPARE(region.valueText(), QStringLiteral("north"));
        const FormItem select = fieldOf(region.options->first());
        QCOMPARE(select.label.value_or(QString()), QStringLiteral("Type"));
        QCOMPARE(select.name.value_or(QString()),
                 QStringLiteral("dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.currentAddress:item"));
        // The sole water product is already selected, unlike the two power stations in the next
        // test, which start with no value.
        QCOMPARE(select.valueText(), QStringLiteral("71"));
        const FormOption product = select.options->first();
        // Subscriber type, then the offers' chip.
        const FormItem chip = fieldOf(product, 1);
        QCOMPARE(chip.element, std::optional<FormElementKind>(FormElementKind::Chip));
        QCOMPARE(chip.name.value_or(QString()),
                 QStringLiteral("dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.currentAddress:den"));
        // The catalogue lists one bundle, yet two chips are expected: allowOpenAmount puts an
        // open-amount choice in front of the bundles.
        QCOMPARE(chip.options->size(), 2);
        QCOMPARE(chip.options->at(0).name, QString::fromUtf8("رصيد مفتوح#"));
        // The name joins the offer's title and its price with "#". The catalogue's "1200" comes
        // out as "1200.0", the same text the fixed amount field holds below. The open choice has
        // no price, so its name ends at the "#".
        QCOMPARE(chip.options->at(1).name, QStringLiteral("Any#1200.0 YER"));
        // The open amount is typed; an offer's amount is fixed.
        const FormItem open = fieldOf(chip.options->at(0), 1);
        const FormItem fixed = fieldOf(chip.options->at(1), 1);
        QVERIFY(open.enabled);
        QVERIFY(!fixed.enabled);
        QCOMPARE(fixed.valueText(), QStringLiteral("1200.0"));
        QCOMPARE(open.name.value_or(QString()), QStringLiteral("amount:amount"));
        // The message comes from the product's minAmount "100" and maxAmount "50000", the upper
        // one shown with a thousands separator, while the typed amounts checked below have none.
        QCOMPARE(open.validations->at(1).message, QStringLiteral("Minimum amount 100 Maximum amount 50,000"));
        // Both limits are inclusive: 100 and 50000.00 pass, 99 and 50001 just outside them fail.
        // Decimals are accepted, and an empty amount is refused.
        QVERIFY(passes(open, QStringLiteral("100")));
        QVERIFY(passes(open, QStringLiteral("50000.00")));
        QVERIFY(!passes(open, QStringLiteral("99")));
        QVERIFY(!passes(open, QStringLiteral("50001")));
        QVERIFY(!passes(open, QString()));
    }

    void commercialElectricityStartsWithoutStation()
    {
        ServiceFormContext c = context();
        const FormItem select = fieldOf(buildServiceForm(billerById(1), c).first().options->first());
        QCOMPARE(select.label.value_or(QString()), QStringLiteral("Power station"));
        // With two stations on offer, neither is preselected.
        QCOMPARE(select.valueText(), QString());
        QCOMPARE(select.options->size(), 2);
        // A product without offers: processing type, subscriber type, then the amount.
        const FormItem amount = fieldOf(select.options->first(), 2);
        QCOMPARE(amount.id.value_or(QString()), QStringLiteral("4"));
        QVERIFY(amount.attributes);
    }

    // The filter is compared with the products' item codes: "802" leaves the second of the two
    // stations. A code the biller does not have, such as "999" for water, gives an empty form and
    // not the unfiltered list.
    void routeFilterNarrowsTheCatalogue()
    {
        ServiceFormContext c = context({{QStringLiteral("filter"), QStringLiteral("802")}});
        const FormItem select = fieldOf(buildServiceForm(billerById(1), c).first().options->first());
        QCOMPARE(select.options->size(), 1);
        QCOMPARE(select.options->first().id, QStringLiteral("802"));
        ServiceFormContext none = context({{QStringLiteral("filter"), QStringLiteral("999")}});
        QVERIFY(buildServiceForm(billerById(42107), none).isEmpty());
    }

    // The wallet has no region or product level: its form is the amount field alone, with the
    // range taken from its single catalogue product.
    void walletAmountAndRange()
    {
        ServiceFormContext c = context();
        const QList<FormItem> form = buildServiceForm(billerById(50000), c);
        QCOMPARE(form.size(), 1);
        QCOMPARE(form.first().name.value_or(QString()), QStringLiteral("amount:amount"));
        QVERIFY(passes(form.first(), QStringLiteral("300000")));
        QVERIFY(!passes(form.first(), QStringLiteral("300001")));
        // Without a catalogue the wallet keeps its amount, without a range.
        m_store.catalogue.reset();
        // The same context is used again and sees the catalogue gone, as it refers to the store.
        // The wallet still gets a form, now accepting 999999999, while water, whose form depends
        // on the catalogue, gets none.
        const QList<FormItem> bare = buildServiceForm(billerById(50000), c);
        QVERIFY(passes(bare.first(), QStringLiteral("999999999")));
        QVERIFY(buildServiceForm(billerById(42107), c).isEmpty());
    }

    void gamesLinkEscapesCodeAndTitle()
    {
        ServiceFormContext c = context({{QStringLiteral("service"), QStringLiteral("50001")}});
        const QList<FormItem> form = buildServiceForm(billerById(50001), c);
        const FormItem grid = fieldOf(form.first().options->first());
        QCOMPARE(grid.options->size(), 2);
        // The picture's address is the context's base address followed by the game's item code,
        // here 54.
        QCOMPARE(grid.options->at(0).image.value_or(QString()), QStringLiteral("https://127.0.0.11:4437/storage/games/54.png"));
        // In "Free & Fire" the spaces become %20 and the ampersand %26. Left as it is, the
        // ampersand would end the title parameter and the page would receive only "Free ".
        QCOMPARE(grid.options->at(1).url.value_or(QString()), QStringLiteral("/app/service/details/50001/56?title=Free%20%26%20Fire"));
    }

    void prepaidCardPatternsAndMinimums_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("cardOk");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("amountOk");
        // Card and amount are judged separately, so a row can pair a wrong card with a good
        // amount. With filter 1195 the least amount lies at 100, since 99 fails; without a filter
        // 10 fails and 11 passes. The two variants also accept different card prefixes: the
        // 5444830 number that is good without a filter is refused under 1195.
        QTest::newRow("muasalat 100") << "1195" << "9967000123456789" << true << "100" << true;
        QTest::newRow("muasalat 99") << "1195" << "9967000123456789" << true << "99" << false;
        QTest::newRow("muasalat wrong card") << "1195" << "5444830123456789" << false << "500" << true;
        QTest::newRow("card 10") << "" << "5444830123456789" << true << "10" << false;
        QTest::newRow("card 11") << "" << "5444830123456789" << true << "11" << true;
        QTest::newRow("card 20") << "" << "5444830123456789" << true << "20" << true;
        QTest::newRow("card short") << "" << "544483012345" << false << "20" << true;
    }
    void prepaidCardPatternsAndMinimums()
    {
        QFETCH(QString, filter);
        QFETCH(QString, card);
        QFETCH(bool, cardOk);
        QFETCH(QString, amount);
        QFETCH(bool, amountOk);
        ServiceFormContext c = context({{QStringLiteral("filter"), filter}});
        QList<FormItem> form = buildServiceForm(billerById(80001), c);
        // With a filter the fields sit inside a preselected RELOAD option; without one they are
        // the top level. Lifting the three nested fields out brings both layouts to the same
        // shape, card first and amount second, so the checks below serve both.
        if (!filter.isEmpty()) {
            QCOMPARE(form.size(), 1);
            QCOMPARE(form.first().valueText(), QStringLiteral("RELOAD"));
            const FormOption reload = form.first().options->first();
            form = {fieldOf(reload, 0), fieldOf(reload, 1), fieldOf(reload, 2)};
        }
        QCOMPARE(form.first().name.value_or(QString()), QStringLiteral("relationshipNumber;billNumber"));
        // The id comes from the context's generator, hence the constant 4242.
        QCOMPARE(form.first().id.value_or(QString()), QStringLiteral("4242"));
        QCOMPARE(passes(form.at(0), card), cardOk);
        QCOMPARE(passes(form.at(1), amount), amountOk);
    }

    void pendingCardNumberServesOneBuild()
    {
        m_store.pendingCardNumber = QStringLiteral("5444830123456789");
        ServiceFormContext c = context();
        // Building has a side effect: this call takes the pending number out of the store, so the
        // same call repeated on the next line yields an empty card field. The order of the two
        // lines matters.
        QCOMPARE(buildServiceForm(billerById(80001), c).first().valueText(), QStringLiteral("5444830123456789"));
        QCOMPARE(buildServiceForm(billerById(80001), c).first().valueText(), QString());
        // Taken by any biller's build.
        m_store.pendingCardNumber = QStringLiteral("1");
        // The form itself is of no interest here; the build is run for its effect on the store.
        buildServiceForm(billerById(42107), c);
        QVERIFY(!m_store.pendingCardNumber);
        // A route's card number is fixed.
        ServiceFormContext fixed = context({{QStringLiteral("cardNumber"), QStringLiteral("5444830000000001")}});
        const FormItem card = buildServiceForm(billerById(80001), fixed).first();
        QCOMPARE(card.valueText(), QStringLiteral("5444830000000001"));
        QVERIFY(!card.enabled);
    }

    void virtualCardReloadFixedByTheRoute()
    {
        ServiceFormContext c = context({{QStringLiteral("processingType"), QStringLiteral("RELOAD")},
                                        {QStringLiteral("cardNumber"), QStringLiteral("5196851234567890")}});
        // A processing type given by the route is both selected and locked, so the customer cannot
        // switch to issuing a new card.
        const FormItem processing = buildServiceForm(billerById(80002), c).first();
        QCOMPARE(processing.valueText(), QStringLiteral("RELOAD"));
        QVERIFY(!processing.enabled);
        // Option 1 is the reload; its fields start with the card number, followed by the amount.
        const QList<FormItem> reload = optionFields(processing.options->at(1));
        QCOMPARE(reload.first().valueText(), QStringLiteral("5196851234567890"));
        QVERIFY(!reload.first().enabled);
        QVERIFY(passes(reload.first(), QStringLiteral("5196851234567890")));
        // Mastercard's pattern refuses a number starting with 4, the very one the Visa test below
        // accepts.
        QVERIFY(!passes(reload.first(), QStringLiteral("4111111111111111")));
        // A reload of at least 5; the profile's rate is no number, so the default 1 %.
        const FormItem amount = reload.at(1);
        QVERIFY(!passes(amount, QStringLiteral("4")));
        QVERIFY(passes(amount, QStringLiteral("5")));
        QVERIFY(passes(amount, QStringLiteral("10")));
        // The rate is carried as a fraction, so 1 % is 0.01.
        QCOMPARE(amount.attributes->extra->toDouble(), 0.01);
        QCOMPARE((*amount.attributes->leading)->value->toString(), QStringLiteral("USD"));
    }

    void pendingNumberStartsVisaOnReload()
    {
        m_store.pendingCardNumber = QStringLiteral("4111111111111111");
        ServiceFormContext c = context();
        // This build uses up the pending number, so later checks read from the returned item;
        // building again would give the issuance form, as the last line of the test shows.
        const FormItem processing = buildServiceForm(billerById(80003), c).first();
        QCOMPARE(processing.valueText(), QStringLiteral("RELOAD"));
        // A pending number only sets the starting choice. The customer may still change it, unlike
        // a processing type fixed by the route.
        QVERIFY(processing.enabled);
        const FormItem card = optionFields(processing.options->at(1)).first();
        QCOMPARE(card.valueText(), QStringLiteral("4111111111111111"));
        QVERIFY(passes(card, QStringLiteral("4111111111111111")));
        // Without a pending number a new card is issued.
        QCOMPARE(buildServiceForm(billerById(80003), c).first().valueText(), QStringLiteral("ISSUEANCE"));
    }

    // The card forms through the form engine: the choices preselected by the
    // builder open the nested forms down to the fields the customer fills.
    void cardFormsShowTheirFields_data()
    {
        // The cardTypeChoice column is the option index to pick in the card type select; -1 leaves
        // the builder's own preselection.
        QTest::addColumn<int>("biller");
        QTest::addColumn<QVariantMap>("route");
        QTest::addColumn<int>("cardTypeChoice");
        QTest::addColumn<QString>("kinds");
        // The %1 marks where the supplementary card has one more field. The inserted text brings
        // its own comma, "creditCard,", so that the primary card's empty string leaves no stray
        // separator in the list.
        const QString application =
            QStringLiteral("header:Please fill the information in english language!,input,input,%1"
                           "header:Identity card information,select,input,input,radio,input,date,input,select,"
                           "header:Payment/Recharge Information,amount,input");
        QTest::newRow("mastercard issuance, primary")
            << 80002 << QVariantMap() << -1 << application.arg(QString());
        QTest::newRow("visa issuance, supplementary")
            << 80003 << QVariantMap() << 1 << application.arg(QStringLiteral("creditCard,"));
        QTest::newRow("mastercard reload")
            << 80002 << QVariantMap{{QStringLiteral("processingType"), QStringLiteral("RELOAD")}} << -1
            << QStringLiteral("creditCard,amount,input");
    }
    void cardFormsShowTheirFields()
    {
        QFETCH(int, biller);
        QFETCH(QVariantMap, route);
        QFETCH(int, cardTypeChoice);
        QFETCH(QString, kinds);
        ServiceFormContext c = context(route);
        c.applicant = fullProfile();
        c.today = QStringLiteral("2026-12-16");
        // The translator returns its key unchanged, so the header titles are compared as the form
        // wrote them.
        forms::DynamicForm form([](const QString &key) { return key; });
        QVERIFY(form.build(buildServiceForm(billerById(biller), c)));
        QCOMPARE(form.builder()->elements().size(), 1);
        // The single top element is the processing type; its child builder holds the fields of the
        // preselected choice. For a reload these are already the final fields, for an issuance
        // there is one more select in between.
        const forms::DynamicFormBuilder *shown = form.builder()->elements().first()->childBuilder();
        if (!route.contains(QStringLiteral("processingType"))) {
            // Issuance: the card type's select, then its application.
            QCOMPARE(shownKinds(*shown), QStringLiteral("select"));
            // The cast gives null for any other kind of element, so it is checked before use.
            auto *cardType = qobject_cast<forms::OptionElement *>(shown->elements().first());
            QVERIFY(cardType);
            if (cardTypeChoice >= 0) {
                // Choosing replaces the nested form, so the child builder is fetched after the
                // choice and the refresh, never kept from before.
                cardType->choose(cardTypeChoice);
                form.builder()->refresh();
            }
            shown = cardType->childBuilder();
        }
        QCOMPARE(shownKinds(*shown), kinds);
    }

    // What the profile knows arrives filled and locked; the issue place and the address stay open
    // for the customer.
    void primaryApplicationFromAFullProfile()
    {
        ServiceFormContext c = context();
        c.applicant = fullProfile();
        c.today = QStringLiteral("2026-12-16");
        const QList<FormItem> fields = buildCardApplicationFields(billerById(80002), QStringLiteral("PRIMARY"), c);
        QCOMPARE(named(fields, QStringLiteral("msisdn")).valueText(), QStringLiteral("773456789"));
        QVERIFY(!named(fields, QStringLiteral("msisdn")).enabled);
        QCOMPARE(named(fields, QStringLiteral("firstName")).valueText(), QStringLiteral("Salem"));
        QVERIFY(!named(fields, QStringLiteral("firstName")).enabled);
        QVERIFY(!named(fields, QStringLiteral("registeredEmailId")).enabled);
        QCOMPARE(named(fields, QStringLiteral("idType")).valueText(), QStringLiteral("02"));
        QCOMPARE(named(fields, QStringLiteral("idExpiryDate")).valueText(), QStringLiteral("2029-05-31"));
        QVERIFY(!named(fields, QStringLiteral("idExpiryDate")).enabled);
        QVERIFY(named(fields, QStringLiteral("idIssuePlace")).enabled);
        QVERIFY(named(fields, QStringLiteral("currentAddress")).enabled);
        QCOMPARE(named(fields, QStringLiteral(".fee")).valueText(), QStringLiteral("8"));
        // The ID number is not in the main list: it is nested under the chosen ID type, with that
        // type's own pattern. The 11 digits of the profile pass and the same number one digit
        // short fails.
        const FormItem idNumber = optionFields(named(fields, QStringLiteral("idType")).options->first()).first();
        QCOMPARE(idNumber.valueText(), QStringLiteral("01234567890"));
        QVERIFY(!idNumber.enabled);
        QVERIFY(passes(idNumber, QStringLiteral("01234567890")));
        QVERIFY(!passes(idNumber, QStringLiteral("0123456789")));
        // The address must be in Latin script, as the form's first header asks for English; the
        // Arabic name is refused.
        QVERIFY(!passes(named(fields, QStringLiteral("currentAddress")), QString::fromUtf8("صنعاء")));
    }

    // The same full profile is supplied, but a supplementary card is for someone else's details,
    // so the names and e-mail stay empty and the fields locked in the primary application are
    // open.
    void supplementaryApplicationStartsEmpty()
    {
        ServiceFormContext c = context();
        c.applicant = fullProfile();
        c.today = QStringLiteral("2026-12-16");
        const QList<FormItem> fields = buildCardApplicationFields(billerById(80003), QStringLiteral("SUPPLIMENTARY"), c);
        QVERIFY(named(fields, QStringLiteral("msisdn")).enabled);
        QVERIFY(named(fields, QStringLiteral("idType")).enabled);
        QVERIFY(named(fields, QStringLiteral("gender")).enabled);
        QVERIFY(named(fields, QStringLiteral("nationality")).enabled);
        QCOMPARE(named(fields, QStringLiteral("firstName")).valueText(), QString());
        QCOMPARE(named(fields, QStringLiteral("registeredEmailId")).valueText(), QString());
        // With no date taken from the profile, the expiry field starts at the context's today, not
        // at the profile's 2029-05-31.
        QCOMPARE(named(fields, QStringLiteral("idExpiryDate")).valueText(), QStringLiteral("2026-12-16"));
        const FormItem main = named(fields, QStringLiteral("walletNumber"));
        QCOMPARE(main.label.value_or(QString()), QStringLiteral("Main Card Number"));
        QVERIFY(passes(main, QStringLiteral("4111111111111111")));
        // The issuance fee depends on the card type: 15 here against 8 for the primary card.
        QCOMPARE(named(fields, QStringLiteral(".fee")).valueText(), QStringLiteral("15"));
        QVERIFY(!passes(named(fields, QStringLiteral("registeredEmailId")), QStringLiteral("not-an-address")));
        QVERIFY(passes(named(fields, QStringLiteral("registeredEmailId")), QStringLiteral("a.b@example.com")));
    }
};

#include "zivra_test_main.h"
// The guiless main runs the tests under a QCoreApplication, so neither a window nor a display is
// needed, even for the form engine's elements.
QTEST_GUILESS_MAIN(TestBillsForms)
#include "tst_bills_forms.moc"
