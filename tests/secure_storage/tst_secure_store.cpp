// The secure store: survives a restart, refuses a damaged file without
// crashing, never holds a value in clear text, and answers on its channel.
#include "encrypted_store.h"
#include "key_vault.h"
#include "secure_storage_channel.h"
#include "secure_storage_client.h"

#include "engine/messenger_pair.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace plugins;

namespace {

// A secret service in memory: it answers later, as the real one does, and
// may be missing or refuse to keep a key.
class FakeVault : public KeyVault
{
public:
    // Working keeps keys. Unavailable fails both lookup and store. Refusing answers lookups
    // normally but turns every store down, so its lookup goes on finding nothing.
    enum class Mode { Working, Unavailable, Refusing };
    explicit FakeVault(Mode mode = Mode::Working) : mode(mode) {}
    Mode mode;
    QByteArray kept;
    int stores = 0;

    void lookup(std::function<void(Found, QByteArray)> done) override
    {
        // The answer comes from a zero timer, so a caller that expects the result on return fails
        // here. The lambda holds a bare this, so the vault has to live until the timer has fired.
        QTimer::singleShot(0, [this, done] {
            if (mode == Mode::Unavailable)
                done(Found::Unavailable, {});
            else
                done(kept.isEmpty() ? Found::None : Found::Key, kept);
        });
    }
    void store(QByteArray key, std::function<void(bool)> done) override
    {
        // Counted before the mode is looked at, so a refused attempt counts too.
        ++stores;
        QTimer::singleShot(0, [this, key, done] {
            if (mode == Mode::Working)
                kept = key;
            done(mode == Mode::Working);
        });
    }
};

// Turns the callback of obtainStoreKey into a plain return value by running the event loop for up
// to 5 seconds. On a timeout it returns an empty array, which the callers' checks for 32 bytes
// then catch.
QByteArray obtain(const QString &keyFile, std::shared_ptr<KeyVault> vault)
{
    std::optional<QByteArray> key;
    obtainStoreKey(keyFile, std::move(vault), [&key](QByteArray k) { key = k; });
    if (!QTest::qWaitFor([&] { return key.has_value(); }, 5000))
        return {};
    return *key;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot with the same name plus
// _data supplies rows. Each test works in its own temporary folder, so no key or store file
// carries over.
class TestSecureStore : public QObject
{
    Q_OBJECT

    QString folderOf(const QTemporaryDir &dir) const { return dir.filePath("secure"); }
    // Has to name the same file that openSecureStore uses inside the folder, because the tests
    // read and damage it directly.
    QString storeFile(const QTemporaryDir &dir) const { return folderOf(dir) + "/store.bin"; }

private slots:
    void survivesRestartAndKeepsNoClearText()
    {
        QTemporaryDir dir;
        {
            // The inner scope destroys this store before the folder is opened again, so what the
            // second one knows can only come from disk.
            auto store = openSecureStore(folderOf(dir));
            QVERIFY(store->set("cookies", "JSESSIONID=abcdef0123456789"));
            QVERIFY(store->set("crtl", "sbx.eyJzdWIiOiJkZW1vIn0.deadbeef"));
            QVERIFY(store->set("pin", "4821"));
            // A removal has to reach the file as well: if only the memory copy changed, "pin"
            // would be back after reopening.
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
        // Entry names are searched for along with parts of the values, so a file that sealed the
        // values but left "cookies" readable would fail.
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
        // The text in this column picks the branch in the test body, so a new row needs a matching
        // branch there. Without one the file is written back unchanged and loads normally.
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
        // Each flip changes one bit of one byte: in a file of 100 bytes, the lowest bit of byte 50
        // or the highest bit of byte 99. The length stays the same, so a size check alone would
        // not notice.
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
        // Here the store file stays intact and only its key goes. The next opening has to make do
        // with a different key, under which the old contents must not be accepted.
        if (damage == "rekey") {
            QVERIFY(QFile::remove(folderOf(dir) + "/store.key"));
        } else {
            // The file is rewritten in full. In the "empty" row this leaves a file of zero bytes,
            // which must count as rejected and not as a store that never existed.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        }
        auto reopened = openSecureStore(folderOf(dir));
        QCOMPARE(reopened->loadState(), EncryptedStore::LoadState::Rejected);
        // Nothing may be taken over from a refused file, neither an entry that could still be read
        // nor the forged cookie of the "plain" row.
        QVERIFY(reopened->values().isEmpty());
        // The store carries on: a new write replaces the damaged file.
        QVERIFY(reopened->set("cookies", "JSESSIONID=2"));
        // The store called reopened is still alive at this point, so set must have written the
        // file before it returned and not leave that to the destructor.
        auto again = openSecureStore(folderOf(dir));
        QCOMPARE(again->value("cookies").value_or(""), QStringLiteral("JSESSIONID=2"));
    }

    void keyLivesInTheVault()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("secure/store.key");
        auto vault = std::make_shared<FakeVault>();
        const QByteArray key = obtain(keyFile, vault);
        // Also shows that an answer came at all, since obtain returns an empty array when it times
        // out.
        QCOMPARE(key.size(), 32);
        QCOMPARE(vault->kept, key);
        // With a working vault no second copy of the key may lie on disk.
        QVERIFY(!QFile::exists(keyFile));
        // The next start finds it there.
        QCOMPARE(obtain(keyFile, vault), key);
        // The second start found the key by lookup. Had it made or stored one again, the count
        // would be 2.
        QCOMPARE(vault->stores, 1);
    }

    void keyFileMovesIntoTheVault()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("secure/store.key");
        // Makes the key file without a vault, as an earlier start without a secret service would
        // have left it.
        const QByteArray fileKey = loadOrCreateKey(keyFile);
        QCOMPARE(fileKey.size(), 32);
        auto vault = std::make_shared<FakeVault>();
        // It must be the very same key: a fresh one would leave a store sealed with the file's key
        // unreadable.
        QCOMPARE(obtain(keyFile, vault), fileKey);
        QCOMPARE(vault->kept, fileKey);
        QVERIFY(!QFile::exists(keyFile));
    }

    void fileIsTheFallback_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no secret service") << int(FakeVault::Mode::Unavailable);
        QTest::newRow("the service refuses the key") << int(FakeVault::Mode::Refusing);
        // -1 is not a Mode; the test body turns it into a null vault pointer.
        QTest::newRow("no vault in this build") << -1;
    }

    void fileIsTheFallback()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("secure/store.key");
        auto vault = mode < 0 ? nullptr : std::make_shared<FakeVault>(FakeVault::Mode(mode));
        const QByteArray key = obtain(keyFile, vault);
        QCOMPARE(key.size(), 32);
        QVERIFY(QFile::exists(keyFile));
        QCOMPARE(QFile::permissions(keyFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // The same key on the next start; a file key is kept when the vault refuses it.
        QCOMPARE(obtain(keyFile, vault), key);
        // Neither failing mode may end up holding the key, so the file is its only home.
        if (vault)
            QVERIFY(vault->kept.isEmpty());
    }

    void callsWaitForTheVaultsKey()
    {
        QTemporaryDir dir;
        QObject owner;
        // The pair delivers its messages through zero timers, which may still be queued when the
        // test returns. By then owner is gone and guard is null, so the late task is dropped
        // instead of running on dead locals.
        QPointer<QObject> guard(&owner);
        engine::MessengerPair pair([guard](std::function<void()> task) {
            QTimer::singleShot(0, [guard, task] {
                if (guard)
                    task();
            });
        });
        auto vault = std::make_shared<FakeVault>();
        registerSecureStorage(pair.hostEnd(), folderOf(dir), vault);
        SecureStorageClient client(pair.appEnd());
        std::optional<bool> wrote;
        // The call is made before the vault has answered, so it must be held back until the key is
        // there and the store is open.
        QCoro::connect(client.write("userName", "demo"), &owner, [&](bool ok) { wrote = ok; });
        QTRY_VERIFY(wrote.has_value());
        QVERIFY(*wrote);
        QCOMPARE(vault->kept.size(), 32);
        QVERIFY(!QFile::exists(folderOf(dir) + "/store.key"));

        // Sealed with the vault's key: another start with the same vault reads it.
        std::shared_ptr<EncryptedStore> reopened = std::make_shared<EncryptedStore>(storeFile(dir), vault->kept);
        QCOMPARE(reopened->load(), EncryptedStore::LoadState::Loaded);
        QCOMPARE(reopened->value("userName").value_or(""), QStringLiteral("demo"));
    }

    // Opening the store (the secret service, the key file, the cipher) waits
    // for its first call: registering it at start-up touches nothing.
    void keyAskedForOnFirstCall_data()
    {
        QTest::addColumn<bool>("withVault");
        QTest::newRow("secret service") << true;
        QTest::newRow("key file") << false;
    }
    void keyAskedForOnFirstCall()
    {
        QFETCH(bool, withVault);
        QTemporaryDir dir;
        QObject owner;
        QPointer<QObject> guard(&owner);
        engine::MessengerPair pair([guard](std::function<void()> task) {
            QTimer::singleShot(0, [guard, task] {
                if (guard)
                    task();
            });
        });
        auto vault = withVault ? std::make_shared<FakeVault>() : nullptr;
        registerSecureStorage(pair.hostEnd(), folderOf(dir), vault);
        // Gives an eager opening time to show itself. On an empty vault it would end in a stored
        // key, and without a vault in a key file, and the checks below look for both.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(folderOf(dir) + "/store.key"));
        if (vault) {
            QCOMPARE(vault->stores, 0);
            QVERIFY(vault->kept.isEmpty());
        }

        // Two calls before the key is known: both wait for it, in order.
        SecureStorageClient client(pair.appEnd());
        std::optional<bool> wrote;
        std::optional<QString> read;
        QCoro::connect(client.write("userName", "demo"), &owner, [&](bool ok) { wrote = ok; });
        // A missing entry becomes "-", so "answered without a value" can be told from "not
        // answered yet".
        QCoro::connect(client.read("userName"), &owner, [&](std::optional<QString> value) { read = value.value_or("-"); });
        // Only the read is waited for. That the write has its answer by then, and that the read
        // sees "demo", shows that the calls ran in the order they were made.
        QTRY_VERIFY(read.has_value());
        QVERIFY(wrote.value_or(false));
        QCOMPARE(*read, QStringLiteral("demo"));
        if (vault) {
            QCOMPARE(vault->kept.size(), 32);
            // Two calls were waiting, yet the key was made and stored once.
            QCOMPARE(vault->stores, 1);
        } else {
            QVERIFY(QFile::exists(folderOf(dir) + "/store.key"));
        }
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
        // This overload takes a store that is already open, so no call has to wait for a key.
        registerSecureStorage(pair.hostEnd(), openSecureStore(folderOf(dir)));
        SecureStorageClient client(pair.appEnd());

        std::optional<bool> wrote;
        QCoro::connect(client.write("userName", "demo"), &owner, [&](bool ok) { wrote = ok; });
        QTRY_VERIFY(wrote.has_value());
        QVERIFY(*wrote);
        // The outer optional says whether an answer has come, the inner one whether the entry
        // exists.
        std::optional<std::optional<QString>> read;
        QCoro::connect(client.read("userName"), &owner, [&](std::optional<QString> v) { read = v; });
        QTRY_VERIFY(read.has_value());
        QCOMPARE(read->value_or(""), QStringLiteral("demo"));
        std::optional<bool> removed;
        QCoro::connect(client.remove("userName"), &owner, [&](bool ok) { removed = ok; });
        QTRY_VERIFY(removed.has_value());
        // Without the reset the next wait would end at once on the answer of the first read.
        read.reset();
        QCoro::connect(client.read("userName"), &owner, [&](std::optional<QString> v) { read = v; });
        QTRY_VERIFY(read.has_value());
        QVERIFY(!read->has_value());
    }
};

#include "zivra_test_main.h"
// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
