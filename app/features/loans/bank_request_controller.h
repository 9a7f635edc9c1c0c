/*
 * Exposes the form to QML as properties over one set of entries, with a single changed signal for
 * all that can vary. The view reads lists, indexes and errors from the getters and reports choices
 * through the invokable methods, so it holds no form state of its own. Services come in through a
 * struct of references, which lets the flow run against substitutes. Each wait is a coroutine, and
 * three of them are public so that a caller can await their end.
 */
#pragma once

// The bank service request form (the "Request" tab of "/app/requests"): a
// cheque book or a debit card on one of the customer's accounts, delivered
// to a branch or to his address, in four steps.

#include "bank_request_rules.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra {
class Clock;
class Popups;
}

namespace zivra::loans {

class AccountsSource;
class BankRequestServer;
class LoansText;

// Holds references and owns nothing. Copying the struct copies the references, so the five
// services must outlive the controller and any coroutine it has started.
struct BankRequestPorts
{
    AccountsSource &accounts;
    BankRequestServer &server;
    Popups &popups;
    Clock &clock;
    LoansText &text;
};

// Keeps each index beside the entry it stands for, with -1 for no selection. Labels and items are
// built anew on each read, so their order must follow the underlying lists for the indexes to fit.
class BankRequestController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the requests page")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(int step READ step NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPrevious READ showsPrevious NOTIFY changed FINAL)
    Q_PROPERTY(QStringList subtitles READ subtitles NOTIFY changed FINAL)
    Q_PROPERTY(QStringList typeLabels READ typeLabels NOTIFY changed FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY changed FINAL)
    Q_PROPERTY(bool isChequeBook READ isChequeBook NOTIFY changed FINAL)
    Q_PROPERTY(bool isDebitCard READ isDebitCard NOTIFY changed FINAL)
    // {label, accountNumber, balance, currency} per eligible account.
    Q_PROPERTY(QVariantList accountItems READ accountItems NOTIFY changed FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString chequeBookCount READ chequeBookCount WRITE setChequeBookCount NOTIFY changed FINAL)
    Q_PROPERTY(QString countError READ countError NOTIFY changed FINAL)
    Q_PROPERTY(QStringList chequeBookTypeLabels READ chequeBookTypeLabels CONSTANT FINAL)
    Q_PROPERTY(int chequeBookTypeIndex READ chequeBookTypeIndex NOTIFY changed FINAL)
    Q_PROPERTY(QStringList reasonLabels READ reasonLabels NOTIFY changed FINAL)
    Q_PROPERTY(int reasonIndex READ reasonIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString nameOnCard READ nameOnCard WRITE setNameOnCard NOTIFY changed FINAL)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed FINAL)
    Q_PROPERTY(QStringList deliveryLabels READ deliveryLabels CONSTANT FINAL)
    Q_PROPERTY(int deliveryIndex READ deliveryIndex NOTIFY changed FINAL)
    Q_PROPERTY(QStringList addressLabels READ addressLabels NOTIFY changed FINAL)
    Q_PROPERTY(int addressIndex READ addressIndex NOTIFY changed FINAL)
    Q_PROPERTY(QStringList branchCodes READ branchCodes CONSTANT FINAL)
    // {text, value}: the translated code over the code.
    Q_PROPERTY(QVariantList branchItems READ branchItems CONSTANT FINAL)
    Q_PROPERTY(QString branchCode READ branchCode NOTIFY changed FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    // onSuccess runs after the customer closed a request's success dialog.
    BankRequestController(BankRequestPorts ports, std::function<void()> onSuccess, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    int step() const { return m_step; }
    // The comparison is with the first step of this form, so a form opened with a type from the
    // route shows no way back at step 1.
    bool showsPrevious() const { return m_step > bankRequestFirstStep(m_typeFromRoute); }
    QStringList subtitles() const;
    QStringList typeLabels() const;
    int typeIndex() const;
    // Both this and isDebitCard are false while no type is chosen.
    bool isChequeBook() const { return isChequeBookType(m_entries.typeKey); }
    bool isDebitCard() const { return isDebitCardType(m_entries.typeKey); }
    QVariantList accountItems() const;
    int accountIndex() const { return m_accountIndex; }
    QString chequeBookCount() const { return m_entries.chequeBookCount; }
    void setChequeBookCount(const QString &text);
    QString countError() const;
    QStringList chequeBookTypeLabels() const;
    int chequeBookTypeIndex() const;
    QStringList reasonLabels() const;
    int reasonIndex() const { return m_reasonIndex; }
    QString nameOnCard() const { return m_entries.nameOnCard; }
    void setNameOnCard(const QString &text);
    QString nameError() const;
    QStringList deliveryLabels() const;
    int deliveryIndex() const { return m_entries.delivery == DeliveryOption::Branch ? 0 : 1; }
    QStringList addressLabels() const;
    int addressIndex() const { return m_addressIndex; }
    QStringList branchCodes() const;
    QVariantList branchItems() const;
    QString branchCode() const { return m_entries.branchCode; }

    // The route's "type": a known key selects it and starts at "From Account".
    void applyRouteType(const QString &key);
    // Loads the accounts, reasons, addresses and the default branch.
    Q_INVOKABLE void load();
    // The select methods that look up a list ignore an index outside it, so a view passing -1
    // changes nothing.
    Q_INVOKABLE void selectType(int index);
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void selectChequeBookType(int index);
    Q_INVOKABLE void selectReason(int index);
    Q_INVOKABLE void selectDelivery(int index);
    Q_INVOKABLE void selectAddress(int index);
    // Takes the code, not a position, and ignores the current or an unlisted one.
    Q_INVOKABLE void selectBranch(const QString &code);
    Q_INVOKABLE void continueRequest();
    Q_INVOKABLE void previous();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadAccounts();
    QCoro::Task<> loadBranchLocations(bool show);
    QCoro::Task<> submit();
    // Read access to the choices as they would be sent; the reference is valid only as long as the
    // controller.
    const BankRequestEntries &entries() const { return m_entries; }

signals:
    // Covers every property that is not constant, so one emission makes the view read all of them
    // again. Any change to the state behind a getter has to emit it.
    void changed();

private:
    QString tr(const QString &key) const;
    QCoro::Task<> loadReasons();
    QCoro::Task<> loadAddresses();
    QCoro::Task<> branchAfterPause();
    void resetAfterSubmit();

    // A copy of the struct, still referring to the caller's services.
    BankRequestPorts m_ports;
    // May be empty; it is tested before the call.
    std::function<void()> m_onSuccess;
    // The only source for the request bodies. The lists below serve the view and the lookups by
    // index.
    BankRequestEntries m_entries;
    // Raises the first step from 0 to 1, and is kept across the reset after a submit.
    bool m_typeFromRoute = false;
    // Only the active cash accounts of the last load, so positions differ from those in the
    // fetched list.
    QList<Account> m_accounts;
    int m_accountIndex = -1;
    QList<EnumRepresentation> m_reasons;
    int m_reasonIndex = -1;
    std::optional<Party> m_party;
    QList<PartyAddress> m_addresses;
    // Names for the address types; they arrive after the addresses and may still be empty when
    // labels are built.
    QList<EnumRepresentation> m_addressTypes;
    int m_addressIndex = -1;
    // This flag and the next hold back the field errors until the field was edited or Continue was
    // tried.
    bool m_countChecked = false;
    bool m_nameChecked = false;
    PageState m_pageState = PageState::Loading;
    // From 0 to 3. The select methods, continueRequest, previous, applyRouteType and the reset are
    // what move it.
    int m_step = 0;
    // True only while the accounts are being fetched, not during the other lookups.
    bool m_loading = false;
    // Blocks Continue, Previous and a second submit, but not the select methods.
    bool m_sending = false;
};

} // namespace zivra::loans
