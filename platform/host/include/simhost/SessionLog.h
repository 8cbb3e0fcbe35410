// The log of a session as JSON, for people and tests to read:
//   "calls":    {"action", "result"}, and for library function calls "slots":
//               the 11 slots after the call, each {"kind", "short", "long",
//               "real", "text"} (the value bytes read each way)
//   "alerts", "notes": {"text"}, with "list" and "item" when from a string list
//   "messages": the texts shown in the message line, in order
//   "undo":     {"kind", "name", "open", "cancelled", "closedByHost"}
//   "dialogs":  {"id", "title", "result"} for every dialog run
//   "dataBar":  {"field", "label", "value", "text"} for every defined field
#pragma once

#include "simhost/PluginDriver.h"

#include <filesystem>
#include <string>
#include <vector>

namespace simhost {

class SimHost;

std::string SessionLogJson(SimHost& host, const std::vector<CallRecord>& calls);
bool SaveSessionLog(SimHost& host, const std::vector<CallRecord>& calls,
                    const std::filesystem::path& path, std::string& error);

} // namespace simhost
