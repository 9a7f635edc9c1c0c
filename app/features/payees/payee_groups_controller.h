// The customer's payee groups: the groups page, the payee editor and the
// payee and group choices other features offer. One instance serves the
// pages and every caller (compose's payeeGroupsController()).
#pragma once

#include "lookup_accounts_model.h"
#include "payee_groups_model.h"
#include "payee_services.h"

#include "base_controller.h"
#include "enumerations.h"
#include "page_state.h"
#include "transfer_lookups.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::payees {

// Holds the payee and group state behind the QML pages and runs the editor's server calls as
// coroutines. openAddPayee copies a group and a payee into the editor state, the setters and
// select methods change that state, and savePayee validates it, creates the group if it has no id
// and adds the payee. Typed texts live in their own fields beside m_editedPayee and are copied
// into it once a save passes validation. Server, popups, dialogs, contacts and the editor page are
// reached through m_ports. The editor properties that can change share editorChanged, so one emit
// refreshes them together.
class PayeeGroupsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")

    // The groups page
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::payees::PayeeGroupsModel *shownGroups READ shownGroupsModel CONSTANT FINAL)
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged FINAL)

    // The editor
    Q_PROPERTY(bool newGroup READ newGroup NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString groupName READ groupName WRITE setGroupName NOTIFY editorChanged FINAL)
    Q_PROPERTY(QVariantList defaultGroups READ defaultGroupItems NOTIFY editorChanged FINAL)
    Q_PROPERTY(int payeeType READ payeeTypeIndex NOTIFY editorChanged FINAL)
    Q_PROPERTY(bool payeeTypeFixed READ payeeTypeFixed NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY editorChanged FINAL)
    Q_PROPERTY(bool numberReadOnly READ numberReadOnly NOTIFY editorChanged FINAL)
    Q_PROPERTY(bool showNameFields READ showNameFields NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString accountName READ accountName WRITE setAccountName NOTIFY editorChanged FINAL)
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString numberError READ numberError NOTIFY editorChanged FINAL)
    Q_PROPERTY(QStringList accountKinds READ accountKinds NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString selectedAccountKind READ selectedAccountKind NOTIFY editorChanged FINAL)
    Q_PROPERTY(QVariantList bankItems READ bankItems NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString selectedBank READ selectedBankValue NOTIFY editorChanged FINAL)
    Q_PROPERTY(zivra::payees::LookupAccountsModel *lookupAccounts READ lookupAccountsModel CONSTANT FINAL)
    Q_PROPERTY(int chosenAccountIndex READ chosenAccountIndex NOTIFY editorChanged FINAL)
    Q_PROPERTY(QString beneficiaryName READ beneficiaryName NOTIFY editorChanged FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY editorChanged FINAL)

    // The "Groups list" chooser
    Q_PROPERTY(zivra::payees::PayeeGroupsModel *chooserGroups READ chooserModel CONSTANT FINAL)
    Q_PROPERTY(int chooserIndex READ chooserIndex NOTIFY chooserChanged FINAL)

