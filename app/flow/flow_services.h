// What the transaction flow needs from the rest of the application, as
// ports: the application installs adapters, tests install fakes.
#pragma once

#include "account.h"
#include "accounts_cache.h"
#include "api_response.h"
#include "customer_config.h"
#include "receipt.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include "clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace zivra {
// The shared ports (core/ports.h) and the sheet's options (popup_service.h),
// declared only: the flow's users need not see the popup service.
class Popups;
class RefreshEvents;
struct AvatarSheetOptions;
} // namespace zivra

namespace zivra::flow {

// What the client knows of a request that moves money once it ended.
enum class SendOutcome {
    Answered, // the server's answer arrived (a success or a refusal)
    Unknown,  // lost reply, time-out, server error (5xx), cancelled: it may have been done
};

struct FlowReply
{
    QJsonObject body;
    SendOutcome outcome = SendOutcome::Answered;
};

// The bank's server as the processes reach it.
class FlowApi
{
public:
    virtual ~FlowApi() = default;
    // A GET sends `data` as its query, other methods as the JSON body; no
    // data sends no body. The reply body as an object: a transport failure
    // is the failure body {"status": N, "messages": [...]}, a body that is
    // not a JSON object reads as an empty object.
    virtual QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) = 0;
    // The same for a request that moves money: it reaches the server at
    // most once, and the outcome says whether its answer came. The default
    // knows no more than send().
    virtual QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data);
    // The absolute address of a server path (a receipt's download).
    virtual QString address(const QString &path) const = 0;
};

// The customer's demand-deposit accounts (the accounts cache); a failed
// fetch has shown its alert.
using AccountsFetch = AccountsResult;

class FlowAccounts
{
public:
    virtual ~FlowAccounts() = default;
    virtual QCoro::Task<AccountsFetch> fetchAccounts() = 0;
};

// The home dashboard's data: its reload and the customer settings of the
// last home load (none before the first, or without a home: no activation
// offered; no home: a reload does nothing).
class FlowHome
{
public:
    virtual ~FlowHome() = default;
    // A forced reload of the balances, not awaited.
    virtual void reloadHome() = 0;
    // A forced reload without its own loading overlay, awaited.
    virtual QCoro::Task<> loadHome() = 0;
    virtual CustomerConfig customerConfig() const = 0;
};

// The payment PIN pad of the sign-in feature.
class FlowPin
{
public:
    virtual ~FlowPin() = default;
    virtual QUrl pinPadUrl() const = 0;
    // A pad whose verified PIN (or biometric check) calls onVerified; the
    // pad is shown with the object as its "controller" property.
    virtual QObject *createPad(std::function<void()> onVerified, QObject *parent) = 0;
};

// The dormant account's activation prompt.
class FlowActivation
{
public:
    virtual ~FlowActivation() = default;
    virtual QUrl panelUrl() const = 0;
    // The prompt's controller for the account; onActivated runs when the
    // account was activated, onCancelled when the customer gave up.
    virtual QObject *createPanel(const QString &accountNumber, DormantActivateType type, bool allowWeb,
                                 std::function<void()> onActivated, std::function<void()> onCancelled,
                                 QObject *parent) = 0;
};

// A kind's own receipt view.
class FlowReceipts
{
public:
    virtual ~FlowReceipts() = default;
    // Opens the receipt with its download address; onClosed runs when the
    // view closes. False when no receipt view exists (the success dialog
    // shows instead).
    virtual bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) = 0;
};

class FlowClipboard
{
public:
    virtual ~FlowClipboard() = default;
    virtual void copy(const QString &text) = 0;
};

// Page changes the flow asks for.
class FlowNavigator
{
public:
    virtual ~FlowNavigator() = default;
    virtual void open(const QString &path, const QVariantMap &parameters) = 0;
    virtual void back() = 0;
};

// The flow's views over the page: the review sheet, the PIN pad's popup,
// the "reference copied" bar.
class FlowOverlays
{
public:
    virtual ~FlowOverlays() = default;
    // The review sheet; completes when it closes.
    virtual QCoro::Task<QVariant> showSheet(AvatarSheetOptions options) = 0;
    // A view over everything, without a barrier, that a tap outside does not
    // close; onClosed runs once when it goes. False when it could not be
    // shown (onClosed never runs then).
    virtual bool showOverPage(const QUrl &view, const QVariantMap &properties, std::function<void()> onClosed) = 0;
    // A bar at the foot of the window for a while.
    virtual void showBar(const QUrl &view, const QVariantMap &properties, int durationMs) = 0;
};

// What every process step reaches. Compose owns the ports; they outlive
// every process.
struct ProcessServices
{
    FlowApi &api;
    FlowAccounts &accounts;
    FlowReceipts &receipts;
    // The bank's service prefix ("switch/").
    QString servicePrefix = QStringLiteral("switch/");
};

// The flow controller's ports: the processes' and its own. Compose owns
// them; they outlive the controller.
struct FlowServices
{
    ProcessServices process;
    FlowHome &home;
    FlowPin &pin;
    FlowActivation &activation;
    FlowClipboard &clipboard;
    FlowNavigator &navigator;
    FlowOverlays &overlays;
    Popups &popups;
    RefreshEvents &events;
    Clock &clock;
};

// An id as one path segment: reserved characters percent-encoded.
QString pathSegment(const QString &id);

} // namespace zivra::flow
