/*
 * Flattens billers and their registrations into the single row list that a Qt view reads.
 * setBillers keeps a copy of the billers and builds rows that hold only a kind and positions in
 * that copy, so both lists are replaced together inside one model reset. data() follows those
 * positions back into the copy for the role asked.
 */
#include "subscriber_rows_model.h"

namespace zivra::bills {

int SubscriberRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SubscriberRowsModel::data(const QModelIndex &index, int role) const
{
    // Stops an invalid, foreign or out-of-range index here, before at() is called with its row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const BillerCategory &biller = m_billers.at(row.biller);
    // Null for a header or "Add" row, whose subscriber is -1; the cases below rely on that to tell
    // the row kinds apart.
    const BillerRegistration *sub = row.subscriber >= 0 ? &biller.registeredBillers.at(row.subscriber) : nullptr;
    switch (role) {
    case KindRole:
        return row.kind;
    case TitleRole:
        if (sub) {
            const QString nick = sub->nickName.value_or(QString());
            return nick.isEmpty() ? sub->relationshipNumber.value_or(QString()) : nick;
        }
        return row.kind == QLatin1String("add") ? QStringLiteral("Add") : biller.id.value_or(QString());
    case SubtitleRole:
        // Without a nick name the number is already the title, so it is not shown a second time.
        return sub && !sub->nickName.value_or(QString()).isEmpty() ? sub->relationshipNumber.value_or(QString()) : QString();
    case DateRole:
        return sub ? sub->registrationDate.value_or(QString()).left(10) : QString();
    case CountRole:
        return int(biller.registeredBillers.size());
    case ExpandedRole:
        return biller.expanded;
    case ObjectNameRole:
        if (sub)
            return QStringLiteral("subscriber_") + sub->relationshipNumber.value_or(QString());
        return (row.kind == QLatin1String("add") ? QStringLiteral("subscriberAdd_") : QStringLiteral("subscriberBiller_"))
            + biller.id.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> SubscriberRowsModel::roleNames() const
{
    return {{KindRole, "kind"},   {TitleRole, "title"},       {SubtitleRole, "subtitle"},    {DateRole, "date"},
            {CountRole, "count"}, {ExpandedRole, "expanded"}, {ObjectNameRole, "rowName"}};
}

void SubscriberRowsModel::setBillers(const QList<BillerCategory> &billers)
{
    beginResetModel();
    m_billers = billers;
    m_rows.clear();
    for (int b = 0; b < m_billers.size(); ++b) {
        // An open biller at place 0 with two subscribers gives (biller, 0, -1), (add, 0, -1),
        // (subscriber, 0, 0), (subscriber, 0, 1); a closed one gives just the first.
        m_rows.append({QStringLiteral("biller"), b, -1});
        if (!m_billers.at(b).expanded)
            continue;
        m_rows.append({QStringLiteral("add"), b, -1});
        for (int s = 0; s < m_billers.at(b).registeredBillers.size(); ++s)
            m_rows.append({QStringLiteral("subscriber"), b, s});
    }
    endResetModel();
}

std::optional<SubscriberRowsModel::Row> SubscriberRowsModel::rowAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row);
}

} // namespace zivra::bills
