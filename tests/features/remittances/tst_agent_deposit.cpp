// The agent-deposit page over fake ports: the options narrowing each
// other, the customer account found by its number, the priced creation,
// the sender step with its success lines, the history's cards and
// receipts.

#include "common/amount_typing_cases.h"
#include "agent_deposit_page_controller.h"
#include "agent_deposit_rules.h"
#include "remittance_fakes.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

namespace {

// Drives the deposit form and its page through server answers built by the helpers at the top.
// load() fills the choices, onAmountStep() also finds the customer account, and continueStep()
// then leads from the account number (step 0) to the amount (1) and the sender (2). The tests read
// the request bodies, popups and receipts back from the shared fakes. A reply has to be queued
// before the call that needs it is waited for, because a key without one gets the failure body.
QJsonArray items(const QStringList &ids)
{
    QJsonArray out;
    for (const QString &id : ids)
        out.append(QJsonObject{{"id", id}, {"name", QJsonObject{{"en", id + " en"}, {"ar", id + " ar"}}}});
    return out;
}

// One currency list serves both directions. "accounts" is left out when empty, which is how the
// answer for an unknown account number looks.
QJsonObject options(const QStringList &services, const QStringList &countries, const QStringList &currencies,
                    const QStringList &parties, const QJsonArray &accounts = {})
{
    QJsonObject body = okBody({{"services", items(services)}, {"countries", items(countries)},
                               {"inCurrencies", items(currencies)}, {"outCurrencies", items(currencies)},
                               {"parties", items(parties)}});
    if (!accounts.isEmpty())
        body.insert("accounts", accounts);
    return body;
}

// The options and the account look-up both GET this path, so a test clears the replies between the
// two.
const QString kCreate = QStringLiteral("switch/agent/deposit/create");

// The sums expected below come from here: an amount of 1000 with the fee of 10 and the commission
// of 5 makes 1,015. The id 951 becomes part of the path that completes the deposit.
QJsonObject deposit(double amount, const QString &reference = QString())
{
    QJsonObject d{{"id", 951},
                  {"customerAccountId", QJsonObject{{"displayValue", "Fuad Saeed Ali"}, {"value", "7001002003YER"}}},
                  {"amount", QJsonObject{{"amount", amount}, {"currency", "YER"}}},
                  {"fee", QJsonObject{{"amount", 10}, {"currency", "YER"}}},
                  {"agentCommission", QJsonObject{{"amount", 5}, {"currency", "YER"}}},
                  {"senderName", "Salem Nasser"},
                  {"date", "2026-12-10T13:00:00"}};
    if (!reference.isEmpty())
        d.insert("reference_id", reference);
    return d;
}

} // namespace

// Each form or page is local to its test and is gone before init() replaces the fakes it refers
// to.
class TestAgentDeposit : public QObject
{
    Q_OBJECT

    std::unique_ptr<RemittanceFakes> fakes;

    // A loaded form: AGD, YE, YER, P01 chosen.
    void load(AgentDepositFormController &form)
    {
        // Services, countries, currencies and parties have two entries each, so choosing the first
        // is a real choice.
        fakes->api.reply("GET", kCreate, options({"AGD", "CSH"}, {"YE", "SA"}, {"YER", "USD"}, {"P01", "P02"}));
        QCoro::waitFor(form.loadOptions());
        QCOMPARE(form.pageState(), int(PageState::Success));
    }

