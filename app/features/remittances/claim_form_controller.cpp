/*
 * Drives a three-step claim: step 0 takes the service, step 1 the area and remittance number, step
 * 2 the credit account. onStart() loads areas, section and options; continueClaim() then advances
 * a step, looks the remittance up or claims it, depending on m_step. m_claim collects what is sent
 * and m_found keeps the server's answer for display, while m_eligible and m_accountIndex hold the
 * account choice. The work runs in detached coroutines, so each one tests a QPointer to the
 * controller after a wait before it touches members again. A finished claim empties the form and
 * then runs the success callback.
 */
#include "claim_form_controller.h"

#include "claim_rules.h"
#include "remittance_accounts.h"

#include "account_filters.h"
#include "digit_formatters.h"
#include "flow_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <memory>

namespace zivra::remittances {

namespace {


} // namespace

// Stores its inputs without sending anything; the first requests go out from onStart(). The route
// parameters are kept because homeSection() needs them later to find the section.
ClaimMoneyFormController::ClaimMoneyFormController(RemittancePorts ports, std::function<void()> onSuccess,
                                                   QVariantMap routeParameters, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_onSuccess(std::move(onSuccess))
    , m_parameters(std::move(routeParameters))
{
}

// Empty until startClaimMoney() has found a section. The order follows the section's items, which
// is what lets openSectionService() take a tile's index.
QVariantList ClaimMoneyFormController::sectionTiles() const
{
    QVariantList tiles;
    if (!m_section)
        return tiles;
    const QString language = m_ports.window.languageCode();
    for (const ServiceItem &item : m_section->items.value_or(QList<ServiceItem>())) {
        const LocalizedText title = item.title.value_or(LocalizedText());
        // A title missing in the window's language falls back to the English one, and to an empty
        // text when that is missing too. The glyph is stored as one code point, so it is converted
        // with length 1, and a missing glyph gives an empty icon.
        tiles.append(QVariantMap{{QStringLiteral("title"), title.value(language, title.value(QStringLiteral("en")))},
                                 {QStringLiteral("icon"), item.iconGlyph ? QString::fromUcs4(&*item.iconGlyph, 1) : QString()}});
    }
    return tiles;
}

void ClaimMoneyFormController::openSectionService(int index)
{
    const QList<ServiceItem> items = m_section ? m_section->items.value_or(QList<ServiceItem>()) : QList<ServiceItem>();
    // An item without a url still has a tile, so tapping it has to do nothing. This check also
    // guarantees that the url dereferenced below holds a value.
    if (index < 0 || index >= items.size() || items.at(index).url.value_or(QString()).isEmpty())
        return;
    m_ports.navigator.open(*items.at(index).url, {});
}

ClaimMoneyFormController::~ClaimMoneyFormController() = default;

void ClaimMoneyFormController::onStart()
{
    BaseController::onStart();
    runDetached(startClaimMoney());
}

QString ClaimMoneyFormController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void ClaimMoneyFormController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
    // accountSubtitle depends on m_step but notifies through accountsChanged, so a step change
    // must emit both signals or that subtitle would go stale. lookUp() relies on this as well when
    // it moves to step 2.
    Q_EMIT accountsChanged();
}

void ClaimMoneyFormController::setPageState(int state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    Q_EMIT pageStateChanged();
}

QVariantList ClaimMoneyFormController::options() const
{
    // The names are translation keys and are translated on each read. withSection is set for the
    // option whose id is kSectionOption, and then only if there are tiles to show.
    QVariantList out;
    for (const HarvestOption &option : m_options)
        out.append(QVariantMap{{QStringLiteral("id"), option.id.value_or(0)},
                               {QStringLiteral("name"), tr(option.name.value_or(QString()))},
                               {QStringLiteral("withSection"), option.id == kSectionOption && !sectionTiles().isEmpty()}});
    return out;
}

QString ClaimMoneyFormController::optionSubtitle() const
{
    // The chosen service appears as a subtitle once its step has been left, hence the test for
    // step 1 or later.
    if (m_step < 1 || m_optionIndex < 0 || m_optionIndex >= m_options.size())
        return QString();
    return tr(m_options.at(m_optionIndex).name.value_or(QString()));
}

QVariantList ClaimMoneyFormController::areas() const
{
    QVariantList out;
    for (const QString &code : m_areas) {
        // The translated area is shown with one leading capital: "NORTH CITY" becomes "North
        // city". The value stays the untouched code, which setArea() receives and lookUp() sends.
        const QString shown = tr(code);
        out.append(QVariantMap{{QStringLiteral("text"), shown.left(1).toUpper() + shown.mid(1).toLower()},
                               {QStringLiteral("value"), code}});
    }
    return out;
}

void ClaimMoneyFormController::setArea(const QString &area)
{
    if (m_area == area)
        return;
    m_area = area;
    Q_EMIT areasChanged();
}

void ClaimMoneyFormController::setTrackingCode(const QString &code)
{
    const QString latin = latinDigits(code);
    // The comparison uses the converted digits, so the same number typed in other digits counts as
    // unchanged. While an error is showing, even an unchanged number goes on, so that the error is
    // cleared.
    if (latin == m_trackingCode && m_trackingError.isEmpty())
        return;
    m_trackingCode = latin;
    m_trackingError.clear();
    Q_EMIT fieldsChanged();
}

QString ClaimMoneyFormController::lookupSummary() const
{
    // Both values come from the same reply, and previous() drops both. A remittance found without
    // an amount therefore has no summary.
    return m_found && m_claim.amount ? harvestLookupSummary(*m_found, [this](const QString &key) { return tr(key); }) : QString();
}

QVariantList ClaimMoneyFormController::accounts() const
{
    return accountTiles(m_eligible);
}

int ClaimMoneyFormController::accountIndex() const
{
    return m_accountIndex;
}

QString ClaimMoneyFormController::accountSubtitle() const
{
    // Shown from step 2 on; the range check covers the index of -1 used when no account is
    // eligible.
    if (m_step < 2 || m_accountIndex < 0 || m_accountIndex >= m_eligible.size())
        return QString();
    return accountLabel(m_eligible.at(m_accountIndex));
}

void ClaimMoneyFormController::selectOption(int index)
{
    if (index < 0 || index >= m_options.size() || index == m_optionIndex)
        return;
    m_optionIndex = index;
    Q_EMIT optionsChanged();
}

void ClaimMoneyFormController::selectAccount(int index)
{
    // Unlike selectOption(), choosing the current account again is not filtered out and emits the
    // signal once more.
    if (index < 0 || index >= m_eligible.size())
        return;
    m_accountIndex = index;
    Q_EMIT accountsChanged();
}

void ClaimMoneyFormController::retry()
{
    runDetached(startClaimMoney());
}

QCoro::Task<> ClaimMoneyFormController::startClaimMoney()
{
    // Taken before the first wait, because the page can be closed while a request is running and
    // this would then dangle on resuming.
    QPointer<ClaimMoneyFormController> self(this);
    // Once options are loaded there is nothing left to do, so retry() has an effect only while the
    // list is empty.
    if (!m_options.isEmpty())
        co_return;
    // The receiving areas: the branches of the active cash accounts, each once.
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_areas.clear();
    for (const Account &account : fetched.accounts) {
        const QString branch = account.id ? account.id->branchCode() : QString();
        // Accounts on branches A, B, A give the areas A, B, in the order of the accounts. An
        // account without an id yields an empty branch and is skipped.
        if (isActiveCashAccount(account) && !branch.isEmpty() && !m_areas.contains(branch))
            m_areas.append(branch);
    }
    // The first area is preselected, and a retry returns to it. Without a suitable account the
    // area is empty.
    m_area = m_areas.isEmpty() ? QString() : m_areas.first();
    Q_EMIT areasChanged();

    // The section of the sub-home the page was opened from, when it has services.
    const std::optional<ServiceItem> section = co_await m_ports.sections.homeSection(m_parameters);
    if (!self)
        co_return;
    // No signal is emitted here: sectionTiles notifies through optionsChanged, which follows below
    // once options have arrived.
    if (section)
        m_section = section;

    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), QStringLiteral("switch/harvest/create"), std::nullopt);
    if (!self)
        co_return;
    QList<HarvestOption> options;
    for (const HarvestOption &option : HarvestOption::listFromJsonText(body)) {
        // An option's id becomes the claim's serviceCode, so one without an id could not be looked
        // up and is dropped.
        if (option.id)
            options.append(option);
    }
    // List and index are set before the signal, so that readers see a matching pair. An empty
    // result counts as Empty only while online; offline, the page state stays as it was, which is
    // Loading on a first start.
    if (!options.isEmpty()) {
        m_options = options;
        m_optionIndex = 0;
        Q_EMIT optionsChanged();
        setPageState(PageState::Success);
    } else if (m_ports.window.isOnline()) {
        setPageState(PageState::Empty);
    }
}

