#include "locked_popups.h"

#include "core_logging.h"

#include <QQuickWindow>
#include <QSet>

namespace zivra {

namespace {

void collectOpen(QObject *object, const QQuickItem *spared, QSet<QObject *> &seen, QList<QPointer<QObject>> &open)
{
    if (!object || object == spared || seen.contains(object))
        return;
    seen.insert(object);
    if (isWindowPopup(object) && object->property("visible").toBool())
        open.append(object);
    // A popup or dialog is an object held by the item that declares it; its
    // own items (and popups inside it) hang from its content.
    const QObjectList children = object->children();
    for (QObject *child : children)
        collectOpen(child, spared, seen, open);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        const QList<QQuickItem *> items = item->childItems();
        for (QQuickItem *child : items)
            collectOpen(child, spared, seen, open);
    }
}

} // namespace

bool isWindowPopup(const QObject *object)
{
    return object && (object->inherits("QQuickPopup") || object->inherits("QQuickAbstractDialog"));
}

QList<QPointer<QObject>> openWindowPopups(QQuickItem *root, const QQuickItem *spared)
{
    QSet<QObject *> seen;
    QList<QPointer<QObject>> open;
    collectOpen(root, spared, seen, open);
    return open;
}

void closeWindowPopup(QObject *popup)
{
    if (!popup)
        return;
    // Rejected where it can be: its owner's "dismissed" handler runs.
    if (popup->metaObject()->indexOfMethod("reject()") >= 0)
        QMetaObject::invokeMethod(popup, "reject");
    else
        QMetaObject::invokeMethod(popup, "close");
}

LockedPopups::LockedPopups(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void LockedPopups::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    Q_EMIT lockedChanged();
    if (m_locked)
        closeAll();
}

void LockedPopups::setOverlay(QQuickItem *overlay)
{
    if (overlay == m_overlay)
        return;
    QObject::disconnect(m_overlayWatch);
    m_overlay = overlay;
    // A popup that opens takes its place on the overlay at once, before it
    // is drawn: one that opens under the lock closes there and then, or
    // right after its opening has run, before the next frame.
    if (m_overlay) {
        m_overlayWatch = connect(m_overlay.data(), &QQuickItem::childrenChanged, this, [this] {
            if (!m_locked)
                return;
            closeAll();
            QMetaObject::invokeMethod(this, &LockedPopups::closeAll, Qt::QueuedConnection);
        });
    }
    Q_EMIT overlayChanged();
}

void LockedPopups::setSpared(QQuickItem *spared)
{
    if (spared == m_spared)
        return;
    m_spared = spared;
    Q_EMIT sparedChanged();
}

void LockedPopups::closeAll()
{
    if (!m_locked)
        return;
    QQuickWindow *shownIn = window();
    // A closing popup leaves the overlay: that change comes back here.
    if (!shownIn || m_closing)
        return;
    m_closing = true;
    m_closed.removeAll(nullptr);
    // Collected first: a closing popup's handlers may open or delete others.
    const QList<QPointer<QObject>> open = openWindowPopups(shownIn->contentItem(), m_spared);
    int closed = 0;
    for (const QPointer<QObject> &popup : open) {
        if (!popup || m_closed.contains(popup) || !popup->property("visible").toBool())
            continue;
        m_closed.append(popup);
        // Once gone from view it may open again, and then closes again.
        QObject *target = popup.data();
        connect(target, SIGNAL(visibleChanged()), this, SLOT(forgetClosed()), Qt::UniqueConnection);
        closeWindowPopup(target);
        ++closed;
    }
    m_closing = false;
    if (closed > 0)
        qCDebug(lcCore) << "the lock closed" << closed << "popups of the pages";
}

void LockedPopups::forgetClosed()
{
    m_closed.removeIf([](const QPointer<QObject> &popup) { return !popup || !popup->property("visible").toBool(); });
}

} // namespace zivra
