// The inbox over fake requests: paging per box code, day groups, read
// marking and its counters, the offline rule, and where a message leads.
#include "held_reply.h"
#include "inbox_controller.h"
#include "shell_fakes.h"

#include "fakes/core_fakes.h"
#include "inbox_targets.h"
#include "mail_controller.h"
#include "digit_formatters.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>

using namespace zivra;
using namespace zivra::shell;

namespace {

struct Call
{
    QString code;
    int from = 0;
    QString flag;
};

MailboxMessage message(const QString &id, const QString &type, const QString &status, std::optional<QDateTime> date)
{
    MailboxMessage m;
    m.messageId = IdValue{id, id};
    m.messageType = type;
    m.status = status;
    m.subject = QStringLiteral("subject ") + id;
    m.creationDate = date;
    return m;
}

QList<MailboxMessage> numbered(const QString &prefix, const QString &type, int count, int firstUnreadEvery = 3)
{
    QList<MailboxMessage> list;
    for (int i = 0; i < count; ++i) {
        // Newest first, as the server lists them: ten a day, a minute apart.
        const QDateTime day(QDate(2026, 12, 16).addDays(-(i / 10)), QTime(20, 0).addSecs(-60 * (i % 10)));
        list.append(message(prefix + QString::number(i), type, i % firstUnreadEvery == 0 ? "U" : "R", day));
    }
    return list;
}

NotificationCount tab(const QString &code, std::optional<qint64> unread)
{
    NotificationCount c;
    c.messageType = code;
    c.unReadCount = unread;
    return c;
}

// The inbox's ports, with the fields the tests set and read.
struct FakeBoxes
{
    shell::fakes::FakeMailboxApi api;
    shell::fakes::FakeInboxHome home;
    shell::fakes::FakeMailPages mail;
    shell::fakes::FakeExternalLinks externalLinks;
    shell::fakes::FakeShellSession session;
    zivra::fakes::FakePopups popups;
    shell::fakes::FakeShellTexts texts;
    zivra::fakes::InstantClock clock;
    shell::fakes::FakeWallClock wallClock;
    zivra::fakes::FakeRefreshEvents events;

    QHash<QString, QList<MailboxMessage>> &boxes = api.boxes;
    QList<shell::fakes::FakeMailboxApi::Call> &calls = api.calls;
    QList<QPair<QString, QStringList>> &reads = api.reads;
    QStringList &refused = api.refused;
    int &homeTotal = home.total;
    QList<NotificationCount> &homeTabs = home.counts;
    bool &online = session.online;
    QStringList &navigated = home.navigated;
    QStringList &links = externalLinks.links;
    std::optional<QString> &serviceUrl = home.url;
    QVariant &mailResult = mail.result;

    FakeBoxes() = default;
    FakeBoxes(const FakeBoxes &) = delete;

    int pauses() const { return int(clock.slept.size()); }
    QStringList errors() const { return popups.errors(); }
    int popupsClosed() const { return int(popups.calls.count(QStringLiteral("close"))); }
    // The mail pages opened, as the route argument the inbox gives them.
    QList<QVariantMap> mailPages() const
    {
        QList<QVariantMap> out;
        for (const auto &[type, message] : mail.opened)
            out.append(mailPageArgument(type, message));
        return out;
    }

    InboxPorts services()
    {
        return InboxPorts{api, home, mail, externalLinks, session, popups, texts, clock, wallClock, events};
    }
};

int shownCount(const InboxController &inbox)
{
    return int(inbox.shownMessages().size());
}

bool settled(const InboxController &inbox)
{
    return inbox.status() != PageState::Loading && inbox.status() != PageState::LoadingMore;
}

} // namespace

class TestInbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabLabels()
    {
        QCOMPARE(inboxTabLabel(QStringLiteral("A")), QStringLiteral("Alerts"));
        QCOMPARE(inboxTabLabel(QStringLiteral("O")), QStringLiteral("Notifications"));
        QCOMPARE(inboxTabLabel(QStringLiteral("B")), QStringLiteral("Notifications"));
        QCOMPARE(inboxTabLabel(QStringLiteral("M")), QStringLiteral("Mails"));
        QCOMPARE(inboxTabLabel(QStringLiteral("X")), QStringLiteral("Mails"));
        QCOMPARE(inboxTabLabel(std::nullopt), QStringLiteral("Mails"));
    }

    // Each kind of message as its card reads it from the model's roles.
    void rowRoles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("actionLabel");
        QTest::addColumn<QString>("time");
        QTest::newRow("alert") << "A" << "" << "" << true << "" << "9:05 AM";
        QTest::newRow("with a link") << "B" << "" << "https://bank.example/x" << true << "Show" << "9:05 AM";
        QTest::newRow("update first") << "B" << "update" << "https://bank.example/x" << true << "Update now"
                                      << "9:05 AM";
        QTest::newRow("empty link") << "B" << "" << "" << true << "" << "9:05 AM";
        QTest::newRow("mail") << "M" << "" << "" << true << "" << "9:05 AM";
        QTest::newRow("undated") << "A" << "" << "" << false << "" << "";
    }
    void rowRoles()
    {
        QFETCH(QString, type);
        QFETCH(QString, action);
        QFETCH(QString, url);
        QFETCH(bool, dated);
        QFETCH(QString, actionLabel);
        QFETCH(QString, time);
        MailboxMessage m = message("1", type, "U",
                                   dated ? std::optional<QDateTime>(QDateTime(QDate(2026, 12, 15), QTime(9, 5)))
                                         : std::nullopt);
        m.messageBody = QStringLiteral("body");
        m.senderName = QStringLiteral("Bank");
        m.image = QStringLiteral("https://bank.example/i.png");
        if (!action.isEmpty())
            m.action = action;
        m.url = url;
        MailboxMessage group;
        group.creationDate = m.creationDate;
        group.items = {m, message("2", type, "R", m.creationDate)};

        InboxRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(inboxRows({group}, QStringLiteral("en"), {}));
        QCOMPARE(model.rowCount(), 2);
        const QHash<int, QByteArray> names = model.roleNames();
        const auto role = [&](const char *name) {
            return model.index(0).data(names.key(name));
        };
        QCOMPARE(role("subject").toString(), QStringLiteral("subject 1"));
        QCOMPARE(role("body").toString(), QStringLiteral("body"));
        QCOMPARE(role("status").toString(), QStringLiteral("U"));
        QCOMPARE(role("isMail").toBool(), type == QLatin1String("M"));
        QCOMPARE(role("sender").toString(), QStringLiteral("Bank"));
        QCOMPARE(role("actionLabel").toString(), actionLabel);
        QCOMPARE(role("image").toString(), QStringLiteral("https://bank.example/i.png"));
        QCOMPARE(role("time").toString(), time);
        QCOMPARE(role("day").toString(),
                 dated ? QLocale(QStringLiteral("en")).toString(QDate(2026, 12, 15), QLocale::LongFormat) : QString());
        QCOMPARE(role("dayCount").toInt(), 2);
        QCOMPARE(model.dayCount(dated ? QDate(2026, 12, 15) : QDate()), 2);
        QCOMPARE(model.index(1).data(names.key("status")).toString(), QStringLiteral("R"));
    }

    // A message's texts carry their own direction, whatever the list's
    // language: the server sends each message in one language.
    void textDirections_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void textDirections()
    {
        QFETCH(QString, language);
        MailboxMessage arabic = message("1", "A", "U", QDateTime(QDate(2026, 12, 15), QTime(9, 5)));
        arabic.subject = QStringLiteral("إشعار خصم رقم 2");
        arabic.messageBody = QStringLiteral("2٬000 ريال من حسابك");
        MailboxMessage latin = message("2", "A", "U", arabic.creationDate);
        latin.subject = QStringLiteral("Debit on account 1");
        latin.messageBody = QStringLiteral("1,000 YER");
        MailboxMessage group;
        group.creationDate = arabic.creationDate;
        group.items = {arabic, latin};
        const QList<InboxRow> rows = inboxRows({group}, language, {});
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).subjectRightToLeft && rows.at(0).bodyRightToLeft);
        QVERIFY(!rows.at(1).subjectRightToLeft && !rows.at(1).bodyRightToLeft);
    }

    // The days' headings over the rows, in either language: a heading opens
    // each calendar day once (the rows of a day together, newest first),
    // counts that day's messages, and the heading pinned at the top names
    // the day of the row there with its count.
    void dayHeadings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<QDateTime>>("times"); // as the server lists them
        QTest::addColumn<QStringList>("days"); // each row's day, top to bottom
        QTest::addColumn<QList<bool>>("opens"); // the row opens its day
        QTest::addColumn<QList<int>>("counts"); // its day's count
        const auto at = [](int day, QTime time) { return QDateTime(QDate(2026, 12, day), time); };
        const QList<QDateTime> twoDays{at(16, QTime(9, 0)), at(16, QTime(8, 0)), at(15, QTime(10, 0))};
        QTest::newRow("two days") << "en" << twoDays << QStringList{"2026-12-16", "2026-12-16", "2026-12-15"}
                                  << QList<bool>{true, false, true} << QList<int>{2, 2, 1};
        QTest::newRow("two days in Arabic") << "ar" << twoDays << QStringList{"2026-12-16", "2026-12-16", "2026-12-15"}
                                            << QList<bool>{true, false, true} << QList<int>{2, 2, 1};
        QTest::newRow("one second apart, two days")
            << "ar" << QList<QDateTime>{at(15, QTime(23, 59, 59)), at(16, QTime(0, 0)), at(15, QTime(0, 0))}
            << QStringList{"2026-12-16", "2026-12-15", "2026-12-15"} << QList<bool>{true, true, false}
            << QList<int>{1, 2, 2};
        QTest::newRow("days out of order")
            << "ar" << QList<QDateTime>{at(14, QTime(10, 0)), at(16, QTime(9, 0)), at(14, QTime(8, 0)), at(15, QTime(7, 0))}
            << QStringList{"2026-12-16", "2026-12-15", "2026-12-14", "2026-12-14"} << QList<bool>{true, true, true, false}
            << QList<int>{1, 1, 2, 2};
        QTest::newRow("one day") << "ar" << QList<QDateTime>{at(16, QTime(9, 0)), at(16, QTime(9, 0))}
                                 << QStringList{"2026-12-16", "2026-12-16"} << QList<bool>{true, false}
                                 << QList<int>{2, 2};
    }
    void dayHeadings()
    {
        QFETCH(QString, language);
        QFETCH(QList<QDateTime>, times);
        QFETCH(QStringList, days);
        QFETCH(QList<bool>, opens);
        QFETCH(QList<int>, counts);
        FakeBoxes fake;
        fake.texts.language = language;
        QList<MailboxMessage> list;
        for (qsizetype i = 0; i < times.size(); ++i)
            list.append(message(QString::number(i), "A", "R", times.at(i)));
        fake.boxes.insert("A", list);
        InboxController inbox({tab("A", 0)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        // Read as the view reads them: by the roles' and properties' names.
        QAbstractItemModel *model = inbox.rows();
        QCOMPARE(model->rowCount(), int(days.size()));
        const QHash<int, QByteArray> names = model->roleNames();
        const auto role = [&](int row, const char *name) { return model->index(row, 0).data(names.key(name)); };
        const auto title = [&](const QString &key) {
            return latinDigits(QLocale(language).toString(QDate::fromString(key, Qt::ISODate), QLocale::LongFormat));
        };
        for (int row = 0; row < model->rowCount(); ++row) {
            const QByteArray where = "row " + QByteArray::number(row);
            QVERIFY2(role(row, "dayKey").toString() == days.at(row), where + " " + role(row, "dayKey").toString().toUtf8());
            QVERIFY2(role(row, "firstOfDay").toBool() == opens.at(row), where);
            QVERIFY2(role(row, "dayCount").toInt() == counts.at(row), where);
            QVERIFY2(role(row, "day").toString() == title(days.at(row)), where + " " + role(row, "day").toString().toUtf8());
            // The pinned heading over this row.
            QVERIFY(inbox.rows()->setProperty("topRow", row));
            QVERIFY2(inbox.rows()->property("pinnedDay").toString() == title(days.at(row)), where);
            QVERIFY2(inbox.rows()->property("pinnedCount").toInt() == counts.at(row), where);
        }
        // Above the first row (overscrolled) or between rows: the first row's day.
        QVERIFY(inbox.rows()->setProperty("topRow", -1));
        QCOMPARE(inbox.rows()->property("pinnedDay").toString(), title(days.first()));
        QCOMPARE(inbox.rows()->property("pinnedCount").toInt(), counts.first());
    }

    // A day whose messages come in groups apart still has one heading, its
    // rows together under it, counted once.
    void aDayInGroupsApartOneHeading()
    {
        const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); };
        const auto group = [](const QDateTime &day, QList<MailboxMessage> items) {
            MailboxMessage g;
            g.creationDate = QDateTime(day.date(), QTime(0, 0));
            g.items = std::move(items);
            return g;
        };
        InboxRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(inboxRows({group(at(16, 9), {message("a", "A", "R", at(16, 9))}),
                                 group(at(15, 9), {message("b", "A", "R", at(15, 9))}),
                                 group(at(16, 8), {message("c", "A", "R", at(16, 8))})},
                                QStringLiteral("ar"), {}));
        const QHash<int, QByteArray> names = model.roleNames();
        QStringList subjects;
        QList<bool> opens;
        QList<int> counts;
        for (int row = 0; row < model.rowCount(); ++row) {
            subjects.append(model.index(row).data(names.key("subject")).toString());
            opens.append(model.index(row).data(names.key("firstOfDay")).toBool());
            counts.append(model.index(row).data(names.key("dayCount")).toInt());
        }
        QCOMPARE(subjects, (QStringList{"subject a", "subject c", "subject b"}));
        QCOMPARE(opens, (QList<bool>{true, false, true}));
        QCOMPARE(counts, (QList<int>{2, 2, 1}));
    }

    // Two days that read alike (as they may in a language) stay two days:
    // two headings, each with its own count.
    void daysReadingAlikeStayApart()
    {
        const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); };
        const QList<MailboxMessage> groups = groupMessagesByDay(
            {message("a", "A", "R", at(16, 9)), message("b", "A", "R", at(16, 8)), message("c", "A", "R", at(15, 9))},
            QDate(2026, 12, 16));
        InboxRowsModel model;
        model.setRows(inboxRows(groups, QStringLiteral("ar"), {}, [](const QDate &) { return QStringLiteral("يوم"); }));
        QCOMPARE(model.rowCount(), 3);
        QList<bool> opens;
        for (const InboxRow &row : model.rows())
            opens.append(row.firstOfDay);
        QCOMPARE(opens, (QList<bool>{true, false, true}));
        QCOMPARE(model.dayCount(QDate(2026, 12, 16)), 2);
        QCOMPARE(model.dayCount(QDate(2026, 12, 15)), 1);
        model.setTopRow(2);
        QCOMPARE(model.pinnedCount(), 1);
        model.setTopRow(1);
        QCOMPARE(model.pinnedCount(), 2);
    }

    // A list made when the page turns to the new tab's messages starts with
    // them: the rows are the new tab's when the status says they are shown.
    void rowsBeforeTheirStatus()
    {
        FakeBoxes fake;
        fake.boxes.insert("A", {message("a1", "A", "R", QDateTime(QDate(2026, 12, 16), QTime(9, 0))),
                                message("a2", "A", "R", QDateTime(QDate(2026, 12, 16), QTime(8, 0)))});
        fake.boxes.insert("B", {message("b1", "B", "R", QDateTime(QDate(2026, 12, 15), QTime(9, 0)))});
        InboxController inbox({tab("A", 0), tab("B", 0)}, fake.services());
        QStringList atSuccess;
        connect(&inbox, &InboxController::statusChanged, &inbox, [&] {
            if (inbox.status() != PageState::Success)
                return;
            QStringList subjects;
            for (const InboxRow &row : inbox.rows()->rows())
                subjects.append(row.subject);
            atSuccess.append(subjects.join(QLatin1Char(',')));
        });
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        inbox.selectInboxTab(1);
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(atSuccess, (QStringList{"subject a1,subject a2", "subject b1"}));
    }

    // A further page adds rows after the shown ones and a read report
    // refreshes the rows and the badge in place: the list keeps its place
    // and its cards, the tab bar its segments.
    void modelsChangeInPlace()
    {
        FakeBoxes fake;
        fake.boxes.insert("A", numbered("a", "A", 27));
        InboxController inbox({tab("A", 9), tab("B", 0)}, fake.services());
        QAbstractItemModelTester rowsTester(inbox.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tabsTester(inbox.tabs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy rowResets(inbox.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy tabResets(inbox.tabs(), &QAbstractItemModel::modelReset);
        QSignalSpy tabChanges(inbox.tabs(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(inbox.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(inbox.rows(), &QAbstractItemModel::dataChanged);
        QCOMPARE(inbox.tabs()->count(), 2);
        QCOMPARE(inbox.tabs()->tabs().at(0), (InboxTab{QStringLiteral("Alerts"), 9, QStringLiteral("A")}));
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(inbox.rows()->count(), 20);
        // The first page's seven unread alerts reported read.
        QTRY_COMPARE(inbox.tabs()->tabs().at(0).count, 2);
        QVERIFY(!tabChanges.isEmpty());
        QTRY_VERIFY(!changed.isEmpty());
        for (const InboxRow &row : inbox.rows()->rows())
            QCOMPARE(row.status, QStringLiteral("R"));
        inserted.clear();
        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(inbox.rows()->count(), 27);
        // The headers' counts follow the rows: the third day came with seven.
        QCOMPARE(std::count_if(inbox.rows()->rows().cbegin(), inbox.rows()->rows().cend(),
                               [](const InboxRow &row) { return row.firstOfDay; }),
                 3);
        QCOMPARE(inbox.rows()->dayCount(inbox.rows()->rows().last().date), 7);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 20);
        QCOMPARE(inserted.at(0).at(2).toInt(), 26);
        QCOMPARE(rowResets.size(), 0);
        QCOMPARE(tabResets.size(), 0);
    }

    // No box: the empty view, and nothing asked.
    void noTabsSendsNothing()
    {
        FakeBoxes fake;
        InboxController inbox({}, fake.services());
        inbox.onStart();
        QCOMPARE(inbox.status(), int(PageState::Empty));
        QVERIFY(fake.calls.isEmpty());
    }

    // Closing the inbox while a box loads: the answer lands in no freed
    // page (the address-sanitizer build stops on that), and nothing more is
    // asked or reported.
    void closeDuringLoad_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("alerts") << "A";
        QTest::newRow("mails") << "M";
    }

    void closeDuringLoad()
    {
        QFETCH(QString, code);
        FakeBoxes fake;
        fake.boxes.insert(code == "M" ? "MF" : code, numbered("x", code, 3, 1));
        auto held = std::make_shared<HeldReplies>();
        fake.api.hold = held;
        auto *inbox = new InboxController({tab(code, 3)}, fake.services());
        inbox->onStart();
        QCOMPARE(fake.calls.size(), 1);
        inbox->onClose();
        delete inbox;
        held->release.start();
        QTRY_COMPARE(held->answered, 1);
        QCoreApplication::processEvents();
        QCOMPARE(fake.calls.size(), 1);
        QVERIFY(fake.reads.isEmpty());
        QCOMPARE(fake.homeTotal, -1);
    }

    // Alerts: 20, then the next page asked from the number shown, then an
    // empty answer ends the list; the shown unread ones go as read and the
    // count and the home total follow, never below 0.
    void alertsPageAndMarkRead()
    {
        FakeBoxes fake;
        fake.boxes.insert("A", numbered("a", "A", 27));
        InboxController inbox({tab("A", 5), tab("B", std::nullopt), tab("M", 2)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(shownCount(inbox), 20);
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls.at(0).from, 0);
        // Unread among the first 20: 0,3,...,18 = 7; the count stops at 0.
        QTRY_COMPARE(fake.reads.size(), 1);
        QCOMPARE(fake.reads.at(0).first, QStringLiteral("A"));
        QCOMPARE(fake.reads.at(0).second.size(), 7);
        QTRY_COMPARE(inbox.tabCounts().at(0).unReadCount.value_or(-1), 0);
        QCOMPARE(fake.homeTotal, 2);
        for (const MailboxMessage &m : inbox.shownMessages())
            QCOMPARE(m.status.value_or(QString()), QStringLiteral("R"));

        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(shownCount(inbox), 27);
        QCOMPARE(fake.calls.size(), 2);
        QCOMPARE(fake.calls.at(1).code, QStringLiteral("A"));
        QCOMPARE(fake.calls.at(1).from, 20);
        QCOMPARE(inbox.footerStatus(), int(ListLoadStatus::Idle));

        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 3);
        QCOMPARE(fake.calls.at(2).from, 27);
        QCOMPARE(shownCount(inbox), 27);
        QCOMPARE(inbox.footerStatus(), int(ListLoadStatus::NoMoreData));
        // The list's end is reached: no further request.
        inbox.loadMoreMessages();
        QTest::qWait(20);
        QCOMPARE(fake.calls.size(), 3);
    }

    // Every box, alerts too, reads in the customer's language: mirrored in
    // Arabic, its times in Arabic words; left to right and "5:07 PM" in English.
    void rowsInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("leftToRight");
        QTest::addColumn<QString>("time");
        QTest::newRow("Arabic") << "ar" << false << QString::fromUtf8("5:07 م");
        QTest::newRow("English") << "en" << true << "5:07 PM";
    }
    void rowsInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, leftToRight);
        QFETCH(QString, time);
        FakeBoxes fake;
        fake.boxes.insert("A", {message("a1", "A", "R", QDateTime(QDate(2026, 12, 16), QTime(17, 7)))});
        fake.boxes.insert("B", {message("b1", "B", "R", QDateTime(QDate(2026, 12, 16), QTime(17, 7)))});
        fake.texts.language = language;
        InboxController inbox({tab("A", 0), tab("B", 0)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        for (int box : {0, 1}) {
            inbox.selectInboxTab(box);
            QTRY_VERIFY(settled(inbox));
            QCOMPARE(inbox.leftToRight(), leftToRight);
            QCOMPARE(inbox.rows()->rows().value(0).time, time);
        }
        if (language == QLatin1String("ar"))
            QVERIFY(!time.contains(QLatin1String("PM")));
    }

    // Marking the first 20 alerts read (7 of them unread: a0, a3 ... a18):
    // only the ids the server accepted count; the tab's count and the home
    // total (every tab's count, an absent one as 0) never go below 0; a
    // refused report changes nothing and leaves the home total alone.
    void readMarkingCounts_data()
    {
        QTest::addColumn<QVariant>("alerts");
        QTest::addColumn<QVariant>("notifications");
        QTest::addColumn<QVariant>("mails");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("alertsAfter");
        QTest::addColumn<int>("homeTotal");
        QTest::addColumn<int>("stillUnread");
        const QVariant none;
        QTest::newRow("all marked") << QVariant(9) << QVariant(4) << QVariant(2) << QStringList() << 2 << 8 << 0;
        QTest::newRow("one refused") << QVariant(9) << QVariant(4) << QVariant(2) << QStringList{"a3"} << 3 << 9 << 1;
        QTest::newRow("all refused") << QVariant(9) << QVariant(4) << QVariant(2) << QStringList{"all"} << 9 << -1 << 7;
        QTest::newRow("count below the read ones") << QVariant(3) << none << QVariant(0) << QStringList() << 0 << 0 << 0;
        QTest::newRow("absent counts") << none << none << QVariant(5) << QStringList() << 0 << 5 << 0;
        QTest::newRow("negative server count") << QVariant(7) << QVariant(-5) << QVariant(1) << QStringList() << 0 << 1 << 0;
    }
    void readMarkingCounts()
    {
        QFETCH(QVariant, alerts);
        QFETCH(QVariant, notifications);
        QFETCH(QVariant, mails);
        QFETCH(QStringList, refused);
        QFETCH(int, alertsAfter);
        QFETCH(int, homeTotal);
        QFETCH(int, stillUnread);
        const auto count = [](const QVariant &v) -> std::optional<qint64> {
            return v.isValid() ? std::optional<qint64>(v.toInt()) : std::nullopt;
        };
        FakeBoxes fake;
        fake.boxes.insert("A", numbered("a", "A", 27));
        fake.refused = refused;
        InboxController inbox({tab("A", count(alerts)), tab("B", count(notifications)), tab("M", count(mails))},
                              fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QTRY_COMPARE(fake.reads.size(), 1);
        QCOMPARE(fake.reads.at(0).second.size(), 7);
        // The report's answer is applied on the next turn of the loop.
        QTRY_COMPARE(int(inbox.tabCounts().at(0).unReadCount.value_or(-1)), alertsAfter);
        QCOMPARE(fake.homeTotal, homeTotal);
        // The home is handed every tab's count, so its next inbox starts
        // from them and its bell is their sum.
        if (homeTotal >= 0) {
            QCOMPARE(fake.homeTabs.size(), 3);
            QCOMPARE(int(fake.homeTabs.at(0).unReadCount.value_or(-1)), alertsAfter);
            QCOMPARE(fake.homeTabs.at(2).messageType, std::optional<QString>(QStringLiteral("M")));
        }
        int unread = 0;
        for (const MailboxMessage &m : inbox.shownMessages())
            unread += m.isUnread() ? 1 : 0;
        QCOMPARE(unread, stillUnread);
        // The badge the page draws follows the count.
        QCOMPARE(inbox.tabs()->tabs().at(0).count, alertsAfter);
    }

    // Reselecting the same alerts tab re-slices the cache after the pause.
    void reselectKeepsCache()
    {
        FakeBoxes fake;
        fake.boxes.insert("A", numbered("a", "A", 5));
        InboxController inbox({tab("A", 0), tab("B", 0)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 1);
        inbox.selectInboxTab(0);
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.pauses(), 1);
        QCOMPARE(shownCount(inbox), 5);
    }

    // Notifications: every page from the server, from the number shown; the
    // read report is all or nothing.
    void notificationsAskTheServer()
    {
        FakeBoxes fake;
        fake.boxes.insert("B", numbered("b", "B", 25, 1));
        fake.refused = {QStringLiteral("all")};
        InboxController inbox({tab("B", 25)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(shownCount(inbox), 20);
        QTRY_COMPARE(fake.reads.size(), 1);
        QTest::qWait(10);
        // Refused: nothing changes, the count stays.
        QCOMPARE(inbox.tabCounts().at(0).unReadCount.value_or(-1), 25);
        QCOMPARE(fake.homeTotal, -1);
        QVERIFY(inbox.shownMessages().first().isUnread());
        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.last().from, 20);
        QCOMPARE(shownCount(inbox), 25);
        // Reselecting notifications asks again.
        inbox.selectInboxTab(0);
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 3);
        QCOMPARE(fake.calls.last().from, 0);
    }

    // Mails: sent ("F") before received ("T"), past the cache each flag from
    // its own count; shown mails are never reported read.
    void mailsByFlag()
    {
        FakeBoxes fake;
        fake.boxes.insert("MF", numbered("f", "M", 22));
        fake.boxes.insert("MT", numbered("t", "M", 3));
        InboxController inbox({tab("A", 0), tab("B", 0), tab("M", 4)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QVERIFY(!inbox.composeShown());
        inbox.selectInboxTab(2);
        QVERIFY(inbox.composeShown());
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 3);
        QCOMPARE(fake.calls.at(1).flag, QStringLiteral("F"));
        QCOMPARE(fake.calls.at(2).flag, QStringLiteral("T"));
        QCOMPARE(shownCount(inbox), 20);
        QCOMPARE(inbox.shownMessages().first().idValue(), QStringLiteral("f0"));
        // 20 F + 3 T are cached: the next page comes from the cache.
        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 3);
        QCOMPARE(shownCount(inbox), 23);
        // Past the cache: F from 20, T from 3.
        inbox.loadMoreMessages();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(fake.calls.size(), 5);
        QCOMPARE(fake.calls.at(3).flag, QStringLiteral("F"));
        QCOMPARE(fake.calls.at(3).from, 20);
        QCOMPARE(fake.calls.at(4).flag, QStringLiteral("T"));
        QCOMPARE(fake.calls.at(4).from, 3);
        QCOMPARE(shownCount(inbox), 25);
        QVERIFY(fake.reads.isEmpty());
    }

    // A mail's details: that mail alone is reported read, the mail page gets
    // it; a sent reply reloads the box afresh.
    void mailDetailsAndReload()
    {
        FakeBoxes fake;
        fake.boxes.insert("MT", numbered("t", "M", 2, 1));
        fake.mailResult = true;
        InboxController inbox({tab("M", 2)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        const int before = int(fake.calls.size());
        inbox.openMailDetails(1);
        QTRY_COMPARE(fake.reads.size(), 1);
        QCOMPARE(fake.reads.at(0).second, QStringList{QStringLiteral("t1")});
        QCOMPARE(fake.mailPages().size(), 1);
        QCOMPARE(fake.mailPages().at(0).value("type").toString(), QStringLiteral("reply"));
        QCOMPARE(fake.mailPages().at(0).value("notificationItem").value<MailboxMessage>().idValue(), QStringLiteral("t1"));
        QTRY_COMPARE(int(fake.calls.size()), before + 2);
        QTRY_VERIFY(settled(inbox));
        QTRY_COMPARE(inbox.tabCounts().at(0).unReadCount.value_or(-1), 1);
    }

    // Offline an empty answer is not published: the loading view stays;
    // online it is the empty view.
    void offlineKeepsLoading()
    {
        FakeBoxes fake;
        fake.online = false;
        InboxController offline({tab("A", 0)}, fake.services());
        offline.onStart();
        QTRY_COMPARE(fake.calls.size(), 1);
        QTest::qWait(10);
        QCOMPARE(offline.status(), int(PageState::Loading));
        fake.online = true;
        InboxController online({tab("A", 0)}, fake.services());
        online.onStart();
        QTRY_COMPARE(online.status(), int(PageState::Empty));
    }

    // Messages without a date are today's; the days and the messages in
    // them come newest first.
    void groupsByDay()
    {
        FakeBoxes fake;
        QList<MailboxMessage> list;
        list.append(message("1", "A", "R", QDateTime(QDate(2026, 12, 15), QTime(8, 0))));
        list.append(message("2", "A", "R", std::nullopt));
        list.append(message("3", "A", "R", QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
        fake.boxes.insert("A", list);
        InboxController inbox({tab("A", 0)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QCOMPARE(inbox.groups().size(), 2);
        QCOMPARE(inbox.groups().at(0).creationDate->date(), QDate(2026, 12, 16));
        QCOMPARE(inbox.groups().at(1).items.size(), 2);
        const QList<InboxRow> rows = inbox.rows()->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).subject, QStringLiteral("subject 3"));
        QCOMPARE(inbox.rows()->dayCount(rows.at(1).date), 2);
    }

    // Each message under its own day on the customer's clock, the days
    // newest first: mails come as two lists (sent, then received), and a
    // time the server gives in UTC may fall on the next day here.
    void daysNewestFirstOnTheCustomersClock()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Aden"); // UTC+3, no daylight saving
        tzset();
        FakeBoxes fake;
        const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 12, day), QTime(hour, 5)); };
        fake.boxes.insert("MF", {message("follow", "M", "R", at(14, 15)), message("question", "M", "R", at(13, 10))});
        fake.boxes.insert("MT", {message("reply", "M", "U", at(15, 9)),
                                 message("late", "M", "U", QDateTime(QDate(2026, 12, 15), QTime(22, 30), Qt::UTC)),
                                 message("answer", "M", "U", at(14, 11))});
        InboxController inbox({tab("M", 3)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        QStringList order;
        QStringList days;
        for (const InboxRow &row : inbox.rows()->rows()) {
            order.append(row.subject.mid(8));
            days.append(row.day);
        }
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(order, (QStringList{"late", "reply", "follow", "answer", "question"}));
        QCOMPARE(days.at(0), QLocale(QStringLiteral("en")).toString(QDate(2026, 12, 16), QLocale::LongFormat));
        QCOMPARE(days.at(1), QLocale(QStringLiteral("en")).toString(QDate(2026, 12, 15), QLocale::LongFormat));
        QCOMPARE(days.at(2), days.at(3));
        QCOMPARE(inbox.rows()->dayCount(QDate(2026, 12, 14)), 2);
        QCOMPARE(days.at(4), QLocale(QStringLiteral("en")).toString(QDate(2026, 12, 13), QLocale::LongFormat));
    }

    void openNotification_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("serviceId");
        QTest::addColumn<QString>("serviceUrl");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("alert");
        QTest::newRow("web") << "https://bank.example/x" << "" << "" << "" << "https://bank.example/x" << "" << false;
        QTest::newRow("update first") << "https://bank.example/x" << "update" << "" << "" << "" << "" << false;
        QTest::newRow("other scheme") << "ftp://bank.example/x" << "" << "" << "" << "" << "" << true;
        QTest::newRow("service") << "" << "" << "207" << "/app/gift" << "" << "/app/gift" << false;
        QTest::newRow("service gone") << "" << "" << "999" << "" << "" << "" << true;
        QTest::newRow("not a route") << "" << "" << "209" << "tel:+967" << "" << "" << true;
        QTest::newRow("no target") << "" << "" << "" << "" << "" << "" << true;
    }
    void openNotification()
    {
        QFETCH(QString, url);
        QFETCH(QString, action);
        QFETCH(QString, serviceId);
        QFETCH(QString, serviceUrl);
        QFETCH(QString, link);
        QFETCH(QString, route);
        QFETCH(bool, alert);
        FakeBoxes fake;
        MailboxMessage m = message("n", "B", "R", QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        if (!url.isEmpty())
            m.url = url;
        if (!action.isEmpty())
            m.action = action;
        if (!serviceId.isEmpty())
            m.serviceId = serviceId;
        fake.boxes.insert("B", {m});
        if (!serviceUrl.isEmpty())
            fake.serviceUrl = serviceUrl;
        InboxController inbox({tab("B", 0)}, fake.services());
        inbox.onStart();
        QTRY_VERIFY(settled(inbox));
        if (action == "update")
            QCOMPARE(inbox.rows()->rows().at(0).actionLabel, QStringLiteral("Update now"));
        inbox.openNotification(0);
        QCOMPARE(fake.links, link.isEmpty() ? QStringList() : QStringList{link});
        QCOMPARE(fake.navigated, route.isEmpty() ? QStringList() : QStringList{route});
        QCOMPARE(fake.errors().size(), alert ? 1 : 0);
        if (!route.isEmpty())
            QCOMPARE(fake.popupsClosed(), 1);
    }

    // The home's services a notification may open: status 2 and newer
    // builds are left out; children with a url, or the section itself.
    void openableServicesRule()
    {
        const auto item = [](qint64 id, const QString &url, qint64 status = 0, qint64 version = 0) {
            ServiceItem s;
            s.id = id;
            if (!url.isEmpty())
                s.url = url;
            s.status = status;
            s.app_version = version;
            return s;
        };
        HomeSection withChildren;
        withChildren.section = item(1, "/app/section");
        withChildren.section.items = QList<ServiceItem>{item(10, "/app/a"), item(11, ""), item(12, "/app/c", 2),
                                                        item(13, "/app/d", 0, 50)};
        withChildren.trending = item(14, "/app/trend");
        withChildren.trending->quick_access = 1;
        HomeSection alone;
        alone.section = item(2, "/app/alone");
        const QList<HomeSection> sections{withChildren, alone};
        QCOMPARE(notificationServiceUrl(sections, "10", 10).value_or(""), QStringLiteral("/app/a"));
        QCOMPARE(notificationServiceUrl(sections, "14", 10).value_or(""), QStringLiteral("/app/trend"));
        QCOMPARE(notificationServiceUrl(sections, "2", 10).value_or(""), QStringLiteral("/app/alone"));
        QVERIFY(!notificationServiceUrl(sections, "1", 10));
        QVERIFY(!notificationServiceUrl(sections, "11", 10));
        QVERIFY(!notificationServiceUrl(sections, "12", 10));
        QVERIFY(!notificationServiceUrl(sections, "13", 10));
        QCOMPARE(notificationServiceUrl(sections, "13", 50).value_or(""), QStringLiteral("/app/d"));
        QVERIFY(urlNamesRoute("/app/home/sub/50", {"/app/home/sub/:id"}));
        QVERIFY(!urlNamesRoute("tel:+967", {"/app/home/sub/:id", "/app"}));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestInbox)
#include "tst_inbox.moc"
