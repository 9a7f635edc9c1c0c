/*
 * Checks how mailbox messages are read from JSON, written back, addressed, batched, counted and
 * grouped by day. A slot with a matching _data slot runs once per table row, while the others
 * build their input inline. MailboxMessage::fromJson takes the JSON object and the signed-in party
 * id, which decides the read status, and the results are compared field by field or as compact
 * JSON text. The batch slots cover both directions: a message's position becomes its part number,
 * and a reply's sequence number leads back to the message.
 */
#include "mailbox_message.h"
#include "model_test_helpers.h"

#include <QJsonArray>
#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

// Lets std::optional<QString> be a column type in status_data, so that a row can tell nobody
// signed in (no value) from a party id that is empty.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMailboxMessage : public QObject {
    Q_OBJECT

private slots:
    void body_data();
    void body();
    void status_data();
    void status();
    void subjectAndDates();
    void writer();
    void linkedParents();
    void paths();
    void batchParts_data();
    void batchParts();
    void batchPartIds_data();
    void batchPartIds();
    void confirmedIds();
    void unreadTotals();
    void dayGroups();
};

void TestMailboxMessage::body_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("body");

    // The br tag turns into a newline and the b tags vanish around their text. The &nbsp;
    // reference becomes U+00A0, not a plain space, so the expected text spells that character out.
    QTest::newRow("tags and entities") << R"({"messageBody":"Hello<br>dear&nbsp;<b>friend</b>"})"
                                       << QStringLiteral("Hello\ndear\u00a0friend");
    // The reference goes together with its semicolon, but the spaces on both sides stay, hence two
    // spaces in the result.
    QTest::newRow("unknown reference removed") << R"({"messageBody":"a &bogus; b"})" << "a  b";
    // Fixes the order of the two steps: decoding first yields a real i tag, which stripping then
    // removes. The other way round would leave "x <i>y".
    QTest::newRow("escaped tag decoded then stripped") << R"({"messageBody":"x &lt;i&gt;y"})" << "x y";
    // The text is cut where the balance phrase starts, and what stands before it is not trimmed,
    // so the trailing space is part of the expected value.
    QTest::newRow("balance cut") << R"({"messageBody":"Credited 500 YER. Available balance 9000 YER"})"
                                 << "Credited 500 YER. ";
    QTest::newRow("body key") << R"({"body":"from body"})" << "from body";
    QTest::newRow("number body") << R"({"messageBody":42})" << "42";
    QTest::newRow("no body") << R"({"subject":"s"})" << "";
}

void TestMailboxMessage::body()
{
    QFETCH(QString, json);
    QFETCH(QString, body);
    QCOMPARE(MailboxMessage::fromJson(obj(json), QStringLiteral("P100")).messageBody, body);
}

void TestMailboxMessage::status_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<std::optional<QString>>("partyId");
    QTest::addColumn<QString>("status");

    // The leading zeros matter: the rows name this user as 123 or 23 in mappings, and as the full
    // 000123 in the party object.
    const std::optional<QString> party(QStringLiteral("000123"));
    // The 999 entry is passed over and the 123 entry supplies X. The party object alone would have
    // given R, so this row shows that mappings are looked at first.
    QTest::newRow("own mapping wins over party")
        << R"({"party":{"value":"000123"},"messageUserMappings":[{"userId":"999","status":"U"},{"userId":"123","status":"X"}]})"
        << party << "X";
    QTest::newRow("party is the user") << R"({"party":{"value":"000123"}})" << party << "R";
    QTest::newRow("party is someone else") << R"({"party":{"value":"1"}})" << party << "U";
    QTest::newRow("no mapping list, no party") << R"({})" << party << "U";
    // 23 is not equal to 000123 but is its ending, so a mapping matches on part of the party id,
    // not on equality. The numeric id is compared as text.
    QTest::newRow("snake case mappings and customer id")
        << R"({"message_user_mappings":[{"customer_id":23,"status":"R"}]})" << party << "R";
    // A mapping without a user key matches a party id that ends in a space. 000123 has no space,
    // so the default U applies here, while "12 " in the next row takes the mapping's R.
    QTest::newRow("no user key keeps only for a trailing space")
        << R"({"messageUserMappings":[{"status":"R"}]})" << party << "U";
    QTest::newRow("trailing space party") << R"({"messageUserMappings":[{"status":"R"}]})"
                                          << std::optional<QString>(QStringLiteral("12 ")) << "R";
    // An empty text is contained in every text, so a partial match would accept the first entry
    // and give R. Empty keys must be passed over for the search to reach 123 and its X.
    QTest::newRow("empty user key names nobody")
        << R"({"messageUserMappings":[{"userId":"","status":"R"},{"userId":"123","status":"X"}]})" << party << "X";
    QTest::newRow("only an empty user key") << R"({"messageUserMappings":[{"userId":"","status":"R"}]})" << party
                                            << "U";
    // Both sides are empty and would compare equal, yet the message must stay U: an empty id
    // identifies no user.
    QTest::newRow("empty party value is not the user")
        << R"({"party":{"value":""}})" << std::optional<QString>(QString()) << "U";
    // With no party id, neither the empty party value nor the empty user key may count as a match.
    QTest::newRow("nobody signed in") << R"({"party":{"value":""},"messageUserMappings":[{"userId":"","status":"R"}]})"
                                      << std::optional<QString>() << "U";
}

