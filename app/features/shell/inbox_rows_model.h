// The inbox's shown messages as a list model: one row per message, the
// messages of one calendar day together under that day's heading.
#pragma once

#include "mailbox_message.h"
#include "row_list_model.h"

#include <QDate>

#include <functional>

namespace zivra::shell {

// One message as its card draws it, the texts in the customer's language.
struct InboxRow
{
    QDate date; // the calendar day the message is shown under (invalid: none)
    QString day; // that day's heading, in the customer's language
    int dayCount = 0; // how many shown messages that day holds
    bool firstOfDay = false; // the day's heading stands above this row
    QString subject;
    QString body;
    // Each text runs in its own direction, whatever the list's language:
    // an Arabic message in the English list reads from the right.
    bool subjectRightToLeft = false;
    bool bodyRightToLeft = false;
    QString time; // "5:07 PM", in the customer's language
    QString status; // "U" unread, "R" read, else none
    bool isMail = false;
    QString sender;
    // The button's text: "Update now", "Show" for a message with a link, else none.
    QString actionLabel;
    QString image;

    bool operator==(const InboxRow &) const = default;
};

// The day groups' messages as rows: the days in the order they first come,
// each day's messages together, whatever group held them; `language` picks
// the dates' and times' language and `translate` the buttons' texts. The
// days are told apart by their date: two days may read alike in a language.
QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate);
// The same with the days' headings written by `dayTitle`.
QList<InboxRow> inboxRows(const QList<MailboxMessage> &groups, const QString &language,
                          const std::function<QString(const QString &)> &translate,
                          const std::function<QString(const QDate &)> &dayTitle);

class InboxRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the inbox's messages")
    // The row at the top of the list, as the view reports it while it
    // scrolls (-1: none there, the first row's day stands).
    Q_PROPERTY(int topRow READ topRow WRITE setTopRow NOTIFY pinnedDayChanged FINAL)
    // The heading pinned at the top: the top row's day and its count.
    Q_PROPERTY(QString pinnedDay READ pinnedDay NOTIFY pinnedDayChanged FINAL)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY pinnedDayChanged FINAL)

public:
    enum Role {
        DayRole = Qt::UserRole + 1,
        DayKeyRole,
        DayCountRole,
        FirstOfDayRole,
        SubjectRole,
        BodyRole,
        SubjectRightToLeftRole,
        BodyRightToLeftRole,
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
    // How many shown messages the day holds (0 for a day not shown).
    int dayCount(const QDate &day) const;

    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    QString pinnedDay() const { return m_pinnedDay; }
    int pinnedCount() const { return m_pinnedCount; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void pinnedDayChanged();

private:
    void updatePinned();

    QList<InboxRow> m_rows;
    int m_topRow = -1;
    QString m_pinnedDay;
    int m_pinnedCount = 0;
};

} // namespace zivra::shell
