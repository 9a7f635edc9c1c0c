// The gifts feature's rules: minimum amounts, the request and create
// bodies, the send date's bounds, the claim's areas and decision, the
// accept of a gold request, the cards' states and chips, and the sent
// history's days and offsets.
#include "gift_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;

namespace {

// Calls the gift rules directly with values built in place, so no controller, fake port or event
// loop takes part; the current time is passed in as well, which keeps the results independent of
// the clock. Accounts and gifts are built as JSON and parsed with fromJson. This helper takes the
// currency from the three characters after the first ten of the number, so 402001234521GGI21006 is
// an account in 21G. Rules with many cases have a _data function whose columns the test fetches by
// name, with enum values carried as int.
Account account(const QString &number, const QString &status = QStringLiteral("ACTIVE"), QStringList services = {},
                QStringList opens = {})
{
    QJsonArray serviceList;
    for (const QString &s : services)
        serviceList.append(s);
    QJsonArray openList;
    for (const QString &c : opens)
        openList.append(c);
    QJsonObject json{{QStringLiteral("id"), QJsonObject{{QStringLiteral("value"), number}, {QStringLiteral("displayValue"), number}}},
                     {QStringLiteral("status"), status},
                     {QStringLiteral("currencyCode"), number.mid(10, 3)},
                     {QStringLiteral("availableServices"), serviceList},
                     {QStringLiteral("openCurrencies"), openList}};
    return Account::fromJson(json);
}

// An empty debit leaves debit_account_id out of the JSON altogether, which the area rules treat as
// an unknown sender, not as one from another area.
GiftDetails giftIn(const QString &currency, const QString &debit = QString())
{
    QJsonObject json{{QStringLiteral("id"), 7}, {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), 500}, {QStringLiteral("currency"), currency}}}};
    if (!debit.isEmpty())
        json.insert(QStringLiteral("debit_account_id"), QJsonObject{{QStringLiteral("value"), debit}});
    return GiftDetails::fromJson(json);
}

// These follow one layout: ten digits, the currency, the rest. account() gives no area of its own,
// so the rules can tell north from south only by the number; kSouthYer is the one that counts as
// south.
const QString kNorthYer = QStringLiteral("4020012345YERCUCI001");
const QString kSouthYer = QStringLiteral("3010012345YERCUCI002");
const QString kUsd = QStringLiteral("4020012345USDCUCI003");
const QString kGold21 = QStringLiteral("402001234521GGI21006");

} // namespace

class TestGiftRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void minimums_data();
    void minimums();
    void plainAmounts();
    void requestBodyStripsNulls();
    void createBody_data();
    void createBody();
    void receiversNeedAmounts();
    void quickAmounts();
    void sendDateBounds_data();
    void sendDateBounds();
    void areas_data();
    void areas();
    void claimDecision_data();
    void claimDecision();
    void acceptDecision_data();
    void acceptDecision();
    void requestCards_data();
    void requestCards();
    void occasions();
    void transactionChips_data();
    void transactionChips();
    void giftsByDayKeepOrder();
    void offsetsCountTransactions();
};

void TestGiftRules::minimums_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("receivers");
    QTest::addColumn<double>("minimum");
    QTest::newRow("YER one") << "YER" << 1 << 500.0;
    // The minimum grows with the receivers: 3 times 500 is 1500 in YER, 3 times 3 is 9 in SAR.
    QTest::newRow("YER three") << "YER" << 3 << 1500.0;
    QTest::newRow("SAR three") << "SAR" << 3 << 9.0;
    QTest::newRow("USD three") << "USD" << 3 << 3.0;
    QTest::newRow("gold one") << "21G" << 1 << 1.0;
    // Multiplying by zero receivers would leave no minimum at all, so at least one is counted.
    QTest::newRow("nobody counts as one") << "YER" << 0 << 500.0;
}

void TestGiftRules::minimums()
{
    QFETCH(QString, currency);
    QFETCH(int, receivers);
    QFETCH(double, minimum);
    QCOMPARE(minimumGiftTotal(currency, receivers), minimum);
}

void TestGiftRules::plainAmounts()
{
    // A whole number keeps one decimal and gets no thousands separator; a fraction stays as it is.
    QCOMPARE(plainAmountText(1000), QStringLiteral("1000.0"));
    QCOMPARE(plainAmountText(1500), QStringLiteral("1500.0"));
    QCOMPARE(plainAmountText(12.5), QStringLiteral("12.5"));
    QCOMPARE(plainAmountText(0), QStringLiteral("0.0"));
}

