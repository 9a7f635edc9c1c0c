/*
 * Holds controllers under a key of type and tag, either as ready instances or as factories that
 * run at the first find(). Entries made by lazyPut() carry an owner id, so all that one route
 * registered can be marked as leaving or removed together. A taken key is refused until its entry
 * is removed or marked as leaving.
 */
#include "state/registry.h"

#include "state/controller.h"
#include "state_logging.h"

namespace state {

ControllerRegistry::ControllerRegistry(QObject *parent)
    : QObject(parent)
{
}

ControllerRegistry::~ControllerRegistry()
{
    clear();
}

// Type "A" with tag "b" gives "A\x1fb". removeOwnedBy() cuts at the first separator to get both
// back, so a type must not contain that character.
QString ControllerRegistry::keyOf(const QByteArray &type, const QString &tag)
{
    return QString::fromLatin1(type) + QLatin1Char('\x1f') + tag;
}

static void startInstance(QObject *instance)
{
    if (auto *controller = qobject_cast<Controller *>(instance))
        controller->onStart();
}

// On false the instance has not been adopted and stays with the caller; otherwise the registry
// becomes its parent.
bool ControllerRegistry::put(const QByteArray &type, const QString &tag, QObject *instance, bool permanent)
{
    const QString key = keyOf(type, tag);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (!it->leaving)
            return false;
        dispose(*it);
        m_entries.erase(it);
    }
    Entry entry;
    entry.instance = instance;
    entry.permanent = permanent;
    instance->setParent(this);
    // Stored before it starts, so a lookup made from onStart() already finds the instance.
    m_entries.insert(key, entry);
    startInstance(instance);
    return true;
}

// Only stores the factory. When a live entry has the key, that entry keeps its controller and its
// first owner.
bool ControllerRegistry::lazyPut(const QByteArray &type, const QString &tag, ControllerFactory factory, quint64 owner)
{
    const QString key = keyOf(type, tag);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (!it->leaving)
            return false;
        // The old route is on its way out: its controller goes now so the
        // new route gets its own.
        dispose(*it);
        m_entries.erase(it);
        Q_EMIT removed(type, tag);
    }
    Entry entry;
    entry.factory = std::move(factory);
    entry.owner = owner;
    m_entries.insert(key, entry);
    return true;
}

QObject *ControllerRegistry::find(const QByteArray &type, const QString &tag)
{
    auto it = m_entries.find(keyOf(type, tag));
    if (it == m_entries.end())
        return nullptr;
    if (!it->instance && it->factory) {
        QObject *made = it->factory();
        // The entry keeps its factory, so the next find() tries again.
        if (!made) {
            qCWarning(lcState) << "factory of" << type << "made nothing";
            return nullptr;
        }
        made->setParent(this);
        it->instance = made;
        startInstance(made);
    }
    return it->instance;
}

bool ControllerRegistry::isRegistered(const QByteArray &type, const QString &tag) const
{
    return m_entries.contains(keyOf(type, tag));
}

bool ControllerRegistry::isCreated(const QByteArray &type, const QString &tag) const
{
    auto it = m_entries.constFind(keyOf(type, tag));
    return it != m_entries.constEnd() && it->instance;
}

void ControllerRegistry::dispose(Entry &entry)
{
    QObject *instance = entry.instance;
    // Cleared first, so the entry no longer hands out an object that is closing.
    entry.instance = nullptr;
    if (!instance)
        return;
    if (auto *controller = qobject_cast<Controller *>(instance))
        controller->onClose();
    // Views may still hold it until the current event is done.
    instance->deleteLater();
}

// Takes permanent entries too; that flag only holds off removal by owner.
bool ControllerRegistry::remove(const QByteArray &type, const QString &tag)
{
    auto it = m_entries.find(keyOf(type, tag));
    if (it == m_entries.end())
        return false;
    dispose(*it);
    m_entries.erase(it);
    Q_EMIT removed(type, tag);
    return true;
}

void ControllerRegistry::markLeaving(quint64 owner)
{
    // Zero is no route's id, since Router counts from 1.
    if (owner == 0)
        return;
    for (auto &entry : m_entries) {
        // A marked controller still works and can be found; the mark only lets a new registration
        // take its key.
        if (entry.owner == owner && !entry.permanent)
            entry.leaving = true;
    }
}

void ControllerRegistry::removeOwnedBy(quint64 owner)
{
    if (owner == 0)
        return;
    // Keys are collected first because erasing would disturb the loop. An entry that a newer route
    // took over has that route's id by now and stays.
    QList<QString> keys;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->owner == owner && !it->permanent)
            keys.append(it.key());
    }
    for (const QString &key : keys) {
        auto it = m_entries.find(key);
        dispose(*it);
        m_entries.erase(it);
        const qsizetype sep = key.indexOf(QLatin1Char('\x1f'));
        Q_EMIT removed(key.left(sep).toLatin1(), key.mid(sep + 1));
    }
}

// Looks each key up again, since an onClose() may have removed others. Instances are deleted at
// once, without waiting for an event loop, and no removed signal is sent.
void ControllerRegistry::clear()
{
    const auto keys = m_entries.keys();
    for (const QString &key : keys) {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            continue;
        QObject *instance = it->instance;
        it->instance = nullptr;
        m_entries.erase(it);
        if (instance) {
            if (auto *controller = qobject_cast<Controller *>(instance))
                controller->onClose();
            delete instance;
        }
    }
}

} // namespace state
