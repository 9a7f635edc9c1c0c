/*
 * Splits a balance into counts of fixed bar sizes and turns the counts into one flat list for
 * display. goldBarLevels picks the size table by karat; levelsOf counts from the largest size
 * down, then emits from the smallest up, each size entry followed by its slots. Only size entries
 * carry isBadge, and homeGoldBars relies on that flag to pick them out of the list again.
 */
#include "gold_bars.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zivra::gold {

namespace {

constexpr int kSlotsPerRow = 8;
constexpr double kTolerance = 1e-9;

// Counting uses amount and the name uses labelNumber, so the 32-ounce bar can read "1000 Gram". A
// perNextSize of 0 marks the largest size, the one that may get overflow rows.
struct BarSize {
    int id;
    double amount;
    double labelNumber;
    const char *unitKey;
    int perNextSize;
};

// The largest 24-karat bar is the kilogram bar: 32 ounces, labelled in grams.
constexpr std::array<BarSize, 4> kOunceBars{{{1, 1, 1, "24G", 8}, {2, 8, 8, "24G", 2}, {3, 16, 16, "24G", 2},
                                             {4, 32, 1000, "Gram", 0}}};
constexpr std::array<BarSize, 6> kGramBars{{{1, 1, 1, "Gram", 8}, {2, 8, 8, "Gram", 5}, {3, 40, 40, "Gram", 5},
                                            {4, 200, 200, "Gram", 3}, {5, 500, 500, "Gram", 2},
                                            {6, 1000, 1000, "Gram", 0}}};

QList<GoldBar> slotsOf(const QString &karat, const GoldBar &bar)
{
    QList<GoldBar> slotRow;
    for (int position = 1; position <= kSlotsPerRow; ++position) {
        GoldBar slot;
        slot.amount = bar.amount;
        slot.perNextSize = kSlotsPerRow;
        // Filled pictures come first, then outlines up to the number that makes the next size. One
        // bar with perNextSize 2 gives one filled slot, one outline and six without a picture; a
        // count of 0 leaves all eight without one.
        if (position <= bar.count)
            slot.image = goldBarImage(karat, bar.id, false);
        else if (bar.count != 0 && position <= bar.perNextSize)
            slot.image = goldBarImage(karat, bar.id, true);
        slotRow.append(slot);
    }
    return slotRow;
}

template <std::size_t N>
QList<GoldBar> levelsOf(const std::array<BarSize, N> &table, const QString &karat, double balance,
                        const Translate &translate)
{
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    std::array<int, N> counts{};
    double rest = balance;
    for (std::size_t i = N; i-- > 0;) {
        // A balance converted to ounces (grams / 31.1) may fall a hair short
        // of a whole bar: a whole bar it stays.
        if (rest + kTolerance >= table[i].amount) {
            // 45 ounces give one 32, no 16, one 8 and five 1. The tolerance can count a bar
            // slightly larger than what is left, so the next line stops the rest at 0.
            counts[i] = int(std::floor(rest / table[i].amount + kTolerance));
            rest = std::max(0.0, rest - counts[i] * table[i].amount);
        }
    }
    QList<GoldBar> out;
    for (std::size_t i = 0; i < N; ++i) {
        GoldBar bar;
        bar.id = QString::number(table[i].id);
        bar.name = QString::number(table[i].labelNumber) + QLatin1Char(' ') + tr(QString::fromLatin1(table[i].unitKey));
        bar.image = goldBarImage(karat, bar.id, false);
        bar.amount = table[i].amount;
        bar.isBadge = true;
        bar.perNextSize = table[i].perNextSize;
        bar.count = counts[i];
        bar.levelSlots = slotsOf(karat, bar);
        out.append(bar);
        out.append(bar.levelSlots);
        // Every further eight bars of the largest size take a row of their own.
        int beyond = bar.perNextSize == 0 ? bar.count - kSlotsPerRow : 0;
        // With 20 bars of the largest size the first row shows 8, then come entries with counts 12
        // and 4: each holds the bars still left, of which slotsOf draws at most eight.
        while (beyond > 0) {
            GoldBar overflow;
            overflow.id = bar.id;
            overflow.amount = bar.amount;
            overflow.count = beyond;
            overflow.levelSlots = slotsOf(karat, overflow);
            out.append(overflow);
            out.append(overflow.levelSlots);
            beyond -= kSlotsPerRow;
        }
    }
    return out;
}

} // namespace

QString goldBarImage(const QString &karat, const QString &id, bool outline)
{
    return QStringLiteral("assets/images/golds/b") + karat + QStringLiteral("/b") + id
        + (outline ? QStringLiteral("o.svg") : QStringLiteral(".svg"));
}

QList<GoldBar> goldBarLevels(const QString &karat, double balance, const Translate &translate)
{
    if (karat == QLatin1String("24G"))
        return levelsOf(kOunceBars, karat, balance, translate);
    return levelsOf(kGramBars, karat, balance, translate);
}

QList<GoldBar> homeGoldBars(const QList<GoldBar> &levels)
{
    QList<GoldBar> held;
    QList<GoldBar> outlines;
    for (const GoldBar &bar : levels) {
        if (!bar.isBadge)
            continue;
        if (bar.count != 0) {
            held.append(bar);
        } else {
            // "b1.svg" becomes "b1o.svg", the same name goldBarImage builds for an outline.
            GoldBar outline = bar;
            if (outline.image && outline.image->endsWith(QLatin1String(".svg")))
                outline.image = outline.image->chopped(4) + QStringLiteral("o.svg");
            outlines.append(outline);
        }
    }
    return held.isEmpty() ? outlines : held;
}

} // namespace zivra::gold
