/*
 * Builds the address of a shell QML page from its bare name: "NavigationSidebar" gives
 * qrc:/Zivra/Shell/NavigationSidebar.qml.
 */
#include "app_shell_services.h"

#include "root_app.h"

namespace zivra::shell {

namespace {
const QString kModule = QStringLiteral("qrc:/Zivra/Shell/");
QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }
} // namespace

void addShellPages(RootApp &root, PageCatalog &catalog)
{
    Q_UNUSED(root);
    Q_UNUSED(catalog);
}

QUrl sidebarUrl() { return page("NavigationSidebar"); }

} // namespace zivra::shell
