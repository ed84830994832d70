/*
 * Pins down the binary form of stored values from both sides: what encode writes must decode to an
 * equal value, and malformed or oversized input must end in StoreFormatError. Most bad inputs are
 * built byte by byte, so they also document the layout: a kind letter, then for lists, records and
 * texts a four-byte count, lowest byte first. The file form adds a header in front and a checksum
 * behind, which the damage test exercises.
 */
#include "data/StoreFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Mixes the awkward cases: an integer too large for 32 bits, a fraction with no exact binary form,
// text outside ASCII, raw bytes including 0 and 255, and empty containers inside a list.
Value sample() {
    return Value::record({{"flag", true},
                          {"off", false},
                          {"nothing", nullptr},
                          {"count", -(std::int64_t(1) << 40)},
                          {"ratio", 0.1},
                          {"name", "提示"},
                          {"raw", Bytes{0, 255, 7}},
                          {"items", Value::list({1, "two", Value::list({}), Value::record({})})}});
}

Bytes withTail(Bytes b, std::initializer_list<std::uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
}

}  // namespace

TEST(StoreFormat, EveryKindComesBackAsWritten) {
    EXPECT_EQ(StoreFormat::decode(StoreFormat::encode(sample())), sample());
    EXPECT_EQ(StoreFormat::decodeFile(StoreFormat::encodeFile(sample())), sample());
    Value inf = StoreFormat::decode(StoreFormat::encode(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(inf.isDouble() && std::isinf(inf.asNumber()));
    // A whole number must come back as an int, not as a double of equal value.
    EXPECT_TRUE(StoreFormat::decode(StoreFormat::encode(7)).isInt());
}

TEST(StoreFormat, RefusesWhatIsNotPlainData) {
    EXPECT_THROW(StoreFormat::encode(Value::record({{"f", Callback::make([] {})}})), StoreFormatError);
    Value deep;
    // Runs MAX_DEPTH + 2 times, leaving a null inside that many nested lists, which is past the
    // limit.
    for (int i = 0; i <= StoreFormat::MAX_DEPTH + 1; ++i) deep = Value::list({deep});
    EXPECT_THROW(StoreFormat::encode(deep), StoreFormatError);
}

TEST(StoreFormat, MalformedDataIsRejected) {
    Bytes good = StoreFormat::encode(sample());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes deep;
    // Each pass appends the header of a one-item list, so every list holds the next and the final
    // 'n' is the innermost null. This reaches the depth limit in decode without help from encode,
    // which refuses such a value itself.
    for (int i = 0; i <= StoreFormat::MAX_DEPTH + 1; ++i) deep.insert(deep.end(), {'l', 1, 0, 0, 0});
    deep.push_back('n');
    // Each entry breaks one rule. The list claims 4294967295 items with one byte left, so the
    // count has to be checked against the remaining input. The record announces two entries, and
    // both have the one-byte key "k", first with null and then with true.
    const Case cases[] = {
        {"empty", {}},
        {"unknown kind", {'x'}},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"bytes after the end", withTail(good, {'n'})},
        {"list claiming more items than bytes", {'l', 0xff, 0xff, 0xff, 0xff, 'n'}},
        {"text claiming more than it holds", {'s', 9, 0, 0, 0, 'a'}},
        {"int cut short", {'i', 1, 2, 3}},
        {"key appearing twice", {'r', 2, 0, 0, 0, 1, 0, 0, 0, 'k', 'n', 1, 0, 0, 0, 'k', 't'}},
        {"nested too deeply", deep},
    };
    for (const auto& c : cases) EXPECT_THROW(StoreFormat::decode(c.bytes), StoreFormatError) << c.what;
}

TEST(StoreFormat, ADamagedFileIsRecognised) {
    Bytes file = StoreFormat::encodeFile(Value::record({{"k", "value"}}));
    // Flips one bit in each byte in turn, so damage to the header, the body and the checksum must
    // all be noticed.
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes flipped = file;
        flipped[i] ^= 0x10;
        EXPECT_THROW(StoreFormat::decodeFile(flipped), StoreFormatError) << "byte " << i;
    }
    EXPECT_THROW(StoreFormat::decodeFile(Bytes(file.begin(), file.end() - 3)), StoreFormatError);
}

namespace {

// One list of n nulls, each null a single byte.
Bytes listOfNulls(std::size_t n) {
    // One kind byte and four count bytes come before the nulls. For n = 258 the count bytes are 2,
    // 1, 0, 0.
    Bytes b(5 + n, 'n');
    b[0] = 'l';
    for (int i = 0; i < 4; ++i) b[1 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    return b;
}

}  // namespace

TEST(StoreFormat, TheNumberOfValuesIsCappedBothWays) {
    const std::size_t most = StoreFormat::MAX_VALUES - 1;  // the list itself is a value too
    EXPECT_EQ(StoreFormat::decode(listOfNulls(most)).asList().size(), most);
    EXPECT_THROW(StoreFormat::decode(listOfNulls(most + 1)), StoreFormatError);
    EXPECT_THROW(StoreFormat::encode(Value(ValueList(most + 1))), StoreFormatError);
    EXPECT_EQ(StoreFormat::encode(Value(ValueList(most))), listOfNulls(most));

    // A sound store file as large as a store file may be, of nothing but nulls.
    Bytes file{'T', 'L', 'M', 'S', 1};
    // Leaves room for the 5 header bytes already in file, the list's own 5 bytes and the 8
    // checksum bytes, so the total lands exactly on MAX_FILE_BYTES.
    const std::size_t nulls = StoreFormat::MAX_FILE_BYTES - file.size() - 5 - 8;
    Bytes body = listOfNulls(nulls);
    file.insert(file.end(), body.begin(), body.end());
    std::uint64_t h = 1469598103934665603ull;  // the file's checksum, FNV-1a
    for (std::uint8_t byte : file) h = (h ^ byte) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) file.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    ASSERT_EQ(file.size(), StoreFormat::MAX_FILE_BYTES);
    try {
        StoreFormat::decodeFile(file);
        FAIL() << "decoded";
    } catch (const StoreFormatError& e) {
        // Damage raises the same exception type, so the message is what shows that the cap on
        // values refused the file.
        EXPECT_NE(std::string(e.what()).find("too many values"), std::string::npos) << e.what();
    }
}
