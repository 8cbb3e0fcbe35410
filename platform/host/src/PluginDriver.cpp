/*
 * Plays the host's side of a plug-in's life: it sends the module the sequence of actions that fits
 * its kind and records each one with its result. Everything goes through Send; library modules
 * additionally get a call block, which the driver allocates from host memory and keeps until it is
 * destroyed. The host and the module are held by reference and must outlive the driver.
 */
#include "simhost/PluginDriver.h"

#include "simhost/Regeneration.h"
#include "simhost/SimHost.h"

#include <cstring>

namespace simhost {

PluginDriver::PluginDriver(SimHost& host, PluginModule& module)
    : host_(host), module_(module), block_(static_cast<LibraryCallBlock*>(
                                        host.Memory().AllocateBlock(sizeof(LibraryCallBlock)))) {}

PluginDriver::~PluginDriver() {
    host_.Memory().FreeBlock(block_);
}

int32_t PluginDriver::Send(int32_t action, intptr_t message1, intptr_t message2) {
    const int32_t result = module_.Call(host_.Callback(), action, message1, message2);
    // Recorded once the module has returned, since the result is part of the entry.
    calls_.push_back({action, result, std::nullopt});
    return result;
}

int32_t PluginDriver::SendToLibrary(int32_t action) {
    // The one block is reused, so it is cleared to keep values of an earlier call from reaching
    // the next.
    std::memset(block_, 0, sizeof *block_);
    return Send(action, reinterpret_cast<intptr_t>(block_));
}

// Every instance of the drawing whose kind the module defines is
// regenerated; without any, the module gets event 3 without an object.
void PluginDriver::RegenerateInstances() {
    // Found first: a regeneration replaces the contents of its instance.
    std::vector<intptr_t> instances;
    for (const intptr_t object : host_.Doc().AllObjects()) {
        const std::string& kind = host_.Doc().Find(object)->plugin.pluginName;
        const PluginDefinition* definition = kind.empty() ? nullptr : host_.FindPlugin(kind);
        if (definition != nullptr && definition->module == &module_)
            instances.push_back(object);
    }
    for (const intptr_t object : instances) {
        // Regenerating one instance may have deleted a later one.
        if (host_.Doc().Find(object) != nullptr)
            RegenerateObject(host_.Doc(), object, [this, object] { return Send(3, object); });
    }
    // Judged by the instances found at the start, so the event without an object is not sent when
    // they vanished along the way.
    if (instances.empty())
        Send(3);
}

void PluginDriver::RunActions(const std::vector<int32_t>& actions) {
    for (const int32_t action : actions) {
        if (module_.Kind() == PluginKind::Library)
            SendToLibrary(action);
        else
            Send(action);
    }
}

// Stops at the first reshape step or library call that fails and leaves its message in error.
bool PluginDriver::RunSession(const Session& session, std::string& error) {
    switch (module_.Kind()) {
    case PluginKind::MenuCommand:
        Send(1);
        Send(3);
        // Undo is closed after the command's action 3 and before action 2.
        host_.Undo().CloseByHost(host_.Doc());
        Send(2);
        return true;
    case PluginKind::Object:
        RegenerateInstances();
        for (const ReshapeStep& step : session.reshape) {
            if (!RunReshapeStep(step, error))
                return false;
        }
        return true;
    case PluginKind::Library:
        SendToLibrary(-1);
        for (const LibraryCall& call : session.calls) {
            if (!CallLibrary(call, error))
                return false;
        }
        SendToLibrary(-2);
        return true;
    case PluginKind::Tool:
        Send(1);
        Send(3);
        for (const ToolStep& step : session.tool)
            RunToolStep(step);
        // Action 4 follows the last tool step and comes before action 2, which ends the session.
        Send(4);
        Send(2);
        return true;
    }
    return true;
}

} // namespace simhost
