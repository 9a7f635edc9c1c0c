/*
 * Drives a page that creates, edits or deletes one virtual wallet. load() fetches the wallet, or
 * starts an empty one when the route gave no usable id, then the customer's accounts, from which
 * the currencies on offer are worked out. The setters keep the typed texts beside the numbers in
 * m_wallet, and save() sends a copy of m_wallet that replaces it once the server accepts. Load,
 * save and delete share m_busy, so their entry points do nothing while another request runs. The
 * work runs in coroutines that may outlive the controller, hence the QPointer tests after their
 * waits.
 */
#include "virtual_wallet_controller.h"

#include "card_detached.h"
#include "card_rules.h"
#include "wallet_icon_catalog.h"

#include "account_filters.h"
#include "amount_rules.h"
#include "api_response.h"
#include "clock.h"
#include "ports.h"

#include <QCoreApplication>
#include <QPointer>

namespace zivra::cards {

namespace {

const QString kWalletRequired = QStringLiteral("This field is required");
const QString kWalletGoldAccent = QStringLiteral("#B8860B");

// Gives nullopt when typedAmountValue() cannot read the text, which lets the callers leave the
// stored amount as it was.
std::optional<CurrencyAmount> walletAmountIn(const QString &text, const QString &currency)
{
    const std::optional<double> value = typedAmountValue(text);
    if (!value)
        return std::nullopt;
    CurrencyAmount amount;
    amount.amount = *value;
    amount.currency = currency;
    return amount;
}

} // namespace

QList<CurrencyInfo> walletCurrencies(const QList<Account> &accounts, bool gold)
{
    // Held codes are gathered first and the table is walked afterwards, so two accounts in one
    // currency give one row and the order of the accounts has no effect.
    QSet<QString> held;
    for (const Account &account : accounts) {
        // An account without a status counts as not active. One without an id is skipped because
        // its currency is derived from the id.
        if (account.status.value_or(QString()) != QLatin1String("ACTIVE") || !account.id)
            continue;
        if (gold && !account.isGoldAccount())
            continue;
        held.insert(accountCurrency(*account.id));
    }
    QList<CurrencyInfo> rows;
    for (const CurrencyInfo &row : currencyTable()) {
        if (held.contains(row.code))
            rows.append(row);
    }
    return rows;
}

QString walletAmountText(const std::optional<CurrencyAmount> &amount)
{
    if (!amount || !amount->amount)
        return {};
    const double value = *amount->amount;
    // Digits only in these fields: a whole amount shows without its point.
    if (value == double(qint64(value)))
        return QString::number(qint64(value));
    // Precision -1 asks Qt for the shortest text that reads back as the same double, and 'f' rules
    // out an exponent: 1500.25 gives "1500.25", while 1500.0 has already left above as "1500".
    return QString::number(value, 'f', -1);
}

VirtualWalletController::VirtualWalletController(CardPorts ports, CustomerAccounts &accounts, const QString &routeId,
                                                 const QString &routeType, QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_accounts(accounts)
    , m_type(routeType)
    , m_icons(this)
{
    bool whole = false;
    // toLongLong() clears the flag for text that is not a whole number. "17" sets the id to 17;
    // "new", "0" and "-3" leave m_walletId empty, which load() takes as a wallet to create.
    const qint64 id = routeId.toLongLong(&whole);
    if (whole && id >= 1)
        m_walletId = id;
    // Only a starting choice: load() replaces it with the currency of the wallet's goal, or with
    // the first one on offer if this one is not among them.
    m_currency = findCurrency(QStringLiteral("YER")).value_or(CurrencyInfo());
}

void VirtualWalletController::onStart()
{
    loadVirtualWallet();
}

// Hides QObject::tr inside this class, so the texts here are looked up through the locale port and
// not through Qt's translators.
QString VirtualWalletController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

QString VirtualWalletController::path() const
{
    return QStringLiteral("switch/virtualWallet/") + QString::number(m_walletId.value_or(0));
}

// Both signals are needed: pageState has its own, while the fields load() writes directly are
// announced by changed().
void VirtualWalletController::setPageState(int state)
{
    m_pageState = state;
    Q_EMIT pageStateChanged();
    Q_EMIT changed();
}

void VirtualWalletController::loadVirtualWallet()
{
    if (m_busy)
        return;
    runDetached(load());
}

QCoro::Task<> VirtualWalletController::load()
{
    // The controller can be destroyed while a reply is awaited. The pointer then reads null, and
    // no member may be touched after a wait before it is tested.
    QPointer<VirtualWalletController> self(this);
    m_busy = true;
    std::optional<VirtualWallet> wallet;
    if (!m_walletId) {
        VirtualWallet fresh;
        fresh.type = m_type;
        wallet = fresh;
    } else {
        const QString target = path();
        const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("GET"), target, std::nullopt, false);
        if (!self)
            co_return;
        // A wallet is taken only from a reply with code "0" that holds an object. Otherwise the
        // optional stays empty and the checks further down decide what the page shows.
        const QJsonValue found = reply.value(QLatin1String("wallet"));
        if (found.isObject() && replyCode(reply) == QStringLiteral("0"))
            wallet = VirtualWallet::fromJson(found.toObject());
    }
    if (wallet && wallet->goal) {
        if (const std::optional<CurrencyInfo> row = findCurrency(wallet->goal->currency))
            m_currency = *row;
    }
    const QList<Account> accounts = co_await m_accounts.fetchAccounts();
    if (!self)
        co_return;
    // Cleared before the early returns below, so that "Try again" gets past the guard in
    // loadVirtualWallet().
    m_busy = false;
    m_choices = walletCurrencies(accounts, gold());
    if (!m_choices.isEmpty() && !m_choices.contains(m_currency))
        m_currency = m_choices.first();
    // Offline with nothing to show: the loading view offers "Try again".
    if (!m_ports.server.isOnline() && (!wallet || m_choices.isEmpty()))
        co_return;
    if (!wallet || m_choices.isEmpty()) {
        // Nothing to edit, or no currency to save toward.
        setPageState(PageState::Empty);
        co_return;
    }
    // The fields are filled before the state changes, because setPageState() is what tells the
    // view to read them.
    m_wallet = *wallet;
    m_goalText = walletAmountText(m_wallet.goal);
    m_quantityText = walletAmountText(m_wallet.amount);
    m_selectedImage = m_wallet.image.value_or(QString());
    setPageState(PageState::Success);
}

void VirtualWalletController::setName(const QString &text)
{
    if (text == name())
        return;
    m_wallet.name = text;
    Q_EMIT changed();
}

void VirtualWalletController::setGoalText(const QString &text)
{
    // The kit's amount rule: "1500.0" and a typed 5 make 1500.05, never 150005.
    const QString digits = keptAmountText(m_goalText, text, m_currency.code);
    if (digits == m_goalText) {
        if (digits != text)
            Q_EMIT changed(); // the field goes back to the kept text
        return;
    }
    // The text can become empty while m_wallet.goal still holds a number. errors() looks at the
    // text, so save() still stops on an emptied field.
    m_goalText = digits;
    // An emptied field keeps the amount it had.
    if (const std::optional<CurrencyAmount> goal = walletAmountIn(digits, m_currency.code))
        m_wallet.goal = goal;
    Q_EMIT changed();
}

// Works as setGoalText() does, with m_wallet.amount as the stored number.
void VirtualWalletController::setQuantityText(const QString &text)
{
    const QString digits = keptAmountText(m_quantityText, text, m_currency.code);
    if (digits == m_quantityText) {
        if (digits != text)
            Q_EMIT changed();
        return;
    }
    m_quantityText = digits;
    if (const std::optional<CurrencyAmount> amount = walletAmountIn(digits, m_currency.code))
        m_wallet.amount = amount;
    Q_EMIT changed();
}

// Rewrites both stored amounts from their texts with the current currency code, so m_currency must
// be set before the call. Numbers are not converted: 1500 in the old currency becomes 1500 in the
// new one.
void VirtualWalletController::applyAmounts()
{
    if (const std::optional<CurrencyAmount> goal = walletAmountIn(m_goalText, m_currency.code))
        m_wallet.goal = goal;
    if (const std::optional<CurrencyAmount> amount = walletAmountIn(m_quantityText, m_currency.code))
        m_wallet.amount = amount;
}

QString VirtualWalletController::quantityLabel() const
{
    return tr(gold() ? QStringLiteral("Quantity") : QStringLiteral("Amount"));
}

QVariantList VirtualWalletController::currencyRows() const
{
    QVariantList rows;
    for (const CurrencyInfo &row : m_choices) {
        // Where the full name and the short one are one text (Arabic rials),
        // it shows once.
        const QString full = tr(row.code + QStringLiteral("-Full"));
        const QString shortName = tr(row.code);
        rows.append(QVariantMap{{QStringLiteral("value"), row.code},
                                {QStringLiteral("text"), full == shortName ? full : full + QLatin1Char(' ') + shortName}});
    }
    return rows;
}

// Gives -1 while the current currency is not among the choices, as before the first load.
int VirtualWalletController::currencyIndex() const
{
    return int(m_choices.indexOf(m_currency));
}

void VirtualWalletController::chooseCurrency(int index)
{
    // Takes the -1 of a selector with nothing chosen, and stops a repeated choice from emitting
    // changed() again.
    if (index < 0 || index >= m_choices.size() || m_choices.at(index) == m_currency)
        return;
    m_currency = m_choices.at(index);
    // The typed goal and quantity are in the chosen currency from now on.
    applyAmounts();
    Q_EMIT changed();
}

// Goes through chooseCurrency() so that the amounts follow the new code. A code that is not on
// offer changes nothing.
void VirtualWalletController::chooseCurrencyCode(const QString &code)
{
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices.at(i).code == code)
            chooseCurrency(i);
    }
}

