// The event manager: the state of event-enabled objects and script tools.
// It hands every tool event of a script tool to the type's script through
// the host, keeps the event's info and the answer that the script sets,
// owns the tool behaviour that the script chose, and keeps a data store per
// plug-in type and the library's own resource file.
#pragma once

#include "HostAllocator.h"
#include "ToolBehaviour.h"
#include "TypeService.h"

#include "LibraryCallBlock.h"

#include <cstdint>
#include <functional>

namespace ObjectExtras {

class EventManager : public InHostMemory {
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;
    ~EventManager();

    // Function 5: the tool event of slot 1 for the plug-in type of slot 0;
    // the answer goes to slot 5.
    void DispatchToolEvent(LibraryCallBlock& block);
    // Functions 6, 7, 13 and 14.
    void SetEventInfo(LibraryCallBlock& block);
    void GetEventInfo(LibraryCallBlock& block);
    void SetEventResult(LibraryCallBlock& block);
    void GetEventResult(LibraryCallBlock& block);
    // Functions 18 and 19 (and their twins 34 to 37): 258-byte slots kept per
    // plug-in type under the data id of slot 0.
    void StoreTypeData(LibraryCallBlock& block);
    void FetchTypeData(LibraryCallBlock& block);
    // Functions 21 and 22.
    void SetResourceFile(LibraryCallBlock& block);
    void GetResourceFile(LibraryCallBlock& block);
    // Functions 38 and 39: each replaces the current behaviour.
    void InstallToolBehaviour(LibraryCallBlock& block);
    void InstallScriptBehaviour(LibraryCallBlock& block);
    // Functions 40 and 41.
    void SetSpare(LibraryCallBlock& block);
    void GetSpare(LibraryCallBlock& block);
    // Function 42: a copy of the captured object in the active layer.
    void PlaceCapturedObject(LibraryCallBlock& block);

    // Runs the host call with the library's resource file current, when it
    // has one (always when unconditional), and the previous file afterwards.
    void InResourceFile(const std::function<void()>& call, bool unconditional = false) const;
    // Closes the resource file that the library opened itself and still
    // holds (not one that a script handed over through function 6).
    void CloseOwnResourceFile();

private:
    // The type's script handles the event; its answer is the event result
    // that it leaves, 0 without the host's script support.
    int32_t SendToolEvent(int16_t typeIndex, int32_t event, int32_t data1, int32_t data2);
    void Install(ToolBehaviour* behaviour);
    // Closes the resource file held, whoever opened it.
    void CloseResourceFile();

    HostMap<TypeKey, HostMap<int32_t, CallSlot>> dataStore_;
    int32_t eventCode_ = 0;
    int32_t eventData1_ = 0;
    int32_t eventData2_ = 0;
    int32_t eventResult_ = 0;
    int16_t resourceFile_ = -1;
    // The file held was opened by the library, not handed over by a script.
    bool ownsResourceFile_ = false;
    int16_t spare_ = 0;
    ToolBehaviour* behaviour_ = nullptr;
    intptr_t captured_ = 0;
};

// Whether the host has the script routines of event support; asked once per
// load of the library.
bool EventSupportAvailable();

} // namespace ObjectExtras
