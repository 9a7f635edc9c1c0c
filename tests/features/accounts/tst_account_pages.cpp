// The account details page (activation, openable currencies, nickname,
// failure views) and the currency opening (sources, steps, the request
// and the order of close and reload).
#include "accounts_fakes.h"

#include "account_details_controller.h"
#include "locale_strings.h"
#include "open_currency_account_controller.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace zivra;
using namespace zivra::accounts;
using namespace zivra::accounts::test;

namespace {

// Account numbers are read by position: "101" is the branch, then come seven digits, the currency
// "YER", the four characters "SA01" where the product stands, and "001". productPreview and the
// branch check in fixedCurrencyAndGivenAccount depend on these twenty characters, so a new value
// must keep the layout.
const QString kYer = QStringLiteral("1010012345YERSA01001");
const QString kUsd = QStringLiteral("1010012345USDSA01001");

// Builds the server's reply for one account: the account's own JSON, with the names and the cash
// flag added, inside the envelope that a good reply has. Tests compare against the literals set
// here, so changing a name changes the expected rows too.
http::Response detailsReply(const Account &a)
{
    QJsonObject dto = a.toJson();
    // The nickname is escaped here as the server would send it. The tests expect "Rent & bills",
    // so they fail if the page shows the text without decoding it.
    dto.insert(QStringLiteral("accountNickname"), QStringLiteral("Rent &amp; bills"));
    dto.insert(QStringLiteral("partyName"), QStringLiteral("Salem Ali"));
    // The flag is optional: an account without one sends no key, rather than a false that the page
    // would read as "not cash".
    if (a.isCash)
        dto.insert(QStringLiteral("isCash"), *a.isCash);
    return jsonReply(okBody({{QStringLiteral("demandDepositAccountDTO"), dto}}));
}

// Reads a row through data() and the value role, the path a view takes, so a fault in the role
// handling shows here as well as a wrong value.
QString valueAt(const DetailRowsModel *model, int row)
{
    return model->data(model->index(row), DetailRowsModel::ValueRole).toString();
}

// A customer configuration that differs from the default in the activation channel and in the tesa
// web switch, which is on here so that it does not hold back the tesa case.
CustomerConfig channel(DormantActivateType type)
{
    CustomerConfig c;
    c.dormantActivateType = type;
    c.allowTesaWeb = 1;
    return c;
}

} // namespace