    // The form on its amount step with the customer account found.
    void onAmountStep(AgentDepositFormController &form)
    {
        load(form);
        // Without this the reply left by load() would be served first, and it holds no "accounts",
        // so the account would not be found.
        fakes->api.replies.clear();
        fakes->api.reply("GET", kCreate,
                         options({"AGD"}, {"YE"}, {"YER"}, {"P01"},
                                 QJsonArray{QJsonObject{{"id", "7001002003YER"}, {"name", "Fuad Saeed Ali"}, {"branch", "101"}}}));
        // The number is typed without the currency, while the id the server gives back ends in
        // YER. Later requests must carry that longer id.
        form.setAccountNumber("7001002003");
        QCoro::waitFor(form.continueStep());
        QCOMPARE(form.step(), 1);
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no queued reply or recorded call carries over.
    void init() { fakes = std::make_unique<RemittanceFakes>(); }

    void startSelectsTheFirstOfEach()
    {
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        // The first request has a body, but an empty one, since nothing is chosen yet.
        QCOMPARE(fakes->api.sent.first().data->isEmpty(), true);
        QCOMPARE(form.service(), QString("AGD"));
        QCOMPARE(form.country(), QString("YE"));
        QCOMPARE(form.inCurrency(), QString("YER"));
        QCOMPARE(form.outCurrency(), QString("YER"));
        QCOMPARE(form.party(), QString("P01"));
        QCOMPARE(form.services().first().toMap().value("text").toString(), QString("AGD en"));
    }

    void offlineKeepsLoading()
    {
        // Has to be set before loadOptions(). The page then stays in its loading state instead of
        // turning to an error or an empty page.
        fakes->window.online = false;
        AgentDepositFormController form(fakes->ports(), {});
        QCoro::waitFor(form.loadOptions());
        QCOMPARE(form.pageState(), int(PageState::Loading));
    }

    // Another service asks with that service alone and takes the first of
    // every list the server gives for it; a party asks nothing.
    void choicesRefineTheRest()
    {
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        fakes->api.replies.clear();
        // The answer still lists AGD first, yet CSH has to stay chosen because it was asked for.
        // The country, currencies and party have only the new values, so the old YE, YER and P01
        // must go.
        fakes->api.reply("GET", kCreate, options({"AGD", "CSH"}, {"SA"}, {"SAR"}, {"P11"}));
        // The closure captures by reference and has to live as long as its coroutine. It does,
        // because it is a temporary of this statement and waitFor() returns only when the task has
        // ended.
        QCoro::waitFor([&]() -> QCoro::Task<> {
            AgentDepositChoice given;
            given.service = OptionItem::fromJson(QJsonObject{{"id", "CSH"}});
            co_await form.changeOption(given);
        }());
        // The country, currency and party chosen earlier must not be sent along, or they would
        // narrow the new service's lists.
        QCOMPARE(*fakes->api.sent.last().data, (QJsonObject{{"serviceCode", "CSH"}}));
        QCOMPARE(form.service(), QString("CSH"));
        QCOMPARE(form.country(), QString("SA"));
        QCOMPARE(form.inCurrency(), QString("SAR"));
        QCOMPARE(form.outCurrency(), QString("SAR"));
        QCOMPARE(form.party(), QString("P11"));
        const int sent = fakes->api.sent.size();
        form.chooseParty("P11");
        QCOMPARE(fakes->api.sent.size(), sent);
    }

    void noCustomerAccount()
    {
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        form.setAccountNumber("999");
        fakes->api.replies.clear();
        // A successful answer without "accounts" is what makes the number unknown. The form itself
        // turns that into the error and stays on its first step.
        fakes->api.reply("GET", kCreate, options({"AGD"}, {"YE"}, {"YER"}, {"P01"}));
        QCoro::waitFor(form.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"No account found for this account number"});
        QCOMPARE(form.step(), 0);
        // The look-up sends the typed number together with the choices made so far, unlike a
        // change of service.
        const QJsonObject query = *fakes->api.sent.last().data;
        QCOMPARE(query.value("customerAccountId").toObject().value("value").toString(), QString("999"));
        QCOMPARE(query.value("amount").toObject().value("currency").toString(), QString("YER"));
        QCOMPARE(query.value("partyCode").toString(), QString("P01"));
    }

    // load() sets no account number, so the form stops at its own check and marks the field before
    // any request is made.
    void emptyNumberAsksNothing()
    {
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        const int sent = fakes->api.sent.size();
        QCoro::waitFor(form.continueStep());
        QCOMPARE(fakes->api.sent.size(), sent);
        QCOMPARE(form.errors().at(AgentDepositFormController::AccountNumberError), QString("This field is required"));
    }

    void zeroAmountCreatesNothing()
    {
        AgentDepositFormController form(fakes->ports(), {});
        onAmountStep(form);
        const int sent = fakes->api.sent.size();
        // The text is accepted as typed, but continuing with it neither sends a request nor leaves
        // the step.
        form.setAmountText("0");
        QCoro::waitFor(form.continueStep());
        QCOMPARE(fakes->api.sent.size(), sent);
        QCOMPARE(form.step(), 1);
        // Text that is no number reads as an amount of 0, so callers of amount() need no separate
        // error case.
        form.setAmountText("abc");
        QCOMPARE(form.amount(), 0.0);
    }

