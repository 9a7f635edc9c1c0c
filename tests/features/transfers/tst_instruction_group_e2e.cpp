// Standing instructions and group transfers end to end: the real
// application against the sandbox, driven through the window as a user
// would. The demo customer sets up a monthly transfer between two of his
// accounts in the five steps (dates from the calendar), confirms it on its
// details sheet and with the PIN, finds it in the History tab and cancels
// it. Then he pays the seven members of his "Team" group (five and two per
// batch) from the home's tile; one confirmation fails and "Try again" sends
// only that one. The parent reads back on the sandbox what was created,
// confirmed, cancelled and how many requests of each kind reached it.
#include "common/transfer_window_road.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <iostream>

using namespace window_driver;
using transfer_road::step;
using transfer_road::tileLabelled;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
// The payee whose first confirmation the parent makes fail.
const QString kFailingPayee = QStringLiteral("P-706");

// The calendar opens on tomorrow's month: the start is the 10th of the
// month after it, the end the 20th three months after it.
QDate instructionStart()
{
    const QDate tomorrow = QDate::currentDate().addDays(1);
    return QDate(tomorrow.year(), tomorrow.month(), 1).addMonths(1).addDays(9);
}

QDate instructionEnd()
{
    const QDate tomorrow = QDate::currentDate().addDays(1);
    return QDate(tomorrow.year(), tomorrow.month(), 1).addMonths(3).addDays(19);
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// A shown item under the named one (chips, day cells and buttons repeat
// their names in other groups).
QQuickItem *descendant(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (shown(child) && match(child))
            return child;
        if (QQuickItem *found = descendant(child, match))
            return found;
    }
    return nullptr;
}

QQuickItem *inside(const QString &parentName, const QString &childName)
{
    return descendant(findItem(parentName), [childName](QQuickItem *item) { return item->objectName() == childName; });
}

void clickInside(const QString &parentName, const QString &childName)
{
    waitUntil([&] { return inside(parentName, childName) != nullptr; },
              (childName + QStringLiteral(" in ") + parentName).toStdString());
    click(inside(parentName, childName));
}

