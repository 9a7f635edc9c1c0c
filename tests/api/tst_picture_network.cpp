// Pictures a view names by address (service icons, inbox pictures) load
// through the API client's pinned connection, from the server in use: after
// a failover an address at the first server still shows its picture, and a
// server the system trusts but the client does not pin shows none. Qt Quick
// images against two sandboxes over real loopback HTTPS.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "picture_network.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSslConfiguration>
#include <QTemporaryDir>

using namespace zivra;

namespace {

enum ImageStatus { Null, Ready, Loading, Error };

QList<int> serversReached(SandboxProcess &sandbox, const QString &path)
{
    QList<int> servers;
    for (const auto &entry : sandbox.control("/control/stats").value("requests").toArray()) {
        const QJsonObject e = entry.toObject();
        if (e.value("path").toString() == path)
            servers.append(e.value("server").toInt());
    }
    return servers;
}

} // namespace

class TestPictureNetwork : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    SandboxProcess m_foreign;
    QTemporaryDir m_dir;
    QSslConfiguration m_savedDefault;

    // The status an image of the engine reaches for the address.
    static int loadImage(const QUrl &source)
    {
        QQmlEngine engine;
        installPictureNetwork(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        if (!image)
            return -1;
        image->setProperty("source", source);
        if (!QTest::qWaitFor([&] { return image->property("status").toInt() != Loading; }, 15000))
            return Loading;
        return image->property("status").toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start(QStringLiteral("sandbox")));
        QVERIFY(m_foreign.start(QStringLiteral("trusted")));
        m_savedDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_savedDefault;
        QVERIFY(trusting.addCaCertificates(qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/test-ca.crt"));
        QSslConfiguration::setDefaultConfiguration(trusting);
        runVoid(setUpApiClient(sandboxApiSetup(m_sandbox, m_dir, std::make_shared<MemorySecureStorage>())));
    }

    void cleanup()
    {
        m_sandbox.control("/control/up?server=0");
        apiService().context.preferences->remove(urlIndexKey(apiService().context));
    }

    void cleanupTestCase() { QSslConfiguration::setDefaultConfiguration(m_savedDefault); }

    void picturesFollowTheServerInUse_data()
    {
        QTest::addColumn<bool>("failedOver");
        QTest::newRow("first server") << false;
        QTest::newRow("after a failover to the second") << true;
    }

    void picturesFollowTheServerInUse()
    {
        QFETCH(bool, failedOver);
        const QString path = "/images/forms/books.png";
        const qsizetype before = serversReached(m_sandbox, path).size();
        if (failedOver) {
            m_sandbox.control("/control/down?server=0");
            apiService().context.preferences->setValue(urlIndexKey(apiService().context), 1);
        }
        // The address as the views build it: at the first of the bank's servers.
        const QUrl address(m_sandbox.baseUrls().first() + path);
        QCOMPARE(pictureAddress(apiService().context, address).toString(),
                 m_sandbox.baseUrls().at(failedOver ? 1 : 0) + path);

        QCOMPARE(loadImage(address), int(Ready));
        QCOMPARE(serversReached(m_sandbox, path).mid(before), QList<int>{failedOver ? 1 : 0});
    }

    void systemTrustedForeignServerShowsNoPicture()
    {
        // A picture the foreign server has: the system's authorities would show it.
        const QString path = "/images/forms/books.png";
        const QUrl address(m_foreign.baseUrls().first() + path);
        QCOMPARE(pictureAddress(apiService().context, address), address);
        QCOMPARE(loadImage(address), int(Error));
        QVERIFY(serversReached(m_foreign, path).isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPictureNetwork)
#include "tst_picture_network.moc"
