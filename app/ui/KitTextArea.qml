import QtQuick
import QtQuick.Controls.Material

// The kit's text area: its text starts at the reading side, as the
// kit's text field does (see KitTextField.qml).
TextArea {
    horizontalAlignment: TextEdit.AlignLeft // an explicit start is mirrored in right-to-left layouts
}
