/*
 * Keeps a list of undo events and the snapshot that the open one can fall back to. Begin and End
 * nest through a depth counter, so only the outermost pair opens and closes an event, and Record
 * adds to the event at the back of the list. Cancel restores the whole snapshot, while UndoLast
 * works object by object from the records, deleted pieces and saved contents.
 */
#include "simhost/UndoStack.h"

#include <algorithm>

namespace simhost {

void UndoStack::SetCancelPoint(Document& doc) {
    if (IsOpen())
        return;
    cancelPoint_ = doc.TakeSnapshot();
    snapshotOf_ = &doc;
}

void UndoStack::Begin(Document& doc, int32_t kind) {
    if (depth_++ > 0)
        return;
    // A snapshot set beforehand by SetCancelPoint for this document is used as it is, so Cancel
    // also takes back changes made between that call and Begin.
    if (!cancelPoint_ || snapshotOf_ != &doc) {
        cancelPoint_ = doc.TakeSnapshot();
        snapshotOf_ = &doc;
    }
    doc.HoldDeletedHandles(true);
    events_.emplace_back().kind = kind;
}

void UndoStack::SetName(const std::string& name) {
    if (IsOpen())
        events_.back().name = name;
}

bool UndoStack::Record(Document& doc, UndoRecordKind kind, intptr_t object) {
    const HostObject* found = doc.Find(object);
    if (!IsOpen() || found == nullptr)
        return false;
    UndoEvent& event = events_.back();
    event.records.emplace_back(kind, object);
    // Only the first Change record of an object saves a copy, so the caller has to record before
    // changing it; a later copy would hold a half-changed state.
    if (kind == UndoRecordKind::Change &&
        !std::ranges::any_of(event.changed,
                             [&](const auto& change) { return change.first.handle == object; }))
        event.changed.emplace_back(*found, doc.BytesOf(object));
    if (kind == UndoRecordKind::Delete && FindDeleted(event, object) == nullptr) {
        event.deleted.push_back(doc.TakePiece(object));
        doc.KeepHandles(event.deleted.back());
    }
    return true;
}

bool UndoStack::HasChanges(const Document& doc) const {
    return IsOpen() && snapshotOf_ == &doc && !doc.Matches(*cancelPoint_);
}

void UndoStack::End(Document& doc) {
    // With two Begins the depth goes 2, 1, 0 and the second End closes; an End with nothing open
    // leaves the depth alone.
    if (IsOpen() && --depth_ == 0)
        Close(doc);
}

void UndoStack::Cancel(Document& doc) {
    if (!IsOpen())
        return;
    // This has to come before Close, which drops the snapshot.
    if (snapshotOf_ == &doc)
        doc.Restore(*cancelPoint_);
    events_.back().cancelled = true;
    depth_ = 0;
    Close(doc);
    ReleaseDeleted(doc, events_.back());
}

void UndoStack::CloseByHost(Document& doc) {
    if (!IsOpen())
        return;
    events_.back().closedByHost = true;
    depth_ = 0;
    Close(doc);
}

bool UndoStack::UndoLast(Document& doc) {
    if (IsOpen())
        return false;
    const auto last = std::find_if(events_.rbegin(), events_.rend(), [](const UndoEvent& event) {
        return !event.cancelled && !event.undone;
    });
    if (last == events_.rend())
        return false;
    // Newest first: an object created and then deleted in one event is put back, then deleted
    // again.
    for (auto record = last->records.rbegin(); record != last->records.rend(); ++record) {
        const Document::Piece* piece = FindDeleted(*last, record->second);
        if (record->first == UndoRecordKind::Create)
            doc.Delete(record->second);
        else if (record->first == UndoRecordKind::Delete && piece != nullptr)
            doc.PutBack(*piece);
    }
    // Contents come after the pieces, because Revert skips objects that are not in the document.
    for (const auto& [saved, contents] : last->changed)
        Revert(doc, saved, contents);
    ReleaseDeleted(doc, *last);
    last->undone = true;
    return true;
}

void UndoStack::Revert(Document& doc, const HostObject& saved,
                       const std::vector<std::byte>& contents) {
    HostObject* live = doc.Find(saved.handle);
    if (live == nullptr || !doc.Memory().SetHandleSize(saved.handle, contents.size()))
        return;
    std::copy(contents.begin(), contents.end(), doc.Memory().Contents(saved.handle));
    HostObject restored = saved;
    // The place in the drawing stays as it is now; only the object's own data goes back.
    restored.parent = live->parent;
    restored.inAuxList = live->inAuxList;
    restored.members = live->members;
    restored.aux = live->aux;
    *live = std::move(restored);
}

const Document::Piece* UndoStack::FindDeleted(const UndoEvent& event, intptr_t object) {
    const auto found = std::ranges::find_if(event.deleted, [&](const Document::Piece& piece) {
        return piece.objects.front().first.handle == object;
    });
    return found == event.deleted.end() ? nullptr : &*found;
}

void UndoStack::ReleaseDeleted(Document& doc, const UndoEvent& event) {
    for (const Document::Piece& piece : event.deleted)
        doc.ReleaseHandles(piece);
}

void UndoStack::Close(Document& doc) {
    doc.HoldDeletedHandles(false);
    events_.back().open = false;
    cancelPoint_.reset();
    snapshotOf_ = nullptr;
}

} // namespace simhost
