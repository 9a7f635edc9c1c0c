// The one-popup-at-a-time service: every dialog, sheet and loading overlay
// first closes the open one; the result of each arrives when it closes.
#pragma once

#include "enumerations.h"
#include "event_bus.h"
#include "state/completion.h"
#include "state/overlay.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra {

struct ApiResponse;

class KitPalette;
class RefreshEvents;


using PopupCallback = std::function<QCoro::Task<QVariant>()>;

struct OverlayMessage
{
    DialogKind kind = DialogKind::NORMAL;
    QString message;          // a text key; the dialog translates it
    QUrl header;              // shown in place of the kind's icon
    QUrl content;             // shown below the message
    QVariantMap contentProperties;
    // Values of the content read again whenever a selection changes (event
    // 1007), so that an open dialog shows the new choice; they go over
    // contentProperties.
    std::function<QVariantMap()> contentBuilder;
    QString confirmText;      // no confirming button when empty
    PopupCallback onConfirm;
    bool closeOnConfirm = true;
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
    // Whether a tap outside closes it; the kind decides when unset.
    std::optional<bool> dismissible;
    // Colours the view takes in place of the application theme's (the keys
    // of KitPalette: "primary", "onPrimary", "secondary", "surface", ...).
    QVariantMap theme;
    // The lock screen's own message: the only kind shown while it is up.
    bool overLock = false;
    // Sheets: a further view under the content (a chooser's "add" row).
    QUrl extra;
    QVariantMap extraProperties;
};

class PopupService : public QObject, public RefreshSubscriber
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application")
    Q_PROPERTY(bool popupOpen READ isPopupOpen NOTIFY popupOpenChanged FINAL)
public:
    // `dialog` and `sheet` are the components the overlay shows; a null
    // overlay means the host is not mounted: popups show nothing. Open
    // popups hear selection changes on `events`, which outlives the service.
    PopupService(state::Overlay *overlay, QUrl dialog, QUrl sheet, KitPalette *theme, RefreshEvents &events,
                 QObject *parent = nullptr);
    ~PopupService() override;

    static PopupService *instance();
    static void setInstance(PopupService *service);

    void setOverlay(state::Overlay *overlay);
    QCoro::Task<QVariant> showPopup(OverlayMessage message);
    void closePopups(const QVariant &result = {});
    bool isPopupOpen() const { return !m_open.isEmpty(); }
    QList<QPointer<state::OverlayEntry>> openEntries() const { return m_open; }
    // While the lock screen is up nothing from the pages under it shows:
    // every entry of the overlay but the lock's own messages closes, and new
    // ones are refused (popups complete at once with no result, views and
    // bars are not opened).
    void setLockShown(bool shown);
    bool lockShown() const { return m_lockShown; }

    // Shows a view of its own (which declares `entry`) as the one popup;
    // null when the host is not mounted.
    state::OverlayEntry *showWidget(const QUrl &view, const QVariantMap &properties, bool dismissible,
                                    const QColor &barrier);
    // One snack bar at a time: a new one replaces the one showing.
    void showSnackBar(const QUrl &view, const QVariantMap &properties, int durationMs);
    // A bar at the bottom that stays until it is closed, beside any popup;
    // null when the host is not mounted or the lock screen is up.
    state::OverlayEntry *showMessageBar(const QUrl &view, const QVariantMap &properties, int fadeMs);

    // The buttons of the dialog and sheet views.
    Q_INVOKABLE void confirmPressed(state::OverlayEntry *entry);
    Q_INVOKABLE void closePressed(state::OverlayEntry *entry);

    // A selection changed: open dialogs and sheets with a content builder
    // take its values afresh.
    void onRefreshEvent(const RefreshEvent &event) override;

Q_SIGNALS:
    void popupOpenChanged();
    // The open entry's content takes these values (its own state stays).
    void contentRebuilt(state::OverlayEntry *entry, const QVariantMap &properties);

