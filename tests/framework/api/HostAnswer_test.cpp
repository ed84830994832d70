// How host answers are read: text, flag and strict flag, one table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "api/HostAnswer.h"

namespace {

struct AnswerCase {
    const char* label;
    Value answer;
    std::optional<std::string> text;
    bool flag;
    bool strictFlag;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(HostAnswerTest, ConversionTable) {
    const AnswerCase cases[] = {
        {"nothing", Value(), std::nullopt, false, false},
        {"false", Value(false), "false", false, false},
        {"true", Value(true), "true", true, true},
        {"int zero", Value(0), "0", false, false},
        {"int", Value(42), "42", true, false},
        {"negative int", Value(-7), "-7", true, false},
        {"number zero", Value(0.0), "0", false, false},
        {"negative zero", Value(-0.0), "0", false, false},
        {"whole number", Value(3.0), "3", true, false},
        {"large whole number", Value(1e15), "1000000000000000", true, false},
        {"fraction", Value(2.5), "2.5", true, false},
        {"tenth", Value(0.1), "0.1", true, false},
        {"not a number", Value(NaN), "NaN", false, false},
        {"infinity", Value(std::numeric_limits<double>::infinity()), "Infinity", true, false},
        {"empty text", Value(""), "", false, false},
        {"text zero", Value("0"), "0", true, false},
        {"text false", Value("false"), "false", true, false},
        {"text true", Value("true"), "true", true, false},
        {"empty list", Value::list(), std::nullopt, true, false},
        {"empty record", Value::record(), std::nullopt, true, false},
        {"bytes", Value(Bytes{}), std::nullopt, true, false},
        {"callable", Value(Callback::make([] {})), std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(HostAnswer::asText(c.answer), c.text);
        EXPECT_EQ(HostAnswer::asFlag(c.answer), c.flag);
        EXPECT_EQ(HostAnswer::asStrictFlag(c.answer), c.strictFlag);
    }
}
