/*
 * Fills ${key} placeholders from a map of parameters, in one string or throughout a JSON value.
 * substituteAll walks the value and hands its strings and keys to substitute, adding the JSON path
 * to any error. Failures are std::invalid_argument, which callers turn into their own error type.
 */
#include "params.h"

#include <stdexcept>

namespace artpack {

std::pair<std::string, std::string> parseParam(const std::string& text) {
    // Splits at the first '=', so "a=b=c" gives "a" and "b=c". "a=" is accepted with an empty
    // value, while "=b" is refused for its empty key.
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("a parameter must be key=value: " + text);
    return {text.substr(0, eq), text.substr(eq + 1)};
}

namespace {

// A whole SVG file is too long to quote in a message; its start says where it is.
std::string quoted(const std::string& text) {
    constexpr std::size_t kLongest = 80;
    return "\"" + (text.size() <= kLongest ? text : text.substr(0, kLongest) + "...") + "\"";
}

}  // namespace

std::string substitute(const std::string& text, const Params& params, const std::string& name) {
    const std::string what = name.empty() ? quoted(text) : name;
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = text.find("${", pos);
        if (open == std::string::npos) break;
        std::size_t close = text.find('}', open + 2);
        if (close == std::string::npos) throw std::invalid_argument(what + " has a ${ without its }");
        std::string key = text.substr(open + 2, close - open - 2);
        auto it = params.find(key);
        if (it == params.end())
            throw std::invalid_argument(what + " uses ${" + key + "}, and this pack has no value for it");
        // Inserted values are not scanned again, since the search resumes after the closing brace
        // in the source text. A value containing "${" can therefore neither recurse nor loop.
        out += text.substr(pos, open - pos) + it->second;
        pos = close + 1;
    }
    return out + text.substr(pos);
}

nlohmann::json substituteAll(const nlohmann::json& value, const Params& params, const std::string& path) {
    // The path is added here, where the string is filled, and not around the recursion, so it
    // appears once in the message.
    auto fill = [&](const std::string& s, const std::string& where) {
        try {
            return substitute(s, params);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument((where.empty() ? "" : where + ": ") + e.what());
        }
    };
    if (value.is_string()) return fill(value.get<std::string>(), path);
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < value.size(); ++i)
            out.push_back(substituteAll(value[i], params, path + "[" + std::to_string(i) + "]"));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Built from the key as written, so an error points at the spelling found in the
            // source.
            std::string where = path.empty() ? it.key() : path + "." + it.key();
            std::string key = fill(it.key(), where);
            // Two keys that become one after filling in would silently lose one of them.
            if (out.contains(key))
                throw std::invalid_argument(where + ": becomes \"" + key + "\", which is already there");
            out[key] = substituteAll(it.value(), params, where);
        }
        return out;
    }
    // Numbers, booleans and null have nothing to fill.
    return value;
}

}  // namespace artpack
