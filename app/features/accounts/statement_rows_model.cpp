/*
 * Turns a list of transactions into the flat list of rows a statement view shows. groupStatement
 * sorts the transactions and collects them by day; setDays then lays those days out as a header
 * row followed by its item rows, translating their texts on the way, and data answers a view role
 * by role. Header and item rows share m_rows, while the transactions sit in m_items, which an item
 * row points into by position. The text helpers settle sign, decimals and currency for the amounts
 * and balances shown.
 */
#include "statement_rows_model.h"

#include "date_text.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zivra::accounts {

namespace {

// A missing amount and an amount without a currency both count as "YER", so decimalsOf gives them
// 0 decimals.
QString currencyOf(const std::optional<CurrencyAmount> &amount)
{
    if (!amount || amount->currency.isEmpty())
        return QStringLiteral("YER");
    return amount->currency;
}

int decimalsOf(const QString &currency) { return currency == QLatin1String("YER") ? 0 : 3; }

// The locale is fixed to English, so separators do not follow the system's language: 1234.5 with 3
// decimals becomes "1,234.500".
QString grouped(double value, int decimals)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

} // namespace

bool isCreditItem(const TransactionItem &item)
{
    if (item.transactionType == TransactionTypes::credit)
        return true;
    // A deposit counts as a credit when its amount is negative: -250 does, while 250, 0 and a
    // missing amount do not.
    return item.transactionType == TransactionTypes::deposit && item.amount && item.amount->amount.value_or(0.0) < 0.0;
}

QString statementAmountText(const std::optional<CurrencyAmount> &amount)
{
    // The sign is dropped here, and CreditRole tells the direction instead: -250 in "YER" reads
    // "250". A missing amount reads as 0.
    const double value = amount ? std::fabs(amount->amount.value_or(0.0)) : 0.0;
    return grouped(value, decimalsOf(currencyOf(amount)));
}

QString statementBalanceText(const std::optional<CurrencyAmount> &balance)
{
    // A row the server sends without a balance (a fee, say) shows none
    // rather than a balance of 0.
    if (!balance || !balance->amount)
        return QString();
    return grouped(*balance->amount, decimalsOf(currencyOf(balance)));
}

QString statementUnitKey(const std::optional<CurrencyAmount> &amount) { return currencyOf(amount); }

QList<StatementDay> groupStatement(QList<TransactionItem> items, const QDate &today)
{
    const auto sequence = [](const TransactionItem &item) -> qint64 {
        return item.key ? item.key->subSequenceNumber.value_or(0) : 0;
    };
    // The sort is stable, so transactions with the same sequence number, or with none, keep the
    // order they came in.
    std::stable_sort(items.begin(), items.end(),
                     [&](const TransactionItem &a, const TransactionItem &b) { return sequence(a) > sequence(b); });
    // This must have the same form as formatDate's result, or undated items would open a second
    // group for today.
    const QString todayKey = today.toString(QStringLiteral("yyyy-MM-dd"));
    QList<StatementDay> days;
    QHash<QString, qsizetype> indexOfKey;
    for (const TransactionItem &item : items) {
        const std::optional<QDateTime> when = parseIsoDateTime(item.transactionDate.value_or(QString()));
        const QString key = when && when->isValid() ? formatDate(*when) : todayKey;
        auto it = indexOfKey.constFind(key);
        // Days come in the order their first item appears after the sort. With sequence 5 and 3 on
        // one day and 4 on another, the day of 5 leads with items 5 and 3, and the day of 4
        // follows.
        if (it == indexOfKey.constEnd()) {
            StatementDay day;
            day.date = parseServerDate(key).value_or(QDateTime());
            // The size before the append is the index the new day is about to get. The hash holds
            // indexes because growing the list may move its elements.
            it = indexOfKey.insert(key, days.size());
            days.append(day);
        }
        days[*it].items.append(item);
    }
    return days;
}

StatementRowsModel::StatementRowsModel(QObject *parent) : QAbstractListModel(parent) {}

// Replaces the whole content. Descriptions and units are translated now and stored, so a change of
// language shows only after another call. Without a translate function the key itself is shown,
// and without dayText the plain date.
void StatementRowsModel::setDays(const QList<StatementDay> &days, const Translate &translate, const DayText &dayText)
{
    beginResetModel();
    m_rows.clear();
    m_items.clear();
    const auto tr = [&](const QString &key) { return translate ? translate(key) : key; };
    for (const StatementDay &day : days) {
        Row header;
        header.day = true;
        header.dayText = dayText ? dayText(day.date) : formatDate(day.date);
        header.dayCount = int(day.items.size());
        m_rows.append(header);
        for (const TransactionItem &item : day.items) {
            Row row;
            // Item positions skip the headers: with two items on the first day, the first item of
            // the second day is row 4 but item 2.
            row.item = int(m_items.size());
            row.description = tr(item.description.value_or(QString()));
            row.unit = tr(statementUnitKey(item.amount));
            row.balanceUnit = tr(statementUnitKey(item.runningBalance));
            m_items.append(item);
            m_rows.append(row);
        }
    }
    endResetModel();
    // Sent after the reset has ended, so a reader of count gets the new number of rows.
    Q_EMIT countChanged();
}

int StatementRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant StatementRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == KindRole)
        return row.day ? QStringLiteral("day") : QStringLiteral("item");
    // Headers must return here: their item is -1, which is no position in m_items.
    if (row.day) {
        switch (role) {
        case DayTextRole: return row.dayText;
        case DayCountRole: return row.dayCount;
        default: return {};
        }
    }
    const TransactionItem &item = m_items.at(row.item);
    switch (role) {
    case ReferenceRole:
        return item.key ? item.key->transactionReferenceNumber.value_or(QString()) : QString();
    case DescriptionRole: return row.description;
    case AmountTextRole: return statementAmountText(item.amount);
    case UnitRole: return row.unit;
    case CreditRole: return isCreditItem(item);
    case BalanceTextRole: return statementBalanceText(item.runningBalance);
    case BalanceUnitRole: return row.balanceUnit;
    case CounterPartyRole: return item.counterPartyAccountId.value_or(QString());
    case ItemIndexRole: return row.item;
    default: return {};
    }
}

QHash<int, QByteArray> StatementRowsModel::roleNames() const
{
    return {{KindRole, "kind"},
            {DayTextRole, "dayText"},
            {DayCountRole, "dayCount"},
            {ReferenceRole, "reference"},
            {DescriptionRole, "description"},
            {AmountTextRole, "amountText"},
            {UnitRole, "unit"},
            {CreditRole, "credit"},
            {BalanceTextRole, "balanceText"},
            {BalanceUnitRole, "balanceUnit"},
            {CounterPartyRole, "counterParty"},
            {ItemIndexRole, "itemIndex"}};
}

} // namespace zivra::accounts
