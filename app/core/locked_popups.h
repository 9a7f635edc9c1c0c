// The popups and dialogs that the pages open on their own (Qt Quick
// Controls popups, menus, file dialogs) under the lock screen.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// Whether the object is a popup or dialog of Qt Quick: a Controls popup
// (menus, tool tips and dialogs among them) or a Qt Quick Dialogs dialog.
bool isWindowPopup(const QObject *object);

// Every open popup and dialog declared under `root` (items and the objects
// they hold, popups inside popups too), except those under `spared`.
QList<QPointer<QObject>> openWindowPopups(QQuickItem *root, const QQuickItem *spared);
// Closes it; a dialog is rejected, so that its owner hears it was dismissed.
void closeWindowPopup(QObject *popup);

// These live outside the pages: a Controls popup draws on the window's
// overlay and a file dialog may be a window of its own, so hiding the pages
// does not hide them. While `locked` holds, this closes each of them in the
// window, and any that opens meanwhile, but those of `spared` (the lock
// screen's own).
class LockedPopups : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged FINAL)
    // The window's Controls overlay, where a popup shows when it opens.
    Q_PROPERTY(QQuickItem *overlay READ overlay WRITE setOverlay NOTIFY overlayChanged FINAL)
    Q_PROPERTY(QQuickItem *spared READ spared WRITE setSpared NOTIFY sparedChanged FINAL)
public:
    explicit LockedPopups(QQuickItem *parent = nullptr);

    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    QQuickItem *overlay() const { return m_overlay; }
    void setOverlay(QQuickItem *overlay);
    QQuickItem *spared() const { return m_spared; }
    void setSpared(QQuickItem *spared);

Q_SIGNALS:
    void lockedChanged();
    void overlayChanged();
    void sparedChanged();

private Q_SLOTS:
    void forgetClosed();

private:
    void closeAll();

    bool m_locked = false;
    bool m_closing = false;
    // Closed and still fading out: not closed (nor rejected) again.
    QList<QPointer<QObject>> m_closed;
    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_spared;
    QMetaObject::Connection m_overlayWatch;
};

} // namespace zivra
