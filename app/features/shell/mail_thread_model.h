// A mail thread as a list model: one row per mail, day by day, each
// numbered within its day.
#pragma once

#include "mailbox_message.h"
#include "row_list_model.h"

namespace zivra::shell {

struct MailThreadRow
{
    int number = 0; // counts down within the day: the day's newest has the highest
    QString subject;
    QString date; // "d MMM h:mm AP" in the customer's language
    QString sender;
    QString body;

    bool operator==(const MailThreadRow &) const = default;
};

// The thread's day groups as rows, in order.
QList<MailThreadRow> mailThreadRows(const QList<MailboxMessage> &groups, const QString &languageCode);

class MailThreadModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a mail thread")

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        SubjectRole,
        DateRole,
        SenderRole,
        BodyRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<MailThreadRow> rows) { replaceRows(m_rows, std::move(rows)); }
    const QList<MailThreadRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<MailThreadRow> m_rows;
};

} // namespace zivra::shell
