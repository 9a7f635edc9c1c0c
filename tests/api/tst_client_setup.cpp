// Where the client set-up keeps the failover index when the caller gives no
// store: the application's own preferences, never a file named after an
// unset organisation.
#include "memory_secure_storage.h"
#include "task_wait.h"

#include "client_setup.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

class TestClientSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Before any settings object exists, so the user's folders are these.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    }

    void failoverIndexGoesToTheApplicationsStore()
    {
        ApiSetup setup;
        setup.storage = std::make_shared<MemorySecureStorage>();
        setup.documentsPath = m_home.filePath("documents");
        setup.cachePath = m_home.filePath("cache");
        setup.serverConfig.baseUrls = {"https://127.0.0.11:4437", "https://127.0.0.12:4437"};
        runVoid(setUpApiClient(setup));

        QSettings &preferences = *apiService().context.preferences;
        preferences.setValue(urlIndexKey(apiService().context), 1);
        preferences.sync();
        QCOMPARE(selectBaseUrl(apiService().context), QStringLiteral("https://127.0.0.12:4437"));

        const QString file = QDir::cleanPath(preferences.fileName());
        QCOMPARE(file, QDir::cleanPath(m_home.filePath("config/Zivralite/preferences.ini")));
        QVERIFY(QFile::exists(file));
        QVERIFY(!QDir(m_home.filePath("config")).exists("Unknown Organization"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestClientSetup)
#include "tst_client_setup.moc"
