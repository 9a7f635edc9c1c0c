// The real root view and shell with the sign-in feature's pages over the
// auth fakes: privacy and landing done, started in a shown window.
#pragma once

#include "app_auth_services.h"
#include "app_controller.h"
#include "auth_fakes.h"
#include "root_app.h"
#include "unlock_controller.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace zivra::auth::test {

struct AuthRootApp
{
    Fixture auth;
    FakeApiSession session{*auth.api};
    zivra::fakes::FakeRefreshEvents events;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<RootApp> root;
    UnlockController *unlock = nullptr; // set when the unlock object is registered
};

struct AuthRootOptions
{
    QSize size{800, 600};
    bool signedIn = false;        // a remembered session: the start goes to the lock
    bool registerUnlock = false;  // the unlock object, registered as the application does
    std::function<void(RootApp &)> beforePages; // e.g. the kit following the root's theme
};

// Null when the root view does not start.
inline std::unique_ptr<AuthRootApp> startAuthRootApp(AuthRootOptions options = {},
                                                     std::function<void(AuthRootApp &)> prepare = {})
{
    auto app = std::make_unique<AuthRootApp>();
    if (prepare)
        prepare(*app);
    auto context = app->auth.context();
    app->window.resize(options.size);
    RootApp::Options root;
    root.window = &app->window;
    root.engine = &app->engine;
    root.assetsDir = QStringLiteral(ZIVRA_SOURCE_ASSETS);
    root.lockScreen = lockScreenUrl();
    root.initializer = [signedIn = options.signedIn](AppController *c) -> QCoro::Task<bool> {
        c->setPrivacyAgreed(true);
        c->setLandingPending(false);
        if (signedIn)
            c->setAuthenticated(true);
        co_return true;
    };
    root.addPages = [context, beforePages = options.beforePages](RootApp &r, PageCatalog &catalog) {
        if (beforePages)
            beforePages(r);
        addAuthPages(catalog, context, r.registry());
    };
    AuthRootApp *raw = app.get();
    root.registerGlobalControllers = [context, raw, withUnlock = options.registerUnlock](RootApp &r) {
        connectAuthShell(*context, r.controller(), r.router());
        if (withUnlock)
            raw->unlock = registerUnlockController(context, r.registry(), r.controller());
    };
    app->root = std::make_unique<RootApp>(root, app->session, app->events);
    if (!app->root->start())
        return nullptr;
    app->window.show();
    return app;
}

} // namespace zivra::auth::test
