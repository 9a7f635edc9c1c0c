/*
 * Sends several API calls as one multipart request in which each part carries its own nonce.
 * sendBatch waits for its turn, empties the shared stock, has ensure fill it from the server, lets
 * buildBatchForm take one nonce per part, and posts the form. The stock belongs to the whole
 * process, so the turn must be held across all these steps. A refusal at the nonce step comes back
 * as the outcome's envelope and nothing is posted.
 */
#include "batch_requests.h"

#include "api_log.h"
#include "simple_stages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace zivra {

BatchNonces &BatchNonces::instance()
{
    static BatchNonces nonces;
    return nonces;
}

std::optional<QString> BatchNonces::take()
{
    if (!m_stock || m_stock->isEmpty())
        return std::nullopt;
    return m_stock->takeLast();
}

// Asks for nonces up to four times (rounds 0 to 3), with at most three profile refreshes in
// between. A reply with nonces replaces the stock instead of adding to it, so one reply must bring
// the full count: two replies of 2 do not satisfy a count of 3.
QCoro::Task<std::optional<ApiResponse>> BatchNonces::ensure(int count)
{
    for (int round = 0; round <= kMaxRefills; ++round) {
        if (size() >= count)
            co_return std::nullopt;
        ApiRequestOptions options;
        options.headers.set(QStringLiteral("x-noncecount"), QString::number(count));
        const QString url = apiUrl(QStringLiteral("switch/session/nonce"));
        const http::Response reply = co_await apiRequest(url, options);
        const QString text = reply.dataText();
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (document.isObject()) {
            ApiResponse envelope = ApiResponse::fromJson(document.object());
            // A body with a message code is the server's refusal; it goes to the caller at once,
            // without another round.
            if (envelope.status && envelope.status->message && envelope.status->message->code)
                co_return envelope;
        }
        // The nonces come in a header as a JSON object with a "nonce" array. Joining the values
        // with commas rebuilds that object if it was split at its own commas.
        const QJsonDocument header =
            QJsonDocument::fromJson(reply.headers.values(QStringLiteral("x-nonce")).join(QStringLiteral(",")).toUtf8());
        QStringList nonces;
        if (header.isObject()) {
            for (const auto &value : header.object().value(QStringLiteral("nonce")).toArray())
                nonces.append(value.toString());
        }
        if (!nonces.isEmpty()) {
            m_stock = nonces;
            continue;
        }
        if (round < kMaxRefills && refreshProfile)
            co_await refreshProfile();
    }
    // The last round may have filled the stock and then left the loop through continue, before the
    // check at the loop's top could run again.
    if (size() >= count)
        co_return std::nullopt;
    qCWarning(lcApi) << "the server gave no nonces for a batch request";
    co_return ApiResponse::fromJson(QJsonObject{
        {QStringLiteral("status"), 0},
        {QStringLiteral("messages"), QJsonArray{QStringLiteral("The server did not supply request nonces")}}});
}

QString makeBatchBoundary()
{
    const QByteArray bytes = PayloadCipher::randomKey(4);
    const quint32 number = qFromBigEndian<quint32>(bytes.constData());
    // Padding to ten digits keeps the length constant, since the largest 32-bit value, 4294967295,
    // has ten: bytes 00 00 00 2A give 0000000042.
    return QStringLiteral("--zivra-batch-%1").arg(number, 10, 10, QLatin1Char('0'));
}

QByteArray batchPartContent(const BatchPart &part)
{
    // The query is added unconditionally, so the target must not bring one of its own: GET and
    // "/me" give "GET /me?locale=en HTTP/1.1".
    QByteArray content = part.method.toUtf8() + ' ' + part.target.toUtf8() + "?locale=en HTTP/1.1\r\n";
    if (part.body)
        content += "\r\n" + QJsonDocument(*part.body).toJson(QJsonDocument::Compact);
    return content;
}

std::optional<FormData> buildBatchForm(const QList<BatchPart> &parts)
{
    FormData form;
    form.boundary = makeBatchBoundary();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto nonce = BatchNonces::instance().take();
        // Nonces already taken for earlier parts are not put back when the stock runs out here.
        if (!nonce)
            return std::nullopt;
        http::Headers headers;
        headers.set(QStringLiteral("x-nonce"), *nonce);
        headers.set(QStringLiteral("Content-Id"), parts[i].contentId.value_or(QString::number(i + 1)));
        headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        form.files.append({QStringLiteral("files"), std::make_shared<FilePart>(headers, batchPartContent(parts[i]))});
    }
    return form;
}

QCoro::Task<BatchOutcome> sendBatch(QList<BatchPart> parts)
{
    BatchNonces &nonces = BatchNonces::instance();
    // This local keeps the turn until the coroutine ends, so no other batch can clear or use the
    // stock while this one waits for a reply.
    auto turn = co_await nonces.turns().acquire();
    BatchOutcome outcome;
    // Leftover nonces would let ensure return early without asking the server, so the stock is
    // emptied first.
    nonces.clear();
    if (auto refusal = co_await nonces.ensure(int(parts.size()))) {
        outcome.envelope = *refusal;
        co_return outcome;
    }
    auto form = buildBatchForm(parts);
    if (!form) {
        outcome.envelope = ApiResponse::unknownError();
        co_return outcome;
    }
    ApiRequestOptions options;
    options.skipVersion = true;
    options.form = std::make_shared<FormData>(std::move(*form));
    // The boundary is read from options.form because the local form has been moved from.
    options.headers.set(QStringLiteral("boundary"), options.form->boundary);
    options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("multipart/mixed"));
    options.headers.set(QStringLiteral("X-Target-Unit"), QStringLiteral("RURE_BU"));
    // Its parts confirm payments: the batch goes out once.
    options.sendOnce = true;
    const QString path = QStringLiteral("batch");
    const http::Response reply = co_await apiRequestOn(apiService(), path, options);
    outcome.replyText = reply.dataText();
    outcome.envelope = ApiResponse::parse(outcome.replyText);
    // The text is parsed a second time because the part results are read from the raw object; they
    // stay empty if it is not an object or lacks the list.
    const QJsonDocument document = QJsonDocument::fromJson(outcome.replyText.toUtf8());
    if (document.isObject())
        outcome.results = document.object().value(QStringLiteral("batchDetailResponseDTOList")).toArray();
    co_return outcome;
}

} // namespace zivra
