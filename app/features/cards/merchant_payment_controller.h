#pragma once

// "/app/sharing/merchant": pays a merchant whose QR code was scanned (its
// text, a JSON object, in the query parameter "qrScanText"): the account
// to pay from and the amount, then the transaction flow's review, PIN and
// confirmation. The page closes when the flow is done.

#include "sharing_form_controller.h"
#include "whole_amount_field.h"

#include <QVariantMap>

namespace zivra::cards {

class MerchantPaymentController : public zivra::cards::SharingFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(QString merchantName READ merchantName CONSTANT FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed FINAL)

public:
    MerchantPaymentController(SharingPorts ports, MerchantFlow &flow, QString scanText, QObject *parent = nullptr);

    void onStart() override;

    // The scanned merchant; none when the text is no JSON object.
    std::optional<QVariantMap> merchantCode() const { return m_code; }
    QString merchantName() const;
    QString amountText() const { return m_amount.text(); }
    // Digits only: anything else typed is dropped.
    void setAmountText(const QString &text);
    QString amountWords() const;
    QString amountError() const { return m_amount.error(); }
    QString note() const { return m_note; }
    void setNote(const QString &text);

    Q_INVOKABLE void onContinue();

private:
    QCoro::Task<> startPayment(AccountId from, double amount, QString note);

    MerchantFlow &m_flow;
    std::optional<QVariantMap> m_code;
    QString m_scanText;
    WholeAmountField m_amount;
    QString m_note;
};

// The scanned text as the merchant's record: none unless it is a JSON object.
std::optional<QVariantMap> readMerchantCode(const QString &text);

} // namespace zivra::cards
