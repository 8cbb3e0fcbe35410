/*
 * Turns the state a host session leaves behind into one JSON text and writes it to a file.
 * SessionLogJson combines the caller's call records with the host's log, undo events, dialog runs,
 * data bar and view, and the helpers above it each build one kind of section. They read the host
 * and change nothing in the records they are given. SaveSessionLog streams the finished text to a
 * path and reports failure through its result and an error string.
 */
#include "simhost/SessionLog.h"

#include "simhost/SimHost.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace simhost {
namespace {

using nlohmann::json;

// Goes through memcpy because the bytes may not be aligned for T, and reading them through a cast
// pointer would break the aliasing rules.
template <class T> T Read(const uint8_t* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Shows the same bytes under every reading, leaving the reader to pick one by the kind. A length
// byte of 3 followed by "abc" gives the text "abc", and on a little-endian machine also the short
// 24835 (3 + 97 * 256).
json SlotJson(const CallSlot& slot) {
    const uint8_t* v = slot.value;
    return {{"kind", slot.kind},
            {"short", Read<int16_t>(v)},
            {"long", Read<int32_t>(v)},
            {"real", Read<double>(v)},
            {"text", std::string(reinterpret_cast<const char*>(v + 1), v[0])}};
}

json CallsJson(const std::vector<CallRecord>& calls) {
    json out = json::array();
    for (const CallRecord& call : calls) {
        json entry = {{"action", call.action}, {"result", call.result}};
        // A call without a block gets no "slots" key, while a block without slots gets an empty
        // array, so the two can be told apart.
        if (call.block) {
            entry["slots"] = json::array();
            for (const CallSlot& slot : call.block->slots)
                entry["slots"].push_back(SlotJson(slot));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

json LogJson(const HostLog& log, LogKind kind) {
    json out = json::array();
    for (const LogEntry& entry : log.Entries()) {
        if (entry.kind != kind)
            continue;
        json shown = {{"text", entry.text}};
        // The list and item numbers appear only for a nonzero list; their absence means the entry
        // belongs to none.
        if (entry.list != 0) {
            shown["list"] = entry.list;
            shown["item"] = entry.item;
        }
        out.push_back(std::move(shown));
    }
    return out;
}

json UndoJson(const UndoStack& undo) {
    json out = json::array();
    for (const UndoEvent& event : undo.Events())
        out.push_back({{"kind", event.kind},
                       {"name", event.name},
                       {"open", event.open},
                       {"cancelled", event.cancelled},
                       {"closedByHost", event.closedByHost}});
    return out;
}

json DialogsJson(const ScriptedUser& user) {
    json out = json::array();
    for (const DialogRun& run : user.Runs())
        out.push_back({{"id", run.dialog}, {"title", run.title}, {"result", run.result}});
    return out;
}

json FileDialogsJson(const ScriptedUser& user) {
    json out = json::array();
    for (const FileDialogRun& run : user.FileDialogRuns()) {
        const win::FileDialogRequest& r = run.request;
        // A run in which nothing was chosen writes "chosen" as null, so the key is present for
        // each run.
        json entry = {{"kind", r.kind == win::FileDialogRequest::Kind::Folder ? "folder" : "open"},
                      {"owner", r.owner},
                      {"folder", r.folder},
                      {"title", r.title},
                      {"flags", r.flags},
                      {"chosen", run.chosen ? json(*run.chosen) : json()}};
        if (r.kind == win::FileDialogRequest::Kind::OpenFile) {
            entry["filters"] = r.filters;
            entry["filterIndex"] = r.filterIndex;
            entry["defaultExtension"] = r.defaultExtension;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

json DataBarJson(const ToolSession& tool) {
    json out = json::array();
    for (size_t i = 0; i < tool.dataBar.size(); ++i) {
        const DataBarField& field = tool.dataBar[i];
        // Unused fields are skipped, but the number written is the position plus one, so a lone
        // third field still shows as field 3.
        if (field.kind == 0 && field.label.empty())
            continue;
        out.push_back({{"field", i + 1},
                       {"label", field.label},
                       {"value", field.value},
                       {"text", field.text}});
    }
    return out;
}

// Two plain numbers in braces become a JSON array; only lists of pairs led by a string become
// objects.
json ViewJson(const ViewState& view) {
    return {{"centre", {view.center.x, view.center.y}}, {"zoom", view.zoom}};
}

} // namespace

// The JSON library keeps object keys sorted, so the output runs from "alerts" to "view" whatever
// the order written here.
std::string SessionLogJson(SimHost& host, const std::vector<CallRecord>& calls) {
    const json log = {{"calls", CallsJson(calls)},
                      {"alerts", LogJson(host.Log(), LogKind::Alert)},
                      {"notes", LogJson(host.Log(), LogKind::Note)},
                      {"messages", host.Log().Texts(LogKind::Message)},
                      {"services", host.Log().Texts(LogKind::Service)},
                      {"undo", UndoJson(host.Undo())},
                      {"dialogs", DialogsJson(host.User())},
                      {"fileDialogs", FileDialogsJson(host.User())},
                      {"dataBar", DataBarJson(host.Tool())},
                      {"view", ViewJson(host.View())}};
    // Bytes that are no valid UTF-8 (slot texts may hold anything) are
    // replaced rather than refused.
    return log.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool SaveSessionLog(SimHost& host, const std::vector<CallRecord>& calls,
                    const std::filesystem::path& path, std::string& error) {
    // Binary mode keeps line ends as a single "\n" on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << SessionLogJson(host, calls);
    // A failed open or write leaves the stream in its failed state, so this one test after
    // flushing covers both. The error string is touched only on failure.
    if (!out.flush()) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace simhost
