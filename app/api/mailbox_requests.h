// The inbox's conversation with the bank's server: one page of a box, the
// read reports, and new mails and replies.
#pragma once

#include "api_response.h"
#include "mailbox_message.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace zivra {

// Every box request asks for this many messages.
constexpr int kMailboxPageSize = 20;

// The service path of a box code ("A" alerts, "O"/"B" notifications,
// anything else mails).
QString mailboxServicePath(const std::optional<QString> &code);

// GET of one page from `from`; the list of "alertDTOs", "notifications" or
// "mails", whichever comes first; none present (a failure too) gives none.
QCoro::Task<QList<MailboxMessage>> fetchMailbox(std::optional<QString> code, int from,
                                                QString msgFlag = QStringLiteral("T"));
// The ids the server took as read, all or nothing.
QCoro::Task<QStringList> postNotificationsRead(QList<MailboxMessage> messages);
// "B" by its own report, any other code by the read-marking batch (only the
// parts the server accepted). The caller marks the returned ids read.
QCoro::Task<QStringList> sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages);
// Sets "R" on every message whose id value is among `ids`; how many changed.
int markMessagesWithIds(QList<MailboxMessage> &messages, const QStringList &ids);

// "Re : " before the replied subject unless it already holds "Re :".
QString replySubject(const std::optional<QString> &subject);
// The body of a new mail (no replyTo) or a reply; party is the signed-in
// user's party id, null when no profile is cached.
QJsonObject mailRequestBody(const QString &text, const std::optional<MailboxMessage> &replyTo,
                            const std::optional<QString> &subject, const std::optional<IdValue> &party);
// POST of a new mail, or of a reply to replyTo.
QCoro::Task<ApiResponse> sendMail(QString text, std::optional<MailboxMessage> replyTo,
                                  std::optional<QString> subject = std::nullopt);

} // namespace zivra