void ClaimMoneyFormController::continueClaim()
{
    runDetached(continueStep());
}

void ClaimMoneyFormController::previous()
{
    if (m_step == 0)
        return;
    // Leaving the account step forgets the found remittance, so continuing from step 1 looks it up
    // again. The service, area and number stay filled in.
    if (m_step == 2) {
        m_claim.amount.reset();
        m_claim.creditAccountId.reset();
        m_found.reset();
        Q_EMIT foundChanged();
    }
    setStep(m_step - 1);
}

QCoro::Task<> ClaimMoneyFormController::continueStep()
{
    // Step 0 has not asked for the number yet, so the check begins at step 1. A number made of
    // spaces alone trims to nothing and is refused too.
    if (m_step >= 1 && m_trackingCode.trimmed().isEmpty()) {
        m_trackingError = tr(QStringLiteral("This field is required"));
        Q_EMIT fieldsChanged();
        co_return;
    }
    m_ports.window.dismissKeyboard();
    // The trimmed number goes into the claim, while the field keeps the text as entered.
    m_claim.trackingCode = m_trackingCode.trimmed();
    if (m_step == 0)
        setStep(1);
    else if (m_step == 1)
        co_await lookUp();
    else
        co_await claimIt();
}

QCoro::Task<> ClaimMoneyFormController::lookUp()
{
    QPointer<ClaimMoneyFormController> self(this);
    if (m_optionIndex < 0 || m_optionIndex >= m_options.size())
        co_return;
    m_ports.popups.showPleaseWait();
    // The request body is m_claim itself, so the service and area chosen now must be copied in
    // before toJson() is called.
    m_claim.serviceCode = m_options.at(m_optionIndex).id;
    m_claim.branchId = m_area;
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("POST"), QStringLiteral("switch/harvest"), m_claim.toJson());
    if (!self)
        co_return;
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    const ApiResponse envelope = ApiResponse::fromJson(reply);
    if (resultCode(envelope) != QLatin1String("0")) {
        // An empty body has no message to show, so a general text takes its place.
        detachPopup(m_ports.popups.showErrorAlert(body.isEmpty() ? tr(QStringLiteral("Unknown error")) : apiErrorMessage(envelope)));
        co_return;
    }
    const HarvestClaim found = HarvestClaim::fromJson(reply.value(QLatin1String("harvest")).toObject());
    // Only the id and amount are merged into m_claim, which keeps the number, service and area
    // that were entered. The names for the summary are read from m_found.
    m_claim.id = found.id;
    m_claim.amount = found.amount;
    m_found = found;
    Q_EMIT foundChanged();
    // The claim's currency as the server wrote it; rials go to the area's
    // side of the country only.
    const QString currency = found.amount ? found.amount->currency : QStringLiteral("YER");
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    // The last argument tells whether the area is a northern branch, so the same currency can give
    // different accounts for different areas.
    m_eligible = creditAccountsFor(fetched.accounts, currency, northBranchCodes().contains(m_area));
    if (!m_eligible.isEmpty()) {
        // The index is set before setStep(), whose accountsChanged then announces the new list and
        // selection together.
        m_accountIndex = 0;
        setStep(2);
        m_ports.popups.closePopups(QVariant());
        co_return;
    }
    // The step stays at 1 here, so setStep() does not run and accountsChanged is emitted by hand.
    // The index of -1 also makes claimIt() return early.
    m_accountIndex = -1;
    Q_EMIT accountsChanged();
    const bool canOpen = canOpenAccountIn(fetched.accounts, currency);
    InfoDialogOptions options;
    // Shared, because the dialog's callback sets the flag and this coroutine reads it after the
    // dialog. When an account can be opened nothing sets it, so the form stays where it is.
    const auto closed = std::make_shared<bool>(false);
    if (canOpen) {
        // The callback captures the navigator and the currency instead of this, so it does not
        // depend on the form still existing.
        Navigator *navigator = &m_ports.navigator;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = [navigator, currency]() -> QCoro::Task<QVariant> {
            navigator->open(QStringLiteral("/app/currency/add/") + flow::pathSegment(currency));
            co_return QVariant();
        };
    } else {
        // Nothing can receive it here: closing leaves the page, and only
        // the close button closes it (a tap beside would leave the form
        // with a Continue that cannot succeed).
        options.dismissible = false;
        options.onClose = [closed]() -> QCoro::Task<QVariant> {
            *closed = true;
            co_return QVariant();
        };
    }
    const QString text = missingAccountText(currency, canOpen, [this](const QString &key) { return tr(key); });
    co_await m_ports.popups.showInfoDialog(text, options);
    // Once the dialog is gone: a page does not go back under a popup.
    if (self && *closed)
        m_ports.navigator.back();
}

