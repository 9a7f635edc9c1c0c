// The application library the render tool's engine loads: the real
// application, pointed at the sandbox the tool started.
#include "application.h"
#include "app_virtual_card_terms.h"

#include "process_kinds.h"
#include "root_app.h"
#include "transaction_flow_controller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include <iostream>

namespace {

QPointer<QObject> &appScope()
{
    static QPointer<QObject> scope;
    return scope;
}

zivra::AccountId accountNumbered(const char *number)
{
    zivra::AccountId id;
    id.value = QString::fromLatin1(number);
    id.displayValue = id.value;
    return id;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    zivra::ServerSettings server;
    server.baseUrls = qEnvironmentVariable("ZIVRA_RENDER_BASE_URLS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    server.certificate = qEnvironmentVariable("ZIVRA_RENDER_CERTIFICATE");
    server.connectivityProbeUrl = qEnvironmentVariable("ZIVRA_RENDER_PROBE_URL");
    if (server.baseUrls.isEmpty()) {
        std::cerr << "ZIVRA_RENDER_BASE_URLS is not set" << std::endl;
        return false;
    }
    // Where the application's root object will live (as the entry places it).
    appScope() = launch->appScope ? static_cast<QObject *>(launch->appScope)
                                  : static_cast<QObject *>(static_cast<QQuickWindow *>(launch->quickWindow));
    return zivra::startApplication(*launch, std::move(server));
}

// For looking at the gold review sheet, which only the gold pages start (and
// they are not in this application yet): a sale of 2.5 grams from the demo
// customer's 21-karat account into its rial account, through the real flow
// controller against the sandbox. The render tool's --gold-review calls it.
extern "C" __attribute__((visibility("default"))) bool zivra_render_gold_review()
{
    QObject *scope = appScope();
    auto *root = scope ? scope->findChild<zivra::RootApp *>() : nullptr;
    if (!root && scope && scope->parent())
        root = scope->parent()->findChild<zivra::RootApp *>();
    auto *flow = root && root->registry() ? root->registry()->find<zivra::flow::TransactionFlowController>() : nullptr;
    if (!flow) {
        std::cerr << "zivra_render: no transaction flow to start" << std::endl;
        return false;
    }
    zivra::ExchangeTransfer sale;
    sale.debitAccount = accountNumbered("101001234521GGI21001");
    sale.creditAccount = accountNumbered("1010012345YERSA01001");
    zivra::CurrencyAmount grams;
    grams.amount = 2.5;
    grams.currency = QStringLiteral("21G");
    sale.amount = grams;
    sale.remarks = QStringLiteral("Gold sale");
    return flow->startTransaction(false, {}, std::make_shared<zivra::flow::GoldTransferProcess>(std::move(sale)));
}

// For looking at the virtual-card terms dialog, which only a card issuance
// asks: the application's own dialog over its assets. --vc-terms calls it.
extern "C" __attribute__((visibility("default"))) bool zivra_render_vc_terms()
{
    QCoro::connect(zivra::AppVirtualCardTerms::instance().showVirtualCardTerms(), qApp, [](bool) {});
    return true;
}
