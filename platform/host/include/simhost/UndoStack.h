// Undo events as the host keeps them: an event opens with a kind, may be
// named, records the objects that plug-ins create, change or delete in it
// (and the plug-in objects the host makes for them), and either ends (kept)
// or is cancelled, which brings the drawing back to what it was at the cancel
// point (or at the event's beginning). The user's undo takes back the last
// kept event: the objects recorded as deleted come back as they were when
// first recorded, under their handles, the objects recorded as changed get
// back the state they had when first recorded, and the objects created in it
// are deleted. Every event is kept in order for tests to read.
#pragma once

#include "simhost/Document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

enum class UndoRecordKind { Create, Change, Delete };

struct UndoEvent {
    int32_t kind = 0;
    std::string name;
    std::vector<std::pair<UndoRecordKind, intptr_t>> records;
    bool open = true;
    bool cancelled = false;
    // Left open by a command's run or a tool's gesture and ended by the host.
    bool closedByHost = false;
    // Taken back by the user's undo.
    bool undone = false;
    // The objects recorded as changed, as they were when first recorded.
    std::vector<std::pair<HostObject, std::vector<std::byte>>> changed;
    // The objects recorded as deleted, with all they held, as they were when
    // first recorded; their handles stay allocated until the event is undone
    // or cancelled.
    std::vector<Document::Piece> deleted;
};

class UndoStack {
public:
    // The next event returns to the drawing as it is now when cancelled.
    void SetCancelPoint(Document& doc);
    // Opens an event; an event opened inside an open one joins it.
    void Begin(Document& doc, int32_t kind);
    void SetName(const std::string& name);
    // False when no event is open or the value is no object.
    bool Record(Document& doc, UndoRecordKind kind, intptr_t object);
    // True when the drawing differs from the one at the event's beginning.
    bool HasChanges(const Document& doc) const;
    void End(Document& doc);
    // Restores the drawing and closes the event, however deeply nested.
    void Cancel(Document& doc);
    // Ends the open event, however deeply nested, keeping its changes, and
    // marks it as ended by the host.
    void CloseByHost(Document& doc);
    // The user's undo: in the last kept event not yet undone, going back from
    // the newest record, the objects created in it that still exist are
    // deleted and the objects recorded as deleted that are gone come back at
    // their place; then the changed objects that exist get their recorded
    // state back (their place in the lists stays). False while an event is
    // open or when there is nothing to undo.
    bool UndoLast(Document& doc);

    bool IsOpen() const { return depth_ > 0; }
    const std::vector<UndoEvent>& Events() const { return events_; }

private:
    void Close(Document& doc);
    static const Document::Piece* FindDeleted(const UndoEvent& event, intptr_t object);
    static void ReleaseDeleted(Document& doc, const UndoEvent& event);
    static void Revert(Document& doc, const HostObject& saved,
                       const std::vector<std::byte>& contents);

    std::vector<UndoEvent> events_;
    int depth_ = 0;
    std::optional<Document::Snapshot> cancelPoint_;
    const Document* snapshotOf_ = nullptr;
};

} // namespace simhost
