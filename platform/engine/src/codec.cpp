// Wire format: one type byte per value; sizes as one byte below 254, else 254
// plus 2 bytes or 255 plus 4 bytes (little endian); doubles aligned to 8 bytes
// from the start of the message. Decoding treats the input as hostile: every
// read is bounds-checked, nesting and sizes are limited, and trailing bytes
// make the message invalid. A message is walked once to prove it well formed
// before it is decoded, so that each list then takes exactly the room of its
// true count.
#include "engine/codec.h"

#include <cstring>

namespace engine {
namespace {

// These numbers are the wire format, so both sides must agree on them. A number not listed here
// makes the message invalid. A new tag needs a branch in Writer::value, Reader::value and
// Reader::skip alike.
enum Tag : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kList = 12,
    kMap = 13,
};

// The outermost value has depth 0 and depth 64 is still accepted, so 65 nested lists decode and 66
// do not. The limit bounds the recursion of value() and skip().
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxMessageSize = 64u * 1024u * 1024u;

class Writer
{
public:
    explicit Writer(Bytes &out) : m_out(out) {}

    void byte(std::uint8_t b) { m_out.push_back(b); }
    void raw(const void *data, std::size_t size)
    {
        const auto *p = static_cast<const std::uint8_t *>(data);
        m_out.insert(m_out.end(), p, p + size);
    }
    // Shifting writes the lowest byte first whatever the machine's own byte order: 0x0102 as 16
    // bits becomes 02 01.
    template<typename T> void little(T v)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    // Values 254 and 255 of the first byte announce a wider size, so 253 is the largest size in
    // one byte. 254 itself is written as 254, 254, 0; 300 as 254, 44, 1; 65536 as 255, 0, 0, 1, 0.
    void size(std::size_t n)
    {
        if (n < 254) {
            byte(static_cast<std::uint8_t>(n));
        } else if (n <= 0xffff) {
            byte(254);
            little<std::uint16_t>(static_cast<std::uint16_t>(n));
        } else {
            byte(255);
            little<std::uint32_t>(static_cast<std::uint32_t>(n));
        }
    }
    // Counts from the start of the whole buffer, so any envelope byte must be written through the
    // same buffer first. A double alone has its tag at 0, seven zero bytes and its bits at 8;
    // after an envelope byte the tag is at 1, six zero bytes follow and the bits are again at 8.
    void align(std::size_t to)
    {
        while (m_out.size() % to != 0)
            byte(0);
    }
    void value(const Value &v);

private:
    Bytes &m_out;
};

// Writes the tag, then the content, calling itself for list items, map keys and map values. An int
// keeps its width: a small number held as 64 bits is still written as kInt64. Empty strings, byte
// arrays, lists and maps have their own tag with size 0 and stay distinct from null.
void Writer::value(const Value &v)
{
    if (v.isNull()) {
        byte(kNull);
    } else if (const auto *b = v.get<bool>()) {
        byte(*b ? kTrue : kFalse);
    } else if (const auto *i = v.get<std::int32_t>()) {
        byte(kInt32);
        little<std::uint32_t>(static_cast<std::uint32_t>(*i));
    } else if (const auto *l = v.get<std::int64_t>()) {
        byte(kInt64);
        little<std::uint64_t>(static_cast<std::uint64_t>(*l));
    } else if (const auto *d = v.get<double>()) {
        byte(kFloat64);
        align(8);
        std::uint64_t bits = 0;
        std::memcpy(&bits, d, sizeof bits);
        little<std::uint64_t>(bits);
    } else if (const auto *s = v.get<std::string>()) {
        byte(kString);
        size(s->size());
        raw(s->data(), s->size());
    } else if (const auto *bytes = v.get<Bytes>()) {
        byte(kUint8List);
        size(bytes->size());
        raw(bytes->data(), bytes->size());
    } else if (const auto *list = v.get<ValueList>()) {
        byte(kList);
        size(list->size());
        for (const auto &item : *list)
            value(item);
    } else if (const auto *map = v.get<ValueMap>()) {
        byte(kMap);
        // Counts entries, not values: two entries are written as 2 and followed by four values.
        // They go out in the map's key order, so equal maps built in a different order give the
        // same sequence.
        size(map->size());
        for (const auto &[key, item] : *map) {
            value(key);
            value(item);
        }
    }
}

// Reads forward through a buffer it does not own, which must outlive it. m_pos never passes
// m_size, so remaining() cannot wrap below zero; each read checks it before moving on.
class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos == m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    bool byte(std::uint8_t &out)
    {
        if (remaining() < 1)
            return false;
        out = m_data[m_pos++];
        return true;
    }
    template<typename T> bool little(T &out)
    {
        if (remaining() < sizeof(T))
            return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += sizeof(T);
        out = static_cast<T>(v);
        return true;
    }
    // A size in a wider form than it needs is accepted too: 254, 5, 0 reads as 5.
    bool size(std::size_t &out)
    {
        std::uint8_t first = 0;
        if (!byte(first))
            return false;
        if (first < 254) {
            out = first;
            return true;
        }
        if (first == 254) {
            std::uint16_t n = 0;
            if (!little(n))
                return false;
            out = n;
            return true;
        }
        std::uint32_t n = 0;
        if (!little(n))
            return false;
        out = n;
        return true;
    }
    bool align(std::size_t to)
    {
        // The outer remainder turns a full step into none: at position 10 the padding to 8 is 6,
        // at 16 it is 0 rather than 8. The padding bytes are passed over without a look at their
        // content.
        const std::size_t pad = (to - m_pos % to) % to;
        if (remaining() < pad)
            return false;
        m_pos += pad;
        return true;
    }
    // Hands out a pointer into the message without copying, so it is valid only as long as the
    // message's buffer.
    bool take(std::size_t n, const std::uint8_t *&out)
    {
        if (remaining() < n)
            return false;
        out = m_data + m_pos;
        m_pos += n;
        return true;
    }
    std::optional<Value> value(std::size_t depth);
    // Walks one value as value() reads it, building nothing.
    bool skip(std::size_t depth);

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Builds one value and leaves the position just after it, recursing one level deeper for the
// content of lists and maps. Nothing is returned for an unknown tag, too deep a nesting or input
// that ends early; the position is then of no use and the caller must give up on the message.
std::optional<Value> Reader::value(std::size_t depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    std::uint8_t tag = 0;
    if (!byte(tag))
        return std::nullopt;
    switch (tag) {
    case kNull:
        return Value();
    case kTrue:
        return Value(true);
    case kFalse:
        return Value(false);
    case kInt32: {
        std::uint32_t v = 0;
        if (!little(v))
            return std::nullopt;
        return Value(static_cast<std::int32_t>(v));
    }
    case kInt64: {
        std::uint64_t v = 0;
        if (!little(v))
            return std::nullopt;
        return Value(static_cast<std::int64_t>(v));
    }
    case kFloat64: {
        std::uint64_t bits = 0;
        if (!align(8) || !little(bits))
            return std::nullopt;
        double d = 0;
        // Copies the bit pattern rather than converting the integer's value, mirroring
        // Writer::value.
        std::memcpy(&d, &bits, sizeof d);
        return Value(d);
    }
    case kString:
    case kUint8List: {
        std::size_t n = 0;
        const std::uint8_t *p = nullptr;
        if (!size(n) || !take(n, p))
            return std::nullopt;
        if (tag == kString)
            return Value(std::string(reinterpret_cast<const char *>(p), n));
        // Filled in place (a temporary vector moved in trips GCC 12's
        // -Wfree-nonheap-object).
        Value bytes{Bytes()};
        // The non-const get() allocates the boxed array, so leaving it out for zero bytes keeps an
        // empty value without an allocation.
        if (n > 0)
            bytes.get<Bytes>()->assign(p, p + n);
        return bytes;
    }
    case kList: {
        std::size_t n = 0;
        // Every element takes at least one byte: a count beyond the rest is a lie.
        if (!size(n) || n > remaining())
            return std::nullopt;
        // The message was walked before: the count is true.
        ValueList list;
        // The count check above must come first: it bounds the room reserved by the bytes really
        // left in the message.
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            list.push_back(std::move(*item));
        }
        return Value(std::move(list));
    }
    case kMap: {
        std::size_t n = 0;
        // An entry takes at least two bytes, one for the key and one for the value: with 7 bytes
        // left, at most 3 entries can be true.
        if (!size(n) || n > remaining() / 2)
            return std::nullopt;
        ValueMap map;
        for (std::size_t i = 0; i < n; ++i) {
            auto key = value(depth + 1);
            if (!key)
                return std::nullopt;
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            // A repeated key keeps its last value, so the map can end up with fewer entries than
            // the count said.
            map.insert_or_assign(std::move(*key), std::move(*item));
        }
        return Value(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

// Must accept the same input and move as far as value() does, including the depth limit and the
// alignment of doubles; otherwise the check before decoding would prove something else than what
// is then read.
bool Reader::skip(std::size_t depth)
{
    if (depth > kMaxDepth)
        return false;
    std::uint8_t tag = 0;
    if (!byte(tag))
        return false;
    const std::uint8_t *p = nullptr;
    std::size_t n = 0;
    switch (tag) {
    case kNull:
    case kTrue:
    case kFalse:
        return true;
    case kInt32:
        return take(4, p);
    case kInt64:
        return take(8, p);
    case kFloat64:
        return align(8) && take(8, p);
    case kString:
    case kUint8List:
        return size(n) && take(n, p);
    case kList:
        if (!size(n) || n > remaining())
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!skip(depth + 1))
                return false;
        }
        return true;
    case kMap:
        if (!size(n) || n > remaining() / 2)
            return false;
        // Keys and values alternate and are walked alike. The check above keeps 2 * n within the
        // bytes left, so it cannot overflow.
        for (std::size_t i = 0; i < 2 * n; ++i) {
            if (!skip(depth + 1))
                return false;
        }
        return true;
    default:
        return false;
    }
}

// Whether `count` values from `offset` are well formed and end the message.
bool wellFormed(const std::uint8_t *data, std::size_t size, std::size_t offset, int count)
{
    Reader reader(data, size);
    const std::uint8_t *skipped = nullptr;
    // Stepping over the offset inside the same reader, instead of starting from a later pointer,
    // keeps positions relative to the message start, on which the alignment of doubles depends.
    if (!reader.take(offset, skipped))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!reader.skip(0))
            return false;
    }
    return reader.atEnd();
}

