import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// Under a dormant-account alert: one way to activate the account, in the
// app ("local") or through the partner platform ("tesa"). The alert's owner
// runs the activation or the partner sign-in on these signals.
ColumnLayout {
    id: prompt

    required property string accountNumber
    required property string channel   // "local" or "tesa"
    signal activateRequested(string accountNumber)
    signal partnerRequested(string accountNumber)

    spacing: 0

    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 200
        Layout.topMargin: 16
        Layout.bottomMargin: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: (qsTr(prompt.channel === "tesa" ? "Or you can activate it now by Tesa Platform"
                                                                       : "Or you can activate it online"))
        font.family: KitPalette.fontFamily
        color: KitPalette.onSurface
    }
    AppButton {
        Layout.alignment: Qt.AlignHCenter
        visible: prompt.channel === "local"
        text: (qsTr("Activate Now"))
        onClicked: prompt.activateRequested(prompt.accountNumber)
    }
    AbstractButton {
        id: partner
        Layout.alignment: Qt.AlignHCenter
        visible: prompt.channel === "tesa"
        implicitWidth: partner.contentItem.implicitWidth + 24
        implicitHeight: partner.contentItem.implicitHeight
        onClicked: prompt.partnerRequested(prompt.accountNumber)
        background: Rectangle { radius: 8; color: "#81BB30"; clip: true }
        // No ids inside: the content item is a deferred property.
        contentItem: Item {
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Row {
                spacing: 16
                Rectangle {
                    width: 42
                    height: 42
                    color: "white"
                    Text {
                        anchors.centerIn: parent
                        text: "T"
                        font.pixelSize: 22
                        font.bold: true
                        color: "#81BB30"
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: (qsTr("Tesa Platform"))
                    font.family: KitPalette.fontFamily
                    font.pixelSize: 18
                    color: "white"
                }
            }
        }
    }
}
