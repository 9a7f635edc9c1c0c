// The bank's lookup of another customer's accounts by customer number
// ("switch/customerTransfer"), shared by the transfer forms, the payee
// editor and the gold transfer.
#pragma once

#include "api_response.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zivra {

// Each returned account's id is labelled with the account's nickname, else
// its display text. A failed request gives the failure envelope.
QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber);

// The labelling step alone, for replies read elsewhere.
void labelLookupAccounts(ApiResponse &reply);

} // namespace zivra
