// The favourite payments page: the saved transfers and bill payments in two
// tabs, and "Pay now", which repeats one through the transaction flow.
#pragma once

#include "payee_requests.h"

#include "base_controller.h"
#include "page_state.h"
#include "transaction_process.h"
#include "transfer_requests.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::payees {

struct FavoritesServices
{
    std::function<QCoro::Task<QList<BillPaymentSubscription>>()> fetchFavorites;
    std::function<QCoro::Task<ApiResponse>(QString id)> fetchBillPayment;
    std::function<bool()> isOnline;
    std::function<void()> showPleaseWait;
    std::function<void()> closePopups;
    std::function<void(QString message)> showError;
    // TransactionFlowController::startTransaction without the favourite
    // offer; false when the flow refused the start.
    std::function<bool(flow::ProcessPtr process, std::function<void()> onDone)> startTransaction;
    std::function<void(QString route, QVariant argument)> openRoute;
    std::function<void()> goBack;
    std::function<QDate()> today;
};

class FavoritesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged FINAL)
    Q_PROPERTY(QVariantList shownFavorites READ shownFavoriteItems NOTIFY shownChanged FINAL)

public:
    explicit FavoritesController(FavoritesServices services, QObject *parent = nullptr);
    ~FavoritesController() override;

    void onStart() override;

    int status() const { return m_status; }
    int selectedTab() const { return m_selectedTab; }
    // Filters the loaded list again; no request.
    void setSelectedTab(int tab);
    const std::optional<QList<BillPaymentSubscription>> &shownFavorites() const { return m_shown; }
    QVariantList shownFavoriteItems() const;

    QCoro::Task<> loadFavorites();
    Q_INVOKABLE void reload() override;
    Q_INVOKABLE void loadIfEmpty();
    void applyFavoritesTab();
    Q_INVOKABLE void payNow(int index);
    QCoro::Task<> payFavorite(BillPaymentSubscription favorite);

    // The requests "Pay now" builds (exposed for tests).
    static TransactionItem billPaymentItem(const BillPaymentSubscription &favorite, const ApiResponse &billReply,
                                           const QDate &today);
    static SelfTransferRequest selfTransferRequest(const BillPaymentSubscription &favorite);

Q_SIGNALS:
    void statusChanged();
    void selectedTabChanged();
    void shownChanged();

private:
    void setStatus(int status);

    FavoritesServices m_services;
    int m_status = PageState::Loading;
    int m_selectedTab = 0;
    std::optional<QList<BillPaymentSubscription>> m_all;
    std::optional<QList<BillPaymentSubscription>> m_shown;
    quint64 m_run = 0;
};

} // namespace zivra::payees
