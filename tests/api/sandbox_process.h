// Starts the sandbox server for a test on free ports and stops it again.
#pragma once

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class SandboxProcess
{
public:
    // certificate: "sandbox" (the pinned one) or "other".
    bool start(const QString &certificate = QStringLiteral("sandbox"))
    {
        const QString source = qEnvironmentVariable("ZIVRA_SOURCE_DIR");
        const QString build = qEnvironmentVariable("ZIVRA_BUILD_DIR");
        m_readyFile = m_dir.filePath(QStringLiteral("ready.json"));
        m_process.setWorkingDirectory(source + QStringLiteral("/sandbox"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-m"), QStringLiteral("zivra_sandbox"), QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--control-port"), QStringLiteral("0"), QStringLiteral("--cert"),
                         build + QStringLiteral("/sandbox/%1.crt").arg(certificate), QStringLiteral("--key"),
                         build + QStringLiteral("/sandbox/%1.key").arg(certificate), QStringLiteral("--ready-file"),
                         m_readyFile, QStringLiteral("--exit-with-parent")});
        if (!m_process.waitForStarted(5000))
            return false;
        // Under a full parallel test run the interpreter's start-up alone can
        // take several seconds: wait generously, the file says when it is up.
        if (!QTest::qWaitFor([this] { return QFile::exists(m_readyFile); }, 30000))
            return false;
        QFile file(m_readyFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_ready = QJsonDocument::fromJson(file.readAll()).object();
        return !baseUrls().isEmpty();
    }

    ~SandboxProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    QStringList baseUrls() const
    {
        QStringList urls;
        for (const auto &value : m_ready.value(QStringLiteral("baseUrls")).toArray())
            urls.append(value.toString());
        return urls;
    }
    QString controlUrl(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_ready.value(QStringLiteral("controlPort")).toInt()).arg(path);
    }

    // What an application started by a window test needs to reach this
    // sandbox (read by tests/e2e/e2e_app.cpp), and the phase it runs.
    QProcessEnvironment childEnvironment(QProcessEnvironment environment, const QString &phase) const
    {
        environment.insert(QStringLiteral("ZIVRA_E2E_PHASE"), phase);
        environment.insert(QStringLiteral("ZIVRA_E2E_BASE_URLS"), baseUrls().join(QLatin1Char(',')));
        environment.insert(QStringLiteral("ZIVRA_E2E_CERTIFICATE"),
                           qEnvironmentVariable("ZIVRA_BUILD_DIR") + QStringLiteral("/sandbox/sandbox.crt"));
        environment.insert(QStringLiteral("ZIVRA_E2E_PROBE_URL"), controlUrl(QStringLiteral("/generate_204")));
        return environment;
    }

    // A control call (plain HTTP on loopback); gives the reply's JSON.
    QJsonObject control(const QString &path)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(controlUrl(path))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = path.startsWith(QLatin1String("/control/stats")) ? manager.get(request)
                                                                                : manager.post(request, QByteArray());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

private:
    QTemporaryDir m_dir;
    QString m_readyFile;
    QProcess m_process;
    QJsonObject m_ready;
};
