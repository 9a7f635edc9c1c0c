/*
 * Carries the data of one opened route and fetches its controllers from the registry on request,
 * so a lazily registered controller is made when first asked for.
 */
#include "state/route.h"

#include "state/registry.h"

namespace state {

RouteRecord::RouteRecord(quint64 id, QString name, QString pattern, QVariantMap params, QVariantMap query,
                         QUrl page, QVariantMap pageProperties, QList<ControllerBinding> bindings,
                         ControllerRegistry *registry, QObject *parent, QVariant argument)
    : QObject(parent)
    , m_id(id)
    , m_name(std::move(name))
    , m_pattern(std::move(pattern))
    , m_params(std::move(params))
    , m_query(std::move(query))
    , m_page(std::move(page))
    , m_pageProperties(std::move(pageProperties))
    , m_bindings(std::move(bindings))
    , m_registry(registry)
    , m_argument(std::move(argument))
{
}

QObject *RouteRecord::controller(const QString &type) const
{
    if (!m_registry)
        return nullptr;
    const QByteArray wanted = type.toLatin1();
    // The route's own bindings come first because they know the tag; a type not bound here is
    // looked up without one.
    for (const ControllerBinding &binding : m_bindings) {
        if (binding.type == wanted)
            return m_registry->find(binding.type, binding.tag);
    }
    return m_registry->find(wanted);
}

QObject *RouteRecord::primaryController() const
{
    if (!m_registry || m_bindings.isEmpty())
        return nullptr;
    // The last binding in the list supplies the page's controller.
    const ControllerBinding &binding = m_bindings.last();
    return m_registry->find(binding.type, binding.tag);
}

} // namespace state
