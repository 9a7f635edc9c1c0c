import QtQuick
import Zivra.Ui

// A multi-line text field with a length limit: typing stops at the limit
// (what would pass it is taken back at the cursor) and the count of the
// limit shows at the end of its bottom edge.
KitTextArea {
    id: area

    // No limit when 0.
    property int maximumLength: 0

    wrapMode: TextEdit.Wrap
    bottomPadding: area.maximumLength > 0 ? counter.implicitHeight + 12 : 12
    onTextChanged: {
        const excess = area.maximumLength > 0 ? area.length - area.maximumLength : 0
        if (excess <= 0)
            return
        // Typed or pasted before the cursor: taken back there; else the end goes.
        if (area.cursorPosition >= excess)
            area.remove(area.cursorPosition - excess, area.cursorPosition)
        else
            area.remove(area.maximumLength, area.length)
    }

    Text {
        id: counter
        objectName: area.objectName + "_count"
        visible: area.maximumLength > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: 4
        text: area.length + "/" + area.maximumLength
        font.family: KitPalette.fontFamily
        font.pixelSize: 11
        color: area.length >= area.maximumLength ? KitPalette.error : KitPalette.withAlpha(KitPalette.onSurface, 0.6)
    }
}
