/*
 * Drives the card services and card transactions controllers against fakes for the server, popups,
 * navigation, clock, locale and home reply. A test fills the fakes first, with replies keyed by
 * method and path such as "POST walletTransaction", then builds a controller, calls onStart and
 * acts on it as the page would. It reads the outcome from the page state and the models, and from
 * what the fakes recorded: requests sent, popups shown and routes opened. Results are read right
 * after each call without waiting on an event loop, so a reply must be in place before the call
 * that asks for it.
 */
#include "card_services_controller.h"
#include "card_transactions_controller.h"

#include "card_fakes.h"
#include "card_rules.h"
#include "common/icon_names.h"
#include "core_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

const QString kNumber = QStringLiteral("5196851234567890");

// A primary virtual card with a three-digit CVV is the kind that gets all four services, which the
// row counts and service indexes below rely on. No msisdn is set, so statement bodies built from
// this card lack that key.
Card virtualCard(const QString &number, const QString &cvv = QStringLiteral("123"))
{
    Card card;
    card.cardNumber = number.toLongLong();
    card.classification = CardClassification::VC;
    card.type = QStringLiteral("Primary");
    card.cvv = cvv;
    card.walletCurrency = QStringLiteral("USD");
    card.functions = QList<std::optional<CardFunctions>>{CardFunctions::balance};
    return card;
}

// The controllers work on these very fakes: a test can switch the server online after construction
// and the controller notices. A Ports object therefore has to be declared before its controller,
// so that it is destroyed after it. The home cards are not part of ports() and are passed on their
// own.
struct Ports
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakeHomeCards home;
    CardPorts ports() { return CardPorts{server, popups, navigator, events, clock, locale}; }
};

QJsonObject transaction(const char *date, const char *type, double amount, const char *currency)
{
    QJsonObject t{{"transactionType", type}, {"description", "Top up/Agent"},
                  {"amount", QJsonObject{{"amount", amount}, {"currency", currency}}}};
    // A null date leaves the key out of the reply altogether, which is how an undated transaction
    // is made.
    if (date)
        t.insert("date", date);
    return t;
}

} // namespace

class TestCardsServices : public QObject
{
    Q_OBJECT

private slots:
    // Each service and action of a card shows the icon of its meaning, by
    // the icon font's name for it: "Recharge card" a card being topped up,
    // never a filter or an arrow.
    void iconsByMeaning()
    {
        Card card = virtualCard(kNumber);
        // Replaces the single balance function, so that the card yields three actions next to its
        // four services and each tag in the map is met.
        card.functions = QList<std::optional<CardFunctions>>{CardFunctions::create, CardFunctions::reload,
                                                             CardFunctions::history};
        const QMap<QString, QString> meant{{QStringLiteral("RechargeCard"), QStringLiteral("add_card")},
                                           {QStringLiteral("CreateSupplementary"), QStringLiteral("add_circle")},
                                           {QStringLiteral("TransferAmounts"), QStringLiteral("swap_horiz")},
                                           {QStringLiteral("RequestStatement"), QStringLiteral("email")},
                                           {QStringLiteral("create"), QStringLiteral("add_circle")},
                                           {QStringLiteral("reload"), QStringLiteral("add_card")},
                                           {QStringLiteral("history"), QStringLiteral("history")}};
        QStringList seen;
        for (const CardService &service : cardServices(card)) {
            QVERIFY2(icon_names::drawsNamed(service.icon, meant.value(service.tag)), qPrintable(service.tag));
            seen << service.tag;
        }
        for (const CardAction &action : cardActions(card)) {
            QVERIFY2(icon_names::drawsNamed(action.icon, meant.value(action.tag)), qPrintable(action.tag));
            seen << action.tag;
        }
        // The loops check just what they are given, so a service that disappeared would go
        // unnoticed without this count: four services and three actions make seven.
        QCOMPARE(seen.size(), meant.size());
    }

