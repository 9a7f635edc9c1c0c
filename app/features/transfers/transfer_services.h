// What the transfer forms reach outside themselves, as ports: the
// application fills them with the bank's requests, the popup service and
// the one transaction flow; tests give fakes.
#pragma once

#include "accounts_cache.h"
#include "api_response.h"
#include "exchange_controller.h"
#include "payee.h"
#include "purposes.h"
#include "transaction_flow_controller.h"
#include "transfer_records.h"
#include "transfer_lookups.h"
#include "transfer_requests.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>

namespace zivra {
class Popups;
}

namespace zivra::transfers {

struct TransferServices
{
    std::function<QCoro::Task<AreasResponse>()> fetchCurrencyArea;
    std::function<QCoro::Task<AccountsResult>()> fetchAccounts;
    std::function<QCoro::Task<QList<Purpose>>(QString taskCode)> fetchPurposes;
    // GET "switch/customerTransfer" with "customerNo": its accounts and party.
    std::function<QCoro::Task<ApiResponse>(QString customerNumber)> lookupCustomerAccounts;
    // The saved payees of a kind (with a bank code, only that bank's),
    // offered in the favourite sheet; none when nothing was chosen.
    std::function<QCoro::Task<std::optional<Payee>>(QString payeeType, std::optional<QString> bankCode)>
        pickFavouritePayee;
    // The limits and quotes each form's own amount step asks, and the
    // popups it shows; both outlive the forms.
    std::shared_ptr<flow::ExchangeApi> exchangeApi;
    zivra::Popups *popups = nullptr;
    // The transaction flow's start; false when a confirmation is in flight.
    std::function<bool(bool showFavouriteOption, flow::FlowCallback onDone, flow::ProcessPtr process,
                       flow::FlowStartOptions options)>
        startTransaction;
    // The save-to-group prompt offered after a transfer to a typed number.
    std::function<QCoro::Task<>(Payee payee)> askGroupForPayee;

    // The domestic network: the bank-code table, the payee groups (all
    // kinds without a type), and the payee registration that has the
    // partner bank check an account.
    std::function<QCoro::Task<QList<BankCode>>()> fetchBankCodes;
    std::function<QCoro::Task<QList<PayeeGroup>>(std::optional<QString> type)> fetchPayeeGroups;
    std::function<QCoro::Task<ApiResponse>(PayeeGroup group)> createPayeeGroup;
    std::function<QCoro::Task<ApiResponse>(QString groupId, Payee payee)> addPayeeToGroup;
    std::function<QCoro::Task<ApiResponse>(Payee payee)> deletePayee;
    // An account number read from a QR code; none when closed or refused.
    std::function<QCoro::Task<std::optional<QString>>()> scanAccountNumber;
    // The alert whose closing leaves the page.
    std::function<void(QString message)> showErrorAndLeave;

    std::function<void()> showPleaseWait;
    std::function<void()> closePopups;
    std::function<void(QString message)> showError;
    std::function<void()> dismissKeyboard;
    std::function<QString(QString key)> translate;
    std::function<bool()> isOnline;
};

// Starts a form's step without waiting for it; the step checks that its
// controller still exists after every wait.
inline void runDetached(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

} // namespace zivra::transfers
