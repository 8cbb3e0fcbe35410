// Layouts of record formats and records by version bucket, and the packed and
// unpacked forms of a record's texts.
#include "RecordMemory.h"

#include "HostRoutines.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Empty until the first question; after that the kept number is used until it is refreshed or
// cleared.
std::optional<int> gMajorVersion;

int AskHostMajorVersion() {
    int16_t version[4] = {0, 0, 0, 0};
    HostGetVersion(gHostCallback, reinterpret_cast<intptr_t>(&version[0]),
                   reinterpret_cast<intptr_t>(&version[1]), reinterpret_cast<intptr_t>(&version[2]),
                   reinterpret_cast<intptr_t>(&version[3]), 0, 0);
    return version[1];
}

bool HasType(intptr_t handle, uint8_t type) {
    const std::byte* bytes = HandleBytes(handle);
    return bytes != nullptr && HandleSize(handle) > kTypeByteOffset &&
           static_cast<uint8_t>(bytes[kTypeByteOffset]) == type;
}

// Offsets by format bucket: count, 16-bit value, 32-bit value, parameter
// flag, parameter value, first descriptor.
struct FormatOffsets {
    // -1 marks a value that the bucket's layout lacks.
    int count, value16, value32, flag, parameter, first;
};
// Indexed by the numeric value of FormatBucket, so rows and enumerators must keep the same order.
constexpr FormatOffsets kFormatOffsets[] = {
    {32, -1, 34, -1, -1, 38}, // up to 6
    {32, 34, 36, -1, -1, 40}, // 7
    {18, 20, 22, 26, 28, 30}, // 8
    {32, 34, 36, 40, 42, 44}, // 9 and up
};

const FormatOffsets& OffsetsOf(FormatBucket bucket) {
    return kFormatOffsets[static_cast<int>(bucket)];
}

// Record header by bucket: identifier offset, identifier width, data start.
struct RecordOffsets {
    size_t identifier, identifierBytes, data;
};
// Indexed by RecordBucket in the same way.
constexpr RecordOffsets kRecordOffsets[] = {{32, 2, 34}, {18, 2, 22}, {32, 4, 38}};

const RecordOffsets& OffsetsOf(RecordBucket bucket) {
    return kRecordOffsets[static_cast<int>(bucket)];
}

// Field numbers of the text fields, in number order.
std::vector<int> TextFields(const FormatView& view) {
    std::vector<int> fields;
    for (int n = 1; n <= view.FieldCount(); ++n)
        if (IsTextFieldType(DescriptorType(view.Descriptor(n))))
            fields.push_back(n);
    return fields;
}

} // namespace

int HostMajorVersion() {
    if (!gMajorVersion)
        gMajorVersion = AskHostMajorVersion();
    return *gMajorVersion;
}

int RefreshHostMajorVersion() {
    // Views built earlier keep the bucket they chose; only new ones follow a changed number.
    gMajorVersion = AskHostMajorVersion();
    return *gMajorVersion;
}

void ClearHostMajorVersion() {
    gMajorVersion.reset();
}

FormatBucket FormatBucketFor(int majorVersion) {
    if (majorVersion <= 6)
        return FormatBucket::UpTo6;
    if (majorVersion == 7)
        return FormatBucket::V7;
    if (majorVersion == 8)
        return FormatBucket::V8;
    return FormatBucket::From9;
}

RecordBucket RecordBucketFor(int majorVersion) {
    if (majorVersion <= 6)
        return RecordBucket::UpTo6;
    // Records of versions 7 and 8 share a layout, though their formats do not: 7 gives V7And8 here
    // but V7 in FormatBucketFor.
    if (majorVersion <= 8)
        return RecordBucket::V7And8;
    return RecordBucket::From9;
}

std::byte* HandleBytes(intptr_t handle) {
    // A handle points to the address of its block. The block can move when it is resized, so an
    // address taken here must be fetched again afterwards.
    return handle == 0 ? nullptr : *reinterpret_cast<std::byte**>(handle);
}

size_t HandleSize(intptr_t handle) {
    uint32_t size = 0;
    HostGetHandleSize(gHostCallback, handle, reinterpret_cast<intptr_t>(&size));
    return size;
}

