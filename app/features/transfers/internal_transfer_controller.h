// The "Money Transfer" form: from one of the customer's accounts to an
// account of another customer of the bank, found by the customer number or
// a saved payee, in three steps (from, to, amount); the last step hands the
// request to the transaction flow.
#pragma once

#include "account_choice.h"
#include "choice_field.h"
#include "transfer_form_controller.h"
#include "transfer_services.h"

#include "page_state.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

class InternalTransferController : public zivra::transfers::TransferFormController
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
    Q_PROPERTY(QString beneficiaryName READ beneficiaryName NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString accountNumber READ accountNumber WRITE setAccountNumber NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(QString accountNumberError READ accountNumberError NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    // The note's field stops typing here: the bank keeps no more.
    Q_PROPERTY(int noteLimit READ noteLimit CONSTANT FINAL)
    Q_PROPERTY(bool showAddToFavourites READ showAddToFavourites NOTIFY favouritesChanged FINAL)
    Q_PROPERTY(bool addToFavourites READ addToFavourites WRITE setAddToFavourites NOTIFY favouritesChanged FINAL)
    Q_PROPERTY(QStringList purposeLabels READ purposeLabels NOTIFY purposesChanged FINAL)
    // The purposes as a dropdown's rows.
    Q_PROPERTY(QVariantList purposeItems READ purposeItems NOTIFY purposesChanged FINAL)
    Q_PROPERTY(int purposeIndex READ purposeIndex WRITE setPurposeIndex NOTIFY purposesChanged FINAL)
    Q_PROPERTY(QString purposeError READ purposeError NOTIFY purposesChanged FINAL)

public:
    // The forms' own texts (Q_OBJECT's tr would hide them).
    using TransferFormController::tr;

    InternalTransferController(TransferPorts ports, SuccessHandler onSuccess, QObject *parent = nullptr);
    ~InternalTransferController() override;

    void onStart() override;

    QVariantList debitChoices() const;
    QVariantList creditChoices() const;
    int debitIndex() const;
    int creditIndex() const;
    QString fromLabel() const;
    QString toLabel() const;
    QString beneficiaryName() const;
    QString accountNumber() const { return m_accountNumber; }
    // Editing the number forgets the chosen credit account.
    void setAccountNumber(const QString &number);
    QString accountNumberError() const { return m_accountNumberError; }
    QString note() const { return m_note; }
    // Kept to the note limit, as it is sent.
    void setNote(const QString &note);
    int noteLimit() const;
    bool showAddToFavourites() const { return m_showAddToFavourites; }
    bool addToFavourites() const { return m_addToFavourites; }
    void setAddToFavourites(bool value);
    QStringList purposeLabels() const;
    QVariantList purposeItems() const;
    int purposeIndex() const { return m_purpose.index(); }
    void setPurposeIndex(int index);
    QString purposeError() const { return m_purpose.error(); }

    const Account &debitAccount() const { return m_debit.chosen; }
    const Account &creditAccount() const { return m_credit.chosen; }
    const Payee &chosenPayee() const { return m_payee; }
    // What the amount step's continue took, until the form quotes again.
    const std::optional<flow::AmountSnapshot> &takenAmount() const { return m_amount; }
    bool typedAccount() const { return m_typedAccount; }

    Q_INVOKABLE void selectDebitAccount(int index);
    Q_INVOKABLE void selectCreditAccount(int index);
    // "Validate" beside the number (markTyped true) and step 1's lookup.
    Q_INVOKABLE void validateCreditCustomer(bool markTyped = false);
    Q_INVOKABLE void pickInternalPayee();
    Q_INVOKABLE void continueTransfer();
    Q_INVOKABLE void previous();
    // "Try again" of the offline view: only while no currency area is loaded.
    Q_INVOKABLE void retry() override;

    // Refills the form from an earlier transfer (History's "Duplicate", a
    // favourite); ends on the amount step with the amount filled in.
    // Before the form has loaded its accounts the refill waits for them;
    // a purpose code selects that purpose.
    void repeatInternalTransfer(TransferRecord record, std::optional<QString> purposeCode = std::nullopt);
    void repeat(TransferRecord record) override { repeatInternalTransfer(std::move(record)); }

    // The awaitable forms, for the page's own sequences and the tests.
    QCoro::Task<> initInternalTransfer();
    QCoro::Task<> validateCustomer(bool markTyped);
    QCoro::Task<> continueStep();
    QCoro::Task<> quoteInternalTransfer(std::optional<CurrencyAmount> initialAmount);
    QCoro::Task<> repeatTransfer(TransferRecord record, std::optional<QString> purposeCode = std::nullopt);
    QCoro::Task<> pickPayee();

    // The request step 2 sends, from the current state.
    InternalTransferRequest buildRequest() const;

Q_SIGNALS:
    void accountsChanged();
    void accountNumberChanged();
    void noteChanged();
    void favouritesChanged();
    void purposesChanged();

protected:
    void reload() override;

private:
    void setStep(int step);
    void selectTransferDebitAccount(const Account &account);
    void refreshCreditAccounts();
    BuiltProcess buildProcess() override;

    std::optional<AreasResponse> m_areas;
    bool m_typedAccount = true;
    QString m_accountNumber;
    QString m_accountNumberError;
    QString m_note;
    std::optional<flow::AmountSnapshot> m_amount;
    std::optional<ApiResponse> m_lookup;
    AccountChoice m_debit;
    AccountChoice m_credit;
    bool m_showAddToFavourites = true;
    bool m_addToFavourites = false;
    Payee m_payee;
    ChoiceField<Purpose> m_purpose;
    bool m_loaded = false;
    std::optional<std::pair<TransferRecord, std::optional<QString>>> m_pendingRepeat;
};

} // namespace zivra::transfers
