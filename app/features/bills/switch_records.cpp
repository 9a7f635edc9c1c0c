/*
 * Turns the switch's catalogue reply into records and those records back into JSON.
 * TopUpResponse::read calls readCatalogueEntry for each "ExtData" element, which calls readProduct
 * for each "scItems" element, which reads the offers through BundleOffer. A failure at any of
 * these levels travels up as none, so one broken product discards the whole reply. Offers are
 * filtered, sorted and sometimes regrouped into a tree before they are stored, and products end up
 * inside region groups rather than directly in the entry.
 */
#include "switch_records.h"

#include "json_fields.h"
#include "ordered_json.h"
#include "switch_dates.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>

namespace zivra::bills {

namespace {

using json::numberFromText;
using json::textForm;

// An absent key gives an undefined value, not a null one. TopUpResponse::read tests for both.
QJsonValue at(const QJsonObject &obj, const char *key)
{
    return obj.value(QLatin1String(key));
}

std::optional<QString> firstText(const QJsonObject &obj, std::initializer_list<const char *> keys)
{
    return textForm(json::first(obj, keys));
}

// A text holding a JSON list, or a list itself.
std::optional<QJsonArray> listOrListText(const QJsonValue &value)
{
    // The switch may send a list directly or as text: ["1","4G"] and the string "[\"1\",\"4G\"]"
    // give the same result.
    if (value.isArray())
        return value.toArray();
    if (!value.isString())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
    // Text that fails to parse leaves a null document, which is no array either, so bad JSON and a
    // JSON object both end here.
    if (!doc.isArray())
        return std::nullopt;
    return doc.array();
}

const QStringList &southCodes()
{
    static const QStringList codes = {QStringLiteral("62"), QStringLiteral("68"), QStringLiteral("1147"), QStringLiteral("53")};
    return codes;
}

const QStringList &hiddenFromInternetCards()
{
    static const QStringList codes = {QStringLiteral("82"), QStringLiteral("1189"), QStringLiteral("1083"),
                                      QStringLiteral("1194"), QStringLiteral("1195")};
    return codes;
}

// "RTY" fields are kept for every biller, "REI" fields for two billers only. Other fields remain
// just in rawExtraFields.
bool keepsExtraField(const Biller &biller, const QString &type)
{
    if (type == QLatin1String("RTY"))
        return true;
    return type == QLatin1String("REI") && (biller.id == 50006 || biller.id == 50005);
}

// A key outside the table is labelled with the word "null", not with an empty text, so its line
// still appears in the description.
QString label(const char *key)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("per"), QStringLiteral("المده")},
        {QStringLiteral("min"), QStringLiteral("دقائق داخل الشبكة")},
        {QStringLiteral("minOut"), QStringLiteral("دقائق خارج الشبكة")},
        {QStringLiteral("sms"), QStringLiteral("الرسائل")},
        {QStringLiteral("data"), QStringLiteral("البيانات")},
    };
    return labels.value(QString::fromUtf8(key), QStringLiteral("null"));
}

// Wraps products as sub-items of one item whose code is the region itself. The group's own bundles
// stay empty; the offers are found in the sub-items.
TopUpItem regionGroup(const QString &code, const QList<TopUpItem> &products)
{
    TopUpItem group;
    group.item = code;
    group.itemName = code == QLatin1String("south") ? QStringLiteral("South") : QStringLiteral("North");
    group.costCurrency = QStringLiteral("YER");
    group.allowOpenAmount = false;
    group.region = code;
    // The list can be empty here, because withoutHidden may have removed every product after the
    // caller's own check. The group then keeps the default action and biller.
    if (!products.isEmpty()) {
        group.action = products.first().action;
        group.biller = products.first().biller;
    }
    group.subItems = products;
    return group;
}

// Filters for a single biller and returns the list unchanged for the others. A product without a
// code is compared as an empty text, which is not among the hidden codes, so it stays.
QList<TopUpItem> withoutHidden(const Biller &biller, const QList<TopUpItem> &products)
{
    if (biller.id != 50002)
        return products;
    QList<TopUpItem> out;
    for (const TopUpItem &p : products) {
        if (!hiddenFromInternetCards().contains(p.item.value_or(QString())))
            out.append(p);
    }
    return out;
}

