import QtQuick
import Zivra.State
import Zivra.Core
import Zivra.Ui

// The dialog of an overlay message, drawn by the kit in the app's theme;
// its buttons go back to the popup service.
MessageDialog {
    id: dialog

    required property OverlayEntry entry
    property PopupService service

    // Colours of the caller's theme, else the application's.
    property var themeColors: ({})
    theme: Object.keys(dialog.themeColors).length > 0 ? dialog.themeColors : KitPalette
    // Callers pass text keys for the buttons as well.
    translatesLabels: true

    // A selection changed elsewhere: the content shows the new values.
    Connections {
        target: dialog.service
        function onContentRebuilt(rebuilt, properties) {
            if (rebuilt === dialog.entry)
                dialog.refreshContent(properties)
        }
    }

    onConfirmRequested: if (dialog.service) dialog.service.confirmPressed(dialog.entry)
    onCloseRequested: if (dialog.service) dialog.service.closePressed(dialog.entry)
}
