// The stages that shape no reply in this system: canned replies, the
// payload cipher and the log.
#pragma once

#include "http/stage.h"

#include <QByteArray>

namespace zivra {

// Answers a request whose extra "mock" holds data with a 304 of that data
// after one second; every other request passes on.
class MockStage : public http::Stage
{
public:
    bool queued() const override { return true; }
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;
    // Tests shorten the pause.
    int delayMs = 1000;
};

// AES-256 in counter mode with a key made at every start and never stored.
class PayloadCipher
{
public:
    PayloadCipher();
    // Key bytes from the system's cryptographic random source.
    static QByteArray randomKey(int bytes);
    QByteArray encrypt(const QByteArray &plain) const;
    QByteArray decrypt(const QByteArray &sealed) const;

private:
    QByteArray m_key;
};

// Encrypts request bodies and decrypts replies of requests whose extra
// "cipher_interceptor_request" is true; no request of this system asks.
class CipherStage : public http::Stage
{
public:
    explicit CipherStage(std::shared_ptr<PayloadCipher> cipher) : m_cipher(std::move(cipher)) {}
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;
    QCoro::Task<http::ReplyDecision> onReply(http::Response response) override;

private:
    std::shared_ptr<PayloadCipher> m_cipher;
};

struct LogSettings
{
    bool requestLine = true;
    bool requestHeaders = true;
    bool requestBody = true;
    bool replyHeaders = false;
    bool replyBody = true;
    bool errors = true;
};

// Writes requests, replies and errors to the developer log, secrets masked.
class LogStage : public http::Stage
{
public:
    explicit LogStage(LogSettings settings = {}) : m_settings(settings) {}
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;
    QCoro::Task<http::ReplyDecision> onReply(http::Response response) override;
    QCoro::Task<http::ErrorDecision> onError(http::Error error) override;

private:
    LogSettings m_settings;
};

} // namespace zivra