    void cardFromTheHomeReply_data()
    {
        QTest::addColumn<bool>("homeLoaded");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("state");
        QTest::newRow("held card") << true << kNumber << int(PageState::Success);
        // Unlike selectionIndex, which falls back to the first card, the page must not show
        // another card in place of one that is not held.
        QTest::newRow("card not held") << true << "5196850000000000" << int(PageState::Empty);
        // With no home reply the cards are left unset, which differs from a list lacking the
        // number; the page is Empty in both cases.
        QTest::newRow("no home reply") << false << kNumber << int(PageState::Empty);
    }
    void cardFromTheHomeReply()
    {
        QFETCH(bool, homeLoaded);
        QFETCH(QString, route);
        QFETCH(int, state);
        Ports p;
        if (homeLoaded)
            p.home.cards = QList<Card>{virtualCard(kNumber)};
        CardServicesController controller(p.ports(), p.home, route, std::make_unique<ManualTicks>());
        // Attached before onStart, so the model tester also watches the signals sent while the
        // rows are filled in.
        QAbstractItemModelTester tester(controller.services(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.onStart();
        QCOMPARE(controller.pageState(), state);
        QCOMPARE(controller.services()->rowCount(), state == int(PageState::Success) ? 4 : 0);
    }

    void offlineStaysLoading()
    {
        Ports p;
        // The card is already in the home reply, so the connection alone holds the page back. It
        // must stay Loading, neither Empty nor Error, until loadCardServices runs again with the
        // server online.
        p.server.online = false;
        p.home.cards = QList<Card>{virtualCard(kNumber)};
        CardServicesController controller(p.ports(), p.home, kNumber, std::make_unique<ManualTicks>());
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Loading));
        p.server.online = true;
        controller.loadCardServices();
        QCOMPARE(controller.pageState(), int(PageState::Success));
    }

    void revealRunsTheCountdownHereToo()
    {
        Ports p;
        p.home.cards = QList<Card>{virtualCard(kNumber)};
        p.server.standing["POST walletTransaction/cardInquiry"] = okReply({{"amount", 12}, {"currency", "USD"}});
        auto ticks = std::make_unique<ManualTicks>();
        // Taken before the move, since the unique_ptr is null afterwards. The controller owns the
        // ticks from then on, so this pointer is good only while the controller lives.
        ManualTicks *manual = ticks.get();
        CardServicesController controller(p.ports(), p.home, kNumber, std::move(ticks));
        controller.onStart();
        controller.toggleReveal();
        // One toggle both uncovers the card and asks for its balance; the reply's 12 USD appears
        // as 12.00, with the two decimals of a balance.
        QVERIFY(!controller.card()->at(0)->hidden);
        QCOMPARE(controller.card()->at(0)->balance, QStringLiteral("12.00"));
        // Ends the countdown by hand instead of waiting for real time. The card must hide itself
        // again with no second toggle.
        manual->runOut();
        QVERIFY(controller.card()->at(0)->hidden);
    }

    void servicesOpenTheirTargets()
    {
        Ports p;
        p.home.cards = QList<Card>{virtualCard(kNumber)};
        CardServicesController controller(p.ports(), p.home, kNumber, std::make_unique<ManualTicks>());
        controller.onStart();
        // Indexes follow the order of cardServices: 0 is the recharge, 2 the transfer and 3 the
        // statement. A service added or moved there shifts them.
        controller.openService(0);
        QCOMPARE(p.navigator.opened.last(), QStringLiteral("/app/service/details/80002"));
        QCOMPARE(p.navigator.lastParameters.value("processingType").toString(), QStringLiteral("RELOAD"));
        // The recharge target gets the card number as a parameter, while the transfer route below
        // carries it in the path.
        QCOMPARE(p.navigator.lastParameters.value("cardNumber").toString(), kNumber);
        controller.openService(2);
        QCOMPARE(p.navigator.opened.last(), QStringLiteral("/app/cards/transfer/") + kNumber);
        controller.openService(3);
        // The statement service opens no route; it puts up a popup, in which the period is chosen.
        QCOMPARE(p.popups.calls.last(), QStringLiteral("custom"));
    }

    void statementNeedsBothDates()
    {
        Ports p;
        p.home.cards = QList<Card>{virtualCard(kNumber)};
        CardServicesController controller(p.ports(), p.home, kNumber, std::make_unique<ManualTicks>());
        controller.onStart();
        controller.setPickedDate("start", QDate(2026, 3, 1));
        controller.sendStatement();
        // Only the missing end date is marked; the start that was picked keeps a clean field.
        QCOMPARE(controller.period()->toError(), QStringLiteral("This field is required"));
        QVERIFY(controller.period()->fromError().isEmpty());
        // Holds for the whole test and not just for sendStatement: onStart fills this page from
        // the home reply and sends no request of its own.
        QVERIFY(p.server.sent.isEmpty());
    }