    // The words are present at 1.5 and absent at exactly 1. Only their presence is checked, not
    // the wording.
    void amountWords_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("words");
        QTest::newRow("1.5") << "1.5" << true;
        QTest::newRow("1") << "1" << false;
    }
    void amountWords()
    {
        QFETCH(QString, amount);
        QFETCH(bool, words);
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        form.setAmountText(amount);
        QCOMPARE(!form.amountWords().isEmpty(), words);
    }

    // The columns and rows are shared cases. They have to supply "before", "typed" and "kept",
    // which the test below reads by name.
    void amountTyping_data()
    {
        amount_cases::addTypingColumns();
        amount_cases::addTypingRows();
    }
    void amountTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        AgentDepositFormController form(fakes->ports(), {});
        load(form);
        form.setAmountText(before);
        // The new text is set over the earlier one, as when a user edits the field. QTEST then
        // compares what is left with the row's "kept" column.
        form.setAmountText(typed);
        QTEST(form.amountText(), "kept");
    }

    // Create with the choices and the account, then the sender: the
    // success lines, and the form back on its first step with its choices.
    void depositEndToEnd_data()
    {
        // The rows differ only in "externalReferenceId". With it the success text gains the host
        // reference lines, and without it they must be missing altogether.
        QTest::addColumn<QJsonObject>("completed");
        QTest::addColumn<bool>("hostLines");
        QTest::newRow("with reference") << okBody({{"externalReferenceId", "AGD000951"}}, "Done") << true;
        QTest::newRow("without") << okBody({}, "Done") << false;
    }
    void depositEndToEnd()
    {
        QFETCH(QJsonObject, completed);
        QFETCH(bool, hostLines);
        int done = 0;
        AgentDepositFormController form(fakes->ports(), [&done] { ++done; });
        onAmountStep(form);
        // The created deposit comes back under "transaction". Its fee, commission and id feed the
        // subtitles and the next request.
        fakes->api.reply("POST", "switch/agent/deposit", okBody({{"transaction", deposit(1000)}}));
        form.setAmountText("1000");
        QCoro::waitFor(form.continueStep());
        QCOMPARE(form.step(), 2);
        const QJsonObject body = *fakes->api.sent.last().data;
        // The branch code and the holder's name come from the account found, not from anything
        // typed. The amount goes out as the number 1000 with its currency.
        QCOMPARE(body, (QJsonObject{{"serviceCode", "AGD"}, {"countryCode", "YE"}, {"inCurrencyCode", "YER"},
                                    {"amount", QJsonObject{{"amount", 1000}, {"currency", "YER"}}}, {"partyCode", "P01"},
                                    {"branchCode", "101"},
                                    {"customerAccountId", QJsonObject{{"displayValue", "Fuad Saeed Ali"}, {"value", "7001002003YER"}}}}));
        QCOMPARE(form.amountSubtitle(), QString("Amount : 1,000 YER\nFee : 10 YER\nCommission : 5 YER"));
        // 1000 + 10 + 5 = 1,015, so the total includes both the fee and the commission.
        QCOMPARE(form.senderSubtitle(), QString("Total : 1,015 YER"));

        // With the names still empty the last request remains the POST, which shows that no
        // completion was sent.
        QCoro::waitFor(form.continueStep()); // the names are asked first
        QCOMPARE(fakes->api.sent.last().method, QString("POST"));
        const QStringList parts{"Salem", "Nasser", "Ali", "Saleh"};
        // The indexes 0 to 3 become first, second, third and last in the body checked below.
        for (int i = 0; i < 4; ++i)
            form.setSenderPart(i, parts.at(i));
        fakes->api.reply("PUT", "switch/agent/deposit/951", completed);
        QCoro::waitFor(form.continueStep());
        QCOMPARE(*fakes->api.sent.last().data,
                 (QJsonObject{{"senderName", QJsonObject{{"first", "Salem"}, {"second", "Nasser"}, {"third", "Ali"}, {"last", "Saleh"}}}}));
        QCOMPARE(fakes->popups.successes.size(), 1);
        const QString lines = fakes->popups.successes.first().contentProperties.value("text").toString();
        QVERIFY(lines.startsWith("Done\n"));
        QCOMPARE(lines.contains("Host Reference Number\nAGD000951"), hostLines);
        // The success action waits for the popup: the count is still 0 while it is open and turns
        // 1 once its closing task has finished.
        QCOMPARE(done, 0);
        QCoro::waitFor(fakes->popups.successes.first().onClose());
        QCOMPARE(done, 1);
        QCOMPARE(form.step(), 0);
        QCOMPARE(form.service(), QString("AGD"));
        // The reset goes back to the first step but keeps the service and the account number, so
        // another deposit can follow for the same customer.
        QCOMPARE(form.accountNumber(), QString("7001002003"));
    }

    // A refusal shows the server's title and leaves the form on the amount step, where the user
    // can try again.
    void createRefusedStays()
    {
        AgentDepositFormController form(fakes->ports(), {});
        onAmountStep(form);
        fakes->api.reply("POST", "switch/agent/deposit", problemBody("DIGX_X", "Not valid"));
        form.setAmountText("1000");
        QCoro::waitFor(form.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"Not valid"});
        QCOMPARE(form.step(), 1);
    }

    // A card sums what was paid; its receipt shows amount and fee apart and
    // names its document by the reference; none without one.
    void cardsAndReceipts()
    {
        const AgentDeposit listed = AgentDeposit::fromJson(deposit(1000, "AGD000901"));
        // The translator returns each key unchanged, so the expected texts are the keys with their
        // values filled in.
        const QVariantMap card = agentDepositCard(listed, [](const QString &k) { return k; });
        QCOMPARE(card.value("amount").toString(), QString("Amount: 1,015 YER"));
        QCOMPARE(card.value("reference").toString(), QString("Reference Code: AGD000901"));
        AgentDepositPageController page(fakes->ports());
        page.showDepositReceipt(QVariant::fromValue(listed));
        QCOMPARE(fakes->receipts.urls, QStringList{"https://bank.test/digx/v1/switch/harvest/AGD000901"});
        QCOMPARE(fakes->receipts.shown.first().amount->amount.value_or(0), 1000.0);
        QCOMPARE(fakes->receipts.shown.first().fee->amount.value_or(0), 10.0);
        // This deposit has no reference, so there is no document to name. The count stays at the
        // one receipt shown before.
        page.showDepositReceipt(QVariant::fromValue(AgentDeposit::fromJson(deposit(1000))));
        QCOMPARE(fakes->receipts.shown.size(), 1);
    }

    // A finished deposit shows History reloaded; days join across pages.
    void historyAfterDeposit()
    {
        QJsonArray page1;
        for (int i = 0; i < 20; ++i)
            page1.append(deposit(100 + i, QString("AGD%1").arg(i)));
        // The second page is served only when the list asks for more; its single deposit brings
        // the count from 20 to 21.
        fakes->history.pages = {QJsonDocument(page1).toJson(), QJsonDocument(QJsonArray{deposit(5, "AGDX")}).toJson()};
        AgentDepositPageController page(fakes->ports());
        page.setTabIndex(1);
        // Choosing the tab starts the loading without a task to wait on, so the count is polled.
        QTRY_COMPARE(page.history()->recordCount(), 20);
        page.history()->loadMore();
        QTRY_COMPARE(page.history()->recordCount(), 21);
        // The next page is asked from the number of records already held, here 20.
        QVERIFY(fakes->history.queries.last().contains({QStringLiteral("from"), QStringLiteral("20")}));
        // All 21 deposits carry the same date, so the second page has to join the existing group
        // instead of opening another.
        QCOMPARE(page.history()->dayGroups().size(), 1);
        // Back to the form's tab first, or the move to History checked below would prove nothing.
        page.setTabIndex(0);
        // Resetting the form stands for a finished deposit here: the page reacts by showing
        // History and sending the event that names the history to reload.
        page.form()->resetForm();
        QCOMPARE(page.tabIndex(), 1);
        QCOMPARE(fakes->events.sent.first().name(), QString("AgentDepositHistoryController"));
    }
};

#include "zivra_test_main.h"
// No GUI application is needed because popups, receipts and navigation are fakes. The test class
// sits in a .cpp file, so its moc file is included below.
QTEST_GUILESS_MAIN(TestAgentDeposit)
#include "tst_agent_deposit.moc"
