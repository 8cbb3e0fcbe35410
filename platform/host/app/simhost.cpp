// simhost: loads a plug-in into the simulated host and drives it through the
// actions of its kind, printing the result of every `main` call.
#include "simhost/SimHost.h"
#include "simhost/PluginModule.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace simhost;

namespace {

constexpr const char* kUsage =
    "usage: simhost --kind <menu|object|library|tool> [--action N]... <plugin.so>\n"
    "Loads the plug-in and calls its main with each action in turn; without\n"
    "--action a kind's life cycle runs: menu 1 3 2, object 3, library -1 -2,\n"
    "tool 1 3 4 2.\n";

std::vector<int32_t> LifeCycle(PluginKind kind) {
    switch (kind) {
    case PluginKind::MenuCommand:
        return {1, 3, 2};
    case PluginKind::Object:
        return {3};
    case PluginKind::Library:
        return {-1, -2};
    case PluginKind::Tool:
        return {1, 3, 4, 2};
    }
    return {};
}

bool ParseAction(const char* text, int32_t& action) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, action);
    return error == std::errc() && rest == end && rest != text;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "simhost: %s\n%s", message.c_str(), kUsage);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<PluginKind> kind;
    std::vector<int32_t> actions;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--kind" && i + 1 < argc) {
            kind = ParsePluginKind(argv[++i]);
            if (!kind)
                return Fail(std::string("unknown plug-in kind ") + argv[i]);
        } else if (arg == "--action" && i + 1 < argc) {
            int32_t action = 0;
            if (!ParseAction(argv[++i], action))
                return Fail(std::string("bad action ") + argv[i]);
            actions.push_back(action);
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            return Fail("unexpected argument " + arg);
        }
    }
    if (!kind || path.empty())
        return Fail("a plug-in and its kind are needed");
    if (actions.empty())
        actions = LifeCycle(*kind);

    SimHost host;
    std::string error;
    const auto module = PluginModule::Load(path, *kind, error);
    if (!module)
        return Fail(error);
    // A library's call block is host memory, like every record the host lends.
    auto* callBlock =
        static_cast<LibraryCallBlock*>(host.Memory().AllocateBlock(sizeof(LibraryCallBlock)));
    const std::string name = std::filesystem::path(path).stem().string();
    for (const int32_t action : actions) {
        const intptr_t first =
            *kind == PluginKind::Library ? reinterpret_cast<intptr_t>(callBlock) : 0;
        const int32_t result = module->Call(host.Callback(), action, first);
        std::printf("%s (%s): main(%d) -> %d\n", name.c_str(), PluginKindName(*kind), action,
                    result);
    }
    host.Memory().FreeBlock(callBlock);
    return 0;
}
