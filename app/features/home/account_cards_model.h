// The accounts carousel's cards as a list model. Beside the sidebar every
// account has its card; the narrow carousel leaves gold accounts out, so a
// card's row is its page there.
#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::home {

class AccountCardsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home's account cards")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(bool includeGold READ includeGold WRITE setIncludeGold NOTIFY includeGoldChanged FINAL)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        LabelRole,
        BalanceRole,
        CurrencyRole,
        TypeLabelRole,
        BranchCurrencyRole,
        StatusRole,
        ActiveRole,
        GoldRole,
        ActivatableRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // One card view per account ({number, label, balance, currency,
    // typeLabel, branchCurrency, status, active, gold, activatable}).
    void setCards(const QList<QVariantMap> &cards);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_shown.size()); }
    bool includeGold() const { return m_includeGold; }
    void setIncludeGold(bool include);
    QVariantMap card(int row) const { return m_shown.value(row); }

Q_SIGNALS:
    void countChanged();
    void includeGoldChanged();

private:
    void rebuild();

    QList<QVariantMap> m_cards;
    QList<QVariantMap> m_shown;
    bool m_includeGold = false;
};

} // namespace zivra::home