private:
    // The one door to the overlay: refused while the lock screen is up,
    // unless the entry is the lock's own.
    state::OverlayEntry *open(state::OverlayEntry::Kind kind, const QUrl &view, const QVariantMap &properties,
                              const QVariantMap &presentation, bool overLock);
    QCoro::Task<> runButton(PopupCallback callback, bool close);
    QVariantMap presentationFor(DialogKind kind) const;

    QPointer<state::Overlay> m_overlay;
    QUrl m_dialog;
    QUrl m_sheet;
    QPointer<KitPalette> m_theme;
    RefreshEvents &m_events;
    QList<QPointer<state::OverlayEntry>> m_open;
    QHash<state::OverlayEntry *, OverlayMessage> m_messages;
    QPointer<state::OverlayEntry> m_snackBar;
    QList<QPointer<state::OverlayEntry>> m_overLock;
    bool m_lockShown = false;
};

QCoro::Task<QVariant> showOverlayMessage(OverlayMessage message);

struct AlertOptions
{
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
    QString confirmText;
    PopupCallback onConfirm;
    bool closeOnConfirm = true;
    QUrl content;
    QVariantMap contentProperties;
    bool overLock = false;
};

QCoro::Task<QVariant> showErrorAlert(const QString &message, AlertOptions options = {});
QCoro::Task<QVariant> showCustomAlert(AlertOptions options = {}, QUrl header = {});
QCoro::Task<QVariant> showPleaseWait();
void closePopups(const QVariant &result = {});
bool isPopupOpen();

// The text of an alert for a failed reply.
QString apiErrorMessage(const ApiResponse &response);

// The success notice, also a yes/no question: its result is what the
// pressed button's callback returns.
struct SuccessDialogOptions
{
    QString message = QStringLiteral("operation_accomplished_successfully");
    QUrl content;
    QVariantMap contentProperties;
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
    QString confirmText;
    PopupCallback onConfirm;
};
QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options = {});

struct InfoDialogOptions
{
    QString confirmText;
    PopupCallback onConfirm;
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
    QUrl content;
    QVariantMap contentProperties;
    // False: only its buttons close it.
    bool dismissible = true;
};
QCoro::Task<QVariant> showInfoDialog(const QString &message, InfoDialogOptions options = {});

// A sheet around a content view (choosers, filters): the content takes the
// message's place; a tap outside closes it unless `dismissible` is false.
struct BottomSheetOptions
{
    QVariantMap contentProperties;
    QUrl title;
    QString confirmText;
    PopupCallback onConfirm;
    bool closeOnConfirm = true;
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
    QUrl extra;
    QVariantMap extraProperties;
    bool dismissible = true;
};
QCoro::Task<QVariant> showBottomSheetDialog(const QUrl &content, BottomSheetOptions options = {});

// A bottom sheet with a title over its top edge; never closed by a tap outside.
struct AvatarSheetOptions
{
    QUrl content;
    QVariantMap contentProperties;
    QUrl title;
    QString actionText;
    PopupCallback onAction;
    bool closeOnAction = true;
    PopupCallback onClose;
    QVariantMap theme;
};
QCoro::Task<QVariant> showAvatarBottomSheet(AvatarSheetOptions options);

// An arbitrary view as the one popup over a barrier (black at 54 % unless a
// colour is given); null when the host is not mounted.
state::OverlayEntry *showOverlayWidget(const QUrl &view, const QVariantMap &properties = {}, bool dismissible = true,
                                       const std::optional<QColor> &barrier = std::nullopt);
inline state::OverlayEntry *showContentPopup(const QUrl &view, const QVariantMap &properties = {},
                                             bool dismissible = true,
                                             const std::optional<QColor> &barrier = std::nullopt)
{
    return showOverlayWidget(view, properties, dismissible, barrier);
}

// The centred title "Transaction details" of the review sheet.
QUrl transactionDetailsHeader();

} // namespace zivra
