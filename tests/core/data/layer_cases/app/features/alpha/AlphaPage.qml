import QtQuick
import Zivra.Core
import Zivra.Forms
import Zivra.Beta // expect-finding
import Zivra.Beta.Extra
import "../beta" // expect-finding
import "parts"
// import Zivra.Beta
Item {}
