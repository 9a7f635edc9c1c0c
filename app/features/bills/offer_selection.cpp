/*
 * Rebuilds a biller's catalogue entry from the stored text and marks in it what belongs to a
 * subscriber. An inquiry rereads the catalogue, then sorts the products of each item by the
 * subscriber's mode and takes one of two paths: products of that mode get their main and other
 * offers marked, and failing those the open products get the subscriber's own offers or a monthly
 * charge. Throughout, a selectedValue of 0 means chosen and 1 means not chosen. Pointers to an
 * entry lead into the catalogue's own list, so they must not be kept once the catalogue is
 * replaced.
 */
#include "offer_selection.h"

#include <QLocale>

#include <algorithm>

namespace zivra::bills {

namespace {

QString decimalText(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

bool intersects(const QStringList &a, const QStringList &b)
{
    return std::any_of(a.begin(), a.end(), [&b](const QString &x) { return b.contains(x); });
}

void chosenFirst(QList<BundleOffer> &offers)
{
    // Ascending order puts 0 (chosen) before 1, and the stable sort keeps the catalogue's order
    // among equals.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const BundleOffer &a, const BundleOffer &b) { return a.selectedValue < b.selectedValue; });
}

// A fresh copy of the catalogue whose entry for the biller keeps the region
// it had; the entry of the copy, or none.
BundleCatalog *reread(std::optional<QList<BundleCatalog>> &catalogue, const QString &text, const Biller &biller)
{
    // The region is copied out before the catalogue is replaced, because `old` points into the
    // list that the assignment below discards. When the text cannot be read, the catalogue stays
    // as it was.
    const BundleCatalog *old = catalogue ? catalogueEntryOf(*catalogue, biller) : nullptr;
    const std::optional<QString> region = old ? old->region : std::nullopt;
    std::optional<QList<BundleCatalog>> fresh = readCatalogue(text);
    if (!fresh)
        return nullptr;
    catalogue = fresh;
    BundleCatalog *entry = catalogueEntryOf(*catalogue, biller);
    if (entry)
        entry->region = region;
    return entry;
}

// Works on three levels: a group is chosen when its codes meet the main offers, a sub-offer within
// it when its codes meet the other offers, and the innermost offers are cut down to those whose
// filters suit the main codes. Groups and sub-offers that do not match stay in place, marked 1.
// When several sub-offers match, the last one decides x.selected.
void markMainOffers(TopUpItem &x, const QStringList &main, const QStringList &others)
{
    QStringList allowed;
    for (const QString &m : main)
        allowed += compatibleFilters(m);
    for (BundleOffer &g : x.bundles) {
        g.selectedValue = 1;
        if (!intersects(g.codes, main))
            continue;
        g.selectedValue = 0;
        for (BundleOffer &s : g.subOffers) {
            s.selectedValue = 1;
            if (!intersects(s.codes, others))
                continue;
            s.selectedValue = 0;
            x.selected = s.id;
            // Survivors are collected as copies and put back after the loop, so the list being
            // walked is not altered.
            QList<BundleOffer> kept;
            for (BundleOffer o : s.subOffers) {
                if (!intersects(o.filters, allowed))
                    continue;
                const QString id = o.id.value_or(QString());
                o.selectedValue = others.contains(id) ? 0 : 1;
                // With others {"A", "B"} both offers are marked 0, but only "B" replaces the
                // sub-offer's id as the selection.
                if (!others.isEmpty() && id == others.last())
                    x.selected = id;
                kept.append(o);
            }
            chosenFirst(kept);
            s.subOffers = kept;
        }
        chosenFirst(g.subOffers);
    }
}

// `v` must not be empty, since the fallback takes its first element; applyInquiry ensures that.
// `x` points into the local `v`, so its edits reach the item only through the assignment to
// u.subItems at the end.
void applyToProductsOfMode(TopUpItem &u, const SubscriberInfo &sd, QList<TopUpItem> v)
{
    TopUpItem *x = nullptr;
    for (TopUpItem &p : v) {
        if (!p.bundles.isEmpty() && p.bundles.first().id && !p.allowOpenAmount) {
            x = &p;
            break;
        }
    }
    if (!x)
        x = &v.first();
    u.selected = x->item;
    x->selected = QString();

    // The subscriber's offers are split in two: ids among the main group codes of their mode are
    // main offers, the rest are others.
    const QStringList codes = allMainGroupCodes(sd.mode.value_or(unknownMode()));
    QStringList main;
    QStringList others;
    for (const BundleOffer &o : sd.offers) {
        const QString id = o.id.value_or(QString());
        (codes.contains(id) ? main : others).append(id);
    }
    x->lendAmount = sd.lendAmount;
    QList<BundleOffer> groups;
    for (const BundleOffer &o : x->bundles) {
        if (o.denAmount.value_or(0) > 0 && intersects(o.codes, main))
            groups.append(o);
    }
    // If no group has a positive amount and a main code, the original list stays, so the product
    // is not left without bundles.
    if (!groups.isEmpty())
        x->bundles = groups;
    markMainOffers(*x, main, others);
    u.subItems = v;
}

BundleOffer specificAmountOffer(const SubscriberInfo &sd)
{
    BundleOffer offer;
    offer.id = QString();
    offer.name = QStringLiteral("سداد مبلغ معين");
    offer.selectedValue = 1;
    // A missing or unreadable lowest amount becomes 0, while "500" gives 500 for both the amount
    // and the cost.
    bool ok = false;
    const double lowest = sd.lowestAmount.value_or(QString()).toDouble(&ok);
    offer.denAmount = ok ? lowest : 0.0;
    offer.cost = offer.denAmount;
    return offer;
}

// Keeps the products with the subscriber's mode code or the unspecified one. Offers and extra
// fields are then filled in on the first kept product only; the balance pass at the end is the one
// step that covers them all.
void applyToOpenProducts(TopUpItem &u, const SubscriberInfo &sd, const SubscriberInquiryResponse &, const QVariantMap &extras)
{
    const int mode = sd.mode ? sd.mode->code : -2;
    QList<TopUpItem> v;
    for (const TopUpItem &p : u.subItems) {
        if (p.mode.code == mode || p.mode.code == kModeUnspecified)
            v.append(p);
    }
    const QString item = extras.value(QStringLiteral("item")).toString();
    // The requested item becomes the selection only if a kept product carries it; otherwise the
    // earlier selection stands.
    if (extras.contains(QStringLiteral("item"))) {
        for (const TopUpItem &p : v) {
            if (p.item == item)
                u.selected = item;
        }
    }
    if (!v.isEmpty()) {
        TopUpItem &p = v.first();
        if (!sd.offers.isEmpty())
            p.bundles = sd.offers;
        if (sd.remain) {
            BundleOffer monthly;
            std::optional<QString> matchingId;
            // When the subscriber has no offers of their own, a bundle priced exactly at the
            // balance lends its id to the monthly offer. Otherwise the id is the balance as text,
            // so 1500 gives "1500.0". Testing sd.balance first stops a bundle without an amount
            // from matching a missing balance.
            if (sd.offers.isEmpty() && !p.bundles.isEmpty()) {
                for (const BundleOffer &o : p.bundles) {
                    if (sd.balance && o.denAmount == sd.balance) {
                        matchingId = o.id;
                        break;
                    }
                }
            }
            monthly.id = matchingId ? matchingId : std::optional<QString>(sd.balance ? decimalText(*sd.balance) : QString());
            monthly.name = QStringLiteral("الاشتراك الشهري");
            monthly.denAmount = sd.balance;
            monthly.cost = sd.balance;
            monthly.selectedValue = 0;
            QList<BundleOffer> offers = {monthly};
            if (p.allowOpenAmount)
                offers.append(specificAmountOffer(sd));
            // The product's bundles are replaced as a whole, and the monthly offer comes first so
            // that it is the one selected.
            p.bundles = offers;
            p.selected = p.bundles.first().id;
        } else {
            bool ok = false;
            const double lowest = sd.lowestAmount.value_or(QStringLiteral("0.0")).toDouble(&ok);
            // Here the free amount is added beside the existing bundles, and only for a positive
            // lowest amount; the "0.0" default therefore adds nothing.
            if (p.allowOpenAmount && ok && lowest > 0)
                p.bundles.append(specificAmountOffer(sd));
        }
        for (const char *key : {"sac", "rid"}) {
            const QString k = QString::fromLatin1(key);
            if (!extras.contains(k))
                continue;
            // The page's choice is written into the matching extra field as its selected value; a
            // key that the product does not have is ignored.
            for (QJsonObject &field : p.extraFields) {
                if (field.value(QStringLiteral("key")).toString() == k)
                    field.insert(QStringLiteral("selectedValue"), QJsonValue::fromVariant(extras.value(k)));
            }
        }
    }
    if (v.size() < 2) {
        v = v.isEmpty() ? QList<TopUpItem>() : QList<TopUpItem>{v.first()};
    } else {
        // With two or more products, each gets its first bundle equal to the balance chosen; the
        // break keeps a second bundle of the same price from being marked too.
        for (TopUpItem &p : v) {
            for (BundleOffer &o : p.bundles) {
                if (sd.balance && o.denAmount == sd.balance) {
                    o.selectedValue = 0;
                    p.selected = o.id;
                    break;
                }
            }
        }
    }
    u.subItems = v;
}

} // namespace

std::optional<QList<BundleCatalog>> readCatalogue(const QString &catalogueText)
{
    const std::optional<TopUpResponse> reply = TopUpResponse::read(catalogueText);
    if (!reply)
        return std::nullopt;
    return reply->extData;
}

void applyInquiry(std::optional<QList<BundleCatalog>> &catalogue, const QString &catalogueText, const Biller &biller,
                  const SubscriberInquiryResponse &reply, const QVariantMap &extras)
{
    if (!reply.sd)
        return;
    BundleCatalog *entry = reread(catalogue, catalogueText, biller);
    if (!entry)
        return;
    const SubscriberInfo &sd = *reply.sd;
    for (TopUpItem &u : entry->items) {
        QList<TopUpItem> v;
        for (const TopUpItem &p : u.subItems) {
            // A reply without a mode leaves `v` empty and so takes the open path below.
            if (sd.mode && p.mode == *sd.mode)
                v.append(p);
        }
        if (!v.isEmpty())
            applyToProductsOfMode(u, sd, v);
        else
            applyToOpenProducts(u, sd, reply, extras);
    }
}

void restoreCatalogSelection(std::optional<QList<BundleCatalog>> &catalogue, const QString &catalogueText,
                             const Biller &biller, const QVariantMap &values)
{
    if (!catalogue)
        return;
    if (biller.id != 42108 && biller.id != 1) {
        // Other billers take the fresh copy as it is, without the remembered region being carried
        // over. Unreadable text leaves the current catalogue in place.
        if (auto fresh = readCatalogue(catalogueText))
            catalogue = fresh;
        return;
    }
    BundleCatalog *entry = reread(catalogue, catalogueText, biller);
    if (!entry || !entry->region)
        return;
    for (TopUpItem &region : entry->items) {
        if (region.item != entry->region)
            continue;
        // The pointers lead into region.subItems and stay valid because nothing is added to or
        // removed from that list while they are used.
        QList<TopUpItem *> candidates;
        for (TopUpItem &p : region.subItems) {
            if (p.mode.code == kModeUnspecified)
                candidates.append(&p);
        }
        const QString item = values.value(QStringLiteral("item")).toString();
        if (values.contains(QStringLiteral("item"))) {
            for (const TopUpItem *p : candidates) {
                if (p->item == item)
                    region.selected = item;
            }
        }
        if (values.contains(QStringLiteral("sac")) && !candidates.isEmpty()) {
            for (QJsonObject &field : candidates.first()->extraFields) {
                if (field.value(QStringLiteral("key")).toString() == QLatin1String("sac"))
                    field.insert(QStringLiteral("selectedValue"), QJsonValue::fromVariant(values.value(QStringLiteral("sac"))));
            }
        }
        return;
    }
}

namespace {

// The electricity biller's default region (or its first), const or not.
template<typename Catalogue>
auto stationRegion(Catalogue &catalogue, const Biller &biller) -> decltype(&catalogue->first().items.first())
{
    // Both station functions take null to mean that there is no station to show or set.
    if (!catalogue || biller.id != 42108)
        return nullptr;
    auto *entry = catalogueEntryOf(*catalogue, biller);
    if (!entry || entry->items.isEmpty())
        return nullptr;
    // The remembered region wins; if none is remembered or none matches, the first item stands in
    // for it.
    for (auto &r : entry->items) {
        if (entry->region && r.item == entry->region)
            return &r;
    }
    return &entry->items.first();
}

} // namespace

bool showStation(std::optional<QList<BundleCatalog>> &catalogue, const Biller &biller, const QString &station)
{
    TopUpItem *region = stationRegion(catalogue, biller);
    if (!region || station.isEmpty())
        return false;
    // The selection changes only once the station is found among the region's products, so a false
    // result leaves it untouched.
    for (const TopUpItem &p : region->subItems) {
        if (p.item == station) {
            region->selected = station;
            return true;
        }
    }
    return false;
}

std::optional<QString> shownStation(const std::optional<QList<BundleCatalog>> &catalogue, const Biller &biller)
{
    const TopUpItem *region = stationRegion(catalogue, biller);
    if (!region)
        return std::nullopt;
    // An empty selection counts as none and falls through to the region's first product.
    if (region->selected && !region->selected->isEmpty())
        return region->selected;
    if (region->subItems.isEmpty() || !region->subItems.first().item || region->subItems.first().item->isEmpty())
        return std::nullopt;
    return region->subItems.first().item;
}

} // namespace zivra::bills
