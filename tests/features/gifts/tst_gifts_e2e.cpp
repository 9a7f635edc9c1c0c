// The gifts end to end: the real application against the sandbox, driven
// through the window as a user would, by two customers in turn. The demo
// customer sends a person gift to the second customer's phone, saving her
// into a relation group through the payee editor, confirms it with the PIN
// and shares its link; she pastes the link on her home and claims it; he
// then reads "Received" on its card. Then she asks him for a gift, he pastes
// that link, accepts and sends it, and she harvests it from her request's
// card. The links pass from one start to the next through a file, as a
// customer would pass them by message. On the way the ready-made relation
// groups show every row whole in their box, narrow and wide, the rest
// reached by scrolling.
#include "common/transfer_window_road.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kSenderAccount = QStringLiteral("4020012345YERCUCI001");
const QString kReceiverAccount = QStringLiteral("4020234567YERCUCI001");
const QString kReceiverPhone = QStringLiteral("771234560");
const QString kSenderPhone = QStringLiteral("773456789");

// The link a phase handed on, in the folder the parent gives.
QString handoffPath(const QString &name)
{
    return QDir(qEnvironmentVariable("ZIVRA_GIFTS_HANDOFF")).filePath(name);
}

void handOn(const QString &name, const QString &text)
{
    QFile file(handoffPath(name));
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the hand-off file " + name.toStdString());
    file.write(text.toUtf8());
}

QString handedOn(const QString &name)
{
    QFile file(handoffPath(name));
    require(file.open(QIODevice::ReadOnly), "the hand-off file " + name.toStdString());
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool within(QQuickItem *item, QQuickItem *ancestor)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// The shown item of that name inside the named card.
QQuickItem *insideCard(const QString &card, const QString &name)
{
    QQuickItem *holder = findItem(card);
    if (!holder)
        return nullptr;
    for (QQuickItem *item : findItems(name)) {
        if (item->objectName() == name && within(item, holder))
            return item;
    }
    return nullptr;
}

QString cardValue(const QString &card, const char *key)
{
    QQuickItem *item = findItem(card);
    return item ? item->property("card").toMap().value(QString::fromLatin1(key)).toString() : QString();
}

void signInTo(const Customer &customer)
{
    activateWindow();
    passFirstStart();
    signIn(customer);
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    step("signed in");
}

void openGifts()
{
    // The Payments section's "View More..", then its gifts tile.
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("service_more_12"), QStringLiteral("service_gifts"));
    clickThrough(QStringLiteral("service_gifts"), QStringLiteral("giftsPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/gift"); }, "the gifts home");
    step("gifts home");
}

// The success dialog read and closed by its corner or its button.
void closeSuccess(const QString &message)
{
    waitUntil([&] { return textOf("dialogMessage").contains(message); },
              "the success \"" + message.toStdString() + "\" (shows " + textOf("dialogMessage").toStdString() + ")", 60000);
    if (findItem("cornerClose"))
        click("cornerClose");
    else
        click("confirmButton");
    waitUntil([] { return !findItem("dialogMessage"); }, "the success dialog closed");
}

// The copy of a link by the card's button, as the clipboard holds it.
QString copiedBy(const QString &card, const QString &button)
{
    QGuiApplication::clipboard()->clear();
    QQuickItem *share = nullptr;
    waitUntil([&] { return (share = insideCard(card, button)) != nullptr; }, button.toStdString() + " on " + card.toStdString());
    click(share);
    waitUntil([] { return QGuiApplication::clipboard()->text().contains(QLatin1String("/sharing/")); }, "the copied link");
    return QGuiApplication::clipboard()->text();
}

void pasteLink(const QString &link)
{
    clickThrough(QStringLiteral("pasteCodeButton"), QStringLiteral("pasteCodeField"));
    type(QStringLiteral("pasteCodeField"), link);
    click(QStringLiteral("pasteCodeContinue"));
}

