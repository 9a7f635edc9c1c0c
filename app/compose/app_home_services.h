// The home feature inside the application: its pages and controllers in
// the route table's catalog, and the adapters of its ports (home_services.h)
// over the app-wide objects.
#pragma once

#include "home_controller.h"
#include "home_reply_cache.h"
#include "home_services.h"
#include "service_launcher.h"

#include "app_router.h"

namespace state {
class RouteRecord;
}

namespace zivra {
class RootApp;
}

namespace zivra::home {

class SubHomeController;

// What the home takes from features built elsewhere; empty until they land.
struct HomeHooks
{
    std::function<QList<Account>(const QList<Account> &)> sortAndCacheAccounts;
    std::function<void()> homeLoaded;
    std::function<QCoro::Task<std::optional<QList<Account>>>()> fetchAccounts;
};

// The bank's server through the application's API client; the accounts
// through the hook (none without one).
class AppHomeApi final : public HomeApi
{
public:
    explicit AppHomeApi(std::function<QCoro::Task<std::optional<QList<Account>>>()> fetchAccounts = {})
        : m_fetchAccounts(std::move(fetchAccounts))
    {
    }
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override;
    QCoro::Task<QList<TransactionItem>> accountTransactions(QString accountNumber, TransactionSearchCriteria criteria) override;
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override;

private:
    std::function<QCoro::Task<std::optional<QList<Account>>>()> m_fetchAccounts;
};

void addHomePages(RootApp &root, PageCatalog &catalog, HomeHooks hooks = {});

// Forgets the home replies and the stored signature (logout, a new sign-in).
void forgetHomeData();

// Floating bars at the bottom of the window that stay until dismissed.
void showMessageBar(const QString &title, const QString &message, const QString &actionText = {},
                    std::function<void()> action = {});
bool isMessageBarShowing();
void closeMessageBars();

// Opens a service item over the window's bars, dialogs, links and router;
// it lives as long as the application.
HomeLauncher &serviceLauncher();

// The transfer page's "external" tab: the sections of the page id that
// the route opening the transfer page names ("id", "from"). Starts (loads)
// when it is registered; the home's pages must have been added.
SubHomeController *makeSectionPageController(state::RouteRecord *route, QObject *parent = nullptr);
// The view of such a controller (an item with a `controller`).
QUrl sectionPageView();

} // namespace zivra::home
