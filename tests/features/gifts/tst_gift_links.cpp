// The gift links: a gift link opens the claim page with its details (gold
// when the first account in its currency is gold); the gift-request
// prompt's texts, its accept (plain and gold, dormant and wrong type) and
// its reject.
#include "gift_request_prompt.h"

#include "gift_fakes.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

namespace {

// Runs the claim of a gift link and the prompt for a gift request over fake ports. openGiftClaim
// is a task started with runDetached, and its outcome shows in world.links or world.popups;
// GiftRequestPrompt is built from parsed JSON, and its accept and reject show in the navigator,
// the server and the popups. Accounts, replies and the answer to a question must be in the world
// before the step that uses them. The outcomes are awaited, since a flow may end after the call
// that started it has returned.
GiftRequest request(const char *json)
{
    return GiftRequest::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

class TestGiftLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void giftLinkOpensTheClaim_data();
    void giftLinkOpensTheClaim();
    void giftLinkWithoutDetails();
    void promptTexts_data();
    void promptTexts();
    void accept_data();
    void accept();
    void rejectAsksFirst();
};

void TestGiftLinks::giftLinkOpensTheClaim_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("location");
    // Both numbers have the currency 21G, so the rows differ in the kind of account alone: gold
    // adds the account to the location, cash leaves it out.
    QTest::newRow("a gold account first") << "402001234521GGI21006" << "/app/gift/claim?account=402001234521GGI21006";
    QTest::newRow("a cash account first") << "402001234521GCUCI001" << "/app/gift/claim";
}

void TestGiftLinks::giftLinkOpensTheClaim()
{
    QFETCH(QString, first);
    QFETCH(QString, location);
    GiftWorld world;
    Account gold = account(first);
    // The flag is set by hand from the number: "GI21" is in 402001234521GGI21006 but not in
    // 402001234521GCUCI001.
    gold.isGold = first.contains(QLatin1String("GI21"));
    // The rial account comes first in the list, so the search has to go by the gift's currency and
    // not take the first account there is.
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001")), gold};
    const ApiResponse reply = ApiResponse::parse(QByteArrayLiteral(
        R"({"sharingType":"gift","giftDetails":{"id":1101,"amount":{"amount":2,"currency":"21G"},"party_name":"Salem"}})"));
    runDetached(openGiftClaim(world.ports(), reply));
    QTRY_COMPARE(world.links.openedWith.size(), 1);
    QCOMPARE(world.links.openedWith.first().first, location);
    // The details reach the page as a map under the server's own key names, such as party_name.
    const QVariantMap details = world.links.openedWith.first().second.toMap();
    QCOMPARE(details.value("id").toInt(), 1101);
    QCOMPARE(details.value("party_name").toString(), QStringLiteral("Salem"));
}

void TestGiftLinks::giftLinkWithoutDetails()
{
    GiftWorld world;
    runDetached(openGiftClaim(world.ports(), ApiResponse::parse(QByteArrayLiteral(R"({"sharingType":"gift"})"))));
    // The alert is awaited first; by then the flow has taken its failing branch, and the empty
    // openedWith means that no page was opened.
    QTRY_COMPARE(world.popups.lastAlert(), QStringLiteral("Can't handle this type of link/qr, please update the app!"));
    QVERIFY(world.links.openedWith.isEmpty());
}

void TestGiftLinks::promptTexts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("occasion");
    // The amount keeps one decimal and gets no thousands separator, unlike the request card's
    // "1,234.5". The occasion is the bare type name.
    QTest::newRow("amount and type") << QByteArray(R"({"amount":{"amount":1000,"currency":"SAR"},"type":"eidAlfitr"})")
                                     << "Requested amount: 1000.0 SAR" << "Occasion: eidAlfitr";
    QTest::newRow("no currency is YER") << QByteArray(R"({"amount":{"amount":1000},"type":"friday"})")
                                        << "Requested amount: 1000.0 YER" << "Occasion: friday";
    // A request without an amount gives an empty line, not a zero.
    QTest::newRow("no amount") << QByteArray(R"({"type":"other","remarks":"Tom &amp; Jerry"})") << ""
                               << "Occasion: Tom & Jerry";
    // Empty remarks count as none, so the type's own name is shown.
    QTest::newRow("other without remarks") << QByteArray(R"({"type":"other","remarks":""})") << "" << "Occasion: other";
}

void TestGiftLinks::promptTexts()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, amount);
    QFETCH(QString, occasion);
    GiftWorld world;
    GiftRequestPrompt prompt(world.ports(), GiftRequest::fromJson(QJsonDocument::fromJson(json).object()));
    QCOMPARE(prompt.amountLine(), amount);
    QCOMPARE(prompt.occasionLine(), occasion);
}

