// Where the bytes of record formats (type 47) and records (type 48) lie in
// their handles' memory, by host major version, as the SDK reads them
// directly. Formats have four layouts (6 and below, 7, 8, 9 and above),
// records three (6 and below, 7 and 8, 9 and above).
#pragma once

#include <cstddef>
#include <cstdint>

namespace simhost {

// Byte 13 of every object's memory holds its type.
constexpr size_t kObjectTypeByte = 13;
// A format's 32-bit identifier, which its records carry.
constexpr size_t kFormatIdOffset = 14;
constexpr size_t kFieldDescriptorBytes = 28;
constexpr size_t kFieldNameOffset = 6;    // in a descriptor
constexpr size_t kFieldNameMaxChars = 21; // after the length byte

// Offsets in a format's memory; -1 where the version has no such item.
struct FormatLayout {
    int fieldCount;     // 16-bit
    int headerValue16;  // 16-bit, 0 in a new format
    int headerValue32;  // 32-bit, 0 in a new format
    int parameterFlag;  // byte
    int parameterValue; // 16-bit
    int firstField;     // = size of an empty format
};

struct RecordLayout {
    int formatId;      // offset of the format identifier
    int formatIdBytes; // 2 or 4
    int dataStart;     // = size of the record header
};

FormatLayout FormatLayoutFor(int majorVersion);
RecordLayout RecordLayoutFor(int majorVersion);

// Bytes of a field's value slot in a record's data, by the absolute value of
// its type code.
size_t FieldValueSize(int16_t type);
bool IsTextField(int16_t type);
bool IsRealField(int16_t type);

} // namespace simhost