void TestGiftRules::requestBodyStripsNulls()
{
    GiftRequest request;
    request.type = GiftType::other;
    request.remarks = QStringLiteral("Graduation");
    request.sender = IdValue{QStringLiteral("Ali"), QStringLiteral("771234567")};
    QJsonObject body = giftRequestBody(request);
    // QJsonObject returns its keys sorted, so the expected list has to be in alphabetical order.
    // The amount isn't set yet and has no key at all, not a null one.
    QCOMPARE(QStringList(body.keys()), (QStringList{"remarks", "sender", "type"}));
    QCOMPARE(body.value("sender").toObject(), (QJsonObject{{"displayValue", "Ali"}, {"value", "771234567"}}));
    QCOMPARE(body.value("type").toString(), QStringLiteral("other"));

    CurrencyAmount amount;
    amount.amount = 1000;
    amount.currency = QStringLiteral("YER");
    request.amount = amount;
    // The same request is used again: resetting the remarks removes their key, while the amount
    // set above adds its own.
    request.remarks.reset();
    body = giftRequestBody(request);
    QCOMPARE(QStringList(body.keys()), (QStringList{"amount", "sender", "type"}));
    QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1000.0);
    QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("YER"));
}

void TestGiftRules::createBody_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("answers");
    QTest::newRow("to a person now") << false << false << false;
    QTest::newRow("to a group later") << true << true << false;
    QTest::newRow("answering a request") << false << false << true;
}

void TestGiftRules::createBody()
{
    QFETCH(bool, group);
    QFETCH(bool, later);
    QFETCH(bool, answers);

    GiftSendDraft draft;
    // The group id is set in every row and expected in every body, also when the gift goes to a
    // single person.
    draft.groupId = QStringLiteral("G12");
    draft.debitAccount.value = kNorthYer;
    draft.debitAccount.displayValue = QStringLiteral("Daily");
    CurrencyAmount amount;
    amount.amount = 1000;
    draft.amount = amount;
    draft.type = GiftType::eidAlfitr;
    draft.payeeKind = group ? GiftPayeeType::groupPayee : GiftPayeeType::newPayee;
    if (later)
        draft.atDate = QDateTime(QDate(2027, 3, 4), QTime(9, 30));
    if (answers)
        draft.giftRequestId = QStringLiteral("41");
    // A group gets receivers P0 to P2 with shares of 500, 501 and 502, a person just P0 with 500.
    // The different shares let the check on the last payee notice an id paired with another's
    // amount.
    for (int i = 0; i < (group ? 3 : 1); ++i) {
        Payee payee;
        payee.id = QStringLiteral("P%1").arg(i);
        CurrencyAmount share;
        share.amount = 500 + i;
        payee.amount = share;
        draft.receivers.append(payee);
    }

    const QJsonObject body = giftCreateBody(draft);
    // Unlike the request body, this one keeps keys without a value: remarks and transactions are
    // listed although nothing sets them. Only atDate and giftRequestId depend on the draft.
    QStringList keys{"amount", "debitAccountId", "groupId", "payees", "processType", "remarks", "transactions", "type"};
    if (later)
        keys << "atDate";
    if (answers)
        keys << "giftRequestId";
    // The keys appended above break the alphabetical order in which keys() returns them, so the
    // list is sorted again.
    keys.sort();
    QCOMPARE(QStringList(body.keys()), keys);
    QCOMPARE(body.value("processType").toString(), group ? QStringLiteral("group") : QStringLiteral("payee"));
    QCOMPARE(body.value("groupId").toString(), QStringLiteral("G12"));
    // isNull() is false for a missing key, which reads as undefined, so this asks for an explicit
    // null in the body.
    QVERIFY(body.value("remarks").isNull());
    QVERIFY(body.value("transactions").isNull());
    QCOMPARE(body.value("debitAccountId").toObject(), (QJsonObject{{"displayValue", "Daily"}, {"value", kNorthYer}}));
    QCOMPARE(body.value("type").toString(), QStringLiteral("eidAlfitr"));
    const QJsonArray payees = body.value("payees").toArray();
    QCOMPARE(payees.size(), group ? 3 : 1);
    // The last index is the size minus one: P2 with 502 for the group, P0 with 500 for the person.
    QCOMPARE(payees.last().toObject().value("payeeId").toString(), QStringLiteral("P%1").arg(payees.size() - 1));
    QCOMPARE(payees.last().toObject().value("amount").toObject().value("amount").toDouble(), 500.0 + payees.size() - 1);
    // The send time goes out as text to the minute, without seconds or a time zone.
    if (later)
        QCOMPARE(body.value("atDate").toString(), QStringLiteral("2027-03-04 09:30"));
    if (answers)
        QCOMPARE(body.value("giftRequestId").toString(), QStringLiteral("41"));
}

