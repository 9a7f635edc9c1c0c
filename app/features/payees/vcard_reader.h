// Reading the contact of a vCard file for the contact dialog
// (ContactPickerDialog.qml), the desktop's form of a phone's contact book.
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

class VCardReader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // {name, number} of the file's first contact with a number, or {error}
    // (a text key) for a file that is unreadable, too large or holds none.
    Q_INVOKABLE QVariantMap readContact(const QUrl &file) const;
};

} // namespace zivra::payees
