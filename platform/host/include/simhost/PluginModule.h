// A plug-in loaded with dlopen: its `main`, the kind that fixes main's
// argument list, and the user data slot that the host keeps for it between
// calls. Calls may nest: a host routine may call the module's `main` again.
#pragma once

#include "HostCallback.h"
#include "PluginEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace simhost {

enum class PluginKind { MenuCommand, Object, Library, Tool };

// "menu", "object", "library" or "tool".
std::optional<PluginKind> ParsePluginKind(std::string_view name);
const char* PluginKindName(PluginKind kind);

class PluginModule {
public:
    // Null, with the reason in error, when the library does not load or has
    // no `main`.
    static std::unique_ptr<PluginModule> Load(const std::string& path, PluginKind kind,
                                              std::string& error);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    PluginKind Kind() const { return kind_; }
    intptr_t& UserData() { return userData_; }

    // Calls `main` with the kind's argument list: a menu command gets the
    // parameter block in first; a parametric object the object handle and the
    // message value; a library the call block's address in first; a tool its
    // two message values.
    int32_t Call(HostCallbackProc callback, int32_t action, intptr_t first = 0,
                 intptr_t second = 0);

private:
    PluginModule(void* library, void* main, PluginKind kind)
        : library_(library), main_(main), kind_(kind) {}

    void* library_;
    void* main_;
    PluginKind kind_;
    intptr_t userData_ = 0;
};

} // namespace simhost
