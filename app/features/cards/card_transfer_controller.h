#pragma once

// Moving money from one of the customer's virtual cards to another wallet
// (one of his other cards, or a wallet number he types), in US dollars:
// one "WALLETTOWALLET" card transaction, created then confirmed, after the
// payment PIN.

#include "card_faces_model.h"
#include "card_services.h"

#include "locator_records.h"
#include "page_state.h"
#include "state/controller.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardTransferController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(zivra::cards::CardFacesModel *otherCards READ otherCards CONSTANT FINAL)
    Q_PROPERTY(int transferStep READ transferStep NOTIFY changed FINAL)
    Q_PROPERTY(bool otherWallet READ otherWallet WRITE setOtherWallet NOTIFY changed FINAL)
    Q_PROPERTY(bool offersMyWallet READ offersMyWallet NOTIFY changed FINAL)
    Q_PROPERTY(int targetIndex READ targetIndex WRITE setTargetIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString walletNumber READ walletNumber WRITE setWalletNumber NOTIFY changed FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed FINAL)
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString destinationText READ destinationText NOTIFY changed FINAL)
    Q_PROPERTY(QString walletError READ walletError NOTIFY changed FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)
    Q_PROPERTY(QString noteError READ noteError NOTIFY changed FINAL)

public:
    static constexpr int ResultDelayMs = 0; // the alert shows in a later turn of the event loop

    CardTransferController(CardPorts ports, PaymentPin &pin, QString cardNumber, QObject *parent = nullptr);

    void onStart() override;

    int pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    CardFacesModel *otherCards() { return &m_others; }
    int transferStep() const { return m_step; }
    bool otherWallet() const { return m_otherWallet; }
    void setOtherWallet(bool other);
    bool offersMyWallet() const { return m_others.count() > 0; }
    int targetIndex() const { return m_target; }
    void setTargetIndex(int index);
    QString walletNumber() const { return m_wallet; }
    // Digits only: anything else typed is dropped.
    void setWalletNumber(const QString &text);
    QString amountText() const { return m_amount; }
    void setAmountText(const QString &text);
    QString amountWords() const;
    QString note() const { return m_note; }
    void setNote(const QString &text);
    // The source card, masked.
    QString sourceText() const;
    // The destination as the "To wallet" step sums it up: a listed card
    // masked, a typed wallet number as typed.
    QString destinationText() const;
    QString walletError() const { return m_walletError; }
    QString amountError() const { return m_amountError; }
    QString noteError() const { return m_noteError; }

    // The request the transfer sends (without the source card's secrets).
    CardTransactionRequest request() const;

    Q_INVOKABLE void loadTransferCards();
    Q_INVOKABLE void continueCardTransfer();
    Q_INVOKABLE void previousStep();

    QCoro::Task<> submit();

Q_SIGNALS:
    void pageStateChanged();
    void changed();

private:
    QCoro::Task<> loadCards();
    QCoro::Task<> confirm(QString transactionId, QString destination);
    bool validateStep();
    void edited();
    void setPageState(int state, const QString &error = {});
    QString destinationNumber() const;

    CardPorts m_ports;
    PaymentPin &m_pin;
    QString m_cardNumber;
    std::optional<Card> m_source;
    CardFacesModel m_others;
    int m_pageState = PageState::Loading;
    QString m_errorText;
    int m_step = 1;
    bool m_otherWallet = false;
    int m_target = -1;
    QString m_wallet;
    QString m_amount;
    QString m_note;
    QString m_walletError;
    QString m_amountError;
    QString m_noteError;
    // A transaction created but not confirmed: "Continue" confirms it again
    // until an edit drops it.
    QString m_pendingId;
    bool m_busy = false;
    // A confirmation whose outcome is unknown: nothing more is sent from
    // this page.
    bool m_outcomeUnknown = false;
};

} // namespace zivra::cards
