// Layout numbers of the authentication screens, for their pages to call.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class AuthLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString partnerBrowserUrl READ partnerBrowserUrl CONSTANT FINAL)
public:
    using QObject::QObject;
    // The bottom card's margins in a window `width` wide: (start, end).
    // Beyond 900 the extra width is split on both sides when centred, and
    // put on the end side otherwise.
    Q_INVOKABLE static double cardStartMargin(double width, bool centred);
    Q_INVOKABLE static double cardEndMargin(double width, bool centred);
    // The payment pad's side margins: (width - 900) / 3 from 900 on.
    Q_INVOKABLE static double padSideMargin(double width);
    // The side of one key of the pad's four rows in a box `height` high
    // (12 between rows): 72 where they fit, smaller in a short box (down
    // to 32), so that the keys stay between the dots and "forgot PIN".
    Q_INVOKABLE static double padKeySize(double height);
    // The partner browser's window; empty in builds without the in-app browser.
    static QString partnerBrowserUrl();
};

} // namespace zivra::auth
