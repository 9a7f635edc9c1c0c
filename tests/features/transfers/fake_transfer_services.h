// Fake ports of the transfer forms: the customer's accounts, the areas,
// purposes, the customer lookup, the exchange service and the flow's start,
// with a record of what the forms asked of them.
#pragma once

#include "transfer_services.h"

#include "process_kinds.h"

#include <QCoro/QCoroTask>

using namespace zivra;
using namespace zivra::transfers;

namespace {

Account accountOf(const QString &number, const QString &status = QStringLiteral("ACTIVE"),
                  QList<AccountService> services = {AccountService::it})
{
    Account a;
    AccountId id;
    id.value = number;
    id.displayValue = number;
    a.id = id;
    a.status = status;
    a.isCash = true;
    a.isCashOut = true;
    a.availableServices = services;
    return a;
}

CurrencyAmount amountOf(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");

struct World
{
    QList<Account> accounts{accountOf(kDaily), accountOf(kDollars),
                            accountOf(QStringLiteral("4020012345SARCUCI004"), QStringLiteral("DORMANT"))};
    std::optional<QList<ExchangeArea>> areas;
    QStringList lookups;
    QList<Account> lookupAccounts{accountOf(QStringLiteral("4020123456USDCUCI002")),
                                  accountOf(QStringLiteral("4020123456YERCUCI001")),
                                  accountOf(QStringLiteral("3010123456YERCUCI007"))};
    QStringList errors;
    int waits = 0;
    int closes = 0;
    std::optional<Payee> favourite;
    QStringList exchangeCalls; // from|to|limits|initial
    bool rate = true;
    std::optional<CurrencyAmount> quoteRate; // the quote's "rate"
    flow::ExchangeOptions lastOptions;
    // What the flow received.
    std::shared_ptr<flow::TransactionProcess> process;
    flow::FlowStartOptions options;
    bool showFavouriteOption = true;
    flow::FlowCallback onDone;
    QList<Payee> asked;
};

QCoro::Task<AreasResponse> areasOf(std::shared_ptr<World> w)
{
    AreasResponse r;
    r.areas = w->areas;
    co_return r;
}

QCoro::Task<AccountsResult> accountsOf(std::shared_ptr<World> w)
{
    co_return AccountsResult{w->accounts, std::nullopt};
}

QCoro::Task<QList<Purpose>> purposesOf(QString)
{
    Purpose p;
    p.code = QStringLiteral("FAMILY");
    p.description = QStringLiteral("Family support");
    Purpose q;
    q.code = QStringLiteral("OTHER");
    q.description = QStringLiteral("Other");
    co_return QList<Purpose>{p, q};
}

QCoro::Task<ApiResponse> lookupOf(std::shared_ptr<World> w, QString number)
{
    w->lookups << number;
    ApiResponse r;
    r.accounts = w->lookupAccounts;
    co_return r;
}

QCoro::Task<std::optional<Payee>> favouriteOf(std::shared_ptr<World> w)
{
    co_return w->favourite;
}

QCoro::Task<std::optional<double>> exchangeOf(std::shared_ptr<World> w, QuoteHandler onChange, Account from, Account to,
                                              QString limits, flow::ExchangeOptions options)
{
    const std::optional<CurrencyAmount> initial = options.initialAmount;
    w->exchangeCalls << QStringList{*from.id->value, *to.id->value, limits,
                                    initial ? QString::number(initial->amount.value_or(0)) : QString()}
                            .join(QLatin1Char('|'));
    w->lastOptions = options;
    if (!w->rate)
        co_return std::nullopt;
    auto quote = std::make_shared<ExchangeRate>();
    quote->amountRate = w->quoteRate;
    quote->amount = initial ? *initial : amountOf(1000, accountCurrency(*to.id));
    quote->debitAccountId = from.id;
    quote->creditAccountId = to.id;
    onChange(quote);
    co_return 1.0;
}

QCoro::Task<> askOf(std::shared_ptr<World> w, Payee payee)
{
    w->asked << payee;
    co_return;
}

TransferServices servicesOf(std::shared_ptr<World> w)
{
    TransferServices s;
    s.fetchCurrencyArea = [w] { return areasOf(w); };
    s.fetchAccounts = [w] { return accountsOf(w); };
    s.fetchPurposes = [](QString task) { return purposesOf(task); };
    s.lookupCustomerAccounts = [w](QString number) { return lookupOf(w, number); };
    s.pickFavouritePayee = [w](QString) { return favouriteOf(w); };
    s.prepareExchange = [w](QuoteHandler onChange, Account from, Account to, QString limits,
                            flow::ExchangeOptions options) {
        return exchangeOf(w, std::move(onChange), std::move(from), std::move(to), std::move(limits), std::move(options));
    };
    s.startTransaction = [w](bool showFavourite, flow::FlowCallback onDone, flow::ProcessPtr process,
                             flow::FlowStartOptions options) {
        w->showFavouriteOption = showFavourite;
        w->onDone = std::move(onDone);
        w->process = std::move(process);
        w->options = std::move(options);
        return true;
    };
    s.askGroupForPayee = [w](Payee payee) { return askOf(w, std::move(payee)); };
    s.showPleaseWait = [w] { ++w->waits; };
    s.closePopups = [w] { ++w->closes; };
    s.showError = [w](QString message) { w->errors << message; };
    s.translate = [](QString key) { return key; };
    s.isOnline = [] { return true; };
    return s;
}

} // namespace
