import QtQuick
import Zivra.Ui

// The radio row of an `Account`: as the account option row, with the
// balance in the currency table's own format.
AccountOptionTile {
    tableFormatted: true
}
