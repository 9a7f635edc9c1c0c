pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Zivra.Ui

// The strength bar and the six password rules, live as the password is typed.
Column {
    id: checklist

    required property PasswordRulesState rules

    spacing: 4

    Item {
        width: checklist.width
        height: 16
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 8
            radius: 4
            color: "#E0E0E0"
            Rectangle {
                width: parent.width * checklist.rules.strength
                height: parent.height
                radius: 4
                color: "#" + checklist.rules.strengthColor(checklist.rules.strength).toString(16).slice(2)
            }
        }
    }

    Repeater {
        model: [
            { flag: "hasUpper", label: "At least one uppercase letter", value: "A-Z" },
            { flag: "hasLower", label: "At least one lowercase letter", value: "a-z" },
            { flag: "hasSpecial", label: "At least One of allowed special character", value: "#*&" },
            { flag: "hasDigit", label: "At least one number", value: "0-9" },
            { flag: "minLengthMet", label: "Minimum length", value: "8" },
            { flag: "maxLengthMet", label: "Maximum length", value: "15" }
        ]
        delegate: Column {
            id: rule
            required property var modelData
            required property int index
            width: checklist.width
            spacing: 0
            ChecklistRow {
                width: parent.width
                met: (checklist.rules.rulesChanged, checklist.rules[rule.modelData.flag])
                highlight: checklist.rules.highlightRules
                label: rule.modelData.label
                value: rule.modelData.value
            }
            Item { width: 1; height: rule.index < 5 ? 6 : 0 }
        }
    }
}
