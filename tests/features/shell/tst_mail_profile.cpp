// The mail page's modes, thread numbering and sending rules, the mail
// request body, and the profile pages (menu by role, devices, party rows,
// password change) over fakes.
#include "mail_controller.h"
#include "mailbox_requests.h"
#include "devices_controller.h"
#include "password_edit_controller.h"
#include "profile_controller.h"
#include "profile_menu_controller.h"
#include "shell_fakes.h"

#include "fakes/core_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QTest>

using namespace zivra;
using namespace zivra::shell;

namespace {

// The id goes into both halves of the IdValue and into the body, so a test can tell which message
// was carried: mail("3", ...) has the body "body 3", which mailBodies() looks for inside
// linkedParent.
MailboxMessage mail(const QString &id, const QString &subject, QDateTime date)
{
    MailboxMessage m;
    m.messageId = IdValue{id, id};
    m.messageType = QStringLiteral("M");
    m.subject = subject;
    m.messageBody = QStringLiteral("body ") + id;
    m.creationDate = date;
    return m;
}

// m3 answers m2 answers m1.
MailboxMessage chain(bool twoDays)
{
    // Only the oldest message moves between the variants: with twoDays it falls on the 14th while
    // the other two stay on the 15th, which gives threadNumbering() a day of two mails and a day
    // of one.
    MailboxMessage m1 = mail("1", "Card limit", QDateTime(QDate(2026, 12, twoDays ? 14 : 15), QTime(9, 0)));
    MailboxMessage m2 = mail("2", "Re : Card limit", QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    MailboxMessage m3 = mail("3", "Re : Card limit", QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
    // Linked from the oldest up: m2 must have its parent before it is itself put into m3, so that
    // m3 carries the whole chain.
    m2.linkedParent = ValueBox<MailboxMessage>(m1);
    m3.linkedParent = ValueBox<MailboxMessage>(m2);
    return m3;
}

// The mail page's ports, with the fields the tests read.
struct FakeMail
{
    shell::fakes::FakeMailboxApi api;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeNavigator navigator;
    shell::fakes::FakeShellTexts texts;
    zivra::fakes::FakeRefreshEvents events;

    // These three are references into api and navigator. Members are initialised in the order they
    // are declared, so they must stay below the two fakes they point into.
    QList<shell::fakes::FakeMailboxApi::Sent> &sent = api.sent;
    ApiResponse &answer = api.answer;
    QList<QVariant> &closed = navigator.backs;

    // Declaring the copy constructor below takes away the implicit default one, so it is asked for
    // here.
    FakeMail() = default;
    // A copied FakeMail would have its references still bound to the fakes of the source, and a
    // test would read the wrong lists.
    FakeMail(const FakeMail &) = delete;

    QStringList errors() const { return popups.errors(); }
    // Compared with popupsClosed() to check that a wait popup shown for a request is also taken
    // down.
    int waits() const { return int(popups.calls.count(QStringLiteral("wait"))); }
    int popupsClosed() const { return int(popups.calls.count(QStringLiteral("close"))); }

    // The controller works on these very fakes, which is how the tests see its effects; each test
    // therefore declares the FakeMail before the controller, so that it is destroyed after it.
    MailPorts services() { return MailPorts{api, popups, navigator, texts, events}; }
};

// The success notices other than the delete question.
QStringList notices(const zivra::fakes::FakePopups &popups)
{
    QStringList out;
    for (const QString &call : popups.calls) {
        // The delete question is recorded with the same "success:" prefix as a real notice, so it
        // is left out by its text. The 8 characters cut below are that prefix: "success:The device
        // was removed" becomes "The device was removed".
        if (call.startsWith(QLatin1String("success:")) && call != QLatin1String("success:Are you sure you want to delete?"))
            out.append(call.mid(8));
    }
    return out;
}

ApiResponse envelope(const QString &code, const QString &type, const QString &title = {})
{
    // The result stays "SUCCESSFUL" whatever the code and type are, so a test can build a reply
    // whose parts disagree, such as code "0" with type "ERROR", and see which one the controller
    // obeys.
    return ApiResponse::fromJson(QJsonObject{
        {"status", QJsonObject{{"result", "SUCCESSFUL"},
                               {"message", QJsonObject{{"code", code}, {"type", type}, {"title", title}}}}}});
}

// One field of every row, as text.
template <typename Row, typename T>
QStringList column(const QList<Row> &rows, T Row::*field)
{
    QStringList out;
    // Going through QVariant lets one helper serve text and flags alike; a bool comes out as
    // "true" or "false", which is what devices() compares.
    for (const Row &r : rows)
        out.append(QVariant::fromValue(r.*field).toString());
    return out;
}

} // namespace

// Tests that need ports build their own fakes, so no state passes from one test to the next. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class TestMailProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modes_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("compose");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QVariant() << true << "Compose mail";
        // A mail without a "type" is not enough for a reply: the page composes and its thread
        // stays empty.
        QTest::newRow("no type") << QVariant(QVariantMap{{"notificationItem", QVariant::fromValue(chain(false))}}) << true
                                 << "Compose mail";
        QTest::newRow("create") << QVariant(mailPageArgument("create", std::nullopt)) << true << "Compose mail";
        QTest::newRow("reply") << QVariant(mailPageArgument("reply", chain(false))) << false << "Messages";
    }
    void modes()
    {
        QFETCH(QVariant, argument);
        QFETCH(bool, compose);
        QFETCH(QString, title);
        FakeMail fake;
        MailController c(argument, fake.services());
        QCOMPARE(c.isComposeMode(), compose);
        QCOMPARE(c.title(), title);
        // The compose flag doubles as the expected emptiness of the thread, since the one reply
        // row here brings a chain. A reply without a mail breaks that pairing and has its own
        // test, replyWithoutMail().
        QCOMPARE(c.mailThread().isEmpty(), compose);
    }

