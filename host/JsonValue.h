#pragma once
// Between the host's JSON files and the bridge's values. Bytes and callables have no JSON form:
// bytes are written as their size, callables as null.
#include <nlohmann/json.hpp>

#include "utils/Value.h"

// Raises std::runtime_error for documents nested deeper than the files of this host ever are.
Value valueFromJson(const nlohmann::json& json);
nlohmann::json jsonFromValue(const Value& value);