// Builds an offer that stands for a set of offers. The ids run parallel to the members: a member
// without an id adds an empty text, so positions still match.
BundleOffer group(const QString &id, const QString &name, int selectedValue, const QList<BundleOffer> &members)
{
    BundleOffer g;
    g.id = id;
    g.name = name;
    g.denAmount = 1.0;
    g.selectedValue = selectedValue;
    g.subOffers = members;
    for (const BundleOffer &m : members)
        g.ids.append(m.id.value_or(QString()));
    return g;
}

} // namespace

// Reads one offer leniently: fields that are missing stay unset and nothing is rejected here. It
// is readProduct that later drops offers without an id.
BundleOffer BundleOffer::fromJson(const QJsonValue &value)
{
    BundleOffer offer;
    if (!value.isObject())
        return offer; // a list element that is itself a list gives an empty offer
    const QJsonObject obj = value.toObject();
    offer.id = firstText(obj, {"offer_id", "denId"});
    offer.name = firstText(obj, {"offer_name", "denName"});
    // The name must be read before this, as it becomes the first line of the description.
    offer.description = describeOffer(offer.name, textForm(at(obj, "denDesc")));
    // A compact text such as "20240115123000" is read as "20240115T123000"; one that is no date
    // leaves the expiry unset.
    if (const auto exp = json::text(at(obj, "exp_date")))
        offer.expiry = parseCompactDate(exp->trimmed());
    offer.denAmount = numberFromText(at(obj, "denAmount"));
    offer.cost = numberFromText(json::first(obj, {"Cost", "amt"}));
    offer.unit = textForm(at(obj, "unit"));
    offer.denQty = numberFromText(at(obj, "denQty"));
    if (const auto filters = listOrListText(at(obj, "denFilter")))
        offer.filters = json::textFormList(*filters).value_or(QStringList());
    return offer;
}

QList<BundleOffer> BundleOffer::listFromJson(const QJsonArray &list)
{
    QList<BundleOffer> out;
    for (const QJsonValue &v : list)
        out.append(fromJson(v));
    return out;
}

// Writes groups recursively through "offers". It is not the reverse of fromJson, which reads
// neither "offers" nor "selectedValue"; expiry, description, filters, codes and ids are not
// written.
QJsonObject BundleOffer::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "offer_id", id);
    json::putIfSet(obj, "offer_name", name);
    json::putIfSet(obj, "denAmount", denAmount);
    json::putIfSet(obj, "Cost", cost);
    obj.insert(QStringLiteral("selectedValue"), selectedValue);
    if (!subOffers.isEmpty()) {
        QJsonArray members;
        for (const BundleOffer &m : subOffers)
            members.append(m.toJson());
        obj.insert(QStringLiteral("offers"), members);
    }
    return obj;
}

// A negative mode code means there is no mode to send, so "MT" is left out. "bundles" is written
// even when empty, while the region and sub-items are not written.
QJsonObject TopUpItem::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("AC"), action.code);
    if (mode.code >= 0)
        obj.insert(QStringLiteral("MT"), mode.code);
    json::putIfSet(obj, "SAC", item);
    json::putIfSet(obj, "N", itemName);
    json::putIfSet(obj, "MAMT", minAmount);
    json::putIfSet(obj, "CY", costCurrency);
    json::putIfSet(obj, "Cost", cost);
    QJsonArray offers;
    for (const BundleOffer &o : bundles)
        offers.append(o.toJson());
    obj.insert(QStringLiteral("bundles"), offers);
    return obj;
}

// Codes are compared as whole texts: "1147" matches, "11470" does not.
bool isSouthProduct(const QString &code)
{
    return southCodes().contains(code);
}

