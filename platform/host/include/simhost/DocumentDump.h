// A drawing as readable text: one line per object, indented under its
// container or owner, with type, name, class, state and the data of its kind
// (layer settings, format fields, record values, data node tags).
#pragma once

#include "simhost/SimHost.h"

#include <string>

namespace simhost {

std::string DumpDrawing(SimHost& host);

} // namespace simhost
