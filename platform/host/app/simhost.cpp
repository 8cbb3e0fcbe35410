// simhost: loads a plug-in into the simulated host and drives it through the
// actions of its kind, printing the result of every `main` call.
#include "simhost/SimHost.h"
#include "simhost/DocumentDump.h"
#include "simhost/DocumentJson.h"
#include "simhost/DocumentSvg.h"
#include "simhost/ObjectKinds.h"
#include "simhost/PluginDriver.h"
#include "simhost/PluginModule.h"
#include "simhost/Session.h"
#include "simhost/SessionLog.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace simhost;

namespace {

// Serves both --help, which prints it to stdout, and Fail, which puts it after the error on
// stderr. It also describes the session and log formats, so a change to their keys or to the
// options parsed in main needs an edit here.
constexpr const char* kUsage =
    "usage: simhost [--drawing in.json] [--session session.json] [--save out.json]\n"
    "               [--svg plan.svg] [--log log.json] [--dump]\n"
    "               [--object-plugin object.so]...\n"
    "               [--kind <menu|object|library|tool> [--action N]... <plugin.so>]\n"
    "Loads the drawing, then the plug-in, and calls its main with each action in\n"
    "turn; without --action a kind's life cycle runs with the session's user:\n"
    "menu 1 3 2; object 3, the session's reshape steps; library -1, the\n"
    "session's calls, -2; tool 1 3, the session's steps, 4 2. Afterwards the\n"
    "drawing is saved, drawn as an SVG of its plan view, printed as text and the\n"
    "session's log written, when asked.\n"
    "An object plug-in (the one run, and each given with --object-plugin, loaded\n"
    "before it) defines its kind from its resource file; the object life cycle\n"
    "regenerates every instance of the kind in the drawing.\n"
    "\n"
    "Session file (JSON, every key optional):\n"
    "  preferences  {\"number\": value}, stored at the preference's width\n"
    "  folderRoot   folder of the host's folders, relative to the session file\n"
    "  dialogs      one script per dialog run: \"ok\", \"cancel\", {\"hit\": item},\n"
    "               {\"hit\": [item, data]}, {\"type\": [item, text]},\n"
    "               {\"choose\": [item, index]}, {\"colour\": [item, [r, g, b]]};\n"
    "               a dialog opened from inside another takes the next script;\n"
    "               a radio hit delivers 1, a slider hit moves it to the data\n"
    "  confirm      yes/no answers (true, false), in order\n"
    "  files        paths chosen in the system's file and folder dialogs, in\n"
    "               order; null cancels\n"
    "  tool         {\"click\": [x, y]}, {\"move\": [x, y]}, \"complete\", \"cancel\",\n"
    "               {\"mode\": [group, value]}, {\"event\": [code, m1, m2]}\n"
    "  reshape      {\"start\": \"object name\"}, {\"grab\": [x, y, z]} (the nearest\n"
    "               handle), {\"move\": [x, y, z]}, {\"release\": [x, y, z]},\n"
    "               {\"field\": kind}, {\"type\": [part, text]}, {\"clear\": part},\n"
    "               {\"event\": code}, \"end\"\n"
    "  calls        {\"function\": n, \"slots\": [...]}, a slot {\"short\"|\"long\"|\n"
    "               \"bool\"|\"real\"|\"text\": v}, {\"handle\": \"object name\"} or\n"
    "               {\"from\": [call, slot]} (0-based; slot 10 the result),\n"
    "               {\"path\": p} (a text: p from the session file's folder),\n"
    "               {\"memory\": text} (bytes 4-7: its address in host memory),\n"
    "               {\"cell\": v} (the address of a 32-bit host cell holding v),\n"
    "               {\"fromCell\": [call, slot]} (bytes 4-7: what that cell holds),\n"
    "               {\"cstring\": text} (bytes 0-3: its address in host memory),\n"
    "               {\"texts\": [text, ...]} (bytes 0-3: the address of their\n"
    "               addresses), {\"shaderParameters\": [{\"name\", \"help\", \"kind\",\n"
    "               \"value\": [numbers]}, ...]} (bytes 0-3: a shader parameter\n"
    "               list in host memory), each with an optional \"kind\"\n"
    "  previewContext  the shader preview context the host hands out:\n"
    "               placeOverPreview, secondRadio, livePreview, secondCheck,\n"
    "               previewAtOpen, controls, secondCheckPreviews (booleans),\n"
    "               area [left, top, width], count, name\n"
    "\n"
    "Log file (JSON):\n"
    "  calls        action, result; library calls also slots (the 11 slots after\n"
    "               the call: kind, short, long, real, text)\n"
    "  alerts       text, and list and item when from a string list\n"
    "  notes        text, and list and item when from a string list\n"
    "  messages     the texts of the message line\n"
    "  undo         kind, name, open, cancelled, closedByHost\n"
    "  dialogs      id, title, result\n"
    "  fileDialogs  kind (folder, open), owner, folder, title, flags, chosen;\n"
    "               open: filters, filterIndex, defaultExtension\n"
    "  dataBar      field, label, value, text\n"
    "  services     the host services run by code that are recorded (3501:\n"
    "               the parameters previewed, 3502, 3503: the context taken back)\n";

bool ParseAction(const char* text, int32_t& action) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, action);
    // The whole text has to be one decimal number: "-2" is accepted, while "3x" stops at the x and
    // is refused, as are an empty text, a leading plus sign or space, and a value too large for 32
    // bits.
    return error == std::errc() && rest == end && rest != text;
}

