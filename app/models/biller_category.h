#pragma once

// The billers of "payments/billers" with the subscriber-number rules the
// app attaches to each, and their registered billers.

#include "receipt.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

struct BillerCategory {
    std::optional<QString> id; // the server's biller identifier
    std::optional<QString> categoryType;
    std::optional<QString> description;
    std::optional<int> subscriberLength; // digits the subscriber number takes; none when no rule applies
    QStringList prefixes;                // allowed beginnings of the subscriber number
    bool isMobileEntry = false;
    QList<BillerRegistration> registeredBillers;
    bool expanded = false;

    static BillerCategory fromJson(const QJsonObject &obj);
    static QList<BillerCategory> listFromJson(const QJsonArray &list);
    // The built-in entry that stands for all mobile operators together.
    static BillerCategory mobileEntry();
    QJsonObject toJson() const; // "id", "categoryType", "description"
};

// Sets the subscriber length and prefixes of a biller by its category and id.
void applySubscriberRules(BillerCategory &biller);

// The bill list from the reply's billers: virtual cards other than
// MASTERCARD and all mobile billers dropped, the mobile entry appended, the
// subscriber rules applied, and only the unit's table billers kept.
QList<BillerCategory> prepareBillers(const QList<BillerCategory> &fromServer, const QString &targetEntity);

// Each biller receives the registrations of its id; the mobile entry those
// of its category "MOBILE".
void attachRegisteredBillers(QList<BillerCategory> &billers, const QList<BillerRegistration> &registrations);

// The registrations kept for a category type, else for a list of biller
// ids, else all.
QList<BillerRegistration> filterRegisteredBillers(const QList<BillerRegistration> &registrations,
                                                  const std::optional<QStringList> &billerIds,
                                                  const std::optional<QString> &categoryType);

} // namespace zivra
