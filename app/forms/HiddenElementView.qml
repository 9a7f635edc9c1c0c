import QtQuick
import Zivra.Forms

// A value sent as the description gave it: nothing to show.
Item {
    required property HiddenElement element
    height: 0
}