// valid is settled once, here: the type byte must match and the block must reach the first
// descriptor. The size test keeps the subtraction in FieldCount from wrapping below zero.
FormatView::FormatView(intptr_t h, FormatBucket b)
    : bucket(b), handle(h), valid(HasType(h, kRecordFormatType) &&
                                  HandleSize(h) >= static_cast<size_t>(OffsetsOf(b).first)) {}

FormatView::FormatView(intptr_t h) : FormatView(h, FormatBucketFor(HostMajorVersion())) {}

int FormatView::FieldCountOffset() const {
    return OffsetsOf(bucket).count;
}
int FormatView::HeaderValue16Offset() const {
    return OffsetsOf(bucket).value16;
}
int FormatView::HeaderValue32Offset() const {
    return OffsetsOf(bucket).value32;
}
int FormatView::ParameterFlagOffset() const {
    return OffsetsOf(bucket).flag;
}
int FormatView::ParameterValueOffset() const {
    return OffsetsOf(bucket).parameter;
}
size_t FormatView::FirstFieldOffset() const {
    return OffsetsOf(bucket).first;
}

int16_t FormatView::FieldCount() const {
    if (!valid)
        return 0;
    const int16_t count = LoadAt<int16_t>(HandleBytes(handle) + FieldCountOffset());
    // Never more descriptors than the format's memory holds.
    const size_t room = (HandleSize(handle) - FirstFieldOffset()) / kFieldDescriptorSize;
    // A stored count of -3 gives 0; a count of 10 with room for 4 gives 4.
    return count < 0 ? 0 : static_cast<int16_t>(std::min<size_t>(count, room));
}

void FormatView::SetFieldCount(int16_t count) const {
    if (valid)
        StoreAt(HandleBytes(handle) + FieldCountOffset(), count);
}

uint32_t FormatView::Identifier() const {
    return valid ? LoadAt<uint32_t>(HandleBytes(handle) + kFormatIdentifierOffset) : 0;
}

std::byte* FormatView::Descriptor(int n) const {
    // Numbers start at 1. In the V8 bucket field 3 begins at 30 plus two descriptor sizes. The
    // address holds only until the format is resized.
    if (n < 1 || n > FieldCount())
        return nullptr;
    return HandleBytes(handle) + FirstFieldOffset() + (n - 1) * kFieldDescriptorSize;
}

size_t EmptyFormatSize() {
    return OffsetsOf(FormatBucketFor(HostMajorVersion())).first;
}

RecordView::RecordView(intptr_t h, RecordBucket b)
    : bucket(b), handle(h), valid(HasType(h, kRecordType) && HandleSize(h) >= OffsetsOf(b).data) {}

RecordView::RecordView(intptr_t h) : RecordView(h, RecordBucketFor(HostMajorVersion())) {}

size_t RecordView::HeaderSize() const {
    return OffsetsOf(bucket).data;
}

uint32_t RecordView::FormatIdentifier() const {
    if (!valid)
        return 0;
    const RecordOffsets& at = OffsetsOf(bucket);
    const std::byte* bytes = HandleBytes(handle) + at.identifier;
    return at.identifierBytes == 4 ? LoadAt<uint32_t>(bytes) : LoadAt<uint16_t>(bytes);
}

void RecordView::SetFormatIdentifier(uint32_t id) const {
    if (!valid)
        return;
    const RecordOffsets& at = OffsetsOf(bucket);
    std::byte* bytes = HandleBytes(handle) + at.identifier;
    if (at.identifierBytes == 4)
        StoreAt(bytes, id);
    else
        StoreAt(bytes, static_cast<uint16_t>(id));
}

std::byte* RecordView::Data() const {
    return valid ? HandleBytes(handle) + HeaderSize() : nullptr;
}

bool RecordView::Carries(uint32_t formatId) const {
    // Records with a 2-byte identifier keep only the low half, so 0x12345 is compared as 0x2345.
    const uint32_t kept = OffsetsOf(bucket).identifierBytes == 4 ? formatId : formatId & 0xFFFF;
    return valid && FormatIdentifier() == kept;
}

std::vector<intptr_t> RecordsOfFormat(intptr_t object, uint32_t formatId) {
    std::vector<intptr_t> records;
    for (intptr_t record = HostFindAuxObjectOfType(gHostCallback, object, kRecordType); record != 0;
         record = HostFindNextObjectOfType(gHostCallback, HostGetNextObject(gHostCallback, record),
                                           kRecordType))
        if (RecordView(record).Carries(formatId))
            records.push_back(record);
    return records;
}

