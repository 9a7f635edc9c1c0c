// The favourites page's controller: its tabs, the loaded-list rule, and
// every branch of "Pay now" with what it hands to the transaction flow.
#include "favorites_controller.h"
#include "payee_fakes.h"
#include "process_kinds.h"
#include "task_wait.h"

#include <QJsonDocument>
#include <QAbstractItemModelTester>
#include <QTest>

using namespace zivra;
using namespace zivra::payees;
using namespace zivra::payees::test;

namespace {

// Malformed JSON gives an empty object here, not an error, so a typo in a literal shows up later
// as missing fields.
BillPaymentSubscription favorite(const char *json)
{
    return BillPaymentSubscription::fromJson(QJsonDocument::fromJson(json).object());
}

// Tests pick these by position: 0 is the self transfer, 1 the bill, 2 the internal transfer. In
// the raw strings "\n" is a JSON escape that parses to a real line break, and "&amp;" stays
// escaped until the controller shows it.
QList<BillPaymentSubscription> sample()
{
    return {favorite(R"({"id":"F-1","transctionType":"SELFFT","payeeNickName":"Savings","amount":{"amount":1500,"currency":"YER"},
                         "remarks":"Monthly","purpose":"SAVE","debitAccountId":{"value":"4020012345YERCUCI001"},
                         "creditAccountId":{"value":"4040012345YERCUCC005"}})"),
            favorite(R"({"id":"BP-1","transctionType":"BILLPAYMENT","billerCategory":"Electricity &amp; Water",
                         "relationshipNumber":"771234567","amount":{"amount":12345.6},"remarks":"Line one\nline two"})"),
            favorite(R"({"id":"F-3","transctionType":"INTERNALFT","payeeNickName":"Ali","remarks":"Rent &amp; more",
                         "amount":{"amount":25000,"currency":"USD"}})")};
}

// Starts with the three samples; a test may replace favorites before loading.
struct World : FavoritesWorld
{
    World() { favorites = sample(); }
};

// The world's fakes, made before the controller they serve.
struct PageFakes
{
    // The world member is declared before the fakes, so it is already set when they take a
    // reference to *world. Reversing the two declarations would dereference a null pointer.
    explicit PageFakes(std::shared_ptr<World> w) : world(std::move(w)), fakes(*world) {}
    std::shared_ptr<World> world;
    FakeFavorites fakes;
};

// Bases are built left to right, so the fakes exist when ports() is called for the controller, and
// they are destroyed after it. Swapping the bases would break both.
struct Page : PageFakes, FavoritesController
{
    explicit Page(std::shared_ptr<World> w) : PageFakes(std::move(w)), FavoritesController(fakes.ports()) {}
};

// The test keeps its own shared pointer to the world, so it can change answers and read records
// while the page uses them.
std::unique_ptr<Page> make(std::shared_ptr<World> w)
{
    return std::make_unique<Page>(std::move(w));
}

ApiResponse billRead(const char *body)
{
    const QByteArray text(body);
    return ApiResponse::parse(text);
}

} // namespace

