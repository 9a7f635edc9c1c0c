// The home feature inside the application: its pages and controllers in
// the route table's catalog, and what they need of the app-wide objects.
#pragma once

#include "home_controller.h"
#include "service_launcher.h"

#include "app_router.h"

namespace state {
class ControllerRegistry;
class RouteRecord;
}

namespace zivra {
class RootApp;
class SubHomeController;
}

namespace zivra::home {

// What the home takes from features built elsewhere; empty until they land.
struct HomeHooks
{
    std::function<QList<Account>(const QList<Account> &)> sortAndCacheAccounts;
    std::function<void()> homeLoaded;
    std::function<QCoro::Task<std::optional<QList<Account>>>()> fetchAccounts;
};

void addHomePages(RootApp &root, PageCatalog &catalog, HomeHooks hooks = {});

// Forgets the home replies and the stored signature (logout, a new sign-in).
void forgetHomeData();

// The demand-deposit account's latest transactions; a failure shows the
// server's message and gives no rows.
QCoro::Task<QList<TransactionItem>> fetchAccountTransactions(QString accountNumber, TransactionSearchCriteria criteria);

// Floating bars at the bottom of the window that stay until dismissed.
void showMessageBar(const QString &title, const QString &message, const QString &actionText = {},
                    std::function<void()> action = {});
bool isMessageBarShowing();
void closeMessageBars();

LauncherEnvironment launcherEnvironment(HomeController *home);

// The transfer page's "external" tab: the sections of the page id that
// the route opening the transfer page names ("id", "from"). Starts (loads)
// when it is registered; the home's pages must have been added.
SubHomeController *makeSectionPageController(state::RouteRecord *route, QObject *parent = nullptr);

} // namespace zivra::home
