#pragma once

// The catalogue records of the top-up switch: offers, products and one
// biller's catalogue, with their readers. Keys are spelled as the switch
// spells them ("extraFieLd" included).

#include "biller_catalog.h"
#include "switch_codes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra::bills {

// An offer, bundle or denomination; an offer group when it has sub-offers.
struct BundleOffer {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QDateTime> expiry;
    std::optional<double> denAmount;
    std::optional<double> cost;
    std::optional<QString> unit;
    std::optional<double> denQty;
    int selectedValue = 1; // 0 chosen, 1 not
    QStringList filters;
    QStringList codes;
    QStringList ids;
    QList<BundleOffer> subOffers;

    static BundleOffer fromJson(const QJsonValue &value);
    static QList<BundleOffer> listFromJson(const QJsonArray &list);
    QJsonObject toJson() const;
};

// A product of a biller, or a region group ("north"/"south") of products.
struct TopUpItem {
    TopUpActionCode action = paymentAction();
    Biller biller = undefinedBiller();
    SubscriberMode mode = unknownMode();
    std::optional<QString> item;
    std::optional<QString> itemName;
    std::optional<double> minAmount;
    std::optional<double> maxAmount;
    std::optional<double> lendAmount;
    std::optional<double> cost;
    std::optional<QString> costCurrency;
    QList<BundleOffer> bundles;
    std::optional<QString> selected;
    bool allowOpenAmount = false;
    QList<QJsonObject> extraFields;
    QJsonArray rawExtraFields;
    QString region = QStringLiteral("north");
    QList<TopUpItem> subItems;

    QJsonObject toJson() const;
};

// One biller's catalogue: up to two region groups, North first.
struct BundleCatalog {
    Biller biller = undefinedBiller();
    std::optional<QString> name;
    QList<TopUpItem> items;
    std::optional<QString> region; // the region shown first
};

// The catalogue reply.
struct TopUpResponse {
    std::optional<qint64> rc;
    std::optional<QString> msg;
    std::optional<QString> elpTime;
    std::optional<QList<BundleCatalog>> extData; // none when "ExtData" is absent or null

    // None when the text is not an object or a product breaks the rules
    // (no valid "ac", "mt" or "allowOpenAmount", a text "RC", a list element
    // that is not an object): such a catalogue is not used at all.
    static std::optional<TopUpResponse> read(const QString &text);
};

// Product codes of the south region.
bool isSouthProduct(const QString &code);

// A product of "scItems"; none when it breaks the rules above.
std::optional<TopUpItem> readProduct(const Biller &biller, const QJsonObject &map);
// One element of the catalogue's "ExtData"; none when a product breaks the rules.
std::optional<BundleCatalog> readCatalogueEntry(const QJsonObject &map);

// The Yemen Mobile offer tree of a product's offers for a subscriber mode:
// [group "1", group "2"], each with an "All" sub-group and one per tag.
QList<BundleOffer> yemenMobileOfferTree(const QList<BundleOffer> &offers, const SubscriberMode &mode);
// The switch package codes of both main groups for a mode (empty for
// modes other than pre- and post-paid).
QStringList mainGroupCodes(const QString &groupId, const SubscriberMode &mode);
QStringList allMainGroupCodes(const SubscriberMode &mode);
// The offer filters a subscriber's main package allows.
QStringList compatibleFilters(const QString &mainPackage);

// "name\n- label: value" lines of a JSON-object denDesc ("new" and "type"
// dropped, keys in their order); none for any other denDesc.
std::optional<QString> describeOffer(const std::optional<QString> &name, const std::optional<QString> &denDesc);

// The first catalogue entry of a biller, or none.
const BundleCatalog *catalogueEntryOf(const QList<BundleCatalog> &catalogue, const Biller &biller);
BundleCatalog *catalogueEntryOf(QList<BundleCatalog> &catalogue, const Biller &biller);

} // namespace zivra::bills
