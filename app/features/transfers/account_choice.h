// An account field of a form: the accounts it offers and the one chosen,
// as the tiles, the row and the label the form shows.
#pragma once

#include "account.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

namespace zivra::transfers {

// An account as the form's tiles show it: label, number, raw value,
// balance, currency.
QVariantMap accountTile(const Account &account);

// The tiles of the accounts, in order.
QVariantList accountTiles(const QList<Account> &accounts);

struct AccountChoice
{
    QList<Account> offered;
    // An empty account while none is chosen.
    Account chosen;

    QVariantList tiles() const { return accountTiles(offered); }
    // The chosen account's row among those offered (by its number); -1 when
    // none is chosen or it is not offered.
    int index() const;
    // The chosen account's tile label; "" while none is chosen.
    QString label() const;
    bool hasChoice() const;
};

} // namespace zivra::transfers
