// Fake ports of the transfer forms: the customer's accounts, the areas,
// purposes, the customer lookup, the exchange service and the flow's start,
// with a record of what the forms asked of them.
#pragma once

#include "transfer_services.h"

#include "exchange_controller.h"
#include "fakes/core_fakes.h"
#include "history_request.h"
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
    QString lookupName = QStringLiteral("Khaled Mohammed Saleh"); // the looked-up holder
    QStringList errors;
    int waits = 0;
    int closes = 0;
    std::optional<Payee> favourite;
    QStringList pickedKinds; // type|bank code of each favourite sheet
    QStringList exchangeCalls; // the limits type of each amount step prepared
    bool rate = true;
    std::optional<CurrencyAmount> quoteRate; // the quote's "rate"
    std::shared_ptr<flow::ExchangeApi> exchangeApi;
    // The amount steps' own popups (their loading overlay and messages).
    fakes::FakePopups popups;
    // What the flow received.
    std::shared_ptr<flow::TransactionProcess> process;
    flow::FlowStartOptions options;
    bool showFavouriteOption = true;
    flow::FlowCallback onDone;
    QList<Payee> asked;
    // The domestic network.
    QList<BankCode> banks;
    QList<PayeeGroup> groups;
    QList<PayeeGroup> createdGroups;
    std::optional<ApiResponse> createReply;
    QList<std::pair<QString, Payee>> added; // group id, payee
    std::optional<ApiResponse> addReply;
    QList<Payee> deleted;
    QStringList leaveMessages;
};

ApiResponse replyWithCode(const QString &code, const QString &title = QString())
{
    ApiResponse r;
    ResponseStatus status;
    ApiProblem problem;
    problem.code = code;
    if (!title.isEmpty())
        problem.title = title;
    status.message = problem;
    r.status = status;
    return r;
}

QCoro::Task<QList<BankCode>> banksOf(std::shared_ptr<World> w)
{
    co_return w->banks;
}

QCoro::Task<QList<PayeeGroup>> groupsOf(std::shared_ptr<World> w)
{
    co_return w->groups;
}

QCoro::Task<ApiResponse> createGroupOf(std::shared_ptr<World> w, PayeeGroup group)
{
    w->createdGroups << group;
    if (w->createReply)
        co_return *w->createReply;
    ApiResponse r = replyWithCode(QStringLiteral("0"));
    r.status->referenceNumber = QStringLiteral("G-NEW");
    co_return r;
}

// The partner bank knows the account: the registered payee comes back
// with the holder's name.
QCoro::Task<ApiResponse> addPayeeOf(std::shared_ptr<World> w, QString groupId, Payee payee)
{
    w->added << std::make_pair(groupId, payee);
    ApiResponse r = w->addReply ? *w->addReply : replyWithCode(QStringLiteral("0"));
    Payee saved = payee;
    saved.id = QStringLiteral("P-TEMP");
    saved.groupId = groupId;
    if (r.isSuccess())
        saved.accountName = QStringLiteral("Fatima Ahmed Ali");
    r.payee = saved;
    co_return r;
}

QCoro::Task<ApiResponse> deletePayeeOf(std::shared_ptr<World> w, Payee payee)
{
    w->deleted << payee;
    co_return replyWithCode(QStringLiteral("0"));
}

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
    PersonalDetails holder;
    holder.fullName = w->lookupName;
    Party party;
    party.personalDetails = holder;
    r.party = party;
    co_return r;
}

QCoro::Task<std::optional<Payee>> favouriteOf(std::shared_ptr<World> w)
{
    co_return w->favourite;
}

// The bank's limits (none) and quotes: the world's rate (one for one
// without it), or no rate at all.
class WorldExchange final : public flow::ExchangeApi
{
public:
    explicit WorldExchange(World *world) : w(world) {}
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString>,
                                                              std::optional<QString>) override
    {
        w->exchangeCalls << type;
        co_return std::nullopt;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        if (!w->rate) {
            quote->readReply(QJsonObject());
            co_return ApiResponse::parse(QByteArray(R"({"message": {"code": "DIGX_RATE", "title": "No rate"}})"));
        }
        QJsonObject rate{{QStringLiteral("amount"), 1.0}};
        if (w->quoteRate)
            rate = QJsonObject{{QStringLiteral("amount"), w->quoteRate->amount.value_or(1.0)},
                               {QStringLiteral("currency"), w->quoteRate->currency}};
        quote->readReply(QJsonObject{{QStringLiteral("rate"), rate}});
        co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
    }

private:
    World *w;
};

// What a form's amount step was prepared with: from|to|amount text.
[[maybe_unused]] QString preparedStep(const flow::ExchangeController &step)
{
    const auto number = [](const Account &account) {
        return account.id ? account.id->value.value_or(QString()) : QString();
    };
    return QStringList{number(step.fromAccount()), number(step.toAccount()), step.amountText()}.join(QLatin1Char('|'));
}

QCoro::Task<> askOf(std::shared_ptr<World> w, Payee payee)
{
    w->asked << payee;
    co_return;
}

[[maybe_unused]] TransferServices servicesOf(std::shared_ptr<World> w)
{
    TransferServices s;
    s.fetchCurrencyArea = [w] { return areasOf(w); };
    s.fetchAccounts = [w] { return accountsOf(w); };
    s.fetchPurposes = [](QString task) { return purposesOf(task); };
    s.lookupCustomerAccounts = [w](QString number) { return lookupOf(w, number); };
    s.pickFavouritePayee = [w](QString type, std::optional<QString> bank) {
        w->pickedKinds << type + QLatin1Char('|') + bank.value_or(QString());
        return favouriteOf(w);
    };
    if (!w->exchangeApi)
        w->exchangeApi = std::make_shared<WorldExchange>(w.get());
    s.exchangeApi = w->exchangeApi;
    s.popups = &w->popups;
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
    s.fetchBankCodes = [w] { return banksOf(w); };
    s.fetchPayeeGroups = [w](std::optional<QString>) { return groupsOf(w); };
    s.createPayeeGroup = [w](PayeeGroup group) { return createGroupOf(w, std::move(group)); };
    s.addPayeeToGroup = [w](QString groupId, Payee payee) { return addPayeeOf(w, std::move(groupId), std::move(payee)); };
    s.deletePayee = [w](Payee payee) { return deletePayeeOf(w, std::move(payee)); };
    s.showErrorAndLeave = [w](QString message) { w->leaveMessages << message; };
    s.translate = [](QString key) { return key; };
    s.isOnline = [] { return true; };
    return s;
}

// The history's GET: no records.
[[maybe_unused]] QCoro::Task<HistoryReply> noHistory(QString, HistoryQuery)
{
    co_return HistoryReply{200, QByteArray(R"({"items": []})")};
}

} // namespace
