#pragma once
// How the wrappers read the host's answers. The host is outside the game, so every answer is
// taken by these fixed rules and never trusted to be of the expected kind.
#include <optional>
#include <string>

#include "utils/Value.h"

namespace HostAnswer {

// Null, a Boolean, a number or a text: the answers that have a text form.
bool isScalar(const Value& answer);

// The answer as text: text stays text, whole numbers are written without a decimal point,
// Booleans give "true" or "false". Nothing (and any answer without a text form) gives none.
std::optional<std::string> asText(const Value& answer);

// False for nothing, false, zero, not-a-number and the empty text; true for every other answer.
bool asFlag(const Value& answer);

// True only for the Boolean true.
bool asStrictFlag(const Value& answer);

}  // namespace HostAnswer
