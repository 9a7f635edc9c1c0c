/*
 * Keeps the state of the loan form and offers it to QML as read-only and editable properties plus
 * a few invokable actions. Editable text is kept in one entries record, the chosen catalogue
 * records in another and the branch field in a third, so the rule functions can take them as plain
 * arguments. Some readers return a stored member, others work out their answer on each read, and
 * both kinds reach the page again through the one signal changed(). Loading the catalogue and
 * sending the order also exist as tasks that can be awaited.
 */
#pragma once

// The loan request form ("/app/eLoan/add"): the catalogue's sector,
// activity and product, the product's terms, the financed activity and the
// amount with its branch, in four steps; the last sends one order.

#include "loan_request_rules.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class Navigator;
class Popups;
}

namespace zivra::loans {

class LoanRequestServer;
class LoansText;

// Holds references only, so it owns nothing: each of the four objects must outlive the controller,
// which keeps a copy of this struct. References have no empty state, so a port cannot be left out.
struct LoanRequestPorts
{
    LoanRequestServer &server;
    Popups &popups;
    Navigator &navigator;
    LoansText &text;
};

// QML knows the type and its properties but cannot create it, since the constructor needs ports
// that only C++ can pass.
class LoanRequestController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(int step READ step NOTIFY changed FINAL)
    Q_PROPERTY(QStringList subtitles READ subtitles NOTIFY changed FINAL)
    Q_PROPERTY(QStringList sectorNames READ sectorNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList activityNames READ activityNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList productNames READ productNames NOTIFY changed FINAL)
    Q_PROPERTY(int sectorIndex READ sectorIndex NOTIFY changed FINAL)
    Q_PROPERTY(int activityIndex READ activityIndex NOTIFY changed FINAL)
    Q_PROPERTY(int productIndex READ productIndex NOTIFY changed FINAL)
    // One table per currency of the product: {label, value} cells, two a row.
    Q_PROPERTY(QVariantList termTables READ termTables NOTIFY changed FINAL)
    Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY changed FINAL)
    Q_PROPERTY(QString termsError READ termsError NOTIFY changed FINAL)
    Q_PROPERTY(QString activityPhone READ activityPhone WRITE setActivityPhone NOTIFY changed FINAL)
    Q_PROPERTY(QString activityName READ activityName WRITE setActivityName NOTIFY changed FINAL)
    Q_PROPERTY(QString activityAddress READ activityAddress WRITE setActivityAddress NOTIFY changed FINAL)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY changed FINAL)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed FINAL)
    Q_PROPERTY(QString addressError READ addressError NOTIFY changed FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    // The chosen currency, in which the amount is typed.
    Q_PROPERTY(QString amountCurrency READ amountCurrency NOTIFY changed FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)
    Q_PROPERTY(QStringList currencyCodes READ currencyCodes NOTIFY changed FINAL)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY changed FINAL)
    // Codes offered for the nearest branch: none while it is locked.
    Q_PROPERTY(QStringList branchCodes READ branchCodes NOTIFY changed FINAL)
    // The same as {text, value}: the translated code over the code.
    Q_PROPERTY(QVariantList branchItems READ branchItems NOTIFY changed FINAL)
    Q_PROPERTY(QString branchCode READ branchCode NOTIFY changed FINAL)
    Q_PROPERTY(bool branchLocked READ branchLocked NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    explicit LoanRequestController(LoanRequestPorts ports, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    int step() const { return m_step; }
    QStringList subtitles() const;
    QStringList sectorNames() const;
    QStringList activityNames() const;
    QStringList productNames() const;
    // Starts at -1, which is no position in a list. The index and the record in m_choice are
    // separate state, so changing one does not move the other.
    int sectorIndex() const { return m_sector; }
    int activityIndex() const { return m_activity; }
    int productIndex() const { return m_product; }
    QVariantList termTables() const;
    bool termsAccepted() const { return m_termsAccepted; }
    QString termsError() const { return m_termsError; }
    QString activityPhone() const { return m_entries.activityPhone; }
    void setActivityPhone(const QString &text);
    QString activityName() const { return m_entries.activityName; }
    void setActivityName(const QString &text);
    QString activityAddress() const { return m_entries.activityAddress; }
    void setActivityAddress(const QString &text);
    // Worked out from the entry on each read rather than stored, so the page sees a new message
    // only after changed() is emitted.
    QString phoneError() const { return requiredError(m_entries.activityPhone); }
    QString nameError() const { return requiredError(m_entries.activityName); }
    QString addressError() const { return requiredError(m_entries.activityAddress); }
    QString amountText() const { return m_entries.amountText; }
    QString amountCurrency() const;
    void setAmountText(const QString &text);
    QString amountError() const;
    QString amountWords() const;
    QStringList currencyCodes() const;
    int currencyIndex() const;
    // Follows the lock by itself: with a locked branch this list is empty while branchCode() still
    // returns the saved code.
    QStringList branchCodes() const { return nearestBranchChoices(m_branch); }
    QVariantList branchItems() const;
    QString branchCode() const { return m_branch.code; }
    bool branchLocked() const { return m_branch.locked; }
    QString note() const { return m_entries.note; }
    void setNote(const QString &text);

    // The catalogue, once: "Try again" and a second start do nothing once
    // it is held.
    Q_INVOKABLE void load();
    Q_INVOKABLE void selectSector(int index);
    Q_INVOKABLE void selectActivity(int index);
    Q_INVOKABLE void selectProduct(int index);
    Q_INVOKABLE void selectCurrency(int index);
    Q_INVOKABLE void selectBranch(const QString &code);
    Q_INVOKABLE void toggleTerms();
    Q_INVOKABLE void continueRequest();
    Q_INVOKABLE void previous();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadCatalogue();
    // The task yields no value, so whoever awaits it reads the outcome from accessors such as
    // pageState() and step().
    QCoro::Task<> submit();
    // Refers to the live member: it shows later selections too and is valid only as long as the
    // controller.
    const LoanRequestChoice &choice() const { return m_choice; }

signals:
    // Notifies for every property, so one emission makes QML read all bound ones again. A change
    // to a member without it leaves the page on the old value.
    void changed();

private:
    // Gets the text but not the field it came from, so equal texts in phone, name and address give
    // the same message at any one moment.
    QString requiredError(const QString &text) const;
    // Overloads the static tr that Q_OBJECT adds. A QString argument comes here, while a bare
    // literal such as tr("x") would pick Qt's own version, so keys must be passed as QString.
    QString tr(const QString &key) const;
    QList<FinancingCurrency> currencies() const;
    // Not const, so it may change the object, and the const property readers cannot call it.
    bool stepValid();

    LoanRequestPorts m_ports;
    // Without a value until a catalogue is held, which differs from a held catalogue whose lists
    // are empty.
    std::optional<FinancingCatalog> m_catalog;
    // financingOrderBody takes the codes from these records, not from the indexes below.
    LoanRequestChoice m_choice;
    int m_sector = -1, m_activity = -1, m_product = -1;
    // By default the code is empty and the field unlocked, so branchCodes() offers the north
    // branches even before a customer record is known.
    NearestBranch m_branch;
    // The amount stays as typed text: checkLoanAmount and financingOrderBody each read the number
    // from it.
    LoanRequestEntries m_entries;
    bool m_termsAccepted = false;
    // Stored, because m_termsAccepted being false cannot tell terms not yet reached from terms
    // that were checked and found unticked.
    QString m_termsError;
    // Field messages show once the field was edited or checked.
    bool m_activityChecked = false;
    bool m_amountChecked = false;
    PageState m_pageState = PageState::Loading;
    int m_step = 0;
    bool m_loading = false;
    bool m_sending = false;
};

} // namespace zivra::loans
