// The functions on the property store and the host's type service, with the
// sub-commands of the property command (function 4).
#include "LibraryState.h"

#include "CallBlockAccess.h"
#include "HostBlock.h"
#include "HostRoutines.h"

#include <array>
#include <cstring>

namespace ObjectExtras {
namespace {

// A sub-command's answer is the result of function 4.
using SubCommand = bool (*)(PropertyStore& store, LibraryCallBlock& block);

// Slot 1 as a type key, as an object's handle or as a plug-in type index.
TypeKey TypeArgument(const LibraryCallBlock& block) {
    // The whole slot as a 32-bit key. Plug-in types have negative keys, so the sign must survive.
    return SlotLong(block.slots[1]);
}

// Kept in pointer width, because TypeKeyOfObject and the event functions take the handle as an
// intptr_t.
intptr_t ObjectArgument(const LibraryCallBlock& block) {
    return SlotWord(block.slots[1]);
}

// Only 16 bits of the slot count as the index. The key made from it leads to the same records as a
// key given directly, so sub-commands 21 and 22 differ from 2 and 3 just in how they name the
// type.
TypeKey IndexArgument(const LibraryCallBlock& block) {
    return PluginTypeKey(SlotShort(block.slots[1]));
}

int32_t Argument(const LibraryCallBlock& block, size_t slot) {
    return SlotLong(block.slots[slot]);
}

// Slot 3 carries the value read, while the result of function 4 tells whether there was one.
void PutBit(LibraryCallBlock& block, bool bit) {
    SetSlotLong(block.slots[3], bit ? 1 : 0);
}

// The byte sign-extended to 32 bits.
void PutByte(LibraryCallBlock& block, uint8_t byte) {
    // 0x7F arrives as 127, 0x80 as -128 and 0xFF as -1, so a script that wants 0 to 255 has to
    // mask the value.
    SetSlotLong(block.slots[3], static_cast<int8_t>(byte));
}

// The bit starts as false and is stored even after a failed read, so slot 3 never keeps an old
// value. A clear bit and a missing property both give 0 there; the answer tells them apart. The
// read may send an event to the type, when the store has no record of it yet.
bool ReadBit(PropertyStore& store, LibraryCallBlock& block, TypeKey type) {
    bool bit = false;
    const bool read = store.GetRecordPropertyBit(type, Argument(block, 2), bit, gHostCallback);
    PutBit(block, bit);
    return read;
}

// Works as ReadBit does, with 0 in slot 3 for a property that could not be read.
bool ReadByte(PropertyStore& store, LibraryCallBlock& block, TypeKey type) {
    uint8_t byte = 0;
    const bool read = store.GetRecordPropertyValue(type, Argument(block, 2), byte, gHostCallback);
    PutByte(block, byte);
    return read;
}

// An object without a type key is not asked for.
bool ReadObjectBit(PropertyStore& store, LibraryCallBlock& block) {
    // The test comes before the store is used, because a read of a key without a record makes the
    // store send an event to that type.
    const TypeKey type = TypeKeyOfObject(ObjectArgument(block));
    if (type == kNoObject) {
        PutBit(block, false);
        return false;
    }
    return ReadBit(store, block, type);
}

bool ReadObjectByte(PropertyStore& store, LibraryCallBlock& block) {
    const TypeKey type = TypeKeyOfObject(ObjectArgument(block));
    if (type == kNoObject) {
        PutByte(block, 0);
        return false;
    }
    return ReadByte(store, block, type);
}

// The full 32 bits of slot 3 are compared with 0, so 256 sets the bit although its low byte is 0.
bool SetBit(PropertyStore& store, LibraryCallBlock& block) {
    return store.SetRecordPropertyBit(TypeArgument(block), Argument(block, 2),
                                      Argument(block, 3) != 0, gHostCallback);
}

// Takes the first byte of slot 3 as it lies in memory, without reading the slot as a number.
bool SetByte(PropertyStore& store, LibraryCallBlock& block) {
    return store.SetRecordPropertyValue(TypeArgument(block), Argument(block, 2),
                                        block.slots[3].value[0], gHostCallback);
}

// The flag sub-commands mirror those on records but work on a separate map with its own property
// numbers, so the same type and number can hold different values in the two.
bool SetFlagBit(PropertyStore& store, LibraryCallBlock& block) {
    return store.SetFlagPropertyBit(TypeArgument(block), Argument(block, 2),
                                    Argument(block, 3) != 0, gHostCallback);
}

bool SetFlagByte(PropertyStore& store, LibraryCallBlock& block) {
    return store.SetFlagPropertyValue(TypeArgument(block), Argument(block, 2),
                                      block.slots[3].value[0], gHostCallback);
}

// A flag that nobody has set is simply not found; no event goes to the type, unlike a read of a
// record property.
bool ReadFlagBit(PropertyStore& store, LibraryCallBlock& block) {
    bool bit = false;
    const bool read =
        store.GetFlagPropertyBit(TypeArgument(block), Argument(block, 2), bit, gHostCallback);
    PutBit(block, bit);
    return read;
}

bool ReadFlagByte(PropertyStore& store, LibraryCallBlock& block) {
    uint8_t byte = 0;
    const bool read =
        store.GetFlagPropertyValue(TypeArgument(block), Argument(block, 2), byte, gHostCallback);
    PutByte(block, byte);
    return read;
}

// Takes the type's named entries along with its properties, since one record holds both. The
// answer is true even when there was no record, and the next property read asks the type again.
bool EraseRecord(PropertyStore& store, LibraryCallBlock& block) {
    return store.EraseRecord(TypeArgument(block), gHostCallback);
}

bool ClearRecords(PropertyStore& store, LibraryCallBlock&) {
    return store.ClearRecords(gHostCallback);
}

bool EraseFlags(PropertyStore& store, LibraryCallBlock& block) {
    return store.EraseFlags(TypeArgument(block), gHostCallback);
}

bool ClearFlags(PropertyStore& store, LibraryCallBlock&) {
    return store.ClearFlags(gHostCallback);
}

// Slot 3 goes in as the event's data and comes back as the handler left it. When the event is not
// enabled, the same number is written back.
bool SendObjectEvent(PropertyStore& store, LibraryCallBlock& block) {
    const intptr_t object = ObjectArgument(block);
    int32_t data = Argument(block, 3);
    const bool sent = store.SendEventIfEnabled(TypeKeyOfObject(object), object, Argument(block, 2),
                                               data, gHostCallback);
    SetSlotLong(block.slots[3], data);
    return sent;
}

// Slot 3 gets the key in either case, so for an object without a type it holds kNoObject while the
// answer is false.
bool ObjectTypeKey(PropertyStore&, LibraryCallBlock& block) {
    const TypeKey type = TypeKeyOfObject(ObjectArgument(block));
    SetSlotLong(block.slots[3], type);
    return type != kNoObject;
}

// The event concerns the type as such, so the object handle is 0. Slot 3 is rewritten only after
// the event was sent.
bool SendTypeEvent(PropertyStore& store, LibraryCallBlock& block) {
    int32_t data = Argument(block, 3);
    if (!store.SendEventIfEnabled(TypeArgument(block), 0, Argument(block, 2), data, gHostCallback))
        return false;
    SetSlotLong(block.slots[3], data);
    return true;
}

// Slots 2 to 5 are position, id, value and name. The pointer to the name has to last only for this
// call, as the store copies the characters into the entry.
bool InsertEntry(PropertyStore& store, LibraryCallBlock& block) {
    return store.InsertNamedEntry(TypeArgument(block), SlotWord(block.slots[2]), Argument(block, 3),
                                  Argument(block, 4), SlotPString(block.slots[5]).data(),
                                  gHostCallback);
}

// The array handed out is the library's one shared buffer, so the next listing, for whatever type,
// overwrites it or moves it; a script must copy what it wants to keep. Both slots are written on
// failure too, as address 0 and count 0.
bool ListEntries(PropertyStore& store, LibraryCallBlock& block, TypeKey type) {
    uint32_t array = 0;
    int16_t count = 0;
    const bool listed = store.GetNamedEntries(type, State().entries, array, count, gHostCallback);
    SetSlotWord(block.slots[2], array);
    SetSlotShort(block.slots[3], count);
    return listed;
}

bool ListObjectEntries(PropertyStore& store, LibraryCallBlock& block) {
    return ListEntries(store, block, TypeKeyOfObject(ObjectArgument(block)));
}

bool ListTypeEntries(PropertyStore& store, LibraryCallBlock& block) {
    return ListEntries(store, block, TypeArgument(block));
}

// Slot 2 is the position of the entry and not its id. Slot 3 becomes 0 when nothing stands there.
bool ObjectEntryValue(PropertyStore& store, LibraryCallBlock& block) {
    int16_t value = 0;
    const bool found = store.GetNamedEntryValue(TypeKeyOfObject(ObjectArgument(block)),
                                                SlotShort(block.slots[2]), value, gHostCallback);
    SetSlotShort(block.slots[3], value);
    return found;
}

// There is no position to give, so id, value and name each sit one slot lower than in InsertEntry.
bool AppendEntry(PropertyStore& store, LibraryCallBlock& block) {
    return store.AppendNamedEntry(TypeArgument(block), Argument(block, 2), Argument(block, 3),
                                  SlotPString(block.slots[4]).data(), gHostCallback);
}

// Computed in 16 bits, then sign-extended.
bool PluginTypeKeyOfIndex(PropertyStore&, LibraryCallBlock& block) {
    // Index 0 gives -2 and index 3 gives -5. Index 32767 gives -32769, which does not fit in 16
    // bits and wraps to 32767.
    SetSlotLong(block.slots[3], static_cast<int16_t>(-2 - SlotShort(block.slots[1])));
    return true;
}

bool ReadIndexBit(PropertyStore& store, LibraryCallBlock& block) {
    return ReadBit(store, block, IndexArgument(block));
}

bool ReadIndexByte(PropertyStore& store, LibraryCallBlock& block) {
    return ReadByte(store, block, IndexArgument(block));
}

// The order is the numbering that scripts use in slot 0, from 0 for SetBit to 22 for
// ReadIndexByte, so a new sub-command belongs at the end.
constexpr std::array<SubCommand, 23> kSubCommands = {
    &SetBit,          &SetByte,           &ReadObjectBit,    &ReadObjectByte, &SetFlagBit,
    &SetFlagByte,     &ReadFlagBit,       &ReadFlagByte,     &EraseRecord,    &ClearRecords,
    &EraseFlags,      &ClearFlags,        &SendObjectEvent,  &ObjectTypeKey,  &SendTypeEvent,
    &InsertEntry,     &ListObjectEntries, &ObjectEntryValue, &AppendEntry,    &PluginTypeKeyOfIndex,
    &ListTypeEntries, &ReadIndexBit,      &ReadIndexByte,
};

// The store and the type on whose behalf the script runs, when both are
// there.
PropertyStore* StoreForCurrentType(TypeKey& type) {
    // The current type is looked up only when there is a store. The caller may use the key only if
    // the answer is not null.
    PropertyStore* store = State().store;
    return store != nullptr && GetCurrentTypeKey(type) ? store : nullptr;
}

} // namespace

// The service fills a block of the library's own, so the caller's slots stay as they are and just
// the result changes. It is 0 when the host gives no block or the service call fails.
void ServiceRead(LibraryCallBlock& block, UserDataSlot) {
    HostBlock out(sizeof(LibraryCallBlock));
    const bool read = out.Valid() && CallTypeService(kGiveBlock, nullptr, out.Address());
    SetResultLong(block, read ? out.Get<int32_t>(2) : 0);
}

// The type comes from the host and not from a slot, so the arguments start at slot 0. Without a
// store or a current type the result is not written at all, so the caller finds its earlier
// content there.
void SetCurrentTypeBit(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    if (PropertyStore* store = StoreForCurrentType(type))
        SetResultBoolean(block,
                         store->SetRecordPropertyBit(type, Argument(block, 0),
                                                     SlotBoolean(block.slots[1]), gHostCallback));
}

void SetCurrentTypeByte(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    if (PropertyStore* store = StoreForCurrentType(type))
        SetResultBoolean(block,
                         store->SetRecordPropertyValue(type, Argument(block, 0),
                                                       block.slots[1].value[0], gHostCallback));
}

// Hands over the raw bytes of slot 0 in host memory, without interpreting them. If the block is
// refused the service is not called, and in neither case is a result set.
void ServiceWrite(LibraryCallBlock& block, UserDataSlot) {
    HostBlock copy(sizeof block.slots[0].value);
    if (!copy.Valid())
        return;
    std::memcpy(copy.Data(), block.slots[0].value, sizeof block.slots[0].value);
    CallTypeService(kKeepBlock, &copy, 0);
}

void PropertyCommand(LibraryCallBlock& block, UserDataSlot) {
    PropertyStore* store = State().store;
    if (store == nullptr)
        return;
    // Unsigned, so that a negative number turns into a very large one and fails the range test
    // below together with numbers from 23 up. The test has to stand left of the && to guard the
    // array access.
    const uint32_t subCommand = SlotWord(block.slots[0]);
    const bool done = subCommand < kSubCommands.size() && kSubCommands[subCommand](*store, block);
    SetResultBoolean(block, done);
}

// The answer goes into slot 0, over the caller's argument, and the result stays untouched.
void Constant(LibraryCallBlock& block, UserDataSlot) {
    SetSlotLong(block.slots[0], 2);
}

// Unlike ServiceRead, this gives the service the caller's own block to fill, so its slots may
// change, and no separate result is set.
void ServiceFill(LibraryCallBlock& block, UserDataSlot) {
    CallTypeService(kGiveBlock, nullptr, reinterpret_cast<intptr_t>(&block));
}

// Does what sub-command 15 does, for the current type and with the slots counted from 0. With no
// store the && stops before the name is read.
void InsertCurrentTypeEntry(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    PropertyStore* store = StoreForCurrentType(type);
    SetResultBoolean(block, store != nullptr &&
                                store->InsertNamedEntry(type, SlotWord(block.slots[0]),
                                                        Argument(block, 1), Argument(block, 2),
                                                        SlotPString(block.slots[3]).data(),
                                                        gHostCallback));
}

// The store serves just as a sign that the library is initialised and a type is current; the
// question itself goes to the host.
void CheckCurrentType(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    SetResultBoolean(block, StoreForCurrentType(type) != nullptr &&
                                HostCheckObjectTypeKey(gHostCallback, type));
}

// The counterpart of sub-command 18 for the current type: id, value and name in slots 0 to 2, with
// the position chosen by the store.
void AppendCurrentTypeEntry(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    PropertyStore* store = StoreForCurrentType(type);
    SetResultBoolean(
        block, store != nullptr &&
                   store->AppendNamedEntry(type, Argument(block, 0), Argument(block, 1),
                                           SlotPString(block.slots[2]).data(), gHostCallback));
}

// Goes straight to the host and leaves the property store unchanged, so the store's read functions
// do not show what is set here. The host gets the address of slot 2 itself, not a copy of its
// content.
void SetCurrentTypePropertyItem(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    SetResultBoolean(block, StoreForCurrentType(type) != nullptr &&
                                HostSetObjectPropertyItem(
                                    gHostCallback, type, Argument(block, 0), Argument(block, 1),
                                    reinterpret_cast<intptr_t>(block.slots[2].value), 0));
}

// The same path for a property without an item number, which moves the data up to slot 1.
void SetCurrentTypeProperty(LibraryCallBlock& block, UserDataSlot) {
    TypeKey type = kNoType;
    SetResultBoolean(
        block, StoreForCurrentType(type) != nullptr &&
                   HostSetObjectPropertyData(gHostCallback, type, Argument(block, 0),
                                             reinterpret_cast<intptr_t>(block.slots[1].value), 0));
}

} // namespace ObjectExtras
