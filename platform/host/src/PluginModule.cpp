/*
 * Loads a plug-in library, finds its entry point and calls it with the signature that belongs to
 * the plug-in's kind. A loaded module owns the library handle and, if there is one, its open
 * resource file, and gives both back when destroyed. During each call the module's own resource
 * file is the current one, and afterwards the earlier choice is restored.
 */
#include "simhost/PluginModule.h"

#include <dlfcn.h>

namespace simhost {
namespace {

constexpr struct {
    PluginKind kind;
    const char* name;
} kKindNames[] = {
    {PluginKind::MenuCommand, "menu"},
    {PluginKind::Object, "object"},
    {PluginKind::Library, "library"},
    {PluginKind::Tool, "tool"},
};

} // namespace

// Matches the names exactly, including case; an unknown name gives no value.
std::optional<PluginKind> ParsePluginKind(std::string_view name) {
    for (const auto& entry : kKindNames) {
        if (name == entry.name)
            return entry.kind;
    }
    return std::nullopt;
}

const char* PluginKindName(PluginKind kind) {
    for (const auto& entry : kKindNames) {
        if (kind == entry.kind)
            return entry.name;
    }
    return "?";
}

// Swaps only the last extension: "dir/Wall.so" leads to "dir/Wall.rsrc.txt".
std::filesystem::path PluginModule::ResourceFilePath(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    return file.replace_extension(".rsrc.txt");
}

// The kind is taken on trust from the caller and decides how main is called later, so it must be
// the one the library was built for.
std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, PluginKind kind,
                                                 Resources& resources, std::string& error) {
    // Resolving all symbols now makes a missing one fail here and not in the middle of a call.
    // Local scope keeps the equally named exports of several plug-ins apart.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = dlerror();
        return nullptr;
    }
    void* main = dlsym(library, "main");
    if (main == nullptr) {
        error = path + ": no export named main";
        dlclose(library);
        return nullptr;
    }
    // Stays -1 for a plug-in without a resource file, which is no error.
    int16_t resourceFile = -1;
    const std::filesystem::path resourcePath = ResourceFilePath(path);
    if (std::filesystem::exists(resourcePath)) {
        const int16_t current = resources.Current();
        resourceFile = resources.Open(resourcePath, error);
        // Loading must not change which file is current for whoever is running.
        resources.SetCurrent(current);
        if (resourceFile < 0) {
            // No module object owns the library yet, so each failure path closes it by hand.
            dlclose(library);
            return nullptr;
        }
    }
    return std::unique_ptr<PluginModule>(
        new PluginModule(library, main, kind, resources, resourceFile));
}

PluginModule::~PluginModule() {
    if (resourceFile_ >= 0)
        resources_.Close(resourceFile_);
    dlclose(library_);
}

int32_t PluginModule::Call(HostCallbackProc callback, int32_t action, intptr_t first,
                           intptr_t second) {
    if (resourceFile_ < 0)
        return CallMain(callback, action, first, second);
    // Kept in a local variable, so nested calls each restore their own outer file.
    const int16_t outer = resources_.Current();
    resources_.SetCurrent(resourceFile_);
    const int32_t result = CallMain(callback, action, first, second);
    // The file current before may have been closed during the call.
    if (!resources_.SetCurrent(outer))
        resources_.SetCurrent(Resources::kHostFile);
    return result;
}

// Menu commands and libraries take no second message, so it is dropped for them. Each kind
// receives the address of the same userData_, so what a plug-in stores there is still present at
// its next call.
int32_t PluginModule::CallMain(HostCallbackProc callback, int32_t action, intptr_t first,
                               intptr_t second) {
    switch (kind_) {
    case PluginKind::MenuCommand:
        return reinterpret_cast<MenuCommandMain>(main_)(action, first, &userData_, callback);
    case PluginKind::Object:
        return reinterpret_cast<ObjectMain>(main_)(action, first, second, &userData_, callback);
    case PluginKind::Library:
        return reinterpret_cast<LibraryMain>(main_)(
            action, reinterpret_cast<LibraryCallBlock*>(first), &userData_, callback);
    case PluginKind::Tool:
        return reinterpret_cast<ToolMain>(main_)(action, first, second, &userData_, callback);
    }
    return 0;
}

} // namespace simhost
