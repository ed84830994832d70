#include "data/StoreFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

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
    EXPECT_TRUE(StoreFormat::decode(StoreFormat::encode(7)).isInt());
}

TEST(StoreFormat, RefusesWhatIsNotPlainData) {
    EXPECT_THROW(StoreFormat::encode(Value::record({{"f", Callback::make([] {})}})), StoreFormatError);
    Value deep;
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
    for (int i = 0; i <= StoreFormat::MAX_DEPTH + 1; ++i) deep.insert(deep.end(), {'l', 1, 0, 0, 0});
    deep.push_back('n');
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
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes flipped = file;
        flipped[i] ^= 0x10;
        EXPECT_THROW(StoreFormat::decodeFile(flipped), StoreFormatError) << "byte " << i;
    }
    EXPECT_THROW(StoreFormat::decodeFile(Bytes(file.begin(), file.end() - 3)), StoreFormatError);
}
