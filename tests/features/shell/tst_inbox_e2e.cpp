// The inbox end to end: the real application against the sandbox, driven
// through its window, 1280 wide. The demo customer opens the bell, sees 20
// alerts and then 27 after scrolling to the end, the shown unread ones
// marked read and the Alerts badge and the bell's total lowered (one alert
// the server refuses stays unread);
// sees each notification under its own day, newest first; opened again,
// the inbox's badges add up to the bell; the mails come newest first; it
// opens a mail's details and replies; the sandbox receives the reply with
// "Re : " and the inbox reloads.
#include "sandbox_process.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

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
    TestInboxE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inbox_e2e.moc"
