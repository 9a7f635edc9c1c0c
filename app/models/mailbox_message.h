#pragma once

// One message of the inbox (alerts, notifications, mails), the body of the
// read-marking batch and the small rules of the inbox list.

#include "identifiers.h"
#include "api_response.h"
#include "option_item.h"
#include "response_status.h"
#include "service_request.h"
#include "value_box.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

struct MailboxMessage {
    std::optional<QDateTime> creationDate;
    std::optional<QString> subject;
    QString messageBody; // plain text, never absent after reading
    std::optional<QString> messageType; // "A", "O", "B", "M", ...
    std::optional<QString> status;      // "R" read, "U" unread, for the signed-in user
    std::optional<QString> image;
    std::optional<QString> action;
    std::optional<QString> url;
    std::optional<QString> serviceId;
    std::optional<IdValue> messageId;
    QList<MailboxMessage> items; // only on a day group built by the inbox
    std::optional<ValueBox<MailboxMessage>> linkedParent;
    std::optional<QString> senderName;

    // The signed-in user's party id value decides which of the message's
    // user mappings apply, and so its status; none when nobody is signed in.
    static MailboxMessage fromJson(const QJsonObject &obj, const std::optional<QString> &partyId);
    static QList<MailboxMessage> listFromJson(const QJsonArray &list, const std::optional<QString> &partyId);
    QJsonObject toJson() const; // set keys only; status and items are not written
    QString idValue() const;    // the message id's value, "" when absent

    bool isUnread() const { return status == QStringLiteral("U"); }
};

// The service path of a kind of message; notifications ("O", "B") live at
// the full address the caller builds for the service prefix's "notification".
QString mailboxPath(const std::optional<QString> &kind, const QString &notificationUrl);

// One part of the read-marking batch.
struct MailboxBatchPart {
    int index = 0;
    QString text;                        // request line, blank line, JSON body
    QMap<QString, QStringList> headers;  // "x-nonce", "Content-Id", "Content-Type"
};

// The part for the message at list index `index` of a batch on `path`; the
// nonce is one taken from the batch's nonce list. The id is percent-encoded
// in the request line; an id holding a line break gives no part.
std::optional<MailboxBatchPart> mailboxBatchPart(int index, const MailboxMessage &message, const QString &path,
                                                 const QString &nonce);

// The ids the batch reply confirms, only when the whole reply succeeded.
QStringList confirmedMessageIds(const std::optional<ResponseStatus> &replyStatus,
                                const QList<BatchItemResult> &results, const QList<MailboxMessage> &messages);

int sumAmounts(const QList<qint64> &amounts);
// The unread messages of every kind; an absent count counts 0.
int unreadTotal(const std::optional<NotificationSummary> &summary);

// Day groups of the inbox: each group carries only its day and its messages.
QList<MailboxMessage> groupMessagesByDay(const QList<MailboxMessage> &messages, const QDate &today);
// The messages of day groups, in order (a group without items gives none).
QList<MailboxMessage> flattenMessageGroups(const QList<MailboxMessage> &groups);

} // namespace zivra
