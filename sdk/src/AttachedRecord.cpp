// Field values of a record, read from and written to its host memory.
#include "AttachedRecord.h"

#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "RecordFieldValue.h"

#include <cstring>

// The base class is bound to the record's definition, which describes the fields, while record_
// keeps the record that holds their values.
AttachedRecord::AttachedRecord(intptr_t record)
    : RecordFormat(HostGetObjectDefinition(gHostCallback, record)), record_(record) {}

// The caller prepares value with the field's own kind. A missing field, an invalid record, another
// kind or a slot outside the record gives false and leaves value untouched.
bool AttachedRecord::GetFieldValue(int n, RecordFieldValue& value) const {
    const std::byte* descriptor = View().Descriptor(n);
    const RecordView record(record_);
    if (descriptor == nullptr || !record.valid || DescriptorType(descriptor) != value.GetKind())
        return false;
    const int16_t type = DescriptorType(descriptor);
    const size_t size = HandleSize(record_);
    const size_t at = record.HeaderSize() + DescriptorOffset(descriptor);
    if (at + FieldValueSize(type) > size)
        return false;
    const std::byte* slot = record.Data() + DescriptorOffset(descriptor);
    if (type == 1)
        value.SetInteger(LoadAt<int32_t>(slot));
    else if (type == 2)
        value.SetBoolean(slot[0] != std::byte{0});
    else if (IsRealFieldType(type))
        value.SetReal(LoadAt<double>(slot));
    else {
        // A packed text slot holds a 16-bit length and then a 16-bit offset counted from the end
        // of the record header. With a 10-byte header, offset 40 and length 5 need 55 bytes, so in
        // a 54-byte record the length becomes 0 and the read still succeeds.
        const uint16_t offset = LoadAt<uint16_t>(slot + 2);
        uint16_t length = LoadAt<uint16_t>(slot);
        // A text that would lie past the record's end reads as empty.
        if (record.HeaderSize() + offset + length > size)
            length = 0;
        value.SetText(FieldTextAddress(record_, slot), length);
    }
    // The display settings come from the descriptor, so they belong to the field in the format and
    // not to this one record.
    value.SetDisplay(static_cast<uint8_t>(descriptor[4]), static_cast<uint8_t>(descriptor[5]));
    return true;
}

namespace {

// Replaces the text in an unpacked slot; false, keeping the old text, when
// the text's handle cannot take the new length.
bool WriteUnpackedText(std::byte* slot, const RecordFieldValue& value) {
    // While the record is unpacked, the slot holds a 32-bit handle to the text instead of a length
    // and offset; 0 means that no handle exists yet.
    const auto text = static_cast<intptr_t>(LoadAt<uint32_t>(slot));
    const size_t length = value.GetTextLength();
    if (text == 0) {
        intptr_t created = 0;
        if (!NewHandleWithBytes(value.TextBytes(), length, created))
            return false;
        StoreAt(slot, static_cast<uint32_t>(created));
        return true;
    }
    if (!ResizeHandleUnlocked(text, length))
        return false;
    // The bytes are addressed only after the resize, so the copy goes to the handle's current
    // block. An empty text keeps its handle, now of length 0.
    if (length != 0)
        std::memcpy(HandleBytes(text), value.TextBytes(), length);
    return true;
}

} // namespace

// Kind and bounds are checked before anything changes. After that the display settings are stored
// and the refresh runs even when a text could not be written; the result tells only whether the
// value was.
bool AttachedRecord::SetFieldValue(int n, const RecordFieldValue& value) {
    std::byte* descriptor = View().Descriptor(n);
    if (descriptor == nullptr || !RecordView(record_).valid ||
        DescriptorType(descriptor) != value.GetKind())
        return false;
    const int16_t type = DescriptorType(descriptor);
    const uint16_t offset = DescriptorOffset(descriptor);
    if (RecordView(record_).HeaderSize() + offset + FieldValueSize(type) > HandleSize(record_))
        return false;
    bool written = true;
    if (type == 1) {
        int32_t v = 0;
        value.GetInteger(v);
        StoreAt(RecordView(record_).Data() + offset, v);
    } else if (type == 2) {
        bool v = false;
        value.GetBoolean(v);
        RecordView(record_).Data()[offset] = std::byte{v ? uint8_t{1} : uint8_t{0}};
    } else if (IsRealFieldType(type)) {
        double v = 0.0;
        value.GetReal(v);
        StoreAt(RecordView(record_).Data() + offset, v);
    } else {
        // Packing must follow unpacking even when the write fails, or the slots would keep handles
        // where readers expect lengths and offsets. The view is built anew in between, so the slot
        // address matches the unpacked record.
        UnpackRecordText(GetFormat(), record_);
        written = WriteUnpackedText(RecordView(record_).Data() + offset, value);
        PackRecordText(GetFormat(), record_);
    }
    uint8_t d1 = 0, d2 = 0;
    value.GetDisplay(d1, d2);
    SetFieldDisplay(n, d1, d2);
    RefreshUnlessParameterOrFree();
    return written;
}

// Field n must have the same type in both records and be readable in both; any failure counts as
// different. Display settings are not compared.
bool CompareFieldValues(int n, intptr_t recordA, intptr_t recordB) {
    const AttachedRecord a(recordA);
    const AttachedRecord b(recordB);
    const int16_t type = a.GetFieldType(n);
    if (type != b.GetFieldType(n))
        return false;
    RecordFieldValue x(type, 0, 0);
    RecordFieldValue y(type, 0, 0);
    if (!a.GetFieldValue(n, x) || !b.GetFieldValue(n, y))
        return false;
    switch (x.GetKind()) {
    case 1: {
        int32_t i = 0, j = 0;
        return x.GetInteger(i) && y.GetInteger(j) && i == j;
    }
    case 2: {
        bool i = false, j = false;
        return x.GetBoolean(i) && y.GetBoolean(j) && i == j;
    }
    default:
        break;
    }
    if (IsRealFieldType(type)) {
        double i = 0.0, j = 0.0;
        // Reals match within a tolerance, while the other kinds must match exactly.
        return x.GetReal(i) && y.GetReal(j) && NearlyEqual(i, j, 1e-13);
    }
    return x.GetTextLength() == y.GetTextLength() &&
           (x.GetTextLength() == 0 ||
            std::memcmp(x.TextBytes(), y.TextBytes(), x.GetTextLength()) == 0);
}

// A zero handle equals nothing, not even another zero. Fields are paired by number, starting at 1,
// so the same fields in another order compare as different.
bool RecordsEqual(intptr_t recordA, intptr_t recordB) {
    if (recordA == 0 || recordB == 0)
        return false;
    const AttachedRecord a(recordA);
    const AttachedRecord b(recordB);
    if (a.GetFieldCount() != b.GetFieldCount())
        return false;
    for (int n = 1; n <= a.GetFieldCount(); ++n)
        if (!CompareFieldValues(n, recordA, recordB))
            return false;
    return true;
}