QString VirtualWalletController::accentColor() const
{
    return m_currency.code == QLatin1String("21G") || m_currency.code == QLatin1String("24G") ? kWalletGoldAccent : QString();
}

QString VirtualWalletController::avatarGlyph() const
{
    return walletIconGlyph(m_selectedImage);
}

QString VirtualWalletController::avatarTint() const
{
    return walletIconTint(m_selectedImage);
}

// The list has three entries in a fixed order even before the first check, so the view can index
// it at any time. A name made of spaces counts as missing.
QStringList VirtualWalletController::errors() const
{
    if (!m_checked)
        return {QString(), QString(), QString()};
    return {name().trimmed().isEmpty() ? kWalletRequired : QString(), m_goalText.isEmpty() ? kWalletRequired : QString(),
            m_quantityText.isEmpty() ? kWalletRequired : QString()};
}

void VirtualWalletController::showWalletIconPicker()
{
    runDetached(openPicker());
}

QCoro::Task<> VirtualWalletController::openPicker()
{
    QPointer<VirtualWalletController> self(this);
    // Only the sheet's mark is cleared. m_selectedImage stays, so closing the sheet without a tap
    // keeps the present avatar.
    m_pickedImage.clear();
    Q_EMIT changed();
    BottomSheetOptions sheet;
    sheet.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}};
    co_await m_ports.popups.showBottomSheet(QUrl(QStringLiteral("qrc:/Zivra/Cards/WalletIconPicker.qml")), sheet);
    if (!self)
        co_return;
}

