#pragma once

// A text key with the value its "%s0" stands for; an empty key is no message.

#include <QString>

#include <optional>

namespace zivra::loans {

struct RuleMessage {
    QString key;
    QString argument;
    bool isEmpty() const { return key.isEmpty(); }
    bool operator==(const RuleMessage &) const = default;
};

inline const QString kRequiredKey = QStringLiteral("This field is required");

// The value of a text made of digits with at most one decimal point (and
// at least one digit); none for anything else.
std::optional<double> readDecimal(const QString &text);
// The shortest plain text of a value: "15000", "15000.5".
QString plainDecimal(double value);

} // namespace zivra::loans