// Builds a product in a fixed order: required fields, offers, sorting, open-balance entry, then
// the offer tree. Only the required fields can make it return none; other unreadable fields are
// left unset or empty.
std::optional<TopUpItem> readProduct(const Biller &biller, const QJsonObject &map)
{
    const auto ac = json::integer(at(map, "ac"));
    const auto mt = json::integer(at(map, "mt"));
    const auto open = json::boolean(at(map, "allowOpenAmount"));
    if (!ac || !mt || !open)
        return std::nullopt;
    // A number alone is not enough: both codes must also be ones that the lookup functions
    // recognise.
    const auto action = actionCodeOf(*ac);
    const auto mode = subscriberModeOf(*mt);
    if (!action || !mode)
        return std::nullopt;

    TopUpItem p;
    p.action = *action;
    p.biller = biller;
    p.mode = *mode;
    p.item = textForm(at(map, "item"));
    p.itemName = textForm(at(map, "itemName"));
    p.minAmount = numberFromText(at(map, "minAmount"));
    p.maxAmount = numberFromText(at(map, "maxAmount"));
    if (json::has(map, "Cost"))
        p.cost = numberFromText(at(map, "Cost"));
    p.costCurrency = textForm(at(map, "costCurrency"));
    p.allowOpenAmount = *open;

    QList<BundleOffer> offers;
    if (const auto bundles = json::array(at(map, "bundles"))) {
        for (const BundleOffer &o : BundleOffer::listFromJson(*bundles)) {
            // This also removes the empty offers that fromJson returns for elements that are not
            // objects.
            if (o.id)
                offers.append(o);
        }
    }
    // Cheapest first, with a missing cost counted as 0: costs 500, none, 200 become none, 200,
    // 500. The sort is stable, so offers of equal cost keep the switch's order.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const BundleOffer &a, const BundleOffer &b) { return a.cost.value_or(0) < b.cost.value_or(0); });
    // Added after sorting so that it stays in front. It appears only beside real offers; an
    // open-amount product without offers keeps an empty list.
    if (!offers.isEmpty() && offers.first().id && p.allowOpenAmount) {
        BundleOffer openBalance;
        // The id is set but empty, which differs from an offer that has no id at all.
        openBalance.id = QString();
        openBalance.name = QStringLiteral("رصيد مفتوح");
        offers.prepend(openBalance);
    }
    // A product without a code counts as north.
    p.region = isSouthProduct(p.item.value_or(QString())) ? QStringLiteral("south") : QStringLiteral("north");
    // For this biller and action the flat list is replaced by the tree. Offers need a denAmount
    // above 0 to enter it, which also removes the open-balance entry added above, since that has
    // none. The tree has its two main groups even when no offer is left, so bundles is not empty
    // afterwards.
    if (biller.id == 42103 && p.action.code == 7200) {
        QList<BundleOffer> priced;
        for (const BundleOffer &o : offers) {
            if (o.denAmount.value_or(0) > 0)
                priced.append(o);
        }
        offers = yemenMobileOfferTree(priced, p.mode);
    }
    p.bundles = offers;

    if (map.contains(QLatin1String("extraFieLd"))) {
        // The raw list keeps every element as received, while extraFields takes only the objects
        // that keepsExtraField accepts. A value that is no list gives an empty raw list.
        p.rawExtraFields = listOrListText(at(map, "extraFieLd")).value_or(QJsonArray());
        for (const QJsonValue &field : p.rawExtraFields) {
            const QJsonObject f = field.toObject();
            if (field.isObject() && keepsExtraField(biller, textForm(at(f, "fty")).value_or(QString())))
                p.extraFields.append(f);
        }
    }
    return p;
}

