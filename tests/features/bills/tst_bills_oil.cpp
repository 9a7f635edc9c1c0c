// The oil payment form over fake ports: its three steps, the account card
// that moves it on (never past the last step), the order it hands to the
// flow, what a completed payment resets, and "Duplicate".
#include "oil_history_rules.h"
#include "oil_payment_form_controller.h"

#include "core_fakes.h"
#include "page_state.h"
#include "task_wait.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;

namespace {

class FakeOilServer final : public OilServer
{
public:
    QCoro::Task<std::optional<OilPaymentCatalog>> fetchCatalog() override { co_return catalogue; }
    QCoro::Task<QList<Account>> eligibleAccounts() override { co_return accounts; }
    std::optional<OilPaymentCatalog> catalogue;
    QList<Account> accounts;
};

class FakeOilExchange final : public OilExchange
{
public:
    void prepare(const Account &account, const std::optional<CurrencyAmount> &start) override
    {
        prepared.append(account.id ? account.id->value.value_or(QString()) : QString());
        if (start)
            typed = start;
    }
    std::optional<CurrencyAmount> amount() const override { return typed; }
    void clear() override { typed.reset(); }
    QStringList prepared;
    std::optional<CurrencyAmount> typed;
};

class FakeOilPayments final : public OilPayments
{
public:
    QCoro::Task<bool> pay(OilPaymentOrder order) override
    {
        orders.append(order);
        co_return succeeds;
    }
    QList<OilPaymentOrder> orders;
    bool succeeds = true;
};

Account account(const char *number)
{
    Account a;
    AccountId id;
    id.value = QString::fromLatin1(number);
    id.displayValue = QString::fromLatin1(number);
    a.id = id;
    a.currencyCode = QStringLiteral("YER");
    return a;
}

OilPaymentCatalog catalogue()
{
    return OilPaymentCatalog::fromJson(QJsonDocument::fromJson(R"({
        "types": [{"id": "DIESEL", "name": "DIESEL"}, {"id": "GAS", "name": "GAS"}],
        "regions": [{"id": 1, "accountId": "4020099001YERCUCI001", "name": {"ar": "صنعاء", "en": "Sanaa"}},
                    {"id": 2, "accountId": "4020099002YERCUCI001", "name": {"ar": "الحديدة", "en": "Hodeidah"}}]})").object());
}

CurrencyAmount yer(double amount)
{
    CurrencyAmount a;
    a.amount = amount;
    return a;
}

struct OilWorld {
    FakeOilServer server;
    FakeOilExchange exchange;
    FakeOilPayments payments;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeRefreshEvents events;
    OilPaymentPorts ports() { return {server, exchange, payments, popups, events}; }
};

} // namespace

