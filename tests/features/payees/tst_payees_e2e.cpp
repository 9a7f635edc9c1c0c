// Payees end to end: the real application against the sandbox, driven
// through the window as a user would. From the sidebar's "Groups" the
// customer adds an internal payee (looked up by its account number) to a
// new group named by a suggestion chip, finds it by search and deletes it,
// which removes the group; then adds an other-bank payee confirmed after the
// partner bank names its holder, and a wallet payee taken from the contact
// dialog; a shared account's "Existing group" lists the groups with their
// counts beside their radios, in English and in Arabic. A second new user
// pays a saved own-account transfer again from the favourites: review and
// submission without a PIN, the money moved.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <iostream>

using namespace window_driver;

namespace {

void signIn()
{
    activateWindow();
    passFirstStart();
    window_driver::signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
}

// The shown group panel whose name is the text, or -1.
int groupIndexNamed(const QString &name)
{
    for (int i = 0; i < 20; ++i) {
        if (findItem("groupName_" + QString::number(i)) && textOf("groupName_" + QString::number(i)) == name)
            return i;
    }
    return -1;
}

void scrollTo(const QString &objectName);

// Each group's count sits whole inside its header, clear of the name.
void requireBadgesWhole()
{
    for (int i = 0; findItem("groupHeader_" + QString::number(i)); ++i) {
        const QString index = QString::number(i);
        QQuickItem *badge = findItem("groupBadge_" + index);
        if (!badge || !badge->isVisible())
            continue;
        QQuickItem *header = findItem("groupHeader_" + index);
        QQuickItem *name = findItem("groupName_" + index);
        const QRectF box = badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
        const QRectF headerBox = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
        const QRectF nameBox = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
        require(box.width() >= 24 && headerBox.contains(box), "group " + index.toStdString() + "'s count whole in its header");
        require(!nameBox.intersects(box), "group " + index.toStdString() + "'s count clear of its name");
    }
}

// An item's box in the window.
QRectF sceneBox(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Each row of "Groups list" holds its name, its count and its radio side by
// side in the reading order, inside the row and none over another.
void requireGroupRowsApart(bool rightToLeft)
{
    waitFor("groupRow_0");
    for (int i = 0; findItem("groupRow_" + QString::number(i)); ++i) {
        const QString index = QString::number(i);
        const std::string what = "group row " + index.toStdString();
        QQuickItem *row = findItem("groupRow_" + index);
        QQuickItem *radio = row->property("indicator").value<QQuickItem *>();
        QQuickItem *count = findItem("groupRowCount_" + index);
        require(radio && count, what + ": its count and radio");
        const QRectF rowBox = sceneBox(row);
        const QRectF radioBox = sceneBox(radio);
        const QRectF countBox = sceneBox(count);
        require(rowBox.contains(countBox) && rowBox.contains(radioBox), what + ": count and radio inside the row");
        require(!countBox.intersects(radioBox), what + "'s count clear of its radio");
        QQuickItem *name = findItem("groupRowName_" + index);
        require(name && textOf(name) == row->property("text").toString(), what + "'s name shown");
        const QRectF nameBox = sceneBox(name);
        require(rightToLeft ? radioBox.right() <= countBox.left() && countBox.right() <= nameBox.left()
                            : nameBox.right() <= countBox.left() && countBox.right() <= radioBox.left(),
                what + ": name, count and radio in the reading order");
    }
}

// A shared account link pasted on the home, to be kept in an existing group:
// the groups list opens, is checked and closed without a choice.
void groupsListOfASharedAccount(bool rightToLeft)
{
    const QString base = qEnvironmentVariable("ZIVRA_E2E_BASE_URLS").split(QLatin1Char(',')).first();
    // Home is at the sidebar's top, scrolled out by the Account group.
    window_driver::scrollTo(QStringLiteral("sidebarScroller"), QStringLiteral("sidebarEntry_Home"));
    click("sidebarEntry_Home");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
    click("pasteCodeButton", 60000);
    type("pasteCodeField", base + "/sharing/ACCSHARE3");
    click("pasteCodeContinue");
    waitFor("saveToGroupView", 60000);
    clickThrough("existingGroupButton", "groupsListSheet");
    requireGroupRowsApart(rightToLeft);
    click("cornerClose");
    waitUntil([] { return !findItem("groupsListSheet"); }, "the groups list closed");
}

void openGroupsFromTheSidebar()
{
    // The Account group sits below the home's sections, out of view on a
    // short window: the driver's wheel brings it up.
    if (!findItem("sidebarEntry_Groups"))
        click(window_driver::scrollTo(QStringLiteral("sidebarScroller"), QStringLiteral("sidebarEntry_ACCOUNT")));
    window_driver::scrollTo(QStringLiteral("sidebarScroller"), QStringLiteral("sidebarEntry_Groups"));
    clickThrough("sidebarEntry_Groups", "addGroupButton");
    waitFor("groupName_0");
    requireBadgesWhole();
}


// A field below the fold is brought up with the mouse wheel, as a user would.
void scrollTo(const QString &objectName)
{
    QQuickItem *item = waitFor(objectName);
    QQuickWindow *window = engineWindow();
    // The wheel turns over the list that holds the item (the sidebar or the form).
    const QPoint over(int(item->mapToScene(QPointF(item->width() / 2, 0)).x()), window->height() / 2);
    for (int i = 0; i < 20; ++i) {
        const QPointF bottom = item->mapToScene(QPointF(0, item->height()));
        if (bottom.y() < window->height() - 100)
            return;
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QTest::qWait(150);
    }
}

void fillNames(const QString &nick, const QString &account)
{
    scrollTo(account.isEmpty() ? "nickNameField" : "accountNameField");
    type("nickNameField", nick);
    if (!account.isEmpty())
        type("accountNameField", account);
}

void managePayees()
{
    const QString family = QString::fromUtf8("\u0627\u0644\u0639\u0627\u0626\u0644\u0629");
    signIn();
    openGroupsFromTheSidebar();
    require(groupIndexNamed(family) < 0, "no family group yet");

    // An internal payee into a new group named by the family chip.
    clickThrough("addGroupButton", "groupNameField");
    click("choiceChip_11");
    require(textOf("groupNameField") == family, "the chip names the group: " + textOf("groupNameField").toStdString());
    type("numberField", "4020123456YERCUCI001");
    click("validateButton");
    waitFor("lookupAccount_0");
    scrollTo("lookupAccount_0");
    click("lookupAccount_0");
    fillNames("Khaled", "Khaled Saleh");
    click("savePayeeButton");
    waitFor("addGroupButton");
    waitUntil([&] { return groupIndexNamed(family) >= 0; }, "the new family group");
    const QString index = QString::number(groupIndexNamed(family));
    require(textOf("groupBadgeText_" + index) == QLatin1String("1"), "its badge says 1: " + textOf("groupBadgeText_" + index).toStdString());

    std::cout << "step:Search finds" << std::endl;
    // Search finds it by the nick name, in any case.
    click("groupsSearchButton");
    type("groupsSearchField", "khal");
    waitUntil([&] { return groupIndexNamed(family) == 0 && !findItem("groupName_1"); }, "only the family group found");
    click("groupsSearchClose");
    waitFor("groupName_1");

    std::cout << "step:Deleting its" << std::endl;
    // Deleting its only payee removes the group.
    const QString at = QString::number(groupIndexNamed(family));
    click("groupHeader_" + at);
    click("deletePayee_" + at + "_0");
    click("confirmButton");
    waitUntil([&] { return groupIndexNamed(family) < 0; }, "the family group gone");

    std::cout << "step:An other-bank" << std::endl;
    // An other-bank payee, checked by the partner bank and confirmed with "Yes".
    clickThrough("addGroupButton", "groupNameField");
    type("groupNameField", "Partners");
    click("payeeType_2");
    type("numberField", "1234567890");
    fillNames("Fatima", "F Ali");
    click("savePayeeButton");
    waitFor("confirmButton");
    click("confirmButton");
    waitFor("addGroupButton");
    waitUntil([&] { return groupIndexNamed("Partners") >= 0; }, "the partners group");

    std::cout << "step:A wallet" << std::endl;
    // A wallet payee whose number comes from the contact dialog.
    clickThrough("addGroupButton", "groupNameField");
    type("groupNameField", "Wallets");
    click("payeeType_1");
    click("contactButton");
    click("confirmButton"); // the contact list consent
    type("contactNameField", "Mona");
    type("contactNumberField", "+967 77 555 1234");
    click("contactChooseButton");
    waitUntil([] { return textOf("numberField") == QLatin1String("775551234"); }, "the cleaned contact number");
    require(textOf("nickNameField") == QLatin1String("Mona"), "the contact's name as nick name");
    click("savePayeeButton");
    waitFor("addGroupButton");
    waitUntil([&] { return groupIndexNamed("Wallets") >= 0; }, "the wallets group");

    std::cout << "step:The groups list" << std::endl;
    // The groups list of "Existing group", in English and in Arabic.
    groupsListOfASharedAccount(false);
    clickThroughList(QStringLiteral("sidebarScroller"), QStringLiteral("sidebarEntry_SETTINGS"), QStringLiteral("languageButton"));
    click("languageButton");
    click("languageOption_YE");
    waitUntil([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }, "the Arabic layout");
    groupsListOfASharedAccount(true);
}

// "Pay now" on the own-account favourite: review and submission without a PIN.
void payFavourite()
{
    activateWindow();
    passFirstStart();
    window_driver::signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    // Narrow, the home lists the favourites among its transfer services.
    window_driver::clickThroughList("dashboard", "service_favorites", "favoritesTab_0");
    waitUntil([] { return textOf("favoriteTitle_0") == QLatin1String("My savings"); }, "the saved own-account transfer");
    click("payNow_0");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    click("confirmButton");
    waitFor("referenceNumberValue", 60000);
    require(!findItem("paymentPinPopup"), "no PIN asked");
    click("cornerClose");
    // The page stays for another payment.
    waitUntil([] { return !findItem("referenceNumberValue") && findItem("payNow_0"); }, "the favourites again");
}

int runPayeesPhase(const QString &phase)
{
    if (phase == QLatin1String("favourites"))
        return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), payFavourite, QSize(600, 900));
    if (phase != QLatin1String("payees")) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), managePayees);
}

} // namespace