public:
    explicit PayeeGroupsController(PayeeGroupsPorts ports, QObject *parent = nullptr);
    ~PayeeGroupsController() override;

    void onStart() override;
    // The route's "payeeType" limits the page to one kind of payee.
    void setRouteQuery(const QVariantMap &query);

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    // The optional keeps "no list held" apart from a list that holds no groups, so test it before
    // dereferencing.
    const std::optional<QList<PayeeGroup>> &groups() const { return m_groups; }
    // The groups the page lists, by the search.
    QList<PayeeGroupRow> shownGroups() const;
    // Exposed as a CONSTANT property: QML reads the pointer once, so the model object must stay
    // the same for the controller's lifetime and only its content may change.
    PayeeGroupsModel *shownGroupsModel() const { return m_shownModel; }
    bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    bool newGroup() const;
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &name);
    const QList<PayeeGroup> &defaultGroupList() const { return m_defaultGroups; }
    QVariantList defaultGroupItems() const;
    PayeeType payeeType() const { return m_payeeType; }
    // QML sees the enum as its integer value, and selectPayeeType takes the same numbers back, so
    // reordering PayeeType changes what both sides mean.
    int payeeTypeIndex() const { return int(m_payeeType); }
    bool payeeTypeFixed() const { return m_payeeTypeFixed; }
    QString number() const { return m_number; }
    void setNumber(const QString &number);
    // Reads the payee handed to the editor, not the typed text, so the answer does not change
    // while the user types.
    bool numberReadOnly() const { return m_editedPayee && m_editedPayee->isPreVerified; }
    bool showNameFields() const;
    QString nickName() const { return m_nickName; }
    void setNickName(const QString &name);
    QString accountName() const { return m_accountName; }
    void setAccountName(const QString &name);
    QVariantMap fieldErrors() const { return m_fieldErrors; }
    // Empty when the map has no "number" entry, which is how the page tells a valid number from a
    // refused one.
    QString numberError() const { return m_fieldErrors.value(QStringLiteral("number")).toString(); }
    QStringList accountKinds() const { return m_accountKinds; }
    QString selectedAccountKind() const { return m_selectedAccountKind; }
    QVariantList bankItems() const;
    // An unset bank value reads as an empty string here, while savePayee passes on the optional
    // itself.
    QString selectedBankValue() const { return m_selectedBank.value.value_or(QString()); }
    QList<LookupAccountRow> lookupAccountItems() const;
    LookupAccountsModel *lookupAccountsModel() const { return m_lookupModel; }
    // An index into lookupAccountItems(), with -1 for no choice.
    int chosenAccountIndex() const { return m_chosenAccount; }
    QString beneficiaryName() const;
    bool saving() const { return m_saving; }
    const std::optional<PayeeGroup> &editedGroup() const { return m_editedGroup; }
    const std::optional<Payee> &editedPayee() const { return m_editedPayee; }

    QList<PayeeGroupRow> chooserGroups() const;
    PayeeGroupsModel *chooserModel() const { return m_chooserModel; }
    int chooserIndex() const { return m_chooserIndex; }

    // --- the groups page ---
    QCoro::Task<> loadPayeeGroups();
    Q_INVOKABLE void reload() override;
    // "Try again" of the offline notice: only when nothing is listed.
    Q_INVOKABLE void loadIfEmpty();
    Q_INVOKABLE void toggleGroup(int groupIndex);
    Q_INVOKABLE void addToGroup(int groupIndex);
    Q_INVOKABLE void addWithNewGroup();
    Q_INVOKABLE void deletePayee(int groupIndex, int payeeIndex);

    // --- the editor ---
    // Prepares the editor and opens it (or saves at once with addDirectly);
    // the page's result: the new group's id, else the saved payee's JSON.
    QCoro::Task<QVariant> openAddPayee(PayeeGroup group, std::optional<PayeeType> type,
                                       std::optional<Payee> payee = std::nullopt, bool addDirectly = false);
    Q_INVOKABLE void selectPayeeType(int type);
    Q_INVOKABLE void selectAccountKind(const QString &kind);
    Q_INVOKABLE void selectBank(const QString &value);
    Q_INVOKABLE void selectDefaultGroupName(int index);
    Q_INVOKABLE void checkInternalAccount();
    Q_INVOKABLE void chooseLookupAccount(int index);
    Q_INVOKABLE void pickContact();
    Q_INVOKABLE void save();
    // Yields an invalid QVariant when nothing was saved: another save is running, a field is
    // missing, the server refused or the user declined the partner name. With addDirectly it also
    // runs while the groups are still loading, and finishSave leaves the editor page alone.
    QCoro::Task<QVariant> savePayee(bool addDirectly = false);
    // Whether the editor may close; resets it when it may.
    Q_INVOKABLE bool onWillPop();
    // Clears the texts, the edited group and payee and the lookup state. The payee type and the
    // bank choice are not touched, so openAddPayee without a type continues with the last one
    // used.
    Q_INVOKABLE void resetForm();

    // --- save-to-group ---
    QCoro::Task<QVariant> askGroupForPayee(Payee payee, QString title, std::optional<QString> message = std::nullopt);
    // The payee is taken by value because a coroutine may still be running after the caller's
    // argument is gone.
    QCoro::Task<QVariant> chooseExistingGroup(Payee payee);
    Q_INVOKABLE void chooseRow(int index);
    Q_INVOKABLE void answerPrompt(const QString &choice);

    // The list the page shows, by the search (exposed for tests).
    static QList<PayeeGroup> visibleGroups(const QList<PayeeGroup> &groups, bool searchMode, const QString &searchText);

