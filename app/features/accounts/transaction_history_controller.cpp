/*
 * Runs the transactions report from the account list to the statement, its export and the receipt
 * of a row. Starting fetches the accounts, selects the one from the route and loads its statement;
 * choosing another account, applying the filter or reloading goes through the same load. The
 * filter's choices and fields write straight into m_criteria, from which the list request, the
 * export and the receipt's query are built. Coroutines copy the ports and hold a QPointer to the
 * controller, since it can be destroyed while they wait. A load number lets only the latest load
 * change the page.
 */
#include "transaction_history_controller.h"

#include "accounts_logging.h"
#include "document_files.h"

#include "api_response.h"
#include "date_text.h"
#include "formatting.h"
#include "popup_service.h"

#include <QLocale>
#include <QUrl>

namespace zivra::accounts {

namespace {

// Both texts are translation keys and go through translate() where they are shown.
const QString kRequired = QStringLiteral("This field is required");
const QString kNoActivity = QStringLiteral("No activity found for this account ID for the specified period.");

ChoiceRow choice(int value, const QString &label, bool selected)
{
    ChoiceRow row;
    row.number = value;
    row.label = label;
    row.selected = selected;
    return row;
}

// Reads with the C locale, so the decimal sign is a dot whatever the system's language. Blank or
// unreadable text gives no amount rather than 0.
std::optional<double> amountOf(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Writes the shortest digits that read back as the same number, so 1500.5 becomes "1500.5" and no
// amount becomes an empty text.
QString amountText(const std::optional<double> &amount)
{
    return amount ? QString::number(*amount, 'g', QLocale::FloatingPointShortest) : QString();
}

// Encodes reserved characters, so a value cannot split or end the path it is put in: "a/b" becomes
// "a%2Fb".
QString pathSegment(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

TransactionHistoryController::TransactionHistoryController(AccountsPorts ports, QString routeAccount, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_routeAccount(std::move(routeAccount))
    , m_rows(new StatementRowsModel(this))
    , m_periodModel(new ChoiceListModel(this))
    , m_typeModel(new ChoiceListModel(this))
    , m_amountModel(new ChoiceListModel(this))
{
    // The defaults must be in place before refreshChoices, which marks the selected rows from
    // them. No filterChanged has been sent yet, hence the direct call below.
    m_criteria.searchBy = SearchByPeriod::currentPeriod;
    m_criteria.transactionType = TransactionTypes::all;
    connect(this, &TransactionHistoryController::filterChanged, this, &TransactionHistoryController::refreshChoices);
    refreshChoices();
}

// Rebuilds all three choice models. The constructor ties it to filterChanged, so a method that
// changes a choice needs only to send that signal.
void TransactionHistoryController::refreshChoices()
{
    m_periodModel->setRows(periodChoices());
    m_typeModel->setRows(typeChoices());
    m_amountModel->setRows(amountChoices());
}

void TransactionHistoryController::onStart()
{
    BaseController::onStart();
    QCoro::connect(initTransactionReport(), this, [] {});
}

// Loads the statement again for the current selection; the account list is not fetched anew.
void TransactionHistoryController::reload() { QCoro::connect(loadAccountTransactionsPage(), this, [] {}); }

QString TransactionHistoryController::translate(const QString &key) const
{
    return m_ports.locale.translate(key);
}

// Sends the signal only on a real change. Since errorText shares that signal, a new error text
// must be set before a status that differs from the current one.
void TransactionHistoryController::setStatus(PageState::Value status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QVariantList TransactionHistoryController::accounts() const
{
    QVariantList out;
    for (const AccountId &id : m_accounts) {
        // A missing or empty label falls back to the account's own display text.
        const QString label = id.label && !id.label->isEmpty() ? *id.label : id.displayText();
        out.append(QVariantMap{{QStringLiteral("value"), id.value.value_or(QString())}, {QStringLiteral("text"), label}});
    }
    return out;
}

QList<ChoiceRow> TransactionHistoryController::periodChoices() const
{
    QList<ChoiceRow> out;
    const SearchByPeriod current = m_criteria.searchBy.value_or(SearchByPeriod::currentPeriod);
    // The position in this list is the value choosePeriod casts back to SearchByPeriod, so the
    // order must follow the enum's numbers.
    const QStringList names = {QStringLiteral("currentPeriod"), QStringLiteral("previousMonth"),
                               QStringLiteral("previousQuarter"), QStringLiteral("selectDateRange")};
    for (int i = 0; i < names.size(); ++i)
        out.append(choice(i, translate(names.at(i)), int(current) == i));
    return out;
}

QList<ChoiceRow> TransactionHistoryController::typeChoices() const
{
    const TransactionTypes current = m_criteria.transactionType.value_or(TransactionTypes::all);
    QList<ChoiceRow> out;
    const QList<QPair<TransactionTypes, QString>> types = {{TransactionTypes::all, QStringLiteral("all")},
                                                           {TransactionTypes::deposit, QStringLiteral("deposit")},
                                                           {TransactionTypes::credit, QStringLiteral("credit")}};
    // Here the row's number is the enum value itself, not its position, so this list can be
    // reordered freely.
    for (const auto &[type, name] : types)
        out.append(choice(int(type), translate(name), type == current));
    return out;
}

QList<ChoiceRow> TransactionHistoryController::amountChoices() const
{
    // The order must match AmountFilter: position 2, "Amount Range", is compared with and later
    // cast to AmountFilter::range.
    const QStringList labels = {QStringLiteral("All Amount"), QStringLiteral("Amount Equals"),
                                QStringLiteral("Amount Range"), QStringLiteral("Amount Less Than"),
                                QStringLiteral("Amount Greater Than")};
    QList<ChoiceRow> out;
    for (int i = 0; i < labels.size(); ++i)
        out.append(choice(i, translate(labels.at(i)), int(m_amountKind) == i));
    return out;
}

bool TransactionHistoryController::dateRange() const { return m_criteria.searchBy == SearchByPeriod::selectDateRange; }

// The filter's type decides this, not the loaded rows, so it changes as soon as a type is chosen,
// before the filter is applied.
bool TransactionHistoryController::showRunningBalance() const
{
    return m_criteria.transactionType.value_or(TransactionTypes::all) == TransactionTypes::all;
}

TransactionSearchCriteria TransactionHistoryController::listCriteria() const
{
    TransactionSearchCriteria criteria = m_criteria;
    // An export leaves its media type and format in m_criteria. They are removed from a copy here
    // so that a list request does not carry them.
    criteria.media.reset();
    criteria.mediaFormat.reset();
    return criteria;
}

QCoro::Task<> TransactionHistoryController::initTransactionReport()
{
    QPointer<TransactionHistoryController> self(this);
    AccountsPorts services = m_ports;
    const std::optional<QList<Account>> accounts = co_await services.api.fetchAccounts();
    if (!self)
        co_return;
    // When the accounts could not be fetched, the earlier list and selection stay. On a first
    // start that means no selection, and the load below ends in the empty view.
    if (accounts) {
        m_accounts.clear();
        for (const Account &account : *accounts) {
            if (account.id)
                m_accounts.append(*account.id);
        }
        Q_EMIT accountsChanged();
        for (const AccountId &id : std::as_const(m_accounts)) {
            // The route's account is selected only if the customer's list contains it; otherwise
            // the selection stays as it was.
            if (!m_routeAccount.isEmpty() && id.value == m_routeAccount) {
                m_selected = id;
                Q_EMIT selectedAccountChanged();
                break;
            }
        }
    }
    co_await loadAccountTransactionsPage();
}

// Loads the selected account's statement with the current criteria and moves the status from
// Loading to Success, Empty or Error. The rows are replaced only on success, so those of an
// earlier load stay in the model otherwise.
QCoro::Task<> TransactionHistoryController::loadAccountTransactionsPage()
{
    QPointer<TransactionHistoryController> self(this);
    AccountsPorts services = m_ports;
    // Counted before the check for a missing account, so even a load that sends no request makes
    // an earlier one still waiting give up. If load 1 waits while load 2 starts, reply 1 finds the
    // number at 2 and is dropped.
    const quint64 load = ++m_loadNumber;
    setStatus(PageState::Loading);
    const QString number = m_selected.value.value_or(QString());
    if (number.isEmpty()) {
        // Nothing to ask for: the empty view, no request.
        setStatus(PageState::Empty);
        co_return;
    }
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = listCriteria().toJson();
    const QString path = QStringLiteral("accounts/demandDeposit/") + pathSegment(number) + QStringLiteral("/transactions");
    const http::Response response = co_await services.api.request(path, options);
    if (!self || load != self->m_loadNumber)
        co_return; // a later load owns the page now
    const ApiResponse reply = ApiResponse::fromJson(replyObject(response));
    const bool online = services.api.isOnline();
    if (!reply.isSuccess()) {
        // A failure is not an empty statement: the page says why and offers
        // "Try again" (offline, its notice does).
        if (!online)
            co_return;
        m_errorText = apiErrorMessage(reply);
        setStatus(PageState::Error); // from Loading: the text goes with it
        co_return;
    }
    QList<TransactionItem> items = reply.items.value_or(QList<TransactionItem>());
    // Offline, a reply without items does not prove that the statement is empty, so the status
    // stays Loading instead of turning to Empty.
    if (!online && items.isEmpty())
        co_return;
    if (items.isEmpty()) {
        setStatus(PageState::Empty);
        co_return;
    }
    // (Plain statements, no conditional temporaries: GCC 12 coroutines
    // mishandle those.)
    const QDate today = services.locale.today();
    const QString language = services.locale.languageCode();
    AccountsLocale &locale = services.locale;
    // The rows are filled before the status turns to Success, so a page reacting to the status
    // finds them ready. The first function may hold the locale by reference because setDays calls
    // it only while running.
    m_rows->setDays(groupStatement(items, today), [&locale](const QString &key) { return locale.translate(key); },
                    [language](const QDateTime &day) { return formatLongDate(day, language); });
    m_hasList = true;
    setStatus(PageState::Success);
}

// A number that is not in the list keeps the current selection, yet the statement is still loaded
// again.
void TransactionHistoryController::selectReportAccount(const QString &number)
{
    for (const AccountId &id : std::as_const(m_accounts)) {
        if (id.value == number) {
            m_selected = id;
            Q_EMIT selectedAccountChanged();
            break;
        }
    }
    QCoro::connect(loadAccountTransactionsPage(), this, [] {});
}

// Loads again from any status but Success, including while another load is running; the load
// number then retires the older one.
void TransactionHistoryController::reloadWhenEmpty()
{
    if (m_status != PageState::Success)
        QCoro::connect(loadAccountTransactionsPage(), this, [] {});
}

void TransactionHistoryController::choosePeriod(int value)
{
    if (value < 0 || value > int(SearchByPeriod::selectDateRange))
        return;
    m_criteria.searchBy = SearchByPeriod(value);
    // Errors belong to the fields of the former period, so they go when the period changes;
    // validateFilter finds the current ones again.
    m_fieldErrors.clear();
    Q_EMIT filterChanged();
}

void TransactionHistoryController::chooseType(int value)
{
    const TransactionTypes type = TransactionTypes(value);
    // The values need not be consecutive, so the number is checked against the three offered types
    // instead of a range.
    if (type != TransactionTypes::all && type != TransactionTypes::deposit && type != TransactionTypes::credit)
        return;
    m_criteria.transactionType = type;
    Q_EMIT filterChanged();
}

void TransactionHistoryController::chooseAmountKind(int value)
{
    if (value < 0 || value > int(AmountFilter::greaterThan))
        return;
    m_amountKind = AmountFilter(value);
    m_fieldErrors.clear();
    // The fields of the new kind start from the amounts already in the criteria: after 500 as an
    // equal amount, a range shows 500 in both fields.
    fillAmountTexts();
    Q_EMIT filterChanged();
}

// Keeps the typed text beside the parsed date, so unfinished input stays as typed while the
// criteria have no date. Like the other text setters it sends no filterChanged, and the fields are
// not rewritten during typing.
void TransactionHistoryController::setFromDateText(const QString &text)
{
    m_fromDateText = text;
    // Only "yyyy-MM-dd" (with or without a time) is a date; other text is none.
    m_criteria.fromDate = parseServerDate(text.trimmed());
}

void TransactionHistoryController::setToDateText(const QString &text)
{
    m_toDateText = text;
    m_criteria.toDate = parseServerDate(text.trimmed());
}

void TransactionHistoryController::setEqualAmountText(const QString &text)
{
    m_equalAmountText = text;
    // An equal amount is stored as a range whose ends meet: "500" gives from 500 and to 500.
    m_criteria.toAmount = amountOf(text);
    m_criteria.fromAmount = m_criteria.toAmount;
}

void TransactionHistoryController::setFromAmountText(const QString &text)
{
    m_fromAmountText = text;
    m_criteria.fromAmount = amountOf(text);
}

void TransactionHistoryController::setToAmountText(const QString &text)
{
    m_toAmountText = text;
    m_criteria.toAmount = amountOf(text);
    // Outside a range the upper amount stands alone, so the lower end is 0: "300" means 0 to 300.
    if (m_amountKind != AmountFilter::range)
        m_criteria.fromAmount = 0.0;
}

void TransactionHistoryController::requestDatePick(const QString &field)
{
    m_ports.popups.closePopups(QVariant());
    const QDate today = m_ports.locale.today();
    // Any field name other than "to" means the start date, here and in setPickedDate.
    const std::optional<QDateTime> current = field == QLatin1String("to") ? m_criteria.toDate : m_criteria.fromDate;
    const QDate initial = current && current->isValid() ? current->date() : today;
    // The calendar is limited to the days from 1 January 2020 to today and opens on the field's
    // date, or on today when it has none.
    Q_EMIT datePickRequested(field, initial, QDate(2020, 1, 1), today);
}

void TransactionHistoryController::setPickedDate(const QString &field, const QDate &date)
{
    if (!date.isValid())
        return;
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (field == QLatin1String("to"))
        setToDateText(text);
    else
        setFromDateText(text);
    // The text setters send no signal themselves, so the picked date would not show in the sheet
    // without this one.
    Q_EMIT filterChanged();
}

void TransactionHistoryController::datePickerClosed() { openFilterSheet(); }

void TransactionHistoryController::fillAmountTexts()
{
    // The criteria have no equal amount of their own; its text comes from fromAmount, which
    // setEqualAmountText fills.
    m_equalAmountText = amountText(m_criteria.fromAmount);
    m_fromAmountText = amountText(m_criteria.fromAmount);
    m_toAmountText = amountText(m_criteria.toAmount);
}

// Rewrites the field texts from the criteria before showing the sheet, so text that could not be
// read as a date or amount is gone when it opens again. Picked dates survive the trip to the
// calendar because they are already in the criteria.
void TransactionHistoryController::openFilterSheet()
{
    fillAmountTexts();
    m_fromDateText = m_criteria.fromDate ? formatDate(*m_criteria.fromDate) : QString();
    m_toDateText = m_criteria.toDate ? formatDate(*m_criteria.toDate) : QString();
    Q_EMIT filterChanged();
    QPointer<TransactionHistoryController> self(this);
    m_ports.sheets.showFilterSheet(
        PopupView{QUrl(QStringLiteral("qrc:/Zivra/Accounts/TransactionFilterForm.qml")),
                  {{QStringLiteral("controller"), QVariant::fromValue(this)}}},
        [self] {
            // The sheet may call back after the controller is gone, so the call goes through the
            // guarded pointer.
            if (self)
                self->applyTransactionFilter();
        });
}

// Requires only the fields that the chosen period and amount kind use; text of spaces alone counts
// as missing. The signal goes out on success too, which clears the errors shown before.
bool TransactionHistoryController::validateFilter()
{
    m_fieldErrors.clear();
    const auto require = [this](const char *field, const QString &text) {
        if (text.trimmed().isEmpty())
            m_fieldErrors.insert(QLatin1String(field), translate(kRequired));
    };
    if (dateRange()) {
        require("fromDate", m_fromDateText);
        require("toDate", m_toDateText);
    }
    switch (m_amountKind) {
    case AmountFilter::equals: require("equalAmount", m_equalAmountText); break;
    case AmountFilter::range:
        require("fromAmount", m_fromAmountText);
        require("toAmount", m_toAmountText);
        break;
    case AmountFilter::lessThan: require("toAmount", m_toAmountText); break;
    case AmountFilter::greaterThan: require("fromAmount", m_fromAmountText); break;
    case AmountFilter::all: break;
    }
    Q_EMIT filterChanged();
    return m_fieldErrors.isEmpty();
}

void TransactionHistoryController::applyTransactionFilter()
{
    // On a missing field the sheet stays open with its errors, and nothing is loaded.
    if (!validateFilter())
        return;
    m_ports.popups.closePopups(QVariant());
    m_criteria.media.reset();
    m_criteria.mediaFormat.reset();
    // Dates left from an earlier range must not go along with a named period.
    if (!dateRange()) {
        m_criteria.fromDate.reset();
        m_criteria.toDate.reset();
    }
    // Brings the amounts in line with the kind: "all" sends none, less than 300 sends 0 to 300,
    // and greater than 300 sends from 300 with a to amount of 0.
    switch (m_amountKind) {
    case AmountFilter::all:
        m_criteria.fromAmount.reset();
        m_criteria.toAmount.reset();
        break;
    case AmountFilter::lessThan: m_criteria.fromAmount = 0.0; break;
    case AmountFilter::greaterThan: m_criteria.toAmount = 0.0; break;
    case AmountFilter::equals:
    case AmountFilter::range: break;
    }
    Q_EMIT filterChanged();
    QCoro::connect(loadAccountTransactionsPage(), this, [] {});
}

void TransactionHistoryController::exportStatement(const QString &format)
{
    QCoro::connect(runExport(format), this, [] {});
}

QCoro::Task<> TransactionHistoryController::runExport(QString format)
{
    QPointer<TransactionHistoryController> self(this);
    AccountsPorts services = m_ports;
    if (format != QLatin1String("csv") && format != QLatin1String("pdf"))
        co_return;
    // The rows of an earlier load stay in the model when a later one is empty or fails, so the
    // status has to be checked along with them.
    if (m_status != PageState::Success || m_rows->items().isEmpty()) {
        co_await services.popups.showErrorAlert(translate(kNoActivity));
        co_return;
    }
    services.popups.showPleaseWait();
    // Both stay in m_criteria after the export, which is why listCriteria and
    // applyTransactionFilter remove them.
    m_criteria.media = statementMediaType(format);
    m_criteria.mediaFormat = format;
    // Account and criteria are passed by value, so a change made in the filter during the download
    // does not alter the file being fetched.
    const std::optional<QString> path = co_await downloadStatementFile(selectedAccount(), m_criteria);
    services.popups.closePopups(QVariant());
    Q_UNUSED(self)
    if (!path)
        co_return;
    const FileOpenResult opened = co_await services.documents.openFile(*path);
    if (opened.outcome == FileOpenResult::NoApplication)
        co_await services.popups.showErrorAlert(
            services.locale.translate(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link")));
    else if (opened.outcome == FileOpenResult::Failed)
        co_await services.popups.showErrorAlert(opened.message);
}

// Asks the same address as the list, but with media and format in the criteria and the reply taken
// as bytes. A reply that is not a document gives nullopt, after an alert with the server's
// message.
QCoro::Task<std::optional<QString>> TransactionHistoryController::downloadStatementFile(QString accountNumber,
                                                                                    TransactionSearchCriteria criteria)
{
    QPointer<TransactionHistoryController> self(this);
    AccountsPorts services = m_ports;
    const QString format = criteria.mediaFormat.value_or(QString());
    // The file is named after its criteria and format, so a pdf ends in ".pdf" and a csv in
    // ".csv".
    const QString name = QStringLiteral("Statement_") + statementCriteriaText(criteria) + QLatin1Char('.') + format;
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = criteria.toJson();
    options.responseType = http::ReplyType::Bytes;
    const QString path =
        QStringLiteral("accounts/demandDeposit/") + pathSegment(accountNumber) + QStringLiteral("/transactions");
    const http::Response response = co_await services.api.request(path, options);
    const DocumentReply document =
        documentOf(response, format == QLatin1String("pdf") ? DocumentKind::Pdf : DocumentKind::Text);
    if (!document.bytes) {
        services.popups.closePopups(QVariant());
        // The alert stays up on its own; nothing waits for it.
        QCoro::connect(services.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(document.failureBody))),
                       self.data(), [] {});
        co_return std::nullopt;
    }
    co_return saveDocument(services.documents.documentsFolder(), name, *document.bytes);
}

void TransactionHistoryController::openTransactionDetails(int itemIndex)
{
    // The index is a position in items(), as ItemIndexRole gives it, not a row number. A negative
    // index is refused as well.
    if (itemIndex < 0 || itemIndex >= m_rows->items().size())
        return;
    const TransactionItem &item = m_rows->items().at(itemIndex);
    const bool credit = isCreditItem(item);
    Receipt fields;
    fields.title = translate(QStringLiteral("Transaction Details"));
    fields.id = item.key && item.key->subSequenceNumber ? QString::number(*item.key->subSequenceNumber) : QString();
    const QString reference = item.key ? item.key->transactionReferenceNumber.value_or(QString()) : QString();
    fields.referenceId = reference;
    fields.remarks = item.description.value_or(QString());
    fields.amount = item.amount;
    if (const auto when = parseIsoDateTime(item.transactionDate.value_or(QString())))
        fields.date = *when;
    const QString counterParty = item.counterPartyAccountId.value_or(QString());
    // The other party's side depends on the direction: on a credit it is the account debited,
    // otherwise the receiver. Without a counterparty both stay unset.
    if (credit && !counterParty.isEmpty()) {
        IdValue sender;
        sender.value = counterParty;
        fields.debitAccountId = sender;
    }
    if (!credit && !counterParty.isEmpty())
        fields.receiverNumber = counterParty;
    const Receipt receipt = Receipt::init(fields);

    // Without a reference there is no document to ask for.
    const QString url = reference.isEmpty()
        ? QString()
        : m_ports.api.apiUrl(QStringLiteral("switch/transaction/") + pathSegment(reference));
    // The receipt's query carries the list's criteria plus the account, since the criteria do not
    // name one.
    QVariantMap query = listCriteria().toJson().toVariantMap();
    query.insert(QStringLiteral("account"), selectedAccount());
    m_ports.sheets.showReceipt(receipt, url, query);
}

} // namespace zivra::accounts
