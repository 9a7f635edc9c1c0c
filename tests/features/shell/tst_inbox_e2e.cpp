// The inbox end to end: the real application against the sandbox, driven
// through its window, 1280 wide. The demo customer opens the bell, sees 20
// alerts and then 27 after scrolling to the end, the shown unread ones
// marked read and the Alerts badge and the bell's total lowered (one alert
// the server refuses stays unread);
// sees each notification under its own day, newest first; opened again,
// the inbox's badges add up to the bell; the mails come newest first; it
// opens a mail's details and replies; the sandbox receives the reply with
// "Re : " and the inbox reloads. In Arabic, 1280 and 600 wide, every card
// of the three boxes stands under the heading of its own day with that
// day's count, at the top, scrolled down to the last alert and back up,
// and the heading pinned at the top names the day of the row there. In
// both languages each message's subject and body read from the side their
// own script starts from (the server sends each message in one language).
#include "sandbox_process.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

using namespace window_driver;

namespace {

// Drags the list up with the mouse, as a user pulls a list toward its end
// (looked up for every drag: the page may rebuild it while it loads more).
void scrollDown(const QString &listName, int drags)
{
    for (int i = 0; i < drags; ++i) {
        QQuickItem *item = waitFor(listName);
        QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() - 20)).toPoint();
        QTest::mousePress(engineWindow(), Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 20; ++step) {
            at.ry() -= 20;
            QTest::mouseMove(engineWindow(), at, 10);
        }
        QTest::mouseRelease(engineWindow(), Qt::LeftButton, Qt::NoModifier, at, 10);
        waitUntil([&] {
            QQuickItem *list = findItem(listName);
            return !list || !list->property("moving").toBool();
        }, "the list to come to rest");
    }
}

// The unread total on the bell's badge (0 when no badge shows).
int bellCount()
{
    return textOf("notificationBellCount").toInt();
}

int listCount()
{
    QQuickItem *list = findItem("inboxList");
    return list ? list->property("count").toInt() : -1;
}

// The shown subjects, top to bottom.
QStringList subjectsShown()
{
    QList<QQuickItem *> items = findItems("messageSubject");
    std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
    });
    QStringList subjects;
    for (QQuickItem *item : items)
        subjects.append(textOf(item));
    return subjects;
}

// The day heading drawn nearest above the message with this subject.
QString dayAbove(const QString &subject)
{
    qreal at = -1;
    for (QQuickItem *item : findItems("messageSubject")) {
        if (textOf(item) == subject)
            at = item->mapToScene(QPointF(0, 0)).y();
    }
    QString day;
    qreal nearest = -1e9;
    for (QQuickItem *title : findItems("inboxDayTitle")) {
        const qreal y = title->mapToScene(QPointF(0, 0)).y();
        if (at >= 0 && y < at && y > nearest) {
            nearest = y;
            day = textOf(title);
        }
    }
    return day;
}

// The tabs' badges added up (a hidden badge counts 0).
int badgeSum()
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += findItem("inboxBadge_" + QString::number(i)) ? textOf("inboxBadgeText_" + QString::number(i)).toInt() : 0;
    return sum;
}

// Drags the list down, toward its start.
void scrollUp(const QString &listName, int drags)
{
    for (int i = 0; i < drags; ++i) {
        QQuickItem *item = waitFor(listName);
        QPoint at = item->mapToScene(QPointF(item->width() / 2, 60)).toPoint();
        QTest::mousePress(engineWindow(), Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 20; ++step) {
            at.ry() += 20;
            QTest::mouseMove(engineWindow(), at, 10);
        }
        QTest::mouseRelease(engineWindow(), Qt::LeftButton, Qt::NoModifier, at, 10);
        waitUntil([&] {
            QQuickItem *list = findItem(listName);
            return !list || !list->property("moving").toBool();
        }, "the list to come to rest");
    }
}

qreal sceneTop(QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0)).y();
}

// The shown item of that name inside the ancestor.
QQuickItem *inside(QQuickItem *ancestor, const QString &objectName)
{
    for (QQuickItem *item : ancestor->findChildren<QQuickItem *>(objectName)) {
        if (shown(item))
            return item;
    }
    return nullptr;
}