QCoro::Task<> ClaimMoneyFormController::claimIt()
{
    QPointer<ClaimMoneyFormController> self(this);
    if (m_accountIndex < 0 || m_accountIndex >= m_eligible.size() || m_optionIndex < 0)
        co_return;
    m_ports.popups.showPleaseWait();
    m_claim.serviceCode = m_options.at(m_optionIndex).id;
    m_claim.creditAccountId = m_eligible.at(m_accountIndex).id;
    // The account is the whole body, since the path names the remittance: with id 57, the 57
    // follows "switch/harvest/".
    const QJsonObject body{{QStringLiteral("creditAccountId"),
                            m_claim.creditAccountId ? QJsonValue(m_claim.creditAccountId->toJson()) : QJsonValue(QJsonValue::Null)}};
    // Built before the wait: a conditional's temporary inside the awaited
    // expression is not safe with this compiler.
    const QString id = m_claim.id ? QString::number(*m_claim.id) : QString();
    const QString path = QStringLiteral("switch/harvest/") + flow::pathSegment(id);
    const QByteArray text = co_await m_ports.api.request(QStringLiteral("PUT"), path, body);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(text);
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply)));
        co_return;
    }
    // Receipt and dialog can outlast the form, so the callback holds the guarded pointer and does
    // nothing once the form is gone.
    const auto onClosed = [self] {
        if (self)
            self->resetClaimForm();
    };
    // A reply with a receipt opens it, any other success shows the result dialog. Either way the
    // form is reset when the customer closes what is shown, not before.
    if (reply.receipt) {
        m_ports.popups.closePopups(QVariant());
        m_ports.receipts.show(*reply.receipt,
                              m_ports.api.address(QStringLiteral("switch/harvest/receipt/")
                                                  + flow::pathSegment(reply.receipt->id.value_or(QString()))),
                              onClosed);
        co_return;
    }
    SuccessDialogOptions dialog;
    dialog.content = QUrl(QStringLiteral("qrc:/Zivra/Remittances/RemittanceResultText.qml"));
    dialog.contentProperties = {{QStringLiteral("text"), successLines(reply, false, [this](const QString &key) { return tr(key); })}};
    dialog.onClose = [onClosed]() -> QCoro::Task<QVariant> {
        onClosed();
        co_return QVariant();
    };
    detachPopup(m_ports.popups.showSuccessDialog(dialog));
}

void ClaimMoneyFormController::resetClaimForm()
{
    // A fresh claim drops the old id, amount and account along with the number. Options, area and
    // section are kept for the next claim.
    m_claim = HarvestClaim();
    m_found.reset();
    m_trackingCode.clear();
    Q_EMIT fieldsChanged();
    Q_EMIT foundChanged();
    setStep(0);
    // Called last, when the form is already back at step 0, because the callback may move the
    // customer to another tab.
    if (m_onSuccess)
        m_onSuccess();
}

} // namespace zivra::remittances
