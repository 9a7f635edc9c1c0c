import QtQuick
import Zivra.Core

// The navigation column beside the pages in wide windows.
Rectangle {
    id: sidebar
    color: App.theme.canvas
}