// One box of the sandbox as the test knows it: how many days ago each
// message was written (by what its card shows), and how many messages
// each day holds once the box's shown pages are in.
struct KnownBox
{
    std::function<int(const QString &subject, const QString &body)> daysAgo;
    std::map<int, int> counts;
};

// 27 alerts over five days (two undated, today's); "… N" is the Nth.
int alertDaysAgo(const QString &subject, const QString &)
{
    static const QList<int> days{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 7, 7, 0, 0};
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)$")).match(subject);
    const int n = number.hasMatch() ? number.captured(1).toInt() : 0;
    return n >= 1 && n <= days.size() ? days.at(n - 1) : -1;
}

int notificationDaysAgo(const QString &subject, const QString &)
{
    static const QHash<QString, int> days{{"New gold prices", 0}, {"Send a gift", 0}, {"Old offer", 1},
                                          {QStringLiteral("تحديث التطبيق"), 2}, {"Welcome", 3}};
    return days.value(subject, -1);
}

int mailDaysAgo(const QString &, const QString &body)
{
    if (body.startsWith(QStringLiteral("كشف حسابك")))
        return 0;
    if (body.startsWith(QLatin1String("Yes, from any branch")))
        return 1;
    if (body.startsWith(QLatin1String("Can it be raised")) || body.startsWith(QLatin1String("Your daily limit")))
        return 2;
    if (body.startsWith(QLatin1String("What is my card")))
        return 3;
    return -1;
}

// The day heading's title and count as drawn.
struct DrawnHeading
{
    QString title;
    QString count;
    qreal y = 0;
};

QList<DrawnHeading> headingsShown(qreal listTop, qreal listBottom)
{
    QList<DrawnHeading> out;
    for (QQuickItem *title : findItems("inboxDayTitle")) {
        // The heading is the row the title and the count sit in, and what
        // that row is drawn on.
        QQuickItem *box = title->parentItem() && title->parentItem()->parentItem() ? title->parentItem()->parentItem() : title;
        const qreal y = sceneTop(box);
        if (y < listTop - 2 || y > listBottom)
            continue;
        DrawnHeading heading{textOf(title), QString(), y};
        // The count is the other label of the heading's row.
        for (QQuickItem *sibling : title->parentItem()->childItems()) {
            if (sibling != title && sibling->inherits("QQuickText") && shown(sibling))
                heading.count = textOf(sibling);
        }
        out.append(heading);
    }
    return out;
}

