// The stand-alone one-time-code page of a sign-in, as the application's
// route table opens it on the real root view: the counters its address
// carries, the typed code answered on the current user's request, and the
// after-login sequence that follows.
#include "app_auth_services.h"
#include "app_controller.h"
#include "app_theme.h"
#include "auth_fakes.h"
#include "auth_root_app.h"
#include "locale_strings.h"
#include "root_app.h"
#include "startup.h"
#include "state/router.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)

using namespace zivra;
using namespace zivra::auth;
using zivra::auth::test::AuthRootApp;
using zivra::auth::test::AuthRootOptions;
using zivra::auth::test::startAuthRootApp;

namespace {

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    if (!root || !root->isVisible())
        return texts;
    const QVariant text = root->property("text");
    if (text.isValid())
        texts << text.toString();
    for (QQuickItem *child : root->childItems())
        texts << shownTexts(child);
    return texts;
}

} // namespace

class TestOtpPage : public QObject
{
    Q_OBJECT

    using App = AuthRootApp;

    // Signed out, privacy and landing done.
    std::unique_ptr<App> start()
    {
        return startAuthRootApp();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        prepareProcessRecords();
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
        applyTenantTheme(QStringLiteral("RURE_BU"));
        AppThemeSettings::instance().state = ThemeState::Light;
    }

    void routeOpensTheCodePage()
    {
        auto app = start();
        QVERIFY(app);
        state::Router *router = app->root->router();
        QTRY_VERIFY(app->root->sessionReady());
        QTRY_COMPARE(router->currentName(), QStringLiteral("/app")); // the visitor's start
        // The first answer is checked; the after-login sequence asks again.
        app->auth.api->script("GET", QStringLiteral("switch/me"), test::fixtureReply(200, QStringLiteral("me_success.json")));

        // Nothing in the application navigates here: the route is opened as
        // an address would open it.
        QVERIFY(router->push(QStringLiteral("/app/auth/otp")) > 0);
        QTRY_COMPARE(router->currentName(), QStringLiteral("/app/auth/otp"));
        QTRY_VERIFY(findShown(app->window.contentItem(), QStringLiteral("otpPage")));
        QQuickItem *page = findShown(app->window.contentItem(), QStringLiteral("otpPage"));
        QTRY_VERIFY(shownTexts(page).join(QLatin1Char('|')).contains(QStringLiteral("Phone Verification")));

        // The code typed into the cells goes with the current user's request.
        QTest::qWait(100);
        for (const char c : QByteArrayLiteral("4321"))
            QTest::keyClick(&app->window, c);
        QTRY_COMPARE(app->auth.api->callsTo(QStringLiteral("switch/me")).size(), 2);
        const auto calls = app->auth.api->callsTo(QStringLiteral("switch/me"));
        const QByteArray answer = calls.first().call.headers.value("X-CHALLENGE-RESPONSE");
        const QJsonObject sent = QJsonDocument::fromJson(answer).object();
        QCOMPARE(sent.value(QStringLiteral("authType")).toString(), QStringLiteral("OTP"));
        QCOMPARE(sent.value(QStringLiteral("otp")).toString(), QStringLiteral("4321"));
        QCOMPARE(calls.first().call.headers.value("X-CHALLENGE_RESPONSE"), answer);
        // The after-login sequence's fetch carries no answer, and it ends in the PIN set-up.
        QVERIFY(calls.last().call.headers.isEmpty());
        QTRY_VERIFY(findShown(app->window.contentItem(), QStringLiteral("otpPagePinSetup")));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestOtpPage)

#include "tst_otp_page.moc"
