/*
 * Turns parsed JSON into the bridge's values and back by two recursive walks that carry their
 * depth along. The public functions start each walk at depth 0. Reading is strict and raises when
 * a document goes too deep, while writing puts a short text in place of what it can't express, so
 * a log line still comes out.
 */
#include "host/JsonValue.h"

#include <stdexcept>
#include <string>

namespace {

// The outermost value has depth 0, so a number inside 32 nested arrays sits at depth 32 and
// passes; one more array around it puts it at 33, over the limit.
constexpr int MAX_DEPTH = 32;

Value fromJson(const nlohmann::json& j, int depth) {
    if (depth > MAX_DEPTH) throw std::runtime_error("JSON nested too deeply");
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return Value(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_float:
            return Value(j.get<double>());
        case nlohmann::json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            ValueList list;
            for (const auto& item : j) list.push_back(fromJson(item, depth + 1));
            return Value(std::move(list));
        }
        case nlohmann::json::value_t::object: {
            ValueRecord record;
            for (const auto& [key, item] : j.items()) record.emplace(key, fromJson(item, depth + 1));
            return Value(std::move(record));
        }
        // JSON null ends here, and so does any other kind without a case above, such as binary.
        default:
            return Value();
    }
}

nlohmann::json toJson(const Value& v, int depth) {
    // Cuts off only the branch that is too deep; its shallower neighbours are still written in
    // full.
    if (depth > MAX_DEPTH) return "<too deep>";
    switch (v.type()) {
        case Value::Type::Boolean:
            return v.asBool();
        case Value::Type::Int:
            return v.asInt();
        case Value::Type::Number:
            return v.asNumber();
        case Value::Type::Text:
            return v.asText();
        case Value::Type::ByteArray:
            return "<" + std::to_string(v.asBytes().size()) + " bytes>";
        case Value::Type::List: {
            auto array = nlohmann::json::array();
            for (const auto& item : v.asList()) array.push_back(toJson(item, depth + 1));
            return array;
        }
        case Value::Type::Record: {
            auto object = nlohmann::json::object();
            for (const auto& [key, item] : v.asRecord()) object[key] = toJson(item, depth + 1);
            return object;
        }
        default:
            return nullptr;
    }
}

}  // namespace

Value valueFromJson(const nlohmann::json& json) {
    return fromJson(json, 0);
}

nlohmann::json jsonFromValue(const Value& value) {
    return toJson(value, 0);
}
