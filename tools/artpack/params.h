#pragma once
// ${key} placeholders in an art source, filled in when a module's pack is built, so that one
// source serves several modules (the four levels share theirs).
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace artpack {

using Params = std::map<std::string, std::string>;

// Parses "key=value"; throws std::invalid_argument for anything else.
std::pair<std::string, std::string> parseParam(const std::string& text);

// Fills the placeholders of one string. Throws std::invalid_argument naming a placeholder that
// has no value or is not closed, and the text (or, for a whole file, `name`).
std::string substitute(const std::string& text, const Params& params, const std::string& name = "");

// Fills every string of a JSON value, object keys included. Errors name the JSON path.
nlohmann::json substituteAll(const nlohmann::json& value, const Params& params, const std::string& path = "");

}  // namespace artpack
