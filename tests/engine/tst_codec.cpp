// The standard codecs: every value kind survives a round trip, and malformed
// or hostile bytes are refused without reading past the input.
#include "engine/channels.h"
#include "engine/codec.h"

#include <QTest>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Tests the standard message and method codecs in three ways: values are encoded and decoded back,
// hand-written broken bytes must be refused, and the memory a decode takes is measured or capped.
// Most decoding of plain messages goes through decodeExact, which gives the decoder a buffer with
// no spare room behind it. AddressSpaceLimit and heapInUse serve the two memory tests. Both depend
// on whether AddressSanitizer is on, which is worked out first, as compilers announce it in
// different ways.
#define ZIVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check sits in an #if of its own because a compiler without __has_feature could not parse the
// call, even behind a defined() test on the same line.
#define ZIVRA_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ZIVRA_ADDRESS_SANITIZER
// The sanitizer's own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

using namespace engine;

// Lets QTest::addColumn and QFETCH carry these types in test rows. The macro has to stand at
// global scope, ahead of the first use.
Q_DECLARE_METATYPE(engine::Value)
Q_DECLARE_METATYPE(engine::Bytes)

namespace {

// Mixes key kinds (string, int32 and null) with a map and a list nested inside, so that one value
// leads the decoder through many of its paths. Both the round trip and the truncation test use it.
Value sampleMap()
{
    ValueMap nested{{Value("inner"), Value(ValueList{Value(1), Value(2.5)})}};
    return ValueMap{{Value("a"), Value(std::int32_t(1))},
                    {Value(std::int32_t(7)), Value("seven")},
                    {Value("map"), Value(std::move(nested))},
                    {Value(), Value(true)}};
}

// A heap copy of exactly the given bytes, so a read past the end is seen by
// the sanitizers.
std::optional<Value> decodeExact(const Bytes &bytes)
{
    // Empty input still gets a one-byte block, while the size handed to the decoder stays 0.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return StandardMessageCodec::decode(copy.get(), bytes.size());
}

// Lowers the process's address-space limit to what it uses now plus a
// margin, and restores it.
class AddressSpaceLimit
{
public:
    // The margin comes on top of what is in use at this moment. If reading or setting the limit
    // fails, m_ok stays false and the process runs on with its old limit.
    explicit AddressSpaceLimit(std::size_t margin)
    {
        m_ok = getrlimit(RLIMIT_AS, &m_saved) == 0;
        if (!m_ok)
            return;
        rlimit lowered = m_saved;
        // Only the soft limit is lowered, and never set above the hard one. A process may raise
        // its soft limit back up to the hard limit without privileges, which is what lets the
        // destructor undo this.
        lowered.rlim_cur = std::min<rlim_t>(m_saved.rlim_max, usedBytes() + margin);
        m_ok = setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_ok)
            setrlimit(RLIMIT_AS, &m_saved);
    }

private:
    // The first number in statm is the total program size in pages, the quantity RLIMIT_AS
    // restricts. If the file cannot be read, pages stays 0 and the limit becomes the margin alone.
    static rlim_t usedBytes()
    {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        return pages * rlim_t(sysconf(_SC_PAGESIZE));
    }
    rlimit m_saved{};
    bool m_ok = false;
};

