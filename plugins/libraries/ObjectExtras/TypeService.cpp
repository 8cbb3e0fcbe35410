/*
 * Wraps the host's object type service. A request packs its arguments into a record in host
 * memory, and CallTypeService puts the sub-code and the record's address into a six-byte in block
 * for the host. Index questions go through AskTypeIndex and come back as type keys, with plug-in
 * types at -2 and below. SendTypeEvent undoes that mapping to choose between the two event
 * records, whose layouts differ. Nothing is kept between calls.
 */
#include "TypeService.h"

#include "HostCallback.h"
#include "HostRoutines.h"

namespace ObjectExtras {
namespace {

constexpr int32_t kTypeServiceCode = 3463;
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kRecordFormatType = 47;

// Index answers: a 32-bit word set to -1 before the call, of which the host
// sets the low 16 bits.
bool AskTypeIndex(int16_t subCode, const HostBlock* record, int16_t& index) {
    HostBlock out(sizeof(int32_t));
    out.Put<int32_t>(0, -1);
    if (!out.Valid() || !CallTypeService(subCode, record, out.Address()))
        return false;
    index = out.Get<int16_t>(0);
    return true;
}

} // namespace

TypeKey PluginTypeKey(int16_t index) {
    // Widened to 32 bits before the subtraction: index 0 gives -2, 5 gives -7 and 32767 gives
    // -32769.
    return -2 - TypeKey{index};
}

bool CallTypeService(int16_t subCode, const HostBlock* record, intptr_t out) {
    HostBlock in(6);
    if (!in.Valid() || (record != nullptr && !record->Valid()))
        return false;
    in.Put<int16_t>(0, subCode);
    // The address follows the sub-code at offset 2 without padding, which is why fields are placed
    // by offset and not through a struct.
    in.Put<uint32_t>(2, record != nullptr ? record->Address32() : 0);
    return HostCallByCode(gHostCallback, kTypeServiceCode, in.Address(), out);
}

bool SendPluginTypeEvent(int16_t index, TypeKey type, intptr_t object, int32_t event,
                         int32_t& data) {
    HostBlock record(22);
    record.Put<int16_t>(0, index);
    record.Put<int32_t>(2, type);
    record.Put<uint32_t>(6, static_cast<uint32_t>(object));
    record.Put<int32_t>(10, event);
    record.Put<int32_t>(14, data);
    const bool sent = CallTypeService(kSendToPluginType, &record, 0);
    data = record.Get<int32_t>(18);
    return sent;
}

bool SendTypeEvent(TypeKey type, intptr_t object, int32_t event, int32_t& data) {
    // The inverse of PluginTypeKey: key -7 gives index 5 again.
    if (type <= -2)
        return SendPluginTypeEvent(static_cast<int16_t>(-2 - type), type, object, event, data);
    HostBlock record(18);
    record.Put<uint8_t>(0, static_cast<uint8_t>(type));
    record.Put<uint32_t>(2, static_cast<uint32_t>(object));
    record.Put<int32_t>(6, event);
    record.Put<int32_t>(10, data);
    if (!CallTypeService(kSendToBuiltInType, &record, 0))
        return false;
    data = record.Get<int32_t>(14);
    return true;
}

TypeKey TypeKeyOfObject(intptr_t object) {
    const int16_t type = HostGetObjectType(gHostCallback, object);
    // A record format counts as a plug-in's type only when the host confirms it; otherwise it has
    // no key.
    if (type == kRecordFormatType && !HostIsPluginFormat(gHostCallback, object))
        return kNoObject;
    if (type != kPluginObjectType && type != kRecordFormatType)
        return type;
    HostBlock record(sizeof(uint32_t));
    record.Put<uint32_t>(0, static_cast<uint32_t>(object));
    int16_t index = -1;
    // A negative index must stop here, since -1 would turn into key -1, which is kNoType.
    if (!AskTypeIndex(kPluginTypeOfObject, &record, index) || index < 0)
        return kNoObject;
    return PluginTypeKey(index);
}

bool GetCurrentTypeKey(TypeKey& key) {
    int16_t index = -1;
    if (!AskTypeIndex(kCurrentPluginType, nullptr, index))
        return false;
    key = PluginTypeKey(index);
    return true;
}

} // namespace ObjectExtras
