// ObjectExtras loaded into the simulated host. Every call gets a call block
// of its own in host memory, so that a type's handler may call the library
// again while an outer call waits for the host.
#pragma once

#include "LibraryFixture.h"

#include "simhost/DocumentJson.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class ObjectExtrasFixture : public LibraryFixture {
protected:
    // A plan layer with a rectangle and two instances of the plug-in object
    // "Tree"; the plug-in type "Tree" is the host's type index 5.
    static constexpr const char* kDrawing = R"({
      "hostVersion": [9, 9, 0, 0],
      "units": {"kind": 0, "unitsPerInch": 25.4},
      "header": {"type": 1, "members": [{"type": 31, "name": "Plan", "members": [
        {"type": 3, "name": "Box", "bounds": [10.0, 0.0, 0.0, 20.0]},
        {"type": 86, "name": "Oak", "plugin": {"name": "Tree"}},
        {"type": 86, "name": "Elm", "plugin": {"name": "Tree"}}
      ]}]}
    })";
    static constexpr int16_t kTreeIndex = 5;
    static constexpr int32_t kTreeKey = -2 - kTreeIndex;

    enum Function {
        kServiceRead = 0,
        kSetCurrentBit = 1,
        kSetCurrentByte = 2,
        kServiceWrite = 3,
        kPropertyCommand = 4,
        kDispatchToolEvent = 5,
        kSetEventInfo = 6,
        kGetEventInfo = 7,
        kClickPoint = 10,
        kCursorPoint = 11,
        kBrushFeedback = 12,
        kSetEventResult = 13,
        kStoreTypeData = 18,
        kFetchTypeData = 19,
        kSetResourceFile = 21,
        kResourceFileReference = 22,
        kConstant = 24,
        kIndexedString = 28,
        kServiceFill = 29,
        kInsertCurrentEntry = 30,
        kCheckCurrentType = 31,
        kAppendCurrentEntry = 32,
        kInstallToolBehaviour = 38,
        kInstallScriptBehaviour = 39,
        kPlaceCapturedObject = 42,
        kSetCurrentProperty = 46,
    };

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simhost::LoadDrawingJson(*host, kDrawing, error)) << error;
        for (int16_t i = 0; i <= kTreeIndex; ++i)
            host->TypeEvents().TypeIndexOf(i == kTreeIndex ? "Tree" : "Other" + std::to_string(i));
        Load(OBJECT_EXTRAS_PLUGIN);
        ASSERT_EQ(initResult, 10);
        terminateResult = 8;
    }

    // Calls the function on a copy of the block in a host block of its own;
    // when failAfterBlock is n, the library's n-th host allocation fails.
    int32_t CallOn(int32_t function, LibraryCallBlock& block) {
        auto* own =
            static_cast<LibraryCallBlock*>(host->Memory().AllocateBlock(sizeof(LibraryCallBlock)));
        EXPECT_NE(own, nullptr);
        if (own == nullptr)
            return -1;
        std::memcpy(own, &block, sizeof block);
        if (failAfterBlock != 0) {
            host->Memory().FailAllocation(failAfterBlock);
            failAfterBlock = 0;
        }
        const int32_t result =
            module->Call(host->Callback(), function, reinterpret_cast<intptr_t>(own));
        std::memcpy(&block, own, sizeof block);
        host->Memory().FreeBlock(own);
        return result;
    }

    // Slot i + first holds the i-th value as a 32-bit integer.
    static LibraryCallBlock Block(std::initializer_list<int32_t> values, size_t first = 0) {
        LibraryCallBlock block{};
        size_t slot = first;
        for (const int32_t value : values)
            SetSlotLong(block.slots[slot++], value);
        return block;
    }

    LibraryCallBlock Run(int32_t function, std::initializer_list<int32_t> values = {}) {
        LibraryCallBlock block = Block(values);
        CallOn(function, block);
        return block;
    }

    // Function 4 with the sub-command in slot 0 and the values from slot 1 on.
    LibraryCallBlock Property(uint32_t subCommand, std::initializer_list<int32_t> values) {
        LibraryCallBlock block = Block(values, 1);
        SetSlotWord(block.slots[0], subCommand);
        CallOn(kPropertyCommand, block);
        return block;
    }

    static bool BooleanResult(const LibraryCallBlock& block) {
        EXPECT_EQ(SlotKind(block.slots[10]), 16);
        return SlotBoolean(block.slots[10]);
    }

    intptr_t Object(const std::string& name) { return host->Doc().FindByName(name); }

    void HandleType(int32_t typeKey, simhost::TypeEventHandler handler) {
        host->TypeEvents().handlers[typeKey] = std::move(handler);
    }

    // The host's script routines that event support needs.
    void EnableEventSupport() {
        for (const char* name :
             {"kstSetEventResult", "kstSetRsrcFile", "kstSetDataLong", "kstGetDataLong"})
            host->ScriptRoutines()[name] = [](intptr_t) { return true; };
    }

    int failAfterBlock = 0;
};
