// Adding and removing a format's fields, bringing its records into line.
#include "AttachedRecord.h"
#include "HostRoutines.h"
#include "RecordFormat.h"
#include "RecordFormatObjects.h"

#include <cstring>

namespace {

constexpr int16_t kSymbolDefinitionType = 97;

// Grows the record by the new field's slot and gives it the value; a failed
// resize leaves the record in its old packed form.
void UpdateRecordForNewField(intptr_t record, intptr_t oldFormat, intptr_t newFormat,
                             const RecordFieldValue& value) {
    const RecordView view(record);
    if (!view.valid)
        return;
    const auto type = static_cast<int16_t>(value.GetKind());
    // Unpacking replaces each packed text by a handle and cuts the text area off, so the new slot
    // can follow the fixed data. newFormat already counts the new field, hence the old layout.
    UnpackRecordText(oldFormat, record);
    const size_t fixedEnd = FixedDataSize(oldFormat);
    // With a 38-byte header, 6 bytes of fixed data and a 10-byte real, the record grows to 54
    // bytes.
    if (!ResizeHandleUnlocked(record, view.HeaderSize() + fixedEnd + FieldValueSize(type))) {
        PackRecordText(oldFormat, record);
        return;
    }
    // PackRecordText reads every text slot as a handle, so the new one needs a real, empty handle
    // before packing.
    if (IsTextFieldType(type))
        StoreAt(RecordView(record).Data() + fixedEnd,
                static_cast<uint32_t>(HostAllocateHandle(gHostCallback, 0)));
    PackRecordText(newFormat, record);
    AttachedRecord(record).SetFieldValue(FormatView(newFormat).FieldCount(), value);
}

// Takes field n's slot out of the record (n as numbered in the old layout).
void RemoveFieldFromRecord(intptr_t record, intptr_t oldFormat, intptr_t newFormat, int n) {
    const RecordView view(record);
    // newFormat has already lost this descriptor; only the old copy still tells the slot's type
    // and offset.
    const std::byte* removed = FormatView(oldFormat).Descriptor(n);
    if (!view.valid || removed == nullptr)
        return;
    UnpackRecordText(oldFormat, record);
    const size_t fixedEnd = FixedDataSize(oldFormat);
    const int16_t type = DescriptorType(removed);
    const size_t at = DescriptorOffset(removed);
    const size_t size = FieldValueSize(type);
    std::byte* data = RecordView(record).Data();
    // Packing walks only the remaining fields and would never free this handle.
    if (IsTextFieldType(type))
        HostFreeHandle(gHostCallback, static_cast<intptr_t>(LoadAt<uint32_t>(data + at)));
    // Closes the gap. With slots at 0 (4 bytes), 4 (10 bytes) and 14 (2 bytes), removing the
    // second moves 2 bytes from 14 to 4, which matches the offsets RemoveField has already
    // written.
    if (at + size <= fixedEnd)
        std::memmove(data + at, data + at + size, fixedEnd - at - size);
    const FormatView updated(newFormat);
    const std::byte* first = updated.FieldCount() > 0 ? updated.Descriptor(1) : nullptr;
    // Asking for the field after the last gives the end of the fixed data, 6 in that example.
    // Without fields the answer is 0 and first is not read.
    ShrinkHandleUnlocked(record,
                         view.HeaderSize() + NextFieldOffset(updated.FieldCount() + 1, first));
    PackRecordText(newFormat, record);
}

} // namespace

// Copies from the field count onward, so the bytes ahead of it stay as the host created them. The
// caller must delete the copy, but only after the records have been converted.
intptr_t RecordFormat::CopyOldLayout() const {
    const size_t size = HandleSize(format_);
    const intptr_t old = CreateFormatObject(size);
    if (old == 0 || size < view_->FirstFieldOffset())
        return old;
    const size_t from = static_cast<size_t>(view_->FieldCountOffset());
    std::memcpy(HandleBytes(old) + from, HandleBytes(format_) + from, size - from);
    return old;
}

