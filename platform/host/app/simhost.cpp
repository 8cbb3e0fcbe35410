// simhost: loads a plug-in into the simulated host and drives it through the
// actions of its kind, printing the result of every `main` call.
#include "simhost/SimHost.h"
#include "simhost/DocumentDump.h"
#include "simhost/DocumentJson.h"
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
    "usage: simhost [--drawing in.json] [--save out.json] [--dump]\n"
    "               [--kind <menu|object|library|tool> [--action N]... <plugin.so>]\n"
    "Loads the drawing, then the plug-in, and calls its main with each action in\n"
    "turn; without --action a kind's life cycle runs: menu 1 3 2, object 3,\n"
    "library -1 -2, tool 1 3 4 2. Afterwards the drawing is saved and printed\n"
    "as text when asked.\n";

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

// Calls the plug-in's main with each action, printing every result.
int RunPlugin(SimHost& host, PluginKind kind, const std::string& path,
              std::vector<int32_t> actions) {
    if (actions.empty())
        actions = LifeCycle(kind);
    std::string error;
    const auto module = PluginModule::Load(path, kind, error);
    if (!module)
        return Fail(error);
    // A library's call block is host memory, like every record the host lends.
    auto* callBlock =
        static_cast<LibraryCallBlock*>(host.Memory().AllocateBlock(sizeof(LibraryCallBlock)));
    const std::string name = std::filesystem::path(path).stem().string();
    for (const int32_t action : actions) {
        const intptr_t first =
            kind == PluginKind::Library ? reinterpret_cast<intptr_t>(callBlock) : 0;
        const int32_t result = module->Call(host.Callback(), action, first);
        std::printf("%s (%s): main(%d) -> %d\n", name.c_str(), PluginKindName(kind), action,
                    result);
    }
    host.Memory().FreeBlock(callBlock);
    return 0;
}

int main(int argc, char** argv) {
    std::optional<PluginKind> kind;
    std::string drawing;
    std::string save;
    bool dump = false;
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
        } else if (arg == "--drawing" && i + 1 < argc) {
            drawing = argv[++i];
        } else if (arg == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else if (arg == "--dump") {
            dump = true;
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            return Fail("unexpected argument " + arg);
        }
    }
    if (kind.has_value() != !path.empty())
        return Fail("a plug-in and its kind go together");
    if (!kind && drawing.empty())
        return Fail("a plug-in or a drawing is needed");

    SimHost host;
    std::string error;
    if (!drawing.empty() && !LoadDrawingFile(host, drawing, error))
        return Fail(error);
    if (kind && RunPlugin(host, *kind, path, actions) != 0)
        return 1;
    if (!save.empty() && !SaveDrawingFile(host, save, error))
        return Fail(error);
    if (dump)
        std::fputs(DumpDrawing(host).c_str(), stdout);
    return 0;
}
