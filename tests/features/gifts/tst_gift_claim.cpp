// The gift claim over fake ports: the claim into the one fitting account,
// the choice between several, the dormant, open-an-account and gold ways
// out, a refused claim, the card's texts and the reference lines.
#include "gift_claim_controller.h"

#include "gift_fakes.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

namespace {

// The id 1201 ends the claim path the tests queue replies under. Sender and remarks carry HTML
// entities on purpose, so the card texts show whether they were decoded. The debit account matters
// too: it decides which rial accounts count as being in the gift's area.
GiftDetails gift(const QString &currency, const QString &debit = QStringLiteral("4020012345YERCUCI001"),
                 const QString &type = QStringLiteral("eidAladha"))
{
    return GiftDetails::fromJson(QJsonObject{
        {QStringLiteral("id"), 1201},
        {QStringLiteral("type"), type},
        {QStringLiteral("party_name"), QStringLiteral("Salem &amp; Sons")},
        {QStringLiteral("remarks"), QStringLiteral("Tom &amp; Jerry")},
        {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), 500}, {QStringLiteral("currency"), currency}}},
        {QStringLiteral("debit_account_id"), QJsonObject{{QStringLiteral("value"), debit}}}});
}

} // namespace

// Each test builds its own GiftWorld, so no replies, popups or counts carry over and the order of
// the tests does not matter. The class is declared in a .cpp file, which is why its moc output is
// included at the end.
class TestGiftClaim : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneFittingAccountIsClaimedInto();
    void severalAccountsAreChosenFrom();
    void wayOut_data();
    void wayOut();
    void refusedClaimLeavesThePage();
    void cardTexts();
    void noGiftNoClaim();
    void referenceLines();
};

void TestGiftClaim::oneFittingAccountIsClaimedInto()
{
    GiftWorld world;
    // The south rial account is in another area; dollars are another currency.
    world.accounts.accounts = {account(QStringLiteral("3010012345YERCUCI002")), account(QStringLiteral("4020012345USDCUCI003")),
                               account(QStringLiteral("4040012345YERCUCC005"))};
    // Without this entry the fake would answer with an unknown error. The path must match to the
    // letter, including the gift's id.
    world.server.replies[QStringLiteral("PATCH gift/send/claim/1201")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("HX1")}})};
    GiftClaimController claim(world.ports(), gift(QStringLiteral("YER")), std::nullopt);
    QVERIFY(claim.confettiPlaying());
    // Connected before the claim starts, because the fakes can answer without suspending and the
    // signal may then come while claimGift() is still running.
    QSignalSpy closes(&claim, &GiftClaimController::closeRequested);
    claim.claimGift();

    QTRY_COMPARE(closes.count(), 1);
    // A single candidate is taken without asking, so the choice sheet must not appear.
    QVERIFY(!world.popups.calls.contains(QStringLiteral("sheet:qrc:/Zivra/Gifts/GiftAccountChoiceSheet.qml")));
    const QList<Request> claims = world.server.sent(QStringLiteral("PATCH"), QStringLiteral("gift/send/claim/"));
    // A failed QCOMPARE leaves the test, which keeps first() below from running on an empty list.
    QCOMPARE(claims.size(), 1);
    QCOMPARE(claims.first().data->value("creditAccountId").toObject().value("value").toString(),
             QStringLiteral("4040012345YERCUCC005"));
    QCOMPARE(world.accounts.reloads, 1);
    QVERIFY(world.events.sent.first().is(QStringLiteral("RequestedGiftHistoryController")));
}