class TestPayeesE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;
    QTemporaryDir m_favouritesProfile;

    // Each phase starts as a new user on a profile of its own.
    void start(const QString &phase)
    {
        QTemporaryDir &profile = phase == QLatin1String("favourites") ? m_favouritesProfile : m_profile;
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(profile.path()), phase);
        const ChildRun run = runChild(env);
        const QString tail = run.output.right(3000);
        QVERIFY2(run.finished, qPrintable("the run never ended:\n" + tail));
        QVERIFY2(run.passed, qPrintable(tail));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void groupsThroughTheWindow()
    {
        start("payees");
        if (QTest::currentTestFailed())
            return;
        // What the server holds afterwards: no family group (its only payee
        // was deleted), the partner bank's holder on the confirmed payee, the
        // wallet's cleaned number, nothing left pending.
        const QJsonObject state = m_sandbox.control("/control/payees/groups");
        QVERIFY2(state.value("pending").toArray().isEmpty(), "a payee was left unconfirmed");
        QHash<QString, QJsonObject> byName;
        for (const QJsonValue &g : state.value("groups").toArray())
            byName.insert(g.toObject().value("name").toString(), g.toObject());
        QVERIFY(!byName.contains(QString::fromUtf8("\u0627\u0644\u0639\u0627\u0626\u0644\u0629")));
        const QJsonArray partners = byName.value("Partners").value("listPayees").toArray();
        QCOMPARE(partners.size(), 1);
        const QJsonObject domestic = partners.first().toObject().value("indiaDomesticPayee").toObject();
        QCOMPARE(domestic.value("accountName").toString(), QStringLiteral("Fatima Ahmed Ali"));
        QCOMPARE(domestic.value("accountNumber").toString(), QStringLiteral("1234567890"));
        const QJsonArray wallets = byName.value("Wallets").value("listPayees").toArray();
        QCOMPARE(wallets.size(), 1);
        QCOMPARE(wallets.first().toObject().value("transferValue").toString(), QStringLiteral("775551234"));
        QCOMPARE(wallets.first().toObject().value("nickName").toString(), QStringLiteral("Mona"));
    }

    void favouriteOwnTransferPaidAgain()
    {
        const auto balance = [this](const QString &account) {
            return m_sandbox.control("/control/payments/balance?account=" + account).value("balance").toDouble();
        };
        const double from = balance("4020012345YERCUCI001");
        const double to = balance("4040012345YERCUCC005");
        start("favourites");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(balance("4020012345YERCUCI001"), from - 1500.0);
        QCOMPARE(balance("4040012345YERCUCC005"), to + 1500.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runPayeesPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestPayeesE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payees_e2e.moc"