// Every card shown in the list stands under the heading of its own day,
// which counts that day's messages; no day has two headings on screen; a
// heading at the top of a moved list names the day of the row there.
void requireEachUnderItsDay(const KnownBox &box, const std::string &where)
{
    QQuickItem *list = waitFor("inboxList");
    waitUntil([&] { return !list->property("moving").toBool(); }, "the list at rest");
    const qreal listTop = sceneTop(list);
    const qreal listBottom = listTop + list->height();
    const QDate today = QDate::currentDate();
    const QLocale arabic(QStringLiteral("ar"));
    // Arabic words with Latin digits.
    const auto dayTitle = [&](int daysAgo) {
        QString title = arabic.toString(today.addDays(-daysAgo), QLocale::LongFormat);
        for (QChar &c : title) {
            if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
                c = QChar(u'0' + (c.unicode() - 0x0660));
        }
        return title;
    };
    const QList<DrawnHeading> headings = headingsShown(listTop, listBottom);
    const auto what = [&](const QString &subject, int daysAgo) {
        return where + ": \"" + subject.toStdString() + "\" of " + dayTitle(daysAgo).toStdString();
    };

    // No day twice among the headings in the flow.
    QStringList inFlow;
    for (const DrawnHeading &h : headings) {
        if (h.y > listTop + 2) {
            require(!inFlow.contains(h.title), where + ": two headings of " + h.title.toStdString());
            inFlow.append(h.title);
        }
    }

    int checked = 0;
    const bool moved = list->property("contentY").toReal() > list->property("originY").toReal() + 1;
    bool topChecked = !moved;
    for (QQuickItem *card : findItems("inboxMessage_")) {
        QQuickItem *subjectItem = inside(card, "messageSubject");
        QQuickItem *bodyItem = inside(card, "messageBody");
        if (!subjectItem || !bodyItem)
            continue;
        const QString subject = textOf(subjectItem);
        const int daysAgo = box.daysAgo(subject, textOf(bodyItem));
        require(daysAgo >= 0, where + ": a message the box does not hold: " + subject.toStdString());
        const qreal cardTop = sceneTop(card);
        // The row at the top of a moved list: the heading drawn there names
        // its day.
        if (moved && cardTop <= listTop + 1 && cardTop + card->height() > listTop + 1) {
            for (const DrawnHeading &h : headings) {
                if (std::abs(h.y - listTop) > 2)
                    continue;
                require(h.title == dayTitle(daysAgo),
                        what(subject, daysAgo) + " at the top under \"" + h.title.toStdString() + "\"");
                require(h.count == QString::number(box.counts.at(daysAgo)),
                        what(subject, daysAgo) + " at the top: the count " + h.count.toStdString());
                topChecked = true;
            }
        }
        const qreal at = sceneTop(subjectItem);
        // Under the pinned heading or out of sight: no heading above to read.
        if (at < listTop + 40 || at > listBottom - 10)
            continue;
        const DrawnHeading *above = nullptr;
        for (const DrawnHeading &h : headings) {
            if (h.y < at && (!above || h.y > above->y))
                above = &h;
        }
        require(above != nullptr, what(subject, daysAgo) + " under no heading");
        require(above->title == dayTitle(daysAgo), what(subject, daysAgo) + " under \"" + above->title.toStdString() + "\"");
        require(above->count == QString::number(box.counts.at(daysAgo)),
                what(subject, daysAgo) + ": the count " + above->count.toStdString() + ", not "
                    + std::to_string(box.counts.at(daysAgo)));
        ++checked;
    }
    require(checked > 0, where + ": a message to check");
    std::string drawn;
    for (const DrawnHeading &h : headings)
        drawn += " \"" + h.title.toStdString() + "\"@" + std::to_string(int(h.y - listTop));
    require(topChecked, where + ": a heading pinned over the top row (headings:" + drawn + ")");
}

// Every shown subject and body reads from its own side: an Arabic text
// from the right, a Latin one from the left, whatever the list's language.
void requireOwnDirections(const std::string &where)
{
    int rightToLeft = 0;
    int leftToRight = 0;
    for (const char *name : {"messageSubject", "messageBody"}) {
        for (QQuickItem *item : findItems(QString::fromLatin1(name))) {
            if (item->objectName() != QLatin1String(name) || !item->isVisible() || textOf(item).isEmpty())
                continue;
            const bool arabic = textOf(item).isRightToLeft();
            const int wanted = arabic ? Qt::AlignRight : Qt::AlignLeft;
            const int shown = item->property("effectiveHorizontalAlignment").toInt();
            require(shown == wanted, where + ": \"" + textOf(item).toStdString() + "\" aligned " + std::to_string(shown)
                                         + ", not to the " + (arabic ? "right" : "left"));
            ++(arabic ? rightToLeft : leftToRight);
        }
    }
    require(rightToLeft > 0 && leftToRight > 0, where + ": texts of both scripts shown (" + std::to_string(rightToLeft)
                                                    + " Arabic, " + std::to_string(leftToRight) + " Latin)");
}

