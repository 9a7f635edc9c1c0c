// The "Self Transfer" form: between two of the customer's own accounts, also
// across currencies where the currency areas allow it, in three steps (from,
// to, amount with note). The transaction flow submits it without the PIN.
#pragma once

#include "account_choice.h"
#include "transfer_form_controller.h"
#include "transfer_services.h"

#include "page_state.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

class SelfTransferController : public zivra::transfers::TransferFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the transfer page")
    Q_PROPERTY(QVariantList debitChoices READ debitChoices NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QVariantList creditChoices READ creditChoices NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int debitIndex READ debitIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int creditIndex READ creditIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString fromLabel READ fromLabel NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString toLabel READ toLabel NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    // The note's field stops typing here: the bank keeps no more.
    Q_PROPERTY(int noteLimit READ noteLimit CONSTANT FINAL)

public:
    // The forms' own texts (Q_OBJECT's tr would hide them).
    using TransferFormController::tr;

    SelfTransferController(TransferPorts ports, SuccessHandler onSuccess, QObject *parent = nullptr);
    ~SelfTransferController() override;

    void onStart() override;

    QVariantList debitChoices() const;
    QVariantList creditChoices() const;
    int debitIndex() const;
    int creditIndex() const;
    QString fromLabel() const;
    QString toLabel() const;
    QString note() const { return m_note; }
    // Kept to the note limit, as it is sent.
    void setNote(const QString &note);
    int noteLimit() const;

    const Account &debitAccount() const { return m_debit.chosen; }
    const Account &creditAccount() const { return m_credit.chosen; }
    const SelfTransferRequest &request() const { return m_request; }

    Q_INVOKABLE void selectDebitAccount(int index);
    Q_INVOKABLE void selectCreditAccount(int index);
    Q_INVOKABLE void continueTransfer();
    Q_INVOKABLE void previous();
    // "Try again" of the offline view: only while no own account is known.
    Q_INVOKABLE void retry() override;

    // History's "Duplicate": both accounts and the amount step prepared.
    void repeatSelfTransfer(TransferRecord record);
    void repeat(TransferRecord record) override { repeatSelfTransfer(std::move(record)); }

    // The awaitable forms, for the tests.
    QCoro::Task<> initSelfTransfer();
    QCoro::Task<> chooseCreditAccount(Account account, std::optional<CurrencyAmount> initialAmount);
    QCoro::Task<> continueStep();
    QCoro::Task<> repeatTransfer(TransferRecord record);

Q_SIGNALS:
    void accountsChanged();
    void noteChanged();

protected:
    void reload() override;

private:
    void setStep(int step);
    void selectSelfDebitAccount(const Account &account);
    BuiltProcess buildProcess() override;
    QString labelOf(const Account &account) const;

    std::optional<AreasResponse> m_areas;
    AccountChoice m_debit;
    AccountChoice m_credit;
    QString m_note;
    SelfTransferRequest m_request;
    // The quote the amount step's continue took, kept for the memo's rate.
    std::optional<ExchangeRate> m_quote;
    bool m_loaded = false;
    std::optional<TransferRecord> m_pendingRepeat;
};

} // namespace zivra::transfers
