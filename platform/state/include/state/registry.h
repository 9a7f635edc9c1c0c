// Controllers registered and found by type and tag.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace state {

using ControllerFactory = std::function<QObject *()>;

class ControllerRegistry : public QObject
{
    Q_OBJECT
public:
    explicit ControllerRegistry(QObject *parent = nullptr);
    ~ControllerRegistry() override;

    // Registers an existing instance (taking ownership) and runs its start
    // hook. A permanent entry is never removed by a route's disposal.
    // Returns false and deletes nothing when (type, tag) is already taken.
    bool put(const QByteArray &type, const QString &tag, QObject *instance, bool permanent = false);

    // Registers a factory; the instance is made at the first lookup. The
    // owner (a route record id, 0 for none) disposes of it with removeOwnedBy.
    // Returns false when (type, tag) is already registered and not leaving:
    // the existing entry stays.
    bool lazyPut(const QByteArray &type, const QString &tag, ControllerFactory factory, quint64 owner = 0);

    // The instance under (type, tag), created now when the entry is lazy;
    // null when nothing is registered.
    QObject *find(const QByteArray &type, const QString &tag = {});

    // One key for every registered object: its class name without the
    // namespace ("UnlockController"), as route bindings and QML name them.
    template<class T>
    static QByteArray typeKey()
    {
        const QByteArray name(T::staticMetaObject.className());
        const qsizetype at = name.lastIndexOf("::");
        return at < 0 ? name : name.mid(at + 2);
    }
    template<class T>
    bool put(T *instance, const QString &tag = {}, bool permanent = false)
    {
        return put(typeKey<T>(), tag, instance, permanent);
    }
    template<class T>
    T *find(const QString &tag = {})
    {
        return qobject_cast<T *>(find(typeKey<T>(), tag));
    }

    bool isRegistered(const QByteArray &type, const QString &tag = {}) const;
    // True when the entry exists and an instance has been made for it.
    bool isCreated(const QByteArray &type, const QString &tag = {}) const;

    // Removes one entry: runs the close hook and disposes of the instance.
    bool remove(const QByteArray &type, const QString &tag = {});
    // Entries of an owner that is about to go count as free for new bindings.
    void markLeaving(quint64 owner);
    // Removes every entry the owner registered (not permanent ones).
    void removeOwnedBy(quint64 owner);
    // Removes everything (process end, tests).
    void clear();

Q_SIGNALS:
    void removed(const QByteArray &type, const QString &tag);

private:
    struct Entry
    {
        ControllerFactory factory;
        QObject *instance = nullptr;
        quint64 owner = 0;
        bool permanent = false;
        bool leaving = false;
    };
    static QString keyOf(const QByteArray &type, const QString &tag);
    void dispose(Entry &entry);

    QHash<QString, Entry> m_entries;
};

} // namespace state
