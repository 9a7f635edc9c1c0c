// The inbox's shown messages as a list model: one row per message in the
// order the day groups show them, each with its day's title.
#pragma once

#include "mailbox_message.h"
#include "row_list_model.h"

#include <QVariantMap>

#include <functional>

namespace zivra::shell {

// One message as its card draws it, the texts in the customer's language.
struct InboxRow
{
    QString day; // the day group's title
    int dayCount = 0; // how many messages that day holds
    QString subject;
    QString body;
    QString time; // "5:07 PM", in the customer's language
    QString status; // "U" unread, "R" read, else none
    bool isMail = false;
    QString sender;
    // The button's text: "Update now", "Show" for a message with a link, else none.
    QString actionLabel;
    QString image;

    bool operator==(const InboxRow &) const = default;
};

// The day groups' messages as rows, in order; `language` picks the dates'
// and times' language and `translate` the buttons' texts.
QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate);

class InboxRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the inbox's messages")
    // How many messages each day holds, by the day's title (the sticky
    // header's count), kept with the rows.
    Q_PROPERTY(QVariantMap dayCounts READ dayCounts NOTIFY dayCountsChanged FINAL)

public:
    enum Role {
        DayRole = Qt::UserRole + 1,
        DayCountRole,
        SubjectRole,
        BodyRole,
        TimeRole,
        StatusRole,
        IsMailRole,
        SenderRole,
        ActionLabelRole,
        ImageRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<InboxRow> rows);
    const QList<InboxRow> &rows() const { return m_rows; }
    QVariantMap dayCounts() const { return m_dayCounts; }
    // How many messages the day with this title holds.
    int dayCount(const QString &day) const { return m_dayCounts.value(day).toInt(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void dayCountsChanged();

private:
    QList<InboxRow> m_rows;
    QVariantMap m_dayCounts;
};

} // namespace zivra::shell
