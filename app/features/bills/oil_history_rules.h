#pragma once

// How a past oil payment shows on its history card.

#include "oil_records.h"

#include <QColor>
#include <QString>

namespace zivra::bills {

struct OilStatusBadge {
    bool shown = false; // none for a completed payment (status 2)
    QString text;       // "Failed", "Pending" or empty
    QString tone;       // "error", "warning" or "success"
};

OilStatusBadge oilStatusBadge(const std::optional<qint64> &status);
// The badge's colour: red, orange or green.
QColor oilBadgeColor(const OilStatusBadge &badge);
// The amount and the fee together as a plain decimal ("1005.0").
QString oilTotalText(const OilPaymentOrder &order);
// The amount's currency code, "YER" when absent.
QString oilCurrency(const OilPaymentOrder &order);

} // namespace zivra::bills
