/*
 * Turns accounts into ready-to-draw cards and serves them as a list model. accountCards() does the
 * translating and casing once, so data() only hands out stored fields. The model keeps two lists:
 * all cards given to it, and the shown ones that rebuild() derives by the gold filter. Rows and
 * count refer to the shown list.
 */
#include "account_cards_model.h"

#include "identifiers.h"

namespace zivra::home {

// Trimmed, so a nickname of spaces counts as none and the account type is used instead.
QString accountNickname(const Account &account)
{
    return account.accountNickname.value_or(QString()).trimmed();
}

QList<AccountCard> accountCards(const QList<Account> &accounts, const CustomerConfig &config,
                                const std::function<QString(const QString &)> &translate)
{
    // An empty translate function leaves the keys as they are.
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    QList<AccountCard> cards;
    cards.reserve(accounts.size());
    for (const Account &account : accounts) {
        const AccountId id = account.id.value_or(AccountId());
        const QString currency = account.availableBalance ? account.availableBalance->currency : QString();
        const QString nickname = accountNickname(account);
        AccountCard card;
        card.number = id.value.value_or(QString()).toUpper();
        card.label = id.displayText();
        card.balance = account.availableBalance ? account.availableBalance->formatted() : QStringLiteral("0");
        card.currency = tr(currency.isEmpty() ? QStringLiteral("YER") : currency);
        // The nickname is the customer's own text and is not translated; without nickname and id
        // the label is empty.
        card.typeLabel = !nickname.isEmpty() ? nickname : id.value ? tr(id.typeCode()) : QString();
        // The joined text goes through tr again, so a translation of the whole pair can replace
        // it. Upper case comes last because the keys are looked up in their own casing.
        card.branchCurrency = tr(tr(id.branchCode()) + QStringLiteral(" - ") + tr(accountCurrency(id))).toUpper();
        card.status = tr(account.status.value_or(QString())).toUpper();
        // Compares the raw status, not the translated text above; an account without a status is
        // neither active nor activatable.
        card.active = account.status == QStringLiteral("ACTIVE");
        card.gold = account.isGoldAccount();
        card.activatable = config.dormantActivateType != DormantActivateType::none
            && account.status == QStringLiteral("DORMANT") && isCashAccount(account);
        cards.append(std::move(card));
    }
    return cards;
}

void AccountCardsModel::setCards(QList<AccountCard> cards)
{
    m_cards = std::move(cards);
    rebuild();
}

void AccountCardsModel::setIncludeGold(bool include)
{
    if (m_includeGold == include)
        return;
    m_includeGold = include;
    rebuild();
    Q_EMIT includeGoldChanged();
}

// Equal lists return early, which spares the views a reset. With three cards, one of them gold,
// two rows show; turning includeGold on gives three and emits countChanged.
void AccountCardsModel::rebuild()
{
    QList<AccountCard> shown;
    for (const AccountCard &card : std::as_const(m_cards)) {
        if (m_includeGold || !card.gold)
            shown.append(card);
    }
    if (shown == m_shown)
        return;
    // Compared before the move below empties shown.
    const bool sizeChanged = shown.size() != m_shown.size();
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

// The list is flat, so a valid parent has no children.
int AccountCardsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant AccountCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const AccountCard &card = m_shown.at(index.row());
    switch (role) {
    case NumberRole:
        return card.number;
    case LabelRole:
        return card.label;
    case BalanceRole:
        return card.balance;
    case CurrencyRole:
        return card.currency;
    case TypeLabelRole:
        return card.typeLabel;
    case BranchCurrencyRole:
        return card.branchCurrency;
    case StatusRole:
        return card.status;
    case ActiveRole:
        return card.active;
    case GoldRole:
        return card.gold;
    case ActivatableRole:
        return card.activatable;
    default:
        return QVariant();
    }
}

// Delegates bind to these names; a role needs its entry here as well as its case in data().
QHash<int, QByteArray> AccountCardsModel::roleNames() const
{
    return {
        {NumberRole, "number"},
        {LabelRole, "label"},
        {BalanceRole, "balance"},
        {CurrencyRole, "currency"},
        {TypeLabelRole, "typeLabel"},
        {BranchCurrencyRole, "branchCurrency"},
        {StatusRole, "status"},
        {ActiveRole, "active"},
        {GoldRole, "gold"},
        {ActivatableRole, "activatable"},
    };
}

} // namespace zivra::home