void TestMailboxMessage::status()
{
    QFETCH(QString, json);
    QFETCH(std::optional<QString>, partyId);
    QFETCH(QString, status);
    // A missing status would turn into empty text here and fail, since each row expects a letter.
    QCOMPARE(MailboxMessage::fromJson(obj(json), partyId).status.value_or(QString()), status);
}

void TestMailboxMessage::subjectAndDates()
{
    const MailboxMessage a = MailboxMessage::fromJson(
        obj(R"({"subject":"Fees &amp; charges","creationDate":"2024-05-02T10:11:12","senderName":"Bank &quot;Q&quot;"})"),
        std::nullopt);
    QCOMPARE(a.subject, std::optional<QString>(QStringLiteral("Fees & charges")));
    QCOMPARE(a.creationDate, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 2), QTime(10, 11, 12))));
    QCOMPARE(a.senderName, std::optional<QString>(QStringLiteral("Bank \"Q\"")));

    // Covers the fallbacks. A title used as subject keeps its &amp; undecoded, unlike subject
    // above; an unreadable creationDate gives way to created_at, which has a space instead of the
    // T; and the numeric service_id is read as text.
    const MailboxMessage b = MailboxMessage::fromJson(
        obj(R"({"title":"Title &amp; as is","creationDate":"nonsense","created_at":"2024-05-03 08:00:00","service_id":7})"),
        std::nullopt);
    QCOMPARE(b.subject, std::optional<QString>(QStringLiteral("Title &amp; as is")));
    QCOMPARE(b.creationDate, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 3), QTime(8, 0))));
    QCOMPARE(b.serviceId, std::optional<QString>(QStringLiteral("7")));
}

void TestMailboxMessage::writer()
{
    const MailboxMessage m = MailboxMessage::fromJson(
        obj(R"({"subject":"S","messageBody":"B","creationDate":"2024-05-02T10:11:12","messageType":"A",
               "messageId":{"displayValue":"d","value":"M1"},"status":"U"})"),
        QStringLiteral("P"));
    // QJsonObject keeps its keys sorted, so the expected text is alphabetical, not in input order.
    // The time of day is dropped from creationDate, and the status that was read is not written.
    QCOMPARE(compact(m.toJson()),
             QStringLiteral(R"({"creationDate":"2024-05-02","messageBody":"B","messageId":{"displayValue":"d","value":"M1"},"messageType":"A","subject":"S"})"));
    // An empty message still writes messageBody, as empty text, while the absent optional fields
    // leave no key behind.
    QCOMPARE(compact(MailboxMessage().toJson()), QStringLiteral(R"({"messageBody":""})"));
}

void TestMailboxMessage::linkedParents()
{
    const MailboxMessage m = MailboxMessage::fromJson(
        obj(R"({"messageBody":"reply","linkedParent":{"messageBody":"question","linkedParent":{"messageBody":"first"}}})"),
        std::nullopt);
    QVERIFY(m.linkedParent);
    // The first star unwraps the optional and the second follows the pointer to the parent
    // message.
    QCOMPARE((*m.linkedParent)->messageBody, QStringLiteral("question"));
    QCOMPARE((*(*m.linkedParent)->linkedParent)->messageBody, QStringLiteral("first"));

    // A hostile chain of replies ends without exhausting the stack.
    QJsonObject deep{{QStringLiteral("messageBody"), QStringLiteral("bottom")}};
    // Each pass wraps the previous object once more, so the bottom message ends up 5000 levels
    // down.
    for (int i = 0; i < 5000; ++i)
        deep = QJsonObject{{QStringLiteral("linkedParent"), deep}};
    const MailboxMessage chain = MailboxMessage::fromJson(deep, std::nullopt);
    // Just the first link is checked, so the reader is free to stop at some depth. Getting this
    // far shows that it returned.
    QVERIFY(chain.linkedParent);
}