// The returned 1 is meant as the exit status, so main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "simhost: %s\n%s", message.c_str(), kUsage);
    return 1;
}

} // namespace

// The plug-in, which defines its kind when it is an object plug-in; null,
// with the reason in error, when it cannot be loaded.
std::unique_ptr<PluginModule> LoadPlugin(SimHost& host, PluginKind kind, const std::string& path,
                                         std::string& error) {
    auto module = PluginModule::Load(path, kind, host.Res(), error);
    // Only an object plug-in has a kind to define. If that fails, returning null also destroys the
    // module just loaded, since the unique_ptr still owns it.
    if (module && kind == PluginKind::Object &&
        !DefineObjectKind(host, *module, PluginModule::ResourceFilePath(path), error))
        return nullptr;
    return module;
}

// Drives the plug-in through its actions or its session, printing every
// call's result; false, with the reason in error, when it cannot.
bool RunPlugin(SimHost& host, PluginKind kind, const std::string& path,
               const std::vector<int32_t>& actions, const Session& session,
               std::vector<CallRecord>& calls, std::string& error) {
    const auto module = LoadPlugin(host, kind, path, error);
    if (!module)
        return false;
    // The driver works on the module by reference, so the module is declared first and is
    // destroyed after it.
    PluginDriver driver(host, *module);
    bool ran = true;
    // Explicit actions replace the session's life cycle altogether. Only the session route can
    // report failure; after RunActions the run counts as successful whatever results the calls
    // gave.
    if (actions.empty())
        ran = driver.RunSession(session, error);
    else
        driver.RunActions(actions);
    // The printed name is the file name without folder or extension: "plugins/wall.so" prints as
    // "wall".
    const std::string name = std::filesystem::path(path).stem().string();
    // The calls are printed even when the session failed, so the output shows how far the run
    // came.
    for (const CallRecord& call : driver.Calls())
        std::printf("%s (%s): main(%d) -> %d\n", name.c_str(), PluginKindName(kind), call.action,
                    call.result);
    // The records are copied out because the driver ends with this function, while main still
    // needs them for the log.
    calls = driver.Calls();
    return ran;
}