    void statementRequest_data()
    {
        QTest::addColumn<bool>("postRefused");
        QTest::addColumn<bool>("patchRefused");
        QTest::addColumn<QString>("shown");
        // The shown column holds the popup's kind and its text joined by a colon, in the form the
        // fake records them.
        QTest::newRow("sent") << false << false
                              << "success:Requested statement sent to email address linked with this virtual card";
        QTest::newRow("creation refused") << true << false << "error:No statement today";
        QTest::newRow("confirmation refused") << false << true << "error:Mail not linked";
    }
    void statementRequest()
    {
        QFETCH(bool, postRefused);
        QFETCH(bool, patchRefused);
        QFETCH(QString, shown);
        Ports p;
        p.home.cards = QList<Card>{virtualCard(kNumber)};
        // A statement takes two requests. The POST creates it and answers with a transactionId,
        // and the PATCH that confirms it has that id in its path, so WT7 here must match the path
        // below.
        p.server.standing["POST walletTransaction"] =
            postRefused ? refusedReply("No statement today") : okReply({{"transactionId", "WT7"}});
        // Set even when the POST is refused, so a missing PATCH is down to the controller stopping
        // and not to the fake lacking an answer.
        p.server.standing["PATCH walletTransaction/WT7"] = patchRefused ? refusedReply("Mail not linked") : okReply();
        CardServicesController controller(p.ports(), p.home, kNumber, std::make_unique<ManualTicks>());
        controller.onStart();
        // The spy has to exist before the pick, as it records only signals sent after it was made.
        QSignalSpy picks(&controller, &CardServicesController::datePickRequested);
        controller.pickStatementDate("start");
        QCOMPARE(picks.count(), 1);
        // The third and fourth arguments bound the picker: from 1 January 2025 up to the fake
        // locale's current day.
        QCOMPARE(picks.at(0).at(2).toDate(), QDate(2025, 1, 1));
        QCOMPARE(picks.at(0).at(3).toDate(), p.locale.day);
        // Stands in for the user's choice in the picker, so both dates reach the controller
        // without any dialog being opened.
        controller.setPickedDate("start", QDate(2026, 3, 1));
        controller.setPickedDate("end", QDate(2026, 3, 9));
        controller.datePickerClosed();
        controller.sendStatement();
        // Compared as a whole, so an extra key fails too. lastBody gives an optional, hence the
        // wrapped expected value. Dates go month first: 1 March 2026 is 03012026.
        QCOMPARE(p.server.lastBody("POST walletTransaction"),
                 std::optional<QJsonObject>(QJsonObject{{"sourceCardNumber", kNumber},
                                                        {"transactionType", "WALLETMINISTATEMENT"},
                                                        {"currency", "USD"},
                                                        {"fromdate", "03012026"},
                                                        {"todate", "03092026"}}));
        // The confirmation may follow only an accepted creation, since a refused one gives no id
        // to confirm.
        QCOMPARE(p.server.calls().contains("PATCH walletTransaction/WT7"), !postRefused);
        if (!postRefused)
            QCOMPARE(p.server.lastBody("PATCH walletTransaction/WT7"), std::optional<QJsonObject>(QJsonObject{{"web", ""}}));
        QCOMPARE(p.popups.calls.last(), shown);
        // The dates stay for the next opening.
        QCOMPARE(controller.period()->fromDate(), QStringLiteral("2026-03-01"));
    }