// Type A has its own path, O and B return the given URL unchanged, and M shares the mails path
// with a message that has no type.
void TestMailboxMessage::paths()
{
    const QString url = QStringLiteral("https://bank.example/switch/notification");
    QCOMPARE(mailboxPath(QStringLiteral("A"), url), QStringLiteral("mailbox/alerts"));
    QCOMPARE(mailboxPath(QStringLiteral("O"), url), url);
    QCOMPARE(mailboxPath(QStringLiteral("B"), url), url);
    QCOMPARE(mailboxPath(QStringLiteral("M"), url), QStringLiteral("mailbox/mails"));
    QCOMPARE(mailboxPath(std::nullopt, url), QStringLiteral("mailbox/mails"));
}

void TestMailboxMessage::batchParts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");

    // The expected text is a request line, an empty line and the JSON body, with the headers kept
    // apart from it. The mail body carries deleteStatus, which the alert body lacks, and the
    // missing displayValue is written as null.
    QTest::newRow("mail") << "M" << "mailbox/mails"
                          << "PUT /mailbox/mails/M7?locale=en HTTP/1.1\r\n\r\n"
                             R"({"messageId":{"displayValue":null,"value":"M7"},"messageUserMappings":[{"deleteStatus":false,"status":"R"}]})";
    QTest::newRow("alert") << "A" << "mailbox/alerts"
                           << "PUT /mailbox/alerts/M7?locale=en HTTP/1.1\r\n\r\n"
                              R"({"messageId":{"displayValue":null,"value":"M7"},"messageUserMappings":[{"status":"R"}]})";
}

void TestMailboxMessage::batchParts()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    QFETCH(QString, text);
    MailboxMessage m;
    m.messageType = type;
    m.messageId = IdValue::fromJson(obj(R"({"value":"M7"})"));
    const std::optional<MailboxBatchPart> made = mailboxBatchPart(2, m, path, QStringLiteral("n-1"));
    QVERIFY(made);
    const MailboxBatchPart &part = *made;
    QCOMPARE(part.text, text);
    // Content-Id counts from one: the message was passed with index 2, so the header reads 3.
    // confirmedIds relies on the same numbering in replies.
    QCOMPARE(part.headers.value(QStringLiteral("Content-Id")), QStringList{QStringLiteral("3")});
    QCOMPARE(part.headers.value(QStringLiteral("x-nonce")), QStringList{QStringLiteral("n-1")});
    QCOMPARE(part.headers.value(QStringLiteral("Content-Type")), QStringList{QStringLiteral("application/json")});
}

void TestMailboxMessage::batchPartIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("requestLine");
    QTest::newRow("plain") << "M7" << "PUT /mailbox/mails/M7?locale=en HTTP/1.1";
    // Reserved characters are percent-encoded so that the id stays one path segment: a raw slash
    // would add a segment and a raw question mark would start the query early.
    QTest::newRow("slash, query and space") << "a/b?c d" << "PUT /mailbox/mails/a%2Fb%3Fc%20d?locale=en HTTP/1.1";
    // The percent sign must itself be encoded, giving 50%25%231; left raw, it would read as the
    // start of an escape.
    QTest::newRow("percent and hash") << "50%#1" << "PUT /mailbox/mails/50%25%231?locale=en HTTP/1.1";
    // An empty request line in the table means that no part may be made. Either line break
    // character alone is enough for that, as the next row shows.
    QTest::newRow("line feed") << "M7\nHost: x" << QString();
    QTest::newRow("carriage return") << "M7\r" << QString();
}

void TestMailboxMessage::batchPartIds()
{
    QFETCH(QString, id);
    QFETCH(QString, requestLine);
    MailboxMessage m;
    m.messageId = IdValue::fromJson(QJsonObject{{QStringLiteral("value"), id}});
    const auto part = mailboxBatchPart(0, m, QStringLiteral("mailbox/mails"), QStringLiteral("n"));
    if (requestLine.isEmpty()) {
        QVERIFY(!part);
        return;
    }
    QVERIFY(part);
    QCOMPARE(part->text.section(QStringLiteral("\r\n"), 0, 0), requestLine);
    // One break ends the request line and the other forms the empty line before the body. A third
    // would mean that the id had split the request.
    QCOMPARE(part->text.count(QStringLiteral("\r\n")), 2);
}

