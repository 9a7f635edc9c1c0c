// The sharing, invoice, merchant and QR pages' controllers over fakes: the
// accounts each offers, the bodies they send, the tokens they read, how a
// page shares, the merchant payment handed to the flow, the exported QR
// picture and the scanner's captures.
#include "account_sharing_controller.h"
#include "invoice_controller.h"
#include "merchant_payment_controller.h"
#include "qr_scanner_controller.h"
#include "transaction_qr_controller.h"
#include "whole_amount_field.h"

#include "card_fakes.h"
#include "core_fakes.h"
#include "sharing_fakes.h"

#include "qr_export.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

// A YER current account ("CUCI") of branch 402, cash and cash-out capable
// by its type unless its flags say otherwise.
Account account(const QString &number, const QString &status = QStringLiteral("ACTIVE"), QJsonObject extra = {})
{
    // The number goes into both halves of the id. No separate currency is given; the invoice and
    // merchant tests read the currency back from an id that holds only such a number.
    QJsonObject json{{"id", QJsonObject{{"displayValue", number}, {"value", number}}}, {"status", status}};
    // Extra fields go in last, and inserting an existing key replaces its value, so a "status" or
    // "id" in extra would win over the one set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return Account::fromJson(json);
}

// Builds the "availableServices" array in the order given; an empty list gives an empty array, not
// a missing key.
QJsonArray services(std::initializer_list<const char *> codes)
{
    QJsonArray list;
    for (const char *code : codes)
        list.append(QLatin1String(code));
    return list;
}

// The three letters after the ten digits matter: request bodies built from these numbers alone are
// expected to carry YER for kA and USD for kB.
const QString kA = QStringLiteral("4020012345YERCUCI001");
const QString kB = QStringLiteral("4020012345USDCUCI002");

// The fakes behind every port of the sharing pages, plus the accounts, profile and purposes they
// serve. A test may change a fake after building its controller and the controller sees the
// change, so the fixture has to outlive it; declaring the fixture first in a test ensures that.
struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakeSharingBank bank;
    FakeSharingLinks links;
    FakeMerchantFlow flow;
    FakeQrPictures pictures;

    // Sets up the ordinary case that the page tests start from: two usable accounts, a customer
    // with a name and a party id, and two purposes. Tests needing less overwrite the field before
    // calling onStart.
    Fixture()
    {
        // With these flags both accounts pass the sharing and the invoicing filter, so kA is at
        // index 0 and kB at index 1 on either page. Removing "in" would empty the invoice page.
        const QJsonObject in{{"availableServices", services({"in", "cl"})}, {"isCash", true}, {"isCashOut", true}};
        bank.accounts = QList<Account>{account(kA, "ACTIVE", in), account(kB, "ACTIVE", in)};
        UserProfile profile;
        profile.firstName = QStringLiteral("Salem");
        profile.lastName = QStringLiteral("Haddad");
        // The second string is the one the payment tests expect as the party's value, 9001.
        profile.partyId = IdValue{QStringLiteral("P-9"), QStringLiteral("9001")};
        bank.profile = profile;
        // The order is relied on: FAMILY is the preselected purpose at index 0, and the invoice
        // test picks RENT by index 1.
        bank.purposes = {Purpose{QStringLiteral("FAMILY"), QStringLiteral("Family support")},
                         Purpose{QStringLiteral("RENT"), QStringLiteral("Rent")}};
    }
    // Each call builds a new bundle over the same fakes, so two controllers made from one fixture
    // would share popups, navigation and server.
    CardPorts cards() { return CardPorts{server, popups, navigator, events, clock, locale}; }
    SharingPorts ports() { return SharingPorts{cards(), bank, links}; }
};

} // namespace

