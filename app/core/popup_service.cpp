/*
 * Shows popups, sheets and bars on the overlay and hands a popup's result back to the coroutine
 * that asked for it. The free show functions fill an OverlayMessage, and showPopup closes what is
 * open, turns the message into view properties and waits for the entry's completion. A pressed
 * button comes back through confirmPressed or closePressed to runButton, which awaits the callback
 * and closes the popups with its value. m_open lists the entries closePopups ends, and m_messages
 * keeps their callbacks until they finish; bars are in neither. Every entry is created in open(),
 * which also enforces the lock screen's rule.
 */
#include "popup_service.h"

#include "request_operations.h"

#include "core_logging.h"

#include "api_response.h"
#include "kit_palette.h"
#include "ports.h"

#include <QTimer>

namespace zivra {

// Does not own the service: the slot turns null when it is destroyed, and the free functions below
// then do nothing or return an empty value.
static QPointer<PopupService> &instanceSlot()
{
    static QPointer<PopupService> slot;
    return slot;
}

// `events` is kept by reference and used again in the destructor, so it must outlive the service.
PopupService::PopupService(state::Overlay *overlay, QUrl dialog, QUrl sheet, KitPalette *theme, RefreshEvents &events,
                           QObject *parent)
    : QObject(parent)
    , m_overlay(overlay)
    , m_dialog(std::move(dialog))
    , m_sheet(std::move(sheet))
    , m_theme(theme)
    , m_events(events)
{
    m_events.subscribe(this);
}

PopupService::~PopupService()
{
    // Leaves the bus first, so no refresh reaches a service that is closing its popups.
    m_events.unsubscribe(this);
    closePopups();
}

void PopupService::onRefreshEvent(const RefreshEvent &event)
{
    if (!event.is(RefreshCode::SelectionChanged))
        return;
    // A copy: a builder may close or open popups.
    const auto open = m_open;
    for (const auto &entry : open) {
        if (!entry || entry->isClosed())
            continue;
        // Entries made by showWidget have no message and are passed over here.
        const auto found = m_messages.constFind(entry.data());
        if (found == m_messages.cend() || !found->contentBuilder)
            continue;
        // Called through a copy: if the builder closes its own popup, the finished handler removes
        // the message, and the stored function would be destroyed while running.
        const std::function<QVariantMap()> builder = found->contentBuilder;
        Q_EMIT contentRebuilt(entry.data(), builder());
    }
}

PopupService *PopupService::instance()
{
    return instanceSlot();
}

void PopupService::setInstance(PopupService *service)
{
    instanceSlot() = service;
}

void PopupService::setOverlay(state::Overlay *overlay)
{
    m_overlay = overlay;
}

// DISABLE is tested first, so its barrier stays transparent in the dark theme too. The dark theme
// takes its surface text colour at 2% opacity; otherwise, or without a theme, the barrier is black
// at 0x8A of 0xFF, about 54%.
QVariantMap PopupService::presentationFor(DialogKind kind) const
{
    QColor barrier(0, 0, 0, 0x8A);
    if (kind == DialogKind::DISABLE)
        barrier = Qt::transparent;
    else if (m_theme && m_theme->dark()) {
        barrier = m_theme->onSurface();
        barrier.setAlphaF(0.02f);
    }
    return {{QStringLiteral("barrierColor"), barrier},
            {QStringLiteral("dismissible"), false},
            {QStringLiteral("fadeMs"), 300}};
}

QCoro::Task<QVariant> PopupService::showPopup(OverlayMessage message)
{
    closePopups();
    if (!m_overlay)
        co_return QVariant();
    // open() refuses these same two cases with null, but the entry is used unchecked below, so
    // they are ruled out here and the caller gets an empty value at once.
    if (m_lockShown && !message.overLock) {
        qCDebug(lcCore) << "a popup from under the lock screen is not shown";
        co_return QVariant();
    }
    const bool sheet = message.kind == DialogKind::BOTTOMSHEET || message.kind == DialogKind::AVATARBOTTOMSHEET;
    QVariantMap contentProperties = message.contentProperties;
    // For a key that both give, the builder's value replaces the fixed one.
    if (message.contentBuilder)
        contentProperties.insert(message.contentBuilder());
    QVariantMap presentation = presentationFor(message.kind);
    // An unset value keeps the default of presentationFor, which is not dismissible.
    if (message.dismissible)
        presentation.insert(QStringLiteral("dismissible"), *message.dismissible);
    QVariantMap properties{
        {QStringLiteral("service"), QVariant::fromValue<QObject *>(this)},
        {QStringLiteral("kind"), dialogKindName(message.kind)},
        {QStringLiteral("message"), message.message},
        {QStringLiteral("header"), message.header},
        {QStringLiteral("content"), message.content},
        {QStringLiteral("contentProperties"), contentProperties},
        {QStringLiteral("confirmText"), message.confirmText},
        {QStringLiteral("closeText"), message.closeText},
        {QStringLiteral("themeColors"), message.theme},
    };
    if (sheet && !message.extra.isEmpty()) {
        properties.insert(QStringLiteral("extra"), message.extra);
        properties.insert(QStringLiteral("extraProperties"), message.extraProperties);
    }
    const bool overLock = message.overLock;
    state::OverlayEntry *entry = open(sheet ? state::OverlayEntry::BottomSheet : state::OverlayEntry::Dialog,
                                      sheet ? m_sheet : m_dialog, properties, presentation, overLock);
    m_open.append(entry);
    m_messages.insert(entry, std::move(message));
    // Drops the message together with its callbacks, so a button pressed after the popup has
    // finished finds nothing to run.
    connect(entry, &state::OverlayEntry::finished, this, [this, entry] {
        m_open.removeAll(entry);
        m_messages.remove(entry);
        Q_EMIT popupOpenChanged();
    });
    Q_EMIT popupOpenChanged();
    // Kept in the coroutine's own frame; nothing after the wait touches the service or the entry,
    // either of which may be gone by then.
    state::Completion completion = entry->completion();
    co_return co_await completion;
}

// Each entry it closes gets the same `result`.
void PopupService::closePopups(const QVariant &result)
{
    // A copy: entries leave the list as they close. Only these go: a popup
    // opened meanwhile stays in the list, so it can be closed in its turn.
    const auto open = m_open;
    for (const auto &entry : open) {
        if (entry)
            entry->close(result);
    }
    m_open.removeAll(nullptr);
}

// Returns null when there is no overlay or the lock screen forbids the entry, so callers have to
// check. Entries allowed over the lock are remembered in m_overLock, which setLockShown reads to
// spare them.
state::OverlayEntry *PopupService::open(state::OverlayEntry::Kind kind, const QUrl &view, const QVariantMap &properties,
                                       const QVariantMap &presentation, bool overLock)
{
    if (!m_overlay)
        return nullptr;
    if (m_lockShown && !overLock) {
        qCDebug(lcCore) << "an overlay entry from under the lock screen is not shown";
        return nullptr;
    }
    state::OverlayEntry *entry = m_overlay->open(kind, view, properties, presentation);
    if (overLock) {
        m_overLock.removeAll(nullptr);
        m_overLock.append(entry);
    }
    return entry;
}

void PopupService::setLockShown(bool shown)
{
    if (m_lockShown == shown)
        return;
    // Set before anything closes, so whatever a closing entry's handlers try to open is already
    // refused by open().
    m_lockShown = shown;
    if (!shown || !m_overlay)
        return;
    // Everything on the overlay, not only this service's popups: bars and
    // views stay above the lock screen and would take its clicks.
    const QList<state::OverlayEntry *> entries = m_overlay->entries();
    // Collected as guarded pointers before the first close, since closing one entry may delete
    // others.
    QList<QPointer<state::OverlayEntry>> closing;
    for (state::OverlayEntry *entry : entries) {
        if (!m_overLock.contains(entry))
            closing.append(entry);
    }
    for (const auto &entry : closing) {
        if (entry)
            entry->close();
    }
    m_open.removeAll(nullptr);
}

// Replaces the open popups and is closed by closePopups like them, but has no message:
// confirmPressed and closePressed ignore it, so the view or the caller has to close it.
state::OverlayEntry *PopupService::showWidget(const QUrl &view, const QVariantMap &properties, bool dismissible,
                                             const QColor &barrier)
{
    closePopups();
    const QVariantMap presentation{{QStringLiteral("barrierColor"), barrier},
                                   {QStringLiteral("dismissible"), dismissible},
                                   {QStringLiteral("fadeMs"), 300}};
    state::OverlayEntry *entry = open(state::OverlayEntry::Dialog, view, properties, presentation, false);
    if (!entry)
        return nullptr;
    m_open.append(entry);
    connect(entry, &state::OverlayEntry::finished, this, [this, entry] {
        m_open.removeAll(entry);
        Q_EMIT popupOpenChanged();
    });
    Q_EMIT popupOpenChanged();
    return entry;
}

// Shows one snack bar at a time, and closePopups leaves it alone because it is not in m_open.
void PopupService::showSnackBar(const QUrl &view, const QVariantMap &properties, int durationMs)
{
    if (m_snackBar)
        m_snackBar->close();
    state::OverlayEntry *entry = open(state::OverlayEntry::SnackBar, view, properties, {}, false);
    // Also stored when null, so a refused bar leaves no stale pointer to the one just closed.
    m_snackBar = entry;
    if (!entry)
        return;
    // The timer is tied to its own entry: it does not fire once that entry is deleted, and it
    // cannot cut short a newer bar.
    QTimer::singleShot(durationMs, entry, [guard = QPointer<state::OverlayEntry>(entry)] {
        if (guard)
            guard->close();
    });
}

// Has no timer and is not kept in m_snackBar, so it stays until the caller, its view or the lock
// closes it, and a later snack bar does not replace it.
state::OverlayEntry *PopupService::showMessageBar(const QUrl &view, const QVariantMap &properties, int fadeMs)
{
    return open(state::OverlayEntry::SnackBar, view, properties, {{QStringLiteral("fadeMs"), fadeMs}}, false);
}

void PopupService::confirmPressed(state::OverlayEntry *entry)
{
    auto it = m_messages.constFind(entry);
    if (it == m_messages.constEnd())
        return;
    // The task is not awaited: a QCoro coroutine starts at once and runs on after its Task is
    // dropped.
    runButton(it->onConfirm, it->closeOnConfirm);
}

void PopupService::closePressed(state::OverlayEntry *entry)
{
    auto it = m_messages.constFind(entry);
    if (it == m_messages.constEnd())
        return;
    // The close button closes whatever its callback does; only the confirm button can be told to
    // stay open.
    runButton(it->onClose, true);
}

// Takes the callback by value, so the closure lives in this frame until it has finished, even if
// the popup's message is removed meanwhile. Callbacks that are themselves coroutines with
// captures, such as the one in showPleaseWait, depend on this. Without a callback the popups close
// with an empty value.
QCoro::Task<> PopupService::runButton(PopupCallback callback, bool close)
{
    QPointer<PopupService> self(this);
    QVariant value;
    bool failed = false;
    if (callback) {
        try {
            value = co_await callback();
        } catch (const std::exception &e) {
            qCWarning(lcCore) << "a popup's action failed:" << e.what();
            failed = true;
        }
    }
    // The service may have been destroyed while the callback was awaited, so members are reached
    // only through `self` from here on.
    if (!self)
        co_return;
    if (failed) {
        // Never leave a popup open that cannot be dismissed: close it and
        // say what happened.
        self->closePopups();
        showErrorAlert(QStringLiteral("Unknown error"));
        co_return;
    }
    // With closeOnConfirm off the callback is in charge of closing. It is also the setting for a
    // callback that opens another popup and returns without waiting for it, which the call below
    // would otherwise close at once.
    if (!close)
        co_return;
    // The button closes whatever is open, as the other popups' buttons do.
    self->closePopups(value);
}

namespace {

// The dialogs' option records share their content and button fields.
template <typename Options>
OverlayMessage messageWithButtons(DialogKind kind, const QString &message, const Options &options)
{
    // Fills only what the option records share; closeOnConfirm, overLock and dismissible keep the
    // message's defaults unless the caller sets them.
    OverlayMessage m;
    m.kind = kind;
    m.message = message;
    m.content = options.content;
    m.contentProperties = options.contentProperties;
    m.closeText = options.closeText;
    m.onClose = options.onClose;
    m.confirmText = options.confirmText;
    m.onConfirm = options.onConfirm;
    return m;
}

} // namespace

QCoro::Task<QVariant> showOverlayMessage(OverlayMessage message)
{
    PopupService *service = PopupService::instance();
    if (!service)
        co_return QVariant();
    co_return co_await service->showPopup(std::move(message));
}

// Of the show functions here, this is the one that passes overLock on, so its alert can appear
// above the lock screen.
QCoro::Task<QVariant> showErrorAlert(const QString &message, AlertOptions options)
{
    OverlayMessage m = messageWithButtons(DialogKind::ERROR, message, options);
    m.closeOnConfirm = options.closeOnConfirm;
    m.overLock = options.overLock;
    return showOverlayMessage(std::move(m));
}

// The close button's text is fixed, whatever the options carry.
QCoro::Task<QVariant> showCustomAlert(AlertOptions options, QUrl header)
{
    OverlayMessage m = messageWithButtons(DialogKind::CUSTOM, QString(), options);
    m.closeText = QStringLiteral("Close");
    m.closeOnConfirm = options.closeOnConfirm;
    m.header = std::move(header);
    return showOverlayMessage(std::move(m));
}

QCoro::Task<QVariant> showPleaseWait()
{
    PopupService *service = PopupService::instance();
    if (!service)
        co_return QVariant();
    // The wait it replaces ends first, so its token goes with it.
    service->closePopups();
    const std::shared_ptr<http::CancelToken> token = beginWaitCancellation();
    OverlayMessage m;
    m.kind = DialogKind::LOADING;
    m.message = QStringLiteral("please_wait");
    // Closed by the customer: what it waited for is given up on.
    m.closeText = QStringLiteral("Close");
    // Only the close button cancels. When the awaited work ends and calls closePopups, this
    // callback does not run and the token stays uncancelled.
    m.onClose = [token]() -> QCoro::Task<QVariant> {
        token->cancel();
        co_return QVariant();
    };
    const QVariant result = co_await service->showPopup(std::move(m));
    // Reached however the popup ended, and also when showPopup refused to show it, so each token
    // begun above is ended here.
    endWaitCancellation(token);
    co_return result;
}

void closePopups(const QVariant &result)
{
    if (PopupService *service = PopupService::instance())
        service->closePopups(result);
}

bool isPopupOpen()
{
    PopupService *service = PopupService::instance();
    return service && service->isPopupOpen();
}

QString apiErrorMessage(const ApiResponse &response)
{
    return response.errorMessage();
}

QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options)
{
    OverlayMessage m = messageWithButtons(DialogKind::NORMAL, options.message, options);
    // Set here rather than left to the options, as the default of presentationFor would not let it
    // be dismissed.
    m.dismissible = true;
    return showOverlayMessage(std::move(m));
}

