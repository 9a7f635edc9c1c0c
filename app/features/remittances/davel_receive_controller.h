// The Davel page's Receive tab: a remittance found by its number and amount,
// its sender shown, one of the customer's accounts in its currency chosen,
// and the money credited there. No transaction flow and no PIN: the server
// credits the account and answers with the receipt.
#pragma once

#include "remittance_services.h"

#include "base_controller.h"
#include "remittance.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class PassReceiveController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Davel page")
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString trackingCode READ trackingCode WRITE setTrackingCode NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString trackingError READ trackingError NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY fieldsChanged FINAL)
    // The amount in words while it is above 1.
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QStringList currencies READ currencies NOTIFY currencyChanged FINAL)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY remittanceChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountsChanged FINAL)

public:
    // onDone runs once the finished receive's receipt or message closed.
    PassReceiveController(RemittancePorts ports, std::function<void()> onDone, QObject *parent = nullptr);
    ~PassReceiveController() override;

    int step() const { return m_step; }
    QString trackingCode() const { return m_trackingCode; }
    void setTrackingCode(const QString &code);
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString trackingError() const { return m_trackingError; }
    QString amountError() const { return m_amountError; }
    QString amountWords() const;
    QStringList currencies() const { return m_currencies; }
    QString currency() const { return m_currency; }
    void setCurrency(const QString &code);
    // Step 0's lines once a look-up found the remittance.
    QString summary() const;
    QVariantList accounts() const;
    int accountIndex() const;

    const PassTransfer &remittance() const { return m_remittance; }
    const AccountId &account() const { return m_account; }

    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void continueReceive();
    Q_INVOKABLE void previous();

    // The awaitable form, for the tests.
    QCoro::Task<> continueStep();
    // After a finished receive: back to an empty look-up, then onDone.
    void resetReceiveForm();

Q_SIGNALS:
    void stepChanged();
    void fieldsChanged();
    void currencyChanged();
    void remittanceChanged();
    void accountsChanged();

private:
    void setStep(int step);
    QString tr(const QString &key) const;
    QCoro::Task<> lookUp();
    QCoro::Task<> receive();
    QCoro::Task<> offerAccountOpening(QList<Account> accounts, QString currency);

    RemittancePorts m_ports;
    std::function<void()> m_onDone;
    int m_step = 0;
    QString m_trackingCode;
    QString m_amountText;
    QString m_trackingError;
    QString m_amountError;
    QStringList m_currencies{QStringLiteral("YER")};
    QString m_currency = QStringLiteral("YER");
    PassTransfer m_remittance;
    QList<AccountId> m_accountIds;
    QList<Account> m_accountsShown;
    AccountId m_account;
};

} // namespace zivra::remittances
