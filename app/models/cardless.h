#pragma once

// Cash movements outside the partner networks: cardless withdrawal orders,
// agent deposits and the options of the agent-deposit form.

#include "identifiers.h"
#include "option_item.h"
#include "response_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct PersonName {
    std::optional<QString> first;
    std::optional<QString> second;
    std::optional<QString> third;
    std::optional<QString> last;

    static PersonName fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all four keys
};

struct CardlessWithdrawal {
    std::optional<CurrencyAmount> amount;
    std::optional<QString> receiverPhone;
    std::optional<PersonName> receiverName;
    std::optional<AccountId> debitAccountId;
    std::optional<QString> note;
    // Reply only: never written.
    std::optional<QString> referenceId;
    std::optional<QString> otp; // the code the receiver enters at the ATM
    std::optional<QDateTime> expiryDate;

    static CardlessWithdrawal fromJson(const QJsonObject &obj);
    static std::optional<QList<CardlessWithdrawal>> listFromJson(const QJsonValue &v);
    static QJsonValue listToJson(const std::optional<QList<CardlessWithdrawal>> &list);
    QJsonObject toJson() const;
};

struct AgentDeposit {
    std::optional<qint64> id;
    std::optional<AccountId> customerAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<CurrencyAmount> agentCommission;
    std::optional<QString> senderName;
    std::optional<QDateTime> date;
    std::optional<QString> externalReferenceId;

    static AgentDeposit fromJson(const QJsonObject &obj);
    // A reply text that is not a JSON list gives an empty list.
    static QList<AgentDeposit> listFromJsonText(const QByteArray &text);
    QJsonObject toJson() const;
};

struct AgentParty {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> branch;

    static AgentParty fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct AgentDepositConfig {
    std::optional<ResponseStatus> status;
    std::optional<QList<OptionItem>> services;
    std::optional<QList<OptionItem>> countries;
    std::optional<QList<OptionItem>> inCurrencies;
    std::optional<QList<OptionItem>> outCurrencies;
    std::optional<QList<OptionItem>> parties;
    std::optional<QList<AgentParty>> accounts;

    // A text that is not a JSON object gives an empty configuration.
    static AgentDepositConfig fromJsonText(const QByteArray &text);
    static AgentDepositConfig fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// What the agent-deposit form keeps of a loaded configuration.
struct AgentDepositFormState {
    std::optional<AgentDepositConfig> config;
    std::optional<OptionItem> selectedService;
    std::optional<OptionItem> selectedCountry;
    std::optional<OptionItem> selectedInCurrency;
    std::optional<OptionItem> selectedOutCurrency;
    std::optional<OptionItem> selectedParty;
    bool loaded = false; // page state: loaded, with config as its value
};

// Takes a loaded configuration into the form; offline nothing changes.
// Each non-empty option list selects its first entry.
void applyAgentDepositConfig(AgentDepositFormState &form, const AgentDepositConfig &config, bool networkStatus);

} // namespace zivra
