// The rows of the statement: one header per day and one row per
// transaction, in the order the day groups give them.
#pragma once

#include "transaction_item.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::accounts {

// A credit: transactionType credit, or a deposit with an amount below 0.
bool isCreditItem(const TransactionItem &item);

// Absolute value, English grouping, no symbol: 0 decimals for "YER" (or no
// currency), 3 for every other currency.
QString statementAmountText(const std::optional<CurrencyAmount> &amount);
// The running balance with its sign and the decimals of its currency;
// empty when the row has no balance.
QString statementBalanceText(const std::optional<CurrencyAmount> &balance);
// The currency code shown after an amount ("YER" when missing).
QString statementUnitKey(const std::optional<CurrencyAmount> &amount);

// The statement sorted by sequence number (highest first, none as 0) and
// grouped by day ("yyyy-MM-dd" of transactionDate; today for a missing or
// unreadable date). Each group: its date and items.
struct StatementDay
{
    QDateTime date;
    QList<TransactionItem> items;
};
QList<StatementDay> groupStatement(QList<TransactionItem> items, const QDate &today);

class StatementRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the transactions report")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "day" or "item"
        DayTextRole,
        DayCountRole,
        ReferenceRole,
        DescriptionRole,
        AmountTextRole,
        UnitRole,
        CreditRole,
        BalanceTextRole,
        BalanceUnitRole,
        CounterPartyRole,
        ItemIndexRole, // position in items()
    };

    using Translate = std::function<QString(const QString &)>;
    using DayText = std::function<QString(const QDateTime &)>;

    explicit StatementRowsModel(QObject *parent = nullptr);

    void setDays(const QList<StatementDay> &days, const Translate &translate, const DayText &dayText);
    const QList<TransactionItem> &items() const { return m_items; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        bool day = false;
        QString dayText;
        int dayCount = 0;
        int item = -1;
        QString description;
        QString unit;
        QString balanceUnit;
    };
    QList<Row> m_rows;
    QList<TransactionItem> m_items;
};

} // namespace zivra::accounts
