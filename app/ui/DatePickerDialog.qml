import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zivra.Ui

// The app's calendar: a month of days between two bounds, month by month.
// Cancel leaves everything as it was; OK reports the picked day.
// Not a bound-components file: the month grid sets a context property on
// each day's context, which a bound file's days do not have (a warning a day).
Dialog {
    id: picker

    property date first: new Date(1925, 0, 1)
    property date last: new Date(2035, 0, 1)
    property date chosen: new Date()
    property int shownYear: chosen.getFullYear()
    property int shownMonth: chosen.getMonth()
    signal picked(date date)

    function openOn(start, firstDay, lastDay) {
        picker.first = firstDay
        picker.last = lastDay
        picker.chosen = start
        picker.shownYear = start.getFullYear()
        picker.shownMonth = start.getMonth()
        picker.open()
    }
    function inRange(d) {
        const day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
        return day >= picker.first && day <= picker.last
    }
    // Month by month, never to a month before the first day's or after the last day's.
    function step(months) {
        const m = picker.shownYear * 12 + picker.shownMonth + months
        if (m < picker.first.getFullYear() * 12 + picker.first.getMonth()
                || m > picker.last.getFullYear() * 12 + picker.last.getMonth())
            return
        const y = Math.floor(m / 12)
        picker.shownYear = y
        picker.shownMonth = m - y * 12
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(360, parent ? parent.width - 32 : 360)
    onAccepted: picker.picked(picker.chosen)

    footer: DialogButtonBox {
        KitButton {
            objectName: picker.objectName + "Cancel"
            flat: true
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        KitButton {
            objectName: picker.objectName + "Ok"
            flat: true
            text: qsTr("OK")
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }

    header: Label {
        padding: 16
        font.pixelSize: 20
        // Latin digits in both languages, like every date the client shows.
        text: DigitFormatters.latinDigits(picker.chosen.toLocaleDateString(Qt.locale(KitText.languageCode), Locale.ShortFormat))
    }
    // Content, not the content item: a deferred item could not carry ids.
    ColumnLayout {
        RowLayout {
            ToolButton { objectName: "previousMonth"; text: "‹"; onClicked: picker.step(-1) }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale(KitText.languageCode).standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
            }
            ToolButton { objectName: "nextMonth"; text: "›"; onClicked: picker.step(1) }
        }
        DayOfWeekRow {
            id: weekDays
            Layout.fillWidth: true
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            month: picker.shownMonth
            year: picker.shownYear
            delegate: Label {
                id: day
                required property var model
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: day.model.month === grid.month && picker.inRange(day.model.date) ? 1 : 0.3
                text: day.model.day
                color: day.model.date.toDateString() === picker.chosen.toDateString() ? KitPalette.onPrimary : KitPalette.onSurface
                background: Rectangle {
                    radius: height / 2
                    color: day.model.date.toDateString() === picker.chosen.toDateString() ? KitPalette.primary : "transparent"
                }
            }
            onClicked: date => {
                if (picker.inRange(date))
                    picker.chosen = date
            }
        }
        // The lint of Qt 6.4 has no type for a locale: set by name.
        Binding { target: grid; property: "locale"; value: Qt.locale(KitText.languageCode) }
        Binding { target: weekDays; property: "locale"; value: Qt.locale(KitText.languageCode) }
    }
}
