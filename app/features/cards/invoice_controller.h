#pragma once

// "/app/sharing/invoice": the customer asks to be paid into one of his
// accounts; the server registers the invoice and its token is shared by
// link or QR code, in three steps (account, amount, way of sharing).

#include "sharing_form_controller.h"
#include "whole_amount_field.h"

namespace zivra::cards {

class InvoiceController : public zivra::cards::SharingFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)
    Q_PROPERTY(QString amountSummary READ amountSummary NOTIFY changed FINAL)
    Q_PROPERTY(QStringList purposeTexts READ purposeTexts NOTIFY changed FINAL)
    Q_PROPERTY(int purposeIndex READ purposeIndex WRITE setPurposeIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed FINAL)

public:
    InvoiceController(SharingPorts ports, QObject *parent = nullptr);

    QString amountText() const { return m_amount.text(); }
    // Digits only: anything else typed is dropped.
    void setAmountText(const QString &text);
    QString amountWords() const;
    QString amountError() const { return m_amount.error(); }
    // The amount as the passed step sums it up.
    QString amountSummary() const;
    QStringList purposeTexts() const;
    int purposeIndex() const { return m_purposeIndex; }
    void setPurposeIndex(int index);
    QString note() const { return m_note; }
    void setNote(const QString &text);

    Q_INVOKABLE void onContinue();

protected:
    QCoro::Task<> loadMore() override;

private:
    QList<Purpose> m_purposes;
    int m_purposeIndex = -1;
    WholeAmountField m_amount;
    QString m_note;
};

} // namespace zivra::cards
