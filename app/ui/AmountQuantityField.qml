pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The amount (or, for gold, quantity) input of every money-moving form:
// one panel per currency the amount may be typed in, the preset chips, the
// rate and approximate lines and the limits panel. All state lives in the
// exchange controller; the field binds to it and forwards intents.
Rectangle {
    id: field

    required property AmountExchange exchange
    // Digits only (no sign, no decimals) instead of the decimal keyboard.
    property bool digitsOnly: false
    property color approxColor: KitPalette.primary
    // Placed below the limits panel, inside the frame.
    property Component extra
    // The last check's message; empty while valid.
    readonly property string errorText: field.exchange.errorText

    // Checks the text as the form does before it saves; true when valid.
    function validate() {
        return field.exchange.checkAmount()
    }
    // The form was saved: hands the quote on.
    function save() {
        field.exchange.saveAmount()
    }

    implicitHeight: column.implicitHeight
    color: KitPalette.card
    radius: 8
    border.width: 0.5
    border.color: KitPalette.divider
    clip: true

    Column {
        id: column
        width: field.width

        ExpansionPanelGroup {
            id: panels
            width: column.width
            tapOnHeader: true
            background: "transparent"
            expanded: Array.from(field.exchange.choices, (choice, i) => i === field.exchange.selectedIndex)
            onExpansionRequested: (index) => field.exchange.panelTapped(index)

            header: Item {
                id: headerItem
                property int index: -1
                property bool expanded: false
                readonly property var choice: field.exchange.choices[headerItem.index] ?? ({})

                implicitHeight: headerRow.implicitHeight
                RowLayout {
                    id: headerRow
                    width: headerItem.width
                    spacing: 0
                    RadioButton {
                        objectName: "sideRadio"
                        checked: headerItem.index === field.exchange.selectedIndex
                        onClicked: field.exchange.chooseSide(headerItem.index)
                    }
                    Column {
                        Layout.fillWidth: true
                        Text {
                            width: parent.width
                            text: headerItem.choice.label ?? ""
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 14
                            color: KitPalette.onSurface
                        }
                        Text {
                            visible: headerItem.expanded && field.exchange.rateText !== ""
                            text: field.exchange.rateText
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 10
                            color: KitPalette.onSurface
                        }
                    }
                    Row {
                        objectName: "approxLine"
                        visible: headerItem.expanded && field.exchange.approxShown
                        rightPadding: 10
                        Text {
                            text: (qsTr("Approx")) + " : "
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: KitPalette.onSurface
                        }
                        Text {
                            text: field.exchange.approxValueText
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 12
                            color: field.approxColor
                        }
                    }
                }
            }

            body: Column {
                id: bodyColumn
                padding: 16
                spacing: 16

                ColumnLayout {
                    width: bodyColumn.width - 32
                    spacing: 4
                    Text {
                        text: field.exchange.fieldLabel
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: KitPalette.primary
                    }
                    TextField {
                        id: input
                        objectName: "amountInput"
                        Layout.fillWidth: true
                        text: field.exchange.amountText
                        placeholderText: field.digitsOnly ? field.exchange.wholeUnitsHint : field.exchange.fieldHint
                        enabled: field.exchange.amountEnabled
                        inputMethodHints: field.digitsOnly ? Qt.ImhDigitsOnly : Qt.ImhFormattedNumbersOnly
                        // Exactly the digits the exchange reads as Latin ones, and
                        // no more decimals than the currency carries. A field of
                        // whole units lets a point through so that the exchange
                        // refuses it with a message instead of in silence.
                        validator: RegularExpressionValidator {
                            regularExpression: field.digitsOnly ? AmountRules.typingExpression("", false)
                                                                : field.exchange.typingExpression
                        }
                        // The suffix sits at the end side; paddings do not mirror by themselves.
                        rightPadding: input.LayoutMirroring.enabled ? 12 : suffixText.implicitWidth + 16
                        leftPadding: input.LayoutMirroring.enabled ? suffixText.implicitWidth + 16 : 12
                        horizontalAlignment: TextInput.AlignLeft
                        font.family: KitPalette.fontFamily
                        color: KitPalette.onSurface
                        background: Rectangle {
                            color: KitPalette.card
                            radius: 10
                            border.width: 1
                            border.color: field.errorText !== "" ? KitPalette.error : KitPalette.onSurface
                        }
                        onTextEdited: {
                            if (field.digitsOnly) {
                                if (!field.exchange.editWholeAmount(input.text))
                                    return // its message stays under the field
                            } else {
                                field.exchange.editAmount(input.text)
                            }
                            if (field.errorText !== "")
                                field.validate()
                        }
                        Keys.onReturnPressed: input.nextItemInFocusChain().forceActiveFocus()
                        Connections {
                            target: field.exchange
                            function onDismissKeyboard() { input.focus = false }
                        }
                        Text {
                            id: suffixText
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            text: field.exchange.suffix
                            font.family: KitPalette.fontFamily
                            font.pixelSize: 14
                            color: KitPalette.onSurface
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: field.errorText !== "" ? field.errorText : field.exchange.wordsText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font.family: KitPalette.fontFamily
                        font.pixelSize: 12
                        color: field.errorText !== "" ? KitPalette.error : KitPalette.primary
                    }
                }

                Flow {
                    width: bodyColumn.width - 32
                    spacing: 6
                    visible: field.exchange.presets.length > 0
                    Repeater {
                        model: field.exchange.presets
                        delegate: Item {
                            id: chipSlot
                            required property var modelData
                            required property int index
                            width: chip.implicitWidth
                            height: chip.implicitHeight + 2 // rows 8 apart
                            Rectangle {
                                id: chip
                                objectName: "presetChip"
                                implicitWidth: chipText.implicitWidth + 24
                                implicitHeight: 32
                                radius: 20
                                color: chipSlot.modelData.selected ? KitPalette.primary : KitPalette.card
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: chipSlot.modelData.label
                                    font.family: KitPalette.fontFamily
                                    font.pixelSize: 13
                                    color: chipSlot.modelData.selected ? KitPalette.onPrimary : KitPalette.onSurface
                                }
                                TapHandler { onTapped: field.exchange.pickPreset(chipSlot.index) }
                            }
                        }
                    }
                }
            }
        }

        TransactionLimitsPanel {
            width: column.width
            periods: field.exchange.limitPeriods
            minimumText: field.exchange.minimumText
            maximumText: field.exchange.maximumText
            expanded: field.exchange.limitsExpanded
            onToggled: field.exchange.toggleLimits()
        }

        ComponentHost {
            width: column.width
            fillsWidth: true
            active: field.extra !== null
            sourceComponent: field.extra
        }
    }
}
