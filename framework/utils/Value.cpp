/*
 * Implements the dynamic value and the call through a callable handle. Each typed read checks the
 * kind first and raises through wrongType, while the lookups answer null, false or 0 instead.
 * Every change to a record or list goes through mutableRecord or mutableList, which separate a
 * shared body before it is touched. Code that changes a body by another way would alter other
 * copies too.
 */
#include "utils/Value.h"

#include <cmath>
#include <cstdio>

Value Callback::operator()(const ValueList& args) const {
    if (!fn_) return Value();
    return (*fn_)(args);
}

Value Callback::operator()() const {
    return (*this)(ValueList{});
}

// These names end up in error messages: asInt on a text raises "value is text, not int".
const char* Value::typeName(Type t) {
    switch (t) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return "Boolean";
        case Type::Int:
            return "int";
        case Type::Number:
            return "number";
        case Type::Text:
            return "text";
        case Type::ByteArray:
            return "bytes";
        case Type::List:
            return "list";
        case Type::Record:
            return "record";
        case Type::Callable:
            return "callable";
    }
    return "?";
}

void Value::wrongType(const char* wanted) const {
    throw ValueTypeError(std::string("value is ") + typeName(type()) + ", not " + wanted);
}

bool Value::asBool() const {
    if (!isBool()) wrongType("Boolean");
    return std::get<bool>(v_);
}

std::int64_t Value::asInt() const {
    // A double is refused even when whole: 3.0 raises here, while asNumber accepts both kinds.
    if (!isInt()) wrongType("int");
    return std::get<std::int64_t>(v_);
}

double Value::asNumber() const {
    // Ints beyond 2^53 may be rounded by this conversion.
    if (isInt()) return static_cast<double>(std::get<std::int64_t>(v_));
    if (!isDouble()) wrongType("number");
    return std::get<double>(v_);
}

const std::string& Value::asText() const {
    if (!isText()) wrongType("text");
    // The reference points into the shared body, so it must not be kept past the life or the next
    // change of the value it came from.
    return *std::get<std::shared_ptr<std::string>>(v_);
}

const Bytes& Value::asBytes() const {
    if (!isBytes()) wrongType("bytes");
    return *std::get<std::shared_ptr<Bytes>>(v_);
}

const ValueList& Value::asList() const {
    if (!isList()) wrongType("list");
    return *std::get<std::shared_ptr<ValueList>>(v_);
}

const ValueRecord& Value::asRecord() const {
    if (!isRecord()) wrongType("record");
    return *std::get<std::shared_ptr<ValueRecord>>(v_);
}

const Callback& Value::asCallable() const {
    if (!isCallable()) wrongType("callable");
    return std::get<Callback>(v_);
}

Value Value::get(const std::string& key) const {
    if (!isRecord()) return Value();
    const auto& r = asRecord();
    auto it = r.find(key);
    // A field that holds null looks the same as a missing one here; has() tells them apart.
    return it == r.end() ? Value() : it->second;
}

bool Value::has(const std::string& key) const {
    return isRecord() && asRecord().count(key) > 0;
}

Value Value::at(std::size_t index) const {
    if (!isList()) return Value();
    const auto& l = asList();
    return index < l.size() ? l[index] : Value();
}

std::size_t Value::size() const {
    if (isList()) return asList().size();
    if (isRecord()) return asRecord().size();
    return 0;
}

ValueRecord& Value::mutableRecord() {
    // Must come before the kind check, or a null value would raise instead of becoming a record.
    if (isNull()) v_ = std::make_shared<ValueRecord>();
    if (!isRecord()) wrongType("record");
    auto& p = std::get<std::shared_ptr<ValueRecord>>(v_);
    // After b = a, the count is 2, so b.set("x", 1) gives b its own map and a keeps the old one.
    // The copy is shallow: nested lists and records stay shared until they are changed themselves.
    if (p.use_count() > 1) p = std::make_shared<ValueRecord>(*p);
    return *p;
}

ValueList& Value::mutableList() {
    if (isNull()) v_ = std::make_shared<ValueList>();
    if (!isList()) wrongType("list");
    auto& p = std::get<std::shared_ptr<ValueList>>(v_);
    // The same separation as for records; a sole owner is changed in place.
    if (p.use_count() > 1) p = std::make_shared<ValueList>(*p);
    return *p;
}

Value& Value::set(const std::string& key, Value value) {
    // The by-value argument guards against cycles: in v.set("me", v) it still holds the old body,
    // so the map is copied first and the new one contains the old, not itself.
    mutableRecord()[key] = std::move(value);
    return *this;
}

bool Value::erase(const std::string& key) {
    // Leaves early for a missing key or another kind, so no shared body is copied for nothing and
    // null stays null.
    if (!has(key)) return false;
    mutableRecord().erase(key);
    return true;
}

Value& Value::push(Value value) {
    mutableList().push_back(std::move(value));
    return *this;
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Ints are compared as ints because doubles would merge neighbours such as
        // 9007199254740992 and 9007199254740993. Mixed pairs go through double, so 3 equals 3.0.
        if (isInt() && other.isInt()) return asInt() == other.asInt();
        return asNumber() == other.asNumber();
    }
    // From here both sides have the same kind, so the typed reads below cannot raise.
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Null:
            return true;
        case Type::Boolean:
            return asBool() == other.asBool();
        case Type::Text:
            return asText() == other.asText();
        case Type::ByteArray:
            return asBytes() == other.asBytes();
        case Type::List:
            return asList() == other.asList();
        case Type::Record:
            return asRecord() == other.asRecord();
        case Type::Callable:
            return asCallable() == other.asCallable();
        // Numbers were settled above, so no known kind gets here.
        default:
            return false;
    }
}

namespace {

void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void appendText(std::string& out, const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
            out += "null";
            break;
        case Value::Type::Boolean:
            out += v.asBool() ? "true" : "false";
            break;
        case Value::Type::Int:
            out += std::to_string(v.asInt());
            break;
        case Value::Type::Number: {
            char buf[32];
            // 17 digits are enough to tell any two doubles apart, at the price of 0.1 showing as
            // 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", v.asNumber());
            out += buf;
            break;
        }
        case Value::Type::Text:
            appendQuoted(out, v.asText());
            break;
        case Value::Type::ByteArray:
            out += "<" + std::to_string(v.asBytes().size()) + " bytes>";
            break;
        case Value::Type::List: {
            out += '[';
            bool first = true;
            for (const auto& item : v.asList()) {
                if (!first) out += ',';
                first = false;
                appendText(out, item);
            }
            out += ']';
            break;
        }
        case Value::Type::Record: {
            out += '{';
            bool first = true;
            // The map keeps its keys sorted, so the text does not depend on the order in which
            // fields were set.
            for (const auto& [k, item] : v.asRecord()) {
                if (!first) out += ',';
                first = false;
                appendQuoted(out, k);
                out += ':';
                appendText(out, item);
            }
            out += '}';
            break;
        }
        case Value::Type::Callable:
            out += "<callable>";
            break;
    }
}

}  // namespace

std::string Value::debugText() const {
    std::string out;
    appendText(out, *this);
    return out;
}
