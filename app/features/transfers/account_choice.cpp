/*
 * Turns accounts into the maps a form draws and answers which offered account is chosen. The
 * choice is held as a whole account, not as a row, so index() looks it up by number on each call
 * and still fits after the offered list is replaced.
 */
#include "account_choice.h"

#include "transfer_rules.h"

#include "account_filters.h"

namespace zivra::transfers {

namespace {

QString numberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

} // namespace

QVariantMap accountTile(const Account &account)
{
    QVariantMap tile;
    const AccountId id = account.id.value_or(AccountId());
    tile.insert(QStringLiteral("label"), id.label ? *id.label : id.displayText());
    tile.insert(QStringLiteral("number"), id.displayText());
    // The raw number, never shown: what a tile stands for.
    tile.insert(QStringLiteral("value"), id.value.value_or(QString()));
    // The id's balance stands in only when the account has no available balance at all; without an
    // amount the tile's balance is a null variant.
    const std::optional<CurrencyAmount> balance = account.availableBalance ? account.availableBalance : id.balance;
    tile.insert(QStringLiteral("balance"), balance && balance->amount ? QVariant(*balance->amount) : QVariant());
    tile.insert(QStringLiteral("currency"), accountCurrencyCode(account));
    return tile;
}

QVariantList accountTiles(const QList<Account> &accounts)
{
    QVariantList list;
    for (const Account &account : accounts)
        list.append(accountTile(account));
    return list;
}

int AccountChoice::index() const
{
    const QString number = numberOf(chosen);
    // Without this check an empty choice would match an offered account that has no number.
    if (number.isEmpty())
        return -1;
    for (int i = 0; i < offered.size(); ++i) {
        if (numberOf(offered.at(i)) == number)
            return i;
    }
    return -1;
}

QString AccountChoice::label() const
{
    return hasChoice() ? accountTile(chosen).value(QStringLiteral("label")).toString() : QString();
}

bool AccountChoice::hasChoice() const
{
    return !isEmptyAccount(chosen);
}

} // namespace zivra::transfers