void TestGiftLinks::accept_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("goldStatus"); // of the 21G account; "" for none
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("alert");
    // Three rows share this request, so only the state of the gold account can change their
    // outcome.
    const QByteArray gold21 = R"({"id":41,"amount":{"amount":2,"currency":"21G"},"type":"friday"})";
    // Without an amount there is no currency to match, so the active gold account must not be
    // picked.
    QTest::newRow("no amount: no account") << QByteArray(R"({"id":41,"type":"friday"})") << "ACTIVE" << "/app/gift/send" << "" << "";
    QTest::newRow("gold with a gifts gold account") << gold21 << "ACTIVE" << "/app/gift/send" << "402001234521GGI21006" << "";
    QTest::newRow("gold, the account is dormant") << gold21 << "DORMANT" << "" << ""
                                                  << "Your account [402001234521GGI21006] in dormant status, please visit nearest branch to reactivate it!";
    // The one row with both an alert and a page: the customer is told what is missing and then
    // taken to the gold platform. A dormant account gets its alert but opens nothing.
    QTest::newRow("gold without a gold account") << gold21 << "" << "/app/gold" << ""
                                                 << "You don't have the correct account type to complete this process!\n Required [21G-Full].\n\n"
                                                    "You will redirect to gold platform, please open account & click the gift link again to complete the process!";
}

void TestGiftLinks::accept()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, goldStatus);
    QFETCH(QString, opened);
    QFETCH(QString, account);
    QFETCH(QString, alert);
    GiftWorld world;
    world.popups.answer = true;
    // The fetched string named account hides the fakes' function of the same name, so the call
    // must be qualified.
    world.accounts.accounts = {gifts::fakes::account(QStringLiteral("4020012345YERCUCI001"))};
    if (!goldStatus.isEmpty()) {
        Account gold = gifts::fakes::account(QStringLiteral("402001234521GGI21006"), 2, goldStatus);
        gold.isGold = true;
        world.accounts.accounts.append(gold);
    }
    GiftRequestPrompt prompt(world.ports(), GiftRequest::fromJson(QJsonDocument::fromJson(json).object()));
    prompt.accept();
    QTRY_COMPARE(world.navigator.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // An empty expected text stands for no alert at all, so lastAlert() is read only when there is
    // one.
    QCOMPARE(world.popups.alerts.isEmpty() ? QString() : world.popups.lastAlert(), alert);
    if (opened == QLatin1String("/app/gift/send")) {
        QCOMPARE(world.navigator.lastParameters.value("giftPayeeType").toString(), QStringLiteral("newPayee"));
        QCOMPARE(world.navigator.lastParameters.value("giftRequestId").toString(), QStringLiteral("41"));
        QCOMPARE(world.navigator.lastParameters.value("account").toString(), account);
        // A missing key also reads as an empty string in the line above, so contains() is needed
        // to tell "no account" from "an empty account".
        QCOMPARE(world.navigator.lastParameters.contains("account"), !account.isEmpty());
        // Every popup (the prompt too) closes before the page opens.
        QVERIFY(world.popups.calls.contains(QStringLiteral("close")));
    }
}

void TestGiftLinks::rejectAsksFirst()
{
    GiftWorld world;
    world.server.replies[QStringLiteral("DELETE gift/request/41")] = {ok()};
    GiftRequestPrompt prompt(world.ports(), request(R"({"id":41,"type":"friday"})"));

    // Declined: no request, the prompt stays.
    world.popups.answer = false;
    prompt.reject();
    // Once the question has been shown and answered with no, neither a request nor a close may
    // have been recorded.
    QTRY_COMPARE(world.popups.infos().size(), 1);
    QVERIFY(world.server.requests.isEmpty());
    QVERIFY(!world.popups.calls.contains(QStringLiteral("close")));

    world.popups.answer = true;
    prompt.reject();
    QTRY_COMPARE(world.server.requests.size(), 1);
    QCOMPARE(world.server.requests.first().method, QStringLiteral("DELETE"));
    QTRY_VERIFY(world.popups.calls.contains(QStringLiteral("success:Gift request Rejected with success.")));
    // The order is part of the rule: indexOf finds the first "close", which must come before the
    // success message so that the message isn't shown while the prompt is still up.
    QVERIFY(world.popups.calls.indexOf(QStringLiteral("close")) < world.popups.calls.indexOf(QStringLiteral("success:Gift request Rejected with success.")));
}

#include "zivra_test_main.h"
QTEST_MAIN(TestGiftLinks)
#include "tst_gift_links.moc"
