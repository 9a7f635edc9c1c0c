/*
 * Turns account transactions into display-ready rows and serves them to views as a flat list.
 * transactionRow() does the formatting and translating up front, so the model keeps finished
 * strings and data() only hands them out. New content arrives as a whole list through setRows(),
 * which resets the model instead of patching rows.
 */
#include "latest_transactions_model.h"

#include <QLocale>

#include <cmath>

namespace zivra::home {

TransactionRow transactionRow(const TransactionItem &item, const std::function<QString(const QString &)> &translate)
{
    // Calling an empty std::function throws, so without a translator the keys themselves are
    // shown.
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    const CurrencyAmount amount = item.amount.value_or(CurrencyAmount());
    const double value = amount.amountValue();
    const QString currency = amount.currency.isEmpty() ? QStringLiteral("YER") : amount.currency;
    TransactionRow row;
    row.date = item.date ? item.date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    row.description = tr(item.description.value_or(QString()));
    // The sign has to be read here, because the amount text below drops it.
    row.incoming = item.transactionType == TransactionTypes::credit
        || (item.transactionType == TransactionTypes::deposit && value < 0);
    // For example, -1500 in "YER" becomes "1,500", and 12.5 in another currency becomes "12.50".
    row.amount = QLocale(QLocale::English).toString(std::abs(value), 'f', currency == QLatin1String("YER") ? 0 : 2);
    row.currency = tr(currency);
    return row;
}

void LatestTransactionsModel::setRows(QList<TransactionRow> rows)
{
    // An unchanged list returns before the reset, so views are not rebuilt for nothing.
    if (rows == m_rows)
        return;
    const bool sizeChanged = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

int LatestTransactionsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant LatestTransactionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const TransactionRow &row = m_rows.at(index.row());
    switch (role) {
    case DateRole:
        return row.date;
    case DescriptionRole:
        return row.description;
    case IncomingRole:
        return row.incoming;
    case AmountRole:
        return row.amount;
    case CurrencyRole:
        return row.currency;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> LatestTransactionsModel::roleNames() const
{
    return {
        {DateRole, "date"}, {DescriptionRole, "description"}, {IncomingRole, "incoming"},
        {AmountRole, "amount"}, {CurrencyRole, "currency"},
    };
}

} // namespace zivra::home
