pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Zivra.Core
import Zivra.Ui
import Zivra.Accounts

// The print dialog of a document: printer (a PDF file where the machine has
// no printer, written where the customer chooses), copies and pages.
Rectangle {
    id: dialog

    required property PrintDialogController controller
    property var entry

    objectName: "printDialog"
    width: Math.max(0, Math.min(420, (Window.width > 0 ? Window.width : 452) - 32))
    height: Math.max(0, Math.min(body.implicitHeight + 32, (Window.height > 0 ? Window.height : 752) - 32))
    radius: 12
    color: KitPalette.surface

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 16
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: flick.width
            spacing: 10

            Label {
                Layout.fillWidth: true
                font.bold: true
                font.pixelSize: 18
                text: qsTr("Print")
            }
            BusyIndicator {
                objectName: "printLoading"
                Layout.alignment: Qt.AlignHCenter
                visible: dialog.controller.loading
                running: visible
            }

            Label { visible: !dialog.controller.loading; text: qsTr("Printer") }
            KitComboBox {
                objectName: "printerChoice"
                Layout.fillWidth: true
                visible: !dialog.controller.loading
                enabled: !dialog.controller.busy
                model: dialog.controller.printerNames
                currentIndex: dialog.controller.printerIndex
                onActivated: index => dialog.controller.printerIndex = index
            }
            RowLayout {
                Layout.fillWidth: true
                visible: !dialog.controller.loading && dialog.controller.pdfPrinter
                spacing: 8
                Label {
                    objectName: "printOutputPath"
                    Layout.fillWidth: true
                    elide: Text.ElideMiddle
                    // Set, so that it starts on the reading side in either language.
                    horizontalAlignment: Text.AlignLeft
                    opacity: dialog.controller.outputPath === "" ? 0.6 : 1
                    text: dialog.controller.outputPath !== "" ? dialog.controller.outputPath : qsTr("No file chosen")
                }
                KitButton {
                    objectName: "chooseOutputFile"
                    enabled: !dialog.controller.busy
                    text: qsTr("Choose file")
                    onClicked: {
                        outputDialog.open()
                        if (!outputDialog.visible)
                            dialog.controller.fileDialogUnavailable()
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: !dialog.controller.loading
                Label { Layout.fillWidth: true; text: qsTr("Copies") }
                SpinBox {
                    objectName: "printCopies"
                    Layout.preferredWidth: 128
                    from: 1
                    to: 99
                    editable: true
                    enabled: !dialog.controller.busy
                    value: dialog.controller.copies
                    onValueModified: dialog.controller.copies = value
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: !dialog.controller.loading
                spacing: 0
                Label { text: qsTr("Pages") }
                RadioButton {
                    objectName: "printAllPages"
                    enabled: !dialog.controller.busy
                    checked: dialog.controller.allPages
                    text: qsTr("All pages")
                    onToggled: dialog.controller.allPages = true
                }
                RadioButton {
                    objectName: "printPageRange"
                    enabled: !dialog.controller.busy && dialog.controller.pageCount > 0
                    checked: !dialog.controller.allPages
                    text: qsTr("From page")
                    onToggled: dialog.controller.allPages = false
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 32
                    spacing: 6
                    component PageBox: SpinBox {
                        Layout.preferredWidth: 128
                        enabled: !dialog.controller.allPages && !dialog.controller.busy
                        from: 1
                        to: Math.max(1, dialog.controller.pageCount)
                        editable: true
                    }
                    PageBox {
                        objectName: "printFromPage"
                        value: dialog.controller.fromPage
                        onValueModified: dialog.controller.fromPage = value
                    }
                    Label { text: qsTr("to page") }
                    PageBox {
                        objectName: "printToPage"
                        value: dialog.controller.toPage
                        onValueModified: dialog.controller.toPage = value
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            Label {
                objectName: "printError"
                Layout.fillWidth: true
                visible: text !== ""
                wrapMode: Text.Wrap
                color: KitPalette.error
                text: dialog.controller.errorText
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                BusyIndicator {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    visible: dialog.controller.busy
                    running: visible
                }
                KitButton {
                    objectName: "printCancel"
                    flat: true
                    enabled: !dialog.controller.busy
                    text: qsTr("Cancel")
                    onClicked: dialog.controller.cancel()
                }
                AppButton {
                    objectName: "printConfirm"
                    enabled: !dialog.controller.loading && !dialog.controller.busy
                    text: qsTr("Print")
                    onClicked: dialog.controller.print()
                }
            }
        }
    }

    FileDialog {
        id: outputDialog
        objectName: "printFileDialog"
        title: qsTr("Save the PDF file")
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        rejectLabel: qsTr("Cancel")
        nameFilters: [qsTr("PDF files") + " (*.pdf)"]
        currentFolder: dialog.controller.startFolder
        selectedFile: dialog.controller.suggestedFile
        onAccepted: dialog.controller.setOutputFile(selectedFile)
    }
}
