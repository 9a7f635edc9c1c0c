#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// The roles of a dialog's buttons, as DialogButtonBox.buttonRole takes
// them: the box's own role names come from a type the Qt 6.4 lint cannot
// see. The values are Qt's (QDialogButtonBox::ButtonRole).
namespace DialogRole {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Accept = 0,
    Reject = 1,
};
Q_ENUM_NS(Value)
} // namespace DialogRole

} // namespace zivra
