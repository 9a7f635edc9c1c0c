// The authentication screens wired to the application: the request
// helpers and session of the API client, the shell's popups, router and
// flags, and the page catalog through which the route table finds the pages.
#pragma once

#include "account_activation_controller.h"
#include "auth_services.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
class Router;
}

namespace zivra {
class AppController;
struct PageCatalog;
}

namespace zivra::auth {

class UnlockController;

// The API client's request helpers and session store.
class AppAuthApi final : public AuthApi
{
public:
    QCoro::Task<HttpReply> request(ApiCall call) override;
    QCoro::Task<HttpReply> fetchCurrentUser(QMap<QByteArray, QByteArray> headers) override;
    QCoro::Task<bool> isLoggedIn() override;
    QCoro::Task<> completeSession(QString password) override;
    QCoro::Task<> resetSessionStorage(bool clearCredential) override;
    QCoro::Task<> logout() override;
    QCoro::Task<> savePartyId(std::optional<QString> partyId) override;
    QCoro::Task<QByteArray> terminalHeader() override;
};

// The shell: the app-wide controller, translations, units and assets.
class AppAuthShell final : public AuthShell
{
public:
    AppAuthShell(AppController *controller, state::Router *router);

    QString translate(const QString &key) const override;
    void setAuthenticated(bool value) override;
    bool isLocked() const override;
    void setLocked(bool value) override;
    void refreshLocked() override;
    void setLandingPending(bool value) override;
    void setPrivacyAccepted(bool value) override;
    bool isOnline() const override;
    void applyUnit(const QString &unit) override;
    void storeUnit(const QString &unit) override;
    void reloadHomeIfLoaded() override;
    QString languageCode() const override;
    std::optional<QString> readAsset(const QString &key) const override;
    QCoro::Task<bool> showTerms(QString text) override;
    void openExternalLink(QString address) override;

private:
    QPointer<AppController> m_controller;
    QPointer<state::Router> m_router;
};

// The application's one authentication context: the API client's adapter,
// the shared secure store and popups from the start, the shell and the
// navigator once the route table exists (connectAuthShell sets them).
std::shared_ptr<AuthContext> appAuthContext();

// The context's shell and navigator over the app-wide controller and the
// router, and the application's popups.
void connectAuthShell(AuthContext &context, AppController *controller, state::Router *router);

// The sign-in page's controller where the registry holds one.
class RegistrySignInPage final : public SignInPage
{
public:
    explicit RegistrySignInPage(state::ControllerRegistry *registry);
    SignInController *find() override;

private:
    QPointer<state::ControllerRegistry> m_registry;
};

// The auth pages and controllers by the names the route table uses.
void addAuthPages(PageCatalog &catalog, std::shared_ptr<AuthContext> context, state::ControllerRegistry *registry);

// The one app-wide unlock object, registered by type; it follows the app
// controller's locked flag. Call once the API client and storage are ready.
UnlockController *registerUnlockController(std::shared_ptr<AuthContext> context, state::ControllerRegistry *registry,
                                           AppController *controller);

// The payment PIN pad's controller over the registered unlock object
// (none before it is registered); `onVerified` runs after an accepted PIN.
QObject *createPinPad(std::function<void()> onVerified, QObject *parent);
// The activation prompt's controller, over the application's context.
AccountActivationController *createAccountActivation(AccountActivationController::Callbacks callbacks, QObject *parent);

// The lock screen the shell shows while a signed-in session is locked; its
// `controller` property takes the registered UnlockController.
QUrl lockScreenUrl();
// The payment PIN pad; its `controller` property takes a PinPadController.
QUrl pinPadUrl();
// The activation prompt of an inactive account with its partner browser;
// its `controller` property takes an AccountActivationController.
QUrl accountActivationPanelUrl();

} // namespace zivra::auth
