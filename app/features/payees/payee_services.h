// What the payee groups and favourites pages need from the rest of the
// application, as small ports: compose installs the adapters
// (app/compose/app_payees.cpp), tests install fakes
// (tests/features/payees/payee_fakes.h). The ports outlive the controllers.
#pragma once

#include "contact_phone.h"
#include "payee_requests.h"

#include "transaction_process.h"
#include "transfer_lookups.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace zivra {
class Clock;
class Popups;
class RefreshEvents;
} // namespace zivra

namespace zivra::payees {

// The bank's server for payees. None raises: a failed transport comes back
// as its failure envelope.
class PayeeServer
{
public:
    virtual ~PayeeServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // No type: every kind of payee.
    virtual QCoro::Task<PayeeGroupsReply> fetchGroups(std::optional<QString> type) = 0;
    // On success the new id travels in the status's reference number.
    virtual QCoro::Task<ApiResponse> createGroup(PayeeGroup group) = 0;
    // Create, then confirm (or read back a domestic partner's account
    // holder); the result's `payee` is the saved payee.
    virtual QCoro::Task<ApiResponse> addPayee(QString groupId, Payee payee) = 0;
    virtual QCoro::Task<ApiResponse> confirmPayee(Payee payee) = 0;
    virtual QCoro::Task<ApiResponse> deletePayee(Payee payee) = 0;
    // The accounts of a customer number (the internal account check).
    virtual QCoro::Task<ApiResponse> lookupAccounts(QString customerNumber) = 0;
    // The partner banks; empty when the table cannot be read.
    virtual QCoro::Task<QList<BankCode>> fetchBanks() = 0;
};

// The payees' own questions. Each completes when its popup closes; closing
// it any other way is "No" (or "").
class PayeeDialogs
{
public:
    virtual ~PayeeDialogs() = default;
    // "Are you sure you want to delete?" answered "Yes".
    virtual QCoro::Task<bool> confirmDelete() = 0;
    // The partner bank's account holder, answered "Yes".
    virtual QCoro::Task<bool> confirmPartnerName(QString accountName) = 0;
    // "Do you want to save this account in:": "existing", "new" or "".
    // Its buttons close it through the controller's answerPrompt().
    virtual QCoro::Task<QString> askSaveChoice(QString accountNumber, QString title, QString message) = 0;
    // The "Groups list" sheet over the controller's chooserGroups; true on
    // "Choose".
    virtual QCoro::Task<bool> showGroupsSheet() = 0;
};

// The payee editor's page.
class PayeeEditorPage
{
public:
    virtual ~PayeeEditorPage() = default;
    // Opens the editor; what it returned when it closed (invalid when it
    // was left or could not open).
    virtual QCoro::Task<QVariant> open() = 0;
    // Closes the editor with its result; nothing when it is not shown.
    virtual void close(const QVariant &result) = 0;
    // Takes the focus off the text field that has it (the on-screen
    // keyboard goes).
    virtual void dismissKeyboard() = 0;
};

// One phone number from the customer's contacts (consent first); none when
// refused, cancelled or without a number.
class PhoneContacts
{
public:
    virtual ~PhoneContacts() = default;
    virtual QCoro::Task<std::optional<flow::ContactPick>> pickPhone() = 0;
};

struct PayeeGroupsPorts
{
    PayeeServer &server;
    Popups &popups;
    PayeeDialogs &dialogs;
    PayeeEditorPage &editor;
    PhoneContacts &contacts;
    RefreshEvents &events;
    Clock &clock;
};

// The bank's server for favourite payments.
class FavoritesServer
{
public:
    virtual ~FavoritesServer() = default;
    virtual bool isOnline() const = 0;
    // Empty when none are stored or the request failed.
    virtual QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites() = 0;
    // The stored bill payment of a favourite.
    virtual QCoro::Task<ApiResponse> fetchBillPayment(QString id) = 0;
};

// Paying a favourite: the transaction flow, the transfer form that fills
// itself from one, and the day it is paid on.
class FavoritePayments
{
public:
    virtual ~FavoritePayments() = default;
    // The flow without its favourite offer; onDone runs after its success.
    // False when the flow refused the start.
    virtual bool start(flow::ProcessPtr process, std::function<void()> onDone) = 0;
    // Opens a transfer form with the favourite as its argument.
    virtual void openForm(const QString &route, const QVariant &argument) = 0;
    // Leaves the favourites page when it is the one shown.
    virtual void leavePage() = 0;
    virtual QDate today() const = 0;
};

struct FavoritesPorts
{
    FavoritesServer &server;
    FavoritePayments &payments;
    Popups &popups;
    RefreshEvents &events;
};

} // namespace zivra::payees