class TestFavorites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Of the three samples two are money transfers and one is a bill. Switching tabs must only
    // filter the loaded list, which the single fetch at the end proves.
    void tabsFilterWithoutARequest()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->loadFavorites());
        QCOMPARE(c->shownFavorites()->size(), 2); // SELFFT and INTERNALFT are money transfers
        c->setSelectedTab(1);
        QCOMPARE(c->shownFavorites()->size(), 1);
        QCOMPARE(c->shownFavorites()->first().id, std::optional<QString>(QStringLiteral("BP-1")));
        c->setSelectedTab(0);
        QCOMPARE(c->shownFavorites()->size(), 2);
        QCOMPARE(w->fetches, 1);
    }

    void cardsShowTitleAmountAndSubtitle()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->loadFavorites());
        c->setSelectedTab(1);
        // What the cards read: the model's roles.
        FavoritesModel *cards = c->shownFavoritesModel();
        // The tester watches the model from here on, so the later tab switch is also checked for
        // correct change signals.
        QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The lambda keeps the model pointer, so the reads after the tab switch go through the
        // same model object and not a new one.
        const auto role = [cards](int row, FavoritesModel::Role r) { return cards->data(cards->index(row), r).toString(); };
        QCOMPARE(role(0, FavoritesModel::TitleRole), QStringLiteral("Electricity & Water"));
        // 12345.6 is shown without decimals, rounded up and grouped by thousands.
        QCOMPARE(role(0, FavoritesModel::AmountRole), QStringLiteral("12,346"));
        QCOMPARE(role(0, FavoritesModel::CurrencyRole), QStringLiteral("YER")); // none given
        QCOMPARE(role(0, FavoritesModel::SubtitleRole), QStringLiteral("771234567"));
        QCOMPARE(cards->rowCount(), int(c->shownFavoriteItems().size()));
        c->setSelectedTab(0);
        QCOMPARE(cards->rowCount(), int(c->shownFavoriteItems().size()));
        QCOMPARE(role(1, FavoritesModel::TitleRole), QStringLiteral("Ali")); // no biller: the nick name
        QCOMPARE(role(1, FavoritesModel::SubtitleRole), QStringLiteral("Rent & more")); // no number: the remarks
        QCOMPARE(role(1, FavoritesModel::CurrencyRole), QStringLiteral("USD"));
    }

    void emptyTabOnlineAndOffline()
    {
        auto w = std::make_shared<World>();
        // With only the self transfer left, the bill tab has nothing to show.
        w->favorites = {sample().first()};
        auto c = make(w);
        runVoid(c->loadFavorites());
        w->online = false;
        c->setSelectedTab(1);
        // Offline the previous tab's cards stay.
        QCOMPARE(c->status(), int(PageState::Success));
        QCOMPARE(c->shownFavorites()->size(), 1);
        w->online = true;
        // Going to the first tab and back repeats the same switch, this time online, and now the
        // empty tab is reported as empty.
        c->setSelectedTab(0);
        c->setSelectedTab(1);
        QCOMPARE(c->status(), int(PageState::Empty));
    }

    // The stored favourite has no biller, so the bill is read by its id first and the biller comes
    // from that reply; number, amount and remarks come from the favourite.
    void payBillRepeatsTheStoredBill()
    {
        auto w = std::make_shared<World>();
        w->billReply = billRead(R"({"status":{"message":{"code":"0"}},"transferDetails":{"billerId":"YEMENMOBILE"}})");
        auto c = make(w);
        runVoid(c->loadFavorites());
        runVoid(c->payFavorite(sample().at(1)));
        QCOMPARE(w->billReads, QStringList{QStringLiteral("BP-1")});
        QCOMPARE(w->pleaseWaits, 1);
        QCOMPARE(w->started.size(), 1);
        // The list holds base process pointers. The cast gives null for another kind of process,
        // so the check after it also proves the right flow was started.
        auto bill = std::dynamic_pointer_cast<flow::BillPaymentProcess>(w->started.first());
        QVERIFY(bill);
        const TransactionItem &item = bill->item();
        QVERIFY(w->billReply.transferDetails);
        QCOMPARE(w->billReply.transferDetails->billerId.value_or("none"), QStringLiteral("YEMENMOBILE"));
        QCOMPARE(item.billerId.value_or("none"), QStringLiteral("YEMENMOBILE"));
        // The favourite's one relationship number has to fill both fields of the item.
        QCOMPARE(item.billNumber, std::optional<QString>(QStringLiteral("771234567")));
        QCOMPARE(item.relationshipNumber, std::optional<QString>(QStringLiteral("771234567")));
        // The line break in the stored remarks becomes a single space.
        QCOMPARE(item.remarks, std::optional<QString>(QStringLiteral("Line one line two")));
        QCOMPARE(item.billDate, std::optional<QString>(QStringLiteral("2026-12-16")));
        QCOMPARE(item.amount->amount, std::optional<double>(12345.6));
        // The page closes once the flow is done.
        QCOMPARE(w->backs, 0);
        // Calling the kept callback stands in for the end of the flow; until then the page must
        // not have been left.
        w->lastDone();
        QCOMPARE(w->backs, 1);
    }

    // The first reply is refused and its title is shown. The second has the success code but no
    // biller id, so there is nothing to pay and a general message appears.
    void failedBillReadPaysNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(R"({"message":{"code":"DIGX_BILL_404","title":"No longer available"}})")
                                 << "No longer available";
        QTest::newRow("no biller") << QByteArray(R"({"status":{"message":{"code":"0"}},"transferDetails":{}})")
                                   << "Unknown error";
    }
    void failedBillReadPaysNothing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        auto w = std::make_shared<World>();
        w->billReply = ApiResponse::parse(reply);
        auto c = make(w);
        // The list is not loaded first: payFavorite works from the favourite it is given.
        runVoid(c->payFavorite(sample().at(1)));
        QVERIFY(w->started.isEmpty());
        QCOMPARE(w->errors, QStringList{message});
        // Only a minimum is checked, so an extra close does not fail the test, but a please-wait
        // left open does.
        QVERIFY(w->closes >= 1); // the please-wait does not stay
    }

    // A self transfer needs no extra read: both accounts, the amount and the remarks come from the
    // favourite, and the process is told to use those accounts and not to require a PIN.
    void paySelfTransferOnTheGivenAccounts()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->payFavorite(sample().first()));
        QCOMPARE(w->started.size(), 1);
        auto self = std::dynamic_pointer_cast<flow::SelfTransferProcess>(w->started.first());
        QVERIFY(self);
        QVERIFY(self->useGivenAccount());
        QVERIFY(!self->requirePin());
        const QJsonObject body = self->request().toJson();
        QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1500.0);
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("Monthly"));
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("SAVE"));
        // The favourite has no separate purpose text, so the purpose code is used for both fields.
        QCOMPARE(body.value("purposeText").toString(), QStringLiteral("SAVE"));
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), QStringLiteral("4020012345YERCUCI001"));
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), QStringLiteral("4040012345YERCUCC005"));
        // isNull() is false for a missing key, so the body has to carry "status" as an explicit
        // null.
        QVERIFY(body.value("status").isNull());
        // The page stays after the payment.
        w->lastDone();
        QCOMPARE(w->backs, 0);
    }

    // The favourite has no amount, so the payment stops before start() with an error text, and the
    // popups are closed once.
    void selfTransferWithoutAmountIsNotPaid()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->payFavorite(favorite(R"({"id":"F-2","transctionType":"SELFFT","debitAccountId":{"value":"1"}})")));
        QVERIFY(w->started.isEmpty());
        QCOMPARE(w->errors, QStringList{QStringLiteral("This payment has no amount")});
        QCOMPARE(w->closes, 1);
    }

    // start() returns false, so no flow takes over the please-wait. The controller has to close it
    // itself: one shown, one closed.
    void refusedStartLeavesNoOverlay()
    {
        auto w = std::make_shared<World>();
        w->startAccepted = false;
        auto c = make(w);
        runVoid(c->payFavorite(sample().first()));
        QCOMPARE(w->pleaseWaits, 1);
        QCOMPARE(w->closes, 1);
    }

    // An internal transfer is not paid directly. The form is opened with the favourite as a map,
    // and no please-wait is shown because nothing is requested.
    void internalOpensTheTransferForm()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->payFavorite(sample().at(2)));
        QVERIFY(w->started.isEmpty());
        QCOMPARE(w->pleaseWaits, 0);
        QCOMPARE(w->routes.size(), 1);
        QCOMPARE(w->routes.first().first, QStringLiteral("/app/transfer/internal"));
        QCOMPARE(w->routes.first().second.toMap().value("id").toString(), QStringLiteral("F-3"));
    }

    // An unknown type must fall through without any effect, not even an error text or a
    // please-wait.
    void otherTypesDoNothing()
    {
        auto w = std::make_shared<World>();
        auto c = make(w);
        runVoid(c->payFavorite(favorite(R"({"id":"X","transctionType":"GIFT"})")));
        QVERIFY(w->started.isEmpty());
        QVERIFY(w->routes.isEmpty());
        QCOMPARE(w->pleaseWaits, 0);
        QVERIFY(w->errors.isEmpty());
    }

    // A paid bill kept as a favourite carries its kind's code.
    void favouriteBodyOfABill()
    {
        TransactionItem bill;
        bill.billerId = QStringLiteral("YEMENMOBILE");
        bill.relationshipNumber = QStringLiteral("771234567");
        CurrencyAmount amount;
        amount.amount = 1500;
        bill.amount = amount;
        // The kind is passed separately because the item itself does not set it; the utility
        // payment kind must come out as "BILLPAYMENT", the same code the bill tab's sample
        // carries.
        const QJsonObject body = favouriteBody(bill, TransactionTypes::utilityPayment);
        QCOMPARE(body.value(QStringLiteral("transctionType")).toString(), QStringLiteral("BILLPAYMENT"));
        QCOMPARE(body.value(QStringLiteral("billerId")).toString(), QStringLiteral("YEMENMOBILE"));
        QCOMPARE(body.value(QStringLiteral("relationshipNumber")).toString(), QStringLiteral("771234567"));
        QCOMPARE(body.value(QStringLiteral("amount")).toObject().value(QStringLiteral("amount")).toDouble(), 1500.0);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
