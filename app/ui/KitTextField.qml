import QtQuick
import QtQuick.Controls.Material

// The kit's one-line text field. Its text starts at the reading side in
// both directions, where its label and placeholder are: left to right on
// the left, right to left on the right, whatever the text's own direction
// (digits and Latin names would otherwise jump to the left in Arabic).
TextField {
    horizontalAlignment: TextInput.AlignLeft // an explicit start is mirrored in right-to-left layouts
}
