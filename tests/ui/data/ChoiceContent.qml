import QtQuick

// A dialog's content that shows a choice and keeps a note of its own.
Text {
    objectName: "choiceContent"
    property string choice
    property string note
    text: choice
}