// Sorts the products by region and wraps them in groups. Missing "scItems" is not an error: the
// entry then has no groups and no region.
std::optional<BundleCatalog> readCatalogueEntry(const QJsonObject &map)
{
    BundleCatalog entry;
    entry.biller = billerById(at(map, "sc"));
    entry.name = textForm(at(map, "scName"));
    QList<TopUpItem> north;
    QList<TopUpItem> south;
    if (const auto items = json::array(at(map, "scItems"))) {
        for (const QJsonValue &v : *items) {
            if (!v.isObject())
                return std::nullopt;
            const auto product = readProduct(entry.biller, v.toObject());
            if (!product)
                return std::nullopt;
            // A product with neither offers nor an open amount leaves nothing to buy, so it is
            // skipped without failing the entry.
            if (product->bundles.isEmpty() && !product->allowOpenAmount)
                continue;
            (product->region == QLatin1String("south") ? south : north).append(*product);
        }
    }
    if (!north.isEmpty()) {
        entry.region = QStringLiteral("north");
        entry.items.append(regionGroup(QStringLiteral("north"), withoutHidden(entry.biller, north)));
    }
    if (!south.isEmpty()) {
        // North takes precedence: south becomes the first region only when there are no north
        // products.
        if (north.isEmpty())
            entry.region = QStringLiteral("south");
        const QList<TopUpItem> members = entry.biller.id == 42103 ? north : withoutHidden(entry.biller, south);
        entry.items.append(regionGroup(QStringLiteral("south"), members));
    }
    return entry;
}

std::optional<TopUpResponse> TopUpResponse::read(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject obj = doc.object();
    TopUpResponse reply;
    const QJsonValue rc = at(obj, "RC");
    // An absent or null "RC" is accepted and leaves rc unset; a value that cannot be read as an
    // integer rejects the reply.
    if (!rc.isUndefined() && !rc.isNull()) {
        reply.rc = json::integer(rc);
        if (!reply.rc)
            return std::nullopt;
    }
    reply.msg = textForm(at(obj, "MSG"));
    reply.elpTime = textForm(at(obj, "ElpTime"));
    const QJsonValue ext = at(obj, "ExtData");
    if (!ext.isUndefined() && !ext.isNull()) {
        if (!ext.isArray())
            return std::nullopt;
        QList<BundleCatalog> entries;
        for (const QJsonValue &v : ext.toArray()) {
            if (!v.isObject())
                return std::nullopt;
            const auto entry = readCatalogueEntry(v.toObject());
            if (!entry)
                return std::nullopt;
            entries.append(*entry);
        }
        // Assigned only after every element has been read. An empty "ExtData" list gives a set but
        // empty catalogue, distinct from an absent one.
        reply.extData = entries;
    }
    return reply;
}

// Only the first code of group "1" and the single code of group "2" depend on the mode. For group
// "1", post-paid gives A300009, A115887147, A101045, and pre-paid starts with A300068 instead.
QStringList mainGroupCodes(const QString &groupId, const SubscriberMode &mode)
{
    const bool post = mode.code == kModePostPaid;
    if (mode.code != kModePrePaid && !post)
        return {};
    if (groupId == QLatin1String("1"))
        return {post ? QStringLiteral("A300009") : QStringLiteral("A300068"), QStringLiteral("A115887147"),
                QStringLiteral("A101045")};
    if (groupId == QLatin1String("2"))
        return {post ? QStringLiteral("A300007") : QStringLiteral("A300067")};
    return {};
}

QStringList allMainGroupCodes(const SubscriberMode &mode)
{
    return mainGroupCodes(QStringLiteral("1"), mode) + mainGroupCodes(QStringLiteral("2"), mode);
}

// Every code that mainGroupCodes can return has a row here, and the second filter of each row is
// the id of its main group. A code added there needs a row here too, since an unknown package
// gives an empty list.
QStringList compatibleFilters(const QString &mainPackage)
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("A300068"), {QStringLiteral("1-1"), QStringLiteral("1")}},
        {QStringLiteral("A300009"), {QStringLiteral("1-1"), QStringLiteral("1")}},
        {QStringLiteral("A101045"), {QStringLiteral("1-3"), QStringLiteral("1")}},
        {QStringLiteral("A115887147"), {QStringLiteral("2-1"), QStringLiteral("1")}},
        {QStringLiteral("A300067"), {QStringLiteral("1-2"), QStringLiteral("2")}},
        {QStringLiteral("A300007"), {QStringLiteral("1-2"), QStringLiteral("2")}},
    };
    return table.value(mainPackage);
}

