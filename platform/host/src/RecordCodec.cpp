/*
 * Writes and reads record formats and records as the raw memory blocks plug-ins see. A format
 * holds one descriptor per field with its type, name and slot offset; a record holds a fixed part
 * of slots, followed by the texts. Format and record are tied by an id, and the host version given
 * at construction decides where the parts lie. Reading goes by the offsets stored in the format,
 * so a record must be read with the format it was made from.
 */
#include "simhost/RecordCodec.h"

#include "HostObjectTypes.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

// Copies bytes because a value may lie at an address not aligned for its type.
template <class T> T Load(const std::byte* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <class T> void Store(std::byte* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

// The end of the slot of the field whose value lies last (greatest offset,
// the lower number among equal offsets).
size_t FixedPartEnd(const std::vector<FieldSpec>& fields, const std::vector<size_t>& offsets) {
    size_t last = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        if (offsets[i] > offsets[last])
            last = i;
    }
    return fields.empty() ? 0 : offsets[last] + FieldValueSize(fields[last].type);
}

} // namespace

RecordCodec::RecordCodec(HostMemory& memory, int majorVersion)
    : memory_(memory), format_(FormatLayoutFor(majorVersion)),
      record_(RecordLayoutFor(majorVersion)) {}

// Slots are packed in field order without padding, which is why values are read and written
// through Load and Store.
std::vector<size_t> RecordCodec::SlotOffsets(const std::vector<FieldSpec>& fields) {
    std::vector<size_t> offsets;
    size_t offset = 0;
    for (const FieldSpec& field : fields) {
        offsets.push_back(offset);
        offset += FieldValueSize(field.type);
    }
    return offsets;
}

// The gate for every read: gives an empty result unless the handle has contents, is long enough to
// hold the type byte and carries the expected type. A record passed where a format is expected is
// thus turned away here.
RecordCodec::Bytes RecordCodec::Of(intptr_t handle, uint8_t type) const {
    std::byte* data = memory_.Contents(handle);
    const auto size = memory_.HandleSize(handle);
    if (data == nullptr || !size || *size <= kObjectTypeByte ||
        uint8_t(data[kObjectTypeByte]) != type)
        return {};
    return {data, *size};
}

// Returns 0 when memory cannot be had. The descriptors follow the header at equal distances: type
// at byte 0, slot offset at 2, the two display bytes at 4 and 5, then the name behind its length
// byte.
intptr_t RecordCodec::NewFormat(uint32_t formatId, const std::vector<FieldSpec>& fields,
                                bool parameterFormat) const {
    const size_t size = format_.firstField + fields.size() * kFieldDescriptorBytes;
    const intptr_t handle = memory_.AllocateHandle(size);
    if (handle == 0)
        return 0;
    std::byte* data = memory_.Contents(handle);
    data[kObjectTypeByte] = std::byte{kRecordFormatObject};
    Store<uint32_t>(data + kFormatIdOffset, formatId);
    Store<int16_t>(data + format_.fieldCount, static_cast<int16_t>(fields.size()));
    // A negative position means that this version's layout has no such flag.
    if (format_.parameterFlag >= 0)
        data[format_.parameterFlag] = std::byte{parameterFormat};
    const std::vector<size_t> offsets = SlotOffsets(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        std::byte* descriptor = data + format_.firstField + i * kFieldDescriptorBytes;
        Store<int16_t>(descriptor, fields[i].type);
        Store<int16_t>(descriptor + 2, static_cast<int16_t>(offsets[i]));
        descriptor[4] = std::byte{fields[i].display1};
        descriptor[5] = std::byte{fields[i].display2};
        // Longer names are cut to what a descriptor can hold; no closing null is written, as the
        // length byte marks the end.
        const size_t length = std::min(fields[i].name.size(), kFieldNameMaxChars);
        descriptor[kFieldNameOffset] = std::byte(length);
        std::memcpy(descriptor + kFieldNameOffset + 1, fields[i].name.data(), length);
    }
    return handle;
}

