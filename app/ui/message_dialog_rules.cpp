/*
 * Decides which parts a dialog or sheet shows and runs the actions behind its confirm and close
 * buttons. messageDialogParts() maps kind and texts to flags, and MessageDialogRules::parts()
 * wraps it for QML, turning names and loose values into typed ones and the flags into a map.
 * confirmMessage() and closeMessage() are coroutines that await the action and then report through
 * PopupCalls, where an unset callback is skipped.
 */
#include "message_dialog_rules.h"

#include "kit_logging.h"

namespace zivra {

MessageDialogParts messageDialogParts(DialogKind kind, bool hasMessage, const std::optional<QString> &confirmText,
                                      const std::optional<QString> &closeText)
{
    MessageDialogParts parts;
    // The match is exact and case-sensitive. Outside sheets this one text becomes the corner icon,
    // while any other, even an empty one, becomes a text button.
    const bool isClose = closeText && *closeText == QLatin1String("Close");
    parts.sheet = kind == DialogKind::BOTTOMSHEET || kind == DialogKind::AVATARBOTTOMSHEET;
    // The other fields keep their defaults, so texts passed with this kind show neither message
    // nor buttons.
    if (kind == DialogKind::PROGRESS) {
        parts.card = false;
        return parts;
    }
    parts.message = hasMessage && kind != DialogKind::LOADING;
    parts.confirmButton = confirmText.has_value();

    if (parts.sheet) {
        // A sheet turns any close text into the corner icon.
        parts.header = kind == DialogKind::BOTTOMSHEET ? MessageDialogParts::Header::Custom
                                                       : MessageDialogParts::Header::None;
        parts.cornerClose = closeText.has_value();
        parts.spacer = !parts.confirmButton;
        return parts;
    }

    switch (kind) {
    case DialogKind::LOADING: parts.header = MessageDialogParts::Header::Loading; break;
    case DialogKind::NORMAL: parts.header = MessageDialogParts::Header::Success; break;
    case DialogKind::ERROR: parts.header = MessageDialogParts::Header::Error; break;
    case DialogKind::INFO: parts.header = MessageDialogParts::Header::Info; break;
    case DialogKind::CUSTOM: parts.header = MessageDialogParts::Header::Custom; break;
    // DISABLE ends here; PROGRESS and both sheet kinds have already returned.
    default: parts.header = MessageDialogParts::Header::None; break;
    }
    parts.cornerClose = isClose;
    // With confirm "Yes" and close "No" both buttons and the divider show; with close "Close"
    // there is a corner icon and the confirm button alone.
    parts.closeButton = closeText.has_value() && !isClose;
    parts.divider = parts.closeButton && parts.confirmButton;
    parts.spacer = !parts.confirmButton && !parts.closeButton;
    return parts;
}

// The parameters are taken by value so that the action and callbacks live in the coroutine frame
// across co_await; references could dangle while the action runs.
QCoro::Task<> confirmMessage(OverlayAction onConfirm, bool closeOnConfirm, PopupCalls calls)
{
    // Without an action the default outcome stands, which is a success with an empty result.
    ActionOutcome outcome;
    if (onConfirm)
        outcome = co_await onConfirm();
    if (!outcome.ok) {
        qCWarning(lcUi) << "popup action failed";
        // A failure closes the popups even when closeOnConfirm is false, and does so before the
        // failure is shown.
        if (calls.closePopups)
            calls.closePopups(QVariant());
        if (calls.showFailure)
            calls.showFailure(outcome.errorText);
        co_return;
    }
    if (closeOnConfirm && calls.closePopups)
        calls.closePopups(outcome.result);
}

QCoro::Task<> closeMessage(OverlayAction onClose, PopupCalls calls)
{
    ActionOutcome outcome;
    if (onClose)
        outcome = co_await onClose();
    // Closing happens whether or not the action succeeded; a failed one passes on an empty result,
    // and its error is shown afterwards.
    if (calls.closePopups)
        calls.closePopups(outcome.ok ? outcome.result : QVariant());
    if (!outcome.ok && calls.showFailure)
        calls.showFailure(outcome.errorText);
}

namespace {
// Compares with dialogKindName(), so the names are not spelled again here. A kind left out of this
// list is not found, and parts() then treats it as INFO.
std::optional<DialogKind> kindByName(const QString &name)
{
    static const DialogKind kinds[] = {DialogKind::CUSTOM, DialogKind::PROGRESS, DialogKind::NORMAL,
                                       DialogKind::INFO, DialogKind::ERROR, DialogKind::LOADING,
                                       DialogKind::DISABLE, DialogKind::BOTTOMSHEET, DialogKind::AVATARBOTTOMSHEET};
    for (DialogKind kind : kinds)
        if (dialogKindName(kind) == name)
            return kind;
    return std::nullopt;
}

// Undefined and null mean absent, but an empty string is a given text and still produces its
// button.
std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QString headerName(MessageDialogParts::Header header)
{
    switch (header) {
    case MessageDialogParts::Header::Loading: return QStringLiteral("loading");
    case MessageDialogParts::Header::Success: return QStringLiteral("success");
    case MessageDialogParts::Header::Error: return QStringLiteral("error");
    case MessageDialogParts::Header::Info: return QStringLiteral("info");
    case MessageDialogParts::Header::Custom: return QStringLiteral("custom");
    // There is no default label, so a compiler can warn when a new header lacks a name.
    case MessageDialogParts::Header::None: break;
    }
    return QStringLiteral("none");
}
} // namespace

QVariantMap MessageDialogRules::parts(const QString &kind, bool hasMessage, const QVariant &confirmText,
                                      const QVariant &closeText) const
{
    const DialogKind dialogKind = kindByName(kind).value_or(DialogKind::INFO);
    const MessageDialogParts p = messageDialogParts(dialogKind, hasMessage, optionalText(confirmText),
                                                    optionalText(closeText));
    return {{QStringLiteral("card"), p.card},
            {QStringLiteral("sheet"), p.sheet},
            {QStringLiteral("header"), headerName(p.header)},
            {QStringLiteral("cornerClose"), p.cornerClose},
            {QStringLiteral("message"), p.message},
            {QStringLiteral("closeButton"), p.closeButton},
            {QStringLiteral("divider"), p.divider},
            {QStringLiteral("confirmButton"), p.confirmButton},
            {QStringLiteral("spacer"), p.spacer}};
}

} // namespace zivra
