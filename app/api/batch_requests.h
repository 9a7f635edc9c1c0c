// Several requests in one multipart request to "batch", one nonce per part.
#pragma once

#include "multipart_writer.h"
#include "request_operations.h"

#include "api_response.h"

#include "http/turn_queue.h"

#include <QStringList>

namespace zivra {

struct BatchPart
{
    QString method;
    QString target; // "/" + inner path; "?locale=en" is added
    std::optional<QJsonObject> body;
    std::optional<QString> contentId;
};

// The process-wide stock of batch nonces (memory only).
class BatchNonces
{
public:
    static BatchNonces &instance();
    void clear() { m_stock.reset(); }
    qsizetype size() const { return m_stock ? m_stock->size() : 0; }
    // None when the stock holds count nonces afterwards; the refusal
    // envelope otherwise (also after a few rounds without nonces).
    QCoro::Task<std::optional<ApiResponse>> ensure(int count);
    // Removes and returns the last nonce; none from an empty stock.
    std::optional<QString> take();

    // Batch operations take turns, so they never share or empty each
    // other's stock; hold the turn from filling the stock to the last batch.
    http::TurnQueue &turns() { return m_turns; }

    // How many times an empty nonce reply is met by a profile refresh.
    static constexpr int kMaxRefills = 3;
    // Renews the server session between rounds (the current user's refresh).
    std::function<QCoro::Task<>()> refreshProfile;

private:
    std::optional<QStringList> m_stock;
    http::TurnQueue m_turns;
};

// "-" and ten digits of a random number below 2^32, after a "--" prefix.
QString makeBatchBoundary();
// The content of one part: request line, then an empty line and the body.
QByteArray batchPartContent(const BatchPart &part);
// The form of one batch; takes one nonce per part from the stock.
std::optional<FormData> buildBatchForm(const QList<BatchPart> &parts);

struct BatchOutcome
{
    ApiResponse envelope;
    // "batchDetailResponseDTOList" of the reply, one entry per part.
    QJsonArray results;
    QString replyText;
};

// Sends the parts as one batch: fills the stock, builds and posts the form.
QCoro::Task<BatchOutcome> sendBatch(QList<BatchPart> parts);

} // namespace zivra