    // One day: 3, 2, 1 top to bottom; two days number each day on its own.
    void threadNumbering()
    {
        FakeMail fake;
        MailController one(mailPageArgument("reply", chain(false)), fake.services());
        // The newest mail comes first and the numbers count down to 1 within a day. All three
        // mails share the 15th here, so they read 3, 2, 1.
        QCOMPARE(column(one.threadRows()->rows(), &MailThreadRow::number), (QStringList{"3", "2", "1"}));
        QCOMPARE(column(one.threadRows()->rows(), &MailThreadRow::subject).first(), QStringLiteral("Re : Card limit"));
        MailController two(mailPageArgument("reply", chain(true)), fake.services());
        // The 15th holds m3 and m2, numbered 2 and 1; m1 is alone on the 14th and starts again at
        // 1.
        QCOMPARE(column(two.threadRows()->rows(), &MailThreadRow::number), (QStringList{"2", "1", "1"}));
        // Only the ancestors are collected, not the message itself: two for m3, ending with the
        // oldest, "1".
        QCOMPARE(collectLinkedParents(chain(false)).size(), 2);
        QCOMPARE(collectLinkedParents(chain(false)).last().idValue(), QStringLiteral("1"));
    }

    void replySubjectRule_data()
    {
        // A QVariant column lets a row hold no subject at all, which a QString column could not
        // tell from an empty one.
        QTest::addColumn<QVariant>("subject");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QVariant("Card limit") << "Re : Card limit";
        QTest::newRow("has Re at start") << QVariant("Re : Card limit") << "Re : Card limit";
        // The prefix counts wherever it stands in the subject, so this one is left as it is.
        QTest::newRow("has Re inside") << QVariant("Fw: Re : x") << "Fw: Re : x";
        // The match is exact: without the space before the colon the text is not taken as the
        // prefix, and a second one is put in front.
        QTest::newRow("Re without space") << QVariant("Re: x") << "Re : Re: x";
        QTest::newRow("none") << QVariant() << "Re : ";
    }
    void replySubjectRule()
    {
        QFETCH(QVariant, subject);
        QFETCH(QString, expected);
        std::optional<QString> s;
        if (subject.isValid())
            s = subject.toString();
        QCOMPARE(replySubject(s), expected);
    }

