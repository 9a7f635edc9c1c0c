import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The app's dropdown as a field of an input form: a frame (radius 10, 1 unit
// of the primary colour at 40 %, 2 units of the error colour while an error
// shows), the validator's message under it. The field keeps its own value:
// a pick is a user change (touched, then the caller's onChanged, also for
// the same value again); a new initial value from the caller is taken after
// the next frame without calling onChanged.
Column {
    id: field

    property var items: []
    property string selectedText
    property string hint
    property var initialValue
    property color fillColor: "transparent"
    // Checks itself once touched.
    property bool validateOnInteraction: false
    // value -> message ("" when valid)
    property var validator: null
    // A message the owner sets (a form-wide validation).
    property string shownError
    readonly property var value: field._value
    readonly property bool touched: field._touched
    readonly property string errorText: field._ownError !== "" ? field._ownError : field.shownError
    signal changed(var value)

    property var _value: field.initialValue
    property bool _touched: false
    property string _ownError

    function validate() {
        const check = field.validator
        field._ownError = check ? (check(field._value) ?? "") : ""
        return field._ownError === ""
    }
    function _take(v) {
        field._value = v
        field._touched = true
        if (field.validateOnInteraction)
            field.validate()
    }

    spacing: 0

    Rectangle {
        width: parent.width
        height: dropdown.height + 8
        radius: 10
        clip: true
        color: field.fillColor
        border.width: field.errorText !== "" ? 2 : 1
        border.color: field.errorText !== "" ? KitPalette.error : KitPalette.withAlpha(KitPalette.primary, 0.4)
        AppDropdown {
            id: dropdown
            objectName: field.objectName + "_dropdown"
            // Anchored, not placed by x, so the start gap follows the direction.
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 4
            items: field.items
            label: field.hint
            displayText: field.selectedText
            value: field.initialValue
            tileMode: true
            hideUnderline: true
            elevation: 3
            reportValue: true
            onPicked: v => {
                if (v !== field._value)
                    field._take(v)
                if (v !== undefined && v !== null)
                    field.changed(v)
            }
            onValueReported: v => {
                if (v !== field._value)
                    field._take(v)
            }
        }
    }
    Label {
        objectName: field.objectName + "_error"
        visible: field.errorText !== ""
        width: parent.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 4
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: KitPalette.error
        text: field.errorText
    }
}
