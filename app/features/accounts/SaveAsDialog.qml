import QtQuick
import QtQuick.Dialogs
import Zivra.Core
import Zivra.Accounts

// "Save as…" of a document: the file dialog opens at once; the copy and the
// folder shown afterwards are the controller's.
Item {
    id: holder

    required property SaveAsController controller
    property var entry

    objectName: "saveAsDialog"
    width: 1
    height: 1

    FileDialog {
        id: picker
        objectName: "saveAsFileDialog"
        title: holder.controller.title
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        rejectLabel: qsTr("Cancel")
        nameFilters: holder.controller.nameFilters
        currentFolder: holder.controller.startFolder
        selectedFile: holder.controller.suggestedFile
        onAccepted: holder.controller.save(selectedFile)
        onRejected: holder.controller.cancel()
    }

    // A dialog that could not be made stays hidden: say so instead of
    // leaving the window covered.
    Component.onCompleted: {
        picker.open()
        if (!picker.visible)
            holder.controller.fileDialogUnavailable()
    }
}
