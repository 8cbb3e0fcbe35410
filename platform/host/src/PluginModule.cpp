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

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, PluginKind kind,
                                                 std::string& error) {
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
    return std::unique_ptr<PluginModule>(new PluginModule(library, main, kind));
}

PluginModule::~PluginModule() {
    dlclose(library_);
}

int32_t PluginModule::Call(HostCallbackProc callback, int32_t action, intptr_t first,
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
