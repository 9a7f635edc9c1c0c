/*
 * Presents cards as rows of ready-to-draw texts and flags, masking the sensitive ones according to
 * the row's hidden flag. setCards rebuilds every face, update edits one in place and announces it,
 * and remove drops one. Masking happens in data, at read time, so the stored card keeps its full
 * values and flipping hidden through update is enough to show or cover them. Callers that hold on
 * to a card across changes should find its row again with rowOf.
 */
#include "card_faces_model.h"

#include "card_rules.h"
#include "text_mask.h"

namespace zivra::cards {

int CardFacesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_faces.size());
}

QVariant CardFacesModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes, so the list access below cannot run
    // past its end.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CardFace &face = m_faces.at(index.row());
    const Card &card = face.card;
    switch (role) {
    case NumberRole:
        return faceNumber(card, face.hidden);
    case NameRole:
        return card.name.value_or(QString()).toUpper();
    case ExpiryRole:
        return faceExpiry(card.expiryDate, face.hidden);
    case CvvRole:
        return faceCvv(card.cvv, face.hidden);
    case HasExpiryRole:
        return card.expiryDate.has_value();
    case HasCvvRole:
        return card.cvv.has_value();
    case BalanceRole:
        // Masks the stored balance text, not the card's amount: whoever changes the amount must
        // also refresh the text, while the currency below follows the amount directly.
        return maskRange(face.hidden, face.balance);
    case CurrencyRole:
        return balanceCurrency(card.amount);
    case ShowsBalanceRole:
        return cardHasFunction(card, CardFunctions::balance);
    case BalanceLoadingRole:
        return face.balanceLoading;
    case HiddenRole:
        return face.hidden;
    case VirtualRole:
        return card.classification == CardClassification::VC;
    case ClassificationRole:
        return card.classification == CardClassification::VC    ? QStringLiteral("VC")
            : card.classification == CardClassification::CSC ? QStringLiteral("CSC")
                                                              : QString();
    case DeletableRole:
        return cardHasFunction(card, CardFunctions::delete_);
    case TypeRole:
        return card.type.value_or(QString());
    case StatusRole:
        // The server's name: the view translates it.
        return card.statusName.value_or(QString()).toUpper();
    case ProductRole:
        return card.product;
    case ProviderRole:
        return card.provider;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardFacesModel::roleNames() const
{
    return {{NumberRole, "number"},
            {NameRole, "holder"},
            {ExpiryRole, "expiry"},
            {CvvRole, "cvv"},
            {HasExpiryRole, "hasExpiry"},
            {HasCvvRole, "hasCvv"},
            {BalanceRole, "balance"},
            {CurrencyRole, "currency"},
            {ShowsBalanceRole, "showsBalance"},
            {BalanceLoadingRole, "balanceLoading"},
            {HiddenRole, "hidden"},
            {VirtualRole, "virtualCard"},
            {ClassificationRole, "classification"},
            {DeletableRole, "deletable"},
            {TypeRole, "cardType"},
            {StatusRole, "statusName"},
            {ProductRole, "product"},
            {ProviderRole, "provider"}};
}

const CardFace *CardFacesModel::at(int row) const
{
    // The pointer leads into the list itself and holds only until the list next changes; a row
    // outside the list gives null.
    return row >= 0 && row < m_faces.size() ? &m_faces.at(row) : nullptr;
}

QList<Card> CardFacesModel::cards() const
{
    QList<Card> cards;
    for (const CardFace &face : m_faces)
        cards.append(face.card);
    return cards;
}

int CardFacesModel::rowOf(const QString &cardNumber) const
{
    // A card without a number has an empty number text, so an empty search would otherwise match
    // it.
    if (cardNumber.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_faces.size(); ++i) {
        if (cardNumberText(m_faces.at(i).card) == cardNumber)
            return int(i);
    }
    return -1;
}

void CardFacesModel::setCards(const QList<Card> &cards)
{
    beginResetModel();
    // Compared before the old faces are cleared; afterwards the old size is gone. The signal waits
    // for the end of the reset, when count already gives the new value.
    const bool countChanges = cards.size() != m_faces.size();
    m_faces.clear();
    for (const Card &card : cards) {
        // A fresh face starts hidden, so setting the cards again also covers one that was
        // revealed.
        CardFace face;
        face.card = card;
        face.balance = balanceText(card.amount);
        m_faces.append(face);
    }
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void CardFacesModel::update(int row, const std::function<void(CardFace &)> &change)
{
    // Row -1, as rowOf gives for a card no longer listed, ends here without calling the change.
    if (row < 0 || row >= m_faces.size())
        return;
    change(m_faces[row]);
    const QModelIndex changed = index(row);
    // No roles are named, which tells views to read all of them again; the change may have touched
    // any field.
    Q_EMIT dataChanged(changed, changed);
}

void CardFacesModel::remove(int row)
{
    if (row < 0 || row >= m_faces.size())
        return;
    // Views must hear of the removal before the list shrinks, and of its end after.
    beginRemoveRows({}, row, row);
    m_faces.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

} // namespace zivra::cards
