// The in-app browser of the partner sign-in against the sandbox's stand-in
// consent page: the browser is a plug-in loaded when the first sign-in opens
// it, the page opens over HTTPS with the partner's configured certificate,
// agreeing brings back exactly one result with the echoed state, and
// refusing ends the sign-in without one.
#include "auth_layout.h"
#include "partner_sign_in_session.h"
#include "sandbox_process.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)

using namespace zivra::auth;

class TestPartnerBrowser : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QQmlEngine *m_engine = nullptr;

    QByteArray certificate() const
    {
        QFile f(qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/sandbox.crt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Whether the browser's engine is in this process yet.
    static bool browserLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

    // Opens the browser window on a new session, as the sign-in's pages do;
    // the caller owns both.
    QObject *open(PartnerSignInSession *session)
    {
        QQmlComponent component(m_engine, QUrl(AuthLayout::partnerBrowserUrl()));
        QObject *window = component.createWithInitialProperties({{"session", QVariant::fromValue(session)}});
        if (!window)
            qWarning() << component.errorString();
        return window;
    }

    // Clicks a button of the consent page once it has loaded.
    bool click(QObject *window, const QString &id)
    {
        QObject *view = window->findChild<QObject *>(QStringLiteral("partnerView"));
        if (!view)
            return false;
        const QString script = QStringLiteral("var b = document.getElementById('%1'); if (b) b.click();").arg(id);
        // The page may still be loading: try until the button is there.
        return QTest::qWaitFor([&] {
            if (view->property("loading").toBool())
                return false;
            QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
            return QTest::qWaitFor([&] { return view->property("url").toUrl().path() != QLatin1String("/conn/auth"); }, 1500);
        }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // Where the engine of the application finds its plug-ins.
        m_engine->addImportPath(QStringLiteral(ZIVRA_QML_PLUGIN_DIR));
    }

    // Runs before any window loads the plug-in: once loaded, its module
    // stays known to every engine of the process.
    void missingPluginEndsWithoutResult()
    {
        QQmlEngine bare;
        bare.addImportPath(QStringLiteral("qrc:/"));
        PartnerConfig config{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        PartnerSignInSession session(PartnerSignInRequest(config, ConsentMode::None));
        QSignalSpy done(&session, &PartnerSignInSession::done);
        QQmlComponent component(&bare, QUrl(QStringLiteral("qrc:/Zivra/Auth/PartnerBrowserHost.qml")));
        std::unique_ptr<QObject> host(component.createWithInitialProperties({{"session", QVariant::fromValue(&session)}}));
        QVERIFY2(host, qPrintable(component.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
        QVERIFY(!session.result());
        QVERIFY(!browserLoaded());
    }

    void browserLoadsOnFirstOpen()
    {
        QVERIFY(!browserLoaded());
        PartnerConfig config{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        PartnerSignInSession session(PartnerSignInRequest(config, ConsentMode::None));
        session.setTrustedCertificate(certificate());
        std::unique_ptr<QObject> window(open(&session));
        QVERIFY(window);
        QVERIFY(browserLoaded());
        QCOMPARE(window->property("visible").toBool(), true);
    }

    void agreeingGivesOneResult()
    {
        PartnerConfig config{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        PartnerSignInSession session(PartnerSignInRequest(config, ConsentMode::Face));
        session.setTrustedCertificate(certificate());
        QSignalSpy done(&session, &PartnerSignInSession::done);
        std::unique_ptr<QObject> window(open(&session));
        QVERIFY(window);
        QVERIFY(click(window.get(), QStringLiteral("agree")));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
        QVERIFY(session.result());
        QVERIFY(session.result()->authId && !session.result()->authId->isEmpty());
        // The window closed itself; its exit changes nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!window->property("visible").toBool(), 5000);
        QCOMPARE(done.size(), 1);
    }

    void refusingEndsWithoutResult()
    {
        PartnerConfig config{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        PartnerSignInSession session(PartnerSignInRequest(config, ConsentMode::None));
        session.setTrustedCertificate(certificate());
        QSignalSpy done(&session, &PartnerSignInSession::done);
        std::unique_ptr<QObject> window(open(&session));
        QVERIFY(window);
        QVERIFY(click(window.get(), QStringLiteral("refuse")));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
        QVERIFY(!session.result());
    }

    void untrustedCertificateShowsNothing()
    {
        PartnerConfig config{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        PartnerSignInSession session(PartnerSignInRequest(config, ConsentMode::None));
        // No partner certificate configured: the sandbox's own is not trusted.
        std::unique_ptr<QObject> window(open(&session));
        QVERIFY(window);
        QObject *view = window->findChild<QObject *>(QStringLiteral("partnerView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("loadProgress").toInt() == 100 && !view->property("loading").toBool(), 20000);
        QVERIFY(!session.finished());
        QVERIFY(!session.result());
        QVERIFY(window->property("visible").toBool());
    }
};

int main(int argc, char **argv)
{
    // The browser runs unprivileged helpers; a test machine may run as root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // As the host does: the browser shares the windows' graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    TestPartnerBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partner_browser.moc"