// A null pointer is accepted with size 0, since an empty vector's data() may be null.
bool usable(const std::uint8_t *data, std::size_t size)
{
    return (data != nullptr || size == 0) && size <= kMaxMessageSize;
}

} // namespace

namespace StandardMessageCodec {

Bytes encode(const Value &value)
{
    Bytes out;
    Writer(out).value(value);
    return out;
}

std::optional<Value> decode(const std::uint8_t *data, std::size_t size)
{
    // An empty message holds no value at all, not even null, which takes one byte.
    if (!usable(data, size) || size == 0 || !wellFormed(data, size, 0, 1))
        return std::nullopt;
    Reader reader(data, size);
    auto value = reader.value(0);
    if (!value || !reader.atEnd())
        return std::nullopt;
    return value;
}

} // namespace StandardMessageCodec

namespace StandardMethodCodec {

// Writes the method name and the arguments back to back with no count or envelope. A call of
// "ping" without arguments is 7, 4, the four letters and 0 for null: seven bytes.
Bytes encodeCall(const MethodCall &call)
{
    Bytes out;
    Writer writer(out);
    writer.value(Value(call.method));
    writer.value(call.arguments);
    return out;
}

std::optional<MethodCall> decodeCall(const Bytes &bytes)
{
    // There are two values even when the call has no arguments, because null is written out.
    if (!usable(bytes.data(), bytes.size()) || !wellFormed(bytes.data(), bytes.size(), 0, 2))
        return std::nullopt;
    // A second reader starts again from 0, as the check used up its own. The values must be read
    // in the order in which encodeCall wrote them.
    Reader reader(bytes.data(), bytes.size());
    auto method = reader.value(0);
    if (!method || !method->is<std::string>())
        return std::nullopt;
    auto arguments = reader.value(0);
    if (!arguments || !reader.atEnd())
        return std::nullopt;
    return MethodCall{*method->get<std::string>(), std::move(*arguments)};
}

Bytes encodeSuccess(const Value &result)
{
    Bytes out;
    Writer writer(out);
    // Kind 0 marks success. Even a null result gives the two bytes 0, 0, so it never looks like
    // the empty not-implemented reply.
    writer.byte(0);
    writer.value(result);
    return out;
}

Bytes encodeError(const std::string &code, const std::string &message, const Value &details)
{
    Bytes out;
    Writer writer(out);
    writer.byte(1);
    writer.value(Value(code));
    // An empty message travels as null, and decodeReply turns null back into an empty string. The
    // place is filled either way, so an error envelope has three values.
    writer.value(message.empty() ? Value() : Value(message));
    writer.value(details);
    return out;
}

// Tells the three kinds apart by the first byte, or by its absence for not-implemented. Nothing is
// returned for a malformed reply, so callers can tell that from an empty one.
std::optional<MethodReply> decodeReply(const Bytes &bytes)
{
    if (!usable(bytes.data(), bytes.size()))
        return std::nullopt;
    MethodReply reply;
    if (bytes.empty())
        return reply; // not implemented
    Reader reader(bytes.data(), bytes.size());
    std::uint8_t kind = 0;
    reader.byte(kind);
    // The walk starts after the kind byte and expects one value for a success, three for an error.
    if ((kind != 0 && kind != 1) || !wellFormed(bytes.data(), bytes.size(), 1, kind == 0 ? 1 : 3))
        return std::nullopt;
    if (kind == 0) {
        auto result = reader.value(0);
        if (!result || !reader.atEnd())
            return std::nullopt;
        reply.kind = MethodReply::Kind::Success;
        reply.result = std::move(*result);
        return reply;
    }
    if (kind != 1)
        return std::nullopt;
    auto code = reader.value(0);
    // Each value is read only if the one before it was, so a present details below implies that
    // code and message are present as well.
    auto message = code ? reader.value(0) : std::nullopt;
    auto details = message ? reader.value(0) : std::nullopt;
    // The test of details must stay first: the later ones dereference code and message. The code
    // has to be a string, the message a string or null, and the details may be of any kind.
    if (!details || !reader.atEnd() || !code->is<std::string>()
        || !(message->is<std::string>() || message->isNull()))
        return std::nullopt;
    reply.kind = MethodReply::Kind::Error;
    reply.errorCode = *code->get<std::string>();
    if (const auto *text = message->get<std::string>())
        reply.errorMessage = *text;
    reply.errorDetails = std::move(*details);
    return reply;
}

} // namespace StandardMethodCodec

} // namespace engine
