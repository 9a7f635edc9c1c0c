#include "inbox_rows_model.h"

#include "formatting.h"

#include <QLocale>

namespace zivra::shell {

QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate)
{
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    // The time in the customer's language: "5:07 PM" is English only.
    const QLocale locale(language == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
    QList<InboxRow> rows;
    for (const MailboxMessage &group : groups) {
        const QString day = group.creationDate ? formatLongDate(*group.creationDate, language) : QString();
        for (const MailboxMessage &m : group.items) {
            InboxRow row;
            row.day = day;
            row.dayCount = int(group.items.size());
            row.subject = m.subject.value_or(QString());
            row.body = m.messageBody;
            row.time = m.creationDate ? locale.toString(m.creationDate->time(), QStringLiteral("h:mm AP")) : QString();
            row.status = m.status.value_or(QString());
            row.isMail = m.messageType == QStringLiteral("M");
            row.sender = m.senderName.value_or(QString());
            if (m.action == QStringLiteral("update"))
                row.actionLabel = tr(QStringLiteral("Update now"));
            else if (m.url && !m.url->isEmpty())
                row.actionLabel = tr(QStringLiteral("Show"));
            row.image = m.image.value_or(QString());
            rows.append(std::move(row));
        }
    }
    return rows;
}

void InboxRowsModel::setRows(QList<InboxRow> rows)
{
    replaceRows(m_rows, std::move(rows));
    QVariantMap counts;
    for (const InboxRow &row : std::as_const(m_rows))
        counts.insert(row.day, row.dayCount);
    if (counts == m_dayCounts)
        return;
    m_dayCounts = counts;
    Q_EMIT dayCountsChanged();
}

int InboxRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant InboxRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const InboxRow &row = m_rows.at(index.row());
    switch (role) {
    case DayRole:
        return row.day;
    case DayCountRole:
        return row.dayCount;
    case SubjectRole:
        return row.subject;
    case BodyRole:
        return row.body;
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

QHash<int, QByteArray> InboxRowsModel::roleNames() const
{
    return {
        {DayRole, "day"},
        {DayCountRole, "dayCount"},
        {SubjectRole, "subject"},
        {BodyRole, "body"},
        {TimeRole, "time"},
        {StatusRole, "status"},
        {IsMailRole, "isMail"},
        {SenderRole, "sender"},
        {ActionLabelRole, "actionLabel"},
        {ImageRole, "image"},
    };
}

} // namespace zivra::shell
