// Builds and reads record formats and records in host memory in the layout of
// one host major version: what the host itself needs of them (plug-in
// parameter formats, drawings loaded from and saved to files). Plug-ins work
// on the same bytes directly.
#pragma once

#include "simhost/HostMemory.h"
#include "simhost/RecordLayout.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace simhost {

struct FieldSpec {
    std::string name;
    int16_t type = 1;
    uint8_t display1 = 0; // number style
    uint8_t display2 = 0; // accuracy
    bool operator==(const FieldSpec&) const = default;
};

// A field's value: integer (types 1, 6), boolean (2), real (3, 7, 10, 11),
// text (4, 5, 8, 9, 14), nothing for the types without storage.
using FieldValue = std::variant<std::monostate, int32_t, bool, double, std::string>;

class RecordCodec {
public:
    RecordCodec(HostMemory& memory, int majorVersion);

    // A new format handle with the fields, or 0 when memory runs out.
    intptr_t NewFormat(uint32_t formatId, const std::vector<FieldSpec>& fields,
                       bool parameterFormat) const;
    // A new record of the format in packed form, fields missing from values
    // taking their neutral value; 0 when memory runs out or the format is no
    // valid format.
    intptr_t NewRecord(intptr_t format, const std::vector<FieldValue>& values) const;

    // Empty (or 0) for a handle that is no valid format or record; reading
    // never goes past the handle's size.
    std::vector<FieldSpec> Fields(intptr_t format) const;
    bool IsParameterFormat(intptr_t format) const;
    uint32_t FormatId(intptr_t format) const;
    uint32_t RecordFormatId(intptr_t record) const;
    std::vector<FieldValue> Values(intptr_t format, intptr_t record) const;

    // The value slot offsets the fields get when appended in order.
    static std::vector<size_t> SlotOffsets(const std::vector<FieldSpec>& fields);

private:
    struct Bytes {
        std::byte* data = nullptr;
        size_t size = 0;
        bool Has(size_t offset, size_t count) const { return data && offset + count <= size; }
    };
    Bytes Of(intptr_t handle, uint8_t type) const;
    // The value offsets of the first count fields as the descriptors give them.
    std::vector<size_t> DescriptorOffsets(intptr_t format, size_t count) const;

    HostMemory& memory_;
    FormatLayout format_;
    RecordLayout record_;
};

} // namespace simhost