void TestGiftRules::receiversNeedAmounts()
{
    Payee with;
    CurrencyAmount a;
    a.amount = 700;
    with.amount = a;
    Payee without;
    Payee zero;
    CurrencyAmount z;
    z.amount = 0;
    zero.amount = z;
    // A missing amount and an amount of 0 both fail, and one such receiver is enough to refuse the
    // whole list.
    QVERIFY(receiversHaveAmounts({with}));
    QVERIFY(!receiversHaveAmounts({with, without}));
    QVERIFY(!receiversHaveAmounts({zero}));
    // 700, nothing and 700 make 1400: a missing amount adds zero and doesn't spoil the total.
    QCOMPARE(receiversTotal({with, without, with}), 1400.0);
}

void TestGiftRules::quickAmounts()
{
    const QList<CurrencyAmount> rial = quickGiftAmounts(QStringLiteral("YER"), false);
    QCOMPARE(rial.size(), 5);
    QCOMPARE(rial.first().amount.value_or(0), 1000.0);
    QCOMPARE(rial.at(3).amount.value_or(0), 5000.0);
    // The fifth entry isn't an amount but the way to a free one: isFreeAmount recognises it, and
    // its currency field carries the label to show.
    QVERIFY(isFreeAmount(rial.last()));
    QCOMPARE(rial.last().currency, QStringLiteral("Add other amount"));
    // Dollars get the free entry alone, and so does YER when the second argument is true.
    QCOMPARE(quickGiftAmounts(QStringLiteral("USD"), false).size(), 1);
    QCOMPARE(quickGiftAmounts(QStringLiteral("YER"), true).size(), 1);
}

void TestGiftRules::sendDateBounds_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("last");
    // The first date is one day after now at the same time of day. The last is midnight at the
    // start of 31 December in the decade's final year, so 2026 gives 2029.
    QTest::newRow("2026") << QDateTime(QDate(2026, 12, 17), QTime(1, 15)) << QDateTime(QDate(2026, 12, 18), QTime(1, 15))
                          << QDateTime(QDate(2029, 12, 31), QTime(0, 0));
    // A year ending in 0 opens a new decade, so 2030 runs to 2039 and not to 2030.
    QTest::newRow("first year of a decade") << QDateTime(QDate(2030, 1, 1), QTime(8, 0))
                                            << QDateTime(QDate(2030, 1, 2), QTime(8, 0))
                                            << QDateTime(QDate(2039, 12, 31), QTime(0, 0));
    // The last date stays in the decade of now, while the first has moved on to 1 January 2030. On
    // this day the first is later than the last, so callers can't count on first <= last.
    QTest::newRow("last day of a decade") << QDateTime(QDate(2029, 12, 31), QTime(23, 0))
                                          << QDateTime(QDate(2030, 1, 1), QTime(23, 0))
                                          << QDateTime(QDate(2029, 12, 31), QTime(0, 0));
}

void TestGiftRules::sendDateBounds()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, last);
    QCOMPARE(firstSendDate(now), first);
    QCOMPARE(lastSendDate(now), last);
}

void TestGiftRules::areas_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("lenient");
    QTest::newRow("rial, north to north") << kNorthYer << kNorthYer << true << true;
    QTest::newRow("rial, north to south") << kNorthYer << kSouthYer << false << false;
    QTest::newRow("rial, south to south") << kSouthYer << kSouthYer << true << true;
    // The two checks differ only here: for rial with an unknown sender the strict one refuses and
    // the lenient one accepts.
    QTest::newRow("rial, unknown sender") << QString() << kNorthYer << false << true;
    QTest::newRow("dollars, unknown sender") << QString() << kUsd << true << true;
    // The sender is southern and the dollar account isn't, yet both checks accept it: the area
    // counts for rial alone.
    QTest::newRow("dollars across areas") << kSouthYer << kUsd << true << true;
}

