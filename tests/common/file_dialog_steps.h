// The Qt Quick file dialog driven as a user does: its buttons found by
// their text (they have no names), a file name typed for a save, a listed
// file picked for an open.
#pragma once

#include "window_driver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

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

// The contrast ratio of two colours as the accessibility guidelines define
// it (1 to 21); a translucent one is laid over white, the dialog's page.
inline double contrastRatio(QColor a, QColor b)
{
    const auto opaque = [](const QColor &c) {
        const double alpha = c.alphaF();
        return QColor::fromRgbF(float(c.redF() * alpha + (1 - alpha)), float(c.greenF() * alpha + (1 - alpha)),
                                float(c.blueF() * alpha + (1 - alpha)));
    };
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(opaque(a));
    const double lb = luminance(opaque(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chosen row's file name reads on the row's highlight (at least 4.5:1).
inline void requireReadableChosenRow(QQuickItem *row, const QString &name)
{
    using namespace window_driver;
    waitUntil([row] { return row->property("highlighted").toBool(); }, "the file's row chosen");
    QColor ink;
    for (QQuickItem *item : allItems()) {
        if (row->isAncestorOf(item) && item->inherits("QQuickText") && item->property("text").toString() == name)
            ink = item->property("color").value<QColor>();
    }
    QQuickItem *background = row->property("background").value<QQuickItem *>();
    require(ink.isValid() && background, "the chosen row's name and highlight");
    const QColor fill = background->property("color").value<QColor>();
    const double ratio = contrastRatio(ink, fill);
    require(ratio >= 4.5, "the chosen row readable: " + ink.name(QColor::HexArgb).toStdString() + " on "
                              + fill.name(QColor::HexArgb).toStdString() + " is " + std::to_string(ratio) + ":1");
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
    requireReadableChosenRow(row, name);
    click(button(QStringLiteral("Open")));
}

} // namespace file_dialog
