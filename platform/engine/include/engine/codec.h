// The standard message codec and the standard method codec. Input is untrusted:
// decoding a truncated or malformed message fails cleanly, never over-reads.
#pragma once

#include "engine/value.h"

#include <optional>
#include <string>

namespace engine {

struct MethodCall
{
    std::string method;
    Value arguments;
};

// One reply envelope of a method call.
struct MethodReply
{
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    Value result;            // Success
    std::string errorCode;   // Error
    std::string errorMessage;
    Value errorDetails;
};

namespace StandardMessageCodec {
Bytes encode(const Value &value);
std::optional<Value> decode(const std::uint8_t *data, std::size_t size);
inline std::optional<Value> decode(const Bytes &bytes) { return decode(bytes.data(), bytes.size()); }
} // namespace StandardMessageCodec

namespace StandardMethodCodec {
Bytes encodeCall(const MethodCall &call);
std::optional<MethodCall> decodeCall(const Bytes &bytes);
// An empty message is the not-implemented reply.
Bytes encodeSuccess(const Value &result);
Bytes encodeError(const std::string &code, const std::string &message, const Value &details = {});
std::optional<MethodReply> decodeReply(const Bytes &bytes);
} // namespace StandardMethodCodec

} // namespace engine
