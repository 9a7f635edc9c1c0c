/*
 * Flattens day groups of mails into display rows and serves them to QML by role. Texts and dates
 * are formatted when the rows are built, so another language needs new rows.
 */
#include "mail_thread_model.h"

#include <QLocale>

namespace zivra::shell {

QList<MailThreadRow> mailThreadRows(const QList<MailboxMessage> &groups, const QString &languageCode)
{
    const QLocale locale(languageCode);
    QList<MailThreadRow> rows;
    for (const MailboxMessage &group : groups) {
        // Numbering restarts with each group and counts down: three mails get 3, 2, 1. This relies
        // on the group listing its newest mail first.
        const int count = int(group.items.size());
        for (int i = 0; i < count; ++i) {
            const MailboxMessage &m = group.items.at(i);
            MailThreadRow row;
            row.number = count - i;
            row.subject = m.subject.value_or(QString());
            // In English this reads like "5 Mar 2:07 PM"; a mail without a date gets an empty
            // text.
            row.date = m.creationDate ? locale.toString(*m.creationDate, QStringLiteral("d MMM h:mm AP")) : QString();
            row.sender = m.senderName.value_or(QString());
            row.body = m.messageBody;
            rows.append(std::move(row));
        }
    }
    return rows;
}

int MailThreadModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant MailThreadModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid or out-of-range index before at(), which requires a row within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const MailThreadRow &row = m_rows.at(index.row());
    switch (role) {
    case NumberRole:
        return row.number;
    case SubjectRole:
        return row.subject;
    case DateRole:
        return row.date;
    case SenderRole:
        return row.sender;
    case BodyRole:
        return row.body;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MailThreadModel::roleNames() const
{
    return {{NumberRole, "number"}, {SubjectRole, "subject"}, {DateRole, "date"},
            {SenderRole, "sender"}, {BodyRole, "body"}};
}

} // namespace zivra::shell
