// The application's adapters of the shared ports (core/ports.h): the
// session's secure store, the popup service, the router, the refresh bus.
// Compose makes one of each and hands them to every controller.
#pragma once

#include "clock.h"
#include "ports.h"

#include <QPointer>
#include <QVariantMap>

namespace state {
class Router;
}

namespace zivra {

// The window's router while the application has one, else null.
state::Router *currentRouter();
// The path and query parameters of the route being opened.
QVariantMap currentRouteParameters();

class AppSecureSettings final : public SecureSettings
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, std::optional<QString> value) override;
    QCoro::Task<> remove(QString key) override;
};

class AppPopups final : public Popups
{
public:
    using Popups::showErrorAlert;
    void showPleaseWait() override;
    void closePopups(const QVariant &result) override;
    bool isPopupOpen() const override;
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions options) override;
    QCoro::Task<QVariant> showCustomAlert(AlertOptions options, QUrl header) override;
    QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options) override;
    QCoro::Task<QVariant> showInfoDialog(QString message, InfoDialogOptions options) override;
    QCoro::Task<QVariant> showBottomSheet(QUrl content, BottomSheetOptions options) override;
};

// The window's router; before it exists (or after it is gone) nothing opens.
class AppNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    explicit AppNavigator(state::Router *router) : m_router(router) {}
    void open(const QString &path, const QVariantMap &parameters) override;
    bool back(const QVariant &result) override;
    QCoro::Task<QVariant> pushForResult(QString location) override;
    void replaceAll(const QString &path) override;

private:
    QPointer<state::Router> m_router;
};

// The window's router, found each time it is used: the route table and
// the adapters are made before the router exists.
class LateNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    void open(const QString &path, const QVariantMap &parameters) override;
    bool back(const QVariant &result) override;
    QCoro::Task<QVariant> pushForResult(QString location) override;
    void replaceAll(const QString &path) override;
};

class AppRefreshEvents final : public RefreshEvents
{
public:
    void broadcast(const RefreshEvent &event) override;
    void subscribe(RefreshSubscriber *subscriber) override;
    void unsubscribe(RefreshSubscriber *subscriber) override;
};

// One of each, made once by the composition root; they live as long as
// the application.
struct AppPorts
{
    AppSecureSettings secure;
    AppPopups popups;
    AppRefreshEvents events;
    TimerClock clock;

    static AppPorts &instance();
};

} // namespace zivra
