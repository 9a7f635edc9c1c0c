// The shell feature inside the application: its pages and controllers in
// the route table's catalog, and the sidebar the root view lays beside them.
#pragma once

#include "app_router.h"
#include "push_messages.h"

#include <QUrl>

namespace zivra {
class RootApp;
}

namespace zivra::shell {

void addShellPages(RootApp &root, PageCatalog &catalog);
// The sidebar's controller (app-wide, "NavigationSidebarController"), once
// the session is ready.
void registerShellControllers(RootApp &root);

// The push reactions' ports over the application (no push service
// delivers to this desktop; a client would hand its messages to them).
PushPorts appPushPorts(RootApp &root);

// The navigation sidebar's view, loaded by the root view's shell.
QUrl sidebarUrl();

// Texts of the current language.
QString translateKey(const QString &key);
QString languageCode();

} // namespace zivra::shell
