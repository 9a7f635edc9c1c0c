#pragma once

#include "enumerations.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace zivra {

// Which parts a message dialog or bottom sheet shows, from its kind and texts.
struct MessageDialogParts {
    enum class Header { None, Loading, Success, Error, Info, Custom };
    bool card = true;          // false: the bare progress indicator
    bool sheet = false;        // drawn as a bottom sheet
    Header header = Header::None;
    bool cornerClose = false;  // the small "x" in the top corner
    bool message = false;      // the message below the header
    bool closeButton = false;  // a text button with the close text
    bool divider = false;      // between the two buttons
    bool confirmButton = false;
    bool spacer = false;       // 20 pixels in place of a button row
    bool operator==(const MessageDialogParts &) const = default;
};

MessageDialogParts messageDialogParts(DialogKind kind, bool hasMessage, const std::optional<QString> &confirmText,
                                      const std::optional<QString> &closeText);

// What a dialog's action reports. A failed action carries its message.
struct ActionOutcome {
    bool ok = true;
    QVariant result;
    QString errorText;
};
using OverlayAction = std::function<QCoro::Task<ActionOutcome>()>;

// The two calls a dialog makes on the popup service.
struct PopupCalls {
    std::function<void(const QVariant &result)> closePopups;
    std::function<void(const QString &errorText)> showFailure;
};

// Confirm: runs the action, then closes the popups with its result unless
// closeOnConfirm is false. A failed action closes the popup and shows the
// failure, so no popup is left open without a way out.
QCoro::Task<> confirmMessage(OverlayAction onConfirm, bool closeOnConfirm, PopupCalls calls);
// Close: runs the action (when any) and closes with its result.
QCoro::Task<> closeMessage(OverlayAction onClose, PopupCalls calls);

// The dialog rules for QML views.
class MessageDialogRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // {card, sheet, header, cornerClose, message, closeButton, divider, confirmButton, spacer};
    // kind by name ("ERROR", "BOTTOMSHEET", ...), texts undefined when absent.
    Q_INVOKABLE QVariantMap parts(const QString &kind, bool hasMessage, const QVariant &confirmText,
                                  const QVariant &closeText) const;
};

} // namespace zivra
