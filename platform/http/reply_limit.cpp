/*
 * Keeps a request's own body limit and the mark of an oversized reply as entries of the options'
 * extra map, so both travel with the request and its error.
 */
#include "http/reply_limit.h"

namespace http {

namespace {

const QString kLimitExtra = QStringLiteral("http_max_reply_bytes");
const QString kTooLargeExtra = QStringLiteral("http_reply_too_large");

} // namespace

void setMaxReplyBytes(RequestOptions &options, qint64 bytes)
{
    options.extra.insert(kLimitExtra, bytes);
}

qint64 maxReplyBytes(const RequestOptions &options)
{
    bool set = false;
    const qint64 own = options.extra.value(kLimitExtra).toLongLong(&set);
    // A limit of 0 or less counts as unset, so the reply type decides.
    if (set && own > 0)
        return own;
    switch (options.replyType.value_or(ReplyType::Json)) {
    case ReplyType::Bytes:
    case ReplyType::Stream:
        return kMaxBytesReplyBytes;
    case ReplyType::Json:
    case ReplyType::Plain:
        break;
    }
    return kMaxTextReplyBytes;
}

void markReplyTooLarge(Error &error)
{
    error.request.extra.insert(kTooLargeExtra, true);
}

bool isReplyTooLarge(const Error &error)
{
    return error.request.extra.value(kTooLargeExtra).toBool();
}

} // namespace http
