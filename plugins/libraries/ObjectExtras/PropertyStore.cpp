/*
 * Keeps two maps by type key: records, with property bytes and an ordered list of named entries,
 * and flags, with property bytes alone. A property number leads through a table to a group byte
 * and a bit in it. Reading a property of a type without a record first sends that type an event,
 * during which it can declare its properties by calling back into the setters. Those properties
 * then decide which other events the type receives. The host callback has to be current
 * throughout, as the containers take and free their memory through it.
 */
#include "PropertyStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace ObjectExtras {
namespace {

// Sent directly and not through SendEventIfEnabled, which would refuse it: no property enables
// event 5, and asking for one would lead back here.
constexpr int32_t kAskForPropertiesEvent = 5;

// Rows are found by place, with property n in row n - 1, so they must stay in number order without
// gaps.
constexpr std::array<PropertyDescriptor, 11> kTypePropertyTable = {{
    {1, 0, 2, 0},
    {2, 1, 1, 0},
    {3, 2, 2, 0},
    {4, 1, 1, 2},
    {5, 3, 1, 0},
    {6, 3, 1, 1},
    {7, 1, 1, 3},
    {8, 1, 1, 4},
    {9, 1, 1, 4},
    {10, 4, 2, 0},
    {11, 0, 0, 0},
}};

// The numbering for the flags map. It starts again at 1 and has nothing to do with the numbers of
// the table above.
constexpr std::array<PropertyDescriptor, 3> kFlagPropertyTable = {{
    {1, 0, 1, 0},
    {2, 0, 1, 1},
    {3, 0, 1, 2},
}};

template <size_t N>
const PropertyDescriptor* Descriptor(const std::array<PropertyDescriptor, N>& table,
                                     int32_t number) {
    // Negative numbers must be caught before the cast, which would make them huge. In the table of
    // eleven, 11 gives the last row, while 0 and 12 give null, which callers have to test for.
    if (number < 1 || static_cast<size_t>(number) > N)
        return nullptr;
    return &table[static_cast<size_t>(number - 1)];
}

// The callback of an operation in the callback global for its length.
class CallbackScope {
public:
    // The member saved_ is constructed before this body runs, so it is made while the previous
    // callback is still in the global.
    explicit CallbackScope(HostCallbackProc callback) { SetHostCallback(callback); }

private:
    SavedHostCallback saved_;
};

// The two overloads let SetGroup and GroupByte serve both maps: a record holds its groups in a
// member, whereas an entry of the flags map is itself the groups.
FlagGroups& GroupsOf(TypePropertyRecord& record) {
    return record.flagGroups;
}

FlagGroups& GroupsOf(FlagGroups& groups) {
    return groups;
}

enum class Change { Byte, Bit };

// Stores the group byte, or one bit of it, for the key; a key or group seen
// for the first time is added only when all its memory could be had.
template <class Map>
bool SetGroup(Map& map, TypeKey type, const PropertyDescriptor* descriptor, Change change,
              uint8_t value) {
    // An unknown property number ends here, before the map is touched.
    if (descriptor == nullptr)
        return false;
    const auto group = static_cast<uint32_t>(descriptor->group);
    const auto bit = static_cast<uint8_t>(1u << descriptor->bit);
    // A byte change replaces all eight bits, a bit change keeps the other seven. With bit 3 the
    // mask is 8: setting it turns 0x03 into 0x0B, and clearing it turns 0x0B back into 0x03.
    const auto update = [&](uint8_t current) -> uint8_t {
        if (change == Change::Byte)
            return value;
        return value != 0 ? static_cast<uint8_t>(current | bit)
                          : static_cast<uint8_t>(current & ~bit);
    };
    try {
        const auto found = map.find(type);
        if (found != map.end()) {
            FlagGroups& groups = GroupsOf(found->second);
            const auto it = groups.find(group);
            // Overwriting needs no memory. A new group starts from 0, and clearing a bit in it
            // still adds the group with the byte 0, so the property counts as found from then on.
            if (it != groups.end())
                it->second = update(it->second);
            else
                groups.emplace(group, update(0));
            return true;
        }
        // Filled completely before it enters the map. If the group went into a record already in
        // the map, a refused allocation would leave an empty record behind, and
        // GetRecordPropertyValue would then no longer ask the type for its properties.
        typename Map::mapped_type fresh;
        GroupsOf(fresh).emplace(group, update(0));
        map.emplace(type, std::move(fresh));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The group byte of the key, when both are there.
template <class Map>
std::optional<uint8_t> GroupByte(Map& map, TypeKey type, const PropertyDescriptor& descriptor) {
    // Looks up with find, so reading adds neither a key nor a group. The empty answer keeps a
    // group that was never set apart from one whose byte is 0.
    const auto found = map.find(type);
    if (found == map.end())
        return std::nullopt;
    const FlagGroups& groups = GroupsOf(found->second);
    const auto it = groups.find(static_cast<uint32_t>(descriptor.group));
    if (it == groups.end())
        return std::nullopt;
    return it->second;
}

// The shift binds tighter than the &. For the byte 0x0A, bit 3 gives 1 and bit 2 gives 0.
bool Bit(uint8_t byte, const PropertyDescriptor& descriptor) {
    return (byte >> descriptor.bit & 1) != 0;
}

// The name is a Pascal string: its first byte is the length and the characters follow. The length
// byte is not copied, and characters beyond kNameLength are cut off. The entry is zeroed first, so
// a shorter name ends in zero bytes and a null name stays empty.
NamedEntry MakeEntry(int32_t id, int32_t value, const unsigned char* name) {
    NamedEntry entry{};
    entry.id = id;
    entry.value = value;
    if (name != nullptr)
        std::memcpy(entry.name, name + 1, std::min<size_t>(name[0], NamedEntry::kNameLength));
    return entry;
}

// The property number that enables an event; 0 for an event that none does.
int32_t PropertyEnablingEvent(int32_t event) {
    // Event 12 needs property 5 and event 30 property 6. Event 17 falls between two ranges and
    // gets 0, so IsEventEnabled refuses it whatever the type has declared.
    if (event == 4)
        return 4;
    if (event == 7)
        return 3;
    if ((event >= 10 && event <= 16) || (event >= 18 && event <= 20))
        return 5;
    if (event >= 26 && event <= 34)
        return 6;
    if (event == 35)
        return 8;
    return 0;
}

} // namespace

// Opens no callback scope, so the maps give back their memory through the callback that is current
// when the store is deleted.
PropertyStore::~PropertyStore() = default;

bool PropertyStore::SetRecordPropertyValue(TypeKey type, int32_t number, uint8_t byte,
                                           HostCallbackProc callback) {
    CallbackScope scope(callback);
    return SetGroup(records_, type, Descriptor(kTypePropertyTable, number), Change::Byte, byte);
}

// The flag arrives in SetGroup as 0 or 1, which there means clear or set and is not the byte to
// store.
bool PropertyStore::SetRecordPropertyBit(TypeKey type, int32_t number, bool flag,
                                         HostCallbackProc callback) {
    CallbackScope scope(callback);
    return SetGroup(records_, type, Descriptor(kTypePropertyTable, number), Change::Bit, flag);
}

bool PropertyStore::GetRecordPropertyValue(TypeKey type, int32_t number, uint8_t& byte,
                                           HostCallbackProc callback) {
    CallbackScope scope(callback);
    const PropertyDescriptor* descriptor = Descriptor(kTypePropertyTable, number);
    if (descriptor == nullptr)
        return false;
    // The existence of the record decides, not that of the property: a type that has set just one
    // property or one named entry is not asked again. A type that declares nothing gets no record
    // and is asked at each read.
    if (records_.count(type) == 0) {
        // The type declares its properties during the event; the map is
        // looked at again afterwards, as the declaration changed it.
        int32_t data = 0;
        // The handler has to leave data at 0. Another value, or an event that could not be sent,
        // counts as having no properties, even if some were declared.
        if (!AskTypeForProperties(type, data) || data != 0)
            return false;
    }
    // The caller's byte changes only on success, so a default that it set beforehand survives a
    // failed read.
    const std::optional<uint8_t> found = GroupByte(records_, type, *descriptor);
    if (found)
        byte = *found;
    return found.has_value();
}

bool PropertyStore::GetRecordPropertyBit(TypeKey type, int32_t number, bool& flag,
                                         HostCallbackProc callback) {
    uint8_t byte = 0;
    if (!GetRecordPropertyValue(type, number, byte, callback))
        return false;
    // The descriptor cannot be null here, as the read above fails for a number outside the table.
    flag = Bit(byte, *Descriptor(kTypePropertyTable, number));
    return true;
}

bool PropertyStore::InsertNamedEntry(TypeKey type, uint32_t position, int32_t id, int32_t value,
                                     const unsigned char* name, HostCallbackProc callback) {
    // Insertion does not ask the type for its properties. If the type has no record, the entry
    // creates one, and later property reads then take the type as already asked.
    CallbackScope scope(callback);
    return Insert(type, MakeEntry(id, value, name), false, position);
}

bool PropertyStore::AppendNamedEntry(TypeKey type, int32_t id, int32_t value,
                                     const unsigned char* name, HostCallbackProc callback) {
    CallbackScope scope(callback);
    // The position 0 is a placeholder; Insert works out the real one.
    return Insert(type, MakeEntry(id, value, name), true, 0);
}

bool PropertyStore::Insert(TypeKey type, const NamedEntry& entry, bool append, uint32_t position) {
    try {
        // The new entry's node is made first, so that a refused allocation
        // leaves the record as it was.
        NamedEntries single;
        const auto found = records_.find(type);
        NamedEntries* entries = found != records_.end() ? &found->second.entries : nullptr;
        if (append && entries != nullptr && !entries->empty()) {
            // A record whose last position is the largest one has no room
            // after it.
            if (entries->rbegin()->first == UINT32_MAX)
                return false;
            // Follows the highest position and not the number of entries: after 0, 1 and 5 comes
            // 6.
            position = entries->rbegin()->first + 1;
        } else if (append) {
            position = 0;
        }
        // The last step that needs memory when the record already exists. What follows there just
        // moves nodes, so it cannot fail halfway.
        single.emplace(position, entry);
        // A record for a new type is completed apart and then added whole, so a refusal leaves no
        // record without its entry.
        if (entries == nullptr) {
            TypePropertyRecord fresh;
            fresh.entries.insert(single.extract(single.begin()));
            records_.emplace(type, std::move(fresh));
            return true;
        }
        // Entries move only when the position is taken. With 0, 1 and 5 in use, inserting at 3
        // moves nothing, while inserting at 1 moves 5 to 6 and 1 to 2 and leaves 0, 1, 2 and 6.
        if (entries->count(position) != 0) {
            // Entries from the last down to the position move up by one;
            // none may move past the largest position.
            if (entries->rbegin()->first == UINT32_MAX)
                return false;
            // Starting from the end keeps the next higher position free for each entry. The lower
            // bound is looked up anew in each round, because the node it pointed to may just have
            // been taken out and given another key.
            for (auto it = entries->end(); it != entries->lower_bound(position);) {
                // Taking the node out is the way to change a key, which is constant inside the
                // map. The node is reused, so no memory is asked for during the shift.
                auto node = entries->extract(--it);
                ++node.key();
                it = entries->insert(std::move(node)).position;
            }
        }
        entries->insert(single.extract(single.begin()));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool PropertyStore::GetNamedEntries(TypeKey type, EntryArrayBuffer* buffer, uint32_t& array,
                                    int16_t& count, HostCallbackProc callback) {
    CallbackScope scope(callback);
    array = 0;
    count = 0;
    const auto found = records_.find(type);
    // Works on what is stored and sends no event, so a type that has not declared itself has no
    // entries to list.
    if (found == records_.end() || buffer == nullptr)
        return false;
    const NamedEntries& entries = found->second.entries;
    // The count is handed out in 16 bits. The test below catches an empty list and also a size
    // that turns negative: 32768 becomes -32768.
    const auto n = static_cast<int16_t>(entries.size());
    if (n <= 0)
        return false;
    // The buffer grows but never shrinks. The old block can go before the new one is had, since
    // its content is rewritten anyway. After a refusal the capacity is 0, so the next call tries
    // again and does not write through a null pointer.
    if (buffer->capacity < static_cast<uint32_t>(n)) {
        FreeHostBlock(buffer->entries);
        buffer->entries = static_cast<NamedEntry*>(
            AllocateHostBlock(static_cast<size_t>(n) * sizeof(NamedEntry)));
        buffer->capacity = buffer->entries != nullptr ? static_cast<uint32_t>(n) : 0;
        if (buffer->entries == nullptr)
            return false;
    }
    NamedEntry* out = buffer->entries;
    // Copies in order of position and closes gaps: positions 0, 1 and 5 become elements 0, 1 and
    // 2, so an array index is not always a position that GetNamedEntryValue accepts.
    for (auto it = entries.begin(); out != buffer->entries + n; ++it, ++out)
        *out = it->second;
    array = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer->entries));
    count = n;
    return true;
}

bool PropertyStore::GetNamedEntryValue(TypeKey type, int16_t position, int16_t& value,
                                       HostCallbackProc callback) {
    CallbackScope scope(callback);
    const auto found = records_.find(type);
    if (found == records_.end())
        return false;
    // Searches by position, so with 0, 1 and 5 in use, position 2 finds nothing. A negative
    // position turns into a very large one: -1 becomes 4294967295.
    const auto entry = found->second.entries.find(static_cast<uint32_t>(position));
    if (entry == found->second.entries.end())
        return false;
    // Keeps the low 16 bits of the stored 32: a value of 70000 is answered as 4464.
    value = static_cast<int16_t>(entry->second.value);
    return true;
}

bool PropertyStore::ClearRecords(HostCallbackProc callback) {
    // Needed here too, although nothing is allocated, because freeing the nodes also goes through
    // the host.
    CallbackScope scope(callback);
    records_.clear();
    return true;
}

bool PropertyStore::EraseRecord(TypeKey type, HostCallbackProc callback) {
    CallbackScope scope(callback);
    // A key that is not there is no failure, so the answer stays true.
    records_.erase(type);
    return true;
}

bool PropertyStore::SetFlagPropertyValue(TypeKey type, int32_t number, uint8_t byte,
                                         HostCallbackProc callback) {
    CallbackScope scope(callback);
    return SetGroup(flags_, type, Descriptor(kFlagPropertyTable, number), Change::Byte, byte);
}

bool PropertyStore::SetFlagPropertyBit(TypeKey type, int32_t number, bool flag,
                                       HostCallbackProc callback) {
    CallbackScope scope(callback);
    return SetGroup(flags_, type, Descriptor(kFlagPropertyTable, number), Change::Bit, flag);
}

bool PropertyStore::GetFlagPropertyValue(TypeKey type, int32_t number, uint8_t& byte,
                                         HostCallbackProc callback) {
    CallbackScope scope(callback);
    const PropertyDescriptor* descriptor = Descriptor(kFlagPropertyTable, number);
    // Flags are never asked for from the type; a missing one is just not found. The descriptor is
    // tested first because GroupByte takes it by reference.
    const std::optional<uint8_t> found =
        descriptor != nullptr ? GroupByte(flags_, type, *descriptor) : std::nullopt;
    if (found)
        byte = *found;
    return found.has_value();
}

bool PropertyStore::GetFlagPropertyBit(TypeKey type, int32_t number, bool& flag,
                                       HostCallbackProc callback) {
    uint8_t byte = 0;
    if (!GetFlagPropertyValue(type, number, byte, callback))
        return false;
    flag = Bit(byte, *Descriptor(kFlagPropertyTable, number));
    return true;
}

bool PropertyStore::ClearFlags(HostCallbackProc callback) {
    CallbackScope scope(callback);
    flags_.clear();
    return true;
}

bool PropertyStore::EraseFlags(TypeKey type, HostCallbackProc callback) {
    CallbackScope scope(callback);
    flags_.erase(type);
    return true;
}

bool PropertyStore::AskTypeForProperties(TypeKey type, int32_t& data) {
    // Starts at 0, the value that GetRecordPropertyValue takes for consent, so a handler that
    // leaves data alone agrees.
    data = 0;
    return SendTypeEvent(type, 0, kAskForPropertiesEvent, data);
}

bool PropertyStore::IsEventEnabled(TypeKey type, int32_t event) {
    const int32_t number = PropertyEnablingEvent(event);
    bool enabled = false;
    // The order matters: an event without an enabling property stops before the read, which may
    // itself send the type event 5. The callback passed on is the one that SendEventIfEnabled has
    // just made current.
    return number != 0 && GetRecordPropertyBit(type, number, enabled, gHostCallback) && enabled;
}

bool PropertyStore::SendEventIfEnabled(TypeKey type, intptr_t object, int32_t event, int32_t& data,
                                       HostCallbackProc callback) {
    CallbackScope scope(callback);
    // The event goes out only after the check, and data is left as it was when the event is not
    // enabled. A false answer therefore means either not enabled or not sent.
    return IsEventEnabled(type, event) && SendTypeEvent(type, object, event, data);
}

} // namespace ObjectExtras
