/*
 * Plain value types filled by their static fromJson readers and written back by toJson. Nearly
 * every field is optional, so a value the server left out stays distinct from zero, false or empty
 * text. The totals map does the same by having no entry for a missing key.
 */
#pragma once

// Per-account-type totals of the "summary" member, and the bank's branch
// locations.

#include "identifiers.h"
#include "user_profile.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace zivra {

struct AccountTypeSummary {
    std::optional<QString> accountType;
    std::optional<AccountId> party;
    std::optional<QString> partyName;
    std::optional<qint64> count;
    // The server's totals by key ("totalAvailableBalance", ...); only the
    // keys of totalKeys() are read.
    QMap<QString, CurrencyAmount> totals;

    static const QStringList &totalKeys();
    // Looks up one total by its server key; nullopt when there is none.
    std::optional<CurrencyAmount> total(const QString &key) const;

    static AccountTypeSummary fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct AccountSummary {
    // Absent and empty differ: only an absent list is left out of the JSON.
    std::optional<QList<AccountTypeSummary>> items;

    static AccountSummary fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct GeoCoordinate {
    std::optional<double> latitude;
    std::optional<double> longitude;

    static GeoCoordinate fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct BranchLocation {
    std::optional<qint64> version;
    std::optional<bool> generatedPackageId;
    std::optional<qint64> auditSequence;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<double> radius;
    std::optional<GeoCoordinate> geoCoordinate;
    // Taken from the branch itself, else from its nested "branchAddress".
    std::optional<PostalAddress> postalAddress;
    std::optional<double> distanceFromUser;

    static BranchLocation fromJson(const QJsonObject &obj);
    static std::optional<QList<BranchLocation>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

} // namespace zivra