// Gives an empty list for anything that is not a format. If the block ends before the stated count
// is reached, the fields that fit are returned, so callers must go by the size of the list.
std::vector<FieldSpec> RecordCodec::Fields(intptr_t format) const {
    const Bytes bytes = Of(format, kRecordFormatObject);
    if (!bytes.Has(format_.fieldCount, 2))
        return {};
    const int16_t count = Load<int16_t>(bytes.data + format_.fieldCount);
    std::vector<FieldSpec> fields;
    for (int16_t i = 0; i < count; ++i) {
        const size_t at = format_.firstField + size_t(i) * kFieldDescriptorBytes;
        if (!bytes.Has(at, kFieldDescriptorBytes))
            break;
        const std::byte* descriptor = bytes.data + at;
        FieldSpec field;
        field.type = Load<int16_t>(descriptor);
        field.display1 = uint8_t(descriptor[4]);
        field.display2 = uint8_t(descriptor[5]);
        const size_t length =
            std::min(size_t(uint8_t(descriptor[kFieldNameOffset])), kFieldNameMaxChars);
        field.name.assign(reinterpret_cast<const char*>(descriptor + kFieldNameOffset + 1), length);
        fields.push_back(field);
    }
    return fields;
}

// Returns exactly count entries, so they can be indexed like the fields.
std::vector<size_t> RecordCodec::DescriptorOffsets(intptr_t format, size_t count) const {
    const Bytes bytes = Of(format, kRecordFormatObject);
    std::vector<size_t> offsets;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = format_.firstField + i * kFieldDescriptorBytes + 2;
        // The offset is stored as a signed number but meant as unsigned: 40000 is held as -25536
        // and comes back as 40000. An offset outside the block is given as 0.
        offsets.push_back(bytes.Has(at, 2) ? uint16_t(Load<int16_t>(bytes.data + at)) : 0);
    }
    return offsets;
}

// False as well for layouts that have no place for the flag.
bool RecordCodec::IsParameterFormat(intptr_t format) const {
    const Bytes bytes = Of(format, kRecordFormatObject);
    return format_.parameterFlag >= 0 && bytes.Has(format_.parameterFlag, 1) &&
           bytes.data[format_.parameterFlag] != std::byte{0};
}

uint32_t RecordCodec::FormatId(intptr_t format) const {
    const Bytes bytes = Of(format, kRecordFormatObject);
    return bytes.Has(kFormatIdOffset, 4) ? Load<uint32_t>(bytes.data + kFormatIdOffset) : 0;
}

// The id takes two or four bytes depending on the version; 0 means that the handle is no record or
// is too short.
uint32_t RecordCodec::RecordFormatId(intptr_t record) const {
    const Bytes bytes = Of(record, kRecordObject);
    if (!bytes.Has(record_.formatId, record_.formatIdBytes))
        return 0;
    if (record_.formatIdBytes == 2)
        return Load<uint16_t>(bytes.data + record_.formatId);
    return Load<uint32_t>(bytes.data + record_.formatId);
}

