// Finding and creating record formats by name.
#include "NamedRecordFormat.h"

#include "HostRoutines.h"
#include "PString.h"
#include "RecordFormatObjects.h"

#include <string>

namespace {

constexpr size_t kFormatNameMax = 63;
constexpr intptr_t kDataNodeSize = 36;

// A result of 0 is taken to mean that the name is free.
intptr_t ObjectNamed(const unsigned char* name) {
    return HostGetObjectByName(gHostCallback, reinterpret_cast<intptr_t>(name));
}

// The first of name-1, name-2, ... that no object bears, cut so that it
// stays within 63 characters.
void FreeNumberedName(const unsigned char* name, unsigned char* out) {
    for (long k = 1;; ++k) {
        const std::string suffix = '-' + std::to_string(k);
        // The base gives way to the suffix: a 63-character name keeps 61 characters before "-1"
        // and 60 before "-10".
        const size_t keep = std::min<size_t>(PStringLength(name), kFormatNameMax - suffix.size());
        CharsToPString(reinterpret_cast<const char*>(name + 1), keep, out, kPStringBufferSize);
        PStringAppendChars(out, suffix.data(), suffix.size(), kPStringBufferSize);
        if (ObjectNamed(out) == 0)
            return;
    }
}

// A default record of the running version's header size, attached to the format.
void AddDefaultRecord(intptr_t format) {
    // If the node cannot be created or resized, the function returns early and the format stays
    // without this default record.
    const intptr_t record = HostCreateDataNode(gHostCallback, 0, 0, kDataNodeSize);
    if (record == 0 || !ResizeHandleUnlocked(record, RecordHeaderSize()))
        return;
    // The bytes are fetched after the resize, because resizing can move the storage behind a
    // handle.
    HandleBytes(record)[kTypeByteOffset] = static_cast<std::byte>(kRecordType);
    HostSetObjectSelected(gHostCallback, record, 1);
    HostSetObjectVisible(gHostCallback, record, 1);
    HostAttachAuxObject(gHostCallback, record, format);
    // The record carries the identifier of its format, which ties the two together beyond the
    // attachment.
    RecordView(record).SetFormatIdentifier(FormatView(format).Identifier());
}

} // namespace

// Gives back the format that already has this name, or creates one. If the name belongs to an
// object that is not a valid format, the new format gets a numbered name instead. out is 0 when
// the creation fails.
void FindOrCreateFormat(const unsigned char* name, intptr_t& out) {
    unsigned char chosen[kPStringBufferSize];
    // The size includes the length byte, so this keeps 63 characters. The cut comes before the
    // lookup so that the name searched for is the name later assigned.
    PStringCopy(name, chosen, kFormatNameMax + 1);
    const intptr_t existing = ObjectNamed(chosen);
    if (existing != 0 && FormatView(existing).valid) {
        out = existing;
        return;
    }
    if (existing != 0) {
        // FreeNumberedName rereads its input on each round while writing its output, so the two
        // need separate buffers. With a shared one, "Wall" would become "Wall-1" and then
        // "Wall-1-2".
        unsigned char taken[kPStringBufferSize];
        PStringCopy(chosen, taken, sizeof taken);
        FreeNumberedName(taken, chosen);
    }
    out = CreateFormatObject(EmptyFormatSize());
    if (out == 0)
        return;
    HostSetObjectName(gHostCallback, out, reinterpret_cast<intptr_t>(chosen));
    if (const intptr_t resources = GetResourceList())
        HostAddObjectToContainer(gHostCallback, out, resources);
    AddDefaultRecord(out);
}

namespace {
// Returns the format as a value so that the constructors can pass it to the base class in their
// initializers.
intptr_t FormatNamed(const unsigned char* name) {
    intptr_t format = 0;
    FindOrCreateFormat(name, format);
    return format;
}
} // namespace

// Wraps a format the caller already has, with no lookup, creation or refresh here.
NamedRecordFormat::NamedRecordFormat(intptr_t format) : RecordFormat(format) {}

NamedRecordFormat::NamedRecordFormat(const unsigned char* name) : RecordFormat(FormatNamed(name)) {
    RefreshUnlessParameterOrFree();
}

NamedRecordFormat::NamedRecordFormat(const unsigned char* name, bool parameterFlag)
    : RecordFormat(FormatNamed(name)) {
    // Set before the refresh call, so that it runs with the caller's flag in place.
    SetParameterFormat(parameterFlag);
    RefreshUnlessParameterOrFree();
}

NamedRecordFormat::~NamedRecordFormat() = default;
