// The simulated host: its routine registry, its memory, the drawing behind
// the routines, resources, settings, the services of HostCallByCode, the log
// of what it showed, undo events, the scripted user who answers dialogs,
// the tool session and the view, and the callback pointer that it passes to every plug-in
// call. Of the hosts alive, the one constructed last is the current one,
// whatever order the others are destroyed in; the lookup routine answers from
// the current host, so host routines reach their state through Current().
#pragma once

#include "simhost/Document.h"
#include "simhost/HostLog.h"
#include "simhost/HostMemory.h"
#include "simhost/HostRoutineRegistry.h"
#include "simhost/HostServices.h"
#include "simhost/PluginDefinitions.h"
#include "simhost/Resources.h"
#include "simhost/ScriptedUser.h"
#include "simhost/ShaderPreview.h"
#include "simhost/Settings.h"
#include "simhost/ToolSession.h"
#include "simhost/TypeEventService.h"
#include "simhost/UndoStack.h"
#include "simhost/ViewState.h"

#include "HostCallback.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace simhost {

// A script routine that HostCallScriptRoutine runs with the caller's
// parameter block; true when it ran.
using ScriptRoutine = std::function<bool(intptr_t parameterBlock)>;

class SimHost {
public:
    SimHost();
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // The current host; null when there is none.
    static SimHost* Current();
    // The lookup routine behind every callback pointer of the host.
    static HostRoutine Lookup(int32_t selector);

    HostRoutineRegistry& Routines() { return routines_; }
    HostMemory& Memory() { return memory_; }
    // The address of the host-owned word that holds the lookup routine.
    HostCallbackProc Callback() { return &lookupWord_; }

    Document& Doc() { return *document_; }
    // Replaces the drawing with a new one of one layer, in the layouts of the
    // major version the settings give now.
    void NewDocument();
    // Replaces the drawing with one that the caller built (loading a file).
    void SetDocument(std::unique_ptr<Document> document) { document_ = std::move(document); }
    std::string& DocumentPath() { return documentPath_; }

    Settings& Prefs() { return settings_; }
    Resources& Res() { return resources_; }
    HostServices& Services() { return services_; }
    HostLog& Log() { return log_; }
    UndoStack& Undo() { return undo_; }
    ScriptedUser& User() { return user_; }
    ToolSession& Tool() { return tool_; }
    ViewState& View() { return view_; }
    TypeEventService& TypeEvents() { return typeEvents_; }
    ShaderPreview& Preview() { return preview_; }

    // Registers a plug-in object; the definition gets its handle here.
    PluginDefinition* DefinePlugin(PluginDefinition definition);
    PluginDefinition* FindPlugin(const std::string& name);
    // Instances made earlier keep their records; new ones can no longer be made.
    void RemovePlugin(const std::string& name);
    PluginDefinition* FindPluginByHandle(intptr_t handle);

    std::map<std::string, ScriptRoutine>& ScriptRoutines() { return scriptRoutines_; }
    // When set, HostAddWallItem refuses (answers 0) the items for which it
    // answers true.
    std::function<bool(intptr_t wall, double offset)>& WallItemRefusal() {
        return wallItemRefusal_;
    }
    // Host functions that HostRunCommandByName knows.
    std::set<std::string>& Commands() { return commands_; }
    intptr_t MainWindow() const { return mainWindow_; }

private:
    HostRoutineRegistry routines_;
    HostMemory memory_;
    HostLookupProc lookupWord_ = &Lookup;
    Settings settings_;
    Resources resources_;
    HostServices services_{memory_};
    HostLog log_;
    UndoStack undo_;
    ScriptedUser user_;
    ToolSession tool_;
    ViewState view_;
    TypeEventService typeEvents_;
    ShaderPreview preview_;
    std::unique_ptr<Document> document_;
    std::string documentPath_;
    std::map<std::string, PluginDefinition> plugins_;
    std::map<std::string, ScriptRoutine> scriptRoutines_;
    std::function<bool(intptr_t wall, double offset)> wallItemRefusal_;
    std::set<std::string> commands_ = {"Classes"};
    intptr_t mainWindow_ = 0;
    // The live hosts, oldest first: the one before and the one after this.
    SimHost* older_ = nullptr;
    SimHost* newer_ = nullptr;
};

} // namespace simhost
