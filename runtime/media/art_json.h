#pragma once
// Strict reading of library.json: every value is checked for its type and range, unknown keys
// are refused (a misspelt key would otherwise be ignored without a word), and every failure
// throws an ArtError that names the pack, the symbol and the path of the field.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "rt/art_pack.h"

namespace rt::art_detail {

using Json = nlohmann::json;

// A key given twice in one object (the JSON reader would silently keep only the last one).
struct DuplicateKey : std::runtime_error {
    explicit DuplicateKey(std::string where) : std::runtime_error("duplicate key"), path(std::move(where)) {}
    std::string path;
};

// Values nested deeper than a real file ever does.
struct TooDeep : std::runtime_error {
    TooDeep(std::string where, std::size_t limit)
        : std::runtime_error("nested more than " + std::to_string(limit) + " deep"), path(std::move(where)) {}
    std::string path;
};

// Parses JSON text, throwing nlohmann's parse errors, DuplicateKey or TooDeep.
Json parseStrictJson(const std::string& text);

class ArtField {
  public:
    ArtField(const std::string& pack, std::string symbol, const Json& value, std::string path)
        : pack_(&pack), symbol_(std::move(symbol)), value_(&value), path_(std::move(path)) {}

    [[noreturn]] void fail(const std::string& problem) const;
    const std::string& path() const { return path_; }
    const std::string& symbol() const { return symbol_; }
    const std::string& pack() const { return *pack_; }
    const Json& json() const { return *value_; }
    // The same field reported under another symbol (entering a symbol's own definition).
    ArtField forSymbol(std::string symbol) const { return {*pack_, std::move(symbol), *value_, path_}; }

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }

    // Object access. get() requires the key; has() tells whether it is there.
    bool has(const char* key) const;
    ArtField get(const std::string& key) const;
    void expectObject() const;
    // Refuses any key not in the list.
    void allowOnly(std::initializer_list<const char*> keys) const;
    template <class F>
    void forEachMember(F&& f) const {
        expectObject();
        for (auto it = value_->begin(); it != value_->end(); ++it)
            f(it.key(), ArtField(*pack_, symbol_, it.value(), join(it.key())));
    }

    // Array access.
    std::size_t size() const;  // requires an array
    ArtField at(std::size_t i) const;

    double number() const;  // finite
    double numberIn(double lo, double hi) const;
    int integer() const;  // a whole number that fits an int
    int integerIn(int lo, int hi) const;
    bool boolean() const;
    std::string string() const;
    std::string nonEmptyString() const;
    std::uint32_t color() const;  // "#rrggbb"

  private:
    std::string join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string* pack_;
    std::string symbol_;
    const Json* value_;
    std::string path_;
};

}  // namespace rt::art_detail
