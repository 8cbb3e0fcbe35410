/*
 * Picks the texts of one kind out of the log, in the entries' own order.
 */
#include "simhost/HostLog.h"

namespace simhost {

std::vector<std::string> HostLog::Texts(LogKind kind) const {
    std::vector<std::string> texts;
    for (const LogEntry& entry : entries_) {
        if (entry.kind == kind)
            texts.push_back(entry.text);
    }
    return texts;
}

} // namespace simhost