namespace {
// The host calls this for each object; environment carries the address of the std::function given
// to ForEachDrawingObject.
void VisitDrawingObject(intptr_t object, HostCallbackProc, intptr_t environment) {
    (*reinterpret_cast<const std::function<void(intptr_t)>*>(environment))(object);
}
} // namespace

void ForEachDrawingObject(const std::function<void(intptr_t)>& visit, intptr_t option) {
    // Passes visit by address without copying it, so it has to live until the host's walk is over.
    HostForEachObject(gHostCallback, option, reinterpret_cast<intptr_t>(&VisitDrawingObject),
                      reinterpret_cast<intptr_t>(&visit));
}

size_t RecordHeaderSize() {
    return OffsetsOf(RecordBucketFor(HostMajorVersion())).data;
}

int16_t DescriptorType(const std::byte* descriptor) {
    return LoadAt<int16_t>(descriptor);
}
uint16_t DescriptorOffset(const std::byte* descriptor) {
    return LoadAt<uint16_t>(descriptor + 2);
}
void SetDescriptorOffset(std::byte* descriptor, uint16_t offset) {
    StoreAt(descriptor + 2, offset);
}

size_t FieldValueSize(int16_t type) {
    // The sign is ignored, so -3 also gives 10. A real takes 10 bytes in a record, although
    // RecordFieldValue holds it as a double; unlisted types such as 6 take no room.
    switch (type < 0 ? -type : type) {
    case 1:
    case 4:
    case 5:
    case 8:
    case 9:
    case 14:
        // Besides the integer, these are text slots: length and offset when packed, a handle when
        // unpacked.
        return 4;
    case 2:
        return 2;
    case 3:
    case 7:
    case 10:
    case 11:
        return 10;
    default:
        return 0;
    }
}

bool IsTextFieldType(int16_t type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || type == 14;
}

bool IsRealFieldType(int16_t type) {
    return type == 3 || type == 7 || type == 10 || type == 11;
}

uint16_t NextFieldOffset(int n, const std::byte* firstDescriptor) {
    // Returns before reading firstDescriptor, which may then be null. For n = 3 with the second
    // field a real at offset 4, the result is 14.
    if (n <= 1)
        return 0;
    const std::byte* previous = firstDescriptor + (n - 2) * kFieldDescriptorSize;
    return static_cast<uint16_t>(DescriptorOffset(previous) +
                                 FieldValueSize(DescriptorType(previous)));
}

int FindLastField(intptr_t format) {
    const FormatView view(format);
    // The last field is the one with the highest offset, which need not be the highest number. An
    // empty format gives 1, for which Descriptor then returns null.
    int last = 1;
    for (int n = 2; n <= view.FieldCount(); ++n)
        if (DescriptorOffset(view.Descriptor(n)) > DescriptorOffset(view.Descriptor(last)))
            last = n;
    return last;
}

size_t FixedDataSize(intptr_t format) {
    const std::byte* last = FormatView(format).Descriptor(FindLastField(format));
    return last == nullptr ? 0 : DescriptorOffset(last) + FieldValueSize(DescriptorType(last));
}

void CopyFieldDescriptor(std::byte* out, intptr_t format, int n) {
    if (const std::byte* descriptor = FieldDescriptorAddress(format, n))
        std::memcpy(out, descriptor, kFieldDescriptorSize);
}

std::byte* FieldDescriptorAddress(intptr_t format, int n) {
    return FormatView(format).Descriptor(n);
}

std::byte* FieldValueAddress(intptr_t record, const std::byte* descriptor) {
    const RecordView view(record);
    return view.valid ? view.Data() + DescriptorOffset(descriptor) : nullptr;
}

std::byte* FieldTextAddress(intptr_t record, const std::byte* slot) {
    const RecordView view(record);
    // Right only for a packed slot, whose second half is the text's offset from the data start; in
    // an unpacked record these bytes belong to a handle.
    return view.valid ? view.Data() + LoadAt<uint16_t>(slot + 2) : nullptr;
}

