// The property store: flag groups and named entries that scripts attach to
// object types, kept for the life of the library in two maps ordered by type
// key. A read of a type that has no record asks the type itself, through an
// event of the host, to declare its properties, and looks again.
#pragma once

#include "HostAllocator.h"
#include "TypeService.h"

#include "HostCallback.h"

#include <cstddef>
#include <cstdint>

namespace ObjectExtras {

// One named entry; also the element of the array that GetNamedEntries hands
// to scripts.
struct NamedEntry {
    static constexpr size_t kNameLength = 127;
    int32_t id;
    int32_t value;
    char name[kNameLength + 1]; // NUL-terminated, zero-filled after the text
};
static_assert(sizeof(NamedEntry) == 136);
static_assert(offsetof(NamedEntry, name) == 8);

// The array of entries whose address GetNamedEntries hands out: a block of
// host memory that stays valid until the next GetNamedEntries or until the
// library ends.
struct EntryArrayBuffer : InHostMemory {
    EntryArrayBuffer() = default;
    ~EntryArrayBuffer() { FreeHostBlock(entries); }
    EntryArrayBuffer(const EntryArrayBuffer&) = delete;
    EntryArrayBuffer& operator=(const EntryArrayBuffer&) = delete;

    NamedEntry* entries = nullptr;
    uint32_t capacity = 0;
};

using FlagGroups = HostMap<uint32_t, uint8_t>;
using NamedEntries = HostMap<uint32_t, NamedEntry>;

struct TypePropertyRecord {
    FlagGroups flagGroups;
    NamedEntries entries;
};

// A property number's place: kind 1 a bit of its group byte, kind 2 the
// whole byte (the store uses only group and bit).
struct PropertyDescriptor {
    int32_t number;
    int32_t group;
    uint8_t kind;
    uint8_t bit;
};

// Every operation installs the callback it is given as the plug-in's
// callback for its own length and puts the previous one back. Numbers
// outside a map's table fail at once (record map 1 to 11, flag map 1 to 3).
class PropertyStore : public InHostMemory {
public:
    PropertyStore() = default;
    PropertyStore(const PropertyStore&) = delete;
    PropertyStore& operator=(const PropertyStore&) = delete;

    virtual ~PropertyStore();
    virtual bool SetRecordPropertyValue(TypeKey type, int32_t number, uint8_t byte,
                                        HostCallbackProc callback);
    virtual bool SetRecordPropertyBit(TypeKey type, int32_t number, bool flag,
                                      HostCallbackProc callback);
    virtual bool GetRecordPropertyValue(TypeKey type, int32_t number, uint8_t& byte,
                                        HostCallbackProc callback);
    virtual bool GetRecordPropertyBit(TypeKey type, int32_t number, bool& flag,
                                      HostCallbackProc callback);
    // The name is length-prefixed; at most 127 characters are kept.
    virtual bool InsertNamedEntry(TypeKey type, uint32_t position, int32_t id, int32_t value,
                                  const unsigned char* name, HostCallbackProc callback);
    virtual bool AppendNamedEntry(TypeKey type, int32_t id, int32_t value,
                                  const unsigned char* name, HostCallbackProc callback);
    // Copies the type's entries in position order into the buffer: array is
    // its address, count the number of entries; 0 and 0 on failure.
    virtual bool GetNamedEntries(TypeKey type, EntryArrayBuffer* buffer, uint32_t& array,
                                 int16_t& count, HostCallbackProc callback);
    virtual bool GetNamedEntryValue(TypeKey type, int16_t position, int16_t& value,
                                    HostCallbackProc callback);
    virtual bool ClearRecords(HostCallbackProc callback);
    virtual bool EraseRecord(TypeKey type, HostCallbackProc callback);
    virtual bool SetFlagPropertyValue(TypeKey type, int32_t number, uint8_t byte,
                                      HostCallbackProc callback);
    virtual bool SetFlagPropertyBit(TypeKey type, int32_t number, bool flag,
                                    HostCallbackProc callback);
    virtual bool GetFlagPropertyValue(TypeKey type, int32_t number, uint8_t& byte,
                                      HostCallbackProc callback);
    virtual bool GetFlagPropertyBit(TypeKey type, int32_t number, bool& flag,
                                    HostCallbackProc callback);
    virtual bool ClearFlags(HostCallbackProc callback);
    virtual bool EraseFlags(TypeKey type, HostCallbackProc callback);

    // Event 5 to the type with data 0 in: the type declares its properties.
    bool AskTypeForProperties(TypeKey type, int32_t& data);
    // Whether the type has the property set that enables the event.
    bool IsEventEnabled(TypeKey type, int32_t event);
    bool SendEventIfEnabled(TypeKey type, intptr_t object, int32_t event, int32_t& data,
                            HostCallbackProc callback);

private:
    // Puts the entry at the position (shifting those at and after it up by
    // one) or, appending, after the last one.
    bool Insert(TypeKey type, const NamedEntry& entry, bool append, uint32_t position);

    HostMap<TypeKey, TypePropertyRecord> records_;
    HostMap<TypeKey, FlagGroups> flags_;
};

} // namespace ObjectExtras
