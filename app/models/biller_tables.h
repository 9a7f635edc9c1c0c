#pragma once

// Fixed biller tables: the bank's numeric biller codes to the server's biller
// identifiers per banking unit, and biller identifiers to bill categories.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zivra {

inline constexpr const char *kConventionalUnit = "RURE_BU";
inline constexpr const char *kIslamicUnit = "RURE_IBU";

// (code, biller identifier) rows of a unit, in table order. Any unit other
// than the Islamic one uses the conventional table, the default unit.
const QList<QPair<QString, QString>> &billerCodeTable(const QString &targetEntity);

// The biller identifier of a code with an optional suffix ("south"), or none
// when the unit's table lacks it.
std::optional<QString> billerIdentifier(const QString &targetEntity, const QString &code,
                                        const QString &suffix = QString());

// The bill category of a biller identifier; exact and case-sensitive.
std::optional<QString> billerCategoryOf(const std::optional<QString> &billerCode);

} // namespace zivra
