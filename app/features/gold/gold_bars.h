// A gold balance shown as physical bars: how many bars of each size it
// makes, and each size's row of up to eight picture slots.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zivra::gold {

struct GoldBar {
    QString id;                  // "1" (smallest) upward; none on a slot
    QString name;                // "1 Gram" and the like; none on a slot
    std::optional<QString> image; // asset path; none on an empty slot
    double amount = 0;           // the bar's weight in the balance's unit
    bool isBadge = false;        // a bar size, not a slot
    int perNextSize = 0;         // bars of this size that make the next; 0 for the largest
    int count = 0;               // bars of this size in the balance
    QList<GoldBar> levelSlots; // the row of picture slots ("slots" is a Qt keyword)

    bool operator==(const GoldBar &) const = default;
};

using Translate = std::function<QString(const QString &)>;

// The filled and the outline picture of a size of a karat.
QString goldBarImage(const QString &karat, const QString &id, bool outline);

// The sizes of the karat ("24G" in troy ounces, any other in grams), the
// balance split greedily from the largest, smallest size first; each size
// followed by its eight slots, and the largest size's bars beyond eight by
// further rows of their own (an overflow entry and its slots).
QList<GoldBar> goldBarLevels(const QString &karat, double balance, const Translate &translate);

// The markers of the gold home: the sizes with at least one bar, or, with
// none, every size in its outline picture.
QList<GoldBar> homeGoldBars(const QList<GoldBar> &levels);

} // namespace zivra::gold
