// The application's services that controllers of every feature use, as
// small ports: the composition root gives each controller the
// application's adapters (app/compose/app_ports.h), tests give fakes
// (tests/fakes/core_fakes.h). A controller holds them as references that
// outlive it; it never reaches the global behind them.
#pragma once

#include "event_bus.h"
#include "popup_service.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zivra {

// The encrypted key-value store of this machine's customer.
class SecureSettings
{
public:
    virtual ~SecureSettings() = default;
    // None when the key was never written (or was removed).
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // None removes the key.
    virtual QCoro::Task<> write(QString key, std::optional<QString> value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The application's popups. Each task completes when its popup closes,
// with the result it closed with.
class Popups
{
public:
    virtual ~Popups() = default;
    // "Please wait…" until closePopups (the customer may close it, which
    // cancels the requests it waits for).
    virtual void showPleaseWait() = 0;
    virtual void closePopups(const QVariant &result) = 0;
    virtual bool isPopupOpen() const = 0;
    virtual QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions options) = 0;
    virtual QCoro::Task<QVariant> showCustomAlert(AlertOptions options, QUrl header) = 0;
    virtual QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options) = 0;
    virtual QCoro::Task<QVariant> showInfoDialog(QString message, InfoDialogOptions options) = 0;
    virtual QCoro::Task<QVariant> showBottomSheet(QUrl content, BottomSheetOptions options) = 0;

    QCoro::Task<QVariant> showErrorAlert(QString message) { return showErrorAlert(std::move(message), AlertOptions()); }
};

// Page changes.
class Navigator
{
public:
    virtual ~Navigator() = default;
    // Opens `path` with the parameters as its query.
    virtual void open(const QString &path, const QVariantMap &parameters) = 0;
    // Pops the top page with its result; false when it is the last.
    virtual bool back(const QVariant &result) = 0;
    // Opens a location and waits until it is popped: its result, or an
    // invalid value when it was replaced or could not open.
    virtual QCoro::Task<QVariant> pushForResult(QString location) = 0;
    // Drops every page and opens `path` alone.
    virtual void replaceAll(const QString &path) = 0;

    void open(const QString &path) { open(path, {}); }
    bool back() { return back(QVariant()); }
};

// The app-wide refresh channel (a controller's name or a code).
class RefreshEvents
{
public:
    virtual ~RefreshEvents() = default;
    virtual void broadcast(const RefreshEvent &event) = 0;
    // A subscriber hears every event until it unsubscribes; it unsubscribes
    // before it is destroyed.
    virtual void subscribe(RefreshSubscriber *subscriber) = 0;
    virtual void unsubscribe(RefreshSubscriber *subscriber) = 0;
};

} // namespace zivra