int16_t RecordFormat::AddField(const unsigned char* name, const RecordFieldValue& value,
                               bool updateAll) {
    if (!view_->valid)
        return 0;
    const intptr_t old = CopyOldLayout();
    if (old == 0)
        return 0;
    const int16_t count = GetFieldCount();
    // The memory must grow before the count is raised, because FieldCount is capped by the room
    // for descriptors and Descriptor would return null.
    if (!ResizeHandleUnlocked(format_,
                              view_->FirstFieldOffset() + (count + 1) * kFieldDescriptorSize)) {
        HostDeleteObject(gHostCallback, old, 0);
        return 0;
    }
    const int16_t added = static_cast<int16_t>(count + 1);
    view_->SetFieldCount(added);
    std::byte* descriptor = view_->Descriptor(added);
    std::memset(descriptor, 0, kFieldDescriptorSize);
    StoreAt(descriptor, static_cast<int16_t>(value.GetKind()));
    SetDescriptorOffset(descriptor, NextFieldOffset(added, view_->Descriptor(1)));
    uint8_t d1 = 0, d2 = 0;
    value.GetDisplay(d1, d2);
    descriptor[4] = static_cast<std::byte>(d1);
    descriptor[5] = static_cast<std::byte>(d2);
    // Reads a fixed number of bytes whatever the name's length byte says, so name must point to a
    // buffer at least that large.
    std::memcpy(descriptor + 6, name, kFieldDescriptorSize - 6);

    // The default record is updated even when updateAll is false, since FindOrAttachRecord copies
    // it for new records.
    if (const intptr_t defaults = GetDefaultRecord())
        UpdateRecordForNewField(defaults, old, format_, value);
    if (updateAll) {
        const uint32_t id = view_->Identifier();
        const auto update = [&](intptr_t object) {
            for (const intptr_t record : RecordsOfFormat(object, id))
                UpdateRecordForNewField(record, old, format_, value);
        };
        ForEachDrawingObject(update);
        for (intptr_t member = HostGetFirstMember(gHostCallback, GetResourceList()); member != 0;
             member = HostGetNextObject(gHostCallback, member))
            if (HostGetObjectType(gHostCallback, member) == kSymbolDefinitionType)
                update(member);
    }
    RefreshUnlessParameterOrFree();
    HostDeleteObject(gHostCallback, old, 0);
    return added;
}

void RecordFormat::RemoveField(int n) {
    if (n < 1 || n > GetFieldCount())
        return;
    const intptr_t old = CopyOldLayout();
    if (old == 0)
        return;
    const int16_t count = GetFieldCount();
    // Read now, because the steps below overwrite or drop the descriptor of field n.
    const size_t removedSize = FieldValueSize(GetFieldType(n));
    // Ascending order matters: each descriptor moves one place down, over one that has already
    // moved or is being removed.
    for (int later = n + 1; later <= count; ++later) {
        std::byte* descriptor = view_->Descriptor(later);
        SetDescriptorOffset(descriptor,
                            static_cast<uint16_t>(DescriptorOffset(descriptor) - removedSize));
        std::memcpy(view_->Descriptor(later - 1), descriptor, kFieldDescriptorSize);
    }
    view_->SetFieldCount(static_cast<int16_t>(count - 1));
    ShrinkHandleUnlocked(format_, view_->FirstFieldOffset() + (count - 1) * kFieldDescriptorSize);

    const uint32_t id = view_->Identifier();
    if (const intptr_t defaults = GetDefaultRecord())
        RemoveFieldFromRecord(defaults, old, format_, n);
    ForEachDrawingObject([&](intptr_t object) {
        for (const intptr_t record : RecordsOfFormat(object, id))
            RemoveFieldFromRecord(record, old, format_, n);
    });
    RefreshUnlessParameterOrFree();
    HostDeleteObject(gHostCallback, old, 0);
}
