// The cardless pages' rules: which accounts may pay a cardless order, the
// order the form sends, the texts of the form's steps and what a history
// entry shows.
#pragma once

#include "account.h"
#include "cardless.h"
#include "enumerations.h"
#include "user_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zivra::cards {

using TextOf = std::function<QString(const QString &key)>;

// Active cash accounts that offer cardless withdrawal ("cl"), in the
// order given.
QList<Account> cardlessAccounts(const QList<Account> &accounts);
// A choice's name: its nickname, else its number as shown.
QString accountChoiceName(const Account &account);
// The currency of a choice, from its number.
QString accountChoiceCurrency(const Account &account);
// {label, accountNumber, balance (absent when the account has none), currency}.
QVariantMap accountChoiceRow(const Account &account);

// The page title of a route type: "other" orders for another person.
QString cardlessTitleKey(const QString &routeType);

// What the customer typed into the form.
struct CardlessEntries
{
    CardLessType kind = CardLessType::self;
    QString phone;
    QStringList name{QString(), QString(), QString(), QString()}; // first, second, third, last
    QString amount;
    QString note;
};

// The order the form sends from an account: the receiver only for
// another person, the note null when empty.
CardlessWithdrawal cardlessOrder(const CardlessEntries &entries, const Account &account);
// The typed amount as a whole number; 0 when it is none.
qint64 typedAmount(const QString &text);

// Step 0's subtitle: the kind, then for another person his name and phone
// once a first name is there.
QString cardlessKindSubtitle(const CardlessEntries &entries, const TextOf &tr);
// The receiver fields' messages (text keys; empty when fine): phone, then
// the four name parts.
QStringList receiverErrors(const CardlessEntries &entries);

// The code the receiver types at the ATM, hidden until the customer taps it.
QString cardlessCodeText(const std::optional<QString> &otp, bool revealed);

// One history entry as its card shows it: amount, expiry time, reference,
// code (masked unless revealed), receiver name and phone (the customer's
// own for an order of his own).
QVariantMap cardlessHistoryCard(const CardlessWithdrawal &entry, const std::optional<UserProfile> &profile,
                                bool revealed, const TextOf &tr);

} // namespace zivra::cards
