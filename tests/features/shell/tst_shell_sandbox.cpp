// The inbox, mail, profile and device requests through the real API client
// against the sandbox server, signed in as "demo": box pages, read reports
// (a batch with a refused part, the notifications' own report) and the
// counts that follow them, replies, devices and the current user's cache.
#include "memory_secure_storage.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "client_setup.h"
#include "current_user.h"
#include "device_info.h"
#include "state/router.h"
#include "app_ports.h"
#include "home_controller.h"
#include "home_fakes.h"
#include "home_sandbox_api.h"
#include "mailbox_requests.h"
#include "request_operations.h"
#include "session_store.h"
#include "shared_callbacks.h"

#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

class TestShellSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    QString m_lang = QStringLiteral("en");

    int requests(const QString &method, const QString &path)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            if (request.value("method").toString() == method && request.value("path").toString() == path)
                ++count;
        }
        return count;
    }
    QHash<QString, int> counts()
    {
        const ApiResponse reply = ApiResponse::parse(run(apiRequest("switch/notification/count", [] {
                                                            ApiRequestOptions o;
                                                            o.method = "GET";
                                                            return o;
                                                        }())).dataText());
        QHash<QString, int> out;
        if (reply.notification && reply.notification->items) {
            for (const NotificationCount &c : *reply.notification->items)
                out.insert(c.messageType.value_or(QString()), int(c.unReadCount.value_or(0)));
        }
        return out;
    }
    static QList<MailboxMessage> unread(const QList<MailboxMessage> &list)
    {
        QList<MailboxMessage> out;
        for (const MailboxMessage &m : list) {
            if (m.isUnread())
                out.append(m);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-shell-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup;
        setup.storage = m_storage;
        setup.preferences = std::make_shared<QSettings>(m_dir.filePath("prefs.ini"), QSettings::IniFormat);
        setup.documentsPath = m_dir.filePath("documents");
        setup.cachePath = m_dir.filePath("cache");
        setup.serverConfig.baseUrls = m_sandbox.baseUrls();
        setup.clientConfig.certificatePath = qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/sandbox.crt";
        setup.clientConfig.connectivityProbeUrl = m_sandbox.controlUrl("/generate_204");
        setup.clientConfig.headerProvider.callback = [this]() -> QCoro::Task<http::Headers> {
            http::Headers headers;
            headers.set("lang", m_lang);
            headers.set("X-Target-Entity", "RURE_BU");
            headers.set("deviceKey", cachedDeviceInfo().deviceKey.value_or("null"));
            co_return headers;
        };
        runVoid(setUpApiClient(setup));
        ApiRequestOptions login;
        login.data = QJsonObject{{"j_username", "demo"}, {"j_password", "Demo@1234"}};
        run(apiRequest(QStringLiteral("switch/login"), login));
        QVERIFY(run(isLoggedIn()));
    }

    // The profile is asked once, then the cache answers; forgetting it (as
    // logout does) makes the next call ask again.
    void currentUserCache()
    {
        forgetCachedUserProfile();
        const int before = requests("GET", "/digx/v1/switch/me");
        const auto profile = run(currentUserProfile());
        QVERIFY(profile);
        QCOMPARE(profile->roles.value_or(QStringList()).first(), QStringLiteral("Customer"));
        QCOMPARE(cachedPartyId().value_or(""), QStringLiteral("1000001"));
        QVERIFY(isCustomerUser());
        QVERIFY(!isNonCustomerUser());
        // Answered from the cache, which stays whole.
        QCOMPARE(run(currentUserProfile())->partyId->value.value_or(""), QStringLiteral("1000001"));
        QCOMPARE(cachedPartyId().value_or(""), QStringLiteral("1000001"));
        QCOMPARE(requests("GET", "/digx/v1/switch/me"), before + 1);
        forgetCachedUserProfile();
        QVERIFY(!isNonCustomerUser());
        run(currentUserProfile());
        QCOMPARE(requests("GET", "/digx/v1/switch/me"), before + 2);
    }

    // 20 alerts, then 7; the batch marks the shown unread ones but the one
    // the server refuses, and the count follows.
    void alertsReadByBatch()
    {
        run(currentUserProfile(true));
        const QList<MailboxMessage> first = run(fetchMailbox(QStringLiteral("A"), 0));
        QCOMPARE(first.size(), 20);
        QCOMPARE(run(fetchMailbox(QStringLiteral("A"), 20)).size(), 7);
        // Texts arrive plain: entities decoded, markup and balance lines gone.
        QCOMPARE(*first.first().subject, QStringLiteral("Debit on account & card 1"));
        QVERIFY(!first.first().messageBody.contains("<br>"));
        QVERIFY(!first.first().messageBody.contains("Available balance"));
        QCOMPARE(counts().value("A"), 9);
        QList<MailboxMessage> shown = unread(first);
        QCOMPARE(shown.size(), 7);
        const QStringList ids = run(sendReadStatus(QStringLiteral("A"), shown));
        QCOMPARE(ids.size(), 6);
        QVERIFY(!ids.contains(QStringLiteral("ALR-0013")));
        QCOMPARE(markMessagesWithIds(shown, ids), 6);
        QCOMPARE(counts().value("A"), 3);
        // Read ones come back read; the refused one stays unread.
        const QList<MailboxMessage> again = run(fetchMailbox(QStringLiteral("A"), 0));
        QCOMPARE(unread(again).size(), 1);
        QCOMPARE(unread(again).first().idValue(), QStringLiteral("ALR-0013"));
    }

    void notificationsReadByReport()
    {
        const QList<MailboxMessage> notes = run(fetchMailbox(QStringLiteral("B"), 0));
        QCOMPARE(notes.size(), 5);
        QCOMPARE(counts().value("B"), 3);
        const QStringList ids = run(sendReadStatus(QStringLiteral("B"), unread(notes)));
        QCOMPARE(ids, (QStringList{"NTF-1", "NTF-2", "NTF-3"}));
        QCOMPARE(counts().value("B"), 0);
        // An unknown id makes the whole report fail.
        MailboxMessage stranger = notes.first();
        stranger.messageId = IdValue{QStringLiteral("NTF-X"), QStringLiteral("NTF-X")};
        QVERIFY(run(postNotificationsRead({notes.at(3), stranger})).isEmpty());
    }

    // Sent mails before received ones; a reply goes with "Re : " once and
    // shows up first among the sent ones; an empty mail is refused.
    void mailsAndReplies()
    {
        const QList<MailboxMessage> received = run(fetchMailbox(QStringLiteral("M"), 0, QStringLiteral("T")));
        QCOMPARE(received.size(), 3);
        const MailboxMessage answer = received.first();
        QCOMPARE(answer.idValue(), QStringLiteral("MAIL-4"));
        QVERIFY(answer.linkedParent);
        QCOMPARE((*answer.linkedParent)->idValue(), QStringLiteral("MAIL-3"));
        QVERIFY((*(*answer.linkedParent)->linkedParent)->linkedParent);
        const ApiResponse sent = run(sendMail(QStringLiteral("Thank you"), answer));
        QVERIFY2(sent.isSuccess(), qPrintable(sent.errorMessage()));
        const QJsonArray log = m_sandbox.control("/control/shell/mails").value("sent").toArray();
        QCOMPARE(log.size(), 1);
        const QJsonObject body = log.first().toObject().value("body").toObject();
        QCOMPARE(log.first().toObject().value("path").toString(), QStringLiteral("/digx/v1/mailbox/mails/MAIL-4/replyMail"));
        QCOMPARE(body.value("subject").toString(), QStringLiteral("Re : Card limit"));
        QCOMPARE(body.value("party").toObject().value("value").toString(), QStringLiteral("1000001"));
        const QList<MailboxMessage> own = run(fetchMailbox(QStringLiteral("M"), 0, QStringLiteral("F")));
        QCOMPARE(own.first().messageBody, QStringLiteral("Thank you"));
        // The signed-in user's own mail counts as read.
        QCOMPARE(own.first().status.value_or(""), QStringLiteral("R"));
        const ApiResponse empty = run(sendMail(QString(), std::nullopt, QStringLiteral("x")));
        QVERIFY(!empty.isSuccess());
        QCOMPARE(empty.errorMessage(), QStringLiteral("The message is empty"));
        // The mails' batch: one part, "deleteStatus" false for a mail.
        const QStringList ids = run(sendReadStatus(QStringLiteral("M"), {answer}));
        QCOMPARE(ids, QStringList{"MAIL-4"});
    }

    void devicesAndParty()
    {
        const auto devices = run(fetchDevices());
        QVERIFY(devices);
        QCOMPARE(devices->size(), 3);
        const QString own = run(getDeviceInfo()).deviceKey.value_or("");
        QCOMPARE(devices->first().deviceKey.value_or(""), own);
        QCOMPARE(devices->last().terminal->model.value_or(""), QStringLiteral("iPhone 8"));
        // A key that is not one path segment stays one.
        const ApiResponse odd = run(deleteRegisteredDevice(QStringLiteral("../older-phone-1")));
        QVERIFY(!odd.isSuccess());
        m_lang = QStringLiteral("ar");
        const ApiResponse gone = run(deleteRegisteredDevice(QStringLiteral("older-phone-1")));
        m_lang = QStringLiteral("en");
        QVERIFY(gone.isSuccess());
        QCOMPARE(gone.status->message->title.value_or(""), QStringLiteral("تم حذف الجهاز بنجاح"));
        QCOMPARE(run(fetchDevices())->size(), 2);
        const ApiResponse unknown = run(deleteRegisteredDevice(QStringLiteral("older-phone-1")));
        QCOMPARE(unknown.errorMessage(), QStringLiteral("The device is not registered"));
        const auto party = run(fetchMyParty());
        QVERIFY(party);
        QCOMPARE(party->contacts->size(), 3);
        QVERIFY(party->personalDetails->birthDate);
    }

    // The party read gives none, not an empty or stale record, when the
    // server answers an error without a party or no reply comes at all.
    void partyNoneCases_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("error reply") << QStringLiteral("503-before-commit");
        QTest::newRow("error after the work") << QStringLiteral("500-after-commit");
        QTest::newRow("no reply") << QStringLiteral("drop-after-commit");
    }
    void partyNoneCases()
    {
        QFETCH(QString, mode);
        QVERIFY(run(fetchMyParty()));
        const int before = requests("GET", "/digx/v1/me/party");
        // Armed for every address a read may move on to.
        m_sandbox.control("/control/fault?method=GET&path=/digx/v1/me/party&times=8&mode=" + mode);
        const auto party = run(fetchMyParty());
        m_sandbox.control("/control/fault/clear");
        QVERIFY(!party);
        QVERIFY(requests("GET", "/digx/v1/me/party") > before);
        QVERIFY(run(fetchMyParty()));
    }

    // "Try again" of the failed accounts load: one forced home load, sent
    // to the server even though the home already shows its accounts.
    void accountsRetryLoadsTheHome()
    {
        home::fakes::HomeFakes fakes;
        home::fakes::SandboxHomeApi api;
        AppSecureSettings secure;
        home::HomeController home(fakes.services(api, secure));
        runVoid(home.loadHome());
        QVERIFY(!home.homeData().value_or(home::HomeReply()).accounts().isEmpty());
        const int loads = home.loadCount();
        const int sent = requests("GET", "/digx/v1/switch/home");
        shell::retryAccountsLoad(&home);
        QTRY_COMPARE(home.loadCount(), loads + 1);
        QTRY_VERIFY(!home.loading());
        QCOMPARE(requests("GET", "/digx/v1/switch/home"), sent + 1);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestShellSandbox)
#include "tst_shell_sandbox.moc"
