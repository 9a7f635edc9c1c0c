#pragma once

// Rules of saved subscribers: the operator a mobile number is saved under,
// the number checks of the subscriber dialog, and the favourites sheet's
// list and search.

#include "biller_category.h"
#include "receipt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra::bills {

// The server's operator id of a mobile number in a banking unit, or none.
std::optional<QString> mobileOperatorCode(const QString &number, const QString &unit);

// A text key with the value its "%s0" stands for; an empty key is no message.
struct RuleMessage {
    QString key;
    QString argument;
    bool isEmpty() const { return key.isEmpty(); }
};

// The first rule the number breaks: required, length, then prefix.
RuleMessage checkSubscriberNumber(const QString &number, const BillerCategory &category);

// An entry of the favourites sheet: a registration, and whether it may be deleted.
struct FavouriteEntry {
    BillerRegistration registration;
    bool deletable = true;

    QString title() const;    // the nick name, else the number
    QString subtitle() const; // the number under a nick name, else empty
};

// The sheet's entries: for the category "mobile" (any case) and a known own
// phone number, "My number" first (not deletable).
QList<FavouriteEntry> favouriteEntries(const QList<BillerRegistration> &registrations, const QString &category,
                                       const QString &ownPhone, const QString &myNumberLabel);
// Entries whose nick name contains the text (any case), or, without a nick
// name, whose number contains it; all of them for an empty text.
QList<FavouriteEntry> searchFavourites(const QList<FavouriteEntry> &entries, const QString &text);

} // namespace zivra::bills

namespace zivra::bills {

// The registrations of a category type, else of the biller codes; all of
// them when neither is given (the category wins when both are).
QList<BillerRegistration> filterRegistrations(const QList<BillerRegistration> &registrations,
                                              const std::optional<QString> &categoryType, const QStringList &billerIds);

} // namespace zivra::bills
