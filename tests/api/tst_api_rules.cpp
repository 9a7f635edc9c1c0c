// The API client's rules without a server: URL building, the failure table,
// masking, the multipart layout, batch parts and the memory cache store.
#include "http/reply_limit.h"
#include "api_log.h"
#include "device_info.h"
#include "api_service.h"
#include "batch_requests.h"
#include "cache_stage.h"
#include "multipart_writer.h"
#include "request_operations.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

class TestApiRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ApiServiceContext context(const QStringList &urls, std::optional<int> index)
    {
        ApiServiceContext c;
        c.storagePrefix = QString();
        c.serverConfig = ServerConfig{urls};
        c.preferences = std::make_shared<QSettings>(m_dir.filePath(QString::number(qrand_counter++) + ".ini"), QSettings::IniFormat);
        if (index)
            c.preferences->setValue("urlIndex", *index);
        return c;
    }
    int qrand_counter = 0;

private slots:
    void buildUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("skipContext");
        QTest::addColumn<bool>("skipVersion");
        QTest::addColumn<QString>("url");
        const QString b = "https://a.example:4437";
        QTest::newRow("service path") << b << "switch/home" << false << false << b + "/digx/v1/switch/home";
        QTest::newRow("me") << b << "me" << false << false << b + "/digx/v1/me";
        QTest::newRow("batch skips version") << b << "batch" << false << true << b + "/digx/batch";
        QTest::newRow("asset skips both") << b << "pages/banksCodes.json" << true << true << b + "/pages/banksCodes.json";
        QTest::newRow("full path") << b << "/digx/v1/me" << false << false << b + "/digx/v1/me";
        QTest::newRow("absolute") << b << "https://other.example/x" << true << false << "https://other.example/x";
        QTest::newRow("v1 inside path") << b << "switch/v1/x" << false << false << b + "/digx/switch/v1/x";
        QTest::newRow("leading slash") << b << "/x" << false << false << b + "/digx/v1//x";
        QTest::newRow("skip context only") << b << "me" << true << false << b + "/v1/me";
        QTest::newRow("api base") << "https://a.example:4437/api/" << "me" << false << false << "https://a.example:4437/api/v1/me";
    }

    void buildUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(bool, skipContext);
        QFETCH(bool, skipVersion);
        QFETCH(QString, url);
        QCOMPARE(buildApiUrl(context({base}, std::nullopt), path, skipContext, skipVersion), url);
    }

    void baseUrlSelection_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << -1 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("past the end") << 7 << 0;
    }

    void baseUrlSelection()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        const QStringList urls{"https://s0:4437", "https://s1:4437", "https://s2:4437", "https://s3:4437"};
        const auto c = context(urls, stored < 0 ? std::nullopt : std::optional(stored));
        QCOMPARE(selectBaseUrl(c), urls.at(expected));
    }

    void failureTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const QString unreachable = "Server is not reachable. Please verify your internet connection and try again";
        QTest::newRow("connect time-out") << int(http::ErrorKind::ConnectTimeout) << "" << 0 << unreachable;
        QTest::newRow("receive time-out") << int(http::ErrorKind::ReceiveTimeout) << "" << 0 << unreachable;
        QTest::newRow("bad certificate") << int(http::ErrorKind::BadCertificate) << "" << -6
                                         << "App can't work through vpn. please turn off vpn or update the app to the last version!";
        QTest::newRow("bad response") << int(http::ErrorKind::BadResponse) << "" << 0
                                      << "Server error. Please connect customer service to fix the problem!";
        QTest::newRow("connection error") << int(http::ErrorKind::ConnectionError) << "" << 0 << "No internet connection";
        QTest::newRow("socket failure") << int(http::ErrorKind::Unknown) << "SocketException: refused" << 0 << "No internet connection";
        QTest::newRow("cancelled") << int(http::ErrorKind::Cancelled) << "" << 0 << "Unknown error";
        QTest::newRow("handshake") << int(http::ErrorKind::Unknown) << "" << 0 << "Unknown error";
    }

    void failureTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(int, status);
        QFETCH(QString, text);
        http::Error error;
        error.kind = http::ErrorKind(kind);
        error.message = message;
        const QJsonObject body = failureBody(error, 0);
        QCOMPARE(body.value("status").toInt(), status);
        QCOMPARE(body.value("messages").toArray(), QJsonArray{text});
        // The envelope reads it as a failure carrying that text.
        const ApiResponse envelope = ApiResponse::fromJson(body);
        QVERIFY(!envelope.isSuccess());
        QCOMPARE(envelope.errorMessage(), text);
    }

    // A reply dropped for its size says so, whatever kind the transport gave.
    void tooLargeReplyText()
    {
        http::Error error;
        error.kind = http::ErrorKind::Unknown;
        http::markReplyTooLarge(error);
        error.connected = true;
        const QJsonObject body = failureBody(error, 0);
        QCOMPARE(ApiResponse::fromJson(body).errorMessage(),
                 QStringLiteral("The server's reply is too large to be shown. Please try again later or contact customer service."));
    }

    void deviceKeys()
    {
        QTemporaryDir dir;
        QSettings one(dir.filePath("one.ini"), QSettings::IniFormat);
        QSettings other(dir.filePath("other.ini"), QSettings::IniFormat);

        // From the machine id: stable, and the same whatever the store.
        const QString fromMachine = deviceKeyFor("machine-1", &one);
        QCOMPARE(fromMachine.size(), 32);
        QCOMPARE(deviceKeyFor("machine-1", &other), fromMachine);
        QVERIFY(deviceKeyFor("machine-2", &one) != fromMachine);
        QVERIFY(!one.contains("deviceInstallationId"));

        // Without one: random per installation, kept across runs.
        const QString first = deviceKeyFor(QByteArray(), &one);
        QCOMPARE(first.size(), 32);
        QCOMPARE(deviceKeyFor(QByteArray(), &one), first);
        QCOMPARE(QSettings(dir.filePath("one.ini"), QSettings::IniFormat).value("deviceInstallationId").toString(), first);
        const QString second = deviceKeyFor(QByteArray(), &other);
        QVERIFY(second != first);
        QVERIFY(second != fromMachine);
    }

    void serverOrigins_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("server");
        QTest::newRow("a base URL") << "https://bank.example:4437/digx/v1/me" << true;
        QTest::newRow("the second base URL") << "https://other.example.ye:4437/x" << true;
        QTest::newRow("host in capitals") << "https://BANK.example:4437/x" << true;
        QTest::newRow("plain scheme") << "http://bank.example:4437/x" << false;
        QTest::newRow("another port") << "https://bank.example:443/x" << false;
        QTest::newRow("another host") << "https://bank.example.evil:4437/x" << false;
        QTest::newRow("user info in front of another host") << "https://bank.example:4437@evil.example/x" << false;
        QTest::newRow("no host") << "/digx/v1/me" << false;
    }

    void serverOrigins()
    {
        QFETCH(QString, url);
        QFETCH(bool, server);
        ApiServiceContext context;
        context.serverConfig = ServerConfig{{"https://bank.example:4437", "https://other.example.ye:4437"}};
        QCOMPARE(isServerOrigin(context, QUrl(url)), server);
    }

    void secretNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        for (const char *name : {"cookie", "Set-Cookie", "token", "jwt", "jwtoken", "x-nonce", "Authorization", "j_password",
                                 "password", "newPassword", "PIN", "otp", "cvv", "X-CHALLENGE_RESPONSE", "client_secret",
                                 "crtl", "authId", "registrationId", "signature", "expiry", "expiryDate",
                                 "cardNumber", "deviceNumber", "cardNo", "expDate", "cvc", "CVC", "authCode", "code",
                                 "number", "relationshipNumber", "qrScanText"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"accept", "content-type", "deviceKey", "lang", "j_username", "amount", "currencyCode",
                                 "branchCode", "serviceCode"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void secretNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(isSecretName(name), secret);
    }

    void bodiesAreMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("kept");
        QTest::newRow("json") << R"({"j_username":"demo","j_password":"Pw1"})" << "Pw1" << "demo";
        QTest::newRow("nested json") << R"({"a":{"b":[{"pinCode":"1234","n":1}]}})" << "1234" << "\"n\":1";
        QTest::newRow("form") << "j_username=demo&j_password=Pw1" << "Pw1" << "demo";
        QTest::newRow("part headers") << "x-nonce: N0nce\r\nContent-Id: 1\r\n" << "N0nce" << "Content-Id: 1";
        QTest::newRow("json in text") << R"(POST /x HTTP/1.1 {"otp": "9911", "id": "k"})" << "9911" << "\"id\": \"k\"";
        QTest::newRow("partner authorisation")
            << R"({"authId":"AZ-77","openId":"o1"})" << "AZ-77" << "\"openId\":\"o1\"";
        QTest::newRow("registration id") << "registrationId=REG991&userId=u7" << "REG991" << "userId=u7";
        QTest::newRow("card expiry") << R"({"expiryDate":"12/29","name":"A"})" << "12/29" << "\"name\":\"A\"";
        QTest::newRow("card number in a field of another name")
            << R"({"reference":"4111111111111111","amount":5})" << "4111111111111111" << "\"amount\":5";
        QTest::newRow("card number as a number") << R"({"number":5555555555554444})" << "5555555555554444" << "number";
        QTest::newRow("card number in free text") << "card 4012888888881881 declined" << "4012888888881881" << "declined";
        // The card and one-time-code fields of the forms, beside a code that is no secret.
        for (const auto &[name, value] : {std::pair{"cardNo", "CN-5521"}, std::pair{"expDate", "12/30"},
                                          std::pair{"cvc", "987"}, std::pair{"authCode", "AC77Z"},
                                          std::pair{"code", "845120"}}) {
            QTest::newRow(qPrintable(QStringLiteral("card field %1").arg(name)))
                << QStringLiteral(R"({"%1":"%2","currencyCode":"YER"})").arg(name, value) << value
                << "\"currencyCode\":\"YER\"";
            QTest::newRow(qPrintable(QStringLiteral("form field %1").arg(name)))
                << QStringLiteral("%1=%2&lang=en").arg(name, value) << value << "lang=en";
        }
        // The card services' paths, whatever the number's check digit.
        QTest::newRow("card transactions' number")
            << R"({"number":5196851234567891,"limit":"100"})" << "5196851234567891" << "\"limit\":\"100\"";
        QTest::newRow("card path, valid check digit")
            << "GET https://bank.example/digx/v1/switch/vc/5196850000000001 failed" << "5196850000000001" << "switch/vc/";
        QTest::newRow("card path, any check digit")
            << "DELETE /digx/v1/switch/vc/5196851234567890?locale=en" << "5196851234567890" << "locale=en";
        QTest::newRow("card path, short number") << "PUT switch/vc/51968512 done" << "51968512" << "done";
        QTest::newRow("card transactions path is kept") << "POST switch/vc/transactions" << "NONE" << "switch/vc/transactions";
        QTest::newRow("account number is not a card number")
            << R"({"cardNumber":"4111111111111111","accountId":"40212345678901234"})" << "4111111111111111"
            << "40212345678901234";
    }

    void cardPathsAreMaskedInUrls()
    {
        const QString masked = maskUrl(QUrl(QStringLiteral("https://bank.example/digx/v1/switch/vc/5196851234567890?locale=en")));
        QVERIFY2(!masked.contains(QLatin1String("5196851234567890")), qPrintable(masked));
        QVERIFY(masked.contains(QLatin1String("switch/vc/*****")));
        QVERIFY(masked.contains(QLatin1String("locale=en")));
    }

    void bodiesAreMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        QFETCH(QString, kept);
        const QString masked = maskText(text);
        QVERIFY2(!masked.contains(secret), qPrintable(masked));
        QVERIFY2(masked.contains(kept), qPrintable(masked));
    }

    void multipartLayout()
    {
        FormData form;
        form.boundary = "--b-0000000001";
        form.fields = {{"ascii", "abc"}, {"arabic", QString::fromUtf8("ب")}, {"empty", ""}, {"we\"ird\nname", "x"}};
        http::Headers headers;
        headers.set("x-nonce", "n1");
        headers.set("Content-Id", "1");
        headers.set("Content-Type", "application/json");
        auto part = std::make_shared<FilePart>(headers, "GET /a?locale=en HTTP/1.1\r\n");
        form.files = {{"files", part}};
        const QByteArray expected =
            "----b-0000000001\r\ncontent-disposition: form-data; name=\"ascii\"\r\n\r\nabc\r\n"
            "----b-0000000001\r\ncontent-disposition: form-data; name=\"arabic\"\r\ncontent-type: text/plain; charset=utf-8\r\n"
            "content-transfer-encoding: binary\r\n\r\n" + QString::fromUtf8("ب").toUtf8() + "\r\n"
            "----b-0000000001\r\ncontent-disposition: form-data; name=\"empty\"\r\ncontent-type: text/plain; charset=utf-8\r\n"
            "content-transfer-encoding: binary\r\n\r\n\r\n"
            "----b-0000000001\r\ncontent-disposition: form-data; name=\"we%22ird%0D%0Aname\"\r\n\r\nx\r\n"
            "----b-0000000001\r\ncontent-disposition: form-data; name=\"files\"\r\nx-nonce: n1\r\nContent-Id: 1\r\n"
            "Content-Type: application/json\r\n\r\nGET /a?locale=en HTTP/1.1\r\n\r\n"
            "----b-0000000001--\r\n";
        QCOMPARE(multipartBody(form).value_or(QByteArray()), expected);
        // A part is good for one request only.
        QString error;
        QVERIFY(!multipartBody(form, &error));
        QVERIFY(error.contains("already"));
    }

    void batchPartContent_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("get") << "GET" << false << QByteArray("GET /payments/x?locale=en HTTP/1.1\r\n");
        QTest::newRow("put") << "PUT" << true << QByteArray("PUT /payments/x?locale=en HTTP/1.1\r\n\r\n{\"a\":1}");
    }

    void batchPartContent()
    {
        QFETCH(QString, method);
        QFETCH(bool, withBody);
        QFETCH(QByteArray, content);
        BatchPart part{method, "/payments/x", withBody ? std::optional(QJsonObject{{"a", 1}}) : std::nullopt, std::nullopt};
        QCOMPARE(zivra::batchPartContent(part), content);
    }

    void batchBoundaryShape()
    {
        const QString boundary = makeBatchBoundary();
        QVERIFY2(QRegularExpression("^--[a-z-]+-\\d{10}$").match(boundary).hasMatch(), qPrintable(boundary));
    }

    void memoryCacheStore()
    {
        MemoryCacheStore store;
        CachedResponse entry;
        entry.key = "k";
        entry.content = "1";
        store.set(entry);
        entry.content = "2";
        store.set(entry);
        QCOMPARE(store.size(), 1);
        QCOMPARE(store.get("k")->content, QByteArray("2"));
        store.remove("k");
        QVERIFY(!store.get("k"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestApiRules)
#include "tst_api_rules.moc"
