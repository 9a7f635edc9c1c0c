// The home's latest transactions of one account as a list model: each
// row's date, description, direction and amount as the section draws them.
#pragma once

#include "transaction_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

struct TransactionRow
{
    QString date; // "yyyy-MM-dd", "" without one
    QString description;
    // A credit, or a deposit below zero.
    bool incoming = false;
    // Absolute value, English grouping: no decimals for "YER", two else.
    QString amount;
    QString currency;

    bool operator==(const TransactionRow &) const = default;
};

// The texts go through `translate` (a description may be a text key).
TransactionRow transactionRow(const TransactionItem &item, const std::function<QString(const QString &)> &translate);

class LatestTransactionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home's latest transactions")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        DescriptionRole,
        IncomingRole,
        AmountRole,
        CurrencyRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<TransactionRow> rows);
    const QList<TransactionRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }

Q_SIGNALS:
    void countChanged();

private:
    QList<TransactionRow> m_rows;
};

} // namespace zivra::home
