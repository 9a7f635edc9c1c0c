#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// The page-state vocabulary shared by list and page controllers and their pages.
namespace PageState {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Loading,     // a first or full reload runs; the page shows its loading placeholder
    LoadingMore, // a further page (or a pull-down refresh) runs; the items stay visible
    Success,     // the items are shown
    Empty,       // the load finished without data
    Error,       // the load failed and the controller shows its error text
};
Q_ENUM_NS(Value)
} // namespace PageState

// States of the pull-down refresh indicator and of the load-more footer.
namespace ListLoadStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Idle,
    Loading,
    Completed,
    NoMoreData,
    Failed,
};
Q_ENUM_NS(Value)
} // namespace ListLoadStatus

} // namespace zivra
