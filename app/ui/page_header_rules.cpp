/*
 * Finds the help link for a page's service and hands it to an opener installed by the application.
 * One shared PageHeaderRules serves both C++ and QML, so an opener set through instance() is the
 * one openHelp() uses.
 */
#include "page_header_rules.h"

#include "kit_logging.h"
#include "service_item.h"

#include <QtQml/QQmlEngine>

namespace zivra {

namespace {
PageHeaderRules *g_rules = nullptr;
}

QString pageHeaderHelpLink(const QVariant &routeArgument, const std::optional<QString> &title)
{
    // The type must match exactly; nothing is converted, and an empty argument yields no link.
    if (routeArgument.metaType() != QMetaType::fromType<ServiceItem>())
        return {};
    if (title && title->isEmpty())
        return {};
    const QString link = routeArgument.value<ServiceItem>().help_url.value_or(QString()).trimmed();
    return link;
}

PageHeaderRules::PageHeaderRules(QObject *parent)
    : QObject(parent)
{
}

PageHeaderRules::~PageHeaderRules()
{
    // Clears the pointer so that a later instance() creates a new object instead of returning a
    // dead one.
    if (g_rules == this)
        g_rules = nullptr;
}

PageHeaderRules *PageHeaderRules::instance()
{
    if (!g_rules)
        g_rules = new PageHeaderRules(nullptr);
    return g_rules;
}

PageHeaderRules *PageHeaderRules::create(QQmlEngine *, QJSEngine *)
{
    PageHeaderRules *rules = instance();
    // Keeps the QML engine from deleting an object that g_rules still points to.
    QQmlEngine::setObjectOwnership(rules, QQmlEngine::CppOwnership);
    return rules;
}

QVariant PageHeaderRules::routeArgument(const QObject *route)
{
    return route ? route->property("argument") : QVariant();
}

QString PageHeaderRules::helpLink(const QVariant &routeArgument, const QVariant &title) const
{
    std::optional<QString> shown;
    if (title.isValid() && !title.isNull())
        shown = title.toString();
    return pageHeaderHelpLink(routeArgument, shown);
}

void PageHeaderRules::openHelp(const QString &link) const
{
    if (link.isEmpty())
        return;
    if (!m_opener) {
        qCWarning(lcUi) << "no link opener installed; the help video stays closed";
        return;
    }
    m_opener(link);
}

} // namespace zivra
