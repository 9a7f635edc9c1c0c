// Layout rules of the review sheet.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::flow {

class ReviewLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The width of a tile spanning `span` of four columns in a grid
    // `gridWidth` wide with `spacing` between the columns.
    Q_INVOKABLE static double tileWidth(double gridWidth, int span, double spacing);
    // A row's subtitle with its HTML character references decoded.
    Q_INVOKABLE static QString decoded(const QString &text);
};

} // namespace zivra::flow
