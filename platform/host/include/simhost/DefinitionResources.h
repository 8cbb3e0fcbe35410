// The binary resources of parametric object plug-ins, written readably in a
// resource file and packed by the host into the byte layouts plug-ins read.
// Items of each type (fields within an item are separated by '|'):
//   [PDEf 128]  first name / second name / 16-bit value  (three items)
//   [PDef 128]  name / 16-bit value                      (two items)
//   [Prm# 128]  one item per parameter: name|label|type|default|choices
//               name (at most 63 characters) and the field type and default
//               text (at most 62 characters) fill the host's own bytes of
//               the 388-byte record (0, 320 and 322); label goes to 64 and
//               the choice-list id to 386. Missing trailing fields are empty
//               or 0.
//   [Chc# id]   one item per choice: first|second
// Numbers are decimal 16-bit integers; names longer than their field are an
// error, never cut silently.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

bool IsDefinitionResourceType(uint32_t type);

// The packed bytes, or nothing with the reason in error.
std::optional<std::string>
PackDefinitionResource(uint32_t type, const std::vector<std::string>& items, std::string& error);

// One parameter of a 'Prm#' list as written in the resource file.
struct ParameterResource {
    std::string name;
    std::string label;
    std::string type;
    std::string defaultText;
    std::string choices;
};

// The parameters of a 'Prm#' list's items; nothing, with the reason in error,
// when an item has more than five fields.
std::optional<std::vector<ParameterResource>>
ParseParameterResources(const std::vector<std::string>& items, std::string& error);

} // namespace simhost