    void mailBodies()
    {
        // A new mail: no message answered, no subject and no party.
        const QJsonObject fresh = mailRequestBody("hello", std::nullopt, std::nullopt, std::nullopt);
        // toString("x") would give "x" if the key were absent or not a string, so this proves that
        // an empty subject is really sent.
        QCOMPARE(fresh.value("subject").toString("x"), QString());
        // A missing key reads as undefined, not null, so party must be present with a null value,
        // while linkedParent below must be absent altogether.
        QVERIFY(fresh.value("party").isNull());
        QVERIFY(!fresh.contains("linkedParent"));
        QCOMPARE(fresh.value("subjectId").toString(), QStringLiteral("8"));
        MailboxMessage parent = chain(false);
        const QJsonObject reply = mailRequestBody("ok", parent, std::nullopt, IdValue{"1000001", "1000001"});
        // No subject was passed, so it comes from the mail answered, which already has the prefix
        // and does not get another.
        QCOMPARE(reply.value("subject").toString(), QStringLiteral("Re : Card limit"));
        // The id and the linked parent are those of the mail answered directly, "3", not of the
        // one that began the thread.
        QCOMPARE(reply.value("messageId").toString(), QStringLiteral("3"));
        QCOMPARE(reply.value("linkedParent").toObject().value("messageBody").toString(), QStringLiteral("body 3"));
        QCOMPARE(reply.value("linkedParent").toObject().value("messageType").toString(), QStringLiteral("M"));
        QCOMPARE(reply.value("party").toObject().value("value").toString(), QStringLiteral("1000001"));
        QCOMPARE(reply.value("messageBody").toString(), QStringLiteral("ok"));
    }

    // Both compose fields are required; a success closes with true.
    void composeSends()
    {
        FakeMail fake;
        fake.answer = envelope("0", "INFO");
        MailController c(QVariant(), fake.services());
        // Sending with both fields empty reports both errors in one go, and nothing reaches the
        // api.
        c.sendNewMail();
        QCOMPARE(c.subjectError(), QStringLiteral("This field is required"));
        QCOMPARE(c.messageError(), QStringLiteral("This field is required"));
        QVERIFY(fake.sent.isEmpty());
        c.setSubject("Card");
        c.setMessage("Please raise it");
        c.sendNewMail();
        // The send ends through the event loop, so the test waits for the page to close before it
        // reads what was sent.
        QTRY_COMPARE(fake.closed.size(), 1);
        QCOMPARE(fake.closed.first(), QVariant(true));
        QCOMPARE(fake.sent.first().subject.value_or(""), QStringLiteral("Card"));
        QVERIFY(!fake.sent.first().replyTo);
        // One wait over two calls of sendNewMail(): the attempt stopped by the empty fields showed
        // no popup.
        QCOMPARE(fake.waits(), 1);
        QCOMPARE(fake.popupsClosed(), 1);
    }

    // Code "0" with the type ERROR is a failure: the page stays, texts kept.
    void errorTypeKeepsPage()
    {
        FakeMail fake;
        fake.answer = envelope("0", "ERROR", "Try later");
        MailController c(mailPageArgument("reply", chain(false)), fake.services());
        // Spaces count as a filled reply: the text is sent, and is still there unchanged after the
        // failure. Only an empty reply is refused, as replyWithoutMail() shows.
        c.setReply("   ");
        c.sendReply();
        QTRY_COMPARE(fake.errors().size(), 1);
        QCOMPARE(fake.errors().first(), QStringLiteral("Try later"));
        QVERIFY(fake.closed.isEmpty());
        QCOMPARE(c.reply(), QStringLiteral("   "));
        QCOMPARE(fake.sent.first().replyTo->idValue(), QStringLiteral("3"));
        // The wait popup must be closed on a failure too, or it would stay over the page.
        QCOMPARE(fake.popupsClosed(), 1);
    }

