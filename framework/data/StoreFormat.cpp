/*
 * Turns a Value into tagged bytes and back. encodeInto walks the value recursively, writing a tag
 * and then the content; Reader mirrors it and checks sizes against the bytes left before using
 * them. The file forms add a 5-byte header in front and a checksum behind. Both directions hold
 * depth and number of values to the same limits, so a change to one side needs the same change in
 * the other.
 */
#include "data/StoreFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// These letters are the on-disk form: changing one makes values already stored unreadable or read
// as another kind.
enum Tag : std::uint8_t {
    NULL_TAG = 'n',
    TRUE_TAG = 't',
    FALSE_TAG = 'f',
    INT_TAG = 'i',
    NUMBER_TAG = 'd',
    TEXT_TAG = 's',
    BYTES_TAG = 'b',
    LIST_TAG = 'l',
    RECORD_TAG = 'r',
};

constexpr std::uint8_t FILE_MARK[4] = {'T', 'L', 'M', 'S'};
// decodeFile refuses every other number, so raising this shuts out the files already written.
constexpr std::uint8_t FILE_VERSION = 1;
constexpr std::size_t CHECKSUM_BYTES = 8;

// FNV-1a: enough to tell a damaged file from a sound one (tampering is the encrypted store's job).
std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

void putU32(Bytes& out, std::size_t n) {
    // Only four bytes are written, so a larger size would lose its top bits: 0x100000001 would be
    // stored as 1.
    if (n > 0xffffffffu) throw StoreFormatError("value too large to store");
    // Low byte first whatever the machine: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
}

void putU64(Bytes& out, std::uint64_t n) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
}

void putBlob(Bytes& out, const void* data, std::size_t size) {
    putU32(out, size);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

// depth is 0 for the outermost value, so 32 further levels fit inside it. values is one counter
// handed through the whole recursion, which makes its limit a total and not one per list.
void encodeInto(Bytes& out, const Value& v, int depth, std::size_t& values) {
    if (depth > StoreFormat::MAX_DEPTH) throw StoreFormatError("value nested too deeply to store");
    if (++values > StoreFormat::MAX_VALUES) throw StoreFormatError("too many values to store");
    switch (v.type()) {
        case Value::Type::Null:
            out.push_back(NULL_TAG);
            break;
        case Value::Type::Boolean:
            out.push_back(v.asBool() ? TRUE_TAG : FALSE_TAG);
            break;
        case Value::Type::Int:
            out.push_back(INT_TAG);
            // The cast keeps the bit pattern and the reader casts back, so -1 travels as eight FF
            // bytes.
            putU64(out, static_cast<std::uint64_t>(v.asInt()));
            break;
        case Value::Type::Number: {
            out.push_back(NUMBER_TAG);
            double d = v.asNumber();
            std::uint64_t bits;
            // Copies the bits instead of formatting the number, so 0.1 and -0.0 come back exactly.
            std::memcpy(&bits, &d, sizeof bits);
            putU64(out, bits);
            break;
        }
        case Value::Type::Text:
            out.push_back(TEXT_TAG);
            putBlob(out, v.asText().data(), v.asText().size());
            break;
        case Value::Type::ByteArray:
            out.push_back(BYTES_TAG);
            putBlob(out, v.asBytes().data(), v.asBytes().size());
            break;
        case Value::Type::List:
            out.push_back(LIST_TAG);
            // The count goes first so the reader knows when to stop: a list of true and null takes
            // 1 + 4 + 1 + 1 = 7 bytes.
            putU32(out, v.asList().size());
            for (const auto& item : v.asList()) encodeInto(out, item, depth + 1, values);
            break;
        case Value::Type::Record:
            out.push_back(RECORD_TAG);
            putU32(out, v.asRecord().size());
            for (const auto& [key, item] : v.asRecord()) {
                // A key is written without a tag and does not count towards values.
                putBlob(out, key.data(), key.size());
                encodeInto(out, item, depth + 1, values);
            }
            break;
        case Value::Type::Callable:
            throw StoreFormatError("a callable cannot be stored");
    }
}

// Walks over bytes it does not own, so they must outlive it. p_ and left_ describe the unread part
// and move together in skip, which checks nothing itself: need or length has to come first.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    Value value(int depth) {
        if (depth > StoreFormat::MAX_DEPTH) fail("nested too deeply");
        if (++values_ > StoreFormat::MAX_VALUES) fail("holds too many values");
        switch (byte()) {
            case NULL_TAG:
                return Value();
            case TRUE_TAG:
                return Value(true);
            case FALSE_TAG:
                return Value(false);
            case INT_TAG:
                return Value(static_cast<std::int64_t>(u64()));
            case NUMBER_TAG: {
                std::uint64_t bits = u64();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return Value(d);
            }
            case TEXT_TAG:
                return Value(text());
            case BYTES_TAG: {
                std::size_t n = length(1);
                Bytes b(p_, p_ + n);
                skip(n);
                return Value(std::move(b));
            }
            case LIST_TAG: {
                // Every item takes at least one byte, so the count cannot outrun the data; the
                // room made is no more than the values still allowed.
                std::size_t n = length(1);
                ValueList items;
                // values_ is at most MAX_VALUES here, so the subtraction cannot wrap. In an
                // outermost list it is 1, which caps the room at 65536 items.
                items.reserve(std::min(n, StoreFormat::MAX_VALUES - values_ + 1));
                for (std::size_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
                return Value(std::move(items));
            }
            case RECORD_TAG: {
                std::size_t n = length(5);  // a key length and a tag at least
                ValueRecord fields;
                for (std::size_t i = 0; i < n; ++i) {
                    std::string key = text();
                    Value item = value(depth + 1);
                    // encodeInto writes each key of a record once, so a repeat marks malformed
                    // data.
                    if (!fields.emplace(std::move(key), std::move(item)).second) fail("a key appears twice");
                }
                return Value(std::move(fields));
            }
            default:
                fail("unknown kind of value");
        }
    }

    std::size_t left() const { return left_; }

  private:
    [[noreturn]] static void fail(const char* why) {
        throw StoreFormatError(std::string("stored data ") + why);
    }
    void need(std::size_t n) const {
        if (n > left_) fail("ends early");
    }
    void skip(std::size_t n) {
        p_ += n;
        left_ -= n;
    }
    std::uint8_t byte() {
        need(1);
        std::uint8_t b = *p_;
        skip(1);
        return b;
    }
    std::uint64_t u64() {
        need(8);
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i) n |= std::uint64_t(p_[i]) << (8 * i);
        skip(8);
        return n;
    }
    // A count or size, which must fit in what is left given the least bytes per element.
    std::size_t length(std::size_t minBytesEach) {
        need(4);
        std::size_t n = 0;
        for (int i = 0; i < 4; ++i) n |= std::size_t(p_[i]) << (8 * i);
        skip(4);
        // Dividing avoids a product that could overflow: with 12 bytes left and 5 per element, a
        // count of 2 passes and 3 fails.
        if (n > left_ / minBytesEach) fail("claims more than it holds");
        return n;
    }
    std::string text() {
        std::size_t n = length(1);
        std::string s(reinterpret_cast<const char*>(p_), n);
        skip(n);
        return s;
    }
    const std::uint8_t* p_;
    std::size_t left_;
    std::size_t values_ = 0;
};

}  // namespace

