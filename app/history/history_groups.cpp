/*
 * Buckets records by calendar day in one pass, with a hash from each day's text key to its
 * position in the result, so no day is searched for twice.
 */
#include "history_groups.h"

#include "date_text.h"

#include <QHash>

namespace zivra {

QList<HistoryDayGroup> groupByDay(const QList<HistoryRecord> &records, const QDate &today)
{
    const QString todayKey = formatDate(today.startOfDay());
    QList<HistoryDayGroup> groups;
    QHash<QString, qsizetype> indexOfKey;
    for (const HistoryRecord &r : records) {
        const QString key = r.date.isValid() ? formatDate(r.date) : todayKey;
        auto it = indexOfKey.constFind(key);
        if (it == indexOfKey.constEnd()) {
            HistoryDayGroup group;
            // The key read back gives the day at local midnight.
            group.date = parseServerDate(key).value_or(QDateTime());
            // The size is read before the append, so it is the index the new group gets: 0 for the
            // first day, 1 for the second.
            it = indexOfKey.insert(key, groups.size());
            groups.append(group);
        }
        // The hash holds indexes, not pointers, because appending to the list may move its groups.
        HistoryDayGroup &group = groups[*it];
        group.transactions.append(r.record);
        group.count = int(group.transactions.size());
    }
    return groups;
}

} // namespace zivra
