// Direct access to the host's memory of record formats (type 47) and records
// (type 48): the host's major version that picks their layout, views that
// check a handle's type byte, field descriptors, value slots and the packed
// and unpacked forms of a record's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The host's major version, asked once and then kept for the process.
int HostMajorVersion();
int RefreshHostMajorVersion();
void ClearHostMajorVersion();

// Version buckets: formats have four layouts, records three.
enum class FormatBucket { UpTo6, V7, V8, From9 };
enum class RecordBucket { UpTo6, V7And8, From9 };
FormatBucket FormatBucketFor(int majorVersion);
RecordBucket RecordBucketFor(int majorVersion);

inline constexpr size_t kTypeByteOffset = 13;
inline constexpr size_t kFormatIdentifierOffset = 14;
inline constexpr size_t kFieldDescriptorSize = 28;
inline constexpr uint8_t kRecordFormatType = 47;
inline constexpr uint8_t kRecordType = 48;

// The bytes of a handle's block; null for a null handle.
std::byte* HandleBytes(intptr_t handle);

// A format handle in the layout of one bucket; valid when the handle is not
// null and carries type byte 47. Offsets are -1 where the bucket lacks the item.
struct FormatView {
    FormatView(intptr_t handle, FormatBucket bucket);
    explicit FormatView(intptr_t handle);

    FormatBucket bucket;
    intptr_t handle;
    bool valid;

    int FieldCountOffset() const;
    int HeaderValue16Offset() const;
    int HeaderValue32Offset() const;
    int ParameterFlagOffset() const;
    int ParameterValueOffset() const;
    // The first descriptor, which is also the size of an empty format.
    size_t FirstFieldOffset() const;

    int16_t FieldCount() const;
    void SetFieldCount(int16_t count) const;
    uint32_t Identifier() const;
    // Descriptor n (1-based) in the format's memory; null outside 1..count.
    std::byte* Descriptor(int n) const;
};

// The empty-format size of the running version.
size_t EmptyFormatSize();

// A record handle in the layout of one bucket; valid for type byte 48.
struct RecordView {
    RecordView(intptr_t handle, RecordBucket bucket);
    explicit RecordView(intptr_t handle);

    RecordBucket bucket;
    intptr_t handle;
    bool valid;

    size_t HeaderSize() const;
    uint32_t FormatIdentifier() const;
    void SetFormatIdentifier(uint32_t id) const;
    std::byte* Data() const;
    // True when the record carries the format's identifier (its low 16 bits
    // where records keep 16).
    bool Carries(uint32_t formatId) const;
};

// The records (type 48) of the format in the object's auxiliary list.
std::vector<intptr_t> RecordsOfFormat(intptr_t object, uint32_t formatId);
// Calls visit for every object that HostForEachObject chooses with the option
// word: 70 every object of the drawing, 37 the selected objects.
void ForEachDrawingObject(const std::function<void(intptr_t)>& visit, intptr_t option = 70);

// The record header size of the running version.
size_t RecordHeaderSize();

// Field descriptor members (descriptor bytes 0-1 type, 2-3 value offset,
// 4 and 5 display bytes, 6-27 the name).
int16_t DescriptorType(const std::byte* descriptor);
uint16_t DescriptorOffset(const std::byte* descriptor);
void SetDescriptorOffset(std::byte* descriptor, uint16_t offset);

size_t FieldValueSize(int16_t type);
bool IsTextFieldType(int16_t type);
bool IsRealFieldType(int16_t type);

// 0 for n = 1, else the end of field n - 1's value slot.
uint16_t NextFieldOffset(int n, const std::byte* firstDescriptor);
// The field whose value lies last (lowest number among equal offsets); 1 when
// there are no fields.
int FindLastField(intptr_t format);
// End of the fixed part of a record's data: last field's offset + slot size.
size_t FixedDataSize(intptr_t format);
void CopyFieldDescriptor(std::byte* out, intptr_t format, int n);
std::byte* FieldDescriptorAddress(intptr_t format, int n);
std::byte* FieldValueAddress(intptr_t record, const std::byte* descriptor);
// A text slot in packed form: 16-bit length, 16-bit offset from the data start.
std::byte* FieldTextAddress(intptr_t record, const std::byte* slot);

// Texts move into handles of their own in the slots (unpacked) and back after
// the fixed part (packed, each padded to an even length).
void UnpackRecordText(intptr_t format, intptr_t record);
void PackRecordText(intptr_t format, intptr_t record);

bool ResizeHandleUnlocked(intptr_t handle, size_t size);
void ShrinkHandleUnlocked(intptr_t handle, size_t size);
bool NewHandleWithBytes(const void* bytes, size_t n, intptr_t& out);
size_t HandleSize(intptr_t handle);

// Unaligned little-endian access to host memory.
template <class T> T LoadAt(const std::byte* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
template <class T> void StoreAt(std::byte* p, T value) {
    std::memcpy(p, &value, sizeof value);
}