void VirtualWalletController::pickIcon(const QString &image)
{
    if (!isCatalogImage(image))
        return;
    m_selectedImage = image;
    m_pickedImage = image;
    Q_EMIT changed();
    QPointer<VirtualWalletController> self(this);
    // The short wait lets the tapped tile show as picked before the sheet closes. With qApp as the
    // context the callback can run after the controller is gone, so it tests the pointer first.
    QCoro::connect(m_ports.clock.sleep(PickCloseDelayMs), qApp, [self] {
        if (self)
            self->m_ports.popups.closePopups(QVariant());
    });
}

void VirtualWalletController::saveVirtualWallet()
{
    if (m_busy || m_pageState != PageState::Success)
        return;
    runDetached(save());
}

QCoro::Task<> VirtualWalletController::save()
{
    QPointer<VirtualWalletController> self(this);
    // Stays set from here on, so the messages follow the fields as they are edited after the first
    // press of Save.
    m_checked = true;
    Q_EMIT changed();
    for (const QString &error : errors()) {
        if (!error.isEmpty())
            co_return;
    }
    // Without an icon this save ends after the message and the picker. Picking one does not resume
    // it; Save has to be pressed again. m_busy is still clear here, so that press is accepted.
    if (m_selectedImage.isEmpty() && m_wallet.image.value_or(QString()).isEmpty()) {
        const QString message = tr(QStringLiteral("Please choose image for this virtual wallet!"));
        co_await m_ports.popups.showInfoDialog(message, InfoDialogOptions());
        if (!self)
            co_return;
        co_await m_ports.clock.sleep(ReopenDelayMs);
        if (self)
            co_await openPicker();
        co_return;
    }
    m_busy = true;
    m_ports.popups.showPleaseWait();
    // The image and type go into a copy, and m_wallet takes them over only after code "0".
    VirtualWallet sent = m_wallet;
    if (!m_selectedImage.isEmpty())
        sent.image = m_selectedImage;
    sent.type = m_type;
    // The request's parts are built before the wait: temporaries in an
    // awaited call's arguments are not safe with this compiler.
    const bool created = !sent.id;
    const QString method = created ? QStringLiteral("POST") : QStringLiteral("PUT");
    const QString target = created ? QStringLiteral("switch/virtualWallet") : path();
    const QJsonObject body = sent.toJson();
    const QJsonObject reply = co_await m_ports.server.send(method, target, body, false);
    if (!self)
        co_return;
    m_busy = false;
    if (replyCode(reply) != QStringLiteral("0")) {
        // The edits stay for the next attempt.
        const QString message = apiErrorMessage(ApiResponse::fromJson(reply));
        co_await m_ports.popups.showErrorAlert(message);
        co_return;
    }
    m_wallet = sent;
    SuccessDialogOptions success;
    success.message = tr(QStringLiteral("Operation successful"));
    co_await m_ports.popups.showSuccessDialog(std::move(success));
    if (self)
        m_ports.navigator.back(QVariant(true));
}

