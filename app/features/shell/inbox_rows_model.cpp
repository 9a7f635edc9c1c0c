/*
 * Flattens the day groups into one row per message and serves the rows to the view by role.
 * Messages are first gathered by calendar date, then each row gets its day's heading, count and
 * first-of-day mark, so a card needs nothing from its neighbours. The model also derives the
 * pinned heading from the rows and the view's top row; a change to either ends in updatePinned.
 */
#include "inbox_rows_model.h"

#include "formatting.h"

#include <QHash>
#include <QLocale>

namespace zivra::shell {

QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate)
{
    // The formatter is given a date with a time, so the day goes in as its first moment.
    return inboxRows(groups, language, translate,
                     [&language](const QDate &day) { return formatLongDate(day.startOfDay(), language); });
}

QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate,
                          const std::function<QString(const QDate &)> &dayTitle)
{
    // Without a translator the key itself is the label.
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };

    // The days in the order they first come, each with all its messages:
    // a day's messages stand together under one heading.
    QList<QDate> days;
    // The pointers lead into `groups`, which stays unchanged during the call; the rows copy what
    // they need, so no pointer outlives it.
    QHash<QDate, QList<const MailboxMessage *>> byDay;
    for (const MailboxMessage &group : groups) {
        // Groups without a date share the invalid QDate as their key and so form one day of their
        // own.
        const QDate date = group.creationDate ? group.creationDate->date() : QDate();
        auto it = byDay.find(date);
        if (it == byDay.end()) {
            days.append(date);
            it = byDay.insert(date, {});
        }
        // Groups of 3 May with 2 messages, 2 May with 1 and 3 May again with 1 give two days: 3
        // May with 3 messages, then 2 May with 1.
        for (const MailboxMessage &m : group.items)
            it->append(&m);
    }

    QList<InboxRow> rows;
    for (const QDate &date : std::as_const(days)) {
        const QList<const MailboxMessage *> &messages = byDay[date];
        const QString day = date.isValid() && dayTitle ? dayTitle(date) : QString();
        for (const MailboxMessage *m : messages) {
            InboxRow row;
            row.date = date;
            row.day = day;
            row.dayCount = int(messages.size());
            // This compares addresses, not contents, so a second message with the same text does
            // not get a heading too.
            row.firstOfDay = m == messages.first();
            row.subject = m->subject.value_or(QString());
            row.body = m->messageBody;
            row.subjectRightToLeft = row.subject.isRightToLeft();
            row.bodyRightToLeft = row.body.isRightToLeft();
            row.time = m->creationDate ? formatTime12h(*m->creationDate, language) : QString();
            row.status = m->status.value_or(QString());
            row.isMail = m->messageType == QStringLiteral("M");
            row.sender = m->senderName.value_or(QString());
            // The "update" action comes before the link: a message with both reads "Update now".
            if (m->action == QStringLiteral("update"))
                row.actionLabel = tr(QStringLiteral("Update now"));
            else if (m->url && !m->url->isEmpty())
                row.actionLabel = tr(QStringLiteral("Show"));
            row.image = m->image.value_or(QString());
            rows.append(std::move(row));
        }
    }
    return rows;
}

void InboxRowsModel::setRows(QList<InboxRow> rows)
{
    // In place: each row carries its day and whether it opens it, so a
    // card changed in place draws its own heading, and the list keeps its
    // place when a page is added.
    replaceRows(m_rows, std::move(rows));
    // The row at the same index may now belong to another day or a fuller one, so the pinned
    // heading is worked out again.
    updatePinned();
}

int InboxRowsModel::dayCount(const QDate &day) const
{
    // Each row of a day carries the same count, so the first match is enough.
    for (const InboxRow &row : m_rows) {
        if (row.date == day)
            return row.dayCount;
    }
    return 0;
}

void InboxRowsModel::setTopRow(int row)
{
    if (row == m_topRow)
        return;
    // The index is kept without a range check; updatePinned copes with one outside the list, also
    // when the list has since become shorter.
    m_topRow = row;
    updatePinned();
}

void InboxRowsModel::updatePinned()
{
    // Above the first row (or between rows) the first row's day stands.
    const int at = m_topRow >= 0 && m_topRow < m_rows.size() ? m_topRow : 0;
    const QString day = m_rows.isEmpty() ? QString() : m_rows.at(at).day;
    const int count = m_rows.isEmpty() ? 0 : m_rows.at(at).dayCount;
    // The count is compared as well: a new page can take the same day from 3 messages to 5 while
    // its heading stays the same.
    if (day == m_pinnedDay && count == m_pinnedCount)
        return;
    m_pinnedDay = day;
    m_pinnedCount = count;
    Q_EMIT pinnedDayChanged();
}

int InboxRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant InboxRowsModel::data(const QModelIndex &index, int role) const
{
    // This turns away indexes of another model or outside the rows, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const InboxRow &row = m_rows.at(index.row());
    switch (role) {
    case DayRole:
        return row.day;
    case DayKeyRole:
        // The key is the ISO date, such as "2024-05-03", the same in every language, so days whose
        // headings read alike stay apart.
        return row.date.isValid() ? row.date.toString(Qt::ISODate) : QString();
    case DayCountRole:
        return row.dayCount;
    case FirstOfDayRole:
        return row.firstOfDay;
    case SubjectRole:
        return row.subject;
    case BodyRole:
        return row.body;
    case SubjectRightToLeftRole:
        return row.subjectRightToLeft;
    case BodyRightToLeftRole:
        return row.bodyRightToLeft;
    case TimeRole:
        return row.time;
    case StatusRole:
        return row.status;
    case IsMailRole:
        return row.isMail;
    case SenderRole:
        return row.sender;
    case ActionLabelRole:
        return row.actionLabel;
    case ImageRole:
        return row.image;
    default:
        return QVariant();
    }
}

// Delegates reach the fields by these names. A new field needs its role in the enum, a case in
// data() and a name here.
QHash<int, QByteArray> InboxRowsModel::roleNames() const
{
    return {
        {DayRole, "day"},
        {DayKeyRole, "dayKey"},
        {DayCountRole, "dayCount"},
        {FirstOfDayRole, "firstOfDay"},
        {SubjectRole, "subject"},
        {BodyRole, "body"},
        {SubjectRightToLeftRole, "subjectRightToLeft"},
        {BodyRightToLeftRole, "bodyRightToLeft"},
        {TimeRole, "time"},
        {StatusRole, "status"},
        {IsMailRole, "isMail"},
        {SenderRole, "sender"},
        {ActionLabelRole, "actionLabel"},
        {ImageRole, "image"},
    };
}

} // namespace zivra::shell