void TestGiftClaim::severalAccountsAreChosenFrom()
{
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001")), account(QStringLiteral("4040012345YERCUCC005"))};
    // Stands for the whole popup answer, so the first attempt ends in the alert and no request.
    world.popups.answer = false; // the sheet closed without a choice
    GiftClaimController claim(world.ports(), gift(QStringLiteral("YER")), std::nullopt);
    claim.claimGift();
    QTRY_COMPARE(world.popups.lastAlert(), QStringLiteral("no account selected"));
    QVERIFY(world.server.requests.isEmpty());

    // The same controller is used again: a choice that was given up must not block a second try.
    world.popups.answer = true; // "confirm" with the first, preselected
    world.server.replies[QStringLiteral("PATCH gift/send/claim/1201")] = {ok()};
    claim.claimGift();
    // The count covers both attempts, so 1 also proves that the abandoned one sent nothing.
    QTRY_COMPARE(world.server.requests.size(), 1);
    // Neither account was picked by hand, so the selection is the first in the list's order, the
    // one starting with 402.
    QCOMPARE(claim.selectedAccount()->id->value.value_or(QString()), QStringLiteral("4020012345YERCUCI001"));
}

// Qt Test finds this by its _data suffix and runs wayOut() once per row. `call` is matched as a
// whole, kind and text together, so a changed wording or line break fails the row. An empty
// `opens` adds no currency, and an empty `opened` means no page may be opened.
void TestGiftClaim::wayOut_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("opened");

    // The 301 account is passed over in the first test, where the sender's account starts with
    // 402. With no debit account it is found, and its status decides the message.
    QTest::newRow("a rial gift without a sender finds the dormant account")
        << "YER" << "" << "3010012345YERCUCI002" << "DORMANT" << ""
        << "error:Your account [3010012345YERCUCI002] in dormant status, please visit nearest branch to reactivate it!" << "";
    // The only account holds YER and offers no currency to open, so the customer gets an error and
    // not a question.
    QTest::newRow("nothing fits, nothing opens: an error")
        << "EUR" << "4020012345YERCUCI001" << "4020012345YERCUCI001" << "ACTIVE" << ""
        << "error:You don't have the correct account type to complete this process!\n Required [EUR]" << "";
    // The same mismatch, but EUR is on offer: the popup becomes a question, and the currency code
    // ends the opened path.
    QTest::newRow("an account in the currency can be opened")
        << "EUR" << "4020012345YERCUCI001" << "4020012345USDCUCI003" << "ACTIVE" << "EUR"
        << "info:You don't have the correct account type to complete this process!\n Required [EUR]\nDo you want to open now?"
        << "/app/currency/add/EUR";
    // 21G is on offer as well, yet it leads to the gold page instead of the add-currency path. Its
    // name also gains "-Full", which EUR does not.
    QTest::newRow("a gold account is opened on the gold platform")
        << "21G" << "4020012345YERCUCI001" << "4020012345USDCUCI003" << "ACTIVE" << "21G"
        << "info:You don't have the correct account type to complete this process!\n Required [21G-Full].\n\n"
           "You will redirect to gold platform, please open account & click the gift link again to complete the process!"
        << "/app/gold";
}

