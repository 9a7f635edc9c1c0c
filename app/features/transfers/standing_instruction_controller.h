// The "Add" tab of "Repeat Transfer": a five-step form (process type, from
// account, to account, Setup, Amount) that creates a standing instruction,
// shows it for confirmation, asks the PIN and confirms it.
#pragma once

#include "instruction_services.h"
#include "transfer_form_controller.h"
#include "instruction_rules.h"
#include "choice_field.h"
#include "instruction_schedule.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

// Runs on the step, list state and busy flag of TransferFormController, but leaves buildProcess()
// at its default. startFlow() would therefore find nothing to run: this form sends its own
// requests and ends through its own confirmation.
class StandingInstructionController : public zivra::transfers::TransferFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Repeat Transfer page")
    Q_PROPERTY(int processType READ processType NOTIFY processTypeChanged FINAL)
    Q_PROPERTY(QVariantList processTypeChips READ processTypeChips NOTIFY processTypeChanged FINAL)
    Q_PROPERTY(QString processTypeLabel READ processTypeLabel NOTIFY processTypeChanged FINAL)
    Q_PROPERTY(QVariantList fromChoices READ fromChoices NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QVariantList toChoices READ toChoices NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int fromIndex READ fromIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int toIndex READ toIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString fromLabel READ fromLabel NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString toLabel READ toLabel NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QStringList frequencyLabels READ frequencyLabels NOTIFY setupChanged FINAL)
    Q_PROPERTY(QVariantList frequencyItems READ frequencyItems NOTIFY setupChanged FINAL)
    Q_PROPERTY(int frequencyIndex READ frequencyIndex WRITE setFrequencyIndex NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString startDate READ startDate NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString endDate READ endDate NOTIFY setupChanged FINAL)
    Q_PROPERTY(bool endsOnDate READ endsOnDate NOTIFY setupChanged FINAL)
    Q_PROPERTY(QVariantList endKindChips READ endKindChips NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString instances READ instances WRITE setInstances NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString frequencyError READ frequencyError NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString startDateError READ startDateError NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString endDateError READ endDateError NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString instancesError READ instancesError NOTIFY setupChanged FINAL)
    Q_PROPERTY(QString setupSummary READ setupSummary NOTIFY setupChanged FINAL)
    Q_PROPERTY(bool showPurpose READ showPurpose NOTIFY processTypeChanged FINAL)
    Q_PROPERTY(QStringList purposeLabels READ purposeLabels NOTIFY purposesChanged FINAL)
    // The purposes as a dropdown's rows.
    Q_PROPERTY(QVariantList purposeItems READ purposeItems NOTIFY purposesChanged FINAL)
    Q_PROPERTY(int purposeIndex READ purposeIndex WRITE setPurposeIndex NOTIFY purposesChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)

