// The favourite payments page: the saved transfers and bill payments in two
// tabs, and "Pay now", which repeats one through the transaction flow.
#pragma once

#include "favorites_model.h"
#include "payee_services.h"

#include "base_controller.h"
#include "page_state.h"
#include "transaction_process.h"
#include "transfer_requests.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

class FavoritesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged FINAL)
    Q_PROPERTY(zivra::payees::FavoritesModel *shownFavorites READ shownFavoritesModel CONSTANT FINAL)

public:
    explicit FavoritesController(FavoritesPorts ports, QObject *parent = nullptr);
    ~FavoritesController() override;

    void onStart() override;

    int status() const { return m_status; }
    int selectedTab() const { return m_selectedTab; }
    // Filters the loaded list again; no request.
    void setSelectedTab(int tab);
    const std::optional<QList<BillPaymentSubscription>> &shownFavorites() const { return m_shown; }
    // The cards of the shown tab, in its order.
    QList<FavoriteCard> shownFavoriteItems() const;
    FavoritesModel *shownFavoritesModel() const { return m_shownModel; }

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

    FavoritesPorts m_ports;
    int m_status = PageState::Loading;
    int m_selectedTab = 0;
    std::optional<QList<BillPaymentSubscription>> m_all;
    std::optional<QList<BillPaymentSubscription>> m_shown;
    quint64 m_run = 0;
    FavoritesModel *m_shownModel;
};

} // namespace zivra::payees
