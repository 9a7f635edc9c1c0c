/*
 * Holds three kinds of stage for the request client and the cipher one of them uses. The mock
 * stage answers a request itself, the cipher stage replaces request and reply bodies, and the log
 * stage passes everything on unchanged. Mock and cipher act only on what a request carries in its
 * extra values, so those must stay with the request up to its reply.
 */
#include "simple_stages.h"

#include "api_log.h"
#include "crypto_functions.h"

#include <qcoro/qcorotimer.h>

#include <QJsonDocument>

namespace zivra {

QCoro::Task<http::RequestDecision> MockStage::onRequest(http::RequestOptions options)
{
    const QVariant mock = options.extra.value(QStringLiteral("mock"));
    // An absent or null mock passes the request on, so a canned reply cannot have null data.
    if (!mock.isValid() || mock.isNull())
        co_return options;
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    http::Response response;
    response.request = options;
    response.statusCode = 304;
    response.data = mock;
    response.extra = options.extra;
    co_return http::Resolve{std::move(response), true};
}

// 32 bytes are the 256 bits AES-256 needs. Each object draws its own key, so text sealed by one
// cannot be read by another built separately; both directions need the same object or a copy of
// it.
PayloadCipher::PayloadCipher()
    : m_key(randomKey(32))
{
}

QByteArray PayloadCipher::randomKey(int bytes)
{
    QByteArray key(bytes, Qt::Uninitialized);
    // The buffer starts uninitialized, so a failed draw must end the process: otherwise leftover
    // memory would be used as a key or an IV.
    if (!crypto::randomBytes(reinterpret_cast<unsigned char *>(key.data()), bytes))
        qFatal("The system's random source failed");
    return key;
}

namespace {

// Counter mode XORs the input with a key stream, so this one function both encrypts and decrypts,
// and the output is as long as the input without padding. A failed call gives an empty array.
QByteArray ctr(const QByteArray &key, const QByteArray &iv, const QByteArray &input)
{
    QByteArray out(input.size(), Qt::Uninitialized);
    const bool ok = crypto::aes256Ctr(reinterpret_cast<const unsigned char *>(key.constData()),
                                      reinterpret_cast<const unsigned char *>(iv.constData()),
                                      reinterpret_cast<const unsigned char *>(input.constData()), int(input.size()),
                                      reinterpret_cast<unsigned char *>(out.data()));
    return ok ? out : QByteArray();
}

} // namespace

QByteArray PayloadCipher::encrypt(const QByteArray &plain) const
{
    // A fresh IV for each message keeps the key stream from repeating under the one key. It
    // travels in front of the ciphertext: 5 plain bytes become 16 + 5 = 21 bytes, which is 28
    // base64 characters.
    const QByteArray iv = randomKey(16);
    return (iv + ctr(m_key, iv, plain)).toBase64();
}

QByteArray PayloadCipher::decrypt(const QByteArray &sealed) const
{
    const QByteArray bytes = QByteArray::fromBase64(sealed);
    // Fewer than 16 bytes cannot hold the IV that encrypt puts first, so the result is empty. Of
    // 21 bytes, the first 16 are the IV and the last 5 the ciphertext.
    if (bytes.size() < 16)
        return {};
    return ctr(m_key, bytes.left(16), bytes.mid(16));
}

QCoro::Task<http::RequestDecision> CipherStage::onRequest(http::RequestOptions options)
{
    if (options.extra.value(QStringLiteral("cipher_interceptor_request")).toBool() && m_cipher) {
        apiDebug() << "[onRequest][raw][request]: " << maskBody(options.data);
        // The body is turned into JSON text before encryption; the sealed result is base64, hence
        // plain ASCII, and loses nothing in the Latin-1 conversion.
        options.data = QString::fromLatin1(m_cipher->encrypt(http::jsonText(options.data).toUtf8()));
        apiDebug() << "[onRequest][encrypted][request]: " << options.data.toString();
    }
    co_return options;
}

QCoro::Task<http::ReplyDecision> CipherStage::onReply(http::Response response)
{
    if (response.request.extra.value(QStringLiteral("cipher_interceptor_request")).toBool() && m_cipher) {
        const QByteArray plain = m_cipher->decrypt(response.dataText().toUtf8());
        const QJsonDocument document = QJsonDocument::fromJson(plain);
        // Only a JSON object is handed on as a JSON value. An array, other text or an empty result
        // becomes a string.
        response.data = document.isObject() ? QVariant::fromValue(QJsonValue(document.object())) : QVariant(QString::fromUtf8(plain));
    }
    co_return response;
}

QCoro::Task<http::RequestDecision> LogStage::onRequest(http::RequestOptions options)
{
    if (m_settings.requestLine)
        apiDebug().noquote() << "*** Request ***" << options.method << maskUrl(options.url);
    if (m_settings.requestHeaders) {
        // Masking yields a separate set of headers; the request goes on with its real ones.
        const http::Headers masked = maskHeaders(options.headers);
        for (const auto &entry : masked.entries())
            apiDebug().noquote() << entry.first + QStringLiteral(": ") + entry.second.join(QStringLiteral(", "));
    }
    if (m_settings.requestBody && options.data.isValid())
        apiDebug().noquote() << "data:" << maskBody(options.data);
    co_return options;
}

QCoro::Task<http::ReplyDecision> LogStage::onReply(http::Response response)
{
    // This line is written whatever the settings say, with 0 standing for a missing status code.
    apiDebug().noquote() << "*** Response ***" << maskUrl(response.request.url)
                             << "statusCode:" << response.statusCode.value_or(0);
    if (m_settings.replyHeaders) {
        const http::Headers masked = maskHeaders(response.headers);
        for (const auto &entry : masked.entries())
            apiDebug().noquote() << entry.first + QStringLiteral(": ") + entry.second.join(QStringLiteral(", "));
    }
    if (m_settings.replyBody && response.data.isValid())
        apiDebug().noquote() << maskBody(response.data);
    co_return response;
}

QCoro::Task<http::ErrorDecision> LogStage::onError(http::Error error)
{
    if (m_settings.errors) {
        apiDebug().noquote() << "*** Error ***" << maskUrl(error.request.url) << http::errorKindName(error.kind)
                                 << error.message;
        // An error without a response, such as a failed connection, ends after the line above.
        // Otherwise the headers follow the replyHeaders setting, and the body is written whenever
        // errors are.
        if (error.response) {
            apiDebug().noquote() << "statusCode:" << error.response->statusCode.value_or(0);
            if (m_settings.replyHeaders) {
                const http::Headers masked = maskHeaders(error.response->headers);
                for (const auto &entry : masked.entries())
                    apiDebug().noquote() << entry.first + QStringLiteral(": ") + entry.second.join(QStringLiteral(", "));
            }
            apiDebug().noquote() << maskBody(error.response->data);
        }
    }
    co_return error;
}

} // namespace zivra
