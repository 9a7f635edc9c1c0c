/*
 * Turns server JSON into mailbox messages, builds the batch requests that mark them, reads the
 * batch replies, and groups messages by day for display. Reading depends on the party id, which
 * selects the user mappings that belong to the customer and so decides the status. A batch part
 * and its reply are tied by a number: mailboxBatchPart writes index + 1 as Content-Id, and
 * confirmedMessageIds looks the same number up again. Grouping wraps messages in extra
 * MailboxMessage objects whose items hold the day's messages, and flattenMessageGroups unwraps
 * them.
 */
#include "mailbox_message.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"

#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace zivra {

namespace {

using json::at;

QString plainBody(const QString &raw)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    QString body = decodeHtmlEntities(raw);
    // Has to run before the markup is removed, since the pattern would strip <br> like any other
    // tag: "Hi<br><b>there</b>" becomes "Hi", a line break and "there".
    body.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    body.remove(markup);
    // Everything from the first "Available balance" onward is dropped, in exactly this spelling
    // and case: "Paid 50. Available balance 900" keeps "Paid 50. ".
    const qsizetype cut = body.indexOf(QStringLiteral("Available balance"));
    if (cut >= 0)
        body.truncate(cut);
    return body;
}

MailboxMessage readMessage(const QJsonObject &obj, const std::optional<QString> &partyId)
{
    // Must stay a named local declared before the recursive call: it lives until this message is
    // finished, so parents still being read count towards the depth.
    json::NestingGuard guard;
    MailboxMessage m;
    if (const std::optional<QString> body = json::textForm(json::first(obj, {"messageBody", "body"})))
        m.messageBody = plainBody(*body);

    QJsonArray mappings;
    const QJsonValue mv = json::first(obj, {"messageUserMappings", "message_user_mappings"});
    if (mv.isArray())
        mappings = mv.toArray();
    QList<QJsonObject> kept;
    // Without a party id no mapping is kept, and the status falls to the owner check below.
    if (partyId) {
        for (const QJsonValue &v : mappings) {
            if (!v.isObject())
                continue;
            const QJsonObject mapping = v.toObject();
            // The key may be just the tail of the party id: "123" matches party "00123". A missing
            // key becomes a single space, which matches only a party id that ends in one.
            const QString userKey = json::textForm(json::first(mapping, {"userId", "customer_id"}))
                                        .value_or(QStringLiteral(" "));
            // An empty key would be a suffix of every party id: it names nobody.
            if (!userKey.isEmpty() && partyId->endsWith(userKey))
                kept.append(mapping);
        }
    }

    // The title is a fallback for a missing or null subject. It must be a JSON text and is taken
    // without decoding entities.
    if (const std::optional<QString> subject = json::textForm(at(obj, "subject")))
        m.subject = decodeHtmlEntities(*subject);
    else
        m.subject = json::text(at(obj, "title"));

    if (const std::optional<QString> created = json::textForm(at(obj, "creationDate")))
        m.creationDate = parseIsoDateTime(*created);
    // Also reached when creationDate was sent but could not be parsed, so created_at gets its
    // chance in both cases.
    if (!m.creationDate) {
        if (const std::optional<QString> created = json::textForm(at(obj, "created_at")))
            m.creationDate = parseServerDate(*created);
    }

    m.messageType = json::textForm(at(obj, "messageType"));
    // The first kept mapping supplies the status. With none, a message whose party value equals
    // the full party id gets "R" and any other gets "U"; here a matching tail is not enough.
    if (kept.isEmpty()) {
        QString owner;
        if (at(obj, "party").isObject())
            owner = json::textForm(at(obj, "party").toObject().value(QLatin1String("value"))).value_or(QString());
        m.status = (partyId && !owner.isEmpty() && owner == *partyId) ? QStringLiteral("R") : QStringLiteral("U");
    } else {
        m.status = json::textForm(kept.first().value(QLatin1String("status")));
    }

    m.image = json::textForm(at(obj, "image"));
    m.action = json::textForm(at(obj, "action"));
    m.url = json::textForm(at(obj, "url"));
    m.serviceId = json::textForm(at(obj, "service_id"));
    m.messageId = readIdValue(at(obj, "messageId"));
    // A reply nested deeper than any real one is not followed further.
    if (at(obj, "linkedParent").isObject() && !guard.tooDeep())
        m.linkedParent = ValueBox<MailboxMessage>(readMessage(at(obj, "linkedParent").toObject(), partyId));
    if (const std::optional<QString> sender = json::textForm(at(obj, "senderName")))
        m.senderName = decodeHtmlEntities(*sender);
    return m;
}

} // namespace

MailboxMessage MailboxMessage::fromJson(const QJsonObject &obj, const std::optional<QString> &partyId)
{
    return readMessage(obj, partyId);
}

QList<MailboxMessage> MailboxMessage::listFromJson(const QJsonArray &list, const std::optional<QString> &partyId)
{
    QList<MailboxMessage> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (v.isObject())
            out.append(fromJson(v.toObject(), partyId));
    }
    return out;
}

// The status and the items are not written; the status is worked out again for a party on reading.
// The body is written even when empty.
QJsonObject MailboxMessage::toJson() const
{
    QJsonObject out;
    json::putIfSet(out, "subject", subject);
    out.insert(QLatin1String("messageBody"), messageBody);
    if (creationDate)
        out.insert(QLatin1String("creationDate"), formatDate(*creationDate));
    json::putIfSet(out, "messageType", messageType);
    json::putIfSet(out, "image", image);
    json::putIfSet(out, "action", action);
    json::putIfSet(out, "url", url);
    json::putIfSet(out, "service_id", serviceId);
    if (messageId)
        out.insert(QLatin1String("messageId"), messageId->toJson());
    if (linkedParent)
        out.insert(QLatin1String("linkedParent"), (*linkedParent)->toJson());
    json::putIfSet(out, "senderName", senderName);
    return out;
}

