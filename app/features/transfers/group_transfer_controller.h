// "/app/transfer/group/:type": one internal transfer to each chosen member
// of a payee group, each with its own amount, in four steps (From Account,
// Amount, Group, Payees); after the PIN the transfers are created in
// batches, listed one row per payee, and confirmed in batches, with
// "Try again" for the confirmations that failed.
#pragma once

#include "choice_field.h"
#include "group_transfer_batches.h"
#include "instruction_services.h"
#include "transfer_form_controller.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

enum class GroupTransferType { group, gift };
// The type a route's "type" names; anything else is a group transfer.
GroupTransferType groupTransferTypeOf(const QString &name);

class GroupTransferController : public zivra::transfers::TransferFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool gift READ gift CONSTANT FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString fromLabel READ fromLabel NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountChanged FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY amountChanged FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY amountChanged FINAL)
    Q_PROPERTY(QStringList purposeLabels READ purposeLabels NOTIFY purposesChanged FINAL)
    // The purposes as a dropdown's rows.
    Q_PROPERTY(QVariantList purposeItems READ purposeItems NOTIFY purposesChanged FINAL)
    Q_PROPERTY(int purposeIndex READ purposeIndex WRITE setPurposeIndex NOTIFY purposesChanged FINAL)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged FINAL)
    Q_PROPERTY(int groupIndex READ groupIndex NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QString groupLabel READ groupLabel NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList payees READ payees NOTIFY payeesChanged FINAL)
    // Under each payee's amount: why it cannot be sent ("" when it can).
    Q_PROPERTY(QStringList payeeErrors READ payeeErrors NOTIFY payeeErrorsChanged FINAL)
    // The from account's currency: what the amount fields take.
    Q_PROPERTY(QString currency READ fromCurrency NOTIFY accountsChanged FINAL)
    Q_PROPERTY(bool showResults READ showResults NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QVariantList resultRows READ resultRows NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool confirming READ confirming NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool failures READ failures NOTIFY resultsChanged FINAL)

public:
    GroupTransferController(InstructionPorts ports, GroupBatches &batches, GroupTransferType type,
                            QObject *parent = nullptr);
    ~GroupTransferController() override;

    QString title() const;
    QString fromCurrency() const;
    bool gift() const { return m_type == GroupTransferType::gift; }
    QVariantList accounts() const;
    int accountIndex() const;
    QString fromLabel() const;
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString amountError() const { return m_amountError; }
    QString amountWords() const;
    QStringList purposeLabels() const;
    QVariantList purposeItems() const;
    int purposeIndex() const { return m_purpose.index(); }
    void setPurposeIndex(int index);
    QVariantList groups() const;
    int groupIndex() const { return m_groupIndex; }
    QString groupLabel() const;
    QVariantList payees() const;
    QStringList payeeErrors() const { return m_payeeErrors; }
    bool showResults() const { return !m_results.isEmpty(); }
    QVariantList resultRows() const;
    bool confirming() const { return m_confirming; }
    bool failures() const { return m_failures; }

    const QList<GroupResult> &results() const { return m_results; }
    const TransferPayout &payoutTemplate() const { return m_template; }
    QList<Payee> selectedPayees() const;

    Q_INVOKABLE void setSelectedAccount(int index);
    Q_INVOKABLE void selectGroup(int index);
    Q_INVOKABLE void togglePayee(bool ticked, int index);
    // A payee's own amount as typed (digits of both kinds, the currency's
    // decimals at most); no amount when it is not a number.
    Q_INVOKABLE void setPayeeAmount(int index, const QString &text);
    Q_INVOKABLE void continueGroupTransfer();
    Q_INVOKABLE void previous();
    // "Confirm" and "Try again".
    Q_INVOKABLE void confirmGroupTransfers();
    // "Close" of the result list: with created, unconfirmed transfers the
    // customer is asked first.
    Q_INVOKABLE void discardGroupTransferResults();
    // The page's back: asks first while created transfers are unconfirmed.
    Q_INVOKABLE void leave();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadGroupTransferData();
    QCoro::Task<> continueStep();
    QCoro::Task<> sendGroupTransfer();
    QCoro::Task<> confirmTransfers();
    QCoro::Task<bool> closeResults();

Q_SIGNALS:
    void accountsChanged();
    void amountChanged();
    void purposesChanged();
    void groupsChanged();
    void payeesChanged();
    void payeeErrorsChanged();
    void resultsChanged();
    // The page may go back (after the question, when one was asked).
    void leaveConfirmed();

protected:
    void resetForm() override { m_template = TransferPayout(); }
    QCoro::Task<> loadForm() override { return loadGroupTransferData(); }
    bool accountsLoaded() const override { return !m_accounts.isEmpty(); }

private:
    // The forms' own texts (Q_OBJECT's tr would hide them).
    using TransferFormController::tr;
    void setStep(int step) { changeStep(step); }
    QCoro::Task<bool> askCloseAnyway();
    Payee *payeeAt(int index);
    // The one amount rule of the money fields: the message, "" when valid.
    QString amountProblem(const QString &text) const;
    void setPayeeErrors(const QStringList &errors);

    InstructionPorts m_instructionPorts;
    // The batch request of the run functions, over the port.
    BatchSender m_sendBatch;
    GroupTransferType m_type;
    QList<AccountId> m_accounts;
    AccountId m_from;
    double m_amount = 0.0;
    QString m_amountText;
    QString m_amountError;
    QList<PayeeGroup> m_groups;
    QList<PayeeGroup> m_eligible;
    int m_groupIndex = -1;
    QStringList m_selected; // payee ids
    QStringList m_payeeErrors; // by row of the chosen group
    ChoiceField<Purpose> m_purpose;
    QList<GroupResult> m_results;
    bool m_confirming = false;
    bool m_failures = false;
    TransferPayout m_template;
};

} // namespace zivra::transfers
