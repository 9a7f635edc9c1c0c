// What the transfer forms reach outside themselves, as small ports: compose
// installs the adapters (app/compose/app_transfer_services.cpp), tests
// install fakes (tests/features/transfers/transfer_fakes.h). The ports
// outlive every form.
#pragma once

#include "accounts_cache.h"
#include "api_response.h"
#include "exchange_controller.h"
#include "ports.h"
#include "payee.h"
#include "purposes.h"
#include "transaction_flow_controller.h"
#include "transfer_records.h"
#include "transfer_lookups.h"
#include "transfer_requests.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>

#include <functional>
#include <optional>

namespace zivra::transfers {

// The customer's accounts and those of another customer.
class TransferAccounts
{
public:
    virtual ~TransferAccounts() = default;
    // The demand-deposit accounts; a failed fetch has shown its alert.
    virtual QCoro::Task<AccountsResult> fetchAccounts() = 0;
    // GET "switch/customerTransfer" with "customerNo": its accounts and
    // party; a failure is the failure reply.
    virtual QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber) = 0;
};

// The bank's tables the forms offer. Each is empty (no areas) when it
// cannot be read.
class TransferLists
{
public:
    virtual ~TransferLists() = default;
    virtual QCoro::Task<AreasResponse> fetchCurrencyAreas() = 0;
    virtual QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode) = 0;
    virtual QCoro::Task<QList<BankCode>> fetchBankCodes() = 0;
    virtual QCoro::Task<QList<EnumRepresentation>> fetchPaymentFrequencies() = 0;
};

// The customer's payee groups on the bank's server. A failed transport
// comes back as its failure reply.
class TransferPayees
{
public:
    virtual ~TransferPayees() = default;
    // No type: the groups of every kind; empty on failure.
    virtual QCoro::Task<QList<PayeeGroup>> fetchGroups(std::optional<QString> type) = 0;
    // On success the new id travels in the status's reference number.
    virtual QCoro::Task<ApiResponse> createGroup(PayeeGroup group) = 0;
    // The registration that has a partner bank check the account; the
    // reply's `payee` is the saved payee.
    virtual QCoro::Task<ApiResponse> addPayee(QString groupId, Payee payee) = 0;
    virtual QCoro::Task<ApiResponse> deletePayee(Payee payee) = 0;
};

// The payee questions the forms ask. Each completes when its popup closes.
class PayeePrompts
{
public:
    virtual ~PayeePrompts() = default;
    // The saved payees of a kind (with a bank code, only that bank's) in the
    // favourite sheet; none when there is none or nothing was chosen.
    virtual QCoro::Task<std::optional<Payee>> pickFavourite(QString payeeType, std::optional<QString> bankCode) = 0;
    // The save-to-group prompt offered after a transfer to a typed number.
    virtual QCoro::Task<> askGroupFor(Payee payee) = 0;
};

// An account number read from a QR code.
class AccountScanner
{
public:
    virtual ~AccountScanner() = default;
    // False when the application has no scanner: the form offers none.
    virtual bool available() const = 0;
    // None when the scanner was closed or refused.
    virtual QCoro::Task<std::optional<QString>> scanAccountNumber() = 0;
};

// The one transaction flow.
class TransferFlow
{
public:
    virtual ~TransferFlow() = default;
    // Runs the process; onDone after its success. False when a
    // confirmation is in flight (nothing starts).
    virtual bool start(bool showFavouriteOption, flow::FlowCallback onDone, flow::ProcessPtr process,
                       flow::FlowStartOptions options) = 0;
    // The 4-digit PIN pad; onVerified after an accepted PIN. False when no
    // pad could be shown.
    virtual bool askPin(std::function<void()> onVerified) = 0;
};

// The window the form is on.
class FormWindow
{
public:
    virtual ~FormWindow() = default;
    // Takes the focus off the text field that has it (the on-screen
    // keyboard goes).
    virtual void dismissKeyboard() = 0;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // The error alert whose closing leaves the page.
    virtual void showErrorAndLeave(QString message) = 0;
};

// The customer's language.
class TransferLocale
{
public:
    virtual ~TransferLocale() = default;
    // The key itself when the table has no text for it.
    virtual QString translate(const QString &key) const = 0;
    // "en" or "ar".
    virtual QString languageCode() const = 0;
};

// What every transfer form reaches. Compose owns the ports; they outlive
// the forms.
struct TransferPorts
{
    TransferAccounts &accounts;
    TransferLists &lists;
    TransferPayees &payees;
    PayeePrompts &prompts;
    AccountScanner &scanner;
    TransferFlow &flow;
    // The limits and quotes each form's own amount step asks.
    flow::ExchangeApi &exchange;
    FormWindow &window;
    TransferLocale &locale;
    Popups &popups;
    RefreshEvents &events;
};

// Starts a form's step without waiting for it; the step checks that its
// controller still exists after every wait.
inline void runDetached(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

// The error alert, not waited for.
void showAlert(Popups &popups, const QString &message);

} // namespace zivra::transfers
