// What the host showed or did that a user would have seen: alerts, notes and
// messages (recorded, never shown), host commands run by name, object
// refreshes and the services that are only recorded, in order, for tests to
// read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

enum class LogKind { Alert, Note, Message, Command, Refresh, Service };

struct LogEntry {
    LogKind kind;
    std::string text;
    // The string list and 1-based item that the text came from; 0 when it
    // came from none.
    int32_t list = 0;
    int32_t item = 0;
    bool operator==(const LogEntry&) const = default;
};

class HostLog {
public:
    void Add(LogKind kind, std::string text, int32_t list = 0, int32_t item = 0) {
        entries_.push_back({kind, std::move(text), list, item});
    }
    const std::vector<LogEntry>& Entries() const { return entries_; }
    // The texts of the entries of one kind, in order.
    std::vector<std::string> Texts(LogKind kind) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

} // namespace simhost
