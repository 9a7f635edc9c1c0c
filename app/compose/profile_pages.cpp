#include "profile_pages.h"

#include "inbox_controller.h"
#include "inbox_targets.h"
#include "mail_controller.h"
#include "navigation_sidebar_controller.h"
#include "payment_history_link.h"
#include "profile_controllers.h"

#include "app_auth_services.h"
#include "auth_services.h"
#include "password_requests.h"

#include "home_controller.h"

#include "app_controller.h"
#include "app_session.h"
#include "external_link.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "root_app.h"

#include "current_user.h"
#include "device_info.h"
#include "mailbox_requests.h"

#include "state/registry.h"
#include "state/router.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <tuple>
#include <QCoro/QCoroTimer>

namespace zivra::shell {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Shell/") + QLatin1String(name) + QStringLiteral(".qml"));
}

QString tr(const QString &key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

QString language()
{
    return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar")
        ? QStringLiteral("ar")
        : QStringLiteral("en");
}

void alert(const QString &message)
{
    QCoro::connect(showErrorAlert(message), qApp, [](QVariant) {});
}

QCoro::Task<> wait(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The home's boxes as tabs, in the order the home keeps them.
QList<NotificationCount> inboxTabs(HomeController *home)
{
    QList<NotificationCount> tabs;
    if (!home)
        return tabs;
    for (const QString &text : home->notificationItems()) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (document.isObject())
            tabs.append(NotificationCount::fromJson(document.object()));
    }
    return tabs;
}

InboxServices inboxServices(QPointer<AppController> app, QPointer<state::ControllerRegistry> registry,
                            QPointer<state::Router> router)
{
    const auto home = [registry] { return registry ? registry->find<HomeController>() : nullptr; };
    InboxServices s;
    s.fetchMailbox = [](std::optional<QString> code, int from, QString flag) { return fetchMailbox(code, from, flag); };
    s.sendReadStatus = [](std::optional<QString> code, QList<MailboxMessage> messages) {
        return sendReadStatus(code, std::move(messages));
    };
    s.pause = wait;
    s.isOnline = [app] { return !app || app->networkStatus(); };
    s.setHomeUnreadCounts = [home](QList<NotificationCount> tabs) {
        // The home keeps the counts: the bell and the next inbox show them.
        if (HomeController *h = home())
            h->setUnreadCounts(tabs);
    };
    s.openMailPage = [router](QString type, std::optional<MailboxMessage> message) -> QCoro::Task<QVariant> {
        if (!router)
            co_return QVariant();
        co_return co_await router->pushForResult(QStringLiteral("/app/profile/notifications/create_details_mail"),
                                                 mailPageArgument(type, message));
    };
    s.openExternalLink = [](QString url) {
        ExternalLinkOptions options;
        options.mode = QStringLiteral("inAppWebView");
        QCoro::connect(openExternalLink(url, std::move(options)), qApp, [](bool) {});
    };
    s.serviceUrl = [home](QString serviceId) -> std::optional<QString> {
        HomeController *h = home();
        if (!h)
            return std::nullopt;
        const int build = AppSession::instance().buildNumber;
        return notificationServiceUrl(h->homeSections(), serviceId, build > 0 ? build : -1);
    };
    s.isRoute = [router](QString url) {
        if (!router)
            return false;
        QStringList paths;
        for (const state::FlatRoute &route : router->table().routes())
            paths.append(route.path);
        return urlNamesRoute(url, paths);
    };
    s.navigate = [router](QString url) {
        if (router)
            router->push(url);
    };
    s.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
    s.closePopups = [] { closePopups(); };
    s.showError = alert;
    s.translate = tr;
    s.languageCode = language;
    return s;
}

ProfileServices profileServices(QPointer<AppController> app, QPointer<state::ControllerRegistry> registry,
                                QPointer<state::Router> router)
{
    ProfileServices s;
    s.isOnline = [app] { return !app || app->networkStatus(); };
    s.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
    s.showError = alert;
    s.showSuccess = [](QString message, std::function<void()> onClose) {
        SuccessDialogOptions options;
        options.message = message;
        if (onClose) {
            options.onClose = [onClose]() -> QCoro::Task<QVariant> {
                onClose();
                co_return QVariant();
            };
        }
        QCoro::connect(showSuccessDialog(std::move(options)), qApp, [](QVariant) {});
    };
    s.translate = tr;
    s.languageCode = language;
    s.navigate = [router](QString route) {
        if (router)
            router->push(route);
    };
    s.back = [router] {
        if (router)
            router->back();
    };
    s.fetchDevices = [] { return fetchDevices(); };
    s.deleteDevice = [](QString key) { return deleteRegisteredDevice(std::move(key)); };
    s.confirmDelete = []() -> QCoro::Task<bool> {
        SuccessDialogOptions options;
        options.message = QStringLiteral("Are you sure you want to delete?");
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = []() -> QCoro::Task<QVariant> { co_return true; };
        const QVariant answer = co_await showSuccessDialog(std::move(options));
        co_return answer.toBool();
    };
    s.ownDeviceKey = []() -> QCoro::Task<QString> {
        const DeviceInfo info = co_await getDeviceInfo();
        co_return info.deviceKey.value_or(QString());
    };
    s.fetchMyParty = [] { return fetchMyParty(); };
    s.changePassword = [](QString current, QString changed) -> QCoro::Task<std::optional<QString>> {
        const auto context = auth::AuthContext::instance();
        if (!context || !context->api)
            co_return QStringLiteral("Unknown error");
        const auth::AuthReply reply = co_await auth::changePassword(context->api, current, changed);
        if (reply.isSuccess())
            co_return std::nullopt;
        co_return reply.errorMessage();
    };
    s.isNonCustomerUser = [] { return isNonCustomerUser(); };
    s.openPaymentHistory = [] { QCoro::connect(openPaymentHistory(appPaymentHistoryPorts(), false), qApp, [] {}); };
    s.confirmLogout = [registry] {
        // The sidebar's own confirmation, so both ways out ask the same.
        if (NavigationSidebarController *sidebar = registry ? registry->find<NavigationSidebarController>() : nullptr)
            sidebar->logout();
    };
    return s;
}

} // namespace

