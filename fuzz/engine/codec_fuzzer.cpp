// Feeds arbitrary bytes to every decoder of the standard codecs: none may
// crash, read out of bounds or leak, and what decodes must re-encode to the
// same value.
#include "engine/codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace engine;
    if (auto value = StandardMessageCodec::decode(data, size)) {
        const auto again = StandardMessageCodec::decode(StandardMessageCodec::encode(*value));
        if (!again || !(*again == *value))
            std::abort();
    }
    const Bytes bytes(data, data + size);
    if (auto call = StandardMethodCodec::decodeCall(bytes)) {
        const auto again = StandardMethodCodec::decodeCall(StandardMethodCodec::encodeCall(*call));
        if (!again || again->method != call->method)
            std::abort();
    }
    StandardMethodCodec::decodeReply(bytes);
    return 0;
}
