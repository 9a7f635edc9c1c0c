/*
 * Takes a financing request through four steps, 0 to 3: choosing from the catalogue, the terms,
 * the activity's details, then the amount that is sent. The catalogue is loaded once and fills the
 * default choices, the customer's known details and the branch; the name lists, term tables and
 * currency list are derived from it on each read. "Continue" validates the current step, then
 * advances or sends. Errors stay hidden until a field is edited or its step is validated. A single
 * changed() signal tells the view to read everything again.
 */
#include "loan_request_controller.h"

#include "loans_services.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "popup_service.h"
#include "ports.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

namespace zivra::loans {

namespace {

// Steps count from 0, and "Continue" on this one sends the request.
constexpr int kLastStep = 3;

// Reads an absent list as an empty one, so callers can loop and check indexes without a separate
// case.
template <typename T>
QList<T> listOf(const std::optional<QList<T>> &list)
{
    return list.value_or(QList<T>());
}

// English grouping with two decimals whatever the app's language: 1500000 gives "1,500,000.00",
// and an absent value "0.00".
QString grouped(std::optional<qint64> value)
{
    return QLocale(QLocale::English).toString(double(value.value_or(0)), 'f', 2);
}

QVariantMap cell(const QString &label, const QString &value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

PopupCallback noticeAnswer(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

} // namespace

// Until the catalogue arrives, the branch is the one given for an unknown customer.
LoanRequestController::LoanRequestController(LoanRequestPorts ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_branch(nearestBranchFor(std::nullopt))
{
}

QString LoanRequestController::tr(const QString &key) const
{
    return m_ports.text.translate(key);
}

// Text made only of spaces counts as missing. The flag is shared by the activity fields, so
// editing one also reveals the errors of the others.
QString LoanRequestController::requiredError(const QString &text) const
{
    return m_activityChecked && text.trimmed().isEmpty() ? tr(kRequiredKey) : QString();
}

// One entry per step, each filled once its step has been passed; the last stays blank because
// nothing follows it.
QStringList LoanRequestController::subtitles() const
{
    QStringList out{QString(), QString(), QString(), QString()};
    if (m_step > 0)
        out[0] = tr(QStringLiteral("Activity")) + QStringLiteral(" : ") + m_choice.activity.activityName.value_or(QString())
            + QStringLiteral(" - ") + tr(QStringLiteral("Sector")) + QStringLiteral(" : ")
            + m_choice.sector.sectorName.value_or(QString()) + QStringLiteral(" - ") + tr(QStringLiteral("Product"))
            + QStringLiteral(" : ") + m_choice.product.productName.value_or(QString());
    if (m_step > 1)
        out[1] = tr(QStringLiteral("Terms and conditions accepted"));
    if (m_step > 2)
        out[2] = tr(QStringLiteral("Name")) + QStringLiteral(" : ") + m_entries.activityName + QStringLiteral(" - ")
            + tr(QStringLiteral("Phone")) + QStringLiteral(" : ") + m_entries.activityPhone;
    return out;
}

// Empty before the catalogue is loaded. An entry without a name keeps its place as a blank, so
// positions here match the indexes selectSector() takes.
QStringList LoanRequestController::sectorNames() const
{
    QStringList out;
    for (const FinancingSector &s : listOf(m_catalog ? m_catalog->sectors : std::nullopt))
        out.append(s.sectorName.value_or(QString()));
    return out;
}

QStringList LoanRequestController::activityNames() const
{
    QStringList out;
    for (const FinancingActivity &a : listOf(m_catalog ? m_catalog->activities : std::nullopt))
        out.append(a.activityName.value_or(QString()));
    return out;
}

QStringList LoanRequestController::productNames() const
{
    QStringList out;
    for (const FinancingProduct &p : listOf(m_catalog ? m_catalog->products : std::nullopt))
        out.append(p.productName.value_or(QString()));
    return out;
}

QList<FinancingCurrency> LoanRequestController::currencies() const
{
    // The currencies belong to the chosen product, so this list changes with selectProduct().
    return listOf(m_choice.product.currencies);
}

// Builds one table of label and value pairs for each currency of the chosen product. The minimum
// period of 2 days and the rate of 0 are fixed here; the other values come from the currency's
// record.
QVariantList LoanRequestController::termTables() const
{
    QVariantList tables;
    const QString days = tr(QStringLiteral("Days"));
    for (const FinancingCurrency &c : currencies()) {
        const QString code = c.currencyCode.value_or(QStringLiteral("YER"));
        QVariantList cells{
            cell(tr(QStringLiteral("Currency")), tr(code + QStringLiteral("-Full"))),
            cell(tr(QStringLiteral("Loan type")), c.paymentPeriodName.value_or(QString())),
            cell(tr(QStringLiteral("Minimum amount")), grouped(c.minimumAmount) + QLatin1Char(' ') + tr(code)),
            cell(tr(QStringLiteral("Maximum amount")), grouped(c.maximumAmount) + QLatin1Char(' ') + code),
            cell(tr(QStringLiteral("Minimum repayment period")), QStringLiteral("2 ") + days),
            cell(tr(QStringLiteral("Maximum repayment period")),
                 QString::number(c.paymentPeriodValue.value_or(0)) + QLatin1Char(' ') + days),
            cell(tr(QStringLiteral("Current amount in your loan account less than")),
                 grouped(c.acceptableAmountForNewLoan) + QLatin1Char(' ') + tr(code)),
            cell(tr(QStringLiteral("Interest rate")), QStringLiteral("0")),
        };
        // Wrapped in a QVariant so the table is added as one element; a bare list would have its
        // cells appended one by one.
        tables.append(QVariant(cells));
    }
    return tables;
}

// Unlike the name and address, this signals even when nothing changed, because the field must drop
// characters the cleaning took out.
void LoanRequestController::setActivityPhone(const QString &text)
{
    const QString digits = phoneInput(text);
    m_activityChecked = true;
    m_entries.activityPhone = digits;
    emit changed();
}

void LoanRequestController::setActivityName(const QString &text)
{
    // Returns before the flag is set, so a view writing back the same text does not bring up the
    // errors.
    if (text == m_entries.activityName)
        return;
    m_activityChecked = true;
    m_entries.activityName = text;
    emit changed();
}

void LoanRequestController::setActivityAddress(const QString &text)
{
    if (text == m_entries.activityAddress)
        return;
    m_activityChecked = true;
    m_entries.activityAddress = text;
    emit changed();
}

void LoanRequestController::setAmountText(const QString &text)
{
    // The earlier text is passed along as what to fall back on when the new text is refused for
    // this currency.
    const QString cleaned = keptAmountText(m_entries.amountText, text, amountCurrency());
    m_amountChecked = true;
    m_entries.amountText = cleaned;
    emit changed();
}

QString LoanRequestController::amountCurrency() const
{
    return m_choice.currency.currencyCode.value_or(QStringLiteral("YER"));
}

QString LoanRequestController::amountError() const
{
    if (!m_amountChecked)
        return {};
    const RuleMessage m = checkLoanAmount(m_entries.amountText, m_choice.currency);
    if (m.isEmpty())
        return {};
    // The argument goes in after translation, so each language can place "%s0" where its sentence
    // needs it.
    return tr(m.key).replace(QStringLiteral("%s0"), m.argument);
}

QString LoanRequestController::amountWords() const
{
    if (!positiveTypedAmount(m_entries.amountText))
        return {};
    // The code also forms the key of the full name: "YER" looks up "YER-Full".
    const QString code = m_choice.currency.currencyCode.value_or(QStringLiteral("YER"));
    return amountInWords(code, tr(code + QStringLiteral("-Full")), m_entries.amountText, m_ports.text.languageCode());
}

QStringList LoanRequestController::currencyCodes() const
{
    QStringList out;
    for (const FinancingCurrency &c : currencies())
        out.append(c.currencyCode.value_or(QString()));
    return out;
}

int LoanRequestController::currencyIndex() const
{
    // Found by code, since the choice holds a copy of the currency and no position; -1 when the
    // product does not offer it.
    return int(currencyCodes().indexOf(m_choice.currency.currencyCode.value_or(QString())));
}

QVariantList LoanRequestController::branchItems() const
{
    QVariantList out;
    // Only the text is translated; the value stays the raw code, which is what selectBranch()
    // compares.
    for (const QString &code : branchCodes())
        out.append(QVariantMap{{QStringLiteral("text"), tr(code)}, {QStringLiteral("value"), code}});
    return out;
}

void LoanRequestController::setNote(const QString &text)
{
    if (text == m_entries.note)
        return;
    m_entries.note = text;
    emit changed();
}

void LoanRequestController::load()
{
    QCoro::connect(loadCatalogue(), qApp, [] {});
}

QCoro::Task<> LoanRequestController::loadCatalogue()
{
    // A failed load leaves the catalogue unset and can be repeated; after a successful one the
    // customer's entries are not overwritten.
    if (m_catalog || m_loading)
        co_return;
    m_loading = true;
    QPointer<LoanRequestController> self(this);
    std::optional<FinancingCatalog> catalog = co_await m_ports.server.fetchCatalog();
    if (!self)
        co_return;
    m_loading = false;
    if (catalog) {
        m_catalog = std::move(catalog);
        m_choice = catalogueDefaults(*m_catalog);
        // The indexes have to agree with the default choices just taken: the first entry, or -1
        // for an empty list.
        m_sector = listOf(m_catalog->sectors).isEmpty() ? -1 : 0;
        m_activity = listOf(m_catalog->activities).isEmpty() ? -1 : 0;
        m_product = listOf(m_catalog->products).isEmpty() ? -1 : 0;
        // Written straight to the entries and not through the setters, so blanks in the customer's
        // record do not show as errors yet.
        if (const std::optional<FinancingOrder> &customer = m_catalog->customer) {
            m_entries.activityPhone = phoneInput(customer->activityPhone.value_or(QString()));
            m_entries.activityName = customer->activityName.value_or(QString());
            m_entries.activityAddress = customer->activityAddress.value_or(QString());
        }
        m_branch = nearestBranchFor(m_catalog->customer);
        m_pageState = PageState::Success;
    } else if (m_ports.server.isOnline()) {
        // Online without a catalogue there is nothing to request; offline the page keeps the state
        // it had.
        m_pageState = PageState::Empty;
    }
    emit changed();

    // The bank's notice follows every load, whatever it gave.
    AlertOptions notice;
    notice.content = QUrl(QStringLiteral("qrc:/Zivra/Loans/LoanNoticeView.qml"));
    notice.closeText = QString();
    notice.confirmText = QStringLiteral("Continue");
    notice.onConfirm = noticeAnswer(true);
    // Nothing of this object is used after this wait, so no further check of the guarded pointer
    // is needed.
    co_await m_ports.popups.showCustomAlert(notice, QUrl());
}

void LoanRequestController::selectSector(int index)
{
    const QList<FinancingSector> list = listOf(m_catalog ? m_catalog->sectors : std::nullopt);
    // Before the catalogue is loaded the list is empty, and this refuses every index.
    if (index < 0 || index >= list.size())
        return;
    m_sector = index;
    m_choice.sector = list.at(index);
    emit changed();
}

void LoanRequestController::selectActivity(int index)
{
    const QList<FinancingActivity> list = listOf(m_catalog ? m_catalog->activities : std::nullopt);
    if (index < 0 || index >= list.size())
        return;
    m_activity = index;
    m_choice.activity = list.at(index);
    emit changed();
}

void LoanRequestController::selectProduct(int index)
{
    const QList<FinancingProduct> list = listOf(m_catalog ? m_catalog->products : std::nullopt);
    if (index < 0 || index >= list.size())
        return;
    m_product = index;
    m_choice.product = list.at(index);
    // The new product may not offer the currency chosen before, so the choice is settled again
    // from both.
    m_choice.currency = currencyForProduct(m_choice.product, m_choice.currency);
    emit changed();
}

void LoanRequestController::selectCurrency(int index)
{
    // The index counts within the chosen product's currencies, in the order currencyCodes() lists
    // them.
    const QList<FinancingCurrency> list = currencies();
    if (index < 0 || index >= list.size())
        return;
    m_choice.currency = list.at(index);
    emit changed();
}

void LoanRequestController::selectBranch(const QString &code)
{
    // A locked branch cannot be changed by the customer, and otherwise only the codes of the north
    // list are taken.
    if (m_branch.locked || !northBranchCodes().contains(code))
        return;
    m_branch.code = code;
    emit changed();
}

void LoanRequestController::toggleTerms()
{
    m_termsAccepted = !m_termsAccepted;
    // Accepting clears the error at once; withdrawing raises none until "Continue" is pressed.
    if (m_termsAccepted)
        m_termsError.clear();
    emit changed();
}

// Tests the current step and also turns on its error texts, but sends no signal: the caller does
// that. Step 0 has no check of its own and passes.
bool LoanRequestController::stepValid()
{
    switch (m_step) {
    case 1: {
        const RuleMessage m = checkTermsAccepted(m_termsAccepted);
        m_termsError = m.isEmpty() ? QString() : tr(m.key);
        return m.isEmpty();
    }
    case 2:
        m_activityChecked = true;
        return !m_entries.activityPhone.trimmed().isEmpty() && !m_entries.activityName.trimmed().isEmpty()
            && !m_entries.activityAddress.trimmed().isEmpty();
    case 3:
        m_amountChecked = true;
        // The text must also read as a decimal, in addition to passing the amount rule.
        return checkLoanAmount(m_entries.amountText, m_choice.currency).isEmpty()
            && readDecimal(m_entries.amountText).has_value();
    default:
        return true;
    }
}

void LoanRequestController::continueRequest()
{
    if (m_pageState != PageState::Success || m_sending)
        return;
    const bool valid = stepValid();
    if (!valid) {
        // Shows the errors that stepValid() has just turned on.
        emit changed();
        return;
    }
    if (m_step < kLastStep) {
        ++m_step;
        emit changed();
        return;
    }
    QCoro::connect(submit(), qApp, [] {});
}

void LoanRequestController::previous()
{
    // Going back is refused while sending, so the step cannot change under a running request.
    if (m_step <= 0 || m_sending)
        return;
    --m_step;
    emit changed();
}

QCoro::Task<> LoanRequestController::submit()
{
    if (m_sending)
        co_return;
    // Set before the first wait, which stops a second press from sending the order twice.
    m_sending = true;
    QPointer<LoanRequestController> self(this);
    Popups &popups = m_ports.popups;
    Navigator &navigator = m_ports.navigator;
    popups.showPleaseWait();
    // The body is built from the choices and entries before the wait, so later edits do not reach
    // this request.
    const ApiResponse reply = co_await m_ports.server.postOrder(financingOrderBody(m_choice, m_branch, m_entries));
    if (!self)
        co_return;
    // Cleared for either result, so "Continue" works again after a failure.
    m_sending = false;
    if (reply.isSuccess()) {
        SuccessDialogOptions done;
        // Status, message and detail may each be absent; a gap at any level gives no detail.
        const std::optional<QString> detail =
            reply.status && reply.status->message ? reply.status->message->detail : std::nullopt;
        // The server's text serves as a translation key, trimmed because surrounding spaces would
        // keep it from matching.
        done.message = tr(detail.value_or(QString()).trimmed());
        co_await popups.showSuccessDialog(done);
        if (!self)
            co_return;
        navigator.back(true);
        co_return;
    }
    // The customer may pick another branch before sending again.
    m_branch = releasedBranch(m_branch);
    // Sent before the alert, so the view already has the released branch while the alert is open.
    emit changed();
    co_await popups.showErrorAlert(apiErrorMessage(reply));
}

} // namespace zivra::loans