void TestGiftRules::areas()
{
    QFETCH(QString, debit);
    QFETCH(QString, candidate);
    QFETCH(bool, strict);
    QFETCH(bool, lenient);
    // The gift is in YER in every row; the dollars in the row names are the candidate account's,
    // so it is the candidate's currency that switches the area check on or off.
    const GiftArea sender = senderArea(giftIn(QStringLiteral("YER"), debit));
    QCOMPARE(isSameAreaStrict(account(candidate), sender), strict);
    QCOMPARE(isSameAreaLenient(account(candidate), sender), lenient);
}

void TestGiftRules::claimDecision_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("opens"); // of the USD account, when listed
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fitting");

    const QStringList active2{"ACTIVE", "ACTIVE"};
    // Both accounts are in YER, but the southern one is outside the sender's area. One is left, so
    // the claim needs no question.
    QTest::newRow("one fitting rial account") << "YER" << kNorthYer << QStringList{kNorthYer, kSouthYer} << active2
                                              << QStringList{} << int(ClaimDecision::Claim) << 1;
    // The second number begins with 404 and not 402, yet it counts as the same area, so two
    // accounts fit.
    QTest::newRow("two fitting, the customer chooses")
        << "YER" << kNorthYer << QStringList{kNorthYer, QStringLiteral("4040012345YERCUCC005")} << active2 << QStringList{}
        << int(ClaimDecision::Choose) << 2;
    // With no known sender no rial account fits, not even the active one. The search then goes on
    // to report the dormant account, not a plain lack of accounts.
    QTest::newRow("rial without a sender: none fits, dormant found")
        << "YER" << QString() << QStringList{kNorthYer, kSouthYer} << QStringList{"ACTIVE", "DORMANT"} << QStringList{}
        << int(ClaimDecision::Dormant) << 0;
    // The YER account is skipped for its currency, so the gold account is the only one left.
    QTest::newRow("gold into a gold account") << "21G" << kNorthYer << QStringList{kGold21, kNorthYer} << active2
                                              << QStringList{} << int(ClaimDecision::Claim) << 1;
    QTest::newRow("dollars, none fits, none opens") << "USD" << kNorthYer << QStringList{kNorthYer} << QStringList{"ACTIVE"}
                                                    << QStringList{} << int(ClaimDecision::NoAccount) << 0;
    // The dollar account can't take euros as it is, but EUR is among the currencies it can open,
    // so opening one is offered instead of NoAccount.
    QTest::newRow("euros, one opens") << "EUR" << kNorthYer << QStringList{kUsd} << QStringList{"ACTIVE"}
                                      << QStringList{"EUR"} << int(ClaimDecision::OpenCurrency) << 0;
    // The accounts are set up as in the euro row; the gold currency alone turns OpenCurrency into
    // OpenGold.
    QTest::newRow("gold, one opens") << "24G" << kNorthYer << QStringList{kUsd} << QStringList{"ACTIVE"}
                                     << QStringList{"24G"} << int(ClaimDecision::OpenGold) << 0;
}

void TestGiftRules::claimDecision()
{
    QFETCH(QString, currency);
    QFETCH(QString, debit);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, opens);
    QFETCH(int, kind);
    QFETCH(int, fitting);
    QList<Account> accounts;
    // The three lists run in parallel: number i belongs to status i, so a row must give as many
    // statuses as numbers.
    for (int i = 0; i < numbers.size(); ++i)
        accounts.append(account(numbers.at(i), statuses.at(i), {}, numbers.at(i) == kUsd ? opens : QStringList{}));
    const ClaimDecision decision = decideClaim(accounts, giftIn(currency, debit));
    QCOMPARE(int(decision.kind), kind);
    // The decision holds only the accounts that fit, so the list is empty for the kinds that can't
    // claim yet.
    QCOMPARE(decision.accounts.size(), fitting);
    // The currency is filled in for every kind, including those where no account was found.
    QCOMPARE(decision.currency, currency);
    if (decision.kind == ClaimDecision::Dormant)
        QCOMPARE(decision.dormantNumber, kSouthYer);
}