Q_SIGNALS:
    void statusChanged();
    void groupsChanged();
    void searchChanged();
    void editorChanged();
    void chooserChanged();

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runAddFromPage(std::optional<PayeeGroup> group);
    QCoro::Task<> runDelete(Payee payee);
    // Takes its own copy of the number, so typing during the request does not alter the lookup
    // under way.
    QCoro::Task<> runLookup(QString text);
    QCoro::Task<> runPickContact();
    QCoro::Task<> ensureGroupsLoaded();
    void applyLoaded(QList<PayeeGroup> groups, const ApiResponse &reply);
    void setStatus(int status, const QString &error = {});
    // Rebuilds m_fieldErrors from scratch and emits editorChanged whether or not the form passes.
    bool validateForm();
    // An ordinary function, not a coroutine, so its reference parameters only have to live until
    // it returns to savePayee.
    QVariant finishSave(const ApiResponse &reply, bool addDirectly, const std::optional<QString> &createdGroupId);
    void startBanks();

    void showError(const QString &message);
    void refreshGroups();
    void refreshEditorLists();
    void refreshChooser();

    PayeeGroupsPorts m_ports;
    // Starts as Loading, and savePayee turns down a save from the editor for as long as this value
    // stays.
    int m_status = PageState::Loading;
    QString m_errorText;
    std::optional<QList<PayeeGroup>> m_groups;
    std::optional<PayeeType> m_payeeTypeFilter;
    bool m_searchMode = false;
    QString m_searchText;
    quint64 m_loadRun = 0;

    // Own copies of the group and payee in the editor, not references into m_groups. savePayee
    // writes a new group's id into this copy, and from then on newGroup() is false.
    std::optional<PayeeGroup> m_editedGroup;
    std::optional<Payee> m_editedPayee;
    // The text as shown in the field. For an internal payee the number sent is that of the chosen
    // lookup account, which can differ from this one.
    QString m_number;
    QString m_groupName;
    QString m_nickName;
    QString m_accountName;
    // Error texts keyed "groupName", "number", "nickName" and "accountName". Each setter removes
    // its own key, so a message disappears as soon as its field changes.
    QVariantMap m_fieldErrors;
    PayeeType m_payeeType = PayeeType::INTERNAL;
    bool m_payeeTypeFixed = false;
    // The full list of banks; m_banks is the part offered for the selected account kind. Filtering
    // starts from this list each time, so switching kinds back and forth loses nothing.
    QList<BankCode> m_allBanks;
    QList<BankCode> m_banks;
    QStringList m_accountKinds;
    BankCode m_selectedBank;
    QString m_selectedAccountKind = QStringLiteral("LOCALBANK");
    // The expanded flag of these groups serves as the "selected" mark of the suggested names.
    QList<PayeeGroup> m_defaultGroups;
    QList<Account> m_lookupAccounts;
    // Belongs to m_lookupAccounts and is reset wherever that list is cleared. A kept index would
    // point at an account of the next lookup.
    int m_chosenAccount = -1;
    // Kept whole after a lookup because beneficiaryName() reads the party's name from it.
    std::optional<ApiResponse> m_lookupReply;
    // Blocks a second save while one waits for the server, so a double click does not add the
    // payee twice.
    bool m_saving = false;

    QList<PayeeGroup> m_chooserGroups;
    int m_chooserIndex = 0;

    // These three pointers have no initial value, so the constructor must set them before a
    // property is read.
    PayeeGroupsModel *m_shownModel;
    LookupAccountsModel *m_lookupModel;
    PayeeGroupsModel *m_chooserModel;
};

// The payee kinds by name ("peertopeer" too); none for "DOMESTIC" or "".
std::optional<PayeeType> payeeTypeFromName(const QString &name);

} // namespace zivra::payees