void arabicHeadingsRoad()
{
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }, "the Arabic layout");
    waitUntil([] { return bellCount() > 0; }, "the bell's unread total");
    click("notificationBell");
    waitFor("inboxMessage_0");

    // The alerts' first page (the first 20 the server lists), then all 27,
    // checked at each stop on the way down and back up.
    const KnownBox firstAlerts{alertDaysAgo, {{0, 6}, {1, 6}, {2, 6}, {4, 2}}};
    const KnownBox allAlerts{alertDaysAgo, {{0, 8}, {1, 6}, {2, 6}, {4, 5}, {7, 2}}};
    waitUntil([] { return listCount() == 20; }, "20 alerts first (shows " + std::to_string(listCount()) + ")");
    requireEachUnderItsDay(firstAlerts, "the alerts");
    requireOwnDirections("the Arabic alerts");
    for (int stop = 0; stop < 12 && listCount() < 27; ++stop) {
        scrollDown("inboxList", 1);
        if (listCount() == 20)
            requireEachUnderItsDay(firstAlerts, "the alerts, stop " + std::to_string(stop));
    }
    waitUntil([&] {
        if (listCount() < 27)
            scrollDown("inboxList", 1);
        return listCount() == 27;
    }, "27 alerts in all (shows " + std::to_string(listCount()) + ")", 60000);
    waitUntil([] { return listCount() == 27 && !findItem("inboxList")->property("moving").toBool(); }, "the list at rest");
    requireEachUnderItsDay(allAlerts, "all the alerts");
    for (int stop = 0; stop < 12 && !findItem("inboxList")->property("atYBeginning").toBool(); ++stop) {
        scrollUp("inboxList", 1);
        requireEachUnderItsDay(allAlerts, "all the alerts, back up " + std::to_string(stop));
    }

    // The notifications, then the mails (two lists, sent and received).
    click("inboxTab_1");
    waitUntil([] { return subjectsShown().contains("Old offer"); }, "the notifications");
    requireEachUnderItsDay(KnownBox{notificationDaysAgo, {{0, 2}, {1, 1}, {2, 1}, {3, 1}}}, "the notifications");
    requireOwnDirections("the Arabic notifications");
    click("inboxTab_2");
    waitFor("composeMailButton");
    waitUntil([] { return findItems("messageBody").size() >= 2 && listCount() == 5; }, "the mails");
    const KnownBox mails{mailDaysAgo, {{0, 1}, {1, 1}, {2, 2}, {3, 1}}};
    requireEachUnderItsDay(mails, "the mails");
    scrollDown("inboxList", 2);
    requireEachUnderItsDay(mails, "the mails scrolled");
}

void inboxRoad()
{
    passFirstStart();
    signIn(demoCustomer());
    // The bell beside the sidebar carries the home's unread total.
    waitUntil([] { return bellCount() > 0; }, "the bell's unread total");
    const int total = bellCount();
    click("notificationBell");
    waitFor("inboxMessage_0");
    require(findItems("inboxTab_").size() == 3, "three tabs");
    // The first page: 20 alerts.
    waitUntil([] { return listCount() == 20; }, "20 alerts first (shows " + std::to_string(listCount()) + ")");
    // 9 unread alerts, 7 of them among the first 20, one refused: 3 left.
    waitUntil([] { return textOf("inboxBadgeText_0") == QLatin1String("3"); },
              "the Alerts badge at 3 (shows " + textOf("inboxBadgeText_0").toStdString() + ")");
    require(!findItem("composeMailButton"), "no compose action on the first tab");
    requireOwnDirections("the English alerts");
    // The bell's total goes down by the six marked read.
    waitUntil([&] { return bellCount() == total - 6; },
              "the bell at " + std::to_string(total - 6) + " (shows " + std::to_string(bellCount()) + ")");
    // The end of the list asks for the rest: 27 in all.
    waitUntil([&] {
        scrollDown("inboxList", 5);
        return findItem("inboxMessage_26") != nullptr;
    }, "the 27th alert after scrolling", 60000);
    require(!findItem("inboxMessage_27"), "no 28th alert");
    waitUntil([] { return listCount() == 27; }, "27 alerts in all (shows " + std::to_string(listCount()) + ")");
    waitUntil([] { return textOf("inboxBadgeText_0") == QLatin1String("1"); },
              "the Alerts badge at 1 (shows " + textOf("inboxBadgeText_0").toStdString() + ")");
    waitUntil([&] { return bellCount() == total - 8; },
              "the bell at " + std::to_string(total - 8) + " (shows " + std::to_string(bellCount()) + ")");

    // Notifications: each under the heading of its own day, newest first.
    click("inboxTab_1");
    waitUntil([] { return !subjectsShown().isEmpty() && subjectsShown().contains("Old offer"); },
              "the notifications");
    const QString yesterday = QLocale(QStringLiteral("en")).toString(QDate::currentDate().addDays(-1), QLocale::LongFormat);
    require(dayAbove("Old offer") == yesterday,
            "\"Old offer\" under " + yesterday.toStdString() + " (shows " + dayAbove("Old offer").toStdString() + ")");
    const QString today = QLocale(QStringLiteral("en")).toString(QDate::currentDate(), QLocale::LongFormat);
    require(dayAbove("New gold prices") == today, "today's notification under today");
    requireOwnDirections("the English notifications");
    // Its three unread ones are read once shown.
    waitUntil([] { return !findItem("inboxBadge_1"); }, "the Notifications badge gone");

    // The inbox opened again starts from the counts it left: the bell's
    // number is the sum of the tabs' badges.
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
    waitUntil([&] { return bellCount() == total - 11; },
              "the bell at " + std::to_string(total - 11) + " (shows " + std::to_string(bellCount()) + ")");
    click("notificationBell");
    waitFor("inboxMessage_0");
    waitUntil([] { return listCount() == 20; }, "the alerts again");
    QTest::qWait(1500);
    require(textOf("inboxBadgeText_0") == QLatin1String("1"),
            "the Alerts badge still at 1 (shows " + textOf("inboxBadgeText_0").toStdString() + ")");
    require(badgeSum() == total - 11, "the badges add up to the bell (" + std::to_string(badgeSum()) + ")");

    // Mails, newest first: today's statement, yesterday's answer, then two
    // days ago the customer's follow-up (sent) and the bank's answer
    // (received), which the customer replies to.
    click("inboxTab_2");
    waitFor("composeMailButton");
    waitUntil([] { return subjectsShown().size() >= 5; }, "the mails");
    require(subjectsShown().first() == QStringLiteral("كشف الحساب"),
            "today's mail first");
    clickThroughList("inboxList", "mailDetailsButton_3", "mailThreadCard_0");
    type("mailReplyField", "Thanks a lot");
    click("mailReplySendButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile/notifications"); }, "the inbox again");
    // Reloaded: the reply is the newest sent mail, first in the list.
    waitUntil([] {
        QQuickItem *body = nullptr;
        for (QQuickItem *item : findItems("messageBody"))
            if (!body)
                body = item;
        return body && textOf(body) == QLatin1String("Thanks a lot");
    }, "the reply at the top of the reloaded mails");
}

} // namespace

