// The plug-in objects the host knows by name: kind, parameter fields with
// their default values, the loaded module that regenerates instances, and the
// definition properties the plug-in sets through the host.
#pragma once

#include "simhost/RecordCodec.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace simhost {

class PluginModule;

struct PluginDefinition {
    std::string name;
    int16_t kind = 2;
    std::vector<FieldSpec> fields;
    std::vector<FieldValue> defaults;
    PluginModule* module = nullptr; // not owned; null: instances are not regenerated
    // The handle the host passes with the events that ask for properties.
    intptr_t handle = 0;
    std::map<int32_t, int32_t> properties;
    // Script argument slots (a 16-bit kind and 256 bytes) by property and index.
    std::map<std::pair<int32_t, int32_t>, std::array<uint8_t, 258>> slotProperties;
};

} // namespace simhost
