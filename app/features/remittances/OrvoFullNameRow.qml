import QtQuick
import Zivra.Ui
import Zivra.Remittances

// The receiver's full name as the quote gives it, not editable.
LabelValueRow {
    id: fullName

    property OrvoSendController controller
    // {label, value}
    property var entry: ({})

    label: fullName.entry.label ?? ""
    value: fullName.entry.value ?? ""
}
