pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The app's drop-down selector. Closed, it shows the selected item, or the
// label over the display text; open, a titled list placed so the selected
// row lines up with the selector. It never changes its value itself: it
// reports the pick and the owner passes the new value back.
Item {
    id: dropdown

    // Each item: { text, value } (or any object with those two members), or
    // a plain text that is both.
    property var items: []
    property var value
    property string label
    property string displayText
    property bool tileMode: true      // label as a caption over the choice
    property color textColor: "transparent"
    property bool dense: false
    property bool hideUnderline: false
    property int elevation: 3
    property bool reportValue: false  // report `value` after each change, once drawn
    // The closed button's text style (the theme's medium title by default).
    property font textStyle: Qt.font({ family: KitPalette.fontFamily, pixelSize: 16 })
    signal picked(var value)
    signal valueReported(var value)

    // The items as { text, value } rows: what the list and the closed button show.
    readonly property var entries: (dropdown.items ?? []).map(
        item => typeof item === "object" && item !== null ? item : { text: String(item), value: item })
    readonly property int selectedIndex: {
        const list = dropdown.entries
        for (let i = 0; i < list.length; ++i)
            if (list[i].value === dropdown.value)
                return i
        return -1
    }
    readonly property bool hasItems: dropdown.entries.length > 0
    readonly property bool showsItem: dropdown.displayText === "" && dropdown.selectedIndex >= 0
    readonly property color shownColor: dropdown.textColor.a > 0 ? dropdown.textColor : KitPalette.onSurface
    readonly property color arrowColor: dropdown.textColor.a > 0 ? KitPalette.withAlpha(dropdown.textColor, 0.8)
                                      : KitPalette.dark ? KitPalette.withAlpha("white", 0.7) : "#616161"

    implicitWidth: 240
    implicitHeight: dropdown.dense ? Math.max(24, dropdown.textStyle.pixelSize) : Math.max(row.implicitHeight + 8, 48)

    Accessible.role: Accessible.ComboBox
    Accessible.name: dropdown.label

    onValueChanged: if (dropdown.reportValue) reporter.pending = true

    Connections {
        id: reporter
        property bool pending: false
        target: dropdown.Window.window
        enabled: reporter.pending
        function onFrameSwapped() {
            reporter.pending = false
            dropdown.valueReported(dropdown.value)
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.rightMargin: 8
        anchors.bottomMargin: dropdown.dense ? 0 : 8
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: Math.max(shownItem.implicitHeight, tile.implicitHeight)

            Text {
                id: shownItem
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: dropdown.showsItem
                text: dropdown.showsItem ? dropdown.entries[dropdown.selectedIndex].text : ""
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: dropdown.textStyle
                color: dropdown.shownColor
            }
            TitleSubtitleText {
                id: tile
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: !dropdown.showsItem && dropdown.tileMode
                title: dropdown.label
                subtitle: dropdown.displayText
                titleColor: dropdown.shownColor
                subtitleColor: KitPalette.withAlpha(dropdown.shownColor, 0.8)
                titleSize: dropdown.textStyle.pixelSize
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                leftPadding: 8
                rightPadding: 8
                visible: !dropdown.showsItem && !dropdown.tileMode
                text: dropdown.displayText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                maximumLineCount: 1
                font.family: dropdown.textStyle.family
                font.pixelSize: dropdown.textStyle.pixelSize
                color: dropdown.shownColor
            }
        }
        KitIcon {
            visible: dropdown.hasItems
            glyph: "\ue5c5"
            size: 24
            color: dropdown.arrowColor
        }
    }

    Rectangle {
        visible: !dropdown.hideUnderline
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: dropdown.dense ? 0 : 8
        height: 1
        color: "#E0E0E0"
    }

    TapHandler {
        onTapped: dropdown.open()
    }

    function open() {
        if (!dropdown.hasItems)
            return
        // Where the selector is now: a binding would keep the place it had
        // while its sheet was still sliding in.
        menu.origin = dropdown.mapToItem(null, 0, 0)
        menu.open()
    }

    Popup {
        id: menu
        parent: Overlay.overlay
        modal: false
        dim: false
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        readonly property bool rtl: dropdown.LayoutMirroring.enabled || KitText.rightToLeft
        property point origin
        readonly property rect widened: LayoutRules.widenedDropdownRect(
            Qt.rect(menu.origin.x, menu.origin.y, dropdown.width, dropdown.height), menu.rtl)
        readonly property var placement: LayoutRules.dropdownPlacement(
            parent ? parent.height : 720, dropdown.entries.length, menu.origin.y, dropdown.height,
            dropdown.selectedIndex)
        readonly property real listWidth: Math.min(menu.widened.width, parent ? parent.width : menu.widened.width)

        x: LayoutRules.dropdownListLeft(menu.widened.x, menu.widened.x + menu.widened.width,
                                        parent ? parent.width : 800, menu.listWidth, menu.rtl)
        y: menu.placement.top
        width: menu.listWidth
        height: menu.placement.height + titleBar.height
        Material.elevation: dropdown.elevation

        onOpened: list.contentY = menu.placement.scrollOffset

        background: Rectangle {
            radius: 10
            color: KitPalette.onPrimary
        }
        // Content, not the content item: a deferred item could not carry ids.
        Item {
            anchors.fill: parent
            clip: true
            // The list lives on the window's overlay, outside the page's
            // mirroring: it mirrors itself, or its rows read left to right.
            LayoutMirroring.enabled: menu.rtl
            LayoutMirroring.childrenInherit: true
            Rectangle {
                id: titleBar
                width: parent.width
                height: titleText.implicitHeight + 16
                color: KitPalette.primary
                Text {
                    id: titleText
                    objectName: "dropdownTitle"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: dropdown.label
                    elide: Text.ElideRight
                    font.family: KitPalette.fontFamily
                    color: KitPalette.onPrimary
                }
            }
            ListView {
                id: list
                anchors.top: titleBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                topMargin: 8
                bottomMargin: 8
                clip: true
                model: dropdown.entries
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "dropdownItem_" + entry.index
                    width: ListView.view.width
                    height: 72
                    text: entry.modelData.text
                    highlighted: entry.index === dropdown.selectedIndex
                    onClicked: {
                        menu.close()
                        dropdown.picked(entry.modelData.value)
                    }
                    Rectangle {
                        visible: entry.index > 0
                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        height: 1
                        color: KitPalette.divider
                    }
                }
            }
        }
    }
}
