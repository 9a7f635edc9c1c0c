#pragma once

// The card services page: one card of the home's last reply with its face
// and its services (recharge, supplementary card, transfer to another
// wallet, a statement sent by mail).

#include "card_faces_model.h"
#include "card_revealer.h"
#include "card_services.h"
#include "card_services_model.h"
#include "statement_period.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardServicesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(zivra::cards::CardFacesModel *card READ card CONSTANT FINAL)
    Q_PROPERTY(zivra::cards::CardServicesModel *services READ services CONSTANT FINAL)
    Q_PROPERTY(zivra::cards::StatementPeriod *period READ period CONSTANT FINAL)
    Q_PROPERTY(zivra::ProgressNotifier *revealCountdown READ revealCountdown CONSTANT FINAL)

public:
    static constexpr int ResultDelayMs = 0; // the result shows in a later turn of the event loop

    CardServicesController(CardPorts ports, HomeCards &home, QString cardNumber,
                           std::unique_ptr<TickSource> ticks = makeTimerTickSource(), QObject *parent = nullptr);
    void onStart() override;
    void onClose() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int pageState() const { return m_pageState; }
    CardFacesModel *card() { return &m_card; }
    CardServicesModel *services() { return &m_services; }
    StatementPeriod *period() { return &m_period; }
    ProgressNotifier *revealCountdown() const { return m_revealer->countdown(); }

    // The page's load and "Try again".
    Q_INVOKABLE void loadCardServices();
    Q_INVOKABLE void toggleReveal();
    Q_INVOKABLE void openService(int index);
    // The statement dialog, its date fields and "Send".
    Q_INVOKABLE void showStatementDialog();
    Q_INVOKABLE void pickStatementDate(const QString &field);
    Q_INVOKABLE void setPickedDate(const QString &field, const QDate &day);
    Q_INVOKABLE void datePickerClosed();
    Q_INVOKABLE void sendStatement();

    QCoro::Task<> requestCardStatement();

Q_SIGNALS:
    void pageStateChanged();
    void datePickRequested(const QString &field, const QDate &initial, const QDate &first, const QDate &last);

private:
    QCoro::Task<> openStatementDialog();
    void setPageState(int state);

    CardPorts m_ports;
    HomeCards &m_home;
    QString m_cardNumber;
    CardFacesModel m_card;
    CardServicesModel m_services;
    StatementPeriod m_period;
    CardRevealer *m_revealer;
    int m_pageState = PageState::Loading;
};

} // namespace zivra::cards