class TestBillsOil : public QObject
{
    Q_OBJECT

private slots:
    void oneAccountIsChosenAtOnce()
    {
        OilWorld w;
        w.server.catalogue = catalogue();
        w.server.accounts = {account("4020012345YERCUCI001")};
        OilPaymentFormController c(w.ports(), QStringLiteral("en"));
        runVoid(c.load());
        QCOMPARE(c.status(), int(PageState::Success));
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.accountIndex(), 0);
        QCOMPARE(c.typeIndex(), 0);
        QCOMPARE(c.typeNames(), (QStringList{QStringLiteral("Diesel"), QStringLiteral("Gas")}));
        QCOMPARE(c.branchNames(), (QStringList{QStringLiteral("Sanaa"), QStringLiteral("Hodeidah")}));
        QCOMPARE(w.exchange.prepared, QStringList{QStringLiteral("4020012345YERCUCI001")});
    }

    void noAccountNoCatalogue()
    {
        OilWorld w;
        OilPaymentFormController c(w.ports(), QStringLiteral("ar"));
        runVoid(c.load());
        QCOMPARE(c.status(), int(PageState::Empty));
        QVERIFY(c.typeNames().isEmpty());
        QCOMPARE(c.typeIndex(), -1);
    }

    void stepsAndTheAccountCard()
    {
        OilWorld w;
        w.server.catalogue = catalogue();
        w.server.accounts = {account("A1"), account("A2")};
        OilPaymentFormController c(w.ports(), QStringLiteral("en"));
        runVoid(c.load());
        QCOMPARE(c.step(), 0);
        runVoid(c.continueStep());
        QCOMPARE(c.step(), 1);
        runVoid(c.continueStep()); // no account yet
        QCOMPARE(c.step(), 1);
        QCOMPARE(w.popups.errors(), QStringList{QStringLiteral("Please select account you want to send money from!")});
        c.chooseAccount(1);
        QCOMPARE(c.step(), 2);
        c.chooseAccount(0); // at the last step it stays there
        QCOMPARE(c.step(), 2);
        QCOMPARE(c.accountIndex(), 0);
        c.previous();
        QCOMPARE(c.step(), 1);
    }

    void payHandsTheOrderAndResets()
    {
        OilWorld w;
        w.server.catalogue = catalogue();
        w.server.accounts = {account("A1"), account("A2")};
        OilPaymentFormController c(w.ports(), QStringLiteral("en"));
        QSignalSpy paid(&c, &OilPaymentFormController::paid);
        runVoid(c.load());
        c.setTypeIndex(1);
        runVoid(c.continueStep());
        c.chooseAccount(1);
        c.setBranchIndex(1);
        c.setNote(QStringLiteral("Generator"));
        w.exchange.typed = yer(25000);
        runVoid(c.continueStep());
        QCOMPARE(w.payments.orders.size(), 1);
        const QJsonObject body = w.payments.orders.first().toJson();
        QVERIFY(body.value(QStringLiteral("id")).isNull());
        QVERIFY(body.value(QStringLiteral("externalReferenceId")).isNull());
        QVERIFY(body.value(QStringLiteral("status")).isNull());
        QVERIFY(!body.contains(QStringLiteral("fee")));
        QCOMPARE(body.value(QStringLiteral("customerAccountId")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("A2"));
        QCOMPARE(body.value(QStringLiteral("amount")).toObject().value(QStringLiteral("amount")).toDouble(), 25000.0);
        QCOMPARE(body.value(QStringLiteral("region")).toObject().value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("GAS"));
        QCOMPARE(body.value(QStringLiteral("remarks")).toString(), QStringLiteral("Generator"));
        // Done: the form starts over and the history reloads.
        QCOMPARE(paid.count(), 1);
        QCOMPARE(c.step(), 0);
        QCOMPARE(c.accountIndex(), -1);
        QCOMPARE(c.note(), QString());
        QVERIFY(!w.exchange.typed);
        QCOMPARE(w.events.sent.size(), 1);
        QCOMPARE(w.events.sent.first().name(), QStringLiteral("OilPaymentHistoryController"));
    }

    void failedPaymentKeepsTheForm()
    {
        OilWorld w;
        w.server.catalogue = catalogue();
        w.server.accounts = {account("A1")};
        w.payments.succeeds = false;
        OilPaymentFormController c(w.ports(), QStringLiteral("en"));
        runVoid(c.load());
        runVoid(c.continueStep());
        c.setBranchIndex(0);
        w.exchange.typed = yer(100);
        runVoid(c.continueStep());
        QCOMPARE(w.payments.orders.size(), 1);
        QCOMPARE(c.step(), 2);
        QVERIFY(w.events.sent.isEmpty());
    }

    void duplicate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("branch");
        QTest::addColumn<QString>("message"); // empty: duplicated
        QTest::newRow("both offered") << "GAS" << 2 << "";
        QTest::newRow("type gone") << "PETROL" << 2 << "Can't duplicate this payment, because the type is not available anymore!";
        QTest::newRow("branch gone") << "GAS" << 9 << "Can't duplicate this payment, because the region is not available anymore!";
    }
    void duplicate()
    {
        QFETCH(QString, type);
        QFETCH(int, branch);
        QFETCH(QString, message);
        OilWorld w;
        w.server.catalogue = catalogue();
        w.server.accounts = {account("A1"), account("A2")};
        OilPaymentFormController c(w.ports(), QStringLiteral("en"));
        runVoid(c.load());
        OilPaymentOrder past;
        past.type = type;
        OilRegion region;
        region.id = branch;
        past.region = region;
        past.amount = yer(700);
        past.remarks = QStringLiteral("Again");
        const bool done = run(c.duplicate(past));
        QCOMPARE(done, message.isEmpty());
        if (!done) {
            QCOMPARE(w.popups.errors(), QStringList{message});
            if (type == QLatin1String("GAS"))
                QCOMPARE(c.typeIndex(), 1); // the type was already chosen
            return;
        }
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.typeIndex(), 1);
        QCOMPARE(c.branchIndex(), 1);
        QCOMPARE(c.note(), QStringLiteral("Again"));
        QCOMPARE(c.accountIndex(), -1);
        // The amount reaches the exchange with the account chosen again.
        c.chooseAccount(0);
        QCOMPARE(c.step(), 2);
        QVERIFY(w.exchange.typed);
        QCOMPARE(w.exchange.typed->amount.value_or(0), 700.0);
    }

    void historyBadges_data()
    {
        QTest::addColumn<int>("status"); // 99: none
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("completed") << 2 << false << "" << "";
        QTest::newRow("failed") << -1 << true << "Failed" << "error";
        QTest::newRow("pending") << 3 << true << "Pending" << "warning";
        QTest::newRow("other") << 0 << true << "" << "success";
        QTest::newRow("none") << 99 << true << "" << "success";
    }
    void historyBadges()
    {
        QFETCH(int, status);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        const OilStatusBadge badge = oilStatusBadge(status == 99 ? std::nullopt : std::optional<qint64>(status));
        QCOMPARE(badge.shown, shown);
        QCOMPARE(badge.text, text);
        QCOMPARE(badge.tone, tone);
    }

    void historyAmountAddsTheFee()
    {
        OilPaymentOrder order;
        order.amount = yer(1000);
        order.fee = yer(5);
        QCOMPARE(oilTotalText(order), QStringLiteral("1005.0"));
        QCOMPARE(oilCurrency(order), QStringLiteral("YER"));
        order.fee.reset();
        order.amount->currency = QStringLiteral("USD");
        QCOMPARE(oilTotalText(order), QStringLiteral("1000.0"));
        QCOMPARE(oilCurrency(order), QStringLiteral("USD"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillsOil)
#include "tst_bills_oil.moc"
