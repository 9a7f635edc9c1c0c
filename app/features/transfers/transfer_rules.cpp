/*
 * Pure functions over accounts, kind words and transfer records; they keep no state and return new
 * values, leaving their inputs untouched. Account predicates decide who may send, and the choice
 * functions filter a list against the chosen debit account, keeping its order. The kind functions
 * turn the route's strings into a form, a title and a history filter. The rest builds notes,
 * receipt titles and totals, with absent optional fields read as empty text or zero.
 */
#include "transfer_rules.h"

#include "account_filters.h"

namespace zivra::transfers {

namespace {

// Compared both with an account's currency field and with the code inside its number. Its three
// letters fill the three-character gap that domesticRialSide cuts.
const QLatin1String kRial("YER");

} // namespace

QString cutNote(const QString &note)
{
    return note.size() > kNoteLimit ? note.left(kNoteLimit) : note;
}

bool isInternalDebitAccount(const Account &account)
{
    return isActiveCashAccount(account) && offersInternalTransfer(account);
}

QList<Account> internalCreditChoices(const QList<Account> &accounts, const Account &debit)
{
    QList<Account> choices;
    for (const Account &account : accounts) {
        if (isCashOutAccount(account) && sameRialRegion(account, debit))
            choices.append(account);
    }
    return choices;
}

// One pass sorts the accounts into three lists that are joined at the end, which keeps the given
// order within each rank. For a payee number in YER, the accounts [USD, YER, payee's own] come
// back as [payee's own, YER, USD].
QList<Account> rankForPayee(const QList<Account> &accounts, const QString &payeeNumber)
{
    AccountId payeeId;
    payeeId.value = payeeNumber;
    const QString currency = accountCurrency(payeeId);
    QList<Account> own, sameCurrency, others;
    for (const Account &account : accounts) {
        const QString number = account.id ? account.id->value.value_or(QString()) : QString();
        // An empty payee number must not match accounts that lack a number, as both read as an
        // empty string here.
        if (!payeeNumber.isEmpty() && number == payeeNumber)
            own.append(account);
        else if (account.id && !currency.isEmpty() && accountCurrency(*account.id) == currency)
            sameCurrency.append(account);
        else
            others.append(account);
    }
    return own + sameCurrency + others;
}

bool isEmptyAccount(const Account &account)
{
    return !account.id || account.id->value.value_or(QString()).isEmpty();
}

QString transferPageKind(const QString &type, const QString &code)
{
    return code.isEmpty() ? type : QStringLiteral("domestic");
}

// Shares its Internal fallback with transferPageTitle, so an unknown word gets a form and a title
// that agree.
TransferKind transferFormKind(const QString &kindWord)
{
    return transferKindNamed(kindWord).value_or(TransferKind::Internal);
}

QString transferPageTitle(const QString &kindWord)
{
    const std::optional<TransferKind> kind = transferKindNamed(kindWord);
    switch (kind.value_or(TransferKind::Internal)) {
    case TransferKind::Self:
        return QStringLiteral("Self Transfer");
    case TransferKind::Domestic:
        return QStringLiteral("Tulnet");
    case TransferKind::External:
        return QStringLiteral("Pay for purchases");
    case TransferKind::Internal:
        break;
    }
    return QStringLiteral("Money Transfer");
}

// Unlike the form and the title, an unknown word does not fall back to Internal here; it goes into
// the filter unchanged.
QString historyTransferType(const QString &kindWord)
{
    const std::optional<TransferKind> kind = transferKindNamed(kindWord);
    return kind ? paymentTypeOf(*kind) : kindWord;
}

QString transferReceiptTitle(const TransferRecord &record, const std::function<QString(const QString &)> &translate)
{
    // The trailing space separates the type from the bank part, and stays at the end when there is
    // no bank code.
    QString title = translate(QStringLiteral("Funds transfer")) + QStringLiteral(" (")
        + translate(record.type.value_or(QString())) + QStringLiteral(") ");
    if (record.bankCode && !record.bankCode->isEmpty())
        title += translate(QStringLiteral("through")) + QStringLiteral(" (") + translate(*record.bankCode) + QLatin1Char(')');
    return title;
}

// An amount of 100 with a fee of 2.5 gives 102.5. Without an amount the total is the fee alone and
// the currency keeps its default; the fee's own currency is not looked at.
CurrencyAmount transferTotal(const TransferRecord &record)
{
    CurrencyAmount total;
    if (record.amount)
        total.currency = record.amount->currency.isEmpty() ? QString(kRial) : record.amount->currency;
    const double fee = record.fee ? record.fee->amount.value_or(0.0) : 0.0;
    total.amount = (record.amount ? record.amount->amount.value_or(0.0) : 0.0) + fee;
    return total;
}

bool isSelfSourceAccount(const Account &account)
{
    return isActiveCashAccount(account) && offersSelfTransfer(account);
}

QList<Account> selfCreditChoices(const QList<Account> &sources, const Account &debit)
{
    QList<Account> choices;
    const QString debitNumber = debit.id ? debit.id->value.value_or(QString()) : QString();
    for (const Account &account : sources) {
        // Besides the debit account, this drops accounts without an identifier, which the
        // dereference below relies on.
        if (!account.id || account.id->value.value_or(QString()) == debitNumber)
            continue;
        // With a YER debit account in the north, a northern YER account passes here, a southern
        // one fails both tests, and a USD account passes the second test from either half.
        const bool rialInSameHalf = account.currencyCode.value_or(QString()) == kRial
            && isNorthAccount(account) == isNorthAccount(debit);
        if (rialInSameHalf || accountCurrency(*account.id) != kRial)
            choices.append(account);
    }
    return choices;
}

QString selfTransferRemarks(const QString &note, const AccountId &debit, const AccountId &credit,
                            const std::optional<CurrencyAmount> &rate)
{
    if (!note.isEmpty())
        return cutNote(note);
    QString memo = QStringLiteral("تحويل بين حساباتي من ") + debit.value.value_or(QString()) + QStringLiteral(" الى ")
        + credit.value.value_or(QString());
    // The rate comes last in the memo, so it is the first part lost when the text exceeds the
    // limit.
    if (accountCurrency(debit) != accountCurrency(credit) && rate && rate->amount && *rate->amount != 1.0)
        memo += QStringLiteral(" بسعر [") + rate->formatted() + QLatin1Char(']');
    return cutNote(memo);
}

bool isDomesticDebitAccount(const Account &account)
{
    return isActiveCashAccount(account) && offersDomesticTransfer(account);
}

// Characters 10 to 12 of the number are replaced: ten characters, then USD, then 0001 becomes the
// same ten, YER, 0001. The other fields, the currency field included, stay as the JSON round trip
// carries them.
Account domesticRialSide(const Account &debit)
{
    Account side = Account::fromJson(debit.toJson());
    const QString number = debit.id ? debit.id->value.value_or(QString()) : QString();
    AccountId id = side.id.value_or(AccountId());
    id.value = number.left(10) + QString(kRial) + number.mid(13);
    side.id = id;
    return side;
}

} // namespace zivra::transfers
