/*
 * Builds the mailbox requests, sends them singly or as a batch, and reduces the replies to message
 * lists or accepted ids. A box code picks the service path and, for read reports, also the form:
 * one list of ids for "B", one PUT per message otherwise. Fetching and read reporting answer an
 * unusable reply with an empty list, while sendMail hands the parsed reply to its caller.
 * Reporting leaves the caller's messages as they are; markMessagesWithIds applies the returned ids
 * afterwards.
 */
#include "mailbox_requests.h"

#include "batch_requests.h"
#include "current_user.h"
#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrl>

namespace zivra {

namespace {

// Text that is not JSON, or whose top level is an array, becomes an empty object, so the key
// lookups in fetchMailbox find nothing.
QJsonObject bodyOf(const http::Response &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.dataText().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

// Gives an empty string when any level of the status is absent, so a reply without a code cannot
// pass for the "0" of success.
QString resultCode(const ApiResponse &response)
{
    if (response.status && response.status->message && response.status->message->code)
        return *response.status->message->code;
    return {};
}

// The read-marking batch of "A", "M" and any other box but the notifications'.
QCoro::Task<QStringList> sendMailboxBatch(QString path, QList<MailboxMessage> messages)
{
    QList<BatchPart> parts;
    parts.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const MailboxMessage &message = messages.at(i);
        QJsonObject mapping{{QStringLiteral("status"), QStringLiteral("R")}};
        if (message.messageType == QStringLiteral("M"))
            mapping.insert(QStringLiteral("deleteStatus"), false);
        BatchPart part;
        part.method = QStringLiteral("PUT");
        // The id is the server's text: one percent-encoded path segment, so
        // it can never add a line or a header to the part.
        part.target = QLatin1Char('/') + path + QLatin1Char('/')
            + QString::fromLatin1(QUrl::toPercentEncoding(message.idValue()));
        // A missing messageId is written as an explicit null, so the key is present in every part.
        part.body = QJsonObject{
            {QStringLiteral("messageId"), message.messageId ? QJsonValue(message.messageId->toJson()) : QJsonValue()},
            {QStringLiteral("messageUserMappings"), QJsonArray{mapping}},
        };
        // Numbers the parts from 1 in the order of the messages: the first of two gets "1", the
        // second "2". confirmedMessageIds below receives the same list in the same order.
        part.contentId = QString::number(i + 1);
        parts.append(part);
    }
    const BatchOutcome outcome = co_await sendBatch(std::move(parts));
    // The envelope is judged first: when the batch as a whole failed, no part counts as accepted.
    if (!outcome.envelope.isSuccess())
        co_return QStringList();
    QList<BatchItemResult> results;
    for (const QJsonValue &value : outcome.results) {
        // Entries that are not objects are dropped, so results can be shorter than messages and
        // positions in the two need not match.
        if (value.isObject())
            results.append(BatchItemResult::fromJson(value.toObject()));
    }
    co_return confirmedMessageIds(outcome.envelope.status, results, messages);
}

} // namespace

QString mailboxServicePath(const std::optional<QString> &code)
{
    return mailboxPath(code, QStringLiteral("switch/notification"));
}

QCoro::Task<QList<MailboxMessage>> fetchMailbox(std::optional<QString> code, int from, QString msgFlag)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject{{QStringLiteral("deleteStatus"), false},
                               {QStringLiteral("msgFlag"), msgFlag},
                               {QStringLiteral("from"), from},
                               {QStringLiteral("limit"), kMailboxPageSize}};
    const QJsonObject body = bodyOf(co_await apiRequest(mailboxServicePath(code), std::move(options)));
    // Whether a message is read depends on who reads it: the profile is
    // asked for when none is cached yet.
    const std::optional<UserProfile> profile = co_await currentUserProfile();
    // Stays empty when there is no profile or it has no party id; the list is parsed all the same.
    const std::optional<QString> partyId = profile && profile->partyId ? profile->partyId->value : std::nullopt;
    for (const char *key : {"alertDTOs", "notifications", "mails"}) {
        const QJsonValue list = body.value(QLatin1String(key));
        // Presence decides, not content: an empty "alertDTOs" ends the search with an empty list
        // even if "mails" holds entries. A null value does the same, since toArray() gives an
        // empty array for anything that is not one.
        if (!list.isUndefined())
            co_return MailboxMessage::listFromJson(list.toArray(), partyId);
    }
    co_return QList<MailboxMessage>();
}

