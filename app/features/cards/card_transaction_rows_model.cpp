/*
 * Flattens the day groups of a card's history into one list for the view. Each row holds only two
 * positions, its group and its entry in that group, and the texts are made from the groups when
 * the view asks for them. Rows and groups must therefore be replaced together, which setGroups
 * does within one model reset.
 */
#include "card_transaction_rows_model.h"

#include "formatting.h"

#include "card_services.h"

#include <QLocale>

namespace zivra::cards {

namespace {

// Any language other than Arabic gets English dates and times.
QString languageOf(const CardLocale &locale)
{
    return locale.languageCode() == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
}

} // namespace

CardTransactionRowsModel::CardTransactionRowsModel(const CardLocale &locale, QObject *parent)
    : QAbstractListModel(parent)
    , m_locale(locale)
{
}

int CardTransactionRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CardTransactionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const DayGroup &group = m_groups.at(row.group);
    if (role == HeaderRole)
        return row.entry < 0;
    // Header rows must be answered completely here: their entry is -1, which is no valid position
    // for the lookup below.
    if (row.entry < 0) {
        switch (role) {
        case DayRole:
            return formatDateText(group.date, QStringLiteral("dddd, MMMM d, yyyy"), languageOf(m_locale));
        case CountRole:
            return int(group.entries.size());
        default:
            return QVariant();
        }
    }
    const TransactionItem &t = group.entries.at(row.entry);
    switch (role) {
    // Transaction rows still answer the two header roles, with an empty text and 0.
    case DayRole:
        return QString();
    case CountRole:
        return 0;
    case TimeRole:
        return t.date ? formatTime12h(*t.date, languageOf(m_locale)) : QString();
    case TitleRole:
        // The description is translated before its slashes become line breaks, since the lookup
        // needs the unchanged text as its key.
        return m_locale.translate(t.description.value_or(QString())).replace(QLatin1Char('/'), QLatin1Char('\n'));
    case AmountRole:
        return transactionAmountText(t.amount);
    case CurrencyRole:
        return m_locale.translate(transactionCurrency(t.amount));
    case IncomingRole:
        return isIncoming(t);
    default:
        return {};
    }
}

QHash<int, QByteArray> CardTransactionRowsModel::roleNames() const
{
    return {{HeaderRole, "header"}, {DayRole, "day"},       {CountRole, "count"},       {TimeRole, "time"},
            {TitleRole, "title"},   {AmountRole, "amount"}, {CurrencyRole, "currency"}, {IncomingRole, "incoming"}};
}

// Builds one header row per group followed by its entries. Two days with 2 and 1 transactions give
// {0,-1}, {0,0}, {0,1}, {1,-1}, {1,0}: five rows.
void CardTransactionRowsModel::setGroups(QList<DayGroup> groups)
{
    beginResetModel();
    m_groups = std::move(groups);
    m_rows.clear();
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        m_rows.append({int(g), -1});
        for (qsizetype e = 0; e < m_groups.at(g).entries.size(); ++e)
            m_rows.append({int(g), int(e)});
    }
    endResetModel();
}

} // namespace zivra::cards