// Empty both when there is no id object and when the object has no value, so callers cannot tell
// the two apart.
QString MailboxMessage::idValue() const
{
    return messageId ? messageId->value.value_or(QString()) : QString();
}

// A missing kind equals none of the letters and ends at the mails path, as does any unlisted one.
QString mailboxPath(const std::optional<QString> &kind, const QString &notificationUrl)
{
    if (kind == QStringLiteral("A"))
        return QStringLiteral("mailbox/alerts");
    if (kind == QStringLiteral("O") || kind == QStringLiteral("B"))
        return notificationUrl;
    return QStringLiteral("mailbox/mails");
}

std::optional<MailboxBatchPart> mailboxBatchPart(int index, const MailboxMessage &message, const QString &path,
                                                 const QString &nonce)
{
    // The id comes from the server and lands in a request line of its own:
    // a line break in it could add headers or a second request.
    const QString id = message.idValue();
    if (id.contains(QLatin1Char('\r')) || id.contains(QLatin1Char('\n')))
        return std::nullopt;
    QJsonObject mapping{{QStringLiteral("status"), QStringLiteral("R")}};
    // The deleteStatus key is sent for type "M" alone; other types carry just the status.
    if (message.messageType == QStringLiteral("M"))
        mapping.insert(QStringLiteral("deleteStatus"), false);
    const QJsonObject body{
        {QStringLiteral("messageId"), message.messageId ? QJsonValue(message.messageId->toJson()) : QJsonValue()},
        {QStringLiteral("messageUserMappings"), QJsonArray{mapping}},
    };
    MailboxBatchPart part;
    part.index = index;
    // The first line break ends the request line and the second ends the empty header block, with
    // the JSON body following. The id is percent-encoded so that a slash in it cannot split the
    // path: path "mailbox/mails" with id "a/b" gives "PUT /mailbox/mails/a%2Fb?locale=en
    // HTTP/1.1".
    part.text = QStringLiteral("PUT /") + path + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id))
        + QStringLiteral("?locale=en HTTP/1.1\r\n\r\n")
        + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    part.headers.insert(QStringLiteral("x-nonce"), {nonce});
    // Starts at 1 for index 0. The index must be the message's position in the list later given to
    // confirmedMessageIds, even if an earlier message produced no part.
    part.headers.insert(QStringLiteral("Content-Id"), {QString::number(index + 1)});
    part.headers.insert(QStringLiteral("Content-Type"), {QStringLiteral("application/json")});
    return part;
}

QStringList confirmedMessageIds(const std::optional<ResponseStatus> &replyStatus,
                                const QList<BatchItemResult> &results, const QList<MailboxMessage> &messages)
{
    QStringList confirmed;
    // A failed or missing overall status confirms nothing, whatever the single results say.
    if (!replyStatus || !replyStatus->isSuccess())
        return confirmed;
    QHash<QString, qsizetype> byContentId;
    // Message 0 is stored under "1", so a reply with sequence id "2" leads to messages[1]. The
    // list must be in the order used for the batch.
    for (qsizetype i = 0; i < messages.size(); ++i)
        byContentId.insert(QString::number(i + 1), i);
    for (const BatchItemResult &r : results) {
        if (!r.response || !(*r.response)->status || !(*r.response)->status->isSuccess())
            continue;
        // A success with an unknown sequence id adds an empty text, so the result has one element
        // per successful reply and callers must expect blanks.
        const auto it = byContentId.constFind(r.sequenceId.value_or(QString()));
        confirmed.append(it == byContentId.constEnd() ? QString() : messages.at(*it).idValue());
    }
    return confirmed;
}

int sumAmounts(const QList<qint64> &amounts)
{
    qint64 sum = 0;
    for (qint64 a : amounts)
        sum += a;
    return int(sum);
}

// A missing summary or item list gives 0, and an item without a count adds 0.
int unreadTotal(const std::optional<NotificationSummary> &summary)
{
    QList<qint64> counts;
    if (summary && summary->items) {
        for (const NotificationCount &c : *summary->items)
            counts.append(c.unReadCount.value_or(0));
    }
    return sumAmounts(counts);
}

QList<MailboxMessage> groupMessagesByDay(const QList<MailboxMessage> &messages, const QDate &today)
{
    // Made with the same formatter as the message keys, so undated messages join the group of
    // those dated today.
    const QString todayKey = formatDate(today.startOfDay());
    QList<MailboxMessage> groups;
    QHash<QString, qsizetype> indexOfKey;
    for (const MailboxMessage &m : messages) {
        // The day on the customer's clock: a time given with its zone may
        // fall on another day there.
        const QString key = m.creationDate ? formatDate(m.creationDate->toLocalTime()) : todayKey;
        // The hash stores positions rather than pointers, because appending to groups may move its
        // elements. Groups appear in the order their day is first met: Monday, Tuesday, Monday
        // gives a Monday group of two, then Tuesday.
        auto it = indexOfKey.constFind(key);
        if (it == indexOfKey.constEnd()) {
            MailboxMessage group;
            group.creationDate = parseServerDate(key);
            it = indexOfKey.insert(key, groups.size());
            groups.append(group);
        }
        groups[*it].items.append(m);
    }
    return groups;
}

// Drops the group wrappers and returns the messages group by group, so Monday, Tuesday, Monday
// comes back as Monday, Monday, Tuesday.
QList<MailboxMessage> flattenMessageGroups(const QList<MailboxMessage> &groups)
{
    QList<MailboxMessage> out;
    for (const MailboxMessage &g : groups)
        out.append(g.items);
    return out;
}

} // namespace zivra
