#pragma once

// Payment-card brands recognised from the leading digits of a card number.

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace zivra {

struct CardBrand {
    QString name;
    QRegularExpression prefix; // matched at the very start of the digits

    bool matches(const QString &digits) const;
};

// The brands in detection order: the first that matches wins.
const QList<CardBrand> &cardBrands();

// The brand name of a number typed with any separators; "Unknown" when no
// brand matches, the number has no digits or is the word "null".
QString cardBrandName(const QString &number);

} // namespace zivra
