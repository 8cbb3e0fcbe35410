// The host's object type service, the sub-codes of code 3463 that libraries
// use: the plug-in object type a script runs for (7) and the type of a
// plug-in object (8), events sent to a plug-in object type (6) or to a
// built-in one (14) and delivered to a handler registered for the type, a
// block kept (9) and given back (10), and tool commands (15), recorded.
//
// Each call's in block is the 16-bit sub-code and the 32-bit address of the
// sub-code's record. A record, out block or object handle that is no live
// host memory or object fails the call; nothing is read through it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace simhost {

class SimHost;

struct TypeEvent {
    int16_t subCode = 0;    // 6 a plug-in object type, 14 a built-in type
    int32_t typeKey = 0;    // 6: the record's key; 14: the type code
    int16_t typeIndex = -1; // 6: the plug-in type index
    intptr_t object = 0;
    int32_t event = 0;
    int32_t dataIn = 0;
};

// Handles one event; true when it was delivered. dataOut starts at the
// record's value and goes back into the record.
using TypeEventHandler = std::function<bool(const TypeEvent& event, int32_t& dataOut)>;

class TypeEventService {
public:
    static constexpr int32_t kCode = 3463;

    // The plug-in object type index of a plug-in's name: indexes are given in
    // the order in which names are first asked for, from 0.
    int16_t TypeIndexOf(const std::string& pluginName);

    // Sub-code 7: the type on whose behalf a script runs; -1 for none.
    int16_t currentTypeIndex = -1;
    // Sub-codes 6 and 14: handlers by type key; a type without one refuses.
    std::map<int32_t, TypeEventHandler> handlers;
    // Every event sent to a type, delivered or not, in order.
    std::vector<TypeEvent> sent;
    // Sub-codes 9 and 10: the block kept.
    std::array<uint8_t, 256> kept{};
    // Sub-code 15: the tool commands in order, and the object that command 15
    // answers with.
    std::vector<int32_t> toolCommands;
    intptr_t commandObject = 0;

private:
    std::vector<std::string> pluginTypes_;
};

void RegisterTypeEventService(SimHost& host);

} // namespace simhost
