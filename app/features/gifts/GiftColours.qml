pragma Singleton
import QtQuick

// The gift screens' colours beside the theme's: dark gold for a gold
// account's gifts, the chips' colours come from the controllers.
QtObject {
    readonly property color gold: "#B8860B"
    readonly property color harvest: "#1B5E20"
}
