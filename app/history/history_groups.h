#pragma once

// What a history list holds and shows: each record with the date it is
// grouped by, and the day groups built from them for display.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QVariantList>

namespace zivra {

// One record as read from the reply (any record type) and its date.
struct HistoryRecord {
    Q_GADGET
    Q_PROPERTY(QVariant record MEMBER record)
    Q_PROPERTY(QDateTime date MEMBER date)
public:
    QVariant record;
    QDateTime date; // invalid when the record carries none

    bool operator==(const HistoryRecord &o) const { return record == o.record && date == o.date; }
};

// The records of one calendar day, in the order they arrived. Built for
// display only.
struct HistoryDayGroup {
    Q_GADGET
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QVariantList transactions MEMBER transactions)
public:
    QDateTime date; // local midnight of the day
    int count = 0;
    QVariantList transactions; // the records themselves

    bool operator==(const HistoryDayGroup &o) const
    {
        return date == o.date && count == o.count && transactions == o.transactions;
    }
};

// Groups by the "yyyy-MM-dd" day of each record's date (today for a record
// without one). Days keep the order in which each first appears, records
// keep the server's order within their day: nothing is sorted.
QList<HistoryDayGroup> groupByDay(const QList<HistoryRecord> &records, const QDate &today);

} // namespace zivra

Q_DECLARE_METATYPE(zivra::HistoryRecord)
Q_DECLARE_METATYPE(zivra::HistoryDayGroup)
