// The one-time code of a sign-in in each form a server may use, through the
// window of the real application against the sandbox: the code asked on
// the current user after the login's redirect, or with the login itself,
// its answer then bringing the user's profile or a redirect. Each ends on
// the customer's home with his account; no request goes out with a nonce
// the server did not give.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace window_driver;

namespace {

const Customer kCustomer{QStringLiteral("otpuser"), QStringLiteral("Otp@1234"), QStringLiteral("4321"),
                         QStringLiteral("2468")};
const QString kAccount = QStringLiteral("1010054321YERSA01001");

void signInWithTheCode()
{
    activateWindow();
    passFirstStart();
    signIn(kCustomer);
    // The home of the customer, not an empty shell.
    waitFor(QStringLiteral("balanceLine_") + kAccount, 60000);
    std::cout << "step: the customer's home with his account" << std::endl;
}

} // namespace

class TestCodeFormsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private slots:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void eachFormEndsOnTheHome_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("asked on the current user") << "me";
        QTest::newRow("asked at the sign-in, answered with the profile") << "sign-in-profile";
        QTest::newRow("asked at the sign-in, answered with a redirect") << "sign-in-redirect";
    }

    void eachFormEndsOnTheHome()
    {
        QFETCH(QString, form);
        m_sandbox.control("/control/reset");
        QCOMPARE(m_sandbox.control("/control/code-challenge?form=" + form).value("form").toString(), form);
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        const ChildRun run = runChild(m_sandbox.childEnvironment(profileEnvironment(profile.path()), "code"));
        QVERIFY2(run.finished, qPrintable("the phase never ended:\n" + run.output.right(3000)));
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        QCOMPARE(m_sandbox.control("/control/stats").value("nonceRejections").toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), signInWithTheCode, QSize(1280, 800));
    TestCodeFormsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_code_forms_e2e.moc"
