/*
 * Sends the customer number as the data of a GET request, parses the reply and labels its accounts
 * before handing it back.
 */
#include "customer_lookup.h"

#include "request_operations.h"

namespace zivra {

void labelLookupAccounts(ApiResponse &reply)
{
    if (!reply.accounts)
        return;
    for (Account &account : *reply.accounts) {
        // The label is stored in the id, so an account without one gets an empty id first.
        if (!account.id)
            account.id = AccountId();
        const QString nick = account.accountNickname.value_or(QString());
        // A missing nickname and an empty one are treated alike.
        account.id->label = nick.isEmpty() ? account.id->displayText() : nick;
    }
}

QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject{{QStringLiteral("customerNo"), customerNumber}};
    const http::Response reply = co_await apiRequest(QStringLiteral("switch/customerTransfer"), std::move(options));
    ApiResponse response = ApiResponse::parse(reply.dataText());
    labelLookupAccounts(response);
    co_return response;
}

} // namespace zivra