    // A reply page without a mail sends a new mail with an empty subject.
    void replyWithoutMail()
    {
        FakeMail fake;
        fake.answer = envelope("0", "INFO");
        // The map is written by hand so that it carries the type and no mail.
        MailController c(QVariantMap{{"type", "reply"}}, fake.services());
        QVERIFY(!c.isComposeMode());
        QVERIFY(c.mailThread().isEmpty());
        c.sendReply();
        QCOMPARE(c.replyError(), QStringLiteral("This field is required"));
        c.setReply("hi");
        c.sendReply();
        QTRY_COMPARE(fake.sent.size(), 1);
        QVERIFY(!fake.sent.first().replyTo);
        // value_or("x") tells an empty subject from a missing one: the subject must be set and
        // empty.
        QCOMPARE(fake.sent.first().subject.value_or("x"), QString());
    }

    void menuByRole_data()
    {
        QTest::addColumn<bool>("nonCustomer");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("customer") << false
                                  << QStringList{"groups", "favorites", "frequent", "history", "profile", "devices", "password"};
        QTest::newRow("other user") << true << QStringList{"devices"};
    }
    void menuByRole()
    {
        QFETCH(bool, nonCustomer);
        QFETCH(QStringList, ids);
        shell::fakes::FakeShellSession session;
        session.nonCustomer = nonCustomer;
        shell::fakes::FakeShellTexts texts;
        zivra::fakes::FakeNavigator navigator;
        // Both fakes below are given this list, so it has to exist before them.
        QStringList calls;
        shell::fakes::FakePaymentHistory history(calls);
        shell::fakes::FakeLogoutPrompt logout(calls);
        const QStringList &opened = navigator.opened;
        zivra::fakes::FakeRefreshEvents events;
        ProfileMenuController menu(ProfileMenuPorts{session, texts, navigator, history, logout, events});
        QCOMPARE(column(menu.rows()->rows(), &ProfileMenuRow::id), ids);
        // The row ids do not match the routes: "favorites" opens /app/subscribers and "frequent"
        // opens /app/favorites. The three calls run for both roles, so opening goes by the id even
        // where the role's menu does not list the row.
        menu.openRow("favorites");
        menu.openRow("frequent");
        menu.openRow("devices");
        QCOMPARE(opened, (QStringList{"/app/subscribers", "/app/favorites", "/app/profile/devices"}));
    }