void TestGiftRules::acceptDecision_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<int>("kind");
    // A request in rial is a plain send: the gold account in the list must not be chosen for it.
    QTest::newRow("rial request") << "YER" << "ACTIVE" << QStringList{"gt"} << int(AcceptDecision::Send);
    QTest::newRow("21G with a gifts gold account") << "21G" << "ACTIVE" << QStringList{"gt"} << int(AcceptDecision::SendFromGold);
    // The account matches in currency and is active, but without the "gt" service it can't send
    // gifts, so it counts as the wrong type.
    QTest::newRow("21G, gold account without gifts") << "21G" << "ACTIVE" << QStringList{} << int(AcceptDecision::WrongType);
    // This account has the service and the currency; only its status stops it, and that gets its
    // own kind so that its number can be named.
    QTest::newRow("21G, the gold account is dormant") << "21G" << "DORMANT" << QStringList{"gt"} << int(AcceptDecision::Dormant);
    // The gold account in the list is in 21G. The currency must match exactly, so it is no use for
    // 24G.
    QTest::newRow("24G without any 24G account") << "24G" << "ACTIVE" << QStringList{"gt"} << int(AcceptDecision::WrongType);
}

void TestGiftRules::acceptDecision()
{
    QFETCH(QString, currency);
    QFETCH(QString, status);
    QFETCH(QStringList, services);
    QFETCH(int, kind);
    GiftRequest request;
    CurrencyAmount amount;
    amount.amount = 2;
    amount.currency = currency;
    request.amount = amount;
    // The rial account is first in the list in every row, so a gold request has to look past it.
    const AcceptDecision decision = decideAccept({account(kNorthYer), account(kGold21, status, services)}, request);
    QCOMPARE(int(decision.kind), kind);
    if (decision.kind == AcceptDecision::SendFromGold)
        QCOMPARE(decision.account, kGold21);
    if (decision.kind == AcceptDecision::Dormant)
        QCOMPARE(decision.dormantNumber, kGold21);
    // No amount: a plain send without an account.
    QCOMPARE(int(decideAccept({}, GiftRequest{}).kind), int(AcceptDecision::Send));
}

void TestGiftRules::requestCards_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("action");
    const QString green = "#4CAF50", grey = "#9E9E9E", red = "#F44336";
    // For a request with status 2 the gift's first transaction decides the rest: "1" is Sent and
    // can be harvested, "2" is Received and can be asked for again.
    QTest::newRow("sent") << QByteArray(R"({"status":2,"gift":{"transactions":[{"status":"1","sharing":{"txn_token":"GT1"}}]}})")
                          << "Sent" << green << int(RequestAction::harvest);
    QTest::newRow("received") << QByteArray(R"({"status":2,"gift":{"transactions":[{"status":"2"}]}})") << "Received"
                              << green << int(RequestAction::reRequest);
    // The colour follows the request's status alone. With no transaction to look at, the label and
    // the action fall away but the chip stays green.
    QTest::newRow("answered without transactions") << QByteArray(R"({"status":2,"gift":{"transactions":[]}})") << ""
                                                   << green << int(RequestAction::none);
    // A first transaction with "0" counts as pending on a sent gift's card, but here it gives
    // neither a label nor an action.
    QTest::newRow("answered, first transaction 0") << QByteArray(R"({"status":2,"gift":{"transactions":[{"status":"0"}]}})")
                                                   << "" << green << int(RequestAction::none);
    QTest::newRow("pending approval") << QByteArray(R"({"status":1})") << "Pending approval" << grey << int(RequestAction::share);
    QTest::newRow("rejected") << QByteArray(R"({"status":-1})") << "Rejected" << red << int(RequestAction::none);
    // A missing status has the red chip of a rejected request but no label, so the colour alone
    // doesn't tell the two apart.
    QTest::newRow("no status") << QByteArray(R"({})") << "" << red << int(RequestAction::none);
}

void TestGiftRules::requestCards()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QFETCH(QString, chip);
    QFETCH(int, action);
    const GiftRequest request = GiftRequest::fromJson(QJsonDocument::fromJson(json).object());
    const RequestState state = requestState(request);
    QCOMPARE(requestStateLabel(state), label);
    QCOMPARE(requestChipColour(request), chip);
    QCOMPARE(int(requestAction(state)), action);
    // Only the harvest row gives a token. Requests without a gift, or with an empty list of
    // transactions, must give an empty string.
    QCOMPARE(harvestToken(request), action == int(RequestAction::harvest) ? QStringLiteral("GT1") : QString());
}

