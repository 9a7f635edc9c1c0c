// "/app/harvest": Claim Money with its Claim and History tabs; the form
// and the list live until the route closes, the list starts the first time
// its tab shows.
#pragma once

#include "claim_form_controller.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "history_list_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class ClaimMoneyPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::remittances::ClaimMoneyFormController *form READ form CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    // The route's parameters name the sub-home it was opened from ("homeId").
    explicit ClaimMoneyPageController(RemittancePorts ports, QVariantMap routeParameters = {}, QObject *parent = nullptr);
    ~ClaimMoneyPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    ClaimMoneyFormController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    Q_INVOKABLE void showHarvestReceipt(const QVariant &record);

Q_SIGNALS:
    void tabIndexChanged();

private:
    QString tr(const QString &key) const;

    RemittancePorts m_ports;
    int m_tabIndex = 0;
    ClaimMoneyFormController *m_form;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

} // namespace zivra::remittances
