// The transactions report: the statement query by filter, the sort and
// day groups, the latest-reply rule, the export's file names and the
// checks a download passes before anything is written or opened.
#include "accounts_fakes.h"

#include "document_files.h"
#include "date_text.h"
#include "statement_rows_model.h"
#include "transaction_history_controller.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QtTest>

using namespace zivra;
using namespace zivra::accounts;
using namespace zivra::accounts::test;

namespace {

// Builds one transaction as reply JSON, in YER. A negative sequence means the row has no key at
// all, so its reference survives just in the description. An empty date or counterparty leaves
// that field out instead of sending an empty string, which lets tests tell a missing field from a
// blank one.
QJsonObject item(const QString &reference, qint64 sequence, const QString &date, double amount,
                 const QString &type = QStringLiteral("D"), const QString &counterParty = {})
{
    QJsonObject key{{QStringLiteral("transactionReferenceNumber"), reference}};
    if (sequence >= 0)
        key.insert(QStringLiteral("subSequenceNumber"), sequence);
    QJsonObject obj{{QStringLiteral("key"), key},
                    {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("currency"), QStringLiteral("YER")}}},
                    {QStringLiteral("transactionType"), type},
                    {QStringLiteral("description"), QStringLiteral("Row ") + reference}};
    if (!date.isEmpty())
        obj.insert(QStringLiteral("transactionDate"), date);
    if (!counterParty.isEmpty())
        obj.insert(QStringLiteral("counterPartyAccountId"), counterParty);
    // Drops the whole key, not just the sequence number, so a keyless row carries no reference
    // either. This is how sortAndDayGroups and rowWithoutKeyOpensWithoutDocument get their rows.
    if (sequence < 0)
        obj.remove(QStringLiteral("key"));
    return obj;
}

// Wraps the rows in a successful reply under "items". An empty array gives a reply that succeeded
// but found nothing, which is a different case from the failed bodies used further down.
http::Response statement(const QJsonArray &items) { return jsonReply(okBody({{QStringLiteral("items"), items}})); }

const QString kYer = QStringLiteral("1010012345YERSA01001");

// A controller that has already finished its first load against a fake bank. With a known route
// account a test starts with one request sent, one row R1 shown and status Success, so request
// counts in the tests go on from 1. The fake is declared before the controller, so it is destroyed
// after it and the services passed to the controller outlast it.
struct Report
{
    Fake fake;
    std::unique_ptr<TransactionHistoryController> controller;

    explicit Report(const QString &routeAccount = kYer)
    {
        // Accounts and handler are set before the controller is built and started, because the
        // first load needs both: the account list to match the route account and the handler to
        // answer the request.
        fake.accounts = QList<Account>{account(kYer, QStringLiteral("YER")),
                                       account(QStringLiteral("1010012345USDSA01001"), QStringLiteral("USD"))};
        fake.handler = [](const SentRequest &) {
            return statement({item(QStringLiteral("R1"), 5, QStringLiteral("2024-03-14T10:00:00"), 1500)});
        };
        controller = std::make_unique<TransactionHistoryController>(fake.services, routeAccount);
        // Waits for the start-up load to finish, so a test that replaces the handler afterwards
        // affects later requests and not this one.
        QCoro::waitFor(controller->initTransactionReport());
    }
    // The fields of the newest request. It needs at least one request to have been sent, since
    // last() must not be called on an empty list; a Report with an unknown account has none.
    QJsonObject lastQuery() const { return fake.requests.last().data; }
};

} // namespace

class TestStatementReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routeAccountIsSelectedAndLoaded()
    {
        Report r;
        QCOMPARE(r.controller->selectedAccount(), kYer);
        QCOMPARE(r.fake.requests.size(), 1);
        QCOMPARE(r.fake.requests.first().path, QStringLiteral("accounts/demandDeposit/") + kYer + QStringLiteral("/transactions"));
        // Compares the whole object, so the default query must hold these two fields and nothing
        // else: no dates and no amounts, not even empty ones.
        QCOMPARE(r.lastQuery(), (QJsonObject{{QStringLiteral("searchBy"), QStringLiteral("CPR")},
                                             {QStringLiteral("transactionType"), QStringLiteral("A")}}));
        QCOMPARE(r.controller->status(), PageState::Success);
    }

    // An account id from the route that is not in the list selects nothing. There is no fallback
    // to the first account, nothing is requested, and the page ends as Empty instead of staying in
    // Loading.
    void unknownRouteAccountSendsNothing()
    {
        Report r(QStringLiteral("9999"));
        QCOMPARE(r.controller->selectedAccount(), QString());
        QVERIFY(r.fake.requests.isEmpty());
        QCOMPARE(r.controller->status(), PageState::Empty);
    }

    void filterQuery_data()
    {
        QTest::addColumn<int>("amountKind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("fromAmount");
        QTest::addColumn<QJsonValue>("toAmount");
        // A one-sided limit still sends both amounts, with "0" on the open side: greater than 500
        // gives from "500" and to "0", less than 500 the reverse. Amounts travel as strings, so a
        // JSON number 500 would fail the comparison.
        QTest::newRow("greater than") << 4 << "from" << "500" << QJsonValue("500") << QJsonValue("0");
        QTest::newRow("less than") << 3 << "to" << "500" << QJsonValue("0") << QJsonValue("500");
        QTest::newRow("equals") << 1 << "equal" << "75.5" << QJsonValue("75.5") << QJsonValue("75.5");
        // Undefined is what value() returns for a missing field, so this row demands that both
        // amounts be absent. A null QJsonValue would not compare equal to it.
        QTest::newRow("all") << 0 << "" << "" << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined);
    }
    void filterQuery()
    {
        QFETCH(int, amountKind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QJsonValue, fromAmount);
        QFETCH(QJsonValue, toAmount);
        Report r;
        // Goes through the sheet and its confirm action, unlike the tests below that call
        // applyTransactionFilter directly, so the link between the two is covered here.
        r.controller->openFilterSheet();
        r.controller->chooseAmountKind(amountKind);
        if (field == QLatin1String("from"))
            r.controller->setFromAmountText(text);
        else if (field == QLatin1String("to"))
            r.controller->setToAmountText(text);
        else if (field == QLatin1String("equal"))
            r.controller->setEqualAmountText(text);
        r.fake.sheetConfirm();
        // The confirm starts the load without handing back anything to wait on, so the check polls
        // until the second request appears; the first was sent by the Report constructor.
        QTRY_COMPARE(r.fake.requests.size(), 2);
        QCOMPARE(r.lastQuery().value(QStringLiteral("fromAmount")), fromAmount);
        QCOMPARE(r.lastQuery().value(QStringLiteral("toAmount")), toAmount);
    }

    // Typed amounts must not leak into a later query. The range 10 to 20 is sent first, then kind
    // 0 is chosen without clearing the texts, and the third request must carry neither amount.
    void rangeThenAllDropsBothAmounts()
    {
        Report r;
        r.controller->chooseAmountKind(2);
        r.controller->setFromAmountText(QStringLiteral("10"));
        r.controller->setToAmountText(QStringLiteral("20"));
        r.controller->applyTransactionFilter();
        QTRY_COMPARE(r.fake.requests.size(), 2);
        QCOMPARE(r.lastQuery().value(QStringLiteral("fromAmount")).toString(), QStringLiteral("10"));
        QCOMPARE(r.lastQuery().value(QStringLiteral("toAmount")).toString(), QStringLiteral("20"));
        r.controller->chooseAmountKind(0);
        r.controller->applyTransactionFilter();
        QTRY_COMPARE(r.fake.requests.size(), 3);
        // Uses contains() because a field sent as null or as an empty string would be wrong too.
        QVERIFY(!r.lastQuery().contains(QStringLiteral("fromAmount")));
        QVERIFY(!r.lastQuery().contains(QStringLiteral("toAmount")));
    }

    // Choosing another period must discard dates typed for the custom one. Period 3 is sent as SPD
    // with its dates, then period 1 as PMT without them. The choice lists are checked along the
    // way.
    void previousMonthDropsTypedDates()
    {
        Report r;
        // The testers are attached before any choice is made, so they watch the signals the three
        // models emit while selections move, and report a broken model as a test failure.
        QAbstractItemModelTester periods(r.controller->periodModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester types(r.controller->typeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester amounts(r.controller->amountModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Collects every selected number instead of the first, so comparing with a one-element
        // list also proves that the previous choice was cleared.
        const auto chosen = [](const ChoiceListModel *model) {
            QList<int> numbers;
            for (const ChoiceRow &row : model->rows()) {
                if (row.selected)
                    numbers << row.number;
            }
            return numbers;
        };
        QCOMPARE(r.controller->periodModel()->rowCount(), 4);
        QCOMPARE(chosen(r.controller->periodModel()), QList<int>{0});
        QCOMPARE(r.controller->amountModel()->rowCount(), 5);
        r.controller->choosePeriod(3);
        QCOMPARE(chosen(r.controller->periodModel()), QList<int>{3});
        r.controller->setFromDateText(QStringLiteral("2024-01-01"));
        r.controller->setToDateText(QStringLiteral("2024-01-31"));
        r.controller->applyTransactionFilter();
        QTRY_COMPARE(r.fake.requests.size(), 2);
        QCOMPARE(r.lastQuery().value(QStringLiteral("fromDate")).toString(), QStringLiteral("2024-01-01"));
        QCOMPARE(r.lastQuery().value(QStringLiteral("searchBy")).toString(), QStringLiteral("SPD"));
        r.controller->choosePeriod(1);
        r.controller->chooseType(int(TransactionTypes::credit));
        QCOMPARE(chosen(r.controller->periodModel()), QList<int>{1});
        QCOMPARE(chosen(r.controller->typeModel()), QList<int>{int(TransactionTypes::credit)});
        r.controller->applyTransactionFilter();
        QTRY_COMPARE(r.fake.requests.size(), 3);
        // The exact comparison is what proves the dates are gone: a leftover fromDate or toDate
        // would make the objects differ.
        QCOMPARE(r.lastQuery(), (QJsonObject{{QStringLiteral("searchBy"), QStringLiteral("PMT")},
                                             {QStringLiteral("transactionType"), QStringLiteral("C")}}));
        // With the list narrowed to credits of the previous month, the running balance is hidden.
        QVERIFY(!r.controller->showRunningBalance());
    }

    // Period 3 needs both dates and amount kind 2 needs both amounts. Applying with all four blank
    // must send nothing, so the count stays at the 1 from start-up, and must leave the sheet open.
    void requiredFieldsKeepTheSheetOpen()
    {
        Report r;
        r.controller->choosePeriod(3);
        r.controller->chooseAmountKind(2);
        r.controller->applyTransactionFilter();
        QCOMPARE(r.fake.requests.size(), 1);
        const QVariantMap errors = r.controller->fieldErrors();
        // All four errors must be present after a single apply, so validation may not stop at the
        // first blank field.
        for (const char *field : {"fromDate", "toDate", "fromAmount", "toAmount"})
            QCOMPARE(errors.value(QLatin1String(field)).toString(), QStringLiteral("This field is required"));
        QVERIFY(!r.fake.events.contains(QStringLiteral("close:")));
    }

    // Date text is read as year-month-day. Text in another order leaves the criteria without a
    // date instead of guessing one, while a date from the picker is written back in the readable
    // form, so 2 January 2024 becomes 2024-01-02.
    void unreadableDateTextGivesNoDate()
    {
        Report r;
        r.controller->choosePeriod(3);
        r.controller->setFromDateText(QStringLiteral("15/01/2024"));
        QVERIFY(!r.controller->criteria().fromDate);
        r.controller->setPickedDate(QStringLiteral("from"), QDate(2024, 1, 2));
        QCOMPARE(r.controller->fromDateText(), QStringLiteral("2024-01-02"));
    }

    // Six rows, out of order, cover the grouping rules. Within a day the higher sequence number
    // comes first and a keyless row comes last: C (9) before the keyless one, B (7) before A (1),
    // although A has a time of day and B has none.
    void sortAndDayGroups()
    {
        const QList<StatementDay> days = groupStatement(
            *TransactionItem::listFromJson(QJsonArray{
                item(QStringLiteral("A"), 1, QStringLiteral("2024-03-10T09:00:00"), 10),
                item(QStringLiteral("NOKEY"), -1, QStringLiteral("2024-03-12"), 20),
                item(QStringLiteral("C"), 9, QStringLiteral("2024-03-12T08:00:00"), 30),
                item(QStringLiteral("NODATE"), 4, QString(), 40),
                item(QStringLiteral("BADDATE"), 3, QStringLiteral("12/03/2024"), 50),
                item(QStringLiteral("B"), 7, QStringLiteral("2024-03-10"), 60),
            }),
            QDate(2024, 3, 15));
        // Flattens the groups into strings such as "2024-03-10:B,A", so one comparison checks the
        // order of days and of rows together. A row without a key shows as "-".
        QStringList shape;
        for (const StatementDay &day : days) {
            QStringList refs;
            for (const TransactionItem &i : day.items)
                refs << i.key.value_or(TransactionReference()).transactionReferenceNumber.value_or(QStringLiteral("-"));
            shape << formatDate(day.date) + QLatin1Char(':') + refs.join(QLatin1Char(','));
        }
        // The 15 March group comes last although its date is the latest, so groups are not simply
        // newest first. The order here agrees with the highest sequence number in each group: 9,
        // 7, 4.
        QCOMPARE(shape, (QStringList{QStringLiteral("2024-03-12:C,-"), QStringLiteral("2024-03-10:B,A"),
                                     QStringLiteral("2024-03-15:NODATE,BADDATE")}));
    }

    // A row without a running balance (the bank's fee rows) shows none, not
    // a balance of 0; a balance of 0 is shown as one.
    void runningBalanceOnlyWhenSent_data()
    {
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QString>("text");
        // A null value is the signal to leave runningBalance out of the row altogether. The next
        // case sends the object without an amount; both must give empty text.
        QTest::newRow("none") << QJsonValue() << QString();
        QTest::newRow("no amount") << QJsonValue(QJsonObject{{QStringLiteral("currency"), QStringLiteral("YER")}}) << QString();
        QTest::newRow("zero") << QJsonValue(QJsonObject{{QStringLiteral("amount"), 0}, {QStringLiteral("currency"), QStringLiteral("YER")}})
                              << QStringLiteral("0");
        // Decimals depend on the currency: YER is shown without any, so -12500.4 becomes -12,500,
        // while USD gets three, so 1750.5 becomes 1,750.500.
        QTest::newRow("negative, grouped") << QJsonValue(QJsonObject{{QStringLiteral("amount"), -12500.4}, {QStringLiteral("currency"), QStringLiteral("YER")}})
                                           << QStringLiteral("-12,500");
        QTest::newRow("USD") << QJsonValue(QJsonObject{{QStringLiteral("amount"), 1750.5}, {QStringLiteral("currency"), QStringLiteral("USD")}})
                             << QStringLiteral("1,750.500");
    }
    void runningBalanceOnlyWhenSent()
    {
        QFETCH(QJsonValue, balance);
        QFETCH(QString, text);
        QJsonObject row = item(QStringLiteral("F"), 1, QStringLiteral("2024-03-10"), 50);
        if (!balance.isNull())
            row.insert(QStringLiteral("runningBalance"), balance);
        StatementRowsModel model;
        model.setDays(groupStatement(*TransactionItem::listFromJson(QJsonArray{row}), QDate(2024, 3, 15)), {}, {});
        // One transaction makes two model rows: the day heading at index 0 and the transaction at
        // index 1, which is why the balance is read from index 1.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1), StatementRowsModel::BalanceTextRole).toString(), text);
    }

    // Checks the row texts for three currencies in one day. Sequence numbers 3, 2 and 1 fix the
    // order, so after the heading at index 0 the rows are D at 1, U at 2 and G at 3.
    void rowsModelIsSound()
    {
        StatementRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QJsonObject usd = item(QStringLiteral("U"), 2, QStringLiteral("2024-03-10"), 12.5);
        // Replaces the amount object, because item() writes YER into each row it builds.
        usd.insert(QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), 12.5}, {QStringLiteral("currency"), QStringLiteral("USD")}});
        QJsonObject gold = item(QStringLiteral("G"), 1, QStringLiteral("2024-03-10"), 3);
        gold.insert(QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), 3.0}, {QStringLiteral("currency"), QStringLiteral("24G")}});
        const auto items = *TransactionItem::listFromJson(QJsonArray{
            item(QStringLiteral("D"), 3, QStringLiteral("2024-03-10"), -250, QStringLiteral("D"), QStringLiteral("2010012345YERCA01002")),
            usd, gold});
        model.setDays(groupStatement(items, QDate(2024, 3, 15)), {}, {});
        QCOMPARE(model.rowCount(), 4);
        const QModelIndex deposit = model.index(1);
        // A row of type D with a negative amount counts as a credit, and its text drops the sign:
        // -250 is shown as 250. The direction is therefore carried by CreditRole, not by the
        // amount text.
        QCOMPARE(model.data(deposit, StatementRowsModel::CreditRole).toBool(), true);
        QCOMPARE(model.data(deposit, StatementRowsModel::AmountTextRole).toString(), QStringLiteral("250"));
        QCOMPARE(model.data(deposit, StatementRowsModel::UnitRole).toString(), QStringLiteral("YER"));
        QCOMPARE(model.data(model.index(2), StatementRowsModel::AmountTextRole).toString(), QStringLiteral("12.500"));
        QCOMPARE(model.data(model.index(3), StatementRowsModel::UnitRole).toString(), QStringLiteral("24G"));
        QCOMPARE(model.data(model.index(2), StatementRowsModel::CounterPartyRole).toString(), QString());
    }

    // Two loads overlap and the older one answers last. Its reply must be thrown away, or the list
    // would show rows that do not match the chosen filter.
    void latestReplyWins()
    {
        Report r;
        // Delays for the next two requests: the first reply takes 80 and the second 5, so they
        // arrive in reverse order.
        r.fake.delays = {80, 5};
        // The answer depends on the request's own type field, so the unfiltered load gets FIRST
        // and the credit load gets SECOND whatever the order of arrival.
        r.fake.handler = [](const SentRequest &sent) {
            return sent.data.value(QStringLiteral("transactionType")).toString() == QLatin1String("C")
                ? statement({item(QStringLiteral("SECOND"), 1, QStringLiteral("2024-03-10"), 1)})
                : statement({item(QStringLiteral("FIRST"), 1, QStringLiteral("2024-03-10"), 1)});
        };
        r.controller->selectReportAccount(kYer);
        r.controller->chooseType(int(TransactionTypes::credit));
        r.controller->applyTransactionFilter();
        // A fixed wait, longer than both delays, is needed here. Polling for SECOND would succeed
        // as soon as the quick reply came in, before the late FIRST had a chance to overwrite it.
        QTest::qWait(200);
        QCOMPARE(r.controller->rows()->items().size(), 1);
        QCOMPARE(r.controller->rows()->items().first().key->transactionReferenceNumber.value(), QStringLiteral("SECOND"));
    }

    // An empty reply changes the status but leaves the earlier R1 row in the model. The export
    // must still be refused, so it cannot decide by whether the model has rows, and it must refuse
    // before sending anything.
    void emptyReplyKeepsOldRowsAndRefusesExport()
    {
        Report r;
        r.fake.handler = [](const SentRequest &) { return statement({}); };
        QCoro::waitFor(r.controller->loadAccountTransactionsPage());
        QCOMPARE(r.controller->status(), PageState::Empty);
        QCOMPARE(r.controller->rows()->items().size(), 1);
        const int sent = int(r.fake.requests.size());
        QCoro::waitFor(r.controller->runExport(QStringLiteral("pdf")));
        QCOMPARE(r.fake.requests.size(), sent);
        QVERIFY(r.fake.events.contains(QStringLiteral("error:No activity found for this account ID for the specified period.")));
    }

    void failedLoadShowsTheErrorAndRetries_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        // What the request client gives for a dropped connection.
        QTest::newRow("connection error")
            << QJsonObject{{QStringLiteral("status"), -1}, {QStringLiteral("messages"), QJsonArray{QStringLiteral("No internet connection")}}}
            << QStringLiteral("No internet connection");
        // Here the status is an object with a message instead of a number. The title is what the
        // user sees, not the code.
        QTest::newRow("refused by the bank")
            << QJsonObject{{QStringLiteral("status"), QJsonObject{{QStringLiteral("result"), QStringLiteral("FAILED")},
                                                                  {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("DIGX_DOWN")},
                                                                                                          {QStringLiteral("title"), QStringLiteral("Statements are down")}}}}}}
            << QStringLiteral("Statements are down");
    }

    void failedLoadShowsTheErrorAndRetries()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        Report r;
        r.fake.handler = [body](const SentRequest &) { return jsonReply(body); };
        QCoro::waitFor(r.controller->loadAccountTransactionsPage());
        // Not "no transactions": the failure and why.
        QCOMPARE(r.controller->status(), PageState::Error);
        QCOMPARE(r.controller->errorText(), message);
        // "Try again" asks once more and shows the rows.
        r.fake.handler = [](const SentRequest &) {
            return statement({item(QStringLiteral("R2"), 5, QStringLiteral("2024-03-14T10:00:00"), 700)});
        };
        // Counted just before the retry, so the later check proves that trying again sends exactly
        // one request.
        const int sent = int(r.fake.requests.size());
        r.controller->reloadWhenEmpty();
        QTRY_COMPARE(r.controller->status(), PageState::Success);
        QCOMPARE(r.fake.requests.size(), sent + 1);
        QCOMPARE(r.controller->rows()->items().first().key->transactionReferenceNumber.value(), QStringLiteral("R2"));
    }

    // With the device offline, a reply without items says nothing about the account, so the page
    // stays in Loading instead of claiming that there are no transactions.
    void offlineEmptyReplyKeepsLoading()
    {
        Report r;
        r.fake.online = false;
        r.fake.handler = [](const SentRequest &) { return jsonReply(QJsonObject{{QStringLiteral("status"), 0}}); };
        QCoro::waitFor(r.controller->loadAccountTransactionsPage());
        QCOMPARE(r.controller->status(), PageState::Loading);
    }

    void statementFileNames_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("amountKind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 0 << int(TransactionTypes::all) << 0 << "CPR_A";
        // The name joins the filter parts that are set, in the order from date, to date, period
        // code, type code, from amount, to amount. Kind 4 with 100 fills in the open side as 0,
        // which gives the ending 100_0; the plain case has just the two codes.
        QTest::newRow("range") << 3 << int(TransactionTypes::credit) << 4 << "2024-01-01_2024-01-31_SPD_C_100_0";
    }
    void statementFileNames()
    {
        QFETCH(int, period);
        QFETCH(int, type);
        QFETCH(int, amountKind);
        QFETCH(QString, expected);
        Report r;
        r.controller->choosePeriod(period);
        r.controller->chooseType(type);
        r.controller->chooseAmountKind(amountKind);
        // The custom period and kind 4 have required fields, so they are filled in before
        // applying; otherwise the filter would be rejected as in requiredFieldsKeepTheSheetOpen.
        if (period == 3) {
            r.controller->setFromDateText(QStringLiteral("2024-01-01"));
            r.controller->setToDateText(QStringLiteral("2024-01-31"));
            r.controller->setFromAmountText(QStringLiteral("100"));
        }
        r.controller->applyTransactionFilter();
        QCOMPARE(statementCriteriaText(r.controller->criteria()), expected);
    }

    void pdfExportWritesAndOpens()
    {
        Report r;
        r.fake.handler = [](const SentRequest &sent) {
            // The same handler serves the list and the download. Export requests are told apart by
            // their "media" field.
            if (sent.data.contains(QStringLiteral("media")))
                return bytesReply(QByteArrayLiteral("%PDF-1.4 statement"));
            return statement({item(QStringLiteral("R1"), 5, QStringLiteral("2024-03-14"), 1500)});
        };
        QCoro::waitFor(r.controller->runExport(QStringLiteral("pdf")));
        // This refers into the fake's request list, so it is read before the next load adds a
        // request, which could move the elements.
        const SentRequest &sent = r.fake.requests.last();
        QCOMPARE(sent.data.value(QStringLiteral("media")).toString(), QStringLiteral("application/pdf"));
        QCOMPARE(sent.data.value(QStringLiteral("mediaFormat")).toString(), QStringLiteral("pdf"));
        QCOMPARE(sent.replyType, std::optional<http::ReplyType>(http::ReplyType::Bytes));
        const QString path = r.fake.folder.filePath(QStringLiteral("Statement_CPR_A.pdf"));
        QCOMPARE(r.fake.documents->opened, QStringList{path});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("%PDF-1.4 statement"));
        // A statement is private, so the saved file must not be readable by the group or by
        // others. The mask leaves the owner's permissions out of the comparison.
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        // The next list load leaves the export's fields out again.
        QCoro::waitFor(r.controller->loadAccountTransactionsPage());
        QVERIFY(!r.lastQuery().contains(QStringLiteral("media")));
    }

    // Four ways a download can fail: an error reply sent with status 200, a stream that ended
    // without a status code, a body that is not a PDF, and an error status with a plausible body.
    // A message found in the body is shown; otherwise the text is "Unknown error".
    void badDownloadsWriteNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("envelope") << "pdf" << 200 << QByteArray(R"({"message":{"code":"DIGX_X","title":"Statement not ready"}})")
                                  << "Statement not ready";
        QTest::newRow("broken stream") << "csv" << 0 << QByteArray(R"({"status":0,"messages":["Connection closed"]})")
                                       << "Connection closed";
        QTest::newRow("not a pdf") << "pdf" << 200 << QByteArray("<html>error</html>") << "Unknown error";
        QTest::newRow("server error") << "csv" << 500 << QByteArray("a,b\n") << "Unknown error";
    }
    void badDownloadsWriteNothing()
    {
        QFETCH(QString, format);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Report r;
        r.fake.handler = [&](const SentRequest &sent) {
            if (sent.data.contains(QStringLiteral("media"))) {
                http::Response reply = bytesReply(body, {}, status);
                // Status 0 in the table stands for no status code at all, so the optional is
                // cleared instead of holding 0.
                if (status == 0)
                    reply.statusCode.reset();
                return reply;
            }
            return statement({item(QStringLiteral("R1"), 5, QStringLiteral("2024-03-14"), 1500)});
        };
        QCoro::waitFor(r.controller->runExport(format));
        // Hidden files are listed too, so a partly written or temporary file left behind would
        // also fail the test.
        QVERIFY(QDir(r.fake.folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(r.fake.documents->opened.isEmpty());
        QTRY_VERIFY(r.fake.events.contains(QStringLiteral("error:") + message));
    }

    // When no application can open the file, the export still counts as saved: the CSV stays in
    // the folder and the user gets a message about the missing application.
    void noApplicationMessage()
    {
        Report r;
        r.fake.documents->openOutcome = FileOpenResult::NoApplication;
        r.fake.handler = [](const SentRequest &sent) {
            if (sent.data.contains(QStringLiteral("media")))
                return bytesReply(QByteArrayLiteral("a,b\n1,2\n"));
            return statement({item(QStringLiteral("R1"), 5, QStringLiteral("2024-03-14"), 1500)});
        };
        QCoro::waitFor(r.controller->runExport(QStringLiteral("csv")));
        QVERIFY(QFile::exists(r.fake.folder.filePath(QStringLiteral("Statement_CPR_A.csv"))));
        QVERIFY(r.fake.events.contains(QStringLiteral("error:you_dont_have_the_right_app_to_open_this_type_of_link")));
    }

    void rowOpensItsReceipt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("counterParty");
        QTest::addColumn<QString>("beneficiary");
        QTest::addColumn<QString>("sender");
        QTest::newRow("debit") << "D" << 100.0 << "2010012345YERCA01002" << " (2010012345YERCA01002)" << "";
        QTest::newRow("credit") << "C" << 100.0 << "2010012345YERCA01002" << "" << "2010012345YERCA01002";
        QTest::newRow("credit without counterparty") << "C" << 100.0 << "" << "" << "";
        // The sign outranks the type, as in the rows model: a D row of -100 is treated as money
        // received, so the counterparty becomes the sender and there is no beneficiary.
        QTest::newRow("negative deposit is a credit") << "D" << -100.0 << "2010012345YERCA01002" << "" << "2010012345YERCA01002";
    }
    void rowOpensItsReceipt()
    {
        QFETCH(QString, type);
        QFETCH(double, amount);
        QFETCH(QString, counterParty);
        QFETCH(QString, beneficiary);
        QFETCH(QString, sender);
        Report r;
        r.fake.handler = [&](const SentRequest &) {
            return statement({item(QStringLiteral("REF/1 2"), 42, QStringLiteral("2024-03-14T10:30:00"), amount, type, counterParty)});
        };
        // The filter is set so that the receipt's query has something to carry over. The fake
        // ignores it and returns the table's row, which is why debit rows can appear under a
        // credit filter.
        r.controller->choosePeriod(1);
        r.controller->chooseType(int(TransactionTypes::credit));
        r.controller->applyTransactionFilter();
        QTRY_COMPARE(r.controller->status(), PageState::Success);
        // The index counts transactions, not model rows, where 0 would be the day heading.
        r.controller->openTransactionDetails(0);
        QCOMPARE(r.fake.shownReceipts.size(), 1);
        const auto &shown = r.fake.shownReceipts.first();
        QCOMPARE(shown.receipt.beneficiary.value_or(QString()), beneficiary);
        QCOMPARE(shown.receipt.debitAccountId ? shown.receipt.debitAccountId->value.value_or(QString()) : QString(), sender);
        QCOMPARE(shown.receipt.id.value_or(QString()), QStringLiteral("42"));
        QCOMPARE(shown.receipt.referenceId.value_or(QString()), QStringLiteral("REF/1 2"));
        // The reference is percent-encoded as a single path segment: "REF/1 2" becomes
        // REF%2F1%202. An unencoded slash would split it into two segments and point to another
        // address.
        QCOMPARE(shown.url, QStringLiteral("https://bank.test/digx/v1/switch/transaction/REF%2F1%202"));
        // The receipt's document is requested with the filter in force plus the account, so the
        // expected map has one entry more than the list query.
        QCOMPARE(shown.query, (QVariantMap{{QStringLiteral("searchBy"), QStringLiteral("PMT")},
                                           {QStringLiteral("transactionType"), QStringLiteral("C")},
                                           {QStringLiteral("account"), kYer}}));
    }

    void rowWithoutKeyOpensWithoutDocument()
    {
        Report r;
        r.fake.handler = [](const SentRequest &) { return statement({item(QStringLiteral("X"), -1, QStringLiteral("2024-03-14"), 5)}); };
        QCoro::waitFor(r.controller->loadAccountTransactionsPage());
        r.controller->openTransactionDetails(0);
        QCOMPARE(r.fake.shownReceipts.size(), 1);
        // The fallback "?" tells an unset field from an empty one: the id and the reference must
        // be set and empty. With no reference there is no document address either, but the receipt
        // still opens.
        QCOMPARE(r.fake.shownReceipts.first().receipt.id.value_or(QStringLiteral("?")), QString());
        QCOMPARE(r.fake.shownReceipts.first().receipt.referenceId.value_or(QStringLiteral("?")), QString());
        QCOMPARE(r.fake.shownReceipts.first().url, QString());
    }
};

#include "zivra_test_main.h"
// Runs the tests with a core application, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStatementReport)
#include "tst_statement_report.moc"
