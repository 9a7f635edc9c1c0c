// The desktop's contact picker: a dialog taking a typed name and number, or
// one contact of a vCard file.
#pragma once

#include "contact_picker.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

class DesktopContactPicker : public ContactPicker
{
public:
    explicit DesktopContactPicker(QUrl dialog) : m_dialog(std::move(dialog)) {}
    // The dialog closes with {name, number}; anything else is a cancel.
    QCoro::Task<std::optional<ContactPick>> pickOne() override;

private:
    QUrl m_dialog;
};

// Reads the contact of a chosen vCard file for the dialog.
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