void addInboxAndProfilePages(RootApp &root, PageCatalog &catalog)
{
    RouteRows rows(QStringLiteral("shell"));
    rows.page(QStringLiteral("/app/profile/notifications"), page("InboxPage"));
    rows.page(QStringLiteral("/app/profile/notifications/create_details_mail"), page("MailPage"));
    rows.page(QStringLiteral("/app/profile"), page("ProfileMenuPage"));
    rows.page(QStringLiteral("/app/profile/devices"), page("DevicesPage"));
    rows.page(QStringLiteral("/app/profile/edit"), page("ProfilePage"));
    rows.page(QStringLiteral("/app/profile/passwordChange"), page("PasswordEditPage"));

    // The router and registry exist once the route table is built: they are
    // looked up when a page opens, never kept from before.
    RootApp *rootApp = &root;
    const auto parts = [rootApp] {
        return std::make_tuple(QPointer<AppController>(rootApp->controller()),
                               QPointer<state::ControllerRegistry>(rootApp->registry()),
                               QPointer<state::Router>(rootApp->router()));
    };

    rows.bind<InboxController>(QStringLiteral("/app/profile/notifications"), [parts] {
        const auto [app, registry, router] = parts();
        HomeController *home = registry ? registry->find<HomeController>() : nullptr;
        return new InboxController(inboxTabs(home), inboxServices(app, registry, router));
    });
    rows.bind<MailController>(QStringLiteral("/app/profile/notifications/create_details_mail"), [parts] {
        const auto [app, registry, router] = parts();
        Q_UNUSED(app)
        Q_UNUSED(registry)
        MailServices s;
        s.sendMail = [](QString text, std::optional<MailboxMessage> replyTo, std::optional<QString> subject) {
            return sendMail(std::move(text), std::move(replyTo), std::move(subject));
        };
        s.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
        s.closePopups = [] { closePopups(); };
        s.showError = alert;
        s.close = [router](QVariant result) {
            if (router)
                router->back(result);
        };
        s.translate = tr;
        s.languageCode = language;
        const QVariant argument = router && router->current() ? router->current()->argument() : QVariant();
        return new MailController(argument, std::move(s));
    });
    rows.bind<ProfileMenuController>(QStringLiteral("/app/profile"), [parts] {
        const auto [app, registry, router] = parts();
        return new ProfileMenuController(profileServices(app, registry, router));
    });
    rows.bind<DevicesController>(QStringLiteral("/app/profile/devices"), [parts] {
        const auto [app, registry, router] = parts();
        return new DevicesController(profileServices(app, registry, router));
    });
    rows.bind<ProfileController>(QStringLiteral("/app/profile/edit"), [parts] {
        const auto [app, registry, router] = parts();
        return new ProfileController(profileServices(app, registry, router));
    });
    rows.bind<PasswordEditController>(QStringLiteral("/app/profile/passwordChange"), [parts] {
        const auto [app, registry, router] = parts();
        return new PasswordEditController(profileServices(app, registry, router));
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::shell