// Qt Test runs the private slots one by one, and a slot named like a test plus "_data" supplies
// that test's rows. Each page test builds its own fixture, so no test depends on what another one
// left behind.
class TestCardsSharing : public QObject
{
    Q_OBJECT

private slots:
    // The first row satisfies both filters, and each later row changes one thing. Sharing turns
    // out to need an active account with cash-out; invoicing needs an active account that is cash
    // and has the service "in".
    void accountsEachPageOffers_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonObject>("flags");
        QTest::addColumn<bool>("shareable");
        QTest::addColumn<bool>("invoicing");
        QTest::newRow("active, cash, cash-out, in")
            << "ACTIVE" << QJsonObject{{"isCash", true}, {"isCashOut", true}, {"availableServices", services({"in"})}} << true << true;
        QTest::newRow("dormant") << "DORMANT"
                                 << QJsonObject{{"isCash", true}, {"isCashOut", true}, {"availableServices", services({"in"})}}
                                 << false << false;
        // Cash-out counts for sharing only: the same account can still receive an invoice payment.
        QTest::newRow("no cash-out") << "ACTIVE"
                                     << QJsonObject{{"isCash", true}, {"isCashOut", false}, {"availableServices", services({"in"})}}
                                     << false << true;
        // The service "in" counts for invoicing only, so an account with just "cl" can still be
        // shared.
        QTest::newRow("without the service in")
            << "ACTIVE" << QJsonObject{{"isCash", true}, {"isCashOut", true}, {"availableServices", services({"cl"})}} << true << false;
        QTest::newRow("not cash") << "ACTIVE"
                                  << QJsonObject{{"isCash", false}, {"isCashOut", true}, {"availableServices", services({"in"})}}
                                  << true << false;
    }
    // Both filters run over the same list of one account, so a result of 1 or 0 tells directly
    // whether that account was kept.
    void accountsEachPageOffers()
    {
        QFETCH(QString, status);
        QFETCH(QJsonObject, flags);
        QFETCH(bool, shareable);
        QFETCH(bool, invoicing);
        const QList<Account> list{account(kA, status, flags)};
        QCOMPARE(sharingAccounts(list, SharingAccounts::shareable).size(), shareable ? 1 : 0);
        QCOMPARE(sharingAccounts(list, SharingAccounts::invoicing).size(), invoicing ? 1 : 0);
    }

    // The name column is a QJsonValue rather than a string because it must also express a key that
    // is absent, which an empty string could not.
    void sharedAccountBody_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QJsonValue>("name");
        QTest::newRow("first and last") << true << "" << QJsonValue("Salem Haddad");
        QTest::newRow("with a middle name") << true << "Ali" << QJsonValue("Salem Ali Haddad");
        // Undefined stands for "no accountName key at all"; the test then leaves the key out of
        // the expected object.
        QTest::newRow("no profile") << false << "" << QJsonValue(QJsonValue::Undefined);
    }
    void sharedAccountBody()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QString, middle);
        QFETCH(QJsonValue, name);
        // Stays empty in the row without a profile, which differs from a profile whose names are
        // empty.
        std::optional<UserProfile> profile;
        if (hasProfile) {
            profile = UserProfile();
            profile->firstName = QStringLiteral("Salem");
            profile->middleName = middle;
            profile->lastName = QStringLiteral("Haddad");
        }
        const QJsonObject body = accountSharingBody(QStringLiteral("Rent"), sharedAccountName(profile), kA);
        // QJsonObject returns its keys sorted, so this compares the exact set of top-level keys
        // whatever order they were inserted in.
        QCOMPARE(body.keys(), QStringList({"data", "sharingType"}));
        QCOMPARE(body.value("sharingType").toString(), QStringLiteral("account"));
        QJsonObject expected{{"nickName", "Rent"}, {"status", "ACT"}, {"payeeType", "INTERNAL"},
                             {"accountNumber", kA}, {"isShared", false}};
        if (!name.isUndefined())
            expected.insert("accountName", name);
        // Comparing whole objects also catches an unexpected extra field, such as an accountName
        // that is present but empty when there is no profile.
        QCOMPARE(body.value("data").toObject(), expected);
    }

    // The account that receives the money travels as debitAccountId, which is easy to take for a
    // mistake; creditAccountId must stay out of the body.
    void invoiceBodyNamesTheReceivingAccount()
    {
        AccountId id;
        id.displayValue = kB;
        id.value = kB;
        const QJsonObject body = invoiceBody(id, 1500, QStringLiteral("books"), QStringLiteral("FAMILY"));
        QCOMPARE(body.value("debitAccountId").toObject(), (QJsonObject{{"displayValue", kB}, {"value", kB}}));
        QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1500.0);
        // Nothing in the call names a currency: USD comes from the id, whose number is
        // 4020012345USDCUCI002.
        QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("USD"));
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("books"));
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("FAMILY"));
        QVERIFY(!body.contains("creditAccountId"));
        // A null note must read back as empty text, while a missing purpose must leave its key out
        // altogether.
        const QJsonObject bare = invoiceBody(id, 10, QString(), std::nullopt);
        QCOMPARE(bare.value("remarks").toString(), QString());
        QVERIFY(!bare.contains("purpose"));
    }

    // The rows fix the order of choice: the customer's own note, then a default text with the
    // merchant's name, then the same text with its code. Whichever is chosen is limited to 80
    // characters.
    void merchantRemarks_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QVariantMap>("code");
        QTest::addColumn<QString>("remarks");
        const QVariantMap named{{"beneName", "Aden Mart"}, {"beneCode", "M-77"}};
        QTest::newRow("note") << "weekly basket" << named << "weekly basket";
        QTest::newRow("no note: the merchant's name") << "" << named << "QR payment for merchant Aden Mart";
        // Blanks alone count as no note, so the default text is used instead of sending three
        // spaces.
        QTest::newRow("blank note") << "   " << named << "QR payment for merchant Aden Mart";
        QTest::newRow("no name: its code") << "" << QVariantMap{{"beneCode", "M-77"}} << "QR payment for merchant M-77";
        QTest::newRow("long note cut at 80") << QString(100, 'n') << named << QString(80, 'n');
        // The limit applies to the finished text, not to the name: the lead-in takes 24
        // characters, so 56 of the 100 x's remain and the total is 80.
        QTest::newRow("long name cut at 80") << "" << QVariantMap{{"beneName", QString(100, 'x')}}
                                             << (QStringLiteral("QR payment for merchant ") + QString(100, 'x')).left(80);
    }
    void merchantRemarks()
    {
        QFETCH(QString, note);
        QFETCH(QVariantMap, code);
        QFETCH(QString, remarks);
        // The namespace is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(cards::merchantRemarks(note, code), remarks);
    }

    // Only the optional parts vary: the first row has both the merchant's code and a profile, the
    // second has neither.
    void merchantBody_data()
    {
        QTest::addColumn<QVariantMap>("code");
        QTest::addColumn<bool>("withProfile");
        QTest::newRow("code and profile") << QVariantMap{{"beneName", "Aden Mart"}, {"beneCode", "M-77"}} << true;
        QTest::newRow("no bene code, no profile") << QVariantMap{{"beneName", "Aden Mart"}} << false;
    }
    // Checks the payment as JSON, without any controller. The fixed fields are compared in both
    // rows, the optional ones against what the row supplied.
    void merchantBody()
    {
        QFETCH(QVariantMap, code);
        QFETCH(bool, withProfile);
        AccountId from;
        from.displayValue = kA;
        from.value = kA;
        std::optional<UserProfile> profile;
        if (withProfile) {
            profile = UserProfile();
            profile->partyId = IdValue{QStringLiteral("P-9"), QStringLiteral("9001")};
        }
        const QJsonObject body = merchantPayment(from, 500, QStringLiteral("rem"), code, profile).toJson();
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kA);
        QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("YER"));
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("rem"));
        // Purpose, its text and the status are constants of a QR payment; the caller passes none
        // of them.
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("OTHER"));
        QCOMPARE(body.value("purposeText").toString(), QStringLiteral("QR Payment"));
        QCOMPARE(body.value("status").toString(), QStringLiteral("COM"));
        QCOMPARE(body.value("userReferenceNo").toString(), QString());
        // The scanned record goes along as text. Only the presence of the merchant's name is
        // checked, so its exact layout is left open.
        QVERIFY(body.value("qrScanText").toString().contains(QLatin1String("Aden Mart")));
        // Both keys depend on the merchant's code: with no beneCode in the record, neither may
        // appear, not even empty.
        QCOMPARE(body.contains("beneCode"), code.contains("beneCode"));
        QCOMPARE(body.contains("beneType"), code.contains("beneCode"));
        // Despite its name, beneType carries the merchant's code itself, here M-77.
        if (code.contains("beneCode"))
            QCOMPARE(body.value("beneType").toString(), QStringLiteral("M-77"));
        // Without a profile the key is left out rather than sent with an empty id.
        QCOMPARE(body.contains("partyId"), withProfile);
        if (withProfile)
            QCOMPARE(body.value("partyId").toObject().value("value").toString(), QStringLiteral("9001"));
    }

    // In each row exactly one of token and error is filled. A reply that reports success but has
    // no usable token is treated as a failure, so callers need only look at the token.
    void tokenOfAReply_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("error");
        QTest::newRow("success with a token") << okReply({{"externalReferenceId", "SHA1"}}) << "SHA1" << "";
        QTest::newRow("success without a token") << okReply() << "" << "Unknown error";
        // An empty externalReferenceId is handled like a missing one; otherwise the page would go
        // on to share a link with no token in it.
        QTest::newRow("empty token") << okReply({{"externalReferenceId", ""}}) << "" << "Unknown error";
        // A refusal keeps the server's own message; "Unknown error" is only for a reply that gives
        // no reason.
        QTest::newRow("refused") << refusedReply("Not allowed") << "" << "Not allowed";
    }
    void tokenOfAReply()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, token);
        QFETCH(QString, error);
        const SharingToken read = readSharingToken(ApiResponse::fromJson(reply));
        QCOMPARE(read.token, token);
        QCOMPARE(read.error, error);
    }

    // The account share: the first account preselected, the nickname
    // required, the request on step 1, the token shared on step 2.
    void accountShareSteps()
    {
        Fixture f;
        AccountSharingController controller(f.ports());
        controller.onStart();
        // The fakes answer before the call returns, so the state can be checked at once, with no
        // waiting and no event loop.
        QCOMPARE(controller.pageState(), int(PageState::Success));
        QCOMPARE(controller.accountIndex(), 0);
        controller.onContinue();
        QCOMPARE(controller.step(), 1);
        // With the nickname still empty, Continue has to stop at the field's message and send
        // nothing.
        controller.onContinue();
        QCOMPARE(controller.nickNameError(), QStringLiteral("This field is required"));
        QVERIFY(f.server.sent.isEmpty());
        // Moves away from the preselected account, so that finding kB in the body proves the
        // choice is used.
        controller.selectAccount(1);
        controller.setNickName(QStringLiteral("Rent"));
        // The reply has to be queued before Continue, under the method and path of the request,
        // because the request is answered during that call.
        f.server.queued["POST switch/sharing"].push_back(okReply({{"externalReferenceId", "SHA1"}}));
        controller.onContinue();
        QCOMPARE(f.server.calls(), QStringList{"POST switch/sharing"});
        // A request that creates a sharing token has to carry the once mark.
        QVERIFY(f.server.sent.first().once);
        const QJsonObject data = f.server.sent.first().data->value("data").toObject();
        QCOMPARE(data.value("accountNumber").toString(), kB);
        // The name is never typed on this page; it is put together from the customer's profile.
        QCOMPARE(data.value("accountName").toString(), QStringLiteral("Salem Haddad"));
        QCOMPARE(controller.step(), 2);
        QCOMPARE(controller.token(), QStringLiteral("SHA1"));
        // Link: the text goes to the share sheet; QR: the viewer opens.
        controller.setShareType(QStringLiteral("link"));
        // On step 2 Continue no longer sends a request but shares the token already held. It does
        // not leave the step either, which is why the QR choice below can follow directly.
        controller.onContinue();
        QCOMPARE(f.links.shared, QStringList{"https://bank.example:4437/sharing/SHA1"});
        controller.setShareType(QStringLiteral("qr"));
        controller.onContinue();
        QCOMPARE(f.navigator.opened, QStringList{"/app/invoice/viewer/qr"});
        // The viewer receives the token, not the finished link; it builds the link itself.
        QCOMPARE(f.navigator.lastParameters.value("token").toString(), QStringLiteral("SHA1"));
        // Back to the nickname: a new request replaces the token.
        controller.previousStep();
        f.server.queued["POST switch/sharing"].push_back(okReply({{"externalReferenceId", "SHA2"}}));
        // The nickname survived the step back, so a single Continue sends the second request.
        // Keeping SHA1 here would share the old request's token.
        controller.onContinue();
        QCOMPARE(controller.token(), QStringLiteral("SHA2"));
    }

    // Both kinds of failure, a success without a token and a refusal, must end the same way and
    // differ only in the alert's text.
    void aShareWithoutATokenStaysOnItsStep_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no externalReferenceId") << okReply() << "Unknown error";
        QTest::newRow("refused") << refusedReply("Limit reached") << "Limit reached";
    }
    void aShareWithoutATokenStaysOnItsStep()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, alert);
        Fixture f;
        AccountSharingController controller(f.ports());
        controller.onStart();
        controller.onContinue();
        controller.setNickName(QStringLiteral("Rent"));
        f.server.queued["POST switch/sharing"].push_back(reply);
        // The second Continue sends the request. The first one only moved on from the account
        // choice.
        controller.onContinue();
        QCOMPARE(controller.step(), 1);
        QCOMPARE(controller.token(), QString());
        QCOMPARE(f.popups.lastAlert(), alert);
        // No popup may be left open after the failure, or the customer could not correct the
        // nickname and try again.
        QVERIFY(!f.popups.open);
        QVERIFY(f.links.shared.isEmpty());
    }

    // An empty list means something different offline: the page keeps waiting in Loading rather
    // than claiming that the customer has no accounts.
    void noAccountToShare_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("state");
        QTest::newRow("online: empty") << true << int(PageState::Empty);
        QTest::newRow("offline: the notice stays") << false << int(PageState::Loading);
    }
    void noAccountToShare()
    {
        QFETCH(bool, online);
        QFETCH(int, state);
        Fixture f;
        f.server.online = online;
        // A dormant account is used instead of an empty list, so Empty has to come from the
        // filtered result and not from the number of accounts the bank returned.
        f.bank.accounts = QList<Account>{account(kA, "DORMANT")};
        AccountSharingController controller(f.ports());
        controller.onStart();
        QCOMPARE(controller.pageState(), state);
        // With no account to choose, Continue must not move past the first step.
        controller.onContinue();
        QCOMPARE(controller.step(), 0);
    }

    // Offline without accounts: the network's return loads them.
    void networkBackLoadsTheAccounts()
    {
        Fixture f;
        f.server.online = false;
        // Kept aside so the same accounts can come back later; the bank has no list at all while
        // offline, which is not the same as an empty one.
        const std::optional<QList<Account>> accounts = f.bank.accounts;
        f.bank.accounts = std::nullopt;
        InvoiceController controller(f.ports());
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Loading));
        f.server.online = true;
        f.bank.accounts = accounts;
        f.events.broadcast(RefreshEvent(RefreshCode::NetworkBack));
        QCOMPARE(controller.pageState(), int(PageState::Success));
        // One fetch at the start and one when the network returned.
        QCOMPARE(f.bank.fetched, 2);
        // Loaded once: a later return asks for nothing.
        f.events.broadcast(RefreshEvent(RefreshCode::NetworkBack));
        QCOMPARE(f.bank.fetched, 2);
    }

    // Follows an invoice through its three steps: account, then amount with purpose and note, then
    // the token. Input is refused on the way to show that the last good amount stays.
    void invoiceSteps()
    {
        Fixture f;
        InvoiceController controller(f.ports());
        controller.onStart();
        // The "tr:" prefix shows that the purposes' texts were translated before being offered.
        QCOMPARE(controller.purposeTexts(), QStringList({"tr:Family support", "tr:Rent"}));
        QCOMPARE(controller.purposeIndex(), 0);
        controller.onContinue();
        // The first Continue leaves the account step; this one meets the empty amount and is
        // stopped before any request.
        controller.onContinue();
        QCOMPARE(controller.amountError(), QStringLiteral("This field is required"));
        QVERIFY(f.server.sent.isEmpty());
        // The third character is an Arabic-Indic zero. It is stored as a Latin one, so later steps
        // handle only 0 to 9.
        controller.setAmountText(QStringLiteral("15٠0"));
        QCOMPARE(controller.amountText(), QStringLiteral("1500"));
        // A stray character is refused whole; a point is refused with a
        // message, never dropped into 15005.
        controller.setAmountText(QStringLiteral("1,500x"));
        QCOMPARE(controller.amountText(), QStringLiteral("1500"));
        controller.setAmountText(QStringLiteral("1500.5"));
        QCOMPARE(controller.amountText(), QStringLiteral("1500"));
        QCOMPARE(controller.amountError(), QStringLiteral("Whole numbers only"));
        // Typing the same 1500 again leaves the text as it was but still has to clear the message
        // left by the refused edit.
        controller.setAmountText(QStringLiteral("1500"));
        QCOMPARE(controller.amountError(), QString());
        QVERIFY(!controller.amountWords().isEmpty());
        controller.setPurposeIndex(1);
        controller.setNote(QStringLiteral("books"));
        f.server.queued["POST switch/invoice"].push_back(okReply({{"externalReferenceId", "INV7"}}));
        controller.onContinue();
        QCOMPARE(f.server.calls(), QStringList{"POST switch/invoice"});
        const QJsonObject body = *f.server.sent.first().data;
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kA);
        // The list shows "Rent" in translation, but the body carries the purpose's code, RENT.
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("RENT"));
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("books"));
        QCOMPARE(controller.step(), 2);
        // The summary groups the thousands, whereas the field itself keeps plain digits. Only the
        // number is looked for, so the words around it may change.
        QVERIFY(controller.amountSummary().contains(QLatin1String("1,500")));
        controller.onContinue();
        // No share type was chosen in this test, so Continue on the last step opens the page for
        // the token by default.
        QCOMPARE(f.navigator.lastParameters.value("token").toString(), QStringLiteral("INV7"));
        // The amount is kept when going back.
        controller.previousStep();
        QCOMPARE(controller.amountText(), QStringLiteral("1500"));
    }

    // The invoice and merchant pages' amount: digits of any script, in
    // words only from 1 and with an account.
    void wholeAmountField_data()
    {
        // The digits column is the text left in the field, and inWords tells whether a written-out
        // amount is expected. Zero shows the difference: it is a valid text but has no words.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("inWords");
        QTest::newRow("latin") << "1500" << "1500" << true;
        QTest::newRow("arabic-indic") << "١٢٣" << "123" << true;
        QTest::newRow("mixed digits") << "1٥0٠" << "1500" << true;
        // A stray character refuses the whole edit; nothing half taken.
        QTest::newRow("separators and letters") << "1,5٠0x" << "" << false;
        QTest::newRow("zero") << "0" << "0" << false;
        QTest::newRow("no digits") << "abc" << "" << false;
    }
    void wholeAmountField()
    {
        QFETCH(QString, typed);
        FakeCardLocale locale;
        WholeAmountField field;
        // An error is set first so that the test can see whether the edit cleared it.
        field.setError(QStringLiteral("This field is required"));
        field.setText(typed);
        // QTEST compares with the current row's column of that name, so no QFETCH is needed for
        // it.
        QTEST(field.text(), "digits");
        // New digits clear the error; typing no digit keeps it.
        QCOMPARE(field.error().isEmpty(), !field.text().isEmpty());
        AccountId account;
        account.value = kA;
        QTEST(!field.words(account, locale).isEmpty(), "inWords");
        // Without an account there are no words, even for 1500.
        QVERIFY(field.words(std::nullopt, locale).isEmpty());
    }

    // Three ways to have no merchant: no text, text that is not JSON, and JSON of the wrong shape.
    // The list does contain a record, but the record must be the top-level object.
    void merchantWithoutARecordOffersNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "";
        QTest::newRow("not JSON") << "beneCode=1";
        QTest::newRow("a list") << "[{\"beneCode\":\"M\"}]";
    }
    void merchantWithoutARecordOffersNothing()
    {
        QFETCH(QString, text);
        Fixture f;
        MerchantPaymentController controller(f.ports(), f.flow, text);
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Error));
        QCOMPARE(controller.errorText(), QStringLiteral("Can't handle this type of link/qr, please update the app!"));
        // The text is judged before anything is loaded, so an unusable code costs no request for
        // accounts.
        QCOMPARE(f.bank.fetched, 0);
        // The error state also has to hold against Continue: no step forward and no payment
        // started.
        controller.onContinue();
        QCOMPARE(controller.step(), 0);
        QVERIFY(f.flow.started.isEmpty());
    }

    void merchantPaysThroughTheFlow()
    {
        Fixture f;
        MerchantPaymentController controller(f.ports(), f.flow,
                                             QStringLiteral("{\"beneCode\":\"M-77\",\"beneName\":\"Aden Mart\"}"));
        controller.onStart();
        QCOMPARE(controller.merchantName(), QStringLiteral("Aden Mart"));
        controller.onContinue();
        QCOMPARE(controller.step(), 1);
        // Zero can be typed and is only turned down on Continue, with the minimum as the reason
        // instead of the "required" message.
        controller.setAmountText(QStringLiteral("0"));
        controller.onContinue();
        QCOMPARE(controller.amountError(), QStringLiteral("Minimum allowed amount 1"));
        QVERIFY(f.flow.started.isEmpty());
        controller.setAmountText(QStringLiteral("750"));
        controller.onContinue();
        QCOMPARE(f.flow.started.size(), 1);
        // The flow is handed a process of a general type. The cast gives null for any other kind,
        // so it is checked before the payment is read.
        auto process = std::dynamic_pointer_cast<flow::MerchantPaymentProcess>(f.flow.started.first());
        QVERIFY(process);
        QVERIFY(process->requirePin());
        const TransactionItem &payment = process->item();
        // No note was typed, so the default text with the merchant's name is used.
        QCOMPARE(payment.remarks.value_or(QString()), QStringLiteral("QR payment for merchant Aden Mart"));
        QCOMPARE(payment.debitAccountId->value.value_or(QString()), kA);
        QCOMPARE(payment.amount->amount.value_or(0), 750.0);
        // The party id comes from the bank's profile; the scanned record holds nothing about the
        // payer.
        QCOMPARE(payment.partyId->value.value_or(QString()), QStringLiteral("9001"));
        // The flow done: the merchant's page closes.
        QVERIFY(f.navigator.backs.isEmpty());
        // The fake flow does not finish by itself. Calling its callback by hand shows that the
        // page closes on completion and not already when the payment starts.
        f.flow.onDone();
        QCOMPARE(f.navigator.backs.size(), 1);
    }

    // The viewer's code reads back as the link, the logo in its middle;
    // Share offers it as "qrAccount.png".
    void transactionQrRoundTrip()
    {
        Fixture f;
        // The viewer needs only the common card ports and the link builder, since it loads neither
        // accounts nor profile.
        TransactionQrController controller(f.cards(), f.links, f.pictures, QStringLiteral("qr"), QStringLiteral("INV7"));
        QCOMPARE(controller.qrText(), QStringLiteral("https://bank.example:4437/sharing/INV7"));
        QCOMPARE(controller.title(), QStringLiteral("QR of transaction"));
        // The picture is a data URI, so a view can show it without a file on disk.
        QVERIFY(controller.qrImage().startsWith(QLatin1String("data:image/png;base64,")));
        controller.shareQrImage();
        QCOMPARE(f.pictures.offers.size(), 1);
        QCOMPARE(f.pictures.offers.first().name, QStringLiteral("qrAccount.png"));
        QCOMPARE(f.pictures.offers.first().title, QStringLiteral("tr:Please scan me"));
        QImage picture;
        QVERIFY(picture.loadFromData(f.pictures.offers.first().png, "PNG"));
        QCOMPARE(picture.size(), QSize(3072, 3072));
        // Pixel 1536 is the middle of the 3072 wide picture. Pure black there shows that the logo
        // was drawn over the code.
        QCOMPARE(qGray(picture.pixel(1536, 1536)), 0); // the logo
        // Decoding the exported picture proves that the logo leaves the code readable; a larger
        // logo could break this.
        QCOMPARE(readCodes(picture), QStringList{controller.qrText()});
        QVERIFY(f.popups.alerts.isEmpty());
        // A failed save says so.
        f.pictures.answer = QStringLiteral("The picture could not be saved");
        // The answer set above is the saver's error text, and the page must show it unchanged.
        controller.shareQrImage();
        QCOMPARE(f.popups.lastAlert(), QStringLiteral("The picture could not be saved"));
        controller.showAccountQrDialog();
        QVERIFY(controller.dialogShown());
    }

    // In "nfc" mode the same controller has a title but no picture, so sharing and enlarging must
    // do nothing rather than offer an empty image.
    void nfcViewerHasNoCode()
    {
        Fixture f;
        TransactionQrController controller(f.cards(), f.links, f.pictures, QStringLiteral("nfc"), QStringLiteral("T"));
        QCOMPARE(controller.title(), QStringLiteral("NFC of transaction"));
        QVERIFY(controller.qrImage().isEmpty());
        controller.shareQrImage();
        controller.showAccountQrDialog();
        QVERIFY(f.pictures.offers.isEmpty());
        QVERIFY(!controller.dialogShown());
    }

    void viewerItemRefreshesOnEveryItem()
    {
        Fixture f;
        TransactionQrController controller(f.cards(), f.links, f.pictures, QStringLiteral("qr"), QStringLiteral("T"));
        // The spy has to exist before the first selection, as it counts only signals sent after
        // its creation.
        QSignalSpy refreshed(&controller, &TransactionQrController::transferItemChanged);
        TransactionItem item;
        item.remarks = QStringLiteral("first");
        controller.selectTransferItem(item);
        // No item is ignored: it sends no signal and leaves the earlier item in place.
        controller.selectTransferItem(std::nullopt);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(controller.transferItem()->remarks.value_or(QString()), QStringLiteral("first"));
        // Choosing an equal item again must still signal, so a guard that skips unchanged values
        // would break the refresh.
        controller.selectTransferItem(item);
        QCOMPARE(refreshed.count(), 2);
    }

    // A capture's codes go to the link handler each once, with the mode.
    void scannerCaptures()
    {
        Fixture f;
        FakeScanSources sources;
        FakeScanHandler handler;
        const QImage first = renderQrImage(QStringLiteral("https://bank.example:4437/sharing/A1"), 200);
        // The leading zeros check that a code stays text and is never turned into a number.
        const QImage second = renderQrImage(QStringLiteral("0012345"), 200);
        QImage page(800, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(40, 50, first);
        painter.drawImage(300, 50, second);
        // The first code is drawn a second time, so three codes on the page must give only two in
        // the capture.
        painter.drawImage(560, 50, first);
        // Painting has to be finished before the page is handed on and read.
        painter.end();
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/codes.png"));
        // The path only serves as a key into the fake's pictures; the image itself is held in
        // memory.
        sources.pictures.insert(file, page);
        QrScannerController controller(f.cards(), sources, handler, QStringLiteral("domestic"));
        controller.openImage(file);
        QCOMPARE(handler.captures.size(), 1);
        QStringList codes = handler.captures.first();
        // The order in which codes are found in a picture is not fixed, so they are sorted before
        // comparing.
        codes.sort();
        QCOMPARE(codes, QStringList({"0012345", "https://bank.example:4437/sharing/A1"}));
        QCOMPARE(handler.modes.first(), QStringLiteral("domestic"));
        QCOMPARE(controller.message(), QString());
        // Pasted text is one code, unchanged but for its blanks.
        controller.pasteText(QStringLiteral("  {\"beneCode\":\"M\"} \n"));
        QCOMPARE(handler.captures.last(), QStringList{"{\"beneCode\":\"M\"}"});
        // Nothing usable, a blank picture, a file that cannot be read.
        handler.acts = false;
        // The handler still receives the text, but reports that it could not act on it, and that
        // is what brings up the message.
        controller.pasteText(QStringLiteral("hello"));
        QCOMPARE(controller.message(), QStringLiteral("Can't handle this type of link/qr, please update the app!"));
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // Hands over an image directly, without going through a file.
        controller.capture(blank);
        QCOMPARE(controller.message(), QStringLiteral("No QR code was found in this picture"));
        controller.openImage(QUrl::fromLocalFile(QStringLiteral("/tmp/missing.png")));
        QCOMPARE(controller.message(), QStringLiteral("This picture could not be opened"));
        // Three captures in all: the page, the pasted record and "hello". The blank picture and
        // the missing file never reached the handler.
        QCOMPARE(handler.captures.size(), 3);
    }
};

#include "zivra_test_main.h"
// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
QTEST_GUILESS_MAIN(TestCardsSharing)
#include "tst_cards_sharing.moc"
