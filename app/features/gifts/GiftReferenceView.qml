import QtQuick
import QtQuick.Controls.Material

// The reference lines under a claim's or claim back's success message.
Label {
    id: view

    property string lines

    objectName: "giftReferenceView"
    width: 300
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    textFormat: Text.StyledText
    text: view.lines
}
