// The Davel page's Send tab: from one of the customer's accounts that offer
// the network, an amount within the network's limits to a receiver's phone,
// with a note. The transaction flow prepares, reviews, asks for the PIN
// and confirms it.
#pragma once

#include "remittance_services.h"

#include "base_controller.h"
#include "page_state.h"
#include "remittance.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class PassSendController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Davel page")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString accountSubtitle READ accountSubtitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString amountSubtitle READ amountSubtitle NOTIFY amountChanged FINAL)
    Q_PROPERTY(zivra::AmountExchange *exchange READ exchange CONSTANT FINAL)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged FINAL)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY phoneChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)

public:
    static constexpr auto kLimitsType = "PC_F_DAVEL";

    // onDone runs after the flow's success, once the form stood back.
    PassSendController(RemittancePorts ports, std::function<void()> onDone, QObject *parent = nullptr);
    ~PassSendController() override;

    void onStart() override;

    int pageState() const { return m_pageState; }
    int step() const { return m_step; }
    QVariantList accounts() const;
    int accountIndex() const;
    QString accountSubtitle() const;
    QString amountSubtitle() const;
    zivra::AmountExchange *exchange() const;
    QString phone() const { return m_phone; }
    // Arabic-Indic digits become Latin ones; any other character goes.
    void setPhone(const QString &phone);
    QString phoneError() const { return m_phoneError; }
    QString note() const { return m_note; }
    void setNote(const QString &note);

    const PassTransfer &remittance() const { return m_remittance; }
    const std::optional<QString> &beforeSendMessage() const { return m_beforeSend; }

    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void continueSend();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void pickContact();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadSendForm();
    QCoro::Task<> chooseAccount(Account account);
    QCoro::Task<> continueStep();
    // The flow's success: the form starts over, then onDone.
    void resetSendForm();

Q_SIGNALS:
    void pageStateChanged();
    void stepChanged();
    void accountsChanged();
    void amountChanged();
    void phoneChanged();
    void noteChanged();

private:
    void setStep(int step);
    void setPageState(int state);
    QString tr(const QString &key) const;
    QCoro::Task<> fillPhone();

    RemittancePorts m_ports;
    std::function<void()> m_onDone;
    flow::ExchangeController *m_exchange;
    int m_pageState = PageState::Loading;
    int m_step = 0;
    QList<Account> m_accounts;
    Account m_account;
    std::optional<QString> m_beforeSend;
    PassTransfer m_remittance;
    QString m_phone;
    QString m_phoneError;
    QString m_note;
};

} // namespace zivra::remittances