    void transactionsByDay()
    {
        Ports p;
        // Four transactions over two days, the last one undated. Amounts and types are mixed so
        // that one reply covers direction, sign and the decimals of both currencies.
        p.server.standing["POST switch/vc/transactions"] = okReply(
            {{"transactions", QJsonArray{transaction("2024-03-05T10:00:00", "C", 5, "USD"),
                                         transaction("2024-03-05T09:00:00", "D", -20, "USD"),
                                         transaction("2024-03-04T09:00:00", "D", 15000, "YER"),
                                         transaction(nullptr, "D", 1, "USD")}}});
        CardTransactionsController controller(p.ports(), kNumber);
        QAbstractItemModelTester tester(controller.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Success));
        // Before a period is chosen both dates are sent as null and not left out, and the number
        // goes as a JSON number.
        QCOMPARE(p.server.lastBody("POST switch/vc/transactions"),
                 std::optional<QJsonObject>(QJsonObject{{"number", kNumber.toLongLong()},
                                                        {"fromDate", QJsonValue::Null},
                                                        {"toDate", QJsonValue::Null},
                                                        {"limit", "100"}}));
        CardTransactionRowsModel *rows = controller.rows();
        // Headers and transactions share one flat list: three day headers plus four transactions.
        // Row 0 heads rows 1 and 2, row 3 heads row 4, and row 5 heads row 6.
        QCOMPARE(rows->rowCount(), 7);
        const auto at = [rows](int row, CardTransactionRowsModel::Role role) { return rows->data(rows->index(row), role); };
        QVERIFY(at(0, CardTransactionRowsModel::HeaderRole).toBool());
        QCOMPARE(at(0, CardTransactionRowsModel::CountRole).toInt(), 2);
        QCOMPARE(at(0, CardTransactionRowsModel::DayRole).toString(), QStringLiteral("Tuesday, March 5, 2024"));
        QCOMPARE(at(1, CardTransactionRowsModel::TimeRole).toString(), QStringLiteral("10:00 AM"));
        // The description is translated first, which adds the "tr:" mark, and its slash then
        // becomes a line break, so the title takes two lines.
        QCOMPARE(at(1, CardTransactionRowsModel::TitleRole).toString(), QStringLiteral("tr:Top up/Agent").replace('/', '\n'));
        // The reply's -20 of type D shows without its sign and counts as incoming, while the
        // positive 15000 of the same type in row 4 does not.
        QCOMPARE(at(2, CardTransactionRowsModel::AmountRole).toString(), QStringLiteral("20.000"));
        QVERIFY(at(2, CardTransactionRowsModel::IncomingRole).toBool());
        QCOMPARE(at(4, CardTransactionRowsModel::AmountRole).toString(), QStringLiteral("15,000"));
        QVERIFY(!at(4, CardTransactionRowsModel::IncomingRole).toBool());
        // The undated one falls into today's group.
        QCOMPARE(at(5, CardTransactionRowsModel::DayRole).toString(), QStringLiteral("Tuesday, March 10, 2026"));
        // Although it sits under a dated header, an undated transaction must not show a made-up
        // time.
        QCOMPARE(at(6, CardTransactionRowsModel::TimeRole).toString(), QString());
    }

    void transactionPeriod()
    {
        Ports p;
        p.server.standing["POST switch/vc/transactions"] = okReply({{"transactions", QJsonArray()}});
        // A route that is no number does not stop the request: the number is sent as null, and the
        // empty list in the answer makes the page Empty.
        CardTransactionsController controller(p.ports(), QStringLiteral("not-a-number"));
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Empty));
        QCOMPARE(p.server.lastBody("POST switch/vc/transactions")->value("number"), QJsonValue(QJsonValue::Null));
        // One date only: refused, nothing sent.
        controller.setPickedDate("start", QDate(2026, 3, 9));
        controller.applyStatementPeriod();
        // The single request is the one onStart made; the incomplete period has added none.
        QCOMPARE(p.server.sent.size(), 1);
        // A start after the end goes as it is, month first.
        controller.setPickedDate("end", QDate(2026, 3, 1));
        controller.applyStatementPeriod();
        QCOMPARE(p.server.sent.size(), 2);
        // The start of 9 March goes out as 03092026 and the end of 1 March as 03012026; the
        // controller neither swaps nor refuses them.
        QCOMPARE(p.server.lastBody("POST switch/vc/transactions")->value("fromDate").toString(), QStringLiteral("03092026"));
        QCOMPARE(p.server.lastBody("POST switch/vc/transactions")->value("toDate").toString(), QStringLiteral("03012026"));
    }

    void failedTransactionsShowTheReply()
    {
        Ports p;
        // Queued and not standing, so the refusal answers the first request alone. As a standing
        // reply it would meet the second request too, and the page would stay in Error.
        p.server.queued["POST switch/vc/transactions"].push_back(refusedReply("History is unavailable"));
        CardTransactionsController controller(p.ports(), kNumber);
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Error));
        QCOMPARE(controller.errorText(), QStringLiteral("History is unavailable"));
        // Called while the page is in Error, so despite its name the reload has to ask again in
        // that state as well.
        controller.reloadCardTransactionsIfEmpty();
        // "Try again" asks again; the second answer has no transactions.
        QCOMPARE(p.server.calls().count("POST switch/vc/transactions"), 2);
        QCOMPARE(controller.pageState(), int(PageState::Empty));
    }
};

#include "zivra_test_main.h"
// QTEST_MAIN builds the application object that fits the Qt modules linked in, where the rules
// tests use the variant without a GUI.
QTEST_MAIN(TestCardsServices)
#include "tst_cards_services.moc"
