/*
 * Builds the tree of form items for a biller from its catalogue entry and the route.
 * buildServiceForm picks the builder by biller id; the general one, catalogueForm, nests regions,
 * then products, then the fields and offers that productFields makes for each product. Nesting
 * goes through formFields, which writes items into an option as JSON, so the tree is built from
 * the inside out and an item must be complete before it is nested. The context is not read-only: a
 * build uses up the store's pending card number and may narrow the catalogue entry.
 */
#include "service_forms.h"

#include "number_range_pattern.h"

#include <QUrl>

namespace zivra::bills {

namespace {

// Decodes as UTF-8 because some labels passed here are Arabic literals.
QString text(const char *t)
{
    return QString::fromUtf8(t);
}

// An empty label leaves the optional unset rather than set to an empty string, so code that tests
// for a label, such as the translation step, passes the item by.
FormItem item(FormElementKind kind, const QString &id, const QString &label, const QString &name)
{
    FormItem i;
    i.element = kind;
    i.id = id;
    if (!label.isEmpty())
        i.label = label;
    i.name = name;
    return i;
}

FormOption option(const QString &id, const QString &name, bool selected = false)
{
    FormOption o;
    o.id = id;
    o.name = name;
    o.selected = selected;
    return o;
}

FormItemAttributes leadingCurrency(const QString &currency, const char *name = target::kCurrency)
{
    FormItemAttributes lead;
    lead.id = QStringLiteral("1");
    lead.name = QString::fromUtf8(name);
    lead.value = currency;
    return lead;
}

// The currency sits inside the fee as its leading part. A FormItemAttributes can't contain another
// one directly by value, hence the ValueBox.
FormItemAttributes feeAttributes(const QString &currency)
{
    FormItemAttributes fee;
    fee.id = QStringLiteral("1");
    fee.name = text(target::kFee);
    fee.leading = ValueBox<FormItemAttributes>(leadingCurrency(currency));
    return fee;
}

// The product's lend amount becomes the minimum when it is positive, otherwise 122 is used: 300
// gives 300, while 0 or a missing amount gives 122. The lend value itself starts at 0.
FormItemAttributes lendAttributes(const TopUpItem &product)
{
    FormItemAttributes lend;
    lend.id = QStringLiteral("1");
    lend.name = QString();
    lend.label = QStringLiteral("Lend");
    lend.value = 0;
    lend.extra = 0;
    const double amount = product.lendAmount.value_or(0);
    lend.minValue = amount > 0 ? amount : 122.0;
    lend.leading = ValueBox<FormItemAttributes>(leadingCurrency(product.costCurrency.value_or(QStringLiteral("YER"))));
    return lend;
}

// Other action codes have no processing type; hidden() then still creates the field but leaves its
// value unset.
std::optional<QString> processingTypeOf(const TopUpActionCode &action)
{
    if (action.code == 7200)
        return QStringLiteral("bundle");
    if (action.code == 7700)
        return QStringLiteral("espay");
    return std::nullopt;
}

FormItem hidden(const QString &id, const char *name, const std::optional<QString> &value)
{
    FormItem h = item(FormElementKind::Hidden, id, QString(), text(name));
    if (value)
        h.value = *value;
    return h;
}

std::optional<QString> subscriberTypeOf(const TopUpItem &product)
{
    if (product.mode.code == kModePrePaid)
        return QStringLiteral("PREPAID");
    if (product.mode.code == kModePostPaid)
        return QStringLiteral("POSTPAID");
    return std::nullopt;
}

// Turns the product's extra fields into required form items. A field with a "cvs" list becomes a
// select, any other a plain input; the label is "hin" when that key is present, else "fty".
QList<FormItem> extraFieldItems(const TopUpItem &product)
{
    QList<FormItem> out;
    for (const QJsonObject &field : product.extraFields) {
        const bool choice = field.contains(QStringLiteral("cvs"));
        QString name = text(target::kAddress) + field.value(QStringLiteral("key")).toString();
        // A choice writes to two targets, joined by a semicolon: the field's own key and "den".
        if (choice)
            name += QStringLiteral(";") + text(target::kAddress) + QStringLiteral("den");
        FormItem f = item(choice ? FormElementKind::Select : FormElementKind::Input, QString(),
                          field.contains(QStringLiteral("hin")) ? field.value(QStringLiteral("hin")).toString()
                                                                : field.value(QStringLiteral("fty")).toString(),
                          name);
        f.keyboard = field.value(QStringLiteral("fdt")).toString() == QLatin1String("NUM") ? KeyboardKind::Number : KeyboardKind::Text;
        // A missing selectedValue becomes an empty string, so the item has a string value from the
        // start.
        f.value = field.value(QStringLiteral("selectedValue")).isUndefined() ? QJsonValue(QString())
                                                                             : field.value(QStringLiteral("selectedValue"));
        f.validations = QList<FormValidation>{requiredValidation()};
        if (choice) {
            QList<FormOption> options;
            for (const QJsonValue &v : field.value(QStringLiteral("cvs")).toArray()) {
                const QJsonObject cv = v.toObject();
                // Going through QVariant accepts a code sent as a number as well as one sent as
                // text; QJsonValue::toString() alone would turn the number 5 into an empty string.
                // With the name "Gold", the option then reads "Gold - 5".
                const QString code = cv.value(QStringLiteral("code")).toVariant().toString();
                options.append(option(code, cv.value(QStringLiteral("name")).toString() + QStringLiteral(" - ") + code));
            }
            f.options = options;
        }
        out.append(f);
    }
    return out;
}

// Starts empty, so the required check holds until an amount is typed or offerOption fills one in.
// The range comes from the product, not from the single offer.
FormItem amountItem(const QString &id, const TopUpItem &product, const FormItemAttributes &attributes)
{
    FormItem a = item(FormElementKind::Amount, id, QStringLiteral("Amount"), text(target::kAmount));
    a.attributes = attributes;
    a.keyboard = KeyboardKind::Number;
    a.value = QString();
    a.validations = QList<FormValidation>{requiredValidation(), rangeValidation(product.minAmount, product.maxAmount)};
    return a;
}

// One offer with its own amount field. The name joins two parts with '#': an offer "Gold" with an
// id reads "Gold#", then its amount, a space and the currency, while an offer with an empty id
// ends at the '#'. A selectedValue of 0 marks the offer as selected.
FormOption offerOption(const BundleOffer &offer, const TopUpItem &product, bool lend)
{
    const QString id = offer.id.value_or(QString());
    const QString currency = product.costCurrency.value_or(QStringLiteral("YER"));
    FormOption o = option(id, offer.name.value_or(QString()) + QLatin1Char('#')
                                  + (id.isEmpty() ? QString() : amountText(offer.denAmount) + QLatin1Char(' ') + currency),
                          offer.selectedValue == 0);
    o.description = offer.description;
    FormItem amount = amountItem(id, product, lend ? lendAttributes(product) : feeAttributes(currency));
    amount.value = offer.denAmount ? amountText(offer.denAmount) : QString();
    // An offer with an id has a fixed price, so its amount is locked; an empty id stands for an
    // open amount that the customer types.
    amount.enabled = id.isEmpty();
    // Without a positive lend amount from the product, the customer is asked whether to include
    // the lend, with "Without lend" preselected.
    if (lend && product.lendAmount.value_or(0) <= 0) {
        amount.hint = QStringLiteral("In case you lend, you must select 'Include lend' from options");
        amount.options = QList<FormOption>{option(QStringLiteral("1"), QStringLiteral("Include lend")),
                                           option(QStringLiteral("2"), QStringLiteral("Without lend"), true)};
    }
    o.fields = formFields({hidden(QStringLiteral("2"), target::kProcessingType, processingTypeOf(product.action)), amount});
    return o;
}

// The first member whose selectedValue is 0 wins, so values 1, 0, 0 pick the second. With no such
// member the first one is taken, and an empty list gives an empty id.
QString chosenOf(const QList<BundleOffer> &members)
{
    for (const BundleOffer &m : members) {
        if (m.selectedValue == 0)
            return m.id.value_or(QString());
    }
    return members.isEmpty() ? QString() : members.first().id.value_or(QString());
}

// Shows a list of offers as chips, each carrying its own hidden field and amount.
FormItem offerChip(const TopUpItem &product, const QList<BundleOffer> &offers, bool yemenMobile, bool lend,
                   const QString &value)
{
    // A lone offer with an empty id is the open amount and offers no real choice, so the chip gets
    // no target name.
    const bool openOnly = offers.size() == 1 && offers.first().id.value_or(QString()).isEmpty();
    FormItem chip = item(FormElementKind::Chip, QStringLiteral("2"), text("الباقة"),
                         openOnly ? QString() : text(target::kAddress) + QStringLiteral("den"));
    if (yemenMobile) {
        FormItemAttributes action;
        action.id = QStringLiteral("121");
        action.name = text(target::kAddress) + QStringLiteral("oac");
        action.value = 4002;
        chip.attributes = action;
    }
    chip.value = value;
    QList<FormOption> options;
    for (const BundleOffer &o : offers)
        options.append(offerOption(o, product, lend));
    chip.options = options;
    return chip;
}

// Gives a product one of three shapes: a plain amount when it has no offers, a chip of offers, or,
// for biller 42103 with action 7200, a radio of groups over a filter of members over chips. Extra
// fields come before the amount or offers in each shape.
QList<FormItem> productFields(const BundleCatalog &entry, const TopUpItem &product)
{
    const bool yemenMobile = entry.biller.id == 42103;
    // Tests whether the first offer has an id at all, not whether the id has text: an id that is
    // present but empty is the open offer and still goes to the chip.
    const bool hasOffers = !product.bundles.isEmpty() && product.bundles.first().id;
    if (!hasOffers) {
        QList<FormItem> fields = {hidden(QStringLiteral("2"), target::kProcessingType, processingTypeOf(product.action)),
                                  hidden(QStringLiteral("3"), target::kSubscriberType, subscriberTypeOf(product))};
        fields += extraFieldItems(product);
        fields.append(amountItem(QStringLiteral("4"), product, feeAttributes(product.costCurrency.value_or(QStringLiteral("YER")))));
        return fields;
    }
    QList<FormItem> fields = {hidden(QStringLiteral("2"), target::kSubscriberType, subscriberTypeOf(product))};
    fields += extraFieldItems(product);
    if (yemenMobile && product.action.code == 7200) {
        // Groups, then their members, then the members' offers.
        FormItem radio = item(FormElementKind::Radio, QStringLiteral("2"), QString(), QString());
        radio.layout = OptionLayout::Horizontal;
        radio.value = chosenOf(product.bundles);
        QList<FormOption> groups;
        for (const BundleOffer &group : product.bundles) {
            FormOption g = option(group.id.value_or(QString()), group.name.value_or(QString()), group.selectedValue == 0);
            // A group without usable members stays in the radio as an option with no fields below
            // it.
            if (!group.subOffers.isEmpty() && group.subOffers.first().id) {
                FormItem filter = item(FormElementKind::Filter, QStringLiteral("2"), text("الباقة"), QString());
                filter.value = chosenOf(group.subOffers);
                QList<FormOption> members;
                for (const BundleOffer &member : group.subOffers) {
                    FormOption m = option(member.id.value_or(QString()), member.name.value_or(QString()), member.selectedValue == 0);
                    if (!member.subOffers.isEmpty() && member.subOffers.first().id) {
                        // The first offer is the default, and the product's own selected id
                        // replaces it when it is among this member's offers. The selectedValue
                        // marks that decide groups and members don't set the chip's value here.
                        QString value = member.subOffers.first().id.value_or(QString());
                        for (const BundleOffer &o : member.subOffers) {
                            if (o.id == product.selected)
                                value = o.id.value_or(QString());
                        }
                        // This is the one path that passes lend as true, so amounts here carry the
                        // lend line in place of the fee line.
                        m.fields = formFields({offerChip(product, member.subOffers, true, true, value)});
                    }
                    members.append(m);
                }
                filter.options = members;
                g.fields = formFields({filter});
            }
            groups.append(g);
        }
        radio.options = groups;
        fields.append(radio);
        return fields;
    }
    // A selected id that is missing or empty falls back to the first offer.
    const QString value = product.selected && !product.selected->isEmpty() ? *product.selected
                                                                           : product.bundles.first().id.value_or(QString());
    fields.append(offerChip(product, product.bundles, yemenMobile, false, value));
    return fields;
}

// Region filter on the outside, a required product select inside each region, and the product's
// fields inside each product. No catalogue, no entry for the biller or no regions left gives an
// empty list, which the controller takes as having no form.
QList<FormItem> catalogueForm(const Biller &biller, ServiceFormContext &context)
{
    if (!context.store.catalogue)
        return {};
    // Points into the store rather than at a copy, so a change made through it lasts beyond this
    // build.
    BundleCatalog *entry = catalogueEntryOf(*context.store.catalogue, biller);
    if (!entry)
        return {};
    const QString filter = context.route.value(QStringLiteral("filter")).toString();
    QList<TopUpItem> regions = entry->items;
    // Narrows the entry to the product the route names. With region A holding 10 and 11, region B
    // holding 12 and filter "11", what remains is region A with 11 alone. A filter that matches
    // nothing leaves no regions and so no form.
    if (!filter.isEmpty()) {
        QList<TopUpItem> kept;
        for (const TopUpItem &region : regions) {
            for (const TopUpItem &p : region.subItems) {
                if (p.item == filter) {
                    // Stops at the first match, so a region is kept once even if several of its
                    // products carry the code.
                    kept.append(region);
                    break;
                }
            }
        }
        if (!kept.isEmpty()) {
            QList<TopUpItem> only;
            for (const TopUpItem &p : kept.first().subItems) {
                if (p.item == filter)
                    only.append(p);
            }
            kept.first().subItems = only;
        }
        regions = kept;
        // Building again with the same filter finds the same product in the narrowed list, so
        // rebuilds after an inquiry stay stable.
        entry->items = kept; // the catalogue is narrowed in place
    }
    if (regions.isEmpty())
        return {};
    FormItem regionFilter = item(FormElementKind::Filter, QStringLiteral("1"), text("النوع"), text(target::kRegion));
    regionFilter.value = entry->region.value_or(regions.first().item.value_or(QString()));
    QList<FormOption> regionOptions;
    for (const TopUpItem &region : regions) {
        FormOption r = option(region.item.value_or(QString()), region.itemName.value_or(QString()));
        FormItem select = item(FormElementKind::Select, QStringLiteral("1"),
                               biller.id == 1 ? QStringLiteral("Power station") : QStringLiteral("Type"), text(target::kAddress) + QStringLiteral("item"));
        // Biller 1 starts with no station, and the required check then makes the customer choose
        // one. Other billers start on the region's selected product, else on its first, else on an
        // empty value.
        if (biller.id == 1)
            select.value = QString();
        else
            select.value = region.selected.value_or(region.subItems.isEmpty() ? QString() : region.subItems.first().item.value_or(QString()));
        select.validations = QList<FormValidation>{requiredValidation()};
        QList<FormOption> products;
        for (const TopUpItem &p : region.subItems) {
            FormOption po = option(p.item.value_or(QString()), p.itemName.value_or(QString()));
            po.fields = formFields(productFields(*entry, p));
            products.append(po);
        }
        select.options = products;
        r.fields = formFields({select});
        regionOptions.append(r);
    }
    regionFilter.options = regionOptions;
    return {regionFilter};
}

// The amount field is returned even when the catalogue is missing; only its limits depend on the
// first product of the first region.
QList<FormItem> walletForm(const Biller &biller, ServiceFormContext &context)
{
    const BundleCatalog *entry = context.store.catalogue ? catalogueEntryOf(*context.store.catalogue, biller) : nullptr;
    const TopUpItem *product = entry && !entry->items.isEmpty() && !entry->items.first().subItems.isEmpty()
        ? &entry->items.first().subItems.first()
        : nullptr;
    FormItem amount = item(FormElementKind::Amount, QStringLiteral("2"), QStringLiteral("Amount"), text(target::kAmount));
    amount.keyboard = KeyboardKind::Number;
    amount.value = QString();
    FormItemAttributes currency;
    currency.id = QStringLiteral("1");
    currency.name = text(target::kCurrency);
    currency.label = QStringLiteral("Currency");
    amount.attributes = currency;
    amount.options = QList<FormOption>{option(QStringLiteral("YER"), QStringLiteral("YER"), true)};
    // Used when there is no product to take limits from: it gets the range message but no pattern
    // is set.
    FormValidation range;
    range.message = rangeValidation(std::nullopt, std::nullopt).message;
    amount.validations = QList<FormValidation>{
        requiredValidation(), product ? rangeValidation(product->minAmount, product->maxAmount) : range};
    return {amount};
}

// Shown when the route names no game. Each entry carries a link to a details page instead of
// nested fields, so picking a game navigates rather than unfolding more of this form.
QList<FormItem> gamesForm(const Biller &biller, ServiceFormContext &context)
{
    const BundleCatalog *entry = context.store.catalogue ? catalogueEntryOf(*context.store.catalogue, biller) : nullptr;
    if (!entry || entry->items.isEmpty())
        return {};
    FormItem filter = item(FormElementKind::Filter, QStringLiteral("1"), text("النوع"), text(target::kRegion));
    filter.value = entry->region.value_or(entry->items.first().item.value_or(QString()));
    const QString service = context.route.value(QStringLiteral("service")).toString();
    QList<FormOption> regions;
    for (const TopUpItem &region : entry->items) {
        FormOption r = option(region.item.value_or(QString()), region.itemName.value_or(QString()));
        FormItem grid = item(FormElementKind::Grid, QStringLiteral("1"), text("النوع"), text(target::kAddress) + QStringLiteral("item"));
        grid.value = region.selected.value_or(region.subItems.isEmpty() ? QString() : region.subItems.first().item.value_or(QString()));
        QList<FormOption> games;
        for (const TopUpItem &p : region.subItems) {
            // The code is used three times: as option id, as image file name and, percent-encoded,
            // as a path segment of the link. Encoding turns "A/B" into "A%2FB", so a slash in a
            // code can't split the path.
            const QString code = p.item.value_or(QString());
            FormOption g = option(code, p.itemName.value_or(QString()));
            g.image = context.imageBase + QStringLiteral("/storage/games/") + code + QStringLiteral(".png");
            // The code and title are escaped: they come from the switch.
            g.url = QStringLiteral("/app/service/details/") + service + QLatin1Char('/')
                + QString::fromLatin1(QUrl::toPercentEncoding(code)) + QStringLiteral("?title=")
                + QString::fromLatin1(QUrl::toPercentEncoding(p.itemName.value_or(QString())));
            games.append(g);
        }
        grid.options = games;
        r.fields = formFields({grid});
        regions.append(r);
    }
    filter.options = regions;
    return {filter};
}

// Filter 1195 selects one variant and any other value the second; they differ in card prefix,
// currency, minimum amount and layout.
QList<FormItem> prepaidCardForm(ServiceFormContext &context, const std::optional<QString> &pending)
{
    const bool muasalat = context.route.value(QStringLiteral("filter")).toString() == QLatin1String("1195");
    const QString routeCard = context.route.value(QStringLiteral("cardNumber")).toString();
    FormItem card = item(FormElementKind::CreditCard, QString::number(context.randomId()),
                         QStringLiteral("Card number"), text(target::kCardNumber));
    card.hint = muasalat ? QStringLiteral("9967 000_ ____ ____") : QStringLiteral("5444 830_ ____ ____");
    card.keyboard = KeyboardKind::Number;
    // A card number from the route wins and is locked; a pending one only prefills the field,
    // which stays editable.
    card.value = !routeCard.isEmpty() ? routeCard : pending.value_or(QString());
    card.enabled = routeCard.isEmpty();
    FormValidation pattern;
    // Seven fixed digits and nine free ones make 16 in total. The spaces in the hint only group
    // the digits; the pattern has no place for them.
    pattern.regex = muasalat ? QStringLiteral("^(?:9967000)[0-9]{9}$") : QStringLiteral("^(?:5444830)[0-9]{9}$");
    pattern.message = QStringLiteral("Required a valid card pattern");
    card.validations = QList<FormValidation>{requiredValidation(), pattern};

    const QString currency = muasalat ? QStringLiteral("YER") : QStringLiteral("USD");
    FormItem amount = item(FormElementKind::Amount, QStringLiteral("2"), QStringLiteral("Amount"), text(target::kAmount));
    amount.keyboard = KeyboardKind::Number;
    amount.value = QString();
    FormItemAttributes currencyAttribute;
    currencyAttribute.id = QStringLiteral("1");
    currencyAttribute.name = text(target::kCurrency);
    currencyAttribute.label = QStringLiteral("Currency");
    amount.attributes = currencyAttribute;
    amount.options = QList<FormOption>{option(currency, currency, true)};
    FormValidation minimum;
    // The minimum is checked by the shape of the text. For 1195, three digits with a non-zero
    // first one are needed, so 99 fails and 100 passes. The other pattern starts at 11: 10 fits
    // none of its branches, 11 to 19 fit the first, 20 the second and 100 the third.
    minimum.regex = muasalat ? QStringLiteral("^([1-9][0-9][0-9]|([1-9]\\d{2}\\d*))")
                             : QStringLiteral("^([1-9][1-9]|([2-9][0-9]\\d*)|([1-9]\\d{2}\\d*))");
    minimum.message = muasalat ? QStringLiteral("Min amount 100") : QStringLiteral("Min amount 11");
    amount.validations = QList<FormValidation>{requiredValidation(), minimum};

    FormItem note = item(FormElementKind::Input, QStringLiteral("remarks"), QStringLiteral("Note"), QStringLiteral("remarks"));
    note.keyboard = KeyboardKind::Multiline;
    note.value = QString();
    // The simpler variant is a flat list without the note; the 1195 variant places card, amount
    // and note under its single, preselected processing option.
    if (!muasalat)
        return {card, amount};
    FormItem processing = item(FormElementKind::Filter, QStringLiteral("5"), QStringLiteral("Processing Type"), text(target::kProcessingType));
    processing.value = QStringLiteral("RELOAD");
    FormOption reload = option(QStringLiteral("RELOAD"), QStringLiteral("Reload"));
    reload.fields = formFields({card, amount, note});
    processing.options = QList<FormOption>{reload};
    return {processing};
}

} // namespace

// Takes a snapshot: changing an item after this call doesn't reach the JSON already stored in an
// option.
QJsonArray formFields(const QList<FormItem> &items)
{
    QJsonArray out;
    for (const FormItem &i : items)
        out.append(i.toJson());
    return out;
}

// Asks for at least one character that isn't white space, so a value made only of spaces doesn't
// count as filled in.
FormValidation requiredValidation()
{
    FormValidation v;
    v.regex = QStringLiteral("\\S");
    v.message = QStringLiteral("This field is required");
    return v;
}

// The two helpers take the limits in opposite order: numberRangePattern wants the maximum first,
// rangeMessage the minimum. Swapping either would make the check and its message disagree.
FormValidation rangeValidation(std::optional<double> minimum, std::optional<double> maximum)
{
    FormValidation v;
    v.regex = numberRangePattern(maximum, minimum);
    v.message = rangeMessage(minimum, maximum, QStringLiteral("Minimum amount"), QStringLiteral("Maximum amount"));
    return v;
}

// The entry point for the controller, chosen by biller id alone; an id without its own case gets
// the catalogue form.
QList<FormItem> buildServiceForm(const Biller &biller, ServiceFormContext &context)
{
    // A pending card number serves one build only, whichever biller it is.
    const std::optional<QString> pending = context.store.pendingCardNumber;
    context.store.pendingCardNumber.reset();
    switch (biller.id) {
    case 80001:
        return prepaidCardForm(context, pending);
    case 80002:
    case 80003:
        return buildVirtualCardForm(biller, context, pending);
    case 50000:
        return walletForm(biller, context);
    case 50001:
        // Without a filter, biller 50001 lists its games; with one, the general form shows that
        // single product.
        if (context.route.value(QStringLiteral("filter")).toString().isEmpty())
            return gamesForm(biller, context);
        return catalogueForm(biller, context);
    default:
        return catalogueForm(biller, context);
    }
}

} // namespace zivra::bills