int main(int argc, char** argv) {
    // Stays unset when no plug-in is run, which is allowed as long as a drawing is given.
    std::optional<PluginKind> kind;
    std::string drawing;
    std::string save;
    std::string svg;
    std::string sessionPath;
    std::string logPath;
    bool dump = false;
    std::vector<int32_t> actions;
    std::vector<std::string> objectPlugins;
    std::string path;
    // An option that needs a value matches only if another argument follows. As the last argument
    // it falls through to the final branch, so a trailing --save is reported as an unexpected
    // argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes effect as soon as it is reached, before any file is loaded; a bad argument ahead
        // of it still fails first.
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--kind" && i + 1 < argc) {
            // The increment consumes the value, so argv[i] in the message below names the value
            // and not the option.
            kind = ParsePluginKind(argv[++i]);
            if (!kind)
                return Fail(std::string("unknown plug-in kind ") + argv[i]);
        } else if (arg == "--action" && i + 1 < argc) {
            int32_t action = 0;
            // The value is taken without looking at its dashes, so a negative action such as -1 is
            // not mistaken for an option.
            if (!ParseAction(argv[++i], action))
                return Fail(std::string("bad action ") + argv[i]);
            // Repeated options add up, and the actions run in the order given.
            actions.push_back(action);
        } else if (arg == "--drawing" && i + 1 < argc) {
            drawing = argv[++i];
        } else if (arg == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else if (arg == "--svg" && i + 1 < argc) {
            svg = argv[++i];
        } else if (arg == "--session" && i + 1 < argc) {
            sessionPath = argv[++i];
        } else if (arg == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else if (arg == "--object-plugin" && i + 1 < argc) {
            objectPlugins.push_back(argv[++i]);
        } else if (arg == "--dump") {
            dump = true;
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            // The first argument without a leading "--" is the plug-in. A second one finds path
            // already filled and is refused as unexpected.
            path = arg;
        } else {
            return Fail("unexpected argument " + arg);
        }
    }
    // True when exactly one of the two was given; both together or neither pass.
    if (kind.has_value() != !path.empty())
        return Fail("a plug-in and its kind go together");
    // A drawing alone is enough: it can be saved again, drawn as SVG or dumped without running a
    // plug-in.
    if (!kind && drawing.empty())
        return Fail("a plug-in or a drawing is needed");

    // Without a session file this default session is still applied to the host and handed to the
    // plug-in run.
    Session session;
    std::string error;
    if (!sessionPath.empty() && !LoadSessionFile(sessionPath, session, error))
        return Fail(error);

    // Declared before the object modules, which are loaded against its resources, so that it is
    // destroyed after them.
    SimHost host;
    // A failure from here up to the loading of the object plug-ins ends the program before any
    // output file is written.
    if (!drawing.empty() && !LoadDrawingFile(host, drawing, error))
        return Fail(error);
    if (!ApplySession(host, session, error))
        return Fail(error);
    // Held in main so that the modules stay alive through the plug-in run and through the saving,
    // drawing and dumping that follow it.
    std::vector<std::unique_ptr<PluginModule>> objectModules;
    for (const std::string& objectPlugin : objectPlugins) {
        objectModules.push_back(LoadPlugin(host, PluginKind::Object, objectPlugin, error));
        // The path goes in front of the reason because several object plug-ins may have been
        // given.
        if (!objectModules.back())
            return Fail(objectPlugin + ": " + error);
    }
    // Stays empty when no plug-in is run, and a log written then has no calls to list.
    std::vector<CallRecord> calls;
    // What the plug-in did before a failure is still saved and logged.
    const bool ran = !kind || RunPlugin(host, *kind, path, actions, session, calls, error);
    // Printed directly and not through Fail, which would add the usage text. It has to happen
    // here, because the save steps below reuse error for their own reasons.
    if (!ran)
        std::fprintf(stderr, "simhost: %s\n", error.c_str());
    // The outputs are written in turn and the first failure ends the program: if the drawing
    // cannot be saved, the SVG, the log and the dump are skipped too.
    if (!save.empty() && !SaveDrawingFile(host, save, error))
        return Fail(error);
    if (!svg.empty() && !SaveDrawingSvg(host, svg, error))
        return Fail(error);
    if (!logPath.empty() && !SaveSessionLog(host, calls, logPath, error))
        return Fail(error);
    // The dump shares stdout with the result lines of the calls and comes after them.
    if (dump)
        std::fputs(DumpDrawing(host).c_str(), stdout);
    // A failed plug-in run still exits with 1, even when every output asked for was written.
    return ran ? 0 : 1;
}
