// The Qt Quick file dialog driven as a user does: its buttons found by
// their text (they have no names), a file name typed for a save, a listed
// file picked for an open.
#pragma once

#include "window_driver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace file_dialog {

inline QQuickItem *shownItem(const QString &objectName)
{
    for (QQuickItem *item : window_driver::findItems(objectName)) {
        if (item->objectName() == objectName && window_driver::shown(item))
            return item;
    }
    return nullptr;
}

// The open dialog's own button with this text: the nearest one around the
// dialog's file list (its buttons have no names).
inline QQuickItem *button(const QString &text)
{
    using namespace window_driver;
    QQuickItem *list = shownItem(QStringLiteral("fileDialogListView"));
    QQuickItem *around = list ? list->parentItem() : nullptr;
    for (int level = 0; around && level < 4; ++level, around = around->parentItem()) {
        for (QQuickItem *item : allItems()) {
            if (around->isAncestorOf(item) && item->inherits("QQuickAbstractButton") && shown(item)
                && item->property("text").toString() == text)
                return item;
        }
    }
    return nullptr;
}

// Types a file name into the open save dialog, replacing its suggestion,
// and saves.
inline void chooseFileName(const QString &name)
{
    using namespace window_driver;
    waitUntil([] { return button(QStringLiteral("Save")) != nullptr; }, "the file dialog", 30000);
    type(QStringLiteral("fileNameTextField"), QString());
    QTest::keyClick(static_cast<QWindow *>(engineWindow()), Qt::Key_A, Qt::ControlModifier);
    typeText(name);
    click(button(QStringLiteral("Save")));
}

// The listed file of that name picked in the open dialog, and opened.
inline void openListedFile(const QString &name)
{
    using namespace window_driver;
    waitUntil([] { return button(QStringLiteral("Open")) != nullptr; }, "the file dialog", 30000);
    QQuickItem *row = nullptr;
    waitUntil([&] {
        for (QQuickItem *item : findItems(QStringLiteral("fileDialogDelegate"))) {
            if (item->property("text").toString() == name || item->property("fileName").toString() == name)
                row = item;
        }
        return row != nullptr;
    }, "the file " + name.toStdString() + " listed");
    click(row);
    click(button(QStringLiteral("Open")));
}

} // namespace file_dialog