QCoro::Task<QVariant> showInfoDialog(const QString &message, InfoDialogOptions options)
{
    OverlayMessage m = messageWithButtons(DialogKind::INFO, message, options);
    m.dismissible = options.dismissible;
    return showOverlayMessage(std::move(m));
}

QCoro::Task<QVariant> showBottomSheetDialog(const QUrl &content, BottomSheetOptions options)
{
    OverlayMessage m;
    m.kind = DialogKind::BOTTOMSHEET;
    m.header = options.title;
    m.content = content;
    m.contentProperties = options.contentProperties;
    m.confirmText = options.confirmText;
    m.onConfirm = options.onConfirm;
    m.closeOnConfirm = options.closeOnConfirm;
    m.closeText = options.closeText;
    m.onClose = options.onClose;
    // showPopup passes the extra view and its properties on only for sheets, and only when the
    // view is not empty.
    m.extra = options.extra;
    m.extraProperties = options.extraProperties;
    m.dismissible = options.dismissible;
    return showOverlayMessage(std::move(m));
}

// Cannot be dismissed by the barrier setting, so it always has a close button text; it is also the
// one function here that passes theme colours to the view.
QCoro::Task<QVariant> showAvatarBottomSheet(AvatarSheetOptions options)
{
    OverlayMessage m;
    m.kind = DialogKind::AVATARBOTTOMSHEET;
    m.header = options.title;
    m.content = options.content;
    m.contentProperties = options.contentProperties;
    m.confirmText = options.actionText;
    m.onConfirm = options.onAction;
    m.closeOnConfirm = options.closeOnAction;
    m.closeText = QStringLiteral("Close");
    m.onClose = options.onClose;
    m.dismissible = false;
    m.theme = options.theme;
    return showOverlayMessage(std::move(m));
}

// The barrier defaults to the same 54% black as the popups, but the dark theme does not change it,
// because showWidget does not go through presentationFor.
state::OverlayEntry *showOverlayWidget(const QUrl &view, const QVariantMap &properties, bool dismissible,
                                       const std::optional<QColor> &barrier)
{
    PopupService *service = PopupService::instance();
    if (!service)
        return nullptr;
    return service->showWidget(view, properties, dismissible, barrier.value_or(QColor(0, 0, 0, 0x8A)));
}

QUrl transactionDetailsHeader()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Core/TransactionDetailsHeader.qml"));
}

} // namespace zivra
