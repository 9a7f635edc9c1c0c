// Route entries as the application declares them, and one opened route.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "state/registry.h"

namespace state {

class ControllerRegistry;

// Registers a page's controller lazily when its route opens.
struct ControllerBinding
{
    QByteArray type;
    ControllerFactory factory;
    QString tag;
};

// Decides whether a requested route is shown or another one instead.
class RouteMiddleware
{
public:
    virtual ~RouteMiddleware() = default;
    // The route to show instead of `name`, or nothing to show it.
    virtual std::optional<QString> redirect(const QString &name) = 0;
};

struct RouteEntry
{
    QString path;                 // for a child: its own part, e.g. "/devices"
    QUrl page;                    // the page's QML component
    QVariantMap pageProperties;   // fixed initial properties of the page
    QList<ControllerBinding> bindings;
    std::shared_ptr<RouteMiddleware> guard;
    QList<RouteEntry> children;
    bool rootNavigator = false;
};

// One route on the navigator's stack.
class RouteRecord : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the router")
    Q_PROPERTY(int recordId READ recordId CONSTANT FINAL)
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(QString pattern READ pattern CONSTANT FINAL)
    Q_PROPERTY(QVariantMap params READ params CONSTANT FINAL)
    Q_PROPERTY(QVariantMap query READ query CONSTANT FINAL)
    Q_PROPERTY(QUrl page READ page CONSTANT FINAL)
    // What the opener handed over besides the location (a record, an item):
    // read by the page and by the controllers its bindings make.
    Q_PROPERTY(QVariant argument READ argument CONSTANT FINAL)
public:
    RouteRecord(quint64 id, QString name, QString pattern, QVariantMap params, QVariantMap query,
                QUrl page, QVariantMap pageProperties, QList<ControllerBinding> bindings,
                ControllerRegistry *registry, QObject *parent = nullptr, QVariant argument = {});

    int recordId() const { return int(m_id); }
    quint64 id() const { return m_id; }
    QString name() const { return m_name; }
    QString pattern() const { return m_pattern; }
    QVariantMap params() const { return m_params; }
    QVariantMap query() const { return m_query; }
    QUrl page() const { return m_page; }
    QVariantMap pageProperties() const { return m_pageProperties; }
    QVariant argument() const { return m_argument; }
    const QList<ControllerBinding> &bindings() const { return m_bindings; }

    Q_INVOKABLE QString param(const QString &name) const { return m_params.value(name).toString(); }
    // The controller bound to this route by type (created at first lookup).
    Q_INVOKABLE QObject *controller(const QString &type) const;
    // The last binding's controller: the page's own.
    Q_INVOKABLE QObject *primaryController() const;

private:
    quint64 m_id;
    QString m_name;
    QString m_pattern;
    QVariantMap m_params;
    QVariantMap m_query;
    QUrl m_page;
    QVariantMap m_pageProperties;
    QList<ControllerBinding> m_bindings;
    ControllerRegistry *m_registry;
    QVariant m_argument;
};

} // namespace state
