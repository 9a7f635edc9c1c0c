// Claim Money over fake ports: the receiving areas and services, the
// look-up with its account rule, the claim and its receipt, the history.

#include "claim_page_controller.h"
#include "claim_rules.h"
#include "remittance_accounts.h"
#include "remittance_fakes.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

namespace {

// Takes the claim form through its three steps and compares the requests, dialogs and receipts
// that result. startClaimMoney() loads the areas from the accounts and the services from the
// server. continueStep() then passes the service (step 0), sends the look-up with area and
// tracking code (step 1), and claims to the chosen account (step 2). startedForm() and lookedUp()
// bring a test to the first step or past the look-up. The accounts set in init() decide which
// areas and accounts the tests expect.
const QString kNorth = QStringLiteral("4020012345YERCUCI001");
// The first three digits are what the form offers as the area: 402 for kNorth, and 301 for both
// this account and kDollars.
const QString kSouth = QStringLiteral("3010012345YERCUCI002");
const QString kDollars = QStringLiteral("3010012345USDCUCI003");

// The services arrive as a bare array, which is why it is queued with replyText(). The first id,
// 1, is the service code expected in the look-up.
QByteArray options()
{
    return QJsonDocument(QJsonArray{QJsonObject{{"id", 1}, {"name", "Al-Noor Express"}},
                                    QJsonObject{{"id", 2}, {"name", "Saba Transfer"}}})
        .toJson(QJsonDocument::Compact);
}

// The claim's id 701 is what the later PUT puts in its path. The currency decides which accounts
// are offered.
QJsonObject found(double amount, const QString &currency)
{
    return okBody({{"harvest", QJsonObject{{"id", 701},
                                           {"amount", QJsonObject{{"amount", amount}, {"currency", currency}}},
                                           {"sender_name", "Saleh"},
                                           {"receiver_name", "Salem"}}}});
}

} // namespace

class TestClaimMoney : public QObject
{
    Q_OBJECT

    std::unique_ptr<RemittanceFakes> fakes;

    // The services' reply must be queued before this is called, since the form loads them here.
    // init() does that, and tests wanting another answer replace it first.
    std::unique_ptr<ClaimMoneyFormController> startedForm(std::function<void()> onSuccess = {})
    {
        auto form = std::make_unique<ClaimMoneyFormController>(fakes->ports(), std::move(onSuccess));
        QCoro::waitFor(form->startClaimMoney());
        return form;
    }

    // Up to the look-up's answer, from the area given.
    std::unique_ptr<ClaimMoneyFormController> lookedUp(const QString &area, const QJsonObject &answer)
    {
        auto form = startedForm();
        fakes->api.reply("POST", "switch/harvest", answer);
        // This first call only leaves the service step and sends nothing; the look-up goes out
        // with the second one, after the area and the code are set.
        QCoro::waitFor(form->continueStep());
        form->setArea(area);
        form->setTrackingCode("880011223344");
        QCoro::waitFor(form->continueStep());
        return form;
    }

private Q_SLOTS:
    void init()
    {
        fakes = std::make_unique<RemittanceFakes>();
        // One active rial account on each side, a dormant one in the north, and an active dollar
        // account in the south. The order matters: the first gives the default area, and a later
        // test replaces the last.
        fakes->accounts.accounts = {account(kNorth, "YER", {}, "ACTIVE", true), account(kSouth, "YER", {}, "ACTIVE", false),
                                    account("4040012345YERCUCI009", "YER", {}, "DORMANT", true),
                                    account(kDollars, "USD", {}, "ACTIVE", false)};
        fakes->api.replyText("GET", "switch/harvest/create", options());
    }