    // The device in use has no delete; a delete is sent only after the
    // customer's yes, removes the row and shows the server's title; a
    // refused one changes nothing.
    void devices()
    {
        const auto device = [](qint64 id, const QString &key) {
            RegisteredDevice d;
            d.id = id;
            d.deviceKey = key;
            DeviceInfo t;
            t.model = QStringLiteral("Model ") + key;
            d.terminal = t;
            // An afternoon hour shows the 12-hour form: 17:05 must come out as "5:05 PM".
            d.date = QDateTime(QDate(2026, 12, 1), QTime(17, 5));
            return d;
        };
        ApiResponse answer = envelope("0", "INFO", "The device was removed");
        shell::fakes::FakeProfileApi api;
        // The device whose key equals this one is the device in use, here the first row, which is
        // why its deletable flag is false.
        api.ownKey = QStringLiteral("mine");
        api.devices = QList<RegisteredDevice>{device(3, "mine"), device(2, "old2"), device(1, "old1")};
        shell::fakes::FakeShellSession session;
        zivra::fakes::FakePopups popups;
        // The customer's answer to the delete question: no at first, changed to yes further down.
        popups.answer = false;
        shell::fakes::FakeShellTexts texts;
        const QStringList &deleted = api.deleted;
        const auto questions = [&popups] {
            return int(popups.calls.count(QStringLiteral("success:Are you sure you want to delete?")));
        };
        zivra::fakes::FakeRefreshEvents events;
        DevicesController c(DevicesPorts{api, session, popups, texts, events});
        c.onStart();
        QTRY_COMPARE(c.status(), int(PageState::Success));
        // Attached once the rows are loaded, the tester watches the later removal and fails the
        // test if the model announces it wrongly.
        QAbstractItemModelTester tester(c.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<DeviceRow> &rows = c.rows()->rows();
        QCOMPARE(column(rows, &DeviceRow::deletable), (QStringList{"false", "true", "true"}));
        QCOMPARE(rows.at(1).date, QStringLiteral("2026-12-01 5:05 PM"));
        // The view reads the rows through the roles.
        const QHash<int, QByteArray> roles = c.rows()->roleNames();
        QCOMPARE(c.rows()->index(1).data(roles.key("deviceModel")).toString(), QStringLiteral("Model old2"));
        QVERIFY(!c.rows()->index(0).data(roles.key("deletable")).toBool());
        api.deleteReply = answer;
        c.deleteDevice(0);
        // Lets the event loop run, so that a delete sent by mistake would have time to show;
        // checked at once, the empty list would prove nothing.
        QTest::qWait(10);
        QVERIFY(deleted.isEmpty());
        QCOMPARE(questions(), 0);
        // Asked and answered no: the device stays.
        c.deleteDevice(2);
        QTRY_COMPARE(questions(), 1);
        QTest::qWait(10);
        QVERIFY(deleted.isEmpty());
        QCOMPARE(c.devices().size(), 3);
        popups.answer = true;
        c.deleteDevice(2);
        QTRY_COMPARE(notices(popups), QStringList{"The device was removed"});
        // The request names the device by its key: row 2 has the id 1 and the key "old1".
        QCOMPARE(deleted, QStringList{"old1"});
        QCOMPARE(c.devices().size(), 2);
        QCOMPARE(column(c.rows()->rows(), &DeviceRow::deviceModel), (QStringList{"Model mine", "Model old2"}));
        api.deleteReply = envelope("DIGX_DEVICE_UNKNOWN", "ERROR", "The device is not registered");
        // After the removal two rows are left, so row 1 is "old2", which may be deleted and does
        // reach the question.
        c.deleteDevice(1);
        QTRY_COMPARE(popups.errors(), QStringList{"The device is not registered"});
        QCOMPARE(c.devices().size(), 2);
    }

    // A reply without devices, or while offline, keeps the loading or the
    // empty view; "Try again" loads only while nothing is loaded.
    void devicesMissing()
    {
        shell::fakes::FakeProfileApi api;
        shell::fakes::FakeShellSession session;
        zivra::fakes::FakePopups popups;
        shell::fakes::FakeShellTexts texts;
        bool &online = session.online;
        online = false;
        const int &fetches = api.deviceLoads;
        zivra::fakes::FakeRefreshEvents events;
        DevicesController c(DevicesPorts{api, session, popups, texts, events});
        c.onStart();
        // The load is tried even while offline; its failure leaves the page loading instead of
        // showing the empty view.
        QTRY_COMPARE(fetches, 1);
        QTest::qWait(10);
        QCOMPARE(c.status(), int(PageState::Loading));
        online = true;
        c.reloadDevicesIfEmpty();
        QTRY_COMPARE(c.status(), int(PageState::Empty));
        // The second load went out because nothing was loaded yet. Online, a reply without devices
        // ends in the empty view.
        QCOMPARE(fetches, 2);
    }

    void partyRows()
    {
        // Each part holds a trap: an HTML entity in the name, an empty phone number between two
        // real ones, and a work address listed before the home one.
        const QJsonObject json{
            {"personalDetails", QJsonObject{{"fullName", "Salem &amp; Sons"}, {"email", "s@example.com"},
                                            {"birthDate", "1988-03-14"}}},
            {"contacts", QJsonArray{QJsonObject{{"phone", QJsonObject{{"number", "+967 1"}}}},
                                    QJsonObject{{"phone", QJsonObject{{"number", ""}}}},
                                    QJsonObject{{"phone", QJsonObject{{"number", "+967 2"}}}}}},
            {"addresses", QJsonArray{QJsonObject{{"type", "WRK"}, {"postalAddress", QJsonObject{{"line1", "Work"}}}},
                                     QJsonObject{{"type", "RES"},
                                                 {"postalAddress", QJsonObject{{"line1", "Hadda"}, {"city", "Sana'a"}}}}}},
        };
        const Party party = Party::fromJson(json);
        const QList<PartyRow> en = shell::partyRows(party, "en");
        // Three contacts give two phone rows, because the empty number gets none.
        QCOMPARE(column(en, &PartyRow::label),
                 (QStringList{"Name", "Email", "Phone Number", "Phone Number", "Date of Birth", "Address"}));
        QCOMPARE(column(en, &PartyRow::value).at(0), QStringLiteral("Salem & Sons"));
        QCOMPARE(column(en, &PartyRow::value).at(4), QStringLiteral("14 March 1988"));
        // The home address is picked by its type "RES", not by its place, and its parts are joined
        // by a line break.
        QCOMPARE(column(en, &PartyRow::value).at(5), QStringLiteral("Hadda\nSana'a"));
        const QList<PartyRow> ar = shell::partyRows(party, "ar");
        // The day and year keep Latin digits in Arabic too; only the month name is translated.
        QCOMPARE(column(ar, &PartyRow::value).at(4), "14 " + QLocale("ar").monthName(3) + " 1988");
        // The line above takes the month from QLocale, which would agree with itself even if it
        // gave another language; the literal name makes sure it is Arabic.
        QVERIFY(column(ar, &PartyRow::value).at(4).contains(QStringLiteral("مارس")));
        Party noHome = party;
        noHome.addresses = QList<PartyAddress>{noHome.addresses->first()};
        // With only the work address left, the last row has an empty value; the work address does
        // not take the place of the home one.
        QCOMPARE(column(shell::partyRows(noHome, "en"), &PartyRow::value).last(), QString());
    }

    // The password change goes only with a current password and a valid
    // pair; success shows the notice whose close leaves the page.
    void passwordChange()
    {
        shell::fakes::FakeProfileApi api;
        zivra::fakes::FakePopups popups;
        zivra::fakes::FakeNavigator navigator;
        shell::fakes::FakeShellTexts texts;
        const QList<QPair<QString, QString>> &sent = api.passwordChanges;
        std::optional<QString> &problem = api.passwordProblem;
        const auto backs = [&navigator] { return int(navigator.backs.size()); };
        zivra::fakes::FakeRefreshEvents events;
        PasswordEditController c(PasswordEditPorts{api, popups, navigator, texts, events});
        c.submitPasswordChange("", "New@12345", "New@12345", true);
        QCOMPARE(c.currentError(), QStringLiteral("This field is required"));
        // Two refusals: a matching pair flagged as not valid, then a pair that differs though
        // flagged as valid. The controller needs both the flag and equal passwords.
        c.submitPasswordChange("Old@1234", "New@12345", "New@12345", false);
        c.submitPasswordChange("Old@1234", "New@12345", "Other@123", true);
        QTest::qWait(10);
        QVERIFY(sent.isEmpty());
        // With a problem set, the fake api refuses the change: the text reaches the customer as an
        // error and the page stays open.
        problem = QStringLiteral("The current password is wrong");
        c.submitPasswordChange("Old@1234", "New@12345", "New@12345", true);
        QTRY_COMPARE(popups.errors().size(), 1);
        QCOMPARE(backs(), 0);
        problem.reset();
        c.submitPasswordChange("Old@1234", "New@12345", "New@12345", true);
        QTRY_COMPARE(notices(popups), QStringList{"Password changed successfully"});
        // Leaving the page follows the close of the notice, so it is waited for separately.
        QTRY_COMPARE(backs(), 1);
        // The last entry is read, so the check holds whether or not the refused attempt was
        // recorded as well.
        QCOMPARE(sent.last(), qMakePair(QStringLiteral("Old@1234"), QStringLiteral("New@12345")));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestMailProfile)
#include "tst_mail_profile.moc"