Bytes StoreFormat::encode(const Value& value) {
    Bytes out;
    std::size_t values = 0;
    encodeInto(out, value, 0, values);
    return out;
}

Value StoreFormat::decode(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    Value v = r.value(0);
    if (r.left() != 0) throw StoreFormatError("stored data has bytes after its end");
    return v;
}

Bytes StoreFormat::encodeFile(const Value& value) {
    Bytes out(FILE_MARK, FILE_MARK + 4);
    out.push_back(FILE_VERSION);
    std::size_t values = 0;
    encodeInto(out, value, 0, values);
    // Counts the checksum still to come and uses the limit of decodeFile, so a file written here
    // is not refused for its size later.
    if (out.size() + CHECKSUM_BYTES > MAX_FILE_BYTES) throw StoreFormatError("store too large");
    // Covers the mark and version as well as the value.
    putU64(out, checksum(out.data(), out.size()));
    return out;
}

Value StoreFormat::decodeFile(const std::uint8_t* data, std::size_t size) {
    if (size > MAX_FILE_BYTES) throw StoreFormatError("store file too large");
    // The smallest file is 14 bytes: 5 of header, a one-byte value such as null, and 8 of
    // checksum. Testing the size first keeps the reads below within the data.
    if (size < 5 + 1 + CHECKSUM_BYTES || std::memcmp(data, FILE_MARK, 4) != 0)
        throw StoreFormatError("not a store file");
    if (data[4] != FILE_VERSION) throw StoreFormatError("store file of an unknown version");
    // In that 14-byte file body is 6, so the value is the single byte at offset 5.
    std::size_t body = size - CHECKSUM_BYTES;
    std::uint64_t stored = 0;
    for (std::size_t i = 0; i < CHECKSUM_BYTES; ++i) stored |= std::uint64_t(data[body + i]) << (8 * i);
    if (stored != checksum(data, body)) throw StoreFormatError("store file is damaged");
    return decode(data + 5, body - 5);
}
