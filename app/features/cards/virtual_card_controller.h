#pragma once

// The cards management page: the customer's virtual cards in a carousel,
// the centred card's status switch and operations, revealing a card for a
// limited time and deleting one.

#include "add_card_form.h"
#include "card_actions_model.h"
#include "card_faces_model.h"
#include "card_revealer.h"
#include "card_services.h"

#include "base_controller.h"
#include "page_state.h"
#include "progress_notifier.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace zivra::cards {

class VirtualCardController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(zivra::cards::CardFacesModel *cards READ cards CONSTANT FINAL)
    Q_PROPERTY(zivra::cards::CardActionsModel *actions READ actions CONSTANT FINAL)
    Q_PROPERTY(zivra::ProgressNotifier *revealCountdown READ revealCountdown CONSTANT FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool detailsLoading READ detailsLoading NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool unblocked READ unblocked NOTIFY selectionChanged FINAL)
    Q_PROPERTY(zivra::cards::AddCardForm *addCard READ addCard CONSTANT FINAL)

public:
    static constexpr int InitialSelectionDelayMs = 500;
    static constexpr int DeleteDelayMs = 200;

    VirtualCardController(CardPorts ports, CardCatalogue &catalogue,
                          std::unique_ptr<TickSource> ticks = makeTimerTickSource(), QObject *parent = nullptr);
    void onStart() override;
    void onClose() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    CardFacesModel *cards() { return &m_cards; }
    CardActionsModel *actions() { return &m_actions; }
    ProgressNotifier *revealCountdown() const { return m_revealer->countdown(); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool showsStatus() const;
    bool detailsLoading() const;
    bool unblocked() const;
    // The selected card's number; empty when none is selected.
    QString selectedNumber() const { return m_selectedNumber; }
    AddCardForm *addCard() { return &m_addCard; }

    // The page's load and "Try again": nothing while cards are listed.
    Q_INVOKABLE void load();
    // The eye button or the balance line of a face.
    Q_INVOKABLE void toggleReveal(int row);
    Q_INVOKABLE void setCardStatus(bool unblocked);
    Q_INVOKABLE void runAction(int index);
    Q_INVOKABLE void confirmDeleteCard(int row);
    // The add button: "manually" or close.
    Q_INVOKABLE void showAddCardChoice();
    // "Manually": the catalogue's kinds, then the "Add card" dialog.
    Q_INVOKABLE void showAddCardDialog();
    Q_INVOKABLE void submitAddCard();

    QCoro::Task<> loadCards();
    QCoro::Task<> changeStatus(bool unblocked);
    QCoro::Task<> deleteCard(QString cardNumber);
    QCoro::Task<> cardsEvent();
    QCoro::Task<> openAddCardDialog();
    QCoro::Task<> registerCard(BillerRegistration registration);

Q_SIGNALS:
    void pageStateChanged();
    void selectionChanged();

private:
    QCoro::Task<> selectInitialCard();
    QCoro::Task<> loadCardDetails(QString cardNumber);
    void select(int row);
    void setPageState(int state, const QString &error = {});
    const CardFace *selectedFace() const;

    CardPorts m_ports;
    CardCatalogue &m_catalogue;
    CardFacesModel m_cards;
    CardActionsModel m_actions;
    CardRevealer *m_revealer;
    AddCardForm m_addCard;
    int m_pageState = PageState::Loading;
    QString m_errorText;
    int m_selectedIndex = 0;
    QString m_selectedNumber;
};

} // namespace zivra::cards
