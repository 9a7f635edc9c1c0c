// The navigator's stack of routes, driven from C++: push, replace,
// replace-all and back with a result. Guards are asked before a route opens;
// observers hear of every change. The QML Navigator mirrors the stack.
#pragma once

#include "state/completion.h"
#include "state/route_table.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace state {

class RouteObserver
{
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(RouteRecord *route, RouteRecord *previous) { Q_UNUSED(route) Q_UNUSED(previous) }
    virtual void didPop(RouteRecord *popped, RouteRecord *uncovered) { Q_UNUSED(popped) Q_UNUSED(uncovered) }
    virtual void didReplace(RouteRecord *route, RouteRecord *old) { Q_UNUSED(route) Q_UNUSED(old) }
};

class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged FINAL)
    Q_PROPERTY(QString currentName READ currentName NOTIFY stackChanged FINAL)
    Q_PROPERTY(QList<QObject *> records READ recordObjects NOTIFY stackChanged FINAL)
public:
    Router(RouteTable table, ControllerRegistry *registry, QObject *parent = nullptr);
    ~Router() override;

    const RouteTable &table() const { return m_table; }
    ControllerRegistry *registry() const { return m_registry; }
    void addObserver(RouteObserver *observer);
    void removeObserver(RouteObserver *observer);

    // The route a location leads to after every guard had its say, or
    // nothing when no route matches.
    std::optional<RouteMatch> resolve(const QString &location) const;

    // Each returns the opened record's id, or -1 when the location (or
    // where its guards lead) is not a route. The argument goes with the
    // opened record (RouteRecord::argument), also when a guard redirects.
    Q_INVOKABLE int push(const QString &location, const QVariant &argument = {});
    Q_INVOKABLE int replace(const QString &location, const QVariant &argument = {});
    Q_INVOKABLE int replaceAll(const QString &location);
    // Pops the top route, completing its result; false when one or no route
    // is left (the root is never popped).
    Q_INVOKABLE bool back(const QVariant &result = {});
    // Pops until the top route is named `name` (or only one is left).
    Q_INVOKABLE void popUntil(const QString &name);

    // Opens a route and waits until it is popped; its result, or an invalid
    // value when it was replaced or could not open.
    QCoro::Task<QVariant> pushForResult(QString location, QVariant argument = {});

    int depth() const { return int(m_stack.size()); }
    QString currentName() const;
    RouteRecord *current() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    const QList<RouteRecord *> &stack() const { return m_stack; }
    QList<QObject *> recordObjects() const;

    // The initial properties of a record's page: "route", "controller" when
    // the route binds one, and the entry's fixed page properties.
    Q_INVOKABLE QVariantMap pageProperties(state::RouteRecord *record) const;

Q_SIGNALS:
    void pushed(state::RouteRecord *record);
    void popped(int count);
    void replacedTop(state::RouteRecord *record);
    void reset(state::RouteRecord *record);
    void stackChanged();
    // A record left the stack; its pushForResult waiter gets `result`.
    void finished(int recordId, const QVariant &result);
    void unknownRoute(const QString &location);

private:
    RouteRecord *open(const RouteMatch &match, const QVariant &argument = {});
    void dispose(RouteRecord *record, const QVariant &result);

    RouteTable m_table;
    ControllerRegistry *m_registry;
    QList<RouteRecord *> m_stack;
    QList<RouteObserver *> m_observers;
    QHash<int, Completion> m_waiting;
    quint64 m_nextId = 1;
};

} // namespace state