    // Opened from a sub-home, the partner option's card shows that
    // sub-home's section; its tiles open their services. Without "homeId"
    // there is no section.
    void sectionOfTheSubHome_data()
    {
        // "homeId" alone separates the rows. Only "30" matches the fake's sub-home; 31 and a
        // missing id must both end without a section.
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<bool>("shown");
        QTest::newRow("from the agent page") << QVariantMap{{"homeId", "30"}} << true;
        QTest::newRow("another sub-home") << QVariantMap{{"homeId", "31"}} << false;
        QTest::newRow("without") << QVariantMap{} << false;
    }
    void sectionOfTheSubHome()
    {
        QFETCH(QVariantMap, parameters);
        QFETCH(bool, shown);
        // Set for every row, so a missing section can only come from the parameters.
        fakes->sections.section = ServiceItem::fromJson(QJsonObject{
            {"type", "section"},
            {"items", QJsonArray{QJsonObject{{"title", QJsonObject{{"en", "Agent portal"}, {"ar", "x"}}}, {"url", "/app/agent/site"}}}}});
        // Drops the services queued by init(), which would otherwise be served first.
        fakes->api.replies.clear();
        fakes->api.replyText("GET", "switch/harvest/create",
                             QJsonDocument(QJsonArray{QJsonObject{{"id", 1}, {"name", "Al-Noor Express"}},
                                                      QJsonObject{{"id", 1000000}, {"name", "Agent network"}}})
                                 .toJson(QJsonDocument::Compact));
        ClaimMoneyFormController form(fakes->ports(), {}, parameters);
        QCoro::waitFor(form.startClaimMoney());
        // The section is asked for once with the parameters unchanged, even when they are empty.
        QCOMPARE(fakes->sections.asked, QList<QVariantMap>{parameters});
        QCOMPARE(form.sectionTiles().size(), shown ? 1 : 0);
        // The first service never carries the section, even when there is one; the second carries
        // it only when the sub-home has one.
        QCOMPARE(form.options().at(0).toMap().value("withSection").toBool(), false);
        QCOMPARE(form.options().at(1).toMap().value("withSection").toBool(), shown);
        // Without a section there is no tile 0, and the call must open nothing.
        form.openSectionService(0);
        QCOMPARE(fakes->navigator.opened, shown ? QStringList{"/app/agent/site"} : QStringList{});
    }

    // The areas are the active cash accounts' branches, each once; the
    // first service is chosen.
    void startLoadsAreasAndServices()
    {
        auto form = startedForm();
        QCOMPARE(form->pageState(), int(PageState::Success));
        QStringList areas;
        for (const QVariant &area : form->areas())
            areas.append(area.toMap().value("value").toString());
        // 402 comes from kNorth. 301 appears once although kSouth and kDollars share it, and the
        // dormant account's 404 is left out.
        QCOMPARE(areas, (QStringList{"402", "301"}));
        QCOMPARE(form->area(), QString("402"));
        QCOMPARE(form->options().size(), 2);
        QCOMPARE(form->optionIndex(), 0);
        // A second start keeps what it has.
        QCoro::waitFor(form->startClaimMoney());
        // Still a single GET after two starts, so the second one loaded nothing again.
        QCOMPARE(fakes->api.calls(), QStringList{"GET switch/harvest/create"});
    }

    void startWithoutServices()
    {
        // The good answer from init() has to go first. A refused load then shows the empty page.
        fakes->api.replies.clear();
        fakes->api.reply("GET", "switch/harvest/create", problemBody("DIGX_X", "No"));
        auto form = startedForm();
        QCOMPARE(form->pageState(), int(PageState::Empty));
    }

