// The host's side of shader editing: the preview context that it fills for
// a shader dialog (code 3502 of HostCallByCode) and takes back (3503), and
// the previews it renders from a parameter list (3501). A test or a session
// sets the context; each call is recorded in the log as a service, with the
// parameters rendered or the context taken back.
#pragma once

#include "ShaderParameterRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

class HostMemory;
class SimHost;

using ShaderPreviewContext = std::array<uint8_t, ShaderParameters::kContextSize>;

struct ShaderPreview {
    ShaderPreviewContext context{};
};

// A parameter as a session writes it: the value's components in the order
// of its kind's layout (red, green, blue for a colour; one number otherwise).
struct ShaderParameterFields {
    std::string name;
    std::string help;
    int32_t kind = 0;
    std::vector<double> value;
};

// The list and its records in host memory; 0 when memory runs out.
uint32_t BuildShaderParameterList(HostMemory& memory,
                                  const std::vector<ShaderParameterFields>& parameters);
// "name=value" for each parameter of the list at the address, separated by
// blanks; colours as red,green,blue, kinds without a value as "name".
std::string DescribeShaderParameters(intptr_t list);

void RegisterShaderPreviewServices(SimHost& host);

} // namespace simhost
