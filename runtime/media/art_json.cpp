#include "art_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace rt::art_detail {

namespace {

std::string kindOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "text";
    if (j.is_array()) return "a list";
    return "an object";
}

std::string plainNumber(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return Json(v).dump();
}

}  // namespace

namespace {

// Real files nest a handful of values deep; a crafted one a million deep would take hundreds of
// megabytes as a document, so it is refused before one is made.
constexpr std::size_t kMaxDepth = 64;
// A refusal names the outer levels of the path only.
constexpr std::size_t kShownLevels = 8;

// Finds the first key given twice in one object, or nesting past the bound, in one linear pass.
// (nlohmann's parser with a callback rescans an object's members at the end of each member
// object, which is quadratic in a library of many symbols.)
class ShapeChecker : public nlohmann::json_sax<Json> {
  public:
    std::string duplicate;  // the path of the first key given twice, empty when none
    std::string tooDeep;    // the path of the value that nests too deep, empty when none

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& key) override {
        Level& level = stack_.back();
        level.key = key;
        if (!level.keys.insert(key).second && duplicate.empty()) duplicate = where();
        return true;
    }
    bool end_object() override { return end(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return end(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;  // the parse proper reports it
    }

  private:
    struct Level {
        bool array = false;
        std::size_t index = 0;  // of the element being read, in a list
        std::string key;        // being read, in an object
        std::set<std::string> keys;
    };
    bool open(bool array) {
        if (stack_.size() >= kMaxDepth) {
            tooDeep = where(kShownLevels) + "...";
            return false;  // stops the parse
        }
        stack_.emplace_back().array = array;
        return true;
    }
    bool value() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
        return true;
    }
    bool end() {
        stack_.pop_back();
        return value();
    }
    std::string where(std::size_t levels = SIZE_MAX) const {
        std::string p;
        for (const auto& l : stack_) {
            if (levels-- == 0) break;
            if (l.array)
                p += "[" + std::to_string(l.index) + "]";
            else if (!l.key.empty())
                p += (p.empty() ? "" : ".") + l.key;
        }
        return p;
    }
    std::vector<Level> stack_;
};

// The checks above and the document built in the same pass, so the text is read only once.
class CheckedBuilder : public ShapeChecker {
  public:
    explicit CheckedBuilder(Json& into) : dom_(into, false) {}

    bool null() override { return ShapeChecker::null() && dom_.null(); }
    bool boolean(bool v) override { return ShapeChecker::boolean(v) && dom_.boolean(v); }
    bool number_integer(number_integer_t v) override {
        return ShapeChecker::number_integer(v) && dom_.number_integer(v);
    }
    bool number_unsigned(number_unsigned_t v) override {
        return ShapeChecker::number_unsigned(v) && dom_.number_unsigned(v);
    }
    bool number_float(number_float_t v, const string_t& text) override {
        return ShapeChecker::number_float(v, text) && dom_.number_float(v, text);
    }
    bool string(string_t& v) override { return ShapeChecker::string(v) && dom_.string(v); }
    bool binary(binary_t& v) override { return ShapeChecker::binary(v) && dom_.binary(v); }
    bool start_object(std::size_t n) override {
        return ShapeChecker::start_object(n) && dom_.start_object(n);
    }
    bool key(string_t& k) override { return ShapeChecker::key(k) && dom_.key(k); }
    bool end_object() override { return ShapeChecker::end_object() && dom_.end_object(); }
    bool start_array(std::size_t n) override { return ShapeChecker::start_array(n) && dom_.start_array(n); }
    bool end_array() override { return ShapeChecker::end_array() && dom_.end_array(); }

  private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

}  // namespace

Json parseStrictJson(const std::string& text) {
    Json document;
    CheckedBuilder builder(document);
    const bool wellFormed = Json::sax_parse(text, &builder);
    if (!builder.tooDeep.empty()) throw TooDeep(builder.tooDeep, kMaxDepth);
    // Broken text is read again by the plain parser, for its own report of what is wrong.
    if (!wellFormed) return Json::parse(text);
    if (!builder.duplicate.empty()) throw DuplicateKey(builder.duplicate);
    return document;
}

void ArtField::fail(const std::string& problem) const {
    throw ArtError(*pack_, symbol_, path_, problem);
}

void ArtField::expectObject() const {
    if (!value_->is_object()) fail("must be an object, not " + kindOf(*value_));
}

bool ArtField::has(const char* key) const {
    return value_->is_object() && value_->contains(key);
}

ArtField ArtField::get(const std::string& key) const {
    expectObject();
    auto it = value_->find(key);
    if (it == value_->end()) ArtField(*pack_, symbol_, *value_, join(key)).fail("is missing");
    return {*pack_, symbol_, *it, join(key)};
}

void ArtField::allowOnly(std::initializer_list<const char*> keys) const {
    expectObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            ArtField(*pack_, symbol_, it.value(), join(it.key()))
                .fail("is not a known key (known: " + list + ")");
        }
    }
}

std::size_t ArtField::size() const {
    if (!value_->is_array()) fail("must be a list, not " + kindOf(*value_));
    return value_->size();
}

ArtField ArtField::at(std::size_t i) const {
    size();
    return {*pack_, symbol_, (*value_)[i], path_ + "[" + std::to_string(i) + "]"};
}

double ArtField::number() const {
    if (!value_->is_number()) fail("must be a number, not " + kindOf(*value_));
    double v = value_->get<double>();
    if (!std::isfinite(v)) fail("must be a finite number");
    return v;
}

double ArtField::numberIn(double lo, double hi) const {
    double v = number();
    if (v < lo || v > hi)
        fail("is " + plainNumber(v) + ", outside " + plainNumber(lo) + ".." + plainNumber(hi));
    return v;
}

int ArtField::integer() const {
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
            auto u = value_->get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<int>::max())) fail("is too large");
            return int(u);
        }
        auto v = value_->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("is too large");
        return int(v);
    }
    fail("must be a whole number, not " + (value_->is_number() ? value_->dump() : kindOf(*value_)));
}

int ArtField::integerIn(int lo, int hi) const {
    int v = integer();
    if (v < lo || v > hi)
        fail("is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

bool ArtField::boolean() const {
    if (!value_->is_boolean()) fail("must be true or false, not " + kindOf(*value_));
    return value_->get<bool>();
}

std::string ArtField::string() const {
    if (!value_->is_string()) fail("must be text, not " + kindOf(*value_));
    return value_->get<std::string>();
}

std::string ArtField::nonEmptyString() const {
    std::string s = string();
    if (s.empty()) fail("must not be empty");
    return s;
}

std::uint32_t ArtField::color() const {
    std::string s = string();
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (s.size() != 7 || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), hex))
        fail("must be a colour written #rrggbb, not \"" + s + "\"");
    return std::uint32_t(std::stoul(s.substr(1), nullptr, 16));
}

}  // namespace rt::art_detail
