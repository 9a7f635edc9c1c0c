// The accounts carousel's cards as a list model. Beside the sidebar every
// account has its card; the narrow carousel leaves gold accounts out, so a
// card's row is its page there.
#pragma once

#include "account.h"
#include "customer_config.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

// One account as its card draws it, the texts in the current language.
struct AccountCard
{
    QString number; // upper case, the key the card's actions use
    QString label;
    QString balance; // "0" without one
    QString currency; // translated, "YER" without one
    QString typeLabel; // the nickname, else the account type
    QString branchCurrency; // "BRANCH - CURRENCY", upper case
    QString status; // translated, upper case
    bool active = false;
    bool gold = false;
    // Dormant cash accounts, where the bank lets the customer reactivate.
    bool activatable = false;

    bool operator==(const AccountCard &) const = default;
};

// The name an account goes by: its nickname where the customer gave one,
// as the transfer forms show it.
QString accountNickname(const Account &account);

// The reply's accounts as cards, in the reply's order; the texts go
// through `translate`.
QList<AccountCard> accountCards(const QList<Account> &accounts, const CustomerConfig &config,
                                const std::function<QString(const QString &)> &translate);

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

    void setCards(QList<AccountCard> cards);
    // Every card, gold ones too, whatever the model shows.
    const QList<AccountCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_shown.size()); }
    bool includeGold() const { return m_includeGold; }
    void setIncludeGold(bool include);

Q_SIGNALS:
    void countChanged();
    void includeGoldChanged();

private:
    void rebuild();

    QList<AccountCard> m_cards;
    QList<AccountCard> m_shown;
    bool m_includeGold = false;
};

} // namespace zivra::home
