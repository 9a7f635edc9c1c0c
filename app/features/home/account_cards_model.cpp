#include "account_cards_model.h"

namespace zivra::home {

namespace {

const QHash<int, QByteArray> &cardRoles()
{
    static const QHash<int, QByteArray> names{
        {AccountCardsModel::NumberRole, "number"},
        {AccountCardsModel::LabelRole, "label"},
        {AccountCardsModel::BalanceRole, "balance"},
        {AccountCardsModel::CurrencyRole, "currency"},
        {AccountCardsModel::TypeLabelRole, "typeLabel"},
        {AccountCardsModel::BranchCurrencyRole, "branchCurrency"},
        {AccountCardsModel::StatusRole, "status"},
        {AccountCardsModel::ActiveRole, "active"},
        {AccountCardsModel::GoldRole, "gold"},
        {AccountCardsModel::ActivatableRole, "activatable"},
    };
    return names;
}

} // namespace

void AccountCardsModel::setCards(const QList<QVariantMap> &cards)
{
    m_cards = cards;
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

void AccountCardsModel::rebuild()
{
    QList<QVariantMap> shown;
    for (const QVariantMap &card : std::as_const(m_cards)) {
        if (m_includeGold || !card.value(QStringLiteral("gold")).toBool())
            shown.append(card);
    }
    if (shown == m_shown)
        return;
    const bool sizeChanged = shown.size() != m_shown.size();
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

int AccountCardsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant AccountCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const auto name = cardRoles().constFind(role);
    if (name == cardRoles().cend())
        return QVariant();
    return m_shown.at(index.row()).value(QString::fromLatin1(*name));
}

QHash<int, QByteArray> AccountCardsModel::roleNames() const { return cardRoles(); }

} // namespace zivra::home
