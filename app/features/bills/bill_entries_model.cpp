/*
 * Flattens a list of JSON bills into rows a QML view can draw directly. setEntries does the work:
 * it formats each entry's texts and rebuilds m_rows inside a model reset. data and rowCount then
 * only read the finished rows, so a changed entry shows only after setEntries runs again.
 */
#include "bill_entries_model.h"

#include "inquiry_summary.h"

#include <QJsonDocument>

namespace zivra::bills {

namespace {

// Null and undefined both read as the word null; arrays and objects become one-line JSON, so a
// nested value still fits a single row.
QString valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

int BillEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BillEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.header ? QStringLiteral("header") : QStringLiteral("row");
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case EntryRole:
        return row.entry;
    case SelectableRole:
        return row.selectable;
    case OddRole:
        return row.odd;
    default:
        return {};
    }
}

QHash<int, QByteArray> BillEntriesModel::roleNames() const
{
    return {{KindRole, "kind"},   {LabelRole, "label"},           {ValueRole, "value"},
            {EntryRole, "entry"}, {SelectableRole, "selectable"}, {OddRole, "odd"}};
}

void BillEntriesModel::setEntries(const Biller &biller, const QList<QJsonObject> &entries, const QString &subscriberText,
                                  const QList<QStringList> &keyOrders)
{
    beginResetModel();
    m_entries = entries;
    m_rows.clear();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject &entry = entries.at(i);
        // The shown number counts from 1, while the stored index stays zero-based and fits
        // entries().
        m_rows.append({true, QStringLiteral("Bill"), QString::number(i + 1), i,
                       entryOffersSelect(biller, entry, subscriberText), false});
        QStringList keys;
        // value(i) gives an empty list when keyOrders is shorter than entries, as with its default
        // argument. Names the entry lacks and repeats are skipped: for keys a, b and c, the order
        // c, x, c yields c here, then a and b from the loop below.
        for (const QString &key : keyOrders.value(i)) {
            if (entry.contains(key) && !keys.contains(key))
                keys.append(key);
        }
        // QJsonObject iterates in sorted key order, so the keys left over are appended
        // alphabetically.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!keys.contains(it.key()))
                keys.append(it.key());
        }
        // Restarts for each entry, so the first value row under a header is never odd.
        int position = 0;
        for (const QString &key : keys) {
            m_rows.append({false, key, valueText(entry.value(key)), i, false, position % 2 == 1});
            ++position;
        }
    }
    endResetModel();
}

} // namespace zivra::bills
