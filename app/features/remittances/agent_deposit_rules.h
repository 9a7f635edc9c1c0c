// What the agent-deposit pages decide without a request: the create
// request's body, the lines the steps show, a history card and its receipt.
#pragma once

#include "cardless.h"
#include "davel_rules.h"
#include "receipt.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::remittances {

inline constexpr auto kAgentDepositHistoryEvent = "AgentDepositHistoryController";

// The choices a deposit is made with.
struct AgentDepositChoice
{
    std::optional<OptionItem> service;
    std::optional<OptionItem> country;
    std::optional<OptionItem> inCurrency;
    std::optional<OptionItem> outCurrency;
    std::optional<OptionItem> party;
    std::optional<AgentParty> customerAccount;
};

// The create request's body: the codes only when chosen, the amount in
// the deposit currency and the customer account always.
QJsonObject agentDepositCreateBody(const AgentDepositChoice &choice, double amount);

// The options query of the filters given: codes, a zero amount in the
// deposit currency, the typed customer account number.
QJsonObject agentDepositOptionsQuery(const AgentDepositChoice &choice, const std::optional<QString> &accountNumber);

// "Amount : 1000 YER\nFee : 10 YER\nCommission : 5 YER"; empty without a fee.
QString agentDepositPriceLines(const AgentDeposit &deposit, const Translate &tr);
// "Total : 1015 YER"; empty without a fee.
QString agentDepositTotalLine(const AgentDeposit &deposit, const Translate &tr);

// A card: "reference", "amount" (amount, fee and commission together),
// "accountName", "accountNumber", "sender", "opensReceipt".
QVariantMap agentDepositCard(const AgentDeposit &deposit, const Translate &tr);

// The receipt a card opens and its document path under the service prefix
// ("harvest/" + the external reference); none without a reference.
struct AgentDepositReceipt
{
    Receipt receipt;
    QString documentPath;
};
std::optional<AgentDepositReceipt> agentDepositReceipt(const AgentDeposit &deposit, const Translate &tr);

} // namespace zivra::remittances