QCoro::Task<QStringList> postNotificationsRead(QList<MailboxMessage> messages)
{
    QStringList ids;
    QJsonArray list;
    for (const MailboxMessage &message : messages) {
        ids.append(message.idValue());
        list.append(message.idValue());
    }
    ApiRequestOptions options;
    options.data = QJsonObject{{QStringLiteral("ids"), list}};
    const http::Response reply = co_await apiRequest(mailboxServicePath(QStringLiteral("B")), std::move(options));
    if (resultCode(ApiResponse::parse(reply.dataText())) != QLatin1String("0"))
        co_return QStringList();
    co_return ids;
}

QCoro::Task<QStringList> sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages)
{
    // Returns before any request, so neither an empty id list nor a batch without parts is sent.
    if (messages.isEmpty())
        co_return QStringList();
    // An absent code does not equal "B", so it takes the batch path.
    if (code == QStringLiteral("B"))
        co_return co_await postNotificationsRead(std::move(messages));
    co_return co_await sendMailboxBatch(mailboxServicePath(code), std::move(messages));
}

int markMessagesWithIds(QList<MailboxMessage> &messages, const QStringList &ids)
{
    const QSet<QString> accepted(ids.cbegin(), ids.cend());
    int changed = 0;
    for (MailboxMessage &message : messages) {
        // Messages that are already "R" are not counted: with ids a and b, and a read before, only
        // b changes and the result is 1. A result of 0 means the list is as it was.
        if (accepted.contains(message.idValue()) && message.status != QStringLiteral("R")) {
            message.status = QStringLiteral("R");
            ++changed;
        }
    }
    return changed;
}

QString replySubject(const std::optional<QString> &subject)
{
    const QString text = subject.value_or(QString());
    // The match is exact but may be anywhere in the text: "Re : Loan" stays, while "Re: Loan"
    // becomes "Re : Re: Loan". An absent subject gives just "Re : ".
    if (text.contains(QLatin1String("Re :")))
        return text;
    return QStringLiteral("Re : ") + text;
}

QJsonObject mailRequestBody(const QString &text, const std::optional<MailboxMessage> &replyTo,
                            const std::optional<QString> &subject, const std::optional<IdValue> &party)
{
    QJsonObject body;
    if (replyTo) {
        body.insert(QStringLiteral("linkedParent"),
                    QJsonObject{{QStringLiteral("messageBody"), replyTo->messageBody},
                                {QStringLiteral("messageId"), replyTo->idValue()},
                                {QStringLiteral("messageType"), QStringLiteral("M")},
                                {QStringLiteral("subject"), replyTo->subject.value_or(QString())},
                                {QStringLiteral("subjectId"), QStringLiteral("8")}});
        body.insert(QStringLiteral("messageId"), replyTo->idValue());
    }
    body.insert(QStringLiteral("messageType"), QStringLiteral("M"));
    // The subject argument counts only for a new mail; a reply derives its subject from the
    // message it answers.
    body.insert(QStringLiteral("subject"), replyTo ? replySubject(replyTo->subject) : subject.value_or(QString()));
    body.insert(QStringLiteral("messageBody"), text);
    body.insert(QStringLiteral("subjectId"), QStringLiteral("8"));
    body.insert(QStringLiteral("party"), party ? QJsonValue(party->toJson()) : QJsonValue());
    return body;
}

QCoro::Task<ApiResponse> sendMail(QString text, std::optional<MailboxMessage> replyTo, std::optional<QString> subject)
{
    const auto &profile = cachedUserProfile();
    // Only the cached profile is used here, without asking the server as fetchMailbox may. The id
    // is copied out before the request is awaited, so a later change of the cache does not matter.
    const std::optional<IdValue> party = profile ? profile->partyId : std::nullopt;
    ApiRequestOptions options;
    options.data = mailRequestBody(text, replyTo, subject, party);
    // The id must stay one path segment: a "/" in it becomes "%2F" and cannot split the path.
    const QString path = replyTo ? QStringLiteral("mailbox/mails/")
            + QString::fromLatin1(QUrl::toPercentEncoding(replyTo->idValue())) + QStringLiteral("/replyMail")
                                 : QStringLiteral("mailbox/mails");
    const http::Response reply = co_await apiRequest(path, std::move(options));
    co_return ApiResponse::parse(reply.dataText());
}

} // namespace zivra