// Bytes the heap holds for the program now.
std::size_t heapInUse()
{
#ifdef ZIVRA_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    // Both figures are needed: uordblks counts blocks handed out from the heap arenas, while
    // hblkhd counts large blocks that malloc maps separately, as it does with a list of many
    // megabytes.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

// A slot whose name ends in _data fills a table, and QTest runs the slot of the same name once for
// each row.
class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("null") << Value();
        QTest::newRow("true") << Value(true);
        QTest::newRow("false") << Value(false);
        QTest::newRow("int32 min") << Value(std::numeric_limits<std::int32_t>::min());
        QTest::newRow("int32 -1") << Value(std::int32_t(-1));
        QTest::newRow("int64 max") << Value(std::numeric_limits<std::int64_t>::max());
        QTest::newRow("int64 negative") << Value(std::int64_t(-5000000000LL));
        QTest::newRow("double") << Value(3.14159);
        QTest::newRow("double negative zero") << Value(-0.0);
        QTest::newRow("double infinity") << Value(std::numeric_limits<double>::infinity());
        QTest::newRow("empty string") << Value(std::string());
        QTest::newRow("utf8 string") << Value("زيفرا zivralite://x?y=1");
        // The length is given explicitly, as building from the literal alone would stop at the NUL
        // and test just "a".
        QTest::newRow("string with NUL") << Value(std::string("a\0b", 3));
        // The four lengths from here sit on the edges of the size encoding: 253 is the last that
        // fits in a single byte, 254 the first that needs the marker 254 and two bytes, 65535 the
        // last of that form, and 65536 the first with the marker 255 and four bytes.
        QTest::newRow("string of 253") << Value(std::string(253, 'x'));
        QTest::newRow("string of 254") << Value(std::string(254, 'x'));
        QTest::newRow("string of 65535") << Value(std::string(65535, 'y'));
        QTest::newRow("string of 65536") << Value(std::string(65536, 'z'));
        QTest::newRow("bytes") << Value(Bytes{0, 1, 2, 255});
        QTest::newRow("empty list") << Value(ValueList{});
        QTest::newRow("mixed list") << Value(ValueList{Value(), Value(false), Value(1.5), Value("x"), Value(Bytes{9})});
        QTest::newRow("empty map") << Value(ValueMap{});
        QTest::newRow("nested map") << sampleMap();
        // A double after an odd number of bytes needs padding to stay aligned.
        QTest::newRow("aligned double in list") << Value(ValueList{Value(true), Value(2.0), Value("ab"), Value(-1.0)});
    }

    void roundTrip()
    {
        QFETCH(Value, value);
        const Bytes encoded = StandardMessageCodec::encode(value);
        const auto decoded = decodeExact(encoded);
        QVERIFY(decoded.has_value());
        QVERIFY(*decoded == value);
        // Also compares which kind the value holds, so that an int32 -1 must come back as an int32
        // and not as a wider number.
        QCOMPARE(decoded->index(), value.index());
    }

    // The round trip cannot catch a lost sign, because -0.0 == 0.0 is true for doubles; the sign
    // bit has to be looked at directly.
    void negativeZeroKeepsItsSign()
    {
        const auto decoded = StandardMessageCodec::decode(StandardMessageCodec::encode(Value(-0.0)));
        QVERIFY(decoded && decoded->is<double>());
        QVERIFY(std::signbit(*decoded->get<double>()));
    }

    void everyTruncationIsRefused()
    {
        // Cutting a valid message anywhere must fail cleanly, never over-read.
        const Bytes encoded = StandardMessageCodec::encode(sampleMap());
        // Runs from the empty prefix up to one byte short of the whole message, which is the only
        // length that may decode.
        for (std::size_t size = 0; size < encoded.size(); ++size) {
            const Bytes cut(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(size));
            QVERIFY2(!decodeExact(cut).has_value(), qPrintable(QStringLiteral("prefix of %1 bytes").arg(size)));
        }
    }

    void malformed_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("unknown type") << Bytes{99};
        QTest::newRow("typed list kind not supported") << Bytes{9, 0};
        QTest::newRow("int32 short") << Bytes{3, 1, 2};
        QTest::newRow("int64 short") << Bytes{4, 1, 2, 3, 4};
        QTest::newRow("double without padding") << Bytes{6, 0, 0};
        // The size byte claims 5 and two bytes follow. The decoder has to compare the claim with
        // what is left before it copies.
        QTest::newRow("string longer than data") << Bytes{7, 5, 'a', 'b'};
        QTest::newRow("string size 254 form short") << Bytes{7, 254, 0x10};
        QTest::newRow("string size 4 GiB") << Bytes{7, 255, 0xff, 0xff, 0xff, 0xff, 'a'};
        QTest::newRow("bytes longer than data") << Bytes{8, 3, 1};
        QTest::newRow("list count larger than data") << Bytes{12, 200, 0};
        QTest::newRow("list huge count") << Bytes{12, 255, 0xff, 0xff, 0xff, 0x7f};
        // One entry is announced and its key, a null, is present, but the input ends where the
        // value should start.
        QTest::newRow("map missing value") << Bytes{13, 1, 0};
        // The count is stored lowest byte first, so 0, 0, 0, 1 means 16777216 entries, with two
        // bytes left to hold them.
        QTest::newRow("map huge count") << Bytes{13, 255, 0, 0, 0, 1, 0, 0};
        QTest::newRow("trailing bytes") << Bytes{0, 0};
        // The first element is a valid null and the second has an unknown tag: a failure partway
        // through must refuse the whole list, not return the part already read.
        QTest::newRow("list with bad element") << Bytes{12, 2, 0, 77};
    }

    void malformed()
    {
        QFETCH(Bytes, bytes);
        QVERIFY(!decodeExact(bytes).has_value());
    }

    void nestingIsLimited()
    {
        // 10000 nested one-element lists: refused, without exhausting the stack.
        Bytes deep;
        for (int i = 0; i < 10000; ++i) {
            // Each level costs two bytes, a list tag and a count of 1, so 10000 levels fit in
            // 20001 bytes with the closing null. Small input can thus ask for very deep recursion.
            deep.push_back(12);
            deep.push_back(1);
        }
        deep.push_back(0);
        QVERIFY(!decodeExact(deep).has_value());

        Bytes shallow;
        // The limit must still leave room for ordinary data: 32 levels have to decode.
        for (int i = 0; i < 32; ++i) {
            shallow.push_back(12);
            shallow.push_back(1);
        }
        shallow.push_back(0);
        QVERIFY(decodeExact(shallow).has_value());
    }

    void countsAreNotTrustedForMemory()
    {
#ifdef ZIVRA_ADDRESS_SANITIZER
        QSKIP("the sanitizer's shadow memory does not fit under an address-space limit");
#endif
        // 16 MiB of 64 nested lists, each claiming as many elements as bytes
        // are left: refused, with memory for what was read, not for what
        // was claimed. A map nested the same way after it.
        const std::size_t total = 16u * 1024u * 1024u;
        // Address space is lent lazily, so reserving for a claim would go
        // unnoticed with room to spare: the decoder gets 2 GiB at most.
        AddressSpaceLimit limit(2048u * 1024u * 1024u);
        for (const std::uint8_t tag : {std::uint8_t(12), std::uint8_t(13)}) {
            Bytes bomb;
            bomb.reserve(total);
            for (int level = 0; level < 64; ++level) {
                // The 6 is the header about to be written: tag, marker 255 and four count bytes.
                // The first level claims 16777210 and the second 16777204, each exactly the bytes
                // that follow its header, so comparing the count with the remaining input does not
                // expose the claim.
                const auto claim = static_cast<std::uint32_t>(total - bomb.size() - 6);
                bomb.push_back(tag);
                bomb.push_back(255);
                for (int i = 0; i < 4; ++i)
                    bomb.push_back(std::uint8_t(claim >> (8 * i)));
            }
            // Filler that is no value: the innermost list fails at its first element.
            bomb.resize(total, 0xFF);
            QVERIFY(!decodeExact(bomb).has_value());
        }

        // A true count is still read in full.
        Bytes many{12, 255};
        const std::uint32_t count = 100000;
        for (int i = 0; i < 4; ++i)
            many.push_back(std::uint8_t(count >> (8 * i)));
        // Each added zero byte is one null element, so the 100000 announced are really there. A
        // decoder that avoids reserving for claims must still grow to the full count.
        many.resize(many.size() + count, 0);
        const auto value = decodeExact(many);
        QVERIFY(value.has_value());
        QVERIFY(value->get<ValueList>());
        QCOMPARE(value->get<ValueList>()->size(), std::size_t(count));
    }

    // The largest flat list a channel takes, nulls only (one byte each),
    // decodes into 16 bytes an element: the list's exact room, each value
    // two words whatever kinds a value can hold.
    void flatListIsCompact()
    {
        // The header takes 6 bytes and each null takes one, which makes the message exactly as
        // long as the limit.
        const std::size_t count = kMaxChannelMessageSize - 6;
        Bytes flat{12, 255};
        for (int i = 0; i < 4; ++i)
            flat.push_back(std::uint8_t(count >> (8 * i)));
        flat.resize(kMaxChannelMessageSize, 0);
        // Taken once the input is already allocated, and compared while the decoded value is still
        // alive, so the difference is what the value itself occupies.
        const std::size_t before = heapInUse();
        const auto value = StandardMessageCodec::decode(flat);
        const std::size_t used = heapInUse() - before;
        QVERIFY(value && value->get<ValueList>());
        QCOMPARE(value->get<ValueList>()->size(), count);
        // The 4096 bytes allow for costs that do not grow with the count, such as allocator
        // rounding. A list left with spare capacity from growing would go well past this.
        QVERIFY2(used <= 16 * count + 4096, qPrintable(QString::number(double(used) / double(count)) + " bytes an element"));
    }

    void nullPointerWithSizeIsRefused()
    {
        QVERIFY(!StandardMessageCodec::decode(nullptr, 4).has_value());
    }

    void methodCallRoundTrip()
    {
        const MethodCall call{"onPaymentCompleted", ValueMap{{Value("a"), Value("1")}}};
        const auto decoded = StandardMethodCodec::decodeCall(StandardMethodCodec::encodeCall(call));
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->method, call.method);
        QVERIFY(decoded->arguments == call.arguments);
    }

    void malformedCalls_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("empty") << Bytes{};
        // A complete int32 followed by a complete null: both parts are readable, and only the kind
        // of the first is wrong for a method name.
        QTest::newRow("method not a string") << Bytes{3, 1, 0, 0, 0, 0};
        QTest::newRow("arguments missing") << Bytes{7, 1, 'x'};
        // The method "x" and null arguments are complete, so the last byte belongs to nothing; a
        // call must use up its input.
        QTest::newRow("trailing byte") << Bytes{7, 1, 'x', 0, 0};
    }

    void malformedCalls()
    {
        QFETCH(Bytes, bytes);
        QVERIFY(!StandardMethodCodec::decodeCall(bytes).has_value());
    }

    void replies()
    {
        const auto success = StandardMethodCodec::decodeReply(StandardMethodCodec::encodeSuccess(Value("ok")));
        QVERIFY(success && success->kind == MethodReply::Kind::Success);
        QVERIFY(success->result == Value("ok"));

        const auto error = StandardMethodCodec::decodeReply(
            StandardMethodCodec::encodeError("E1", "went wrong", Value(std::int32_t(3))));
        QVERIFY(error && error->kind == MethodReply::Kind::Error);
        QCOMPARE(error->errorCode, std::string("E1"));
        QCOMPARE(error->errorMessage, std::string("went wrong"));
        QVERIFY(error->errorDetails == Value(std::int32_t(3)));

        // An empty reply is valid and means that nobody handled the call. It matches the empty
        // answer the messenger gives when no handler is set.
        const auto notImplemented = StandardMethodCodec::decodeReply({});
        QVERIFY(notImplemented && notImplemented->kind == MethodReply::Kind::NotImplemented);
    }

    void malformedReplies_data()
    {
        QTest::addColumn<Bytes>("bytes");
        // The first byte says what the reply is, 0 for success and 1 for an error, so 2 is refused
        // although a valid null follows.
        QTest::newRow("unknown envelope") << Bytes{2, 0};
        QTest::newRow("success without value") << Bytes{0};
        QTest::newRow("error code not a string") << Bytes{1, 0, 0, 0};
        // Code "E", then an int32 as the message, then null details: everything is present and
        // readable, so only the check on the message's kind can refuse it.
        QTest::newRow("error message a number") << Bytes{1, 7, 1, 'E', 3, 1, 0, 0, 0, 0};
        // Here the null after the code is taken as the message, which leaves nothing for the
        // details; they must be present even when they are null.
        QTest::newRow("error without details") << Bytes{1, 7, 1, 'E', 0};
        QTest::newRow("success with trailing bytes") << Bytes{0, 0, 0};
    }

    void malformedReplies()
    {
        QFETCH(Bytes, bytes);
        QVERIFY(!StandardMethodCodec::decodeReply(bytes).has_value());
    }
};

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestCodec)
#include "tst_codec.moc"
