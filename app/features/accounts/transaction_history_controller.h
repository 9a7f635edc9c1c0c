// The transactions report: the customer's accounts and the selected one,
// the statement criteria with the filter sheet's choices, the statement by
// day, its export as a file and the receipt of one row.
#pragma once

#include "accounts_services.h"
#include "choice_list_model.h"
#include "statement_rows_model.h"

#include "base_controller.h"
#include "page_state.h"

#include <QDate>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// Amount kinds of the filter: which amounts the statement request carries.
enum class AmountFilter { all = 0, equals = 1, range = 2, lessThan = 3, greaterThan = 4 };

// Holds the report's state for a QML page, which reads it through properties and acts through the
// invokable methods. Signals are shared: statusChanged covers the error text, and filterChanged
// covers the choices, texts and errors of the sheet. The three models and the rows are created
// once with the controller, so their properties are constant and only their content changes.
class TransactionHistoryController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    // Why the last load failed (shown with the page's error state).
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::accounts::StatementRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString selectedAccount READ selectedAccount NOTIFY selectedAccountChanged FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *periodChoices READ periodModel CONSTANT FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *typeChoices READ typeModel CONSTANT FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *amountChoices READ amountModel CONSTANT FINAL)
    Q_PROPERTY(int selectedAmountKind READ selectedAmountKind NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool dateRange READ dateRange NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool showRunningBalance READ showRunningBalance NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString fromDateText READ fromDateText NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString toDateText READ toDateText NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString equalAmountText READ equalAmountText NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString fromAmountText READ fromAmountText NOTIFY filterChanged FINAL)
    Q_PROPERTY(QString toAmountText READ toAmountText NOTIFY filterChanged FINAL)
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY filterChanged FINAL)
public:
    // routeAccount: the account number the page was opened for.
    TransactionHistoryController(AccountsPorts ports, QString routeAccount, QObject *parent = nullptr);

    // Starts the first load; until then the status is Loading and no account is selected.
    void onStart() override;

    PageState::Value status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    StatementRowsModel *rows() const { return m_rows; }
    QVariantList accounts() const;
    // Empty while no account is selected, which also keeps a load from sending a request.
    QString selectedAccount() const { return m_selected.value.value_or(QString()); }
    // The filter's choices; each row's number is its value.
    QList<ChoiceRow> periodChoices() const;
    QList<ChoiceRow> typeChoices() const;
    QList<ChoiceRow> amountChoices() const;
    // The models are what QML binds to; the lists above are their content, rebuilt on
    // filterChanged.
    ChoiceListModel *periodModel() const { return m_periodModel; }
    ChoiceListModel *typeModel() const { return m_typeModel; }
    ChoiceListModel *amountModel() const { return m_amountModel; }
    int selectedAmountKind() const { return int(m_amountKind); }
    bool dateRange() const;
    bool showRunningBalance() const;
    QString fromDateText() const { return m_fromDateText; }
    QString toDateText() const { return m_toDateText; }
    QString equalAmountText() const { return m_equalAmountText; }
    QString fromAmountText() const { return m_fromAmountText; }
    QString toAmountText() const { return m_toAmountText; }
    QVariantMap fieldErrors() const { return m_fieldErrors; }
    // May still hold the media and format of the last export; use listCriteria() for a list load.
    const TransactionSearchCriteria &criteria() const { return m_criteria; }
    // The criteria of a list load: without media and mediaFormat.
    TransactionSearchCriteria listCriteria() const;

    // Selects by account number and loads the statement.
    Q_INVOKABLE void selectReportAccount(const QString &number);
    Q_INVOKABLE void reloadWhenEmpty();
    // Takes the number of a choice row and ignores one out of range. The choice is stored at once,
    // but nothing is loaded until the filter is applied.
    Q_INVOKABLE void choosePeriod(int value);
    Q_INVOKABLE void chooseType(int value);
    Q_INVOKABLE void chooseAmountKind(int value);
    // The text setters take each field as typed and update the criteria with it, leaving out what
    // cannot be parsed.
    Q_INVOKABLE void setFromDateText(const QString &text);
    Q_INVOKABLE void setToDateText(const QString &text);
    Q_INVOKABLE void setEqualAmountText(const QString &text);
    Q_INVOKABLE void setFromAmountText(const QString &text);
    Q_INVOKABLE void setToAmountText(const QString &text);
    // A date field was tapped: the sheet closes and the calendar opens.
    Q_INVOKABLE void requestDatePick(const QString &field);
    // An invalid date leaves the field as it was.
    Q_INVOKABLE void setPickedDate(const QString &field, const QDate &date);
    // The calendar closed (picked or cancelled): the sheet comes back.
    Q_INVOKABLE void datePickerClosed();
    Q_INVOKABLE void openFilterSheet();
    // Checks the fields, closes the sheet, drops criteria the chosen kinds do not use and loads
    // the statement.
    Q_INVOKABLE void applyTransactionFilter();
    // Accepts "csv" or "pdf" and ignores other formats. Without a loaded statement the customer
    // gets an alert instead of a file.
    Q_INVOKABLE void exportStatement(const QString &format);
    Q_INVOKABLE void openTransactionDetails(int itemIndex);

    // The coroutines behind the methods above. Their parameters are values, not references,
    // because a reference could dangle once the coroutine is suspended.
    QCoro::Task<> initTransactionReport();
    QCoro::Task<> loadAccountTransactionsPage();
    QCoro::Task<> runExport(QString format);
    QCoro::Task<std::optional<QString>> downloadStatementFile(QString accountNumber, TransactionSearchCriteria criteria);

Q_SIGNALS:
    void statusChanged();
    void accountsChanged();
    void selectedAccountChanged();
    // Also rebuilds the choice models, through the connection made in the constructor.
    void filterChanged();
    // Asks the page to open a calendar for the field, on the initial date and limited to first and
    // last. The page answers with setPickedDate and datePickerClosed.
    void datePickRequested(const QString &field, const QDate &initial, const QDate &first, const QDate &last);

protected:
    void reload() override;

private:
    void setStatus(PageState::Value status);
    QString translate(const QString &key) const;
    // Fills m_fieldErrors by field name and returns true when none is missing.
    bool validateFilter();
    void fillAmountTexts();
    void refreshChoices();

    AccountsPorts m_ports;
    QString m_routeAccount;
    // This and the three choice models have the controller as parent and are deleted with it.
    StatementRowsModel *m_rows;
    ChoiceListModel *m_periodModel;
    ChoiceListModel *m_typeModel;
    ChoiceListModel *m_amountModel;
    QList<AccountId> m_accounts;
    // Has no value until an account from m_accounts is selected.
    AccountId m_selected;
    // Changed directly by the filter sheet, even before the filter is applied.
    TransactionSearchCriteria m_criteria;
    // Kept apart from the criteria because the amounts alone do not tell the kind: 0 to 300 can be
    // a range or a "less than".
    AmountFilter m_amountKind = AmountFilter::all;
    // The texts are what the fields show; the values sent are in m_criteria.
    QString m_fromDateText;
    QString m_toDateText;
    QString m_equalAmountText;
    QString m_fromAmountText;
    QString m_toAmountText;
    // Maps a field name such as "toDate" to its translated message; empty when no error is shown.
    QVariantMap m_fieldErrors;
    PageState::Value m_status = PageState::Loading;
    QString m_errorText;
    bool m_hasList = false;
    // Number of the latest load, raised by each one; a reply to an older load is dropped.
    quint64 m_loadNumber = 0;
};

} // namespace zivra::accounts