// The send wizard's account step: the tile of the account, then Continue.
void chooseSendAccount()
{
    waitUntil([] { return !findItems("giftAccount_").isEmpty() || findItem("giftQuickAmount") || findItem("giftAmountField"); },
              "the gift's accounts");
    if (!findItems("giftAccount_").isEmpty()) {
        QStringList numbers;
        for (QQuickItem *item : findItems("giftAccount_"))
            numbers << item->property("accountNumber").toString();
        // Shown by its branch: "402" is the north daily account.
        const auto northTile = [] {
            for (QQuickItem *item : findItems("giftAccount_")) {
                if (item->property("accountNumber").toString().contains(kSenderAccount.left(3)))
                    return item;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        require(northTile() != nullptr, "the north rial account among the gift's accounts: " + numbers.join(' ').toStdString());
        clickFound(northTile, "the north rial account");
        click("giftContinue");
    }
}

// Review, Confirm, the PIN, the success: back on the page below the send
// page (the gifts home, or the home the link was pasted on).
void confirmReviewed(const QString &below)
{
    waitFor("giftReviewConfirm", 60000);
    waitUntil([] { return textOf("giftReviewTotal").contains(QLatin1String("1000"))
                          || textOf("giftReviewTotal").contains(QLatin1String("1,000")); },
              "the review's total (shows " + textOf("giftReviewTotal").toStdString() + ")");
    step("review");
    click("giftReviewConfirm");
    typePaymentPin();
    closeSuccess(QStringLiteral("Your gift is on its way"));
    waitUntil([&] { return currentRoute() == below && !findItem("giftSendPage"); },
              "back on " + below.toStdString() + " (route " + currentRoute().toStdString() + ")", 30000);
    step("sent");
}

// The payment PIN pad, the customer's own PIN typed on its keys.
void typePinOf(const Customer &customer)
{
    waitFor("paymentPinPopup");
    for (const QChar digit : customer.pin)
        click(QStringLiteral("pinKey_") + digit);
}

// Review, Confirm, the customer's PIN, the success; back on `below`.
void confirmReviewedBy(const Customer &customer, const QString &below)
{
    waitFor("giftReviewConfirm", 60000);
    step("review");
    click("giftReviewConfirm");
    typePinOf(customer);
    closeSuccess(QStringLiteral("Your gift is on its way"));
    waitUntil([&] { return currentRoute() == below && !findItem("giftSendPage"); },
              "back on " + below.toStdString() + " (route " + currentRoute().toStdString() + ")", 30000);
    step("sent");
}

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Every group row the box shows is whole in it, at the top and scrolled to
// the last row: the box holds whole rows and the rest scroll into it.
void requireGroupRowsWhole(const QString &rowsName, const QString &prefix)
{
    QQuickItem *rows = waitFor(rowsName);
    settle(rows);
    const int count = rows->property("count").toInt();
    require(count >= 5, "the relation groups listed (" + std::to_string(count) + ")");
    const QRectF window(QPointF(0, 0), QSizeF(engineWindow()->size()));
    const auto check = [&](const std::string &when) {
        settle(rows);
        const QRectF box = sceneRect(rows);
        require(window.contains(box), when + ": the group list inside the window");
        int whole = 0;
        for (QQuickItem *row : findItems(prefix)) {
            const QRectF shown = sceneRect(row);
            if (!shown.intersects(box))
                continue;
            require(shown.top() >= box.top() - 0.5 && shown.bottom() <= box.bottom() + 0.5,
                    when + ": " + row->objectName().toStdString() + " over " + std::to_string(int(shown.top())) + ".."
                        + std::to_string(int(shown.bottom())) + ", the list over " + std::to_string(int(box.top())) + ".."
                        + std::to_string(int(box.bottom())));
            ++whole;
        }
        require(whole > 0, when + ": rows in the list");
    };
    check("at the top");
    require(rows->property("interactive").toBool(), "the longer list scrolls");
    // The mouse wheel over the list, a notch at a time, as a user scrolls.
    const auto wheelUntil = [&](int delta, const char *end) {
        for (int notch = 0; notch < 40 && !rows->property(end).toBool(); ++notch) {
            const QPointF over = rows->mapToScene(QPointF(rows->width() / 2, rows->height() / 2));
            QWheelEvent wheel(over, engineWindow()->mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
            QCoreApplication::sendEvent(engineWindow(), &wheel);
            (void)QTest::qWaitFor([&] { return !rows->property("moving").toBool(); }, 2000);
        }
        require(rows->property(end).toBool(), std::string("the group list scrolled to its ") + end);
    };
    wheelUntil(-120, "atYEnd");
    check("at the end");
    wheelUntil(120, "atYBeginning");
    settle(rows);
}

// The receivers' step of a new person for a customer without saved groups:
// the ready-made relation groups listed, the first ("Parents") chosen, and
// Continue goes on to the explanation (the group is created with her).
void intoParentsAndOn()
{
    waitFor("giftPersonGroup_0", 30000);
    require(!findItem("giftPersonGroup_0")->property("text").toString().isEmpty(), "the relation groups named");
    requireGroupRowsWhole(QStringLiteral("giftPersonGroupRows"), QStringLiteral("giftPersonGroup_"));
    click("giftPersonGroup_0");
    waitUntil([] { return findItem("giftPersonGroup_0")->property("checked").toBool(); }, "Parents chosen");
    step("group chosen");
    click("giftContinue");
    waitUntil([] { return findItem("dialogMessage") || findItem("giftSendExplanation"); },
              "what Continue leads to (the explanation, or a question)", 60000);
}

// She has no payee groups: a person gift to a new person, saved into the
// ready-made "Parents" group on the way.
// From the gifts home: a gift to a new person, Salem, as far as the
// choice of his group.
void toANewPersonsGroups()
{
    click("giftTab_1");
    click("giftAddButton");
    waitFor("giftSendPage");
    chooseSendAccount();
    waitFor("giftQuickAmount");
    type("giftRemarks", "For the new job");
    click("giftContinue");
    waitFor("giftNickName");
    type("giftNickName", "Salem");
    type("giftPhone", kSenderPhone);
    click("giftContinue");
}

void amalGiftsANewPerson()
{
    signInTo(secondCustomer());
    openGifts();
    toANewPersonsGroups();
    intoParentsAndOn();
    waitFor("giftSendExplanation");
    require(textOf("giftSendExplanationLines").contains(kSenderPhone),
            "the explanation names him: " + textOf("giftSendExplanationLines").toStdString());
    click("confirmButton");
    confirmReviewedBy(secondCustomer(), QStringLiteral("/app/gift"));
}

// Wide, the same way to the relation groups (the gifts from the
// sidebar's entry): all their rows whole.
void amalSeesGroupsWide()
{
    signInTo(secondCustomer());
    QQuickItem *entry = nullptr;
    waitUntil([&] {
        for (QQuickItem *item : findItems(QStringLiteral("sidebarEntry_"))) {
            if (item->property("title").toString() == QLatin1String("Send a gift"))
                entry = item;
        }
        return entry != nullptr;
    }, "the sidebar's gifts entry");
    // Until the accounts have loaded the launcher only asks to wait.
    for (int attempt = 0; attempt < 10 && currentRoute() != QLatin1String("/app/gift"); ++attempt) {
        click(entry);
        (void)QTest::qWaitFor([] { return currentRoute() == QLatin1String("/app/gift"); }, 3000);
    }
    waitUntil([] { return currentRoute() == QLatin1String("/app/gift"); }, "the gifts home");
    toANewPersonsGroups();
    waitFor("giftPersonGroup_0", 30000);
    requireGroupRowsWhole(QStringLiteral("giftPersonGroupRows"), QStringLiteral("giftPersonGroup_"));
    step("groups whole");
}

// He asks her for a gift and hands the link on.
void demoAsksAmal()
{
    signInTo(demoCustomer());
    openGifts();
    click("giftTab_0");
    click("giftAddButton");
    waitFor("giftRequestPage");
    click("requestPayeeKind_0");
    type("requestNickName", "Amal");
    type("requestPhone", kReceiverPhone);
    click("requestContinue");
    waitFor("closeButton");
    click("closeButton");
    waitFor("requestAmount");
    type("requestAmount", "1000");
    waitFor("requestOccasionName");
    type("requestOccasionName", "New job");
    click("requestContinue");
    waitFor("giftRequestNotice");
    click("confirmButton");
    waitFor("giftRequestSent", 60000);
    // The success shows its tick, as the other successes do.
    require(textOf(waitFor("giftRequestSentMark", 5000)) == QStringLiteral("\ue86c"), "the success mark with its tick");
    click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gift") && findItem("requestedGift_0"); }, "his requests");
    waitUntil([] { return cardValue("requestedGift_0", "action") == QLatin1String("share"); }, "his new request, to share");
    handOn("requestToAmal", copiedBy("requestedGift_0", "requestAction_share"));
    step("request shared");
}

// She answers his request with no payee groups of her own: ACCEPT, his
// name and phone come with the request, a relation group, and on.
void amalAnswersWithoutGroups()
{
    signInTo(secondCustomer());
    pasteLink(handedOn("requestToAmal"));
    waitFor("giftRequestPrompt", 60000);
    click("giftRequestAccept");
    waitFor("giftSendPage");
    step("accepted");
    chooseSendAccount();
    for (int i = 0; i < 4 && !findItem("giftPersonGroup_0"); ++i) {
        click("giftContinue");
        (void)QTest::qWaitFor([] { return findItem("giftPersonGroup_0") != nullptr; }, 3000);
    }
    intoParentsAndOn();
    if (!findItem("giftSendExplanation")) {
        require(textOf("dialogMessage").contains(QLatin1String("Are you sure")),
                "the question before answering: " + textOf("dialogMessage").toStdString());
        click("confirmButton");
    }
    waitFor("giftSendExplanation", 60000);
    require(textOf("giftSendExplanationLines").contains(kSenderPhone),
            "the explanation names him: " + textOf("giftSendExplanationLines").toStdString());
    click("confirmButton");
    confirmReviewedBy(secondCustomer(), QStringLiteral("/app"));
}

void sendPersonGift()
{
    signInTo(demoCustomer());
    openGifts();
    click("giftTab_1");
    click("giftAddButton");
    waitFor("giftSendPage");
    chooseSendAccount();
    // 1000, the first of the rial amounts, stays chosen.
    waitFor("giftQuickAmount");
    // No message yet: Continue says so under the field, in no popup; the
    // field counts its 80 characters.
    click("giftContinue");
    waitUntil([] { return textOf("giftRemarksError") == QLatin1String("This field is required"); },
              "the message under the gift's message");
    require(!findItem("dialogMessage"), "no popup for a missing message");
    require(textOf("giftRemarks_count") == QLatin1String("0/80"), "the counter: " + textOf("giftRemarks_count").toStdString());
    type("giftRemarks", "For the new house");
    waitUntil([] { return !findItem("giftRemarksError"); }, "the message gone once typed");
    require(textOf("giftRemarks_count") == QLatin1String("17/80"), "the counter: " + textOf("giftRemarks_count").toStdString());
    click("giftContinue");
    waitFor("giftNickName");
    step("amount");
    // The person's name and phone left empty: said under each.
    click("giftContinue");
    waitUntil([] { return textOf("giftNickNameError") == QLatin1String("This field is required")
                          && textOf("giftPhoneError") == QLatin1String("This field is required"); },
              "the messages under the name and the phone");
    require(!findItem("dialogMessage"), "no popup for a missing receiver");
    type("giftNickName", "Amal");
    type("giftPhone", kReceiverPhone);
    click("giftContinue");
    // Her phone is in no group: a new relation group through the editor.
    clickThrough("giftPersonAddGroup", "payeeGroupFormPage");
    waitFor("choiceChip_0");
    click("choiceChip_0");
    click("savePayeeButton");
    step("saved into a group");
    waitFor("giftSendExplanation", 60000);
    require(textOf("giftSendExplanationLines").contains(kReceiverPhone),
            "the explanation names her: " + textOf("giftSendExplanationLines").toStdString());
    click("confirmButton");
    confirmReviewed(QStringLiteral("/app/gift"));
    click("giftTab_1");
    waitUntil([] { return cardValue("sentGift_0_0", "receiver").contains(kReceiverPhone); },
              "her gift first in Person gift (first: " + cardValue("sentGift_0_0", "receiver").toStdString() + ")");
    require(cardValue("sentGift_0_0", "status") == QLatin1String("Pending"),
            "the new gift pending: " + cardValue("sentGift_0_0", "status").toStdString());
    handOn("gift", copiedBy("sentGift_0_0", "sentUseButton"));
    step("link shared");
}

void claimGift()
{
    signInTo(secondCustomer());
    pasteLink(handedOn("gift"));
    waitFor("giftClaimButton", 60000);
    require(textOf("giftClaimTotal").contains(QLatin1String("1000")) || textOf("giftClaimTotal").contains(QLatin1String("1,000")),
            "the claim's amount: " + textOf("giftClaimTotal").toStdString());
    step("claim page");
    click("giftClaimButton");
    waitUntil([] { return findItem("dialogMessage") && !findItem("progressOnly"); }, "the claim's answer", 60000);
    if (findItem("cornerClose"))
        click("cornerClose");
    else
        click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "back on the home", 30000);
    step("claimed");
}

void seeReceived()
{
    signInTo(demoCustomer());
    openGifts();
    click("giftTab_1");
    waitUntil([] { return cardValue("sentGift_0_0", "receiver").contains(kReceiverPhone); }, "her gift in Person gift");
    waitUntil([] { return cardValue("sentGift_0_0", "status") == QLatin1String("Received"); },
              "her gift received (shows " + cardValue("sentGift_0_0", "status").toStdString() + ")");
    require(!insideCard("sentGift_0_0", "sentClaimBackButton"), "no claim back on a received gift");
    step("received");
}

void askForGift()
{
    signInTo(secondCustomer());
    openGifts();
    click("giftTab_0");
    click("giftAddButton");
    waitFor("giftRequestPage");
    click("requestPayeeKind_0");
    type("requestNickName", "Salem");
    type("requestPhone", kSenderPhone);
    click("requestContinue");
    // Not into her favourites: straight to the amount.
    waitFor("closeButton");
    click("closeButton");
    waitFor("requestAmount");
    type("requestAmount", "1000");
    waitFor("requestOccasionName");
    type("requestOccasionName", "My graduation");
    click("requestContinue");
    waitFor("giftRequestNotice");
    click("confirmButton");
    waitFor("giftRequestSent", 60000);
    click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/gift") && findItem("requestedGift_0"); }, "her requests");
    waitUntil([] { return cardValue("requestedGift_0", "person").contains(kSenderPhone)
                          && cardValue("requestedGift_0", "action") == QLatin1String("share"); },
              "her new request first, to share (person " + cardValue("requestedGift_0", "person").toStdString() + ")");
    handOn("request", copiedBy("requestedGift_0", "requestAction_share"));
    step("request shared");
}

void answerRequest()
{
    signInTo(demoCustomer());
    pasteLink(handedOn("request"));
    waitFor("giftRequestPrompt", 60000);
    require(textOf("giftRequestAmount").contains(QLatin1String("1000")) || textOf("giftRequestAmount").contains(QLatin1String("1,000")),
            "the requested amount: " + textOf("giftRequestAmount").toStdString());
    click("giftRequestAccept");
    waitFor("giftSendPage");
    step("accepted");
    chooseSendAccount();
    // The request's amount, then her saved entry as the receiver: the
    // person step never asks for a name or a phone.
    for (int i = 0; i < 4 && !findItem("dialogMessage") && !findItem("giftSendExplanation"); ++i) {
        require(!findItem("giftNickName") && !findItem("giftPhone"), "the person step passed");
        click("giftContinue");
        (void)QTest::qWaitFor([] { return findItem("dialogMessage") || findItem("giftSendExplanation"); }, 3000);
    }
    // Asked first whether to answer her request.
    waitUntil([] { return findItem("dialogMessage") || findItem("giftSendExplanation"); }, "the send's question", 30000);
    if (!findItem("giftSendExplanation")) {
        require(textOf("dialogMessage").contains(QLatin1String("Amal")), "the question names her: " + textOf("dialogMessage").toStdString());
        click("confirmButton");
    }
    waitFor("giftSendExplanation");
    require(textOf("giftSendExplanationLines").contains(kReceiverPhone),
            "the explanation names her: " + textOf("giftSendExplanationLines").toStdString());
    click("confirmButton");
    confirmReviewed(QStringLiteral("/app"));
    step("request answered");
}

void harvestGift()
{
    signInTo(secondCustomer());
    openGifts();
    click("giftTab_0");
    waitUntil([] { return cardValue("requestedGift_0", "action") == QLatin1String("harvest"); },
              "Harvest on her request (action " + cardValue("requestedGift_0", "action").toStdString() + ")");
    QQuickItem *harvest = insideCard("requestedGift_0", "requestAction_harvest");
    require(harvest != nullptr, "the Harvest button");
    click(harvest);
    waitFor("giftClaimButton", 60000);
    step("claim page");
    click("giftClaimButton");
    waitUntil([] { return findItem("dialogMessage") && !findItem("progressOnly"); }, "the claim's answer", 60000);
    if (findItem("cornerClose"))
        click("cornerClose");
    else
        click("confirmButton");
    waitUntil([] { return !findItem("giftClaimPage"); }, "the claim page left", 30000);
    step("harvested");
}

int runGiftsPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    const QHash<QString, std::function<void()>> phases{
        {QStringLiteral("send"), sendPersonGift}, {QStringLiteral("claim"), claimGift},
        {QStringLiteral("received"), seeReceived}, {QStringLiteral("ask"), askForGift},
        {QStringLiteral("answer"), answerRequest}, {QStringLiteral("harvest"), harvestGift},
        {QStringLiteral("amalNewPerson"), amalGiftsANewPerson}, {QStringLiteral("demoAsksAmal"), demoAsksAmal},
        {QStringLiteral("amalAnswers"), amalAnswersWithoutGroups}, {QStringLiteral("amalGroupsWide"), amalSeesGroupsWide}};
    if (!phases.contains(phase)) {
        std::cerr << "unknown phase " << phase.toStdString() << std::endl;
        return 2;
    }
    const QSize size = phase == QLatin1String("amalGroupsWide") ? QSize(1280, 800) : QSize(600, 900);
    return window_driver::runPhase(dataDir, phases.value(phase), size);
}

} // namespace

class TestGiftsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_handoff;

    double balance(const QString &user, const QString &account)
    {
        return m_sandbox.control("/control/gifts/balance?user=" + user + "&account=" + account).value("balance").toDouble();
    }

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(phase + QStringLiteral(": ") + failure));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_handoff.isValid());
        // The children see it through the environment they inherit.
        qputenv("ZIVRA_GIFTS_HANDOFF", m_handoff.path().toUtf8());
        QVERIFY(m_sandbox.start());
    }

    void sendAPersonGiftAndClaimIt()
    {
        const double sender = balance("demo", kSenderAccount);
        const double receiver = balance("amal", kReceiverAccount);
        start("send");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/gift/send"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PUT", "/digx/v1/switch/gift/send/"), 1);
        QCOMPARE(balance("demo", kSenderAccount), sender - 1000.0);
        start("claim");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/gift/send/claim/"), 1);
        QCOMPARE(balance("amal", kReceiverAccount), receiver + 1000.0);
        start("received");
    }

    void askAcceptAndHarvest()
    {
        if (!QFile::exists(QDir(m_handoff.path()).filePath("gift")))
            QSKIP("the person gift's road did not pass: her phone is in no group of his");
        const double receiver = balance("amal", kReceiverAccount);
        start("ask");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/gift/request"), 1);
        start("answer");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/gift/send"), 2);
        start("harvest");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/gift/send/claim/"), 2);
        QCOMPARE(balance("amal", kReceiverAccount), receiver + 1000.0);
    }

    // A customer without payee groups: a gift to a new person, and the
    // answer to a gift request, each saving the person into a ready-made
    // relation group on the way.
    void withoutGroupsANewPersonAndARequest()
    {
        m_sandbox.control("/control/reset");
        const double sender = balance("amal", kReceiverAccount);
        start("amalNewPerson");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/gift/send"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PUT", "/digx/v1/switch/gift/send/"), 1);
        QCOMPARE(balance("amal", kReceiverAccount), sender - 1000.0);

        m_sandbox.control("/control/reset");
        start("demoAsksAmal");
        if (QTest::currentTestFailed())
            return;
        start("amalAnswers");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/gift/send"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PUT", "/digx/v1/switch/gift/send/"), 1);
    }

    // The relation groups' rows, whole in a wide window too (the narrow
    // roads above check them at 600).
    void groupRowsWholeWide()
    {
        m_sandbox.control("/control/reset");
        start("amalGroupsWide");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runGiftsPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestGiftsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gifts_e2e.moc"