void TestGiftClaim::wayOut()
{
    QFETCH(QString, currency);
    QFETCH(QString, debit);
    QFETCH(QString, number);
    QFETCH(QString, status);
    QFETCH(QString, opens);
    QFETCH(QString, call);
    QFETCH(QString, opened);
    GiftWorld world;
    Account a = account(number, 1000, status, {});
    a.isCash = true;
    // Left unset, not set to an empty list, when the row opens nothing.
    if (!opens.isEmpty()) {
        CurrencyInfo info;
        info.code = opens;
        a.openCurrencies = QList<CurrencyInfo>{info};
    }
    // The list holds a copy of the account, so its fields have to be complete before this line.
    world.accounts.accounts = {a};
    world.accounts.config.dormantActivateType = DormantActivateType::local;
    world.popups.confirmInfo = true;
    world.popups.answer = true;
    GiftClaimController claim(world.ports(), gift(currency, debit), std::nullopt);
    claim.claimGift();
    QTRY_VERIFY(world.popups.calls.contains(call));
    // None of the ways out may send a claim.
    QVERIFY(world.server.requests.isEmpty());
    QCOMPARE(world.navigator.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // The dormant alert must carry the activation page that the links fake hands out.
    if (status == QLatin1String("DORMANT"))
        QCOMPARE(world.popups.alerts.last().options.content, QUrl(QStringLiteral("qrc:/activation.qml")));
}

void TestGiftClaim::refusedClaimLeavesThePage()
{
    GiftWorld world;
    // This is the sender's own account number, and the claim still goes out with it; the refusal
    // comes from the server's reply.
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001"))};
    world.server.replies[QStringLiteral("PATCH gift/send/claim/1201")] = {refused(QStringLiteral("Already claimed"))};
    GiftClaimController claim(world.ports(), gift(QStringLiteral("YER")), std::nullopt);
    QSignalSpy closes(&claim, &GiftClaimController::closeRequested);
    claim.claimGift();
    QTRY_COMPARE(world.popups.lastAlert(), QStringLiteral("Already claimed"));
    // Read after the alert, when the reply has been handled: the page stays open and the home data
    // is not reloaded.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(world.accounts.reloads, 0);
}

void TestGiftClaim::cardTexts()
{
    GiftWorld world;
    GiftClaimController festive(world.ports(), gift(QStringLiteral("YER")), std::nullopt);
    QVERIFY(festive.festive());
    QCOMPARE(festive.occasion(), QStringLiteral("eidAladha"));
    // The whole amount 500 is written with one decimal, and YER is shown as "YER-Full".
    QCOMPARE(festive.totalText(), QStringLiteral("Total : 500.0 YER-Full"));
    QCOMPARE(festive.senderText(), QStringLiteral("Sender : Salem & Sons"));
    QCOMPARE(festive.remarksText(), QStringLiteral("Tom & Jerry"));
    QVERIFY(!festive.goldMode());

    AccountId gold;
    gold.value = QStringLiteral("402001234521GGI21006");
    // Here the account is given from the start, a 21G one for a 21G gift. The type "other" has no
    // festive card, so the decoded remarks take the place of the occasion.
    GiftClaimController other(world.ports(), gift(QStringLiteral("21G"), QString(), QStringLiteral("other")), gold);
    QVERIFY(!other.festive());
    QCOMPARE(other.occasion(), QStringLiteral("Tom & Jerry"));
    QVERIFY(other.goldMode());
}

void TestGiftClaim::noGiftNoClaim()
{
    GiftWorld world;
    GiftClaimController claim(world.ports(), std::nullopt, std::nullopt);
    QVERIFY(!claim.hasGift());
    QVERIFY(!claim.confettiPlaying());
    claim.claimGift();
    QVERIFY(world.server.requests.isEmpty());
    // With no gift the text falls back to a zero amount in YER instead of staying empty.
    QCOMPARE(claim.totalText(), QStringLiteral("Total : 0.0 YER-Full"));
}

void TestGiftClaim::referenceLines()
{
    // Stands in for the translator and returns the key, so the labels below are the keys
    // themselves.
    const auto same = [](const QString &k) { return k; };
    QJsonObject both = ok({{QStringLiteral("externalReferenceId"), QStringLiteral("HX9")}});
    QCOMPARE(claimReferenceText(ApiResponse::fromJson(both), same),
             QStringLiteral("Reference Number<br><b>RF1</b><br>Host Reference Number<br><b>HX9</b>"));
    QJsonObject noHost = ok();
    // The break after the reference number stays even when no host line follows.
    QCOMPARE(claimReferenceText(ApiResponse::fromJson(noHost), same), QStringLiteral("Reference Number<br><b>RF1</b><br>"));
    QJsonObject bare = ok();
    // value() returns a copy, so the shortened status has to be inserted again to take effect.
    QJsonObject status = bare.value("status").toObject();
    status.remove("referenceNumber");
    bare.insert("status", status);
    // The result is rich text, so the angle brackets must come out escaped or they would be read
    // as a tag.
    bare.insert("externalReferenceId", "HX<1>");
    QCOMPARE(claimReferenceText(ApiResponse::fromJson(bare), same), QStringLiteral("Host Reference Number<br><b>HX&lt;1&gt;</b>"));
}

#include "zivra_test_main.h"
QTEST_MAIN(TestGiftClaim)
#include "tst_gift_claim.moc"
