#pragma once

// Saved beneficiaries and payee groups. Network payees nest their account
// data in "indiaDomesticPayee"; internal and peer-to-peer payees are flat.

#include "currency.h"
#include "identifiers.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace zivra {

struct Payee {
    std::optional<QString> id;
    std::optional<QString> accountName; // decoded, cut before the first "#"
    std::optional<QString> accountNumber;
    bool isShared = false;
    std::optional<QString> nickName;
    QString status = QStringLiteral("ACT");
    std::optional<QString> groupId;
    std::optional<QString> payeeType; // "INTERNAL", "PEERTOPEER", "INDIADOMESTIC" or "DOMESTIC"
    std::optional<QString> creationDate;
    std::optional<QString> bankCode;
    std::optional<CurrencyAmount> amount; // chosen for this payee in a group transfer or gift
    std::optional<AccountId> account;
    std::optional<QString> transferMode;
    std::optional<QString> transferValue;
    std::optional<QString> network;
    bool selected = false;
    // The number came from a trusted source (a shared account link, the
    // save-to-group prompt): no account lookup is needed and it cannot be
    // edited. Only those two set it; never read from the server.
    bool isPreVerified = false;

    // The word payee URLs and reply keys use for a payee type.
    static const QMap<QString, QString> &typePathNames();

    static Payee fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct PayeeGroup {
    std::optional<QString> groupId;
    std::optional<QString> name;
    int pageSize = 20;
    std::optional<QList<Payee>> listPayees;
    bool isSuggested = false; // ready-made relation groups
    bool expanded = false;
    bool selected = false;

    static PayeeGroup fromJson(const QJsonObject &obj);
    static std::optional<QList<PayeeGroup>> listFromJson(const QJsonValue &v);
    static QJsonArray listToJson(const QList<PayeeGroup> &groups);
    QJsonObject toJson() const;
};

// The 13 ready-made relation groups a new group may be named after, in
// offer order; they travel under their Arabic names.
QList<PayeeGroup> defaultRelationGroups();

} // namespace zivra
