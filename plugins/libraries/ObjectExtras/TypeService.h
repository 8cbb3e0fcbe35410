// The host's object type service (code 3463 of HostCallByCode) as the library
// asks it: the in block is a 16-bit sub-code and the 32-bit address of the
// sub-code's record, and every record lives in host memory.
#pragma once

#include "HostBlock.h"

#include <cstdint>

namespace ObjectExtras {

// Signed 32-bit identifier of an object type: a built-in type code, or
// -2 - i for the plug-in object type with index i; -1 no type, 0 no object.
using TypeKey = int32_t;

inline constexpr TypeKey kNoType = -1;
inline constexpr TypeKey kNoObject = 0;

enum TypeServiceSubCode : int16_t {
    kSendToPluginType = 6,
    kCurrentPluginType = 7,
    kPluginTypeOfObject = 8,
    kKeepBlock = 9,
    kGiveBlock = 10,
    kSendToBuiltInType = 14,
    kToolCommand = 15,
};

// The key of the plug-in object type with the index.
TypeKey PluginTypeKey(int16_t index);

// Calls the service with the record's address (0 without a record) and the
// out block's address (0 for none); false when the host refuses or has no
// memory for the in block.
bool CallTypeService(int16_t subCode, const HostBlock* record, intptr_t out);

// Sends the event to the plug-in object type with the index through
// sub-code 6, with the key given; data goes in and receives the record's
// data out after the call (0 when the host did not set it).
bool SendPluginTypeEvent(int16_t index, TypeKey type, intptr_t object, int32_t event,
                         int32_t& data);

// Sends the event to the type: keys -2 and below through sub-code 6, others
// through sub-code 14. data goes in and receives the data out: from
// sub-code 6 whatever the record holds after the call, from sub-code 14
// only when the call succeeds.
bool SendTypeEvent(TypeKey type, intptr_t object, int32_t event, int32_t& data);

// The object's type key: a plug-in object's (or a plug-in's parameter
// format's) from the host's type index, any other object's type code; 0 for
// no object, another record format, or a type index the host cannot give.
TypeKey TypeKeyOfObject(intptr_t object);

// The key of the plug-in object type on whose behalf the script runs; false
// when the host does not answer.
bool GetCurrentTypeKey(TypeKey& key);

} // namespace ObjectExtras
