// The client trusts the pinned certificate and nothing else: a file in PEM
// or DER pins its certificate, and a file that pins nothing (empty, not a
// certificate, missing) refuses every server, never falling back to the
// system's authorities. Against two sandboxes over real loopback HTTPS: one
// with the sandbox certificate, one with a certificate the system trusts
// (the test authority is in this process's trust store) but that is foreign.
#include "sandbox_process.h"
#include "task_wait.h"

#include "client_setup.h"
#include "deployment_config.h"

#include "http/transport.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>

using namespace zivra;

namespace {

QString sandboxFile(const QString &name) { return qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/" + name; }

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qsizetype healthChecks(SandboxProcess &sandbox)
{
    qsizetype count = 0;
    for (const auto &entry : sandbox.control("/control/stats").value("requests").toArray()) {
        if (entry.toObject().value("path").toString() == QLatin1String("/healthCheck"))
            ++count;
    }
    return count;
}

} // namespace

class TestPinning : public QObject
{
    Q_OBJECT

    SandboxProcess m_pinned;
    SandboxProcess m_foreign;
    QTemporaryDir m_dir;
    QSslConfiguration m_savedDefault;

    // Connects to the sandbox's health check through a client pinned to `file`.
    http::Result healthCheck(const QString &file, SandboxProcess &sandbox)
    {
        ApiServiceContext context;
        ApiClientConfig config;
        config.certificatePath = file;
        context.clientConfig = config;
        http::ClientPtr client = createPinnedClient(context);
        http::RequestOptions options;
        options.url = QUrl(sandbox.baseUrls().first() + "/healthCheck");
        options.replyType = http::ReplyType::Plain;
        options.connectTimeoutMs = 5000;
        return run(client->send(options));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pinned.start(QStringLiteral("sandbox")));
        QVERIFY(m_foreign.start(QStringLiteral("trusted")));
        m_savedDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_savedDefault;
        QVERIFY(trusting.addCaCertificates(sandboxFile("test-ca.crt")));
        QSslConfiguration::setDefaultConfiguration(trusting);

        const QList<QSslCertificate> sandbox = QSslCertificate::fromPath(sandboxFile("sandbox.crt"));
        QCOMPARE(sandbox.size(), 1);
        QVERIFY(writeFile(m_dir.filePath("sandbox.pem"), sandbox.first().toPem()));
        QVERIFY(writeFile(m_dir.filePath("server.cer"), sandbox.first().toDer()));
        QVERIFY(writeFile(m_dir.filePath("empty.cer"), {}));
        QVERIFY(writeFile(m_dir.filePath("garbage.cer"), QByteArray("\x30\x82\x01\x0a not a certificate \x00\xff", 26)));
        QVERIFY(writeFile(m_dir.filePath("armoured.pem"),
                          "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n"));
    }

    void cleanupTestCase() { QSslConfiguration::setDefaultConfiguration(m_savedDefault); }

    // The system's authorities accept the foreign server: only pinning refuses it.
    void foreignServerIsSystemTrusted()
    {
        http::Client system(std::make_shared<http::NetworkTransport>());
        http::RequestOptions options;
        options.url = QUrl(m_foreign.baseUrls().first() + "/healthCheck");
        options.replyType = http::ReplyType::Plain;
        const http::Result result = run(system.send(options));
        QVERIFY2(result.isReply(), qPrintable(result.isReply() ? QString() : result.error().message));
        QCOMPARE(result.reply().statusCode.value_or(0), 200);
    }

    void onlyThePinnedCertificateConnects_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("pinsSomething");
        QTest::newRow("PEM") << "sandbox.pem" << true;
        QTest::newRow("DER") << "server.cer" << true;
        QTest::newRow("empty") << "empty.cer" << false;
        QTest::newRow("garbage") << "garbage.cer" << false;
        QTest::newRow("PEM armour around no certificate") << "armoured.pem" << false;
        QTest::newRow("missing") << "missing.cer" << false;
    }

    void onlyThePinnedCertificateConnects()
    {
        QFETCH(QString, file);
        QFETCH(bool, pinsSomething);
        const QString path = m_dir.filePath(file);
        QCOMPARE(http::loadCertificates(path).size(), pinsSomething ? 1 : 0);

        if (!pinsSomething)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("pinned server certificate could not be read"));
        const http::Result pinned = healthCheck(path, m_pinned);
        if (pinsSomething) {
            QVERIFY2(pinned.isReply(), qPrintable(pinned.isReply() ? QString() : pinned.error().message));
            QCOMPARE(pinned.reply().dataText(), QStringLiteral("success"));
        } else {
            QVERIFY(!pinned.isReply());
            QCOMPARE(pinned.error().kind, http::ErrorKind::BadCertificate);
            QVERIFY2(pinned.error().message.contains("pinned"), qPrintable(pinned.error().message));
        }

        // The foreign server never gets the request, whatever the system trusts.
        const qsizetype reached = healthChecks(m_foreign);
        if (!pinsSomething)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("pinned server certificate could not be read"));
        const http::Result foreign = healthCheck(path, m_foreign);
        QVERIFY(!foreign.isReply());
        QCOMPARE(healthChecks(m_foreign), reached);
    }

    // The application pins the certificate the build was configured with,
    // from its own resource: no file on the machine is read for it.
    void applicationCertificateIsEmbedded()
    {
        const QString resource = QString::fromUtf8(deployment::kApiCertificateResource);
        QVERIFY(resource.startsWith(QLatin1String(":/")));
        QCOMPARE(readFile(resource), readFile(sandboxFile("sandbox.crt")));
        QCOMPARE(http::loadCertificates(resource), QSslCertificate::fromPath(sandboxFile("sandbox.crt")));
        const http::Result reached = healthCheck(resource, m_pinned);
        QVERIFY2(reached.isReply(), qPrintable(reached.isReply() ? QString() : reached.error().message));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestPinning)
#include "tst_pinning.moc"
