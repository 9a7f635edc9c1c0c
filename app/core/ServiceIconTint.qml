import QtQuick
import Qt5Compat.GraphicalEffects

// The colour laid over a service's picture. A file of its own, loaded by
// ServiceIcon only where a colour is asked for, so that the graphical
// effects and their shaders load with the first tinted icon, not with
// every icon of the home.
ColorOverlay {
    id: tint

    property Item picture

    source: tint.picture
}
