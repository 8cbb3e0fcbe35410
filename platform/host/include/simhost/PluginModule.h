// A plug-in loaded with dlopen: its `main`, the kind that fixes main's
// argument list, the user data slot that the host keeps for it between calls,
// and its resource file. Calls may nest: a host routine may call the module's
// `main` again.
//
// A plug-in's resources lie beside it in one text file in the host's
// resource format, named after the plug-in (<Name>.rsrc.txt beside
// <Name>.so). The file is opened with the plug-in and is the current resource
// file during every call into `main`, with the host's own file behind it.
#pragma once

#include "simhost/Resources.h"

#include "HostCallback.h"
#include "PluginEntry.h"

#include <cstdint>
#include <filesystem>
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
    // The resource file of the plug-in at path.
    static std::filesystem::path ResourceFilePath(const std::filesystem::path& path);

    // Null, with the reason in error, when the library does not load, has no
    // `main` or has a resource file that cannot be read. The resource file is
    // opened in resources, which must outlive the module.
    static std::unique_ptr<PluginModule> Load(const std::string& path, PluginKind kind,
                                              Resources& resources, std::string& error);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    PluginKind Kind() const { return kind_; }
    intptr_t& UserData() { return userData_; }

    // Calls `main` with the kind's argument list: a menu command gets the
    // parameter block in first; a parametric object the object handle and the
    // message value; a library the call block's address in first; a tool its
    // two message values. The plug-in's resource file is current during the
    // call; the file current before is current again afterwards.
    int32_t Call(HostCallbackProc callback, int32_t action, intptr_t first = 0,
                 intptr_t second = 0);

private:
    PluginModule(void* library, void* main, PluginKind kind, Resources& resources,
                 int16_t resourceFile)
        : library_(library), main_(main), kind_(kind), resources_(resources),
          resourceFile_(resourceFile) {}

    int32_t CallMain(HostCallbackProc callback, int32_t action, intptr_t first, intptr_t second);

    void* library_;
    void* main_;
    PluginKind kind_;
    Resources& resources_;
    int16_t resourceFile_; // -1 without a resource file
    intptr_t userData_ = 0;
};

} // namespace simhost
