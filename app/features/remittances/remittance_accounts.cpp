/*
 * Picks which of the customer's accounts a remittance may use and turns them into the maps the
 * form tiles read. The list functions keep the order they are given and hold no state between
 * calls. When creditAccountsFor finds nothing, canOpenAccountIn supplies the offerToOpen answer
 * that missingAccountText words.
 */
#include "remittance_accounts.h"

#include "account_filters.h"
#include "digit_formatters.h"

#include <QRegularExpression>

namespace zivra::remittances {

QString numberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

QString accountLabel(const Account &account)
{
    if (account.accountNickname && !account.accountNickname->isEmpty())
        return *account.accountNickname;
    // An account without an id gets a blank one, so the label still comes from displayText(). An
    // empty label counts as missing, like an empty nickname.
    const AccountId id = account.id.value_or(AccountId());
    return id.label && !id.label->isEmpty() ? *id.label : id.displayText();
}

QVariantMap accountTile(const Account &account)
{
    QVariantMap tile;
    const AccountId id = account.id.value_or(AccountId());
    tile.insert(QStringLiteral("label"), accountLabel(account));
    tile.insert(QStringLiteral("number"), id.displayText());
    tile.insert(QStringLiteral("value"), id.value.value_or(QString()));
    // The account's own available balance wins over the one in its id. A balance without an amount
    // becomes an invalid QVariant, which keeps "unknown" apart from zero.
    const std::optional<CurrencyAmount> balance = account.availableBalance ? account.availableBalance : id.balance;
    tile.insert(QStringLiteral("balance"), balance && balance->amount ? QVariant(*balance->amount) : QVariant());
    tile.insert(QStringLiteral("currency"), accountCurrencyCode(account));
    return tile;
}

QVariantList accountTiles(const QList<Account> &accounts)
{
    QVariantList tiles;
    for (const Account &account : accounts)
        tiles.append(accountTile(account));
    return tiles;
}

QList<Account> davelSendAccounts(const QList<Account> &accounts)
{
    QList<Account> out;
    for (const Account &account : accounts) {
        if (isActiveCashAccount(account) && account.hasService(AccountService::dvl))
            out.append(account);
    }
    return out;
}

QList<Account> creditAccountsFor(const QList<Account> &accounts, const QString &currency, bool north)
{
    QList<Account> out;
    for (const Account &account : accounts) {
        // An account without a currency code compares as an empty string, so it cannot match a
        // real currency.
        if (!isActiveCashAccount(account) || account.currencyCode.value_or(QString()) != currency)
            continue;
        // With YER and north true, an account outside the north is dropped; a USD account passes
        // whatever its area.
        if (currency == QLatin1String("YER") && isNorthAccount(account) != north)
            continue;
        out.append(account);
    }
    return out;
}

bool canOpenAccountIn(const QList<Account> &accounts, const QString &currency)
{
    for (const Account &account : accounts) {
        if (!isActiveCashAccount(account) || account.currencyCode.value_or(QString()) == currency)
            continue;
        // Accounts already in the currency were skipped above; a missing openCurrencies list
        // counts as offering nothing.
        for (const CurrencyInfo &open : account.openCurrencies.value_or(QList<CurrencyInfo>())) {
            if (open.code == currency)
                return true;
        }
    }
    return false;
}

QString missingAccountText(const QString &currency, bool offerToOpen, const std::function<QString(QString)> &tr)
{
    // For USD, before translation, the second line reads " Required [USD]", its leading space
    // coming from the "\n " separator.
    QString text = tr(QStringLiteral("You don't have the correct account type to complete this process!")) + QStringLiteral("\n ")
        + tr(QStringLiteral("Required")) + QStringLiteral(" [") + currency + QLatin1Char(']');
    if (offerToOpen)
        text += QLatin1Char('\n') + tr(QStringLiteral("Do you want to open now?"));
    return text;
}


} // namespace zivra::remittances
