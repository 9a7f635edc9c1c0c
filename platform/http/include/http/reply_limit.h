// How much of a reply's body the transport reads. The limits stay far above
// any reply of the bank (text and JSON below the first, documents such as
// statements and receipts below the second); a body past its limit is
// dropped unread, so a runaway server can neither freeze nor exhaust the
// client.
#pragma once

#include "http/request.h"

namespace http {

inline constexpr qint64 kMaxTextReplyBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxBytesReplyBytes = 64 * 1024 * 1024;

// A request's own limit, kept among its extras (never sent).
void setMaxReplyBytes(RequestOptions &options, qint64 bytes);
// The request's own limit, or its reply type's: kMaxBytesReplyBytes for
// Bytes and Stream, kMaxTextReplyBytes otherwise.
qint64 maxReplyBytes(const RequestOptions &options);

// The error of a reply dropped for its size says so.
void markReplyTooLarge(Error &error);
bool isReplyTooLarge(const Error &error);

} // namespace http