// Works in two passes: the first adds up the size, the second fills the block. Both must cap and
// round the texts alike, since the second writes without testing against the block's end. Fields
// beyond the end of values get a default value.
intptr_t RecordCodec::NewRecord(intptr_t format, const std::vector<FieldValue>& values) const {
    if (Of(format, kRecordFormatObject).data == nullptr)
        return 0;
    const std::vector<FieldSpec> fields = Fields(format);
    const std::vector<size_t> offsets = DescriptorOffsets(format, fields.size());
    const size_t fixedEnd = FixedPartEnd(fields, offsets);
    size_t size = record_.dataStart + fixedEnd;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (IsTextField(fields[i].type) && i < values.size())
            if (const auto* text = std::get_if<std::string>(&values[i]))
                size += (std::min<size_t>(text->size(), 0xFFFF) + 1) / 2 * 2;
    }
    const uint32_t formatId = FormatId(format);
    const intptr_t handle = memory_.AllocateHandle(size);
    if (handle == 0)
        return 0;
    std::byte* data = memory_.Contents(handle);
    data[kObjectTypeByte] = std::byte{kRecordObject};
    // Where the layout gives the id two bytes, only its low 16 bits are kept.
    if (record_.formatIdBytes == 2)
        Store<uint16_t>(data + record_.formatId, static_cast<uint16_t>(formatId));
    else
        Store<uint32_t>(data + record_.formatId, formatId);
    std::byte* fieldData = data + record_.dataStart;
    // Text positions count from the start of the field data, not of the block, and the first text
    // begins right behind the fixed part.
    size_t textAt = fixedEnd;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int16_t type = fields[i].type;
        std::byte* slot = fieldData + offsets[i];
        // Passes over types without a value and slots that would reach into the texts.
        if (FieldValueSize(type) == 0 || offsets[i] + FieldValueSize(type) > fixedEnd)
            continue;
        const FieldValue value = i < values.size() ? values[i] : FieldValue{};
        if (IsTextField(type)) {
            const auto* text = std::get_if<std::string>(&value);
            const size_t length = text ? std::min<size_t>(text->size(), 0xFFFF) : 0;
            // A text slot holds the length and then the position; the characters themselves lie
            // behind the fixed part.
            Store<uint16_t>(slot, static_cast<uint16_t>(length));
            Store<uint16_t>(slot + 2, static_cast<uint16_t>(textAt));
            if (length > 0)
                std::memcpy(fieldData + textAt, text->data(), length);
            textAt += (length + 1) / 2 * 2;
        } else if (IsRealField(type)) {
            const auto* real = std::get_if<double>(&value);
            Store<double>(slot, real ? *real : 0.0);
        } else if (std::abs(type) == 2) {
            const auto* flag = std::get_if<bool>(&value);
            slot[0] = std::byte{flag && *flag};
        } else if (const auto* integer = std::get_if<int32_t>(&value)) {
            Store<int32_t>(slot, *integer);
        }
    }
    return handle;
}

// Gives one value per field in field order, or an empty list when either handle is not of the
// expected type.
std::vector<FieldValue> RecordCodec::Values(intptr_t format, intptr_t record) const {
    const Bytes formatBytes = Of(format, kRecordFormatObject);
    const Bytes bytes = Of(record, kRecordObject);
    if (formatBytes.data == nullptr || bytes.data == nullptr)
        return {};
    const std::vector<FieldSpec> fields = Fields(format);
    const std::vector<size_t> offsets = DescriptorOffsets(format, fields.size());
    std::vector<FieldValue> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int16_t type = fields[i].type;
        const size_t slot = record_.dataStart + offsets[i];
        FieldValue value;
        if (FieldValueSize(type) == 0 || !bytes.Has(slot, FieldValueSize(type))) {
            // A default value takes the place of an unreadable field, so the later values keep
            // their index.
            values.push_back(value);
            continue;
        }
        if (IsTextField(type)) {
            const size_t length = Load<uint16_t>(bytes.data + slot);
            const size_t textOffset = Load<uint16_t>(bytes.data + slot + 2);
            std::string text;
            // Position 0 means no text: NewRecord never puts one there, because the text's own
            // slot comes before it. A text that would run past the block is read as empty.
            if (textOffset != 0 && bytes.Has(record_.dataStart + textOffset, length))
                text.assign(
                    reinterpret_cast<const char*>(bytes.data + record_.dataStart + textOffset),
                    length);
            value = text;
        } else if (IsRealField(type)) {
            value = Load<double>(bytes.data + slot);
        } else if (std::abs(type) == 2) {
            value = bytes.data[slot] != std::byte{0};
        } else {
            value = Load<int32_t>(bytes.data + slot);
        }
        values.push_back(value);
    }
    return values;
}

} // namespace simhost