// The account lists are short scrolling boxes: a tile below the box's edge
// is wheeled into it before the click (the click would land under it).
void clickTile(const QString &listName, const QString &prefix, const QString &label)
{
    waitUntil([&] { return tileLabelled(prefix, label) != nullptr; }, (prefix + label).toStdString());
    for (int turn = 0; turn < 20; ++turn) {
        QQuickItem *list = findItem(listName);
        QQuickItem *tile = tileLabelled(prefix, label);
        require(list && tile, "the list of " + prefix.toStdString());
        const QRectF box = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF place = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        if (place.top() >= box.top() - 0.5 && place.bottom() <= box.bottom() + 0.5)
            break;
        const QPointF over = box.center();
        QWheelEvent wheel(over, engineWindow()->mapToGlobal(over), QPoint(), QPoint(0, place.top() < box.top() ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(engineWindow(), &wheel);
        QTest::qWait(150);
    }
    click(tileLabelled(prefix, label));
}

// The calendar of a date field: the month moved on, the day clicked, OK.
void pickDate(const QString &field, int monthsOn, int day)
{
    click(field);
    waitFor("monthGrid");
    for (int i = 0; i < monthsOn; ++i)
        click("nextMonth");
    const QString dayText = QString::number(day);
    const auto dayCell = [dayText] {
        return descendant(findItem("monthGrid"), [dayText](QQuickItem *item) {
            return item->property("text").toString() == dayText && item->opacity() > 0.9;
        });
    };
    waitUntil([&] { return dayCell() != nullptr; }, "the day in the calendar");
    click(dayCell());
    click("instructionDatePickerOk");
    waitUntil([] { return !findItem("monthGrid"); }, "the calendar closed");
}

// The history card of the new instruction (it alone starts on that day).
QQuickItem *newInstructionCard()
{
    const QString next = isoDate(instructionStart());
    for (QQuickItem *card : findItems("instructionCard_")) {
        if (card->property("card").toMap().value("next").toString().endsWith(next))
            return card;
    }
    return nullptr;
}

void standingInstruction()
{
    transfer_road::openService(QStringLiteral("service_standing_instruction"), QStringLiteral("instructionTypeChips"));
    require(currentRoute() == QLatin1String("/app/instruction"), "the Repeat Transfer page");
    step("repeat transfer page");
    // Until a process type is chosen there is nothing to continue.
    require(!findItem("instructionContinue"), "no Continue before a process type");
    clickInside("instructionTypeChips", "choiceChip_0");
    clickTile("instructionFromAccounts", "instructionFrom_", "Daily");
    // A northern rial account does not go to a southern one.
    waitUntil([] { return tileLabelled("instructionTo_", "Savings") != nullptr; }, "the savings account");
    require(tileLabelled("instructionTo_", "Aden") == nullptr, "no southern rial account offered");
    clickTile("instructionToAccounts", "instructionTo_", "Savings");
    waitFor("frequencyDropdown");
    step("setup");
    // The frequencies read their labels; the first stands until another is picked.
    require(transfer_road::shownChoice("frequencyDropdown") == QLatin1String("Every day"),
            "the first frequency chosen: " + transfer_road::shownChoice("frequencyDropdown").toStdString());
    transfer_road::chooseFrom("frequencyDropdown", "Every month");
    // Continue with no start date: the field says it is required.
    click("instructionContinue");
    waitUntil([] { return !textOf("startDateError").isEmpty(); }, "the start date required");
    pickDate("instructionStartDate", 1, instructionStart().day());
    require(textOf("instructionStartDate") == isoDate(instructionStart()),
            "the start date: " + textOf("instructionStartDate").toStdString());
    pickDate("instructionEndDate", 3, instructionEnd().day());
    require(textOf("instructionEndDate") == isoDate(instructionEnd()),
            "the end date: " + textOf("instructionEndDate").toStdString());
    click("instructionContinue");
    waitFor("instructionAmountField", 30000);
    transfer_road::requireAboveTabBar("instructionContinue", "instructionAddTab");
    step("amount");
    require(!findItem("instructionPurpose"), "no purpose between own accounts");
    type("amountInput", "15000");
    type("instructionNote", "e2e monthly savings");
    click("instructionContinue");
    waitFor("instructionDetails", 30000);
    step("details sheet");
    click("confirmButton");
    transfer_road::typePaymentPin();
    // (The please-wait box has a corner close too: wait for the success itself.)
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Operation successful"); }, "the success dialog", 30000);
    step("confirmed");
    click("cornerClose");
    // The form sends the customer to the History tab, which lists it.
    waitFor("instructionHistoryList", 30000);
    waitUntil([] { return newInstructionCard() != nullptr; }, "the new instruction in History", 30000);
    step("listed");
    {
        const QVariantMap card = newInstructionCard()->property("card").toMap();
        require(card.value("from").toString() == kDaily && card.value("to").toString() == kSavings,
                "the card's accounts");
        require(card.value("expires").toString().endsWith(isoDate(instructionEnd())), "the card's end date");
        require(card.value("amountValue").toString() == QLatin1String("15,000 YER"),
                "the card's amount: " + card.value("amountValue").toString().toStdString());
    }
    const QString reference = newInstructionCard()->property("card").toMap().value("reference").toString();
    click(descendant(newInstructionCard(), [](QQuickItem *item) { return item->objectName() == QLatin1String("cancelInstructionButton"); }));
    waitFor("confirmButton");
    click("confirmButton");
    // The list loads again without it; the others stay.
    const auto listed = [reference] {
        QStringList references;
        for (QQuickItem *card : findItems("instructionCard_"))
            references << card->property("card").toMap().value("reference").toString();
        return references;
    };
    waitUntil([&] { return listed().size() >= 3 && !listed().contains(reference); },
              "the cancelled instruction gone from History", 30000);
    step("cancelled");
}

QQuickItem *groupChoice(const QString &name)
{
    for (QQuickItem *item : findItems("groupChoice_")) {
        if (item->property("text").toString() == name)
            return item;
    }
    return nullptr;
}

QVariantMap resultRow(int index)
{
    QQuickItem *row = findItem(QStringLiteral("groupResult_%1").arg(index));
    return row ? row->property("row").toMap() : QVariantMap();
}

bool rowsMarked(const QStringList &marks)
{
    for (int i = 0; i < marks.size(); ++i) {
        const QVariantMap row = resultRow(i);
        if (row.value("mark").toString() != marks.at(i) || row.value("busy").toBool())
            return false;
    }
    return true;
}

void groupTransfer()
{
    transfer_road::openService(QStringLiteral("service_group_transfer"), QStringLiteral("groupFromAccounts"));
    require(currentRoute() == QLatin1String("/app/transfer/group/group"), "the group transfer page");
    step("group transfer page");
    clickTile("groupFromAccounts", "groupFrom_", "Daily");
    click("groupContinue");
    type("groupAmountField", "1000");
    click("groupContinue");
    waitUntil([] { return groupChoice(QStringLiteral("Team")) != nullptr; }, "the Team group");
    click(groupChoice(QStringLiteral("Team")));
    // Every member that can receive from the account starts ticked with the common amount.
    waitFor("payeeTick_6");
    require(!findItem("payeeTick_7"), "the southern member is not offered");
    for (int i = 0; i < 7; ++i) {
        require(findItem(QStringLiteral("payeeTick_%1").arg(i))->property("checked").toBool(), "a member ticked");
        require(textOf(QStringLiteral("payeeAmount_%1").arg(i)) == QLatin1String("1000"), "a member's amount");
    }
    step("seven payees");
    // The first member gets more than the others.
    click("payeeAmount_0");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(engineWindow(), Qt::Key_Backspace);
    typeText("2500");
    click("groupContinue");
    transfer_road::typePaymentPin();
    waitFor("groupResultList", 60000);
    waitUntil([] { return findItem("groupResult_6") != nullptr; }, "seven result rows", 30000);
    step("created");
    // Before confirmation the rows show their places, the second batch's too.
    for (int i = 0; i < 7; ++i) {
        const QVariantMap row = resultRow(i);
        require(row.value("mark").toString() == QLatin1String("number") && row.value("number").toInt() == i + 1,
                "the place of row " + std::to_string(i));
        require(row.value("title").toString().startsWith(QStringLiteral("Team %1 - ").arg(i + 1)),
                "row " + std::to_string(i) + " titled by nickname: " + row.value("title").toString().toStdString());
    }
    require(resultRow(0).value("title").toString() == QLatin1String("Team 1 - Ahmed Ali"),
            "the first row's title: " + resultRow(0).value("title").toString().toStdString());
    require(resultRow(0).value("amount").toString() == QLatin1String("2,500 YER"),
            "the first row's amount: " + resultRow(0).value("amount").toString().toStdString());
    click("groupConfirmButton");
    waitFor("groupRetryButton", 60000);
    waitUntil([] { return rowsMarked({"tick", "tick", "tick", "tick", "tick", "cross", "tick"}); },
              "one failed confirmation", 30000);
    require(!textOf("groupRetryText").isEmpty(), "the retry text");
    require(!findItem("groupCloseButton"), "no Close with failures");
    step("one failed");
    click("groupRetryButton");
    waitUntil([] { return rowsMarked({"tick", "tick", "tick", "tick", "tick", "tick", "tick"}); },
              "every transfer confirmed", 60000);
    waitUntil([] { return !findItem("groupRetryButton") && !findItem("groupConfirmButton") && !findItem("groupCloseButton"); },
              "no buttons left");
    require(resultRow(5).value("label").toString().startsWith(QLatin1String("EXT-")), "the retried row's reference");
    step("all confirmed");
}

int runPhaseNamed(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("instruction"))
        return window_driver::runPhase(dataDir, standingInstruction, QSize(600, 900));
    if (phase == QLatin1String("group"))
        return window_driver::runPhase(dataDir, groupTransfer, QSize(600, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestInstructionGroupE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = transfer_road::runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), "the phase failed (its output is above)");
    }

    // The requests the sandbox saw (batch parts included), as "METHOD path".
    QStringList requests()
    {
        QStringList out;
        for (const QJsonValue &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            out << request.value("method").toString() + QLatin1Char(' ') + request.value("path").toString();
        }
        return out;
    }

    static int countOf(const QStringList &list, const QString &prefix)
    {
        int count = 0;
        for (const QString &line : list)
            count += line.startsWith(prefix);
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void instructionCreatedConfirmedListedCancelled()
    {
        const int activeBefore = m_sandbox.control("/control/instructions").value("active").toArray().size();
        const int before = int(requests().size());
        start("instruction");
        if (QTest::currentTestFailed())
            return;
        const QJsonObject state = m_sandbox.control("/control/instructions");
        const QJsonObject created = state.value("created").toObject();
        QCOMPARE(created.size(), 1);
        const QString id = created.keys().first();
        const QJsonObject entry = created.value(id).toObject();
        QVERIFY(entry.value("confirmed").toBool());
        QCOMPARE(entry.value("kind").toString(), QStringLiteral("SELF"));
        const QJsonObject details = entry.value("details").toObject();
        QCOMPARE(details.value("debitAccountId").toObject().value("value").toString(), kDaily);
        QCOMPARE(details.value("creditAccountId").toObject().value("value").toString(), kSavings);
        QCOMPARE(details.value("startDate").toString(), isoDate(instructionStart()));
        QCOMPARE(details.value("endDate").toString(), isoDate(instructionEnd()));
        QVERIFY(!details.contains("instances"));
        QVERIFY(!details.contains("purpose"));
        QVERIFY(!details.contains("payeeId"));
        QCOMPARE(details.value("type").toString(), QStringLiteral("REC"));
        QCOMPARE(details.value("frequency").toString(), QStringLiteral("Monthly"));
        QCOMPARE(details.value("amount").toObject().value("amount").toDouble(), 15000.0);
        QCOMPARE(details.value("remarks").toString(), QStringLiteral("e2e monthly savings"));
        // Cancelled: the active list is what it was before.
        const QJsonArray active = state.value("active").toArray();
        QCOMPARE(active.size(), activeBefore);
        for (const QJsonValue &a : active)
            QVERIFY(a.toObject().value("instructionId").toString() != id);
        // One creation, one read-back, one confirmation, a two-request cancellation.
        const QStringList seen = requests().mid(before);
        const QString path = QStringLiteral("/digx/v1/payments/instructions/transfers/self");
        QCOMPARE(countOf(seen, "POST " + path), 1);
        QCOMPARE(seen.count("GET " + path + "/" + id), 1);
        QCOMPARE(seen.count("PATCH " + path + "/" + id), 1);
        const QString reference = QStringLiteral("/digx/v1/payments/instructions/cancellation/SIREF") + id.mid(3);
        QCOMPARE(seen.count("POST " + reference), 1);
        QCOMPARE(seen.count("PATCH " + reference), 1);
        QCOMPARE(countOf(seen, "POST /digx/v1/payments/instructions/cancellation/"), 1);
    }

    void groupOfSevenWithOneRetriedConfirmation()
    {
        const double balance = transfer_road::balanceOf(m_sandbox, kDaily);
        QCOMPARE(m_sandbox.control("/control/group/fail-confirmation?payee=" + kFailingPayee).value("armed").toString(),
                 kFailingPayee);
        const int before = int(requests().size());
        start("group");
        if (QTest::currentTestFailed())
            return;
        const QJsonObject transfers = m_sandbox.control("/control/group/transfers").value("transfers").toObject();
        QCOMPARE(transfers.size(), 7);
        QString failingId;
        QStringList payees;
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
            const QJsonObject t = it.value().toObject();
            QVERIFY(t.value("confirmed").toBool());
            QCOMPARE(t.value("remarks").toString(), QStringLiteral("Groups internal fund transfer"));
            const QString payee = t.value("payeeId").toString();
            payees << payee;
            QCOMPARE(t.value("amount").toDouble(), payee == QLatin1String("P-701") ? 2500.0 : 1000.0);
            if (payee == kFailingPayee)
                failingId = it.key();
        }
        payees.sort();
        QCOMPARE(payees, (QStringList{"P-701", "P-702", "P-703", "P-704", "P-705", "P-706", "P-707"}));
        QCOMPARE(transfer_road::balanceOf(m_sandbox, kDaily), balance - 8500.0);
        // Two batches each to create, read and confirm; the retry one more,
        // holding only the failed transfer.
        const QStringList seen = requests().mid(before);
        QCOMPARE(seen.count("POST /digx/batch"), 7);
        const QString path = QStringLiteral("/digx/v1/payments/transfers/internal");
        QCOMPARE(seen.count("POST " + path), 7);
        QCOMPARE(countOf(seen, "GET " + path + "/"), 7);
        QCOMPARE(countOf(seen, "PATCH " + path + "/"), 8);
        QCOMPARE(seen.count("PATCH " + path + "/" + failingId), 2);
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
            QCOMPARE(seen.count("GET " + path + "/" + it.key()), 1);
            if (it.key() != failingId)
                QCOMPARE(seen.count("PATCH " + path + "/" + it.key()), 1);
        }
        // The retry came last, in its own batch.
        const int retryBatch = int(seen.lastIndexOf("POST /digx/batch"));
        QCOMPARE(seen.mid(retryBatch + 1).filter(path).size(), 1);
        QCOMPARE(seen.mid(retryBatch + 1).filter(path).first(), "PATCH " + path + "/" + failingId);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runPhaseNamed(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestInstructionGroupE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instruction_group_e2e.moc"
