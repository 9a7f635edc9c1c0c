// The secure store: survives a restart, refuses a damaged file without
// crashing, never holds a value in clear text, and answers on its channel.
#include "encrypted_store.h"
#include "secure_storage_channel.h"
#include "secure_storage_client.h"

#include "engine/messenger_pair.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace plugins;

class TestSecureStore : public QObject
{
    Q_OBJECT

    QString folderOf(const QTemporaryDir &dir) const { return dir.filePath("secure"); }
    QString storeFile(const QTemporaryDir &dir) const { return folderOf(dir) + "/store.bin"; }

private slots:
    void survivesRestartAndKeepsNoClearText()
    {
        QTemporaryDir dir;
        {
            auto store = openSecureStore(folderOf(dir));
            QVERIFY(store->set("cookies", "JSESSIONID=abcdef0123456789"));
            QVERIFY(store->set("crtl", "sbx.eyJzdWIiOiJkZW1vIn0.deadbeef"));
            QVERIFY(store->set("pin", "4821"));
            QVERIFY(store->remove("pin"));
        }
        auto reopened = openSecureStore(folderOf(dir));
        QCOMPARE(reopened->loadState(), EncryptedStore::LoadState::Loaded);
        QCOMPARE(reopened->value("cookies").value_or(""), QStringLiteral("JSESSIONID=abcdef0123456789"));
        QCOMPARE(reopened->value("crtl").value_or(""), QStringLiteral("sbx.eyJzdWIiOiJkZW1vIn0.deadbeef"));
        QVERIFY(!reopened->contains("pin"));

        QFile file(storeFile(dir));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QByteArray &clear : {QByteArray("abcdef0123456789"), QByteArray("eyJzdWIiOiJkZW1vIn0"),
                                       QByteArray("cookies"), QByteArray("crtl")})
            QVERIFY2(!bytes.contains(clear), clear.constData());
        // Only the user may read the key.
        QCOMPARE(QFile::permissions(folderOf(dir) + "/store.key") & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                      | QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("flipped byte in the middle") << "flip-middle";
        QTest::newRow("flipped tag byte") << "flip-last";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("empty") << "empty";
        QTest::newRow("clear text in place") << "plain";
        QTest::newRow("another key") << "rekey";
    }

    void damagedFileIsRefused()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        {
            auto store = openSecureStore(folderOf(dir));
            QVERIFY(store->set("cookies", "JSESSIONID=1"));
            QVERIFY(store->set("nonce", "[\"a\",\"b\"]"));
        }
        QFile file(storeFile(dir));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (damage == "flip-middle")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        else if (damage == "flip-last")
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x80);
        else if (damage == "truncate")
            bytes.chop(7);
        else if (damage == "empty")
            bytes.clear();
        else if (damage == "plain")
            bytes = R"({"cookies":"JSESSIONID=forged"})";
        if (damage == "rekey") {
            QVERIFY(QFile::remove(folderOf(dir) + "/store.key"));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        }
        auto reopened = openSecureStore(folderOf(dir));
        QCOMPARE(reopened->loadState(), EncryptedStore::LoadState::Rejected);
        QVERIFY(reopened->values().isEmpty());
        // The store carries on: a new write replaces the damaged file.
        QVERIFY(reopened->set("cookies", "JSESSIONID=2"));
        auto again = openSecureStore(folderOf(dir));
        QCOMPARE(again->value("cookies").value_or(""), QStringLiteral("JSESSIONID=2"));
    }

    void channelRoundTrip()
    {
        QTemporaryDir dir;
        QObject owner;
        QPointer<QObject> guard(&owner);
        engine::MessengerPair pair([guard](std::function<void()> task) {
            QTimer::singleShot(0, [guard, task] {
                if (guard)
                    task();
            });
        });
        registerSecureStorage(pair.hostEnd(), openSecureStore(folderOf(dir)));
        SecureStorageClient client(pair.appEnd());

        std::optional<bool> wrote;
        QCoro::connect(client.write("userName", "demo"), &owner, [&](bool ok) { wrote = ok; });
        QTRY_VERIFY(wrote.has_value());
        QVERIFY(*wrote);
        std::optional<std::optional<QString>> read;
        QCoro::connect(client.read("userName"), &owner, [&](std::optional<QString> v) { read = v; });
        QTRY_VERIFY(read.has_value());
        QCOMPARE(read->value_or(""), QStringLiteral("demo"));
        std::optional<bool> removed;
        QCoro::connect(client.remove("userName"), &owner, [&](bool ok) { removed = ok; });
        QTRY_VERIFY(removed.has_value());
        read.reset();
        QCoro::connect(client.read("userName"), &owner, [&](std::optional<QString> v) { read = v; });
        QTRY_VERIFY(read.has_value());
        QVERIFY(!read->has_value());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