void TestMailboxMessage::confirmedIds()
{
    QList<MailboxMessage> messages;
    for (const char *id : {"A1", "A2", "A3"}) {
        MailboxMessage m;
        m.messageId = IdValue::fromJson(obj(QStringLiteral(R"({"value":"%1"})").arg(QLatin1String(id))));
        messages.append(m);
    }
    // responseText is JSON held as text inside the outer JSON, hence the escaped quotes. Its inner
    // message code tells success, since the outer status is 200 in each result.
    const auto result = [](const char *sequence, const char *code) {
        return BatchItemResult::fromJson(obj(QStringLiteral(R"({"sequenceId":"%1","status":200,
            "responseText":"{\"status\":{\"message\":{\"code\":\"%2\"}}}"})")
                                                 .arg(QLatin1String(sequence), QLatin1String(code))));
    };
    // The results are out of order on purpose. Sequence 3 leads to index 2 and so to A3, sequence
    // 1 drops out because its code is not 0, and 9 lies beyond the three messages.
    const QList<BatchItemResult> results{result("3", "0"), result("1", "DIGX_1"), result("9", "0")};
    ResponseStatus ok = ResponseStatus::fromJson(obj(R"({"message":{"code":"0"}})"));
    ResponseStatus failed = ResponseStatus::fromJson(obj(R"({"message":{"code":"E"}})"));

    // The successful result without a matching message still adds an entry, as empty text. The
    // extra parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(confirmedMessageIds(ok, results, messages), (QStringList{"A3", ""}));
    // The overall status comes first: a failing one, or none at all, confirms nothing even when
    // single results succeeded.
    QVERIFY(confirmedMessageIds(failed, results, messages).isEmpty());
    QVERIFY(confirmedMessageIds(std::nullopt, results, messages).isEmpty());
}

void TestMailboxMessage::unreadTotals()
{
    QCOMPARE(unreadTotal(std::nullopt), 0);
    // An item without a count adds nothing and one without a type still counts, so the sum is 3 +
    // 0 + 4 = 7.
    QCOMPARE(unreadTotal(NotificationSummary::fromJson(
                 obj(R"({"items":[{"messageType":"A","unReadCount":3},{"messageType":"M"},{"unReadCount":4}]})"))),
             7);
    QCOMPARE(sumAmounts({}), 0);
}

void TestMailboxMessage::dayGroups()
{
    const QJsonArray list{
        obj(R"({"messageBody":"1","creationDate":"2024-05-02T09:00:00"})"),
        obj(R"({"messageBody":"2","creationDate":"2024-05-01T09:00:00"})"),
        obj(R"({"messageBody":"3","creationDate":"2024-05-02T07:00:00"})"),
        obj(R"({"messageBody":"4"})"),
    };
    // The date passed here stands in for a missing one, so message 4 lands in a group of its own
    // for 1 June.
    const QList<MailboxMessage> groups = groupMessagesByDay(MailboxMessage::listFromJson(list, std::nullopt),
                                                            QDate(2024, 6, 1));
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].creationDate->date(), QDate(2024, 5, 2));
    QCOMPARE(groups[0].items.size(), 2);
    QCOMPARE(groups[0].items[1].messageBody, QStringLiteral("3"));
    // Groups follow the first appearance of their day, not the calendar: 2 May, 1 May, then 1
    // June.
    QCOMPARE(groups[2].creationDate->date(), QDate(2024, 6, 1));
    // A group is itself a MailboxMessage that carries the date and the items, with its own body
    // left empty.
    QCOMPARE(groups[0].messageBody, QString());

    QList<MailboxMessage> withEmpty = groups;
    withEmpty.append(MailboxMessage());
    QStringList bodies;
    for (const MailboxMessage &m : flattenMessageGroups(withEmpty))
        bodies.append(m.messageBody);
    // Flattening goes group by group, so 3 moves up next to 1 from the same day, and the appended
    // group without items adds nothing.
    QCOMPARE(bodies, (QStringList{"1", "3", "2", "4"}));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestMailboxMessage)
#include "tst_mailbox_message.moc"
