/*
 * Sets up a simulated host in its constructor: a first document, the loaded resources, the routine
 * and service tables and one built-in plug-in definition. Live hosts form a chain through older_
 * and newer_, and the static Current and Lookup answer from its newest end. Plug-in definitions
 * are kept by name, each with a handle by which it can also be found.
 */
#include "simhost/SimHost.h"

#include "simhost/FramingMemberKind.h"
#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

// The newest live host; hosts link to their older and newer neighbours, so
// that any of them can leave the chain.
SimHost* current = nullptr;

} // namespace

SimHost::SimHost() : older_(current) {
    if (older_ != nullptr)
        older_->newer_ = this;
    // The chain holds plain addresses, so a host must stay where it was built until its destructor
    // unlinks it.
    current = this;
    NewDocument();
    std::string error;
    resources_.LoadHostFolder(SIMHOST_RESOURCE_DIR, error);
    resources_.fileFolder = SIMHOST_RESOURCE_DIR;
    mainWindow_ = reinterpret_cast<intptr_t>(memory_.AllocateBlock(16));
    RegisterObjectRoutines(routines_);
    RegisterAttributeRoutines(routines_);
    RegisterClassRoutines(routines_);
    RegisterPluginObjectRoutines(routines_);
    RegisterMemoryRoutines(routines_);
    RegisterResourceRoutines(routines_);
    RegisterStringRoutines(routines_);
    RegisterSettingsRoutines(routines_);
    RegisterDialogRoutines(routines_);
    RegisterToolRoutines(routines_);
    RegisterUndoRoutines(routines_);
    RegisterViewRoutines(routines_);
    RegisterShapeRoutines(routines_);
    RegisterTransformRoutines(routines_);
    RegisterWallRoofRoutines(routines_);
    RegisterTextLightCurveRoutines(routines_);
    RegisterFileDialogUser();
    RegisterAlertService(*this);
    RegisterTextLayoutService(*this);
    RegisterLayerServices(*this);
    RegisterRoofServices(*this);
    RegisterTextConversionService(*this);
    RegisterReshapeServices(*this);
    RegisterSweepServices(*this);
    RegisterTypeEventService(*this);
    RegisterShaderPreviewServices(*this);
    RegisterToolServices(*this);
    DefinePlugin(FramingMemberDefinition());
}

SimHost::~SimHost() {
    // The document is released before unlinking, while memory_, on which it was built, still
    // exists and Current() still gives the same host as before.
    document_.reset();
    if (older_ != nullptr)
        older_->newer_ = newer_;
    // Only the newest host moves current. With A, B and C made in that order, destroying B joins A
    // to C and leaves C current; destroying C then makes A current.
    if (newer_ != nullptr)
        newer_->older_ = older_;
    else
        current = older_;
}

SimHost* SimHost::Current() {
    return current;
}

HostRoutine SimHost::Lookup(int32_t selector) {
    return current == nullptr ? nullptr : current->routines_.Lookup(selector);
}

void SimHost::NewDocument() {
    // The old document is gone before the new one is built; the assignment alone would have both
    // alive on the same memory_ for a moment.
    document_.reset();
    document_ = std::make_unique<Document>(memory_, settings_.MajorVersion());
    // A new drawing has one layer to draw on.
    document_->CreateLayer("Layer-1");
}

PluginDefinition* SimHost::DefinePlugin(PluginDefinition definition) {
    const std::string name = definition.name;
    const auto existing = plugins_.find(name);
    // Defining a name again keeps its handle, so handles already given out lead to the new
    // definition.
    definition.handle = existing != plugins_.end()
                            ? existing->second.handle
                            : reinterpret_cast<intptr_t>(memory_.AllocateBlock(16));
    PluginDefinition& stored = plugins_[name] = std::move(definition);
    return &stored;
}

void SimHost::RemovePlugin(const std::string& name) {
    // Pointers to this definition from DefinePlugin or the find methods dangle afterwards; an
    // unknown name changes nothing.
    plugins_.erase(name);
}

PluginDefinition* SimHost::FindPlugin(const std::string& name) {
    const auto it = plugins_.find(name);
    return it == plugins_.end() ? nullptr : &it->second;
}

PluginDefinition* SimHost::FindPluginByHandle(intptr_t handle) {
    if (handle == 0)
        return nullptr;
    for (auto& [name, definition] : plugins_) {
        if (definition.handle == handle)
            return &definition;
    }
    return nullptr;
}

} // namespace simhost
