import QtQuick
import Zivra.Forms
import Zivra.Alpha // expect-finding
Item {}