void UnpackRecordText(intptr_t format, intptr_t record) {
    const FormatView formatView(format);
    const RecordView recordView(record);
    if (!formatView.valid || !recordView.valid)
        return;
    const size_t recordSize = HandleSize(record);
    // The allocations below could move unlocked blocks, and the slot and text addresses must stay
    // good across them.
    HostLockHandle(gHostCallback, record);
    HostLockHandle(gHostCallback, format);
    // The record's own header size bounds the text, so that the last text of
    // an older, shorter layout is kept.
    const size_t header = recordView.HeaderSize();
    const size_t fixedEnd = header + FixedDataSize(format);
    for (int n : TextFields(formatView)) {
        const std::byte* descriptor = formatView.Descriptor(n);
        if (header + DescriptorOffset(descriptor) + 4 > recordSize)
            continue;
        std::byte* slot = recordView.Data() + DescriptorOffset(descriptor);
        const uint16_t offset = LoadAt<uint16_t>(slot + 2);
        intptr_t text = 0;
        if (offset != 0) {
            size_t length = LoadAt<uint16_t>(slot);
            // A text that would run past the record is taken as empty: header 38, offset 16 and
            // length 100 need 154 bytes, too many for a record of 60.
            if (header + offset + length > recordSize)
                length = 0;
            NewHandleWithBytes(recordView.Data() + offset, length, text);
        }
        // From here the slot no longer holds length and offset; 0 stands for no text or for a
        // handle that could not be allocated.
        StoreAt(slot, static_cast<uint32_t>(text));
    }
    // The texts now live in their own handles, so their old bytes are cut off; PackRecordText
    // relies on this and appends at the end.
    if (fixedEnd <= recordSize)
        ShrinkHandleUnlocked(record, fixedEnd);
}

void PackRecordText(intptr_t format, intptr_t record) {
    const FormatView formatView(format);
    if (!formatView.valid || !RecordView(record).valid)
        return;
    // p is the offset from the data start at which the next text lands. With 16 fixed bytes and
    // texts of 5 and 3 bytes, the texts start at 16 and 22, and p ends at 26.
    size_t p = FixedDataSize(format);
    for (int n : TextFields(formatView)) {
        const uint16_t slotOffset = DescriptorOffset(formatView.Descriptor(n));
        const RecordView view(record); // the record's block may move as it grows
        const auto text = static_cast<intptr_t>(LoadAt<uint32_t>(view.Data() + slotOffset));
        const size_t n2 = text == 0 ? 0 : HandleSize(text);
        // The handle has to be read before this, because length and offset are written over it.
        StoreAt(view.Data() + slotOffset, static_cast<uint16_t>(n2));
        StoreAt(view.Data() + slotOffset + 2, static_cast<uint16_t>(p));
        if (text == 0)
            continue;
        // Rounds up to an even size, so 5 becomes 6 and 6 stays 6; the slot keeps the true length.
        const size_t padded = (n2 + 1) & ~size_t{1};
        if (ResizeHandleUnlocked(record, HandleSize(record) + padded)) {
            std::memcpy(RecordView(record).Data() + p, HandleBytes(text), n2);
            p += padded;
        }
        // The slot no longer names this handle, so it must be released here or it would be lost.
        HostFreeHandle(gHostCallback, text);
    }
}

bool ResizeHandleUnlocked(intptr_t handle, size_t size) {
    // A locked block cannot be moved to grow, so the lock is lifted for the resize. The handle is
    // locked afterwards whether or not it was before, and whether or not the resize worked.
    HostUnlockHandle(gHostCallback, handle);
    const bool resized = HostSetHandleSize(gHostCallback, handle, static_cast<intptr_t>(size));
    HostLockHandle(gHostCallback, handle);
    return resized;
}

void ShrinkHandleUnlocked(intptr_t handle, size_t size) {
    HostUnlockHandle(gHostCallback, handle);
    HostResizeHandle(gHostCallback, handle, static_cast<intptr_t>(size));
    HostLockHandle(gHostCallback, handle);
}

bool NewHandleWithBytes(const void* bytes, size_t n, intptr_t& out) {
    out = HostAllocateHandle(gHostCallback, static_cast<intptr_t>(n));
    if (out == 0)
        return false;
    if (n != 0)
        std::memcpy(HandleBytes(out), bytes, n);
    return true;
}
