// The accounts the remittance forms offer, and how their tiles show them.
#pragma once

#include "account.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::remittances {

// An account as the forms' tiles show it: label, number, raw value,
// balance, currency.
QVariantMap accountTile(const Account &account);
QVariantList accountTiles(const QList<Account> &accounts);
QString numberOf(const Account &account);
// The tile label: the nickname, else the number's display text.
QString accountLabel(const Account &account);

// The Davel send: active cash accounts that offer the Davel service (either
// spelling of its code).
QList<Account> davelSendAccounts(const QList<Account> &accounts);

// Where money of a currency may be credited: active cash accounts of that
// currency; rials only within their area (`north`: whether the money is
// paid in a northern area).
QList<Account> creditAccountsFor(const QList<Account> &accounts, const QString &currency, bool north);

// Whether some active cash account of another currency could open an
// account in this one (the missing-account dialog then offers to).
bool canOpenAccountIn(const QList<Account> &accounts, const QString &currency);

// The missing-account text: the required currency and, when an account can
// be opened in it, the question (translated keys, `tr` translates).
QString missingAccountText(const QString &currency, bool offerToOpen, const std::function<QString(QString)> &tr);

} // namespace zivra::remittances