void VirtualWalletController::confirmWalletDeletion()
{
    if (m_busy || !deletable())
        return;
    QPointer<VirtualWalletController> self(this);
    AlertOptions options;
    options.confirmText = QStringLiteral("Confirm");
    // The alert's result decides: Confirm yields true, and an empty QVariant converts to false,
    // which deletes nothing.
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    QCoro::connect(m_ports.popups.showErrorAlert(tr(QStringLiteral("Are you sure you want to delete?")), options), qApp,
                   [self](const QVariant &confirmed) {
                       if (self && confirmed.toBool())
                           runDetached(self->deleteWallet());
                   });
}

QCoro::Task<> VirtualWalletController::deleteWallet()
{
    QPointer<VirtualWalletController> self(this);
    // Tested again because the confirmation was open in between and another request may have
    // started meanwhile.
    if (m_busy || !deletable())
        co_return;
    // Set before the delay, so that a save or second delete cannot start during those 200 ms.
    m_busy = true;
    co_await m_ports.clock.sleep(DeleteDelayMs);
    if (!self)
        co_return;
    m_ports.popups.showPleaseWait();
    const QString target = path();
    const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("DELETE"), target, std::nullopt, false);
    if (!self)
        co_return;
    m_busy = false;
    if (replyCode(reply) != QStringLiteral("0")) {
        const QString message = tr(apiErrorMessage(ApiResponse::fromJson(reply)));
        co_await m_ports.popups.showErrorAlert(message);
        co_return;
    }
    // No dialog follows a successful delete, so the wait popup is closed here before the page is
    // left.
    m_ports.popups.closePopups(QVariant());
    m_ports.navigator.back(QVariant(true));
}

} // namespace zivra::cards
