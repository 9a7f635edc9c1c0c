// The numbers of the form's layout: columns of the option grids by the
// width they get, and the filter's segment width.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::forms {

// Chips: 6 from 1170 units, 4 from 700, 3 from 500, otherwise 2.
int chipColumns(double width);
// Picture tiles: the base count (4 when unset) plus 4 from 700 units, plus 2 from 500.
int gridColumns(double width, int baseColumns);
// List chips: 4 from 700 units, 3 from 500, otherwise 1.
int listColumns(double width);
// One segment of a filter bar: the inner width shared out, minus 13.
double filterSegmentWidth(double innerWidth, int count);

class FormLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE int chipColumns(double width) const { return forms::chipColumns(width); }
    Q_INVOKABLE int gridColumns(double width, int baseColumns) const { return forms::gridColumns(width, baseColumns); }
    Q_INVOKABLE int listColumns(double width) const { return forms::listColumns(width); }
    // The input-method hints of a keyboard kind.
    Q_INVOKABLE int inputHints(const QString &keyboard) const;
    // The view file of an element kind ("input" -> "InputElementView.qml").
    Q_INVOKABLE QString viewFor(const QString &kind) const;
    Q_INVOKABLE double filterSegmentWidth(double innerWidth, int count) const
    {
        return forms::filterSegmentWidth(innerWidth, count);
    }
};

} // namespace zivra::forms
