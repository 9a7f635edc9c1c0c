// The profile section's pages: the menu, the registered devices, the
// party profile and the password change.
#pragma once

#include "api_response.h"
#include "base_controller.h"
#include "locator_records.h"
#include "page_state.h"
#include "user_profile.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::shell {

// What the profile pages need of the application; tests give fakes.
struct ProfileServices
{
    std::function<bool()> isOnline;
    std::function<void()> showPleaseWait;
    std::function<void(QString message)> showError;
    // The success notice; `onClose` runs when it is closed.
    std::function<void(QString message, std::function<void()> onClose)> showSuccess;
    std::function<QString(QString key)> translate;
    std::function<QString()> languageCode;
    std::function<void(QString route)> navigate;
    std::function<void()> back;

    std::function<QCoro::Task<std::optional<QList<RegisteredDevice>>>()> fetchDevices;
    std::function<QCoro::Task<ApiResponse>(QString deviceKey)> deleteDevice;
    // "Are you sure you want to delete?" answered "Yes"; without it nothing
    // is deleted.
    std::function<QCoro::Task<bool>()> confirmDelete;
    std::function<QCoro::Task<QString>()> ownDeviceKey;
    std::function<QCoro::Task<std::optional<Party>>()> fetchMyParty;
    // The password change: none on success, else the text to show.
    std::function<QCoro::Task<std::optional<QString>>(QString current, QString changed)> changePassword;

    // The menu's actions that belong to other features.
    std::function<bool()> isNonCustomerUser;
    std::function<void()> loadPayeeGroups;
    std::function<void()> openPaymentHistory;
    std::function<void()> confirmLogout;
};

// The rows of the profile page for a party (label keys untranslated).
QVariantList partyRows(const Party &party, const QString &languageCode);

} // namespace zivra::shell

namespace zivra {

class ProfileMenuController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the profile route")
    Q_PROPERTY(QVariantList rows READ rows CONSTANT FINAL)
public:
    explicit ProfileMenuController(shell::ProfileServices services, QObject *parent = nullptr);
    // {id, title, subtitle, glyph, divider}; customers-only rows are left
    // out for other users.
    QVariantList rows() const;
    Q_INVOKABLE void openRow(const QString &id);
    Q_INVOKABLE void logout();

private:
    shell::ProfileServices m_services;
};

class DevicesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the devices route")
    Q_PROPERTY(int status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
public:
    explicit DevicesController(shell::ProfileServices services, QObject *parent = nullptr);
    void onStart() override;

    int status() const { return m_status; }
    QVariantList rows() const;
    const QList<RegisteredDevice> &devices() const { return m_devices; }
    QString ownDeviceKey() const { return m_ownKey; }

    QCoro::Task<> loadDevices();
    Q_INVOKABLE void reloadDevicesIfEmpty();
    Q_INVOKABLE void deleteDevice(int index);
    QCoro::Task<> deleteDeviceAt(int index);

Q_SIGNALS:
    void changed();

private:
    void setDevices(std::optional<QList<RegisteredDevice>> devices);

    shell::ProfileServices m_services;
    QList<RegisteredDevice> m_devices;
    QString m_ownKey;
    bool m_loaded = false;
    bool m_loading = false;
    int m_status = PageState::Loading;
};

class ProfileController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the profile page route")
    Q_PROPERTY(int status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
public:
    explicit ProfileController(shell::ProfileServices services, QObject *parent = nullptr);
    void onStart() override;

    int status() const { return m_status; }
    QVariantList rows() const;
    const std::optional<Party> &party() const { return m_party; }

    QCoro::Task<std::optional<Party>> loadMyParty();
    Q_INVOKABLE void reloadPartyIfEmpty();

Q_SIGNALS:
    void changed();

private:
    shell::ProfileServices m_services;
    std::optional<Party> m_party;
    bool m_loading = false;
    int m_status = PageState::Loading;
};

class PasswordEditController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the password route")
    Q_PROPERTY(QString currentError READ currentError NOTIFY changed FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY changed FINAL)
public:
    explicit PasswordEditController(shell::ProfileServices services, QObject *parent = nullptr);

    QString currentError() const { return m_currentError; }
    bool sending() const { return m_sending; }
    // The current password's rule ("This field is required" when empty).
    Q_INVOKABLE bool validateCurrent(const QString &current);
    // Sent only when `formValid` (the new-password pair's own rules) and the
    // current password is given.
    Q_INVOKABLE void submitPasswordChange(const QString &current, const QString &newPassword, const QString &confirmation,
                                          bool formValid);
    QCoro::Task<> submit(QString current, QString newPassword);

Q_SIGNALS:
    void changed();

private:
    shell::ProfileServices m_services;
    QString m_currentError;
    bool m_sending = false;
};

} // namespace zivra