    // The look-up sends the service, the number and the area; rials go to
    // the area's side only, other currencies anywhere.
    void lookUpOffersAccounts_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("offered");
        // The rial rows give one account each, on the chosen area's side. The dollar row picks the
        // northern 402 and still gets the southern dollar account.
        QTest::newRow("YER in the north") << "402" << "YER" << QStringList{kNorth};
        QTest::newRow("YER in the south") << "301" << "YER" << QStringList{kSouth};
        QTest::newRow("USD") << "402" << "USD" << QStringList{kDollars};
    }
    void lookUpOffersAccounts()
    {
        QFETCH(QString, area);
        QFETCH(QString, currency);
        QFETCH(QStringList, offered);
        auto form = lookedUp(area, found(25000, currency));
        const QJsonObject body = *fakes->api.sent.last().data;
        QCOMPARE(body.value("serviceCode").toInt(), 1);
        QCOMPARE(body.value("trackingCode").toString(), QString("880011223344"));
        QCOMPARE(body.value("branchId").toString(), area);
        // The account is chosen only after the look-up, so it must not be in this request.
        QVERIFY(!body.contains("creditAccountId"));
        QCOMPARE(form->step(), 2);
        QStringList shown;
        for (const QVariant &tile : form->accounts())
            shown.append(tile.toMap().value("value").toString());
        QCOMPARE(shown, offered);
        // Only the start is compared, so the summary may go on after the currency.
        QVERIFY2(form->lookupSummary().startsWith("Sender : Saleh\nAmount : 25,000 " + currency), qPrintable(form->lookupSummary()));
    }

    // The server's message is shown and the form stays on the area and code, which can then be
    // corrected.
    void lookUpRefused()
    {
        auto form = lookedUp("402", problemBody("DIGX_HARVEST_NOT_FOUND", "No remittance"));
        QCOMPARE(fakes->popups.errors(), QStringList{"No remittance"});
        QCOMPARE(form->step(), 1);
    }

    void lookUpWithoutAccount()
    {
        // The look-up itself succeeds, but none of the accounts is in EUR. The form has to stay on
        // this step and name the currency it needs.
        auto form = lookedUp("402", found(10, "EUR"));
        QCOMPARE(form->step(), 1);
        QCOMPARE(fakes->popups.infos(),
                 QStringList{"You don't have the correct account type to complete this process!\n Required [EUR]"});
    }

    // Where no account can take the claim and none can be opened, closing
    // the dialog leaves the page, and only its button closes it; where one
    // can be opened, "Yes" opens it and closing keeps the form.
    void closingTheMissingAccountDialog_data()
    {
        // Each row ties three things together: whether an account can be opened, how many times
        // the page goes back, and whether the dialog can be dismissed.
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<int>("backs");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("none can be opened") << false << 1 << false;
        QTest::newRow("one can be opened") << true << 0 << true;
    }
    void closingTheMissingAccountDialog()
    {
        QFETCH(bool, canOpen);
        QFETCH(int, backs);
        QFETCH(bool, dismissible);
        // Replaces the dollar account, last in init(), by one that lists EUR among the currencies
        // it can open. That alone turns the dead end into an offer.
        if (canOpen)
            fakes->accounts.accounts.last() = account(kDollars, "USD", {}, "ACTIVE", false, {"EUR"});
        // Set before lookedUp(), because the dialog comes up during the look-up.
        fakes->popups.closeInfo = true;
        auto form = lookedUp("402", found(10, "EUR"));
        QCOMPARE(fakes->popups.infoDialogs.size(), 1);
        const InfoDialogOptions options = fakes->popups.infoDialogs.first();
        QCOMPARE(options.dismissible, dismissible);
        // The dialog has a confirm action only when there is an account to open.
        QCOMPARE(bool(options.onConfirm), canOpen);
        QCOMPARE(fakes->navigator.backs.size(), backs);
    }

    // Previous from the account forgets the look-up; Continue asks again.
    void previousForgetsTheLookUp()
    {
        auto form = lookedUp("402", found(25000, "YER"));
        form->previous();
        QCOMPARE(form->step(), 1);
        // The amount and the summary must both be gone, so that nothing of the old answer shows
        // beside a changed code or area.
        QVERIFY(!form->claim().amount);
        QVERIFY(form->lookupSummary().isEmpty());
        QCoro::waitFor(form->continueStep());
        // One look-up came from lookedUp() and one from the Continue above. The area and the code
        // were not set again, so the form has kept them.
        QCOMPARE(fakes->api.calls().count("POST switch/harvest"), 2);
    }

    // The claim: the chosen account by the claim's id; the receipt at its
    // document; its closing starts over and runs the success action.
    void claimCredits()
    {
        int done = 0;
        // Built with startedForm() because lookedUp() takes no success action.
        auto form = startedForm([&done] { ++done; });
        fakes->api.reply("POST", "switch/harvest", found(25000, "YER"));
        fakes->api.reply("PUT", "switch/harvest/701", okBody({{"receipt", QJsonObject{{"id", "701"}}}}));
        // Three continues follow each other: past the service, the look-up, and the claim. No area
        // is set, so the default 402 applies and kNorth becomes the account credited.
        QCoro::waitFor(form->continueStep());
        form->setTrackingCode("880011223344");
        QCoro::waitFor(form->continueStep());
        QCoro::waitFor(form->continueStep());
        // Refers into the recorded list, so no further request may be made before its last use
        // below.
        const SentRequest &put = fakes->api.sent.last();
        QCOMPARE(put.method + " " + put.path, QString("PUT switch/harvest/701"));
        // The claim is named by the path alone; the body holds nothing but the account.
        QCOMPARE(put.data->keys(), QStringList{"creditAccountId"});
        QCOMPARE(put.data->value("creditAccountId").toObject().value("value").toString(), kNorth);
        QCOMPARE(fakes->receipts.urls, QStringList{"https://bank.test/digx/v1/switch/harvest/receipt/701"});
        // Plays the user closing the receipt. Only then does the success action run and the form
        // drop the claim and return to its first step.
        fakes->receipts.close();
        QCOMPARE(done, 1);
        QCOMPARE(form->step(), 0);
        QVERIFY(!form->claim().id);
    }

    // Nothing is reset on a refusal: the step and the chosen account stay, so the user can try
    // again.
    void claimRefused()
    {
        auto form = lookedUp("402", found(25000, "YER"));
        fakes->api.reply("PUT", "switch/harvest/701", problemBody("DIGX_X", "Not now"));
        QCoro::waitFor(form->continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"Not now"});
        QCOMPARE(form->step(), 2);
        QCOMPARE(form->accountIndex(), 0);
    }

    // The page: a finished claim shows the History tab and tells it.
    void successShowsHistory()
    {
        ClaimMoneyPageController page(fakes->ports());
        // Resetting the page's form is what tells the page of a finished claim, so the test needs
        // no look-up or claim of its own.
        page.form()->resetClaimForm();
        QCOMPARE(page.tabIndex(), 1);
        QVERIFY(fakes->events.sent.first().is(QStringLiteral("HarvestHistoryController")));
    }

    void historyCardAndReceipt()
    {
        const HarvestClaim claim = HarvestClaim::fromJson(QJsonObject{
            {"id", 501}, {"name", "Al-Noor Express"}, {"trackingCode", "880011220001"}, {"senderPhone", "733000111"},
            {"sender_name", "Ali Hassan"}, {"referenceId", "HVR000501"}, {"date", "2026-12-08T12:30:00"},
            {"amount", QJsonObject{{"amount", 12000}}},
            {"creditAccountId", QJsonObject{{"value", kNorth}, {"displayValue", kNorth}}}});
        const auto tr = [](const QString &key) { return key; };
        const QVariantMap card = harvestHistoryCard(claim, tr, QStringLiteral("en"));
        // The phone is shown although the sender's name is known too; the name appears on the
        // receipt instead.
        QCOMPARE(card.value("sender").toString(), QString("Sender: 733000111"));
        QCOMPARE(card.value("amount").toString(), QString("Amount: 12,000 YER"));
        QCOMPARE(card.value("time").toString(), QString("Time: 12:30 PM"));
        // The translator is the same, so the Arabic mark after 12:30 comes from the language code
        // alone.
        QCOMPARE(harvestHistoryCard(claim, tr, QStringLiteral("ar")).value("time").toString(),
                 QString::fromUtf8("Time: 12:30 م"));
        QCOMPARE(card.value("toAccount").toString(), kNorth);
        const HarvestReceipt shown = harvestReceipt(claim, tr);
        // The document is found by the claim's id, 501, and not by its reference.
        QCOMPARE(shown.documentPath, QString("harvest/receipt/501"));
        QCOMPARE(shown.receipt.remarks.value_or(QString()), QString("Claim Money through Al-Noor Express"));
        // No debit account is known for a claim, so the sender's name takes that place, while the
        // credited account fills the receiver's number.
        QCOMPARE(shown.receipt.debitAccountId->displayValue.value_or(QString()), QString("Ali Hassan"));
        QCOMPARE(shown.receipt.receiverNumber.value_or(QString()), kNorth);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestClaimMoney)
#include "tst_claim_money.moc"
