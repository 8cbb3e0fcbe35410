// The geometry of drawing objects in the drawing's JSON: only the values
// that differ from a new object's are written, so that text loads and saves
// again to the same text.
#pragma once

#include "simhost/ShapeData.h"

#include <nlohmann/json.hpp>

namespace simhost {

nlohmann::json ShapeToJson(const ShapeData& shape);
// Throws nlohmann::json::exception on values of the wrong kind.
ShapeData ShapeFromJson(const nlohmann::json& in);

} // namespace simhost
