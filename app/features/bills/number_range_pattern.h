#pragma once

// The amount-range validation of the per-service forms: the kit's
// NumberRangeRegex, anchored.

#include <QString>

#include <optional>

namespace zivra::bills {

// Accepts the whole numbers from minimum to maximum with an optional
// fraction that keeps the amount in range; the empty text (which accepts
// everything) when a bound is missing or not finite. Bounds are truncated
// toward zero and swapped when the maximum is below the minimum.
QString numberRangePattern(std::optional<double> maximum, std::optional<double> minimum);

// The message of a range validation: "Minimum amount" min "Maximum amount"
// max, each bound as the number formatter writes rials ("500,000").
QString rangeMessage(std::optional<double> minimum, std::optional<double> maximum,
                     const QString &minimumLabel, const QString &maximumLabel);
// The shortest decimal text of a number, whole numbers keeping ".0"; "null" for none.
QString amountText(std::optional<double> value);
// An amount in rials as the number formatter writes it ("1,750.50", "100"); "null" for none.
QString billAmountText(std::optional<double> value);

} // namespace zivra::bills
