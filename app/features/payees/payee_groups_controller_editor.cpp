// The payee editor's half of PayeeGroupsController, its second source file:
// preparing the form, the internal-account check, the contact pick and the
// save sequence.
#include "payee_groups_controller.h"

#include "payees_logging.h"

#include "account_filters.h"
#include "digit_formatters.h"
#include "ports.h"

#include <QPointer>

namespace zivra::payees {

namespace {

// Takes the payee form from opening to its result. openAddPayee fills the state and either saves
// at once or waits for the editor page, where the setters and select methods change it. An
// internal payee also needs an account chosen from a finished lookup, unless it is pre-verified.
// savePayee then runs validation, group creation, the payee request and, for INDIADOMESTIC, a name
// confirmation, before finishSave delivers the result. The lookup, the contact pick and the save
// hold a QPointer and test it after each await, because the controller can be destroyed while they
// are suspended.
const QString kRequired = QStringLiteral("This field is required");

QVariant payeeResult(const Payee &payee) { return payee.toJson().toVariantMap(); }

} // namespace

bool PayeeGroupsController::newGroup() const
{
    // An empty id counts like a missing one. validateForm asks for a group name only while this is
    // true, and savePayee creates a group only then.
    return !m_editedGroup || !m_editedGroup->groupId || m_editedGroup->groupId->isEmpty();
}

bool PayeeGroupsController::showNameFields() const
{
    // The fields are hidden only for a payee that has an id but no nickname. The model's nickname
    // is tested, not m_nickName, so clearing the field while typing does not make it vanish.
    return !m_editedPayee || !m_editedPayee->id || !m_editedPayee->nickName.value_or(QString()).isEmpty();
}

void PayeeGroupsController::setGroupName(const QString &name)
{
    if (m_groupName == name)
        return;
    m_groupName = name;
    m_fieldErrors.remove(QStringLiteral("groupName"));
    Q_EMIT editorChanged();
}

void PayeeGroupsController::setNumber(const QString &number)
{
    // Converted first, because the filter below keeps ASCII digits only and would drop digits of
    // another script.
    QString text = latinDigits(number);
    if (m_payeeType == PayeeType::PEERTOPEER) {
        QString digits;
        for (const QChar c : std::as_const(text)) {
            if (c.isDigit() && c.unicode() < 128)
                digits.append(c);
        }
        // The cut comes after the filter, so separators do not use up the nine places: "9123-4567
        // 89" becomes "9123456789" and then "912345678".
        text = digits.left(9);
    } else if (m_payeeType == PayeeType::INTERNAL) {
        text = text.left(20);
    }
    // Compared after the clean-up: a keystroke that was filtered out leaves m_number equal, so no
    // signal goes out and the error under the field stays.
    if (m_number == text)
        return;
    m_number = text;
    m_fieldErrors.remove(QStringLiteral("number"));
    Q_EMIT editorChanged();
}

void PayeeGroupsController::setNickName(const QString &name)
{
    if (m_nickName == name)
        return;
    m_nickName = name;
    m_fieldErrors.remove(QStringLiteral("nickName"));
    Q_EMIT editorChanged();
}

void PayeeGroupsController::setAccountName(const QString &name)
{
    if (m_accountName == name)
        return;
    m_accountName = name;
    m_fieldErrors.remove(QStringLiteral("accountName"));
    Q_EMIT editorChanged();
}

QVariantList PayeeGroupsController::defaultGroupItems() const
{
    QVariantList list;
    for (const PayeeGroup &group : m_defaultGroups)
        list.append(QVariantMap{{QStringLiteral("name"), group.name.value_or(QString())},
                                {QStringLiteral("selected"), group.expanded}});
    return list;
}

QVariantList PayeeGroupsController::bankItems() const
{
    QVariantList list;
    // A bank without a text is listed under its value, so its row is not blank.
    for (const BankCode &bank : m_banks)
        list.append(QVariantMap{{QStringLiteral("text"), bank.text.value_or(bank.value.value_or(QString()))},
                                {QStringLiteral("value"), bank.value.value_or(QString())}});
    return list;
}

QList<LookupAccountRow> PayeeGroupsController::lookupAccountItems() const
{
    QList<LookupAccountRow> list;
    // Rows keep the order of m_lookupAccounts, since chooseLookupAccount takes a row number as an
    // index into that list.
    for (const Account &account : m_lookupAccounts) {
        const AccountId id = account.id.value_or(AccountId());
        list.append({id.label.value_or(id.displayText()), id.value.value_or(QString()), account.currencyCode.value_or(QString())});
    }
    return list;
}

QString PayeeGroupsController::beneficiaryName() const
{
    // Each level of the reply is optional, and before the first lookup there is no reply at all;
    // either way the name is empty.
    if (!m_lookupReply || !m_lookupReply->party || !m_lookupReply->party->personalDetails)
        return {};
    return m_lookupReply->party->personalDetails->fullName.value_or(QString());
}

QCoro::Task<QVariant> PayeeGroupsController::openAddPayee(PayeeGroup group, std::optional<PayeeType> type,
                                                         std::optional<Payee> payee, bool addDirectly)
{
    m_editedGroup = group;
    if (type) {
        m_payeeType = *type;
        m_payeeTypeFixed = true;
    } else {
        m_payeeTypeFixed = false;
    }
    Payee edited = payee.value_or(Payee());
    // Only gaps are filled: a payee that brings its own type or group id keeps it here. savePayee
    // later overwrites both with the editor's type and group.
    if (!edited.payeeType || edited.payeeType->isEmpty())
        edited.payeeType = payeeTypeName(m_payeeType);
    if (!edited.groupId || edited.groupId->isEmpty())
        edited.groupId = group.groupId;
    if (m_payeeType == PayeeType::PEERTOPEER) {
        edited.transferMode = QStringLiteral("MOBILE");
        if (m_number.isEmpty())
            m_number = edited.accountNumber.value_or(QString());
    }
    // A payee that already names a bank narrows the form to it: one account kind, one bank, both
    // selected. If no known bank has that code, the lists stay as they were.
    if (m_payeeType == PayeeType::INDIADOMESTIC && edited.bankCode) {
        for (const BankCode &bank : std::as_const(m_allBanks)) {
            if (bank.value == edited.bankCode) {
                m_accountKinds = {bank.bankType.value_or(QString())};
                m_selectedAccountKind = bank.bankType.value_or(QString());
                m_banks = {bank};
                m_selectedBank = bank;
                break;
            }
        }
    }
    // A payee handed over by a feature fills the editor's fields.
    if (edited.isPreVerified || !edited.accountNumber.value_or(QString()).isEmpty())
        m_number = edited.accountNumber.value_or(m_number);
    m_nickName = edited.nickName.value_or(QString());
    m_accountName = edited.accountName.value_or(QString());
    // Must be set before the signal and before validateForm, as both numberReadOnly and
    // showNameFields read it.
    m_editedPayee = edited;
    // Before a direct save too: a new group is created under this name.
    m_groupName = group.name.value_or(QString());
    m_fieldErrors.clear();
    Q_EMIT editorChanged();

    // What a direct save cannot take (a new group without a name, a payee
    // without a number) is asked in the editor, under its fields, instead
    // of failing where nothing shows why.
    if (addDirectly && validateForm())
        co_return co_await savePayee(true);
    // Also reached when a direct save failed validation. m_fieldErrors is already filled then, so
    // the page opens with the messages in place.
    co_return co_await m_ports.editor.open();
}

void PayeeGroupsController::selectPayeeType(int type)
{
    // The value comes from QML as a plain int, so anything outside the enum's first and last kind
    // is ignored before the cast.
    if (type < int(PayeeType::INTERNAL) || type > int(PayeeType::INDIADOMESTIC))
        return;
    m_ports.editor.dismissKeyboard();
    m_payeeType = PayeeType(type);
    if (m_payeeType == PayeeType::PEERTOPEER && m_editedPayee)
        m_editedPayee->transferMode = QStringLiteral("MOBILE");
    // Accounts found and a number typed for one kind do not carry over to another, whose length
    // and digit rules differ.
    m_lookupAccounts.clear();
    m_chosenAccount = -1;
    m_number.clear();
    m_fieldErrors.clear();
    Q_EMIT editorChanged();
}

void PayeeGroupsController::selectAccountKind(const QString &kind)
{
    QList<BankCode> banks;
    for (const BankCode &bank : std::as_const(m_allBanks)) {
        if (bank.bankType.value_or(QString()) == kind)
            banks.append(bank);
    }
    m_banks = banks;
    // The first bank of the new kind is preselected, so the selection matches the list just shown.
    if (!banks.isEmpty())
        m_selectedBank = banks.first();
    m_selectedAccountKind = kind;
    Q_EMIT editorChanged();
}

void PayeeGroupsController::selectBank(const QString &value)
{
    for (const BankCode &bank : std::as_const(m_banks)) {
        if (bank.value.value_or(QString()) == value) {
            m_selectedBank = bank;
            Q_EMIT editorChanged();
            return;
        }
    }
}

void PayeeGroupsController::selectDefaultGroupName(int index)
{
    if (index < 0 || index >= m_defaultGroups.size())
        return;
    // Sets the flag on one entry and clears it on the others, so at most one name is marked.
    for (int i = 0; i < m_defaultGroups.size(); ++i)
        m_defaultGroups[i].expanded = i == index;
    m_groupName = m_defaultGroups.at(index).name.value_or(QString());
    m_fieldErrors.remove(QStringLiteral("groupName"));
    Q_EMIT editorChanged();
}

void PayeeGroupsController::checkInternalAccount()
{
    if (m_number.isEmpty())
        return;
    // Starts the coroutine and returns at once; the result arrives through editorChanged.
    QCoro::connect(runLookup(m_number), this, [] {});
}

QCoro::Task<> PayeeGroupsController::runLookup(QString text)
{
    QPointer<PayeeGroupsController> self(this);
    m_ports.editor.dismissKeyboard();
    // Cleared before the length check, so a mistyped number does not leave the previous number's
    // accounts open to choice.
    m_lookupAccounts.clear();
    m_chosenAccount = -1;
    Q_EMIT editorChanged();
    if (text.size() != 20 && text.size() != 7 && text.size() != 6) {
        showError(QStringLiteral("Account number not correct!"));
        co_return;
    }
    m_ports.popups.showPleaseWait();
    // The server is asked by customer number. A 20-character account number is reduced to its
    // customer part, 7 characters go as they are, and 6 get a leading zero: "123456" is sent as
    // "0123456".
    QString customer = text;
    if (text.size() == 20)
        customer = customerNumberOf(text);
    else if (text.size() == 6)
        customer.prepend(QLatin1Char('0'));
    const ApiResponse reply = co_await m_ports.server.lookupAccounts(customer);
    if (!self)
        co_return;
    m_lookupReply = reply;
    m_lookupAccounts = reply.accounts.value_or(QList<Account>());
    Q_EMIT editorChanged();
    m_ports.popups.closePopups(QVariant());
    // A refused lookup says why; an empty answer shows nothing to choose.
    if (!reply.isSuccess())
        showError(reply.errorMessage());
}

void PayeeGroupsController::chooseLookupAccount(int index)
{
    if (index < 0 || index >= m_lookupAccounts.size())
        return;
    m_ports.editor.dismissKeyboard();
    m_chosenAccount = index;
    Q_EMIT editorChanged();
}

void PayeeGroupsController::pickContact()
{
    QCoro::connect(runPickContact(), this, [] {});
}

QCoro::Task<> PayeeGroupsController::runPickContact()
{
    QPointer<PayeeGroupsController> self(this);
    const std::optional<flow::ContactPick> picked = co_await m_ports.contacts.pickPhone();
    // A cancelled pick or a contact without a number leaves the form exactly as it was.
    if (!self || !picked || picked->number.isEmpty())
        co_return;
    if (!m_editedPayee)
        m_editedPayee = Payee();
    // The model gets the name as well as the field, which keeps the name fields visible for a
    // picked contact.
    m_editedPayee->nickName = picked->name;
    m_editedPayee->accountNumber = picked->number;
    m_nickName = picked->name;
    m_number = picked->number.left(m_payeeType == PayeeType::PEERTOPEER ? 9 : 20);
    m_fieldErrors.remove(QStringLiteral("number"));
    // The account name's error stays, because a contact does not supply that field.
    m_fieldErrors.remove(QStringLiteral("nickName"));
    Q_EMIT editorChanged();
}

bool PayeeGroupsController::validateForm()
{
    m_fieldErrors.clear();
    // Names are trimmed for the test, so blanks alone count as missing. A new peer-to-peer payee
    // with nothing filled in gets three errors, for groupName, number and nickName; other kinds
    // also need accountName.
    if (newGroup() && m_groupName.trimmed().isEmpty())
        m_fieldErrors.insert(QStringLiteral("groupName"), kRequired);
    if (m_number.isEmpty())
        m_fieldErrors.insert(QStringLiteral("number"), kRequired);
    if (showNameFields()) {
        if (m_nickName.trimmed().isEmpty())
            m_fieldErrors.insert(QStringLiteral("nickName"), kRequired);
        if (m_payeeType != PayeeType::PEERTOPEER && m_accountName.trimmed().isEmpty())
            m_fieldErrors.insert(QStringLiteral("accountName"), kRequired);
    }
    Q_EMIT editorChanged();
    return m_fieldErrors.isEmpty();
}

void PayeeGroupsController::save()
{
    QCoro::connect(savePayee(false), this, [](QVariant) {});
}

QCoro::Task<QVariant> PayeeGroupsController::savePayee(bool addDirectly)
{
    QPointer<PayeeGroupsController> self(this);
    if (m_saving || (!addDirectly && m_status == PageState::Loading))
        co_return QVariant();
    if (!validateForm())
        co_return QVariant();
    m_ports.editor.dismissKeyboard();
    if (!m_editedPayee)
        m_editedPayee = Payee();
    if (!m_editedGroup)
        m_editedGroup = PayeeGroup();
    // The form's texts reach the model only now.
    Payee &payee = *m_editedPayee;
    payee.accountNumber = m_number;
    if (showNameFields()) {
        payee.nickName = m_nickName;
        if (m_payeeType != PayeeType::PEERTOPEER)
            payee.accountName = m_accountName;
    }
    if (newGroup())
        m_editedGroup->name = m_groupName.trimmed();

    if (m_payeeType == PayeeType::INTERNAL) {
        // The index is checked against the current list, and the account must have a non-empty id
        // value. That is what allows id-> to be dereferenced below without another test.
        const bool chosen = m_chosenAccount >= 0 && m_chosenAccount < m_lookupAccounts.size()
            && !m_lookupAccounts.at(m_chosenAccount).id.value_or(AccountId()).value.value_or(QString()).isEmpty();
        if (chosen) {
            // Replaces the typed text, which may be just a customer number, with the full id of
            // the chosen account.
            payee.accountNumber = m_lookupAccounts.at(m_chosenAccount).id->value;
        } else if (!payee.isPreVerified) {
            showError(QStringLiteral("The entered account not validated"));
            co_return QVariant();
        }
    }

    // Set only after the checks that return early. From here each return goes through done, except
    // where the controller is gone and there is no flag left to clear.
    m_saving = true;
    Q_EMIT editorChanged();
    const auto done = [self](QVariant result) {
        if (self) {
            self->m_saving = false;
            Q_EMIT self->editorChanged();
        }
        return result;
    };
    m_ports.popups.showPleaseWait();

    std::optional<QString> createdGroupId;
    if (newGroup()) {
        const ApiResponse created = co_await m_ports.server.createGroup(*m_editedGroup);
        if (!self)
            co_return QVariant();
        // The new group's id arrives as the status's reference number. A success without one is
        // treated as a failure, since the payee could not be attached to any group.
        const QString id = created.status ? created.status->referenceNumber.value_or(QString()) : QString();
        if (!created.isSuccess() || id.isEmpty()) {
            showError(created.isSuccess() ? QStringLiteral("Unknown error") : created.errorMessage());
            co_return done(QVariant());
        }
        // Kept even when the payee fails: a second "Save" reuses this group.
        m_editedGroup->groupId = id;
        m_editedPayee->groupId = id;
        createdGroupId = id;
    }
    // Written again because the type may have been switched since openAddPayee filled it in.
    m_editedPayee->payeeType = payeeTypeName(m_payeeType);
    m_editedPayee->groupId = m_editedGroup->groupId;
    if (m_payeeType == PayeeType::INDIADOMESTIC)
        m_editedPayee->bankCode = m_selectedBank.value;

    ApiResponse reply = co_await m_ports.server.addPayee(m_editedGroup->groupId.value_or(QString()), *m_editedPayee);
    if (!self)
        co_return QVariant();
    if (!reply.isSuccess()) {
        // This one code gets its own wording; every other refusal shows the server's message.
        const bool notFound = reply.status && reply.status->message
            && reply.status->message->code.value_or(QString()) == QLatin1String("DIGX_WN_35");
        showError(notFound ? QStringLiteral("This account not found in partner bank!") : reply.errorMessage());
        co_return done(QVariant());
    }
    if (m_payeeType == PayeeType::INDIADOMESTIC) {
        // The server's version of the payee is preferred for the question and the next request;
        // the form's copy stands in if the reply has none.
        const Payee returned = reply.payee.value_or(*m_editedPayee);
        const bool yes = co_await m_ports.dialogs.confirmPartnerName(returned.accountName.value_or(QString()));
        if (!self)
            co_return QVariant();
        if (!yes) {
            // Not confirmed: the unconfirmed payee does not stay on the server.
            m_ports.popups.showPleaseWait();
            const ApiResponse removed = co_await m_ports.server.deletePayee(returned);
            if (!self)
                co_return QVariant();
            m_ports.popups.closePopups(QVariant());
            // Only logged: the save ends without a result either way, and the editor stays open
            // with its fields.
            if (!removed.isSuccess())
                qCWarning(lcPayees) << "an unconfirmed payee could not be removed";
            co_return done(QVariant());
        }
        m_ports.popups.showPleaseWait();
        reply = co_await m_ports.server.confirmPayee(returned);
        if (!self)
            co_return QVariant();
        // A confirmation may come back without a payee. The one from the add request is put in, so
        // finishSave does not fall back to the form's copy.
        if (!reply.payee)
            reply.payee = returned;
    }
    // finishSave runs before done, so m_saving is still set while the editor is being closed. done
    // then tests the pointer again before it clears the flag.
    co_return done(finishSave(reply, addDirectly, createdGroupId));
}

QVariant PayeeGroupsController::finishSave(const ApiResponse &reply, bool addDirectly,
                                           const std::optional<QString> &createdGroupId)
{
    if (!reply.isSuccess()) {
        showError(reply.errorMessage());
        return QVariant();
    }
    m_ports.popups.closePopups(QVariant());
    const Payee saved = reply.payee.value_or(m_editedPayee.value_or(Payee()));
    // A direct save has no editor page to close, and its caller gets the payee even if a group was
    // created on the way.
    if (addDirectly)
        return payeeResult(saved);
    // Built before resetForm, which discards the edited payee.
    const QVariant result = createdGroupId ? QVariant(*createdGroupId) : payeeResult(saved);
    resetForm();
    m_ports.editor.close(result);
    return result;
}

bool PayeeGroupsController::onWillPop()
{
    // An open popup, such as the wait notice of a running save, keeps the page and its fields.
    // Resetting then would take away the group and payee that savePayee still uses after its
    // await.
    if (m_ports.popups.isPopupOpen())
        return false;
    resetForm();
    return true;
}

void PayeeGroupsController::resetForm()
{
    m_number.clear();
    m_groupName.clear();
    m_nickName.clear();
    m_accountName.clear();
    m_fieldErrors.clear();
    m_editedGroup.reset();
    m_editedPayee.reset();
    m_chosenAccount = -1;
    m_lookupAccounts.clear();
    m_lookupReply.reset();
    // The suggested names stay in the list; only their selection mark goes, to match the emptied
    // group name.
    for (PayeeGroup &group : m_defaultGroups)
        group.expanded = false;
    Q_EMIT editorChanged();
}

} // namespace zivra::payees
