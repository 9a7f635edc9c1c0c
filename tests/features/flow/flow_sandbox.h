// What the flow's sandbox tests share: accounts by number, a self transfer
// between two of the customer's accounts, and the flow controller over the
// application's own ports (API client, accounts cache, popups on a test
// overlay, the refresh bus) with fakes where a case watches or acts (PIN
// pad, activation prompt, clipboard, clock, receipt viewer, home).
#pragma once

#include "flow_fakes.h"

// app_ports.h holds a router pointer: the router whole before it.
#include "state/router.h"

#include "app_accounts_cache.h"
#include "app_flow_services.h"
#include "app_ports.h"
#include "kit_palette.h"
#include "popup_service.h"
#include "process_kinds.h"
#include "transaction_flow_controller.h"

#include "state/overlay.h"

#include <QTest>

#include <memory>

namespace zivra::flow::test {

inline AccountId accountId(const QString &number)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    return id;
}

inline CurrencyAmount yer(double amount)
{
    CurrencyAmount a;
    a.amount = amount;
    a.currency = QStringLiteral("YER");
    return a;
}

inline SelfTransferRequest ownTransfer(const QString &debit, const QString &credit, double amount, const QString &remarks)
{
    SelfTransferRequest request;
    request.debitAccountId = accountId(debit);
    request.creditAccountId = accountId(credit);
    request.amount = yer(amount);
    request.remarks = remarks;
    return request;
}

// The test class derives from it: setUpFlow() in init(), tearDownFlow() in
// cleanup().
class SandboxFlowFixture
{
protected:
    std::unique_ptr<state::Overlay> overlay;
    std::unique_ptr<KitPalette> theme;
    AppRefreshEvents popupEvents; // the application's bus, as the window's popups hear it
    std::unique_ptr<PopupService> popups;
    std::shared_ptr<AppFlowPorts> app;
    std::unique_ptr<AppPopups> popupsPort;
    std::unique_ptr<AppRefreshEvents> events;
    std::shared_ptr<FakePin> pin;
    std::shared_ptr<FakeHome> fakeHome;
    std::shared_ptr<FakeActivation> activation;
    std::shared_ptr<FakeClipboard> clipboard;
    std::shared_ptr<InstantClock> clock;
    std::shared_ptr<FakeReceipts> receipts;
    std::unique_ptr<TransactionFlowController> flow;
    QList<ApiResponse> done;
    QList<ApiResponse> failed;

    // `home`: the dashboard the flow reloads (the fake's when none); it
    // outlives the flow.
    void setUpFlow(FlowHome *home = nullptr)
    {
        forgetCachedAccounts();
        overlay = std::make_unique<state::Overlay>();
        theme = std::make_unique<KitPalette>(nullptr);
        popups = std::make_unique<PopupService>(overlay.get(), QUrl("qrc:/d.qml"), QUrl("qrc:/s.qml"), theme.get(),
                                                   popupEvents);
        PopupService::setInstance(popups.get());
        app = appFlowPorts(nullptr, nullptr);
        popupsPort = std::make_unique<AppPopups>();
        events = std::make_unique<AppRefreshEvents>();
        pin = std::make_shared<FakePin>();
        fakeHome = std::make_shared<FakeHome>();
        activation = std::make_shared<FakeActivation>();
        clipboard = std::make_shared<FakeClipboard>();
        clock = std::make_shared<InstantClock>();
        receipts = std::make_shared<FakeReceipts>();
        flow = std::make_unique<TransactionFlowController>(
            FlowServices{{*app->api, *app->accounts, *receipts}, home ? *home : *fakeHome, *pin, *activation, *clipboard,
                         *app->navigator, *app->overlays, *popupsPort, *events, *clock});
        done.clear();
        failed.clear();
    }

    void tearDownFlow()
    {
        flow.reset();
        PopupService::setInstance(nullptr);
        popups.reset();
        overlay.reset();
    }

    state::OverlayEntry *top() const { return overlay->entries().isEmpty() ? nullptr : overlay->entries().last(); }
    QString topKind() const { return top() ? top()->properties().value(QStringLiteral("kind")).toString() : QString(); }
    QString topMessage() const
    {
        return top() ? top()->properties().value(QStringLiteral("message")).toString() : QString();
    }
    bool waitForKind(const QString &kind, int waitMs)
    {
        return QTest::qWaitFor([&] { return topKind() == kind; }, waitMs);
    }
    // A run whose ending lands in `done` or `failed`.
    bool start(ProcessPtr process, FlowStartOptions options = {})
    {
        if (!options.onFail)
            options.onFail = [this](const ApiResponse &r) { failed.append(r); };
        return flow->startTransaction(false, [this](const ApiResponse &r) { done.append(r); }, std::move(process),
                                      std::move(options));
    }
};

} // namespace zivra::flow::test
