// Object variables in the drawing's JSON in their typed forms, {"real": x},
// {"short": n}, {"long": n}, {"bool": b}, {"point": [x, y]},
// {"transform": [three rows, then the offset]} and {"text": s}, so that a
// person can write and read them; values these forms cannot carry exactly
// stay in the hex form.
#pragma once

#include "simhost/HostObject.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace simhost {

// The typed form of a value, or nothing when it has none that gives back
// the same bytes.
std::optional<nlohmann::json> TypedVariableJson(const TypedValueBytes& value);

// True for a JSON object in one of the typed forms (whatever its value).
bool IsTypedVariableJson(const nlohmann::json& in);

// Throws std::invalid_argument naming a value that does not suit its form.
TypedValueBytes TypedVariableFromJson(const nlohmann::json& in);

} // namespace simhost
