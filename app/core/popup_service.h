// The one-popup-at-a-time service: every dialog, sheet and loading overlay
// first closes the open one; the result of each arrives when it closes.
#pragma once

#include "enumerations.h"
#include "state/completion.h"
#include "state/overlay.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra {

struct ApiResponse;

class ThemeColors;


using PopupCallback = std::function<QCoro::Task<QVariant>()>;

struct OverlayMessage
{
    DialogKind kind = DialogKind::NORMAL;
    QString message;          // a text key; the dialog translates it
    QUrl header;              // shown in place of the kind's icon
    QUrl content;             // shown below the message
    QVariantMap contentProperties;
    QString confirmText;      // no confirming button when empty
    PopupCallback onConfirm;
    bool closeOnConfirm = true;
    QString closeText = QStringLiteral("Close");
    PopupCallback onClose;
};

class PopupService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application")
    Q_PROPERTY(bool popupOpen READ isPopupOpen NOTIFY popupOpenChanged FINAL)
public:
    // `dialog` and `sheet` are the components the overlay shows; a null
    // overlay means the host is not mounted: popups show nothing.
    PopupService(state::Overlay *overlay, QUrl dialog, QUrl sheet, ThemeColors *theme, QObject *parent = nullptr);
    ~PopupService() override;

    static PopupService *instance();
    static void setInstance(PopupService *service);

    void setOverlay(state::Overlay *overlay);
    QCoro::Task<QVariant> showPopup(OverlayMessage message);
    void closePopups(const QVariant &result = {});
    bool isPopupOpen() const { return !m_open.isEmpty(); }

    // The buttons of the dialog and sheet views.
    Q_INVOKABLE void confirmPressed(state::OverlayEntry *entry);
    Q_INVOKABLE void closePressed(state::OverlayEntry *entry);

Q_SIGNALS:
    void popupOpenChanged();

private:
    QCoro::Task<> runButton(PopupCallback callback, bool close);
    QVariantMap presentationFor(DialogKind kind) const;

    QPointer<state::Overlay> m_overlay;
    QUrl m_dialog;
    QUrl m_sheet;
    QPointer<ThemeColors> m_theme;
    QList<QPointer<state::OverlayEntry>> m_open;
    QHash<state::OverlayEntry *, OverlayMessage> m_messages;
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
};

QCoro::Task<QVariant> showErrorAlert(const QString &message, AlertOptions options = {});
QCoro::Task<QVariant> showCustomAlert(AlertOptions options = {}, QUrl header = {});
QCoro::Task<QVariant> showPleaseWait();
void closePopups(const QVariant &result = {});
bool isPopupOpen();

// The text of an alert for a failed reply.
QString apiErrorMessage(const ApiResponse &response);

} // namespace zivra