class TestInboxE2e : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    // Each road starts from the sandbox's boxes as they were, unread ones
    // and mails alike.
    void init()
    {
        m_sandbox.control("/control/reset");
    }

    // In Arabic, as the customer chose it before this start.
    void arabicDayHeadings_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280") << QSize(1280, 720);
        QTest::newRow("600") << QSize(600, 900);
    }
    void arabicDayHeadings()
    {
        QFETCH(QSize, size);
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        QSettings prefs(profile.path() + "/config/Zivralite/preferences.ini", QSettings::IniFormat);
        prefs.setValue("pref_selected_lang", "ar");
        prefs.sync();
        QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(profile.path()), "arabicHeadings");
        env.insert("ZIVRA_E2E_SIZE", QString::number(size.width()) + "x" + QString::number(size.height()));
        const ChildRun run = runChild(env);
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
    }

    void bellAlertsAndReply()
    {
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(m_profile.path()), "inbox");
        const ChildRun run = runChild(env);
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        const QJsonArray sent = m_sandbox.control("/control/shell/mails").value("sent").toArray();
        QCOMPARE(sent.size(), 1);
        const QJsonObject reply = sent.first().toObject();
        QCOMPARE(reply.value("path").toString(), QStringLiteral("/digx/v1/mailbox/mails/MAIL-2/replyMail"));
        QCOMPARE(reply.value("body").toObject().value("subject").toString(), QStringLiteral("Re : Card limit"));
        QCOMPARE(reply.value("body").toObject().value("messageBody").toString(), QStringLiteral("Thanks a lot"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("inbox"))
        return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), inboxRoad);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("arabicHeadings")) {
        const QStringList size = qEnvironmentVariable("ZIVRA_E2E_SIZE").split(QLatin1Char('x'));
        return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), arabicHeadingsRoad,
                        QSize(size.value(0).toInt(), size.value(1).toInt()));
    }
    TestInboxE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inbox_e2e.moc"