void TestGiftRules::occasions()
{
    // This out value tells whether the returned text is a type name (true) or the customer's own
    // words (false).
    bool key = false;
    QCOMPARE(occasionText(GiftType::other, QStringLiteral("Tom &amp; Jerry"), &key), QStringLiteral("Tom & Jerry"));
    QVERIFY(!key);
    // With no remarks, "other" falls back to the type's name, and the flag turns true with it.
    QCOMPARE(occasionText(GiftType::other, QString(), &key), QStringLiteral("other"));
    QVERIFY(key);
    // Remarks replace the name only for "other"; with a named occasion they are left out.
    QCOMPARE(occasionText(GiftType::eidAladha, QStringLiteral("ignored"), &key), QStringLiteral("eidAladha"));
    QVERIFY(key);
    // Without a type the text is empty even though there are remarks.
    QCOMPARE(occasionText(std::nullopt, QStringLiteral("x"), &key), QString());
}

void TestGiftRules::transactionChips_data()
{
    QTest::addColumn<int>("giftStatus");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cardLabel");
    QTest::addColumn<QString>("receiptLabel");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("pending");
    // Status 5 of the gift changes the card's label and the chip only. The receipt still says
    // Pending, and the transaction by itself still counts as pending, so a card that hides its
    // buttons must look at the gift too.
    QTest::newRow("scheduled") << 5 << "1" << "Scheduled" << "Pending" << "#B8860B" << true;
    QTest::newRow("received") << 1 << "2" << "Received" << "Received" << "#4CAF50" << false;
    QTest::newRow("pending 0") << 1 << "0" << "Pending" << "Pending" << "#F44336" << true;
    QTest::newRow("pending 1") << 1 << "1" << "Pending" << "Pending" << "#F44336" << true;
    QTest::newRow("got back") << 1 << "3" << "Got back" << "Got back" << "#9E9E9E" << false;
    // An unknown status has no label and isn't pending, but it shares the green chip with
    // Received.
    QTest::newRow("unknown") << 1 << "9" << "" << "" << "#4CAF50" << false;
}

void TestGiftRules::transactionChips()
{
    QFETCH(int, giftStatus);
    QFETCH(QString, status);
    QFETCH(QString, cardLabel);
    QFETCH(QString, receiptLabel);
    QFETCH(QString, chip);
    QFETCH(bool, pending);
    Gift gift;
    gift.status = giftStatus;
    GiftDetails transaction;
    transaction.status = status;
    // The last argument asks for the card's wording when true and the receipt's when false; they
    // differ only for a scheduled gift.
    QCOMPARE(transactionStatusLabel(gift, transaction, true), cardLabel);
    QCOMPARE(transactionStatusLabel(gift, transaction, false), receiptLabel);
    QCOMPARE(transactionChipColour(gift, transaction), chip);
    QCOMPARE(isPendingTransaction(transaction), pending);
}

void TestGiftRules::giftsByDayKeepOrder()
{
    const auto on = [](const QString &id, const QDate &day) {
        Gift gift;
        gift.id = id;
        // An invalid day leaves the gift's date unset, which makes the undated gift "d" used
        // below.
        if (day.isValid())
            gift.date = QDateTime(day, QTime(10, 0));
        return gift;
    };
    const QDate one(2026, 12, 1), two(2026, 12, 2), today(2026, 12, 17);
    // Four gifts give three days: "c" joins "a" on the first although "b" stands between them, and
    // it comes after "a" there.
    const QList<GiftDay> days = giftsByDay({on("a", one), on("b", two), on("c", one), on("d", QDate())}, today);
    QCOMPARE(days.size(), 3);
    QCOMPARE(days.at(0).day, one);
    QCOMPARE(days.at(0).gifts.size(), 2);
    QCOMPARE(days.at(0).gifts.at(1).id.value_or(QString()), QStringLiteral("c"));
    QCOMPARE(days.at(1).day, two);
    // The undated gift is put under the day passed in as today, so it is still listed and not
    // dropped.
    QCOMPARE(days.at(2).day, today);
}

void TestGiftRules::offsetsCountTransactions()
{
    Gift three;
    // This makes three default-built transactions; their content doesn't matter, since only their
    // number is counted.
    three.transactions = QList<GiftDetails>(3);
    // Here the transactions are unset, not empty; the gift has to count as zero, so the sum is 3 +
    // 0 + 1 = 4.
    Gift none;
    Gift one;
    one.transactions = QList<GiftDetails>(1);
    QCOMPARE(loadedTransactions({three, none, one}), 4);
    // With nothing loaded the offset is 0, the start of the history.
    QCOMPARE(loadedTransactions({}), 0);
}

#include "zivra_test_main.h"
QTEST_MAIN(TestGiftRules)
#include "tst_gift_rules.moc"
