import QtQuick
import Zivra.Alpha 1.0 // expect-finding
Item {}
