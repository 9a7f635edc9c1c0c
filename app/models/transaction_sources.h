#pragma once

#include "cardless.h"
#include "remittance.h"
#include "transaction_item.h"

#include <QList>

#include <variant>

namespace zivra {

// The source records of a history row, of the kind its history keeps.
struct TransactionSources {
    std::variant<QList<TransactionItem>, QList<OrvoMoneyTransfer>, QList<CardlessWithdrawal>, QList<HarvestClaim>,
                 QList<PassTransfer>>
        records;
};

} // namespace zivra
