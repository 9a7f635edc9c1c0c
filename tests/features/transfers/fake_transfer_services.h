// The transfer forms' tests' world: the form fakes with the customer's
// accounts, a looked-up customer and the purposes, and helpers.
#pragma once

#include "transfer_fakes.h"

#include "exchange_controller.h"
#include "fakes/core_fakes.h"
#include "history_request.h"
#include "process_kinds.h"

#include <QCoro/QCoroTask>

using namespace zivra;
using namespace zivra::transfers;
using namespace zivra::transfers::fakes;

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

[[maybe_unused]] CurrencyAmount amountOf(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");

// The forms' fakes as the transfer forms' tests start them: three own
// accounts (the third dormant), a looked-up customer with three accounts,
// two purposes.
struct World : FormFakes
{
    World()
    {
        accounts.own = {accountOf(kDaily), accountOf(kDollars),
                        accountOf(QStringLiteral("4020012345SARCUCI004"), QStringLiteral("DORMANT"))};
        accounts.lookupAccounts = {accountOf(QStringLiteral("4020123456USDCUCI002")),
                                   accountOf(QStringLiteral("4020123456YERCUCI001")),
                                   accountOf(QStringLiteral("3010123456YERCUCI007"))};
        accounts.lookupName = QStringLiteral("Khaled Mohammed Saleh"); // the looked-up holder
        Purpose p;
        p.code = QStringLiteral("FAMILY");
        p.description = QStringLiteral("Family support");
        Purpose q;
        q.code = QStringLiteral("OTHER");
        q.description = QStringLiteral("Other");
        lists.purposes = {p, q};
    }

    // The pages' own ports.
    FakeTransferHistory history;
    FakeTransferReceipts receipts;
    FakeTransferPurchases purchases{events};

    TransferPagePorts pagePorts() { return TransferPagePorts{ports(), history, receipts, purchases}; }
};

[[maybe_unused]] ApiResponse replyWithCode(const QString &code, const QString &title = QString())
{
    return FakeTransferPayees::codeReply(code, title);
}

// What a form's amount step was prepared with: from|to|amount text.
[[maybe_unused]] QString preparedStep(const flow::ExchangeController &step)
{
    const auto number = [](const Account &account) {
        return account.id ? account.id->value.value_or(QString()) : QString();
    };
    return QStringList{number(step.fromAccount()), number(step.toAccount()), step.amountText()}.join(QLatin1Char('|'));
}

// The history's GET: no records.
[[maybe_unused]] QCoro::Task<HistoryReply> noHistory(QString, HistoryQuery)
{
    co_return HistoryReply{200, QByteArray(R"({"items": []})")};
}

} // namespace
