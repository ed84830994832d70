#include "api/HostAnswer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Whole numbers below 1e21 read as plain digits, the way the game's texts expect them.
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        if (d == 0) return "0";  // also for -0
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    auto result = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, result.ptr);
}

}  // namespace

namespace HostAnswer {

bool isScalar(const Value& answer) {
    return answer.isNull() || answer.isBool() || answer.isNumber() || answer.isText();
}

std::optional<std::string> asText(const Value& answer) {
    switch (answer.type()) {
        case Value::Type::Text:
            return answer.asText();
        case Value::Type::Boolean:
            return answer.asBool() ? "true" : "false";
        case Value::Type::Int:
            return std::to_string(answer.asInt());
        case Value::Type::Number:
            return numberText(answer.asNumber());
        default:
            return std::nullopt;
    }
}

bool asFlag(const Value& answer) {
    switch (answer.type()) {
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return answer.asBool();
        case Value::Type::Int:
            return answer.asInt() != 0;
        case Value::Type::Number: {
            double d = answer.asNumber();
            return d != 0 && !std::isnan(d);
        }
        case Value::Type::Text:
            return !answer.asText().empty();
        default:
            return true;  // bytes, lists, records and callables are objects, so they count as true
    }
}

bool asStrictFlag(const Value& answer) {
    return answer.isBool() && answer.asBool();
}

}  // namespace HostAnswer
