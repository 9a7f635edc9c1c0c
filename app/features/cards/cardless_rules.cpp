#include "cardless_rules.h"

#include "account_filters.h"
#include "formatting.h"

#include <QLocale>

namespace zivra::cards {

namespace {

// Grouped digits and up to three decimals, without trailing zeros.
QString cardlessNumber(double value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString textOrEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

QString joinedParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QLatin1Char(' '));
}

} // namespace

QList<Account> cardlessAccounts(const QList<Account> &accounts)
{
    QList<Account> out;
    for (const Account &account : accounts) {
        if (account.id && isActiveCashAccount(account) && offersCardless(account))
            out.append(account);
    }
    return out;
}

QString accountChoiceName(const Account &account)
{
    if (account.accountNickname && !account.accountNickname->isEmpty())
        return *account.accountNickname;
    if (account.id && account.id->label && !account.id->label->isEmpty())
        return *account.id->label;
    return account.id ? account.id->displayText() : QString();
}

QString accountChoiceCurrency(const Account &account)
{
    return account.id ? accountCurrency(*account.id) : QString();
}

QVariantMap accountChoiceRow(const Account &account)
{
    QVariantMap row{{QStringLiteral("label"), accountChoiceName(account)},
                    {QStringLiteral("accountNumber"), account.id ? textOrEmpty(account.id->value) : QString()},
                    {QStringLiteral("currency"), accountChoiceCurrency(account)}};
    if (account.availableBalance && account.availableBalance->amount)
        row.insert(QStringLiteral("balance"), *account.availableBalance->amount);
    return row;
}

QString cardlessTitleKey(const QString &routeType)
{
    return routeType == QLatin1String("other") ? QStringLiteral("Transfer to ATM") : QStringLiteral("Cardless");
}

qint64 typedAmount(const QString &text)
{
    bool whole = false;
    const qint64 value = text.toLongLong(&whole);
    return whole ? value : 0;
}

CardlessWithdrawal cardlessOrder(const CardlessEntries &entries, const Account &account)
{
    CardlessWithdrawal order;
    CurrencyAmount amount;
    amount.amount = double(typedAmount(entries.amount));
    amount.currency = accountChoiceCurrency(account);
    order.amount = amount;
    if (entries.kind == CardLessType::other) {
        order.receiverPhone = entries.phone;
        PersonName name;
        name.first = entries.name.value(0);
        name.second = entries.name.value(1);
        name.third = entries.name.value(2);
        name.last = entries.name.value(3);
        order.receiverName = name;
    }
    if (account.id) {
        AccountId id;
        id.displayValue = account.id->displayValue;
        id.value = account.id->value;
        order.debitAccountId = id;
    }
    if (!entries.note.isEmpty())
        order.note = entries.note;
    return order;
}

QString cardlessKindSubtitle(const CardlessEntries &entries, const TextOf &tr)
{
    QString text = tr(enumText(entries.kind)) + QLatin1Char(' ');
    if (entries.kind == CardLessType::other && !entries.name.value(0).isEmpty()) {
        text += QLatin1Char('(') + tr(QStringLiteral("Receiver")) + QStringLiteral(" : ") + entries.name.join(QLatin1Char(' '))
            + QStringLiteral(" - ") + tr(QStringLiteral("Phone")) + QStringLiteral(" : ") + entries.phone + QLatin1Char(')');
    }
    return text;
}

QStringList receiverErrors(const CardlessEntries &entries)
{
    const QString required = QStringLiteral("This field is required");
    QStringList errors;
    errors.append(entries.phone.isEmpty()       ? required
                      : entries.phone.size() != 9 ? QStringLiteral("Phone number must be 9 digits")
                                                  : QString());
    for (int i = 0; i < 4; ++i)
        errors.append(entries.name.value(i).trimmed().isEmpty() ? required : QString());
    return errors;
}

QString cardlessCodeText(const std::optional<QString> &otp, bool revealed)
{
    if (!otp || otp->isEmpty())
        return QString();
    // A fixed width: the hidden code does not tell its length.
    return revealed ? *otp : QStringLiteral("••••••");
}

QVariantMap cardlessHistoryCard(const CardlessWithdrawal &entry, const std::optional<UserProfile> &profile,
                                bool revealed, const TextOf &tr)
{
    const double amount = entry.amount && entry.amount->amount ? *entry.amount->amount : 0.0;
    const QString currency = entry.amount && !entry.amount->currency.isEmpty() ? entry.amount->currency
                                                                               : QStringLiteral("YER");
    QString receiver;
    if (entry.receiverName && entry.receiverName->first && !entry.receiverName->first->isEmpty())
        receiver = joinedParts({textOrEmpty(entry.receiverName->first), textOrEmpty(entry.receiverName->last)});
    else if (profile)
        receiver = joinedParts({textOrEmpty(profile->firstName), textOrEmpty(profile->lastName)});
    QString phone = textOrEmpty(entry.receiverPhone);
    if (!entry.receiverPhone && profile) {
        phone = profile->phoneNumber && profile->phoneNumber->value ? *profile->phoneNumber->value
                                                                    : textOrEmpty(profile->phone);
    }
    return {
        {QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ") + cardlessNumber(amount)
                                       + QLatin1Char(' ') + tr(currency)},
        {QStringLiteral("expiry"), entry.expiryDate ? tr(QStringLiteral("Expired In")) + QStringLiteral(": ")
                                                          + formatTime12h(*entry.expiryDate)
                                                    : QString()},
        {QStringLiteral("reference"), textOrEmpty(entry.referenceId)},
        {QStringLiteral("code"), cardlessCodeText(entry.otp, revealed)},
        {QStringLiteral("hasCode"), entry.otp.has_value() && !entry.otp->isEmpty()},
        {QStringLiteral("receiver"), receiver},
        {QStringLiteral("phone"), phone},
    };
}

} // namespace zivra::cards