// Filters are matched as whole texts, so "1-1" does not place an offer in group "1". An offer may
// appear several times: filters "1", "4G" and "NET" put it in group "1" under "All", "4G" and
// "NET". One with neither "1" nor "2" appears nowhere.
QList<BundleOffer> yemenMobileOfferTree(const QList<BundleOffer> &offers, const SubscriberMode &mode)
{
    static const QList<QPair<QString, QString>> groups = {
        {QStringLiteral("1"), QStringLiteral("شريحة")},
        {QStringLiteral("2"), QStringLiteral("برمجة")},
    };
    static const QList<QPair<QString, QString>> tags = {
        {QStringLiteral("volte"), QStringLiteral("فولتي")},
        {QStringLiteral("4G"), QStringLiteral("فورجي")},
        {QStringLiteral("ms"), QStringLiteral("مزايا")},
        {QStringLiteral("NET"), QStringLiteral("نت")},
    };
    QList<BundleOffer> tree;
    for (const auto &[id, name] : groups) {
        QList<BundleOffer> members;
        for (const BundleOffer &o : offers) {
            if (o.filters.contains(id))
                members.append(o);
        }
        // Created without members because its sub-offers are the sub-groups added below, whereas
        // its ids list the offers themselves. Group "1" starts as the chosen one.
        BundleOffer main = group(id, name, id == QLatin1String("1") ? 0 : 1, {});
        main.codes = mainGroupCodes(id, mode);
        for (const BundleOffer &m : members)
            main.ids.append(m.id.value_or(QString()));
        BundleOffer all = group(QStringLiteral("All"), QStringLiteral("الكل"), 0, members);
        // Sub-groups use their offers' ids as codes, unlike the main group, whose codes are switch
        // package codes.
        all.codes = all.ids;
        main.subOffers.append(all);
        for (const auto &[tag, tagName] : tags) {
            QList<BundleOffer> tagged;
            for (const BundleOffer &o : members) {
                if (o.filters.contains(tag))
                    tagged.append(o);
            }
            // Tags without offers get no sub-group; "All" is added even when it is empty.
            if (tagged.isEmpty())
                continue;
            BundleOffer sub = group(tag, tagName, 1, tagged);
            sub.codes = sub.ids;
            main.subOffers.append(sub);
        }
        tree.append(main);
    }
    return tree;
}

// The result starts with the name, or the word "null" without one. For the name "Gold" and
// {"type":"a","foo":"5"} it is "Gold" and then "- null: 5", as "type" is dropped and "foo" has no
// label.
std::optional<QString> describeOffer(const std::optional<QString> &name, const std::optional<QString> &denDesc)
{
    if (!denDesc)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(denDesc->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject obj = doc.object();
    QStringList lines = {name.value_or(QStringLiteral("null"))};
    // QJsonObject sorts its keys, so the order is taken from the original text and the object
    // serves only to look up values.
    for (const QString &key : json::objectKeysInOrder(*denDesc)) {
        if (key == QLatin1String("new") || key == QLatin1String("type"))
            continue;
        lines.append(QStringLiteral("- ") + label(key.toUtf8().constData()) + QStringLiteral(": ")
                     + textForm(obj.value(key)).value_or(QStringLiteral("null")));
    }
    return lines.join(QLatin1Char('\n'));
}

// The pointer refers to an element inside the list, so it holds only while the list lives and is
// not changed.
const BundleCatalog *catalogueEntryOf(const QList<BundleCatalog> &catalogue, const Biller &biller)
{
    for (const BundleCatalog &entry : catalogue) {
        if (entry.biller == biller)
            return &entry;
    }
    return nullptr;
}

// Iterating a non-const QList detaches it from shared copies first, so edits through the pointer
// affect this list alone.
BundleCatalog *catalogueEntryOf(QList<BundleCatalog> &catalogue, const Biller &biller)
{
    for (BundleCatalog &entry : catalogue) {
        if (entry.biller == biller)
            return &entry;
    }
    return nullptr;
}

} // namespace zivra::bills
