#pragma once
// A dynamic value for host payloads, host answers, configuration records and stored values:
// null, Boolean, int, number, text, bytes, list, record or callable. Copies are cheap (the
// heavy kinds are shared and copied only when a shared one is changed), so values can be
// passed around freely.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class Value;

using Bytes = std::vector<std::uint8_t>;
using ValueList = std::vector<Value>;
using ValueRecord = std::map<std::string, Value>;

// Raised when a value is read as a kind it does not hold.
class ValueTypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A handle to a callable, compared by identity: two handles are equal when they were copied
// from the same make(). Lists without duplicates and tables keyed by callable rely on that.
class Callback {
  public:
    using Fn = std::function<Value(const ValueList&)>;

    Callback() = default;

    // Wraps f. f may take the argument list or nothing, and may return a Value or nothing.
    template <class F>
    static Callback make(F&& f);

    // Calls the callable; an empty handle answers null.
    Value operator()(const ValueList& args) const;
    Value operator()() const;
    template <class... A>
    requires(sizeof...(A) > 0 &&
             !(sizeof...(A) == 1 && (std::same_as<std::decay_t<A>, ValueList> && ...))) Value
    operator()(A&&... args) const;

    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Callback& other) const { return fn_ == other.fn_; }
    // Stable for the handle's life; for hashing and ordering.
    const void* identity() const { return fn_.get(); }

  private:
    explicit Callback(std::shared_ptr<const Fn> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<const Fn> fn_;
};

template <>
struct std::hash<Callback> {
    std::size_t operator()(const Callback& c) const noexcept {
        return std::hash<const void*>{}(c.identity());
    }
};

class Value {
  public:
    enum class Type { Null, Boolean, Int, Number, Text, ByteArray, List, Record, Callable };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(std::in_place_type<bool>, b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T i)
        : v_(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(std::in_place_type<double>, d) {}
    Value(float f) : v_(std::in_place_type<double>, f) {}
    Value(const char* s) : v_(std::make_shared<std::string>(s)) {}
    Value(std::string s) : v_(std::make_shared<std::string>(std::move(s))) {}
    Value(std::string_view s) : v_(std::make_shared<std::string>(s)) {}
    Value(Bytes b) : v_(std::make_shared<Bytes>(std::move(b))) {}
    Value(ValueList l) : v_(std::make_shared<ValueList>(std::move(l))) {}
    Value(ValueRecord r) : v_(std::make_shared<ValueRecord>(std::move(r))) {}
    Value(Callback c) : v_(std::move(c)) {}

    static Value list(std::initializer_list<Value> items = {}) { return Value(ValueList(items)); }
    static Value record(std::initializer_list<std::pair<const std::string, Value>> fields = {}) {
        return Value(ValueRecord(fields));
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    static const char* typeName(Type t);

    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Number; }
    // Int or number.
    bool isNumber() const { return isInt() || isDouble(); }
    bool isText() const { return type() == Type::Text; }
    bool isBytes() const { return type() == Type::ByteArray; }
    bool isList() const { return type() == Type::List; }
    bool isRecord() const { return type() == Type::Record; }
    bool isCallable() const { return type() == Type::Callable; }

    // Typed reads; each raises ValueTypeError when the value holds another kind.
    bool asBool() const;
    std::int64_t asInt() const;  // an int only
    double asNumber() const;     // an int or a number
    const std::string& asText() const;
    const Bytes& asBytes() const;
    const ValueList& asList() const;
    const ValueRecord& asRecord() const;
    const Callback& asCallable() const;

    // Record lookups: null when the value is not a record or has no such field.
    Value get(const std::string& key) const;
    bool has(const std::string& key) const;
    // List lookup: null when out of range or not a list.
    Value at(std::size_t index) const;
    // Number of list items or record fields; 0 for other kinds.
    std::size_t size() const;

    // Changes; a null value first becomes an empty record or list. A shared body is copied
    // first, so other copies keep what they had. Other kinds raise ValueTypeError.
    Value& set(const std::string& key, Value value);
    bool erase(const std::string& key);
    Value& push(Value value);

    // Deep equality for data; callables by identity; an int equals a number of the same value.
    bool operator==(const Value& other) const;

    // A short readable form for logs and test messages (JSON-like; callables as "<callable>").
    std::string debugText() const;

  private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::shared_ptr<std::string>,
                                 std::shared_ptr<Bytes>, std::shared_ptr<ValueList>,
                                 std::shared_ptr<ValueRecord>, Callback>;
    [[noreturn]] void wrongType(const char* wanted) const;
    ValueRecord& mutableRecord();
    ValueList& mutableList();
    Storage v_;
};

template <class F>
Callback Callback::make(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_invocable_v<D&, const ValueList&>) {
        if constexpr (std::is_void_v<std::invoke_result_t<D&, const ValueList&>>) {
            return Callback(
                std::make_shared<const Fn>([g = D(std::forward<F>(f))](const ValueList& a) mutable {
                    g(a);
                    return Value();
                }));
        } else {
            return Callback(std::make_shared<const Fn>(
                [g = D(std::forward<F>(f))](const ValueList& a) mutable { return Value(g(a)); }));
        }
    } else {
        static_assert(std::is_invocable_v<D&>, "a callback takes the argument list or nothing");
        if constexpr (std::is_void_v<std::invoke_result_t<D&>>) {
            return Callback(std::make_shared<const Fn>([g = D(std::forward<F>(f))](const ValueList&) mutable {
                g();
                return Value();
            }));
        } else {
            return Callback(std::make_shared<const Fn>(
                [g = D(std::forward<F>(f))](const ValueList&) mutable { return Value(g()); }));
        }
    }
}

template <class... A>
requires(sizeof...(A) > 0 && !(sizeof...(A) == 1 && (std::same_as<std::decay_t<A>, ValueList> &&
                                                     ...))) Value Callback::operator()(A&&... args) const {
    return (*this)(ValueList{Value(std::forward<A>(args))...});
}