public:
    // The values match the argument of chooseProcessType(), where -1 clears the selection, so
    // NoType has to stay -1.
    enum ProcessType { NoType = -1, Self = 0, ToPayee = 1 };

    // onSuccess may be called long after construction, when a confirmation comes back, so whatever
    // it captures must still be valid then; the page passes a lambda that checks a QPointer first.
    StandingInstructionController(InstructionPorts ports, std::function<void()> onSuccess,
                                  QObject *parent = nullptr);
    ~StandingInstructionController() override;

    int processType() const { return m_type; }
    QVariantList processTypeChips() const;
    QString processTypeLabel() const;
    QVariantList fromChoices() const;
    QVariantList toChoices() const;
    int fromIndex() const;
    int toIndex() const;
    QString fromLabel() const;
    QString toLabel() const;
    QStringList frequencyLabels() const;
    QVariantList frequencyItems() const;
    // Index and error of the frequency live in m_frequency, while the dates and the count live in
    // m_schedule. Both are announced by setupChanged, so a change to either one has to emit it or
    // the Setup step shows old values.
    int frequencyIndex() const { return m_frequency.index(); }
    void setFrequencyIndex(int index);
    QString startDate() const { return m_schedule.startDate; }
    QString endDate() const { return m_schedule.endDate; }
    bool endsOnDate() const { return m_schedule.endsOnDate; }
    QVariantList endKindChips() const { return m_schedule.endKindChips(translator()); }
    QString instances() const { return m_schedule.instances; }
    void setInstances(const QString &text);
    QString frequencyError() const { return m_frequency.error(); }
    QString startDateError() const { return m_schedule.startDateError; }
    QString endDateError() const { return m_schedule.endDateError; }
    QString instancesError() const { return m_schedule.instancesError; }
    QString setupSummary() const;
    // Depends on the type alone, which is why the property is notified by processTypeChanged and
    // not by purposesChanged. With NoType or Self the purpose stays hidden.
    bool showPurpose() const { return m_type == ToPayee; }
    QStringList purposeLabels() const;
    QVariantList purposeItems() const;
    int purposeIndex() const { return m_purpose.index(); }
    void setPurposeIndex(int index);
    QString note() const { return m_note; }
    void setNote(const QString &note);

    InstructionKind kind() const { return m_kind; }
    const PaymentInstruction &instruction() const { return m_instruction; }
    // Holds no value until an instruction has been stored in m_created, so test it before reading
    // through it.
    const std::optional<PaymentInstruction> &createdInstruction() const { return m_created; }
    const QList<Account> &toAccounts() const { return m_toChoices; }

    // Step 0's chips: a type, or -1 when the selection is cleared.
    Q_INVOKABLE void chooseProcessType(int type);
    Q_INVOKABLE void chooseFromAccount(int index);
    Q_INVOKABLE void chooseToAccount(int index);
    Q_INVOKABLE void chooseEndKind(int index);
    // The picker of "start" or "end": {"start", "first", "last"} dates.
    Q_INVOKABLE QVariant pickerDates(const QString &which) const;
    Q_INVOKABLE void setPickedDate(const QString &which, const QDate &date);
    Q_INVOKABLE void continueTransfer();
    Q_INVOKABLE void previous();

    // The awaitable forms, for the tests.
    QCoro::Task<> initStandingInstruction();
    QCoro::Task<> continueStandingInstruction();
    // The account is taken by value on purpose: a coroutine keeps its own copy across a
    // suspension, whereas a reference into m_fromChoices or m_toChoices would dangle if the list
    // were replaced meanwhile.
    QCoro::Task<> selectFromAccount(Account account);
    QCoro::Task<> selectToAccount(Account account);
    QCoro::Task<> confirmPaymentInstruction();

    // The instruction as step 4 sends it, from the current state.
    PaymentInstruction filledInstruction() const;

Q_SIGNALS:
    void processTypeChanged();
    // Covers the choices, index and label of both sides at once, so one emission makes the view
    // read the two account steps together and they cannot show different states.
    void accountsChanged();
    void setupChanged();
    void purposesChanged();
    void noteChanged();

protected:
    // Called by the base's onStart() just before loadForm(). It replaces the instruction being
    // built and nothing else: the chosen type, accounts, schedule, note and m_created keep their
    // values.
    void resetForm() override { m_instruction = PaymentInstruction(); }
    // Also reached from retry(), which does not call resetForm() first, so the loading has to cope
    // with running again on a form that already holds some state.
    QCoro::Task<> loadForm() override { return initStandingInstruction(); }
    // Decides whether retry() loads again. While m_own is empty, each retry starts another load;
    // once it holds one account, retry() and the base's reload() do nothing.
    bool accountsLoaded() const override { return !m_own.isEmpty(); }

private:
    // The forms' own texts (Q_OBJECT's tr would hide them).
    using TransferFormController::tr;
    void setStep(int step);
    bool validateSetup();
    QCoro::Task<> quoteInstruction();
    QCoro::Task<> submitInstruction();
    Translate translator() const;
    void pleaseWait();
    void closePopups();

    // Kept beside the base's m_ports because an instruction needs more than a plain form does: the
    // dialogs, the clock, the user and the api as well as the form ports.
    InstructionPorts m_instructionPorts;
    // Starts as SelfTransfer although m_type starts as NoType, so kind() by itself does not tell
    // whether a type has been chosen; ask processType() for that.
    InstructionKind m_kind = InstructionKind::SelfTransfer;
    ChoiceField<Purpose> m_purpose;
    ChoiceField<EnumRepresentation> m_frequency;
    InstructionSchedule m_schedule;
    QString m_note;
    Account m_from;
    Account m_to;
    PaymentInstruction m_instruction;
    int m_type = NoType;
    QList<Account> m_fromChoices;
    QList<Account> m_toChoices;
    QList<Account> m_own;
    // Separate from m_instruction, the one being filled in, so that resetting the form's
    // instruction does not touch the one already created.
    std::optional<PaymentInstruction> m_created;
};

} // namespace zivra::transfers
