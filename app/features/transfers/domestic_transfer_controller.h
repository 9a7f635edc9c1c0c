// The domestic network form ("Tulnet"): from one of the customer's accounts
// to an account at another local bank or a wallet, in four steps (operation
// type, from account, receiving bank and account, amount). The transfer
// always reaches the network in rials; the partner bank can confirm the
// account holder first.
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

// The operation types, in offer order.
enum class DomesticServiceType { transfer, payment };
std::optional<DomesticServiceType> domesticServiceTypeNamed(const QString &name);
QString domesticServiceTypeName(DomesticServiceType type);

class DomesticTransferController : public zivra::transfers::TransferFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the transfer page")
    Q_PROPERTY(QStringList operationLabels READ operationLabels CONSTANT FINAL)
    Q_PROPERTY(int operationIndex READ operationIndex NOTIFY operationChanged FINAL)
    Q_PROPERTY(bool operationPreset READ operationPreset CONSTANT FINAL)
    Q_PROPERTY(QString operationLabel READ operationLabel NOTIFY operationChanged FINAL)
    Q_PROPERTY(QVariantList debitChoices READ debitChoices NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int debitIndex READ debitIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString fromLabel READ fromLabel NOTIFY accountsChanged FINAL)
    Q_PROPERTY(bool bankPreset READ bankPreset CONSTANT FINAL)
    Q_PROPERTY(int bankKindIndex READ bankKindIndex NOTIFY banksChanged FINAL)
    // The banks of the kind as dropdown items: {text, value: index}.
    Q_PROPERTY(QVariantList bankItems READ bankItems NOTIFY banksChanged FINAL)
    Q_PROPERTY(int bankIndex READ bankIndex NOTIFY banksChanged FINAL)
    Q_PROPERTY(QString bankSubtitle READ bankSubtitle NOTIFY banksChanged FINAL)
    Q_PROPERTY(QString accountNumber READ accountNumber WRITE setAccountNumber NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(QString accountNumberError READ accountNumberError NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(QString beneficiaryName READ beneficiaryName NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(bool showAddToFavourites READ showAddToFavourites NOTIFY favouritesChanged FINAL)
    Q_PROPERTY(bool addToFavourites READ addToFavourites WRITE setAddToFavourites NOTIFY favouritesChanged FINAL)
    Q_PROPERTY(bool scanAvailable READ scanAvailable CONSTANT FINAL)
    Q_PROPERTY(QString purposeLabel READ purposeLabel NOTIFY operationChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)

public:
    // The forms' own texts (Q_OBJECT's tr would hide them).
    using TransferFormController::tr;

    // The route's "code" (a bank, "domestic" for none) and "service" (an
    // operation type) preset the form.
    DomesticTransferController(TransferPorts ports, SuccessHandler onSuccess, QString bankCode, QString service,
                               QObject *parent = nullptr);
    ~DomesticTransferController() override;

    void onStart() override;

    QStringList operationLabels() const;
    int operationIndex() const { return m_operation ? int(*m_operation) : -1; }
    bool operationPreset() const { return m_presetOperation.has_value(); }
    QString operationLabel() const;
    QVariantList debitChoices() const;
    int debitIndex() const;
    QString fromLabel() const;
    bool bankPreset() const { return !m_presetBankCode.isEmpty(); }
    int bankKindIndex() const { return m_bankKind == QLatin1String("WALLET") ? 1 : 0; }
    QVariantList bankItems() const;
    int bankIndex() const;
    QString bankSubtitle() const;
    QString accountNumber() const { return m_accountNumber; }
    void setAccountNumber(const QString &number);
    QString accountNumberError() const { return m_accountNumberError; }
    QString beneficiaryName() const { return m_beneficiary; }
    bool showAddToFavourites() const { return m_showAddToFavourites; }
    bool addToFavourites() const { return m_addToFavourites; }
    void setAddToFavourites(bool value);
    bool scanAvailable() const { return m_ports.scanner.available(); }
    QString purposeLabel() const;
    QString note() const { return m_note; }
    void setNote(const QString &note);

    const Account &debitAccount() const { return m_debit.chosen; }
    const BankCode &selectedBank() const { return m_bank; }
    QString bankKind() const { return m_bankKind; }
    bool typedAccount() const { return m_typedAccount; }
    std::optional<Purpose> purpose() const { return m_purpose.current(); }

    Q_INVOKABLE void chooseOperationType(int index);
    Q_INVOKABLE void selectDebitAccount(int index);
    // 0 "LOCALBANK", 1 "WALLET".
    Q_INVOKABLE void selectBankKind(int index);
    Q_INVOKABLE void selectBank(int index);
    // "Validate" (markTyped true) and the scanned number.
    Q_INVOKABLE void validateBeneficiary(bool markTyped = false);
    Q_INVOKABLE void pickDomesticPayee();
    Q_INVOKABLE void scanDomesticAccount();
    Q_INVOKABLE void continueTransfer();
    Q_INVOKABLE void previous();
    // "Try again" of the offline view: only while the bank table is empty.
    Q_INVOKABLE void retry() override;

    // History's "Duplicate": bank, operation type, number, note and amount.
    void repeatDomesticTransfer(TransferRecord record);
    void repeat(TransferRecord record) override { repeatDomesticTransfer(std::move(record)); }

    // The awaitable forms, for the tests.
    QCoro::Task<> initDomesticTransfer();
    QCoro::Task<> validateAccount(bool markTyped);
    QCoro::Task<> pickPayee();
    QCoro::Task<> quoteDomesticTransfer();
    QCoro::Task<> continueStep();
    QCoro::Task<> repeatTransfer(TransferRecord record);

    // The request the last step sends, from the current state.
    InternalTransferRequest buildRequest() const;

Q_SIGNALS:
    void operationChanged();
    void accountsChanged();
    void banksChanged();
    void accountNumberChanged();
    void favouritesChanged();
    void noteChanged();

protected:
    void reload() override;

private:
    void setStep(int step);
    void onOperationTypeSelected(DomesticServiceType type);
    void selectDomesticDebitAccount(const Account &account);
    void showBanksOfKind(const QString &kind);
    void selectDomesticBank(const BankCode &bank);
    // Hides the add-to-favourites box for the chosen favourite's own number and bank.
    void refreshAddToFavourites();
    // The number and bank are still those of the chosen favourite.
    bool favouriteStillChosen() const;
    void applyFavourite(const Payee &payee);
    BuiltProcess buildProcess() override;
    void startOver() override;

    QString m_presetBankCode;
    std::optional<DomesticServiceType> m_presetOperation;
    std::optional<DomesticServiceType> m_operation;
    AccountChoice m_debit;
    QList<BankCode> m_allBanks;
    QList<BankCode> m_banks;
    BankCode m_bank;
    QString m_bankKind = QStringLiteral("LOCALBANK");
    QString m_accountNumber;
    QString m_accountNumberError;
    QString m_beneficiary;
    QString m_note;
    Payee m_payee;
    bool m_typedAccount = true;
    bool m_showAddToFavourites = true;
    bool m_addToFavourites = false;
    ChoiceField<Purpose> m_purpose;
    std::optional<CurrencyAmount> m_presetAmount;
    std::optional<flow::AmountSnapshot> m_amount;
    bool m_loaded = false;
    std::optional<TransferRecord> m_pendingRepeat;
};

} // namespace zivra::transfers
