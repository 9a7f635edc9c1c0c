import QtQuick
import Zivra.State
import Zivra.Core
import Zivra.Ui

// The bottom sheet of an overlay message, drawn by the kit in the app's
// theme; its buttons go back to the popup service.
AppBottomSheet {
    id: sheet

    required property OverlayEntry entry
    property PopupService service

    // Colours of the caller's theme (the gold sheets), else the application's.
    property var themeColors: ({})
    theme: Object.keys(sheet.themeColors).length > 0 ? sheet.themeColors : KitPalette
    translatesLabels: true

    // A selection changed elsewhere: the content shows the new values.
    Connections {
        target: sheet.service
        function onContentRebuilt(rebuilt, properties) {
            if (rebuilt === sheet.entry)
                sheet.refreshContent(properties)
        }
    }

    onConfirmRequested: if (sheet.service) sheet.service.confirmPressed(sheet.entry)
    onCloseRequested: if (sheet.service) sheet.service.closePressed(sheet.entry)
}
