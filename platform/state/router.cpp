/*
 * Changes the stack of route records and keeps controllers, waiting coroutines and listeners in
 * step with it. The opening methods resolve the location first, so an unknown one leaves the stack
 * as it was; open() then registers the route's controllers and makes the record. Records that
 * leave go through dispose(), which removes their controllers, hands out the result and schedules
 * the deletion. Observers are called last, after the signals.
 */
#include "state/router.h"

#include "state_logging.h"


namespace state {

// A guard that keeps sending a location around in a circle would never let
// anything open; stop after this many hops.
static constexpr int kMaxRedirects = 16;

Router::Router(RouteTable table, ControllerRegistry *registry, QObject *parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_registry(registry)
{
}

Router::~Router()
{
    // Nobody will pop these any more: their waiters get no result.
    const auto waiting = m_waiting;
    // Emptied before completing, as a resumed coroutine may run code that comes back to this map.
    m_waiting.clear();
    for (Completion completion : waiting)
        completion.complete();
    // Controllers of still open routes go with the navigator.
    for (RouteRecord *record : std::as_const(m_stack))
        m_registry->removeOwnedBy(record->id());
}

void Router::addObserver(RouteObserver *observer)
{
    // Listed once at most, so no observer hears a change twice. The pointer is not owned: an
    // observer must be removed before it is destroyed.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Router::removeObserver(RouteObserver *observer)
{
    m_observers.removeAll(observer);
}

std::optional<RouteMatch> Router::resolve(const QString &location) const
{
    QString wanted = location;
    // Hop 0 tries the requested location and hops 1 to 16 the redirected ones; a redirect from the
    // last one gives up.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        auto match = m_table.match(wanted);
        if (!match)
            return std::nullopt;
        std::optional<QString> redirect;
        for (const auto &guard : match->route->guards) {
            // The first guard that redirects decides. The new location is then matched afresh and
            // faces the guards of its own route.
            redirect = guard->redirect(wanted);
            if (redirect)
                break;
        }
        if (!redirect || *redirect == wanted)
            return match;
        wanted = *redirect;
    }
    qCWarning(lcState) << "redirects go round in a circle from" << location;
    return std::nullopt;
}

RouteRecord *Router::open(const RouteMatch &match, const QVariant &argument)
{
    // The record's id is also the owner id of its controllers in the registry.
    const quint64 id = m_nextId++;
    const RouteEntry *entry = match.route->entry;
    // A key that a live route holds is refused here, and the new route shares that controller.
    for (const ControllerBinding &binding : entry->bindings)
        m_registry->lazyPut(binding.type, binding.tag, binding.factory, id);
    return new RouteRecord(id, match.name, match.route->path, match.params, match.query, entry->page,
                           entry->pageProperties, entry->bindings, m_registry, this, argument);
}

void Router::dispose(RouteRecord *record, const QVariant &result)
{
    m_registry->removeOwnedBy(record->id());
    Q_EMIT finished(record->recordId(), result);
    if (auto it = m_waiting.find(record->recordId()); it != m_waiting.end()) {
        Completion completion = *it;
        // Taken out before completing, so the resumed coroutine finds no stale waiter under this
        // id.
        m_waiting.erase(it);
        completion.complete(result);
    }
    // Deferred, because listeners and observers still get this pointer after dispose() returns.
    record->deleteLater();
}

int Router::push(const QString &location, const QVariant &argument)
{
    const auto match = resolve(location);
    if (!match) {
        Q_EMIT unknownRoute(location);
        return -1;
    }
    RouteRecord *previous = current();
    RouteRecord *record = open(*match, argument);
    m_stack.append(record);
    Q_EMIT pushed(record);
    Q_EMIT stackChanged();
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didPush(record, previous);
    return record->recordId();
}

int Router::replace(const QString &location, const QVariant &argument)
{
    // On an empty stack listeners get pushed, not replacedTop.
    if (m_stack.isEmpty())
        return push(location, argument);
    const auto match = resolve(location);
    if (!match) {
        Q_EMIT unknownRoute(location);
        return -1;
    }
    RouteRecord *old = m_stack.last();
    // Must come before open(). If both routes bind the same key, lazyPut() would otherwise refuse
    // the new one, and dispose() below would then remove the controller that the new route relies
    // on.
    m_registry->markLeaving(old->id());
    RouteRecord *record = open(*match, argument);
    m_stack.last() = record;
    // Sent before the old record is disposed of, so that listeners can switch pages first.
    Q_EMIT replacedTop(record);
    dispose(old, QVariant());
    Q_EMIT stackChanged();
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didReplace(record, old);
    return record->recordId();
}

int Router::replaceAll(const QString &location)
{
    const auto match = resolve(location);
    if (!match) {
        Q_EMIT unknownRoute(location);
        return -1;
    }
    const QList<RouteRecord *> old = m_stack;
    for (RouteRecord *record : old)
        m_registry->markLeaving(record->id());
    RouteRecord *record = open(*match);
    m_stack = {record};
    Q_EMIT reset(record);
    // Disposes from the top down, giving each waiter an invalid result.
    for (auto it = old.crbegin(); it != old.crend(); ++it)
        dispose(*it, QVariant());
    Q_EMIT stackChanged();
    // Observers hear of one replacement, with the old top standing for the whole former stack.
    RouteRecord *previousTop = old.isEmpty() ? nullptr : old.last();
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didReplace(record, previousTop);
    return record->recordId();
}

bool Router::back(const QVariant &result)
{
    if (m_stack.size() < 2)
        return false;
    RouteRecord *top = m_stack.takeLast();
    Q_EMIT popped(1);
    dispose(top, result);
    Q_EMIT stackChanged();
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didPop(top, current());
    return true;
}

void Router::popUntil(const QString &name)
{
    // The name is the whole location after redirects, query included: "/app?tab=1" does not stop
    // at "/app". Each step is a full back() with its own signals and an invalid result.
    while (m_stack.size() > 1 && m_stack.last()->name() != name)
        back();
}

QCoro::Task<QVariant> Router::pushForResult(QString location, QVariant argument)
{
    const int id = push(location, argument);
    if (id < 0)
        co_return QVariant();
    Completion completion;
    // Filed under the record's id, where dispose() finds it once the route leaves.
    m_waiting.insert(id, completion);
    co_return co_await completion;
}

QString Router::currentName() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last()->name();
}

QList<QObject *> Router::recordObjects() const
{
    QList<QObject *> list;
    for (RouteRecord *record : m_stack)
        list.append(record);
    return list;
}

QVariantMap Router::pageProperties(RouteRecord *record) const
{
    if (!record)
        return {};
    QVariantMap properties = record->pageProperties();
    // "route" and "controller" replace fixed page properties of the same name. Asking for the
    // controller may also be what creates it.
    properties.insert(QStringLiteral("route"), QVariant::fromValue<QObject *>(record));
    if (QObject *controller = record->primaryController())
        properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
    return properties;
}

} // namespace state
