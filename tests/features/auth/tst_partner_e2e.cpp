// The partner sign-in where the browser engine cannot start, end to end:
// the real application with its in-app browser plug-in, against the
// sandbox, driven through the window. Run as root with the engine's
// sandbox on, the engine would end the whole process; the sign-in says
// instead that it is not available, logs why, and the client goes on: the
// customer then signs in with a password.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <unistd.h>

using namespace window_driver;

namespace {

void partnerUnavailable()
{
    passFirstStart();
    clickThrough(QStringLiteral("homeSignInButton"), QStringLiteral("registerLink"));
    // The terms come first.
    clickThrough(QStringLiteral("registerLink"), QStringLiteral("termsBox"));
    clickThrough(QStringLiteral("confirmButton"), QStringLiteral("partnerSignIn"));
    click(QStringLiteral("partnerSignIn"), 60000);
    waitUntil([] { return textOf(QStringLiteral("dialogMessage")).contains(QLatin1String("not available")); },
              "the partner sign-in said not available");
    std::cout << "step: the partner sign-in is not available" << std::endl;
    click(QStringLiteral("cornerClose"));
    waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the alert to close");

    // Everything else goes on: back to the sign-in page, and in.
    clickThrough(QStringLiteral("registrationBack"), QStringLiteral("userNameField"));
    const Customer customer = demoCustomer();
    type(QStringLiteral("userNameField"), customer.user);
    type(QStringLiteral("passwordField"), customer.password);
    click(QStringLiteral("signInButton"));
    type(QStringLiteral("pinField"), customer.pin);
    type(QStringLiteral("pinConfirmationField"), customer.pin);
    click(QStringLiteral("savePinButton"));
    waitUntil([] { return currentRoute() == QLatin1String("/app") && findItem(QStringLiteral("dashboard")); },
              "the signed-in home", 60000);
}

} // namespace

class TestPartnerE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;
    // The test application's data folder with the in-app browser plug-in
    // beside it, as the real data folder has it.
    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        if (::getuid() != 0)
            QSKIP("the browser engine refuses to start only as root");
        QVERIFY(m_profile.isValid());
        QVERIFY(m_data.isValid());
        const QDir testData(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"));
        for (const char *name : {"app.so", "assets"})
            QVERIFY(QFile::link(testData.filePath(QLatin1String(name)), m_data.filePath(QLatin1String(name))));
        QVERIFY(QFile::link(QStringLiteral(ZIVRA_QML_PLUGIN_DIR), m_data.filePath(QStringLiteral("qml"))));
        QVERIFY(m_sandbox.start());
    }

    void signInGoesOnWithoutTheBrowser()
    {
        QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(m_profile.path()), "partner");
        env.insert(QStringLiteral("ZIVRA_TEST_DATA_DIR"), m_data.path());
        // The engine's sandbox stays on, as a user's would.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        const ChildRun run = runChild(env, 200000);
        QVERIFY2(run.finished, qPrintable("the phase never ended:\n" + run.output.right(3000)));
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        QVERIFY2(run.output.contains(QLatin1String("partner sign-in not available: the browser engine")),
                 qPrintable(run.output.right(3000)));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("partner"))
        return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), partnerUnavailable);
    TestPartnerE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partner_e2e.moc"
