// What the page header bar decides: whether the page's service has a help
// video to offer, and how such a link is opened from the kit.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QQmlEngine)
QT_FORWARD_DECLARE_CLASS(QJSEngine)

namespace zivra {

// The help link of a page opened for a service: the argument must be a
// ServiceItem with a non-empty "help_url", and the header must not have an
// empty title (an absent title is fine). Otherwise empty.
QString pageHeaderHelpLink(const QVariant &routeArgument, const std::optional<QString> &title);

// For the header in QML: the rule above, and the opener the application
// installs (its external-link opener; until then a help link opens nothing).
class PageHeaderRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PageHeaderRules(QObject *parent); // not default-constructible: QML takes instance()
    ~PageHeaderRules() override;

    static PageHeaderRules *instance();
    static PageHeaderRules *create(QQmlEngine *, QJSEngine *);

    void setLinkOpener(std::function<void(const QString &)> opener) { m_opener = std::move(opener); }

    // The argument of a page's route record (any object with an `argument`
    // property); none without a record.
    Q_INVOKABLE static QVariant routeArgument(const QObject *route);
    // `title` undefined or null counts as absent.
    Q_INVOKABLE QString helpLink(const QVariant &routeArgument, const QVariant &title) const;
    Q_INVOKABLE void openHelp(const QString &link) const;

private:
    std::function<void(const QString &)> m_opener;
};

} // namespace zivra
