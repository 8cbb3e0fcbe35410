// What the host showed or did that a user would have seen: alerts, notes and
// messages (recorded, never shown), host commands run by name and object
// refreshes, in order, for tests to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

enum class LogKind { Alert, Note, Message, Command, Refresh };

struct LogEntry {
    LogKind kind;
    std::string text;
    bool operator==(const LogEntry&) const = default;
};

class HostLog {
public:
    void Add(LogKind kind, std::string text) { entries_.push_back({kind, std::move(text)}); }
    const std::vector<LogEntry>& Entries() const { return entries_; }
    // The texts of the entries of one kind, in order.
    std::vector<std::string> Texts(LogKind kind) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

} // namespace simhost
