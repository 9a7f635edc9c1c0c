#pragma once

// Records of the branch and ATM locator, the customer's registered devices
// and the card pages.

#include "account_summary.h"
#include "card.h"
#include "service_request.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zivra {

// One choice of the locator's service, city and district filters.
struct LocatorOption {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> latitude;  // the value's text read as a number
    std::optional<double> longitude;
    std::optional<double> mapsZoom;  // "maps_zoom"

    static LocatorOption fromJson(const QJsonObject &obj);
    static QList<LocatorOption> listFromJson(const QJsonArray &list);
    QJsonObject toJson() const; // all five keys
};

// One branch, ATM or agent on the map: the location and what its info
// window shows.
struct LocatorEntry {
    BranchLocation location; // id, name, kind as type, position
    QString address;
    QString phones; // the present, non-empty phone numbers joined with " , "
    std::optional<double> zoom;

    QString contactText() const; // address and phones joined with ","
};

// Service 4 is "ATM", 3 "BANK", 2 "WU", any other none.
std::optional<QString> locatorKind(qint64 serviceId);
// "assets/images/icons/atm.png", "bank.png", "wu.png" for services 4, 3
// and 2; empty (the map's plain marker) for any other.
QString locatorIconPath(qint64 serviceId);
LocatorEntry readLocatorEntry(const QJsonObject &entry, qint64 serviceId);

struct LocatorMarker {
    QString id;
    double latitude = 0;
    double longitude = 0;
    QString title;
    QString text;
    QString iconPath;
};
// The marker of an entry that has both coordinates, latitude clamped to
// -90..90 and longitude wrapped into -180..180; none without them.
std::optional<LocatorMarker> markerForLocation(const LocatorEntry &entry, const QString &iconPath);
// One marker per entry that has both coordinates.
QList<LocatorMarker> locatorMarkers(const QList<LocatorEntry> &entries, qint64 serviceId);

// One device of the customer ("devices" of "switch/device").
struct RegisteredDevice {
    std::optional<qint64> id;
    std::optional<QString> deviceKey;
    std::optional<DeviceInfo> terminal;
    std::optional<QDateTime> date;

    static RegisteredDevice fromJson(const QJsonObject &obj);
    static QList<RegisteredDevice> listFromJson(const QJsonArray &list);
    QJsonObject toJson() const; // set keys only
};

// Body of the wallet transactions.
struct CardTransactionRequest {
    QString sourceCardNumber;
    QString transactionType;
    std::optional<double> amount;
    std::optional<QString> currency;
    std::optional<QString> sourceExpiryDate;
    std::optional<QString> sourceCVV;
    std::optional<QString> destCardNumber;
    std::optional<QString> remarks;
    std::optional<QString> msisdn;
    std::optional<QString> fromdate;
    std::optional<QString> todate;

    QJsonObject toJson() const;
};

// The tile pattern of a card's action grid as (main-axis, cross-axis) cells,
// from how many of create, reload and history the card offers.
QList<QPair<int, int>> buildCardActions(const std::optional<QList<std::optional<CardFunctions>>> &functions);

// The card whose number, as text, equals the route's card number.
std::optional<Card> findCardByNumber(const QList<Card> &cards, const QString &cardNumber);
bool cardHasFunction(const Card &card, CardFunctions function);

} // namespace zivra