// QTest runs the private slots as tests and pairs a name ending in "_data" with the test of the
// same name, which then runs once for each row. The class has no fields, and the tests that need
// services build their own Fake, so no test depends on what another left behind.
class TestAccountPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An offer needs three things together: the status DORMANT, a cash account and a channel other
    // than none. The first two rows meet all three through different channels, and each of the
    // others breaks a single condition, so a failing row names the condition that was lost.
    void activationOffer_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("offered");
        // The channel travels as an int because the column is declared as int; activationOffer
        // casts it back to the enum.
        QTest::newRow("dormant cash local") << "DORMANT" << true << int(DormantActivateType::local) << true;
        QTest::newRow("dormant cash tesa") << "DORMANT" << true << int(DormantActivateType::tesa) << true;
        QTest::newRow("dormant not cash") << "DORMANT" << false << int(DormantActivateType::local) << false;
        QTest::newRow("dormant, no channel") << "DORMANT" << true << int(DormantActivateType::none) << false;
        QTest::newRow("active") << "ACTIVE" << true << int(DormantActivateType::local) << false;
    }
    void activationOffer()
    {
        QFETCH(QString, status);
        QFETCH(bool, cash);
        QFETCH(int, channel);
        QFETCH(bool, offered);
        // QFETCH declares a local variable named channel, which hides the helper function of that
        // name. The leading "::" reaches the function, and without it the line would not compile.
        QCOMPARE(offersActivation(account(kYer, QStringLiteral("YER"), status, {}, {}, cash),
                                  ::channel(DormantActivateType(channel))),
                 offered);
    }

    // The page joins two sources: the rows come from the server's reply, the openable currencies
    // from the cached account list. The reply's account carries no currency lists of its own, so
    // the offers checked below can come from the cache alone.
    void detailsShowDecodedRowsAndOpenableCurrencies()
    {
        Fake fake;
        const Account shown = account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"));
        // The cached entry allows USD, SAR and EUR and has SAR open already. Taking the open one
        // away leaves USD and EUR, in the order of the allowed list.
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"),
                                               {QStringLiteral("USD"), QStringLiteral("SAR"), QStringLiteral("EUR")},
                                               {QStringLiteral("SAR")})};
        // The handler captures by reference, so the account it answers with must outlive the
        // calls; it is a local of this test and does.
        fake.handler = [&](const SentRequest &sent) {
            Q_ASSERT(sent.path == QStringLiteral("accounts/demandDeposit/") + kYer);
            return detailsReply(shown);
        };
        AccountDetailsController c(fake.services, kYer);
        // waitFor runs an event loop until the coroutine has finished, so the checks after it see
        // the final state and need no polling.
        QCoro::waitFor(c.loadAccountDetails());
        QCOMPARE(c.status(), PageState::Success);
        QCOMPARE(c.nicknameText(), QStringLiteral("Rent & bills"));
        QStringList codes;
        for (const CurrencyInfo &info : c.openableCurrencies())
            codes << info.code;
        QCOMPARE(codes, (QStringList{QStringLiteral("USD"), QStringLiteral("EUR")}));
        // What the view reads: the models' rows.
        QCOMPARE(valueAt(c.basicsModel(), 1), QStringLiteral("Salem Ali"));
        QCOMPARE(valueAt(c.balancesModel(), 0), QStringLiteral("YER 1,000.00"));
        // A zero balance still gets its currency and two decimals; the row is neither blank nor a
        // bare "0".
        QCOMPARE(valueAt(c.balancesModel(), 1), QStringLiteral("YER 0.00"));
        // The model must follow openableCurrencies() row for row: two rows, with EUR at index 1
        // because SAR was dropped between them.
        QCOMPARE(c.openableModel()->rowCount(), 2);
        QCOMPARE(c.openableModel()->data(c.openableModel()->index(1), ChoiceListModel::KeyRole).toString(),
                 QStringLiteral("EUR"));
    }

    // The server's codes for the holding pattern and the status read in
    // the language of the tables.
    void detailsCodesInArabic()
    {
        // The real locale file is read, so the test also fails when a key is missing from it.
        // ZIVRA_SOURCE_DIR must point to the source tree; without it the path does not lead there
        // and the check on opening stops the test.
        QFile file(qEnvironmentVariable("ZIVRA_SOURCE_DIR") + QStringLiteral("/assets/packages/zivra/config/locales/ar.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const LocaleStrings arabic(QStringLiteral("ar"), QJsonDocument::fromJson(file.readAll()).object());
        Fake fake;
        // The translator keeps a reference to the strings object. That object is declared before
        // the fake and so is destroyed after it, which keeps the reference valid for as long as
        // the fake can use it.
        fake.translator = [&arabic](const QString &key) { return arabic.tr(key); };
        Account shown = account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"));
        shown.holdingPattern = QStringLiteral("SINGLE");
        fake.handler = [&](const SentRequest &) { return detailsReply(shown); };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        // Rows are collected by key, so the two checks hold wherever the rows stand in the model.
        QMap<QString, QString> values;
        for (const AccountDetailRow &row : c.detailsModel()->rows())
            values.insert(row.key, row.value);
        QCOMPARE(values.value(QStringLiteral("holdingPattern")), QStringLiteral("فردي"));
        QCOMPARE(values.value(QStringLiteral("status")), QStringLiteral("نشط"));
    }

    // The cache knows another account and not the one shown. The page must still load with Success
    // and offer nothing; it must not borrow EUR from the entry of the other account.
    void noCachedEntryOffersNoCurrency()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kUsd, QStringLiteral("USD"), QStringLiteral("ACTIVE"), {QStringLiteral("EUR")})};
        fake.handler = [](const SentRequest &) { return detailsReply(account(kYer, QStringLiteral("YER"))); };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        QVERIFY(c.openableCurrencies().isEmpty());
        QCOMPARE(c.status(), PageState::Success);
    }

    // Takes one controller through two loads. A refused reply gives Error with the server's own
    // text, even though the HTTP status is 404, and a later good reply without an account gives
    // Empty.
    void failedReplyShowsTheServersMessage()
    {
        Fake fake;
        fake.handler = [](const SentRequest &) { return jsonReply(failedBody(QStringLiteral("DIGX_404"), QStringLiteral("Account not found")), 404); };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        QCOMPARE(c.status(), PageState::Error);
        QCOMPARE(c.errorText(), QStringLiteral("Account not found"));
        // The handler is exchanged between the loads, while the controller stays the same. This
        // shows that a second load replaces the earlier Error state and does not keep it.
        fake.handler = [](const SentRequest &) { return jsonReply(okBody()); };
        QCoro::waitFor(c.loadAccountDetails());
        QCOMPARE(c.status(), PageState::Empty);
    }

    // Saving sends one POST and then updates the shown text locally. An empty name is a valid
    // value that clears the nickname, and a refused save must leave the last saved name in place.
    void nicknameSavedWithoutReload()
    {
        Fake fake;
        const Account shown = account(kYer, QStringLiteral("YER"));
        // Two kinds of request reach this handler, and the path tells them apart: the nickname
        // path gets an empty success, anything else the account's details.
        fake.handler = [&](const SentRequest &sent) {
            if (sent.path == QLatin1String("accountNickname"))
                return jsonReply(okBody());
            return detailsReply(shown);
        };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        QCoro::waitFor(c.runNicknameSave(QString()));
        // This is a reference into the fake's list, so it is read before the next request is sent,
        // as a growing list may move its entries.
        const SentRequest &sent = fake.requests.last();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        // The whole body is compared, so an extra or missing field fails. The empty name must be
        // sent as an empty string, not left out, or the server could not tell that it is to be
        // cleared.
        QCOMPARE(sent.data, (QJsonObject{{QStringLiteral("accountNicknameDTOs"),
                                          QJsonArray{QJsonObject{{QStringLiteral("partyId"), QStringLiteral("P100")},
                                                                 {QStringLiteral("accountNickname"), QString()},
                                                                 {QStringLiteral("accountNumber"), kYer},
                                                                 {QStringLiteral("accountType"), QStringLiteral("CSA")}}}}}));
        // One request for the details and one for the save: a reload after saving would make it
        // three.
        QCOMPARE(fake.requests.size(), 2);
        // An empty nickname is shown as this placeholder text, while nickname() itself stays
        // empty, as the last check of the test relies on.
        QCOMPARE(c.nicknameText(), QStringLiteral("No nikename set for this account"));

        // The refusal comes in the body of the reply, with no HTTP error set here, so the
        // controller has to look at the body to notice it.
        fake.handler = [](const SentRequest &) { return jsonReply(failedBody(QStringLiteral("DIGX_N"), QStringLiteral("Name refused"))); };
        QCoro::waitFor(c.runNicknameSave(QStringLiteral("Bad")));
        QVERIFY(fake.events.contains(QStringLiteral("error:Name refused")));
        // Still the empty name from the first save: "Bad" must not be taken over before the server
        // has accepted it.
        QCOMPARE(c.nickname(), QString());
    }

    // A new selection changes rows in place, so the view keeps its
    // delegates; other keys or another count replace the rows.
    void choiceRowsChangeInPlace()
    {
        ChoiceListModel model;
        // The tester listens to the model's signals and checks its structure at every change. In
        // QtTest mode a broken rule is reported as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies are connected before the first rows are set, so the counts below are totals
        // from the model's start and grow from step to step.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &ChoiceListModel::countChanged);
        // Makes rows from keys: the index is the second field, the label is the key plus " name",
        // and the row at the selected index is marked. Any change in a call below is thus a change
        // of key, count or selection.
        const auto rows = [](const QStringList &keys, int selected) {
            QList<ChoiceRow> out;
            for (int i = 0; i < keys.size(); ++i)
                out.append(ChoiceRow{keys.at(i), i, keys.at(i) + QStringLiteral(" name"), QString(), i == selected});
            return out;
        };
        // Going from no rows to two replaces the contents: one reset and one change of count.
        model.setRows(rows({QStringLiteral("USD"), QStringLiteral("EUR")}, 0));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(counts.size(), 1);
        // Same keys, selection moved from row 0 to row 1. Both rows differ, one losing the mark
        // and one gaining it, so dataChanged comes twice and there is no reset.
        model.setRows(rows({QStringLiteral("USD"), QStringLiteral("EUR")}, 1));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!model.data(model.index(0), ChoiceListModel::SelectedRole).toBool());
        QVERIFY(model.data(model.index(1), ChoiceListModel::SelectedRole).toBool());
        // Setting identical rows must be silent; the total stays at 2.
        model.setRows(rows({QStringLiteral("USD"), QStringLiteral("EUR")}, 1));
        QCOMPARE(changes.size(), 2);
        // A different key at the same position counts as another list, so the rows are reset. The
        // count is still two, so countChanged must not fire, and the key and label read afterwards
        // must be the new ones.
        model.setRows(rows({QStringLiteral("USD"), QStringLiteral("SAR")}, 1));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(model.data(model.index(1), ChoiceListModel::KeyRole).toString(), QStringLiteral("SAR"));
        QCOMPARE(model.data(model.index(1), ChoiceListModel::LabelRole).toString(), QStringLiteral("SAR name"));
        // Clearing is a reset as well, the third, and since the count falls from 2 to 0 it is also
        // the second change of count.
        model.setRows({});
        QCOMPARE(resets.size(), 3);
        QCOMPARE(counts.size(), 2);
        QCOMPARE(model.rowCount(), 0);
    }

    // The details' rows through the model tester; a saved nickname changes
    // its row in place.
    void detailRowsFollowTheAccount()
    {
        Fake fake;
        const Account shown = account(kYer, QStringLiteral("YER"));
        fake.handler = [&](const SentRequest &sent) {
            if (sent.path == QLatin1String("accountNickname"))
                return jsonReply(okBody());
            return detailsReply(shown);
        };
        AccountDetailsController c(fake.services, kYer);
        // The testers are attached while the models are still empty, so filling them on load is
        // checked too, not just the finished state.
        QAbstractItemModelTester basics(c.basicsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester details(c.detailsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester balances(c.balancesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester openable(c.openableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(c.basicsModel()->rowCount(), 0);
        QCoro::waitFor(c.loadAccountDetails());
        // These counts fix how many rows each group of the page has. Adding a row to a group means
        // changing its number here.
        QCOMPARE(c.basicsModel()->rowCount(), 5);
        QCOMPARE(c.detailsModel()->rowCount(), 4);
        QCOMPARE(c.balancesModel()->rowCount(), 5);
        QCOMPARE(c.basicsModel()->roleNames().value(DetailRowsModel::KeyRole), QByteArray("key"));
        QCOMPARE(c.basicsModel()->data(c.basicsModel()->index(0), DetailRowsModel::KeyRole).toString(),
                 QStringLiteral("nickname"));
        QCOMPARE(valueAt(c.basicsModel(), 0), QStringLiteral("Rent & bills"));
        // These spies start after the load, so the resets that filled the model are not counted
        // and the numbers below belong to the save alone.
        QSignalSpy resets(c.basicsModel(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(c.basicsModel(), &QAbstractItemModel::dataChanged);
        QCoro::waitFor(c.runNicknameSave(QStringLiteral("Savings")));
        QCOMPARE(valueAt(c.basicsModel(), 0), QStringLiteral("Savings"));
        QCOMPARE(resets.size(), 0);
        // Exactly one dataChanged, and its first argument, the top left index, is row 0, where the
        // nickname stands. A wider refresh or a reset would make the view rebuild more than that
        // row.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 0);
    }

    // The opening page hands a result back to the details page. Its result decides whether the
    // offers are read again: none leaves them as they were, true refreshes them.
    void currencyPageResultRefreshesOffers()
    {
        Fake fake;
        // Two currencies are allowed and SAR is open, which leaves one offer at the start.
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"),
                                               {QStringLiteral("USD"), QStringLiteral("SAR")}, {QStringLiteral("SAR")})};
        fake.handler = [](const SentRequest &) { return detailsReply(account(kYer, QStringLiteral("YER"))); };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        QCOMPARE(c.openableCurrencies().size(), 1);
        // An invalid QVariant stands for a page closed without a result. The push must still have
        // happened, with the currency in the path and the account in the query, but the offers
        // stay at one.
        fake.pageResult = QVariant();
        QCoro::waitFor(c.runCurrencyOpening(QStringLiteral("USD")));
        QVERIFY(fake.events.contains(QStringLiteral("push:/app/currency/add/USD?account=") + kYer));
        QCOMPARE(c.openableCurrencies().size(), 1);
        // With true the controller pauses for 1000 and then reads the offers again; the step from
        // one to two shows that the list was built anew rather than kept.
        fake.pageResult = true;
        QCoro::waitFor(c.runCurrencyOpening(QStringLiteral("USD")));
        QVERIFY(fake.events.contains(QStringLiteral("sleep:1000")));
        QCOMPARE(c.openableCurrencies().size(), 2);
    }

    // Activation is a round trip through a popup: activateNow() shows the notice and passes the
    // account number and a callback, and the reload starts when the popup calls back.
    void activationReloadsHomeAndAccount()
    {
        Fake fake;
        fake.config = channel(DormantActivateType::local);
        fake.handler = [](const SentRequest &) { return detailsReply(account(kYer, QStringLiteral("YER"), QStringLiteral("DORMANT"))); };
        AccountDetailsController c(fake.services, kYer);
        QCoro::waitFor(c.loadAccountDetails());
        QVERIFY(c.canActivate());
        c.activateNow();
        QVERIFY(fake.events.contains(QStringLiteral("info:Please visit nearest branch to reactivate it!")));
        QCOMPARE(fake.lastPopup.properties.value(QStringLiteral("accountNumber")).toString(), kYer);
        // The callback is checked before it is called, so a popup opened without one gives a test
        // failure at this line.
        QVERIFY(fake.activationDone);
        fake.activationDone();
        // The callback starts the reload without handing back anything to wait for, so the count
        // is polled. The two requests are the first load and the reload.
        QTRY_COMPARE(fake.requests.size(), 2);
        QVERIFY(fake.events.contains(QStringLiteral("loadHome(1,0)")));
    }

    // Covers which accounts may serve as the source. The third account is marked as not cash and
    // is left out of all three results, although it allows USD.
    void sourceFilters()
    {
        const QList<Account> list{
            account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {QStringLiteral("USD")}),
            account(kUsd, QStringLiteral("USD"), QStringLiteral("ACTIVE"), {QStringLiteral("USD"), QStringLiteral("EUR")}, {QStringLiteral("EUR")}),
            account(QStringLiteral("2010012345SARSA01001"), QStringLiteral("SAR"), QStringLiteral("ACTIVE"), {QStringLiteral("USD")}, {}, false),
        };
        // Reduces accounts to their numbers so that lists can be compared; it expects every
        // account to have an id with a value, as the fixtures do.
        const auto numbers = [](const QList<Account> &accounts) {
            QStringList out;
            for (const Account &a : accounts)
                out << a.id->value.value();
            return out;
        };
        // For USD without a product, the USD account is no source even though it allows USD: the
        // new account would have the same currency as the source. Only the YER account is left.
        QCOMPARE(numbers(currencySourcesOf(list, findCurrency(QStringLiteral("USD")), std::nullopt)), QStringList{kYer});
        QCOMPARE(numbers(currencySourcesOf(list, std::nullopt, std::nullopt)), (QStringList{kYer, kUsd}));
        // With a product the same currency is allowed, since the new account differs by its
        // product, so the USD account comes back.
        QCOMPARE(numbers(currencySourcesOf(list, findCurrency(QStringLiteral("USD")), QStringLiteral("PNPL"))), (QStringList{kYer, kUsd}));
    }

    void requestBody()
    {
        // A missing product leaves its key out, while a missing currency is sent as an explicit
        // JSON null. The last of the three checks would fail if the key were dropped.
        QCOMPARE(currencyOpeningBody(findCurrency(QStringLiteral("USD")), std::nullopt),
                 (QJsonObject{{QStringLiteral("currency"), QStringLiteral("USD")}}));
        QCOMPARE(currencyOpeningBody(findCurrency(QStringLiteral("YER")), QStringLiteral("PNPL")),
                 (QJsonObject{{QStringLiteral("currency"), QStringLiteral("YER")}, {QStringLiteral("product"), QStringLiteral("PNPL")}}));
        QCOMPARE(currencyOpeningBody(std::nullopt, std::nullopt), (QJsonObject{{QStringLiteral("currency"), QJsonValue()}}));
    }

    // The road has three steps: 0 for the source, 1 for the currency and 2 for the confirmation.
    // "NONE" fixes no currency, so step 1 is part of the road, and next() refuses to leave a step
    // whose choice has not been made.
    void stepsWithChosenCurrency()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {QStringLiteral("USD"), QStringLiteral("SAR")})};
        OpenCurrencyAccountController c(fake.services, QStringLiteral("NONE"), std::nullopt, std::nullopt);
        QAbstractItemModelTester sources(c.sourcesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester currencies(c.currencyModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(c.loadCurrencyAccountSources());
        QCOMPARE(c.sourcesModel()->rowCount(), 1);
        QCOMPARE(c.sourcesModel()->rows().first().key, kYer);
        // Even a single source is not chosen for the customer, which is why the first next() must
        // fail with the message and stay at step 0.
        QVERIFY(!c.sourcesModel()->rows().first().selected);
        QCOMPARE(c.stepStateOf(0), StepState::Editing);
        QCOMPARE(c.stepStateOf(1), StepState::Indexed);
        c.next();
        QVERIFY(fake.events.contains(QStringLiteral("error:Please select one of your account")));
        QCOMPARE(c.step(), 0);
        c.selectCurrencyAccountSource(kYer);
        QVERIFY(c.sourcesModel()->rows().first().selected);
        c.next();
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.stepStateOf(0), StepState::Complete);
        QVERIFY(c.isStepActive(1) && !c.isStepActive(2));
        // What the step headers read.
        QCOMPARE(c.stepStates(), (QList<int>{StepState::Complete, StepState::Editing, StepState::Indexed}));
        c.next();
        QVERIFY(fake.events.contains(QStringLiteral("error:Please select a currency")));
        c.chooseCurrency(QStringLiteral("SAR"));
        // Collects every marked row, so the check fails when an earlier choice keeps its mark, and
        // not just when SAR lacks one.
        QStringList chosen;
        for (const ChoiceRow &row : c.currencyModel()->rows()) {
            if (row.selected)
                chosen << row.key;
        }
        QCOMPARE(chosen, QStringList{QStringLiteral("SAR")});
        c.next();
        QCOMPARE(c.step(), 2);
        QCOMPARE(c.currencySubtitle(), QStringLiteral("Currency : SAR-Full"));
        // Going back from the confirmation keeps the currency so it can be seen and changed. Going
        // back once more, to the source, clears it, because another source may allow other
        // currencies.
        c.previous();
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.selectedCurrencyCode(), QStringLiteral("SAR"));
        c.previous();
        QCOMPARE(c.step(), 0);
        QCOMPARE(c.selectedCurrencyCode(), QString());
    }

    // The constructor's currency and account shorten the road. Three controllers share one fake
    // here and differ in those arguments alone.
    void fixedCurrencyAndGivenAccount()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {QStringLiteral("USD")})};
        OpenCurrencyAccountController fixed(fake.services, QStringLiteral("USD"), std::nullopt, std::nullopt);
        QCoro::waitFor(fixed.loadCurrencyAccountSources());
        fixed.selectCurrencyAccountSource(kYer);
        // With a fixed currency there is nothing to choose in step 1, so next() goes from 0 to 2
        // and previous() from 2 to 0. Unlike a chosen currency, the fixed one survives the way
        // back.
        fixed.next();
        QCOMPARE(fixed.step(), 2);
        QVERIFY(fixed.showPrevious());
        fixed.previous();
        QCOMPARE(fixed.step(), 0);
        QCOMPARE(fixed.selectedCurrencyCode(), QStringLiteral("USD"));

        // When the account is given too, loading the sources leads straight to the confirmation,
        // and there is no earlier step to go back to. The branch is the first three characters of
        // the source's number.
        OpenCurrencyAccountController given(fake.services, QStringLiteral("USD"), std::nullopt, kYer);
        QCoro::waitFor(given.loadCurrencyAccountSources());
        QCOMPARE(given.step(), 2);
        QVERIFY(!given.showPrevious());
        QCOMPARE(given.previewBranch(), QStringLiteral("101"));

        // An account that is not among the sources is not an error: the road starts at step 0, as
        // if none had been given.
        OpenCurrencyAccountController unknown(fake.services, QStringLiteral("USD"), std::nullopt, QStringLiteral("nope"));
        QCoro::waitFor(unknown.loadCurrencyAccountSources());
        QCOMPARE(unknown.step(), 0);
    }

    // The preview derives the new number from the source's. From 1010012345YERSA01001, with YER
    // and PNPL, the branch, digits and suffix stay and "SA01" becomes "PNPL", giving
    // 1010012345YERPNPL001.
    void productPreview()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {QStringLiteral("YER")}),
                                       account(QStringLiteral("101YER"), QStringLiteral("USD"), QStringLiteral("ACTIVE"), {QStringLiteral("YER")})};
        OpenCurrencyAccountController c(fake.services, QStringLiteral("YER"), QStringLiteral("PNPL"), std::nullopt);
        QCoro::waitFor(c.loadCurrencyAccountSources());
        c.selectCurrencyAccountSource(kYer);
        QCOMPARE(c.newAccountId()->value.value(), QStringLiteral("1010012345YERPNPL001"));
        QCOMPARE(c.previewProduct(), QStringLiteral("PNPL"));
        // A number of six characters is too short to take apart by position, so product and branch
        // are both empty rather than cut from the wrong places.
        c.selectCurrencyAccountSource(QStringLiteral("101YER"));
        QCOMPARE(c.previewProduct(), QString());
        QCOMPARE(c.previewBranch(), QString());
    }

    // The single account is in USD already, so it cannot be the source for USD without a product
    // and the list is empty. The page closes exactly once, and the alert is the last event, so it
    // comes after the close and stays visible.
    void noSourceClosesWithTheAlert()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kUsd, QStringLiteral("USD"), QStringLiteral("ACTIVE"), {QStringLiteral("USD")})};
        OpenCurrencyAccountController c(fake.services, QStringLiteral("USD"), std::nullopt, std::nullopt);
        QCoro::waitFor(c.loadCurrencyAccountSources());
        QCOMPARE(fake.events.filter(QStringLiteral("closePage")).size(), 1);
        QVERIFY(fake.events.last().startsWith(QStringLiteral("error:There are no new account branch")));
    }

    // The expected lists hold the complete order of events. Gold closes the page and then reloads
    // the home; another currency reloads first and shows the message afterwards.
    void openingOrder_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("gold closes first") << "21G" << QStringList{"success:Opened", "sleep:500", "closePage:true", "loadHome(1,1)"};
        QTest::newRow("other reloads first") << "USD" << QStringList{"loadHome(1,1)", "success:Opened", "sleep:500", "closePage:true"};
    }
    void openingOrder()
    {
        QFETCH(QString, currency);
        QFETCH(QStringList, order);
        Fake fake;
        // The currency under test is the one the source allows, so both rows pass the source
        // filter and the given account leads to step 2.
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {currency})};
        // The message has spaces around it; the expected event is "success:Opened", so the text
        // must be trimmed before it is shown.
        fake.handler = [](const SentRequest &) { return jsonReply(okBody({}, QStringLiteral("  Opened "))); };
        OpenCurrencyAccountController c(fake.services, currency, std::nullopt, kYer);
        QCoro::waitFor(c.loadCurrencyAccountSources());
        QCOMPARE(c.step(), 2);
        // Events from loading the sources are dropped here, so the list compared at the end holds
        // what openCurrency() did and nothing else.
        fake.events.clear();
        QCoro::waitFor(c.openCurrency());
        const SentRequest &sent = fake.requests.last();
        QCOMPARE(sent.method, QStringLiteral("PATCH"));
        QCOMPARE(sent.path, QStringLiteral("switch/activateCurrency/") + kYer);
        QCOMPARE(sent.data, (QJsonObject{{QStringLiteral("currency"), currency}}));
        // The "wait" entries are taken out, as the test is about the order of message, close and
        // reload and not about when waiting was shown.
        fake.events.removeAll(QStringLiteral("wait"));
        QCOMPARE(fake.events, order);
    }

    // After a refusal the page stays open at the confirmation, with the server's text shown, so
    // that the customer can try again without going through the steps once more.
    void refusedOpeningStays()
    {
        Fake fake;
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER"), QStringLiteral("ACTIVE"), {QStringLiteral("USD")})};
        fake.handler = [](const SentRequest &) { return jsonReply(failedBody(QStringLiteral("DIGX_C"), QStringLiteral("Not allowed now"))); };
        OpenCurrencyAccountController c(fake.services, QStringLiteral("USD"), std::nullopt, kYer);
        QCoro::waitFor(c.loadCurrencyAccountSources());
        QCoro::waitFor(c.openCurrency());
        QVERIFY(fake.events.contains(QStringLiteral("error:Not allowed now")));
        QVERIFY(fake.events.filter(QStringLiteral("closePage")).isEmpty());
        QCOMPARE(c.step(), 2);
    }
};

#include "zivra_test_main.h"
// The tests run without a window, so whatever they touch must work without a GUI application. The
// moc include below is needed because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestAccountPages)
#include "tst_account_pages.moc"
