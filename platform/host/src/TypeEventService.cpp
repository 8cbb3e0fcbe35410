#include "simhost/TypeEventService.h"

#include "GeometrySupport.h"

#include "HostObjectTypes.h"

#include <algorithm>

namespace simhost {
namespace {

enum SubCode : int16_t {
    kSendToPluginType = 6,
    kCurrentType = 7,
    kTypeOfObject = 8,
    kKeepBlock = 9,
    kGiveBlock = 10,
    kSendToBuiltInType = 14,
    kToolCommand = 15,
};

constexpr size_t kInSize = 6;
// A call slot: the kind and 256 value bytes.
constexpr size_t kSlotSize = 258;
constexpr size_t kKeptOffset = 2;
constexpr int32_t kCaptureCommand = 15;

TypeEventService& Service() {
    return Host().TypeEvents();
}

bool Live(intptr_t address, size_t size) {
    return Host().Memory().Holds(address, size);
}

// The sub-code's record, when the in block and the record are live host
// memory of the sizes given; 0 otherwise.
intptr_t Record(intptr_t in, size_t size) {
    if (!Live(in, kInSize))
        return 0;
    const auto record = static_cast<intptr_t>(ReadAt<uint32_t>(in, 2));
    return Live(record, size) ? record : 0;
}

// Delivers the event to the type's handler; the record's data out, at its
// offset, receives the handler's answer (re-checked: the handler may run
// plug-in code that frees memory).
bool Deliver(const TypeEvent& event, intptr_t record, size_t size, size_t dataOutOffset) {
    TypeEventService& service = Service();
    service.sent.push_back(event);
    const auto it = service.handlers.find(event.typeKey);
    if (it == service.handlers.end())
        return false;
    const TypeEventHandler handler = it->second;
    int32_t dataOut = ReadAt<int32_t>(record, dataOutOffset);
    const bool delivered = handler(event, dataOut);
    if (Live(record, size))
        WriteAt(record, dataOutOffset, dataOut);
    return delivered;
}

// Where the fields of an event record lie; the plug-in type's record starts
// with its 16-bit index, the built-in type's with its 8-bit type code.
struct EventRecordLayout {
    SubCode subCode;
    size_t size;
    size_t object, event, dataIn, dataOut;
};

constexpr EventRecordLayout kPluginEventLayout = {kSendToPluginType, 22, 6, 10, 14, 18};
constexpr EventRecordLayout kBuiltInEventLayout = {kSendToBuiltInType, 18, 2, 6, 10, 14};

bool SendEvent(intptr_t in, const EventRecordLayout& layout) {
    const intptr_t record = Record(in, layout.size);
    if (record == 0)
        return false;
    TypeEvent event;
    event.subCode = layout.subCode;
    if (layout.subCode == kSendToPluginType) {
        event.typeIndex = ReadAt<int16_t>(record, 0);
        event.typeKey = ReadAt<int32_t>(record, 2);
    } else {
        event.typeKey = ReadAt<uint8_t>(record, 0);
    }
    event.object = ReadAt<uint32_t>(record, layout.object);
    event.event = ReadAt<int32_t>(record, layout.event);
    event.dataIn = ReadAt<int32_t>(record, layout.dataIn);
    if (event.object != 0 && Doc().Find(event.object) == nullptr)
        return false;
    return Deliver(event, record, layout.size, layout.dataOut);
}

// The 16-bit answer goes into the low half of the caller's 32-bit word.
bool AnswerIndex(intptr_t out, int16_t index) {
    if (!Live(out, sizeof(int32_t)))
        return false;
    WriteAt(out, 0, index);
    return true;
}

// A plug-in object's type index, or that of an installed plug-in's parameter
// format; -1 for any other live object.
bool TypeOfObject(intptr_t in, intptr_t out) {
    const intptr_t record = Record(in, sizeof(uint32_t));
    if (record == 0)
        return false;
    const intptr_t object = ReadAt<uint32_t>(record, 0);
    const HostObject* found = Doc().Find(object);
    if (found == nullptr)
        return false;
    int16_t index = -1;
    if (Doc().TypeOf(object) == kProfileGroupObject && !found->plugin.pluginName.empty())
        index = Service().TypeIndexOf(found->plugin.pluginName);
    else if (IsPluginFormat(object) && Host().FindPlugin(found->name) != nullptr)
        index = Service().TypeIndexOf(found->name); // a format a drawing kept has no type
    return AnswerIndex(out, index);
}

bool KeepBlock(intptr_t in) {
    const intptr_t record = Record(in, sizeof(TypeEventService::kept));
    if (record == 0)
        return false;
    Service().kept = ReadAt<std::array<uint8_t, 256>>(record, 0);
    return true;
}

// The kept block goes where a call block's first slot holds its value.
bool GiveBlock(intptr_t out) {
    if (!Live(out, kKeptOffset + sizeof(TypeEventService::kept)))
        return false;
    WriteAt(out, kKeptOffset, Service().kept);
    return true;
}

// The record is a call slot with the command number as its 32-bit value;
// command 15 answers an object in the first word of the out block.
bool ToolCommand(intptr_t in, intptr_t out) {
    const intptr_t record = Record(in, kSlotSize);
    if (record == 0)
        return false;
    const auto command = ReadAt<int32_t>(record, 2);
    if (command == kCaptureCommand) {
        if (!Live(out, sizeof(uint32_t)))
            return false;
        WriteAt(out, 0, static_cast<uint32_t>(Doc().Live(Service().commandObject)));
    }
    Service().toolCommands.push_back(command);
    return true;
}

} // namespace

int16_t TypeEventService::TypeIndexOf(const std::string& pluginName) {
    const auto it = std::find(pluginTypes_.begin(), pluginTypes_.end(), pluginName);
    if (it != pluginTypes_.end())
        return static_cast<int16_t>(it - pluginTypes_.begin());
    pluginTypes_.push_back(pluginName);
    return static_cast<int16_t>(pluginTypes_.size() - 1);
}

void RegisterTypeEventService(SimHost& host) {
    HostServices& services = host.Services();
    const int32_t code = TypeEventService::kCode;
    services.RegisterSubCode(code, kSendToPluginType, [](intptr_t in, intptr_t) {
        return SendEvent(in, kPluginEventLayout);
    });
    services.RegisterSubCode(code, kCurrentType, [](intptr_t, intptr_t out) {
        return AnswerIndex(out, Service().currentTypeIndex);
    });
    services.RegisterSubCode(code, kTypeOfObject, &TypeOfObject);
    services.RegisterSubCode(code, kKeepBlock, [](intptr_t in, intptr_t) { return KeepBlock(in); });
    services.RegisterSubCode(code, kGiveBlock,
                             [](intptr_t, intptr_t out) { return GiveBlock(out); });
    services.RegisterSubCode(code, kSendToBuiltInType, [](intptr_t in, intptr_t) {
        return SendEvent(in, kBuiltInEventLayout);
    });
    services.RegisterSubCode(code, kToolCommand, &ToolCommand);
}

} // namespace simhost
