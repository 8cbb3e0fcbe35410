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
    const bool saved = std::ranges::any_of(
        event.changed, [&](const auto& change) { return change.first.handle == object; });
    if (kind == UndoRecordKind::Change && !saved) {
        const std::byte* bytes = doc.Memory().Contents(object);
        event.changed.emplace_back(
            *found,
            std::vector<std::byte>(bytes, bytes + doc.Memory().HandleSize(object).value_or(0)));
    }
    return true;
}

bool UndoStack::HasChanges(const Document& doc) const {
    return IsOpen() && snapshotOf_ == &doc && !doc.Matches(*cancelPoint_);
}

void UndoStack::End(Document& doc) {
    if (IsOpen() && --depth_ == 0)
        Close(doc);
}

void UndoStack::Cancel(Document& doc) {
    if (!IsOpen())
        return;
    if (snapshotOf_ == &doc)
        doc.Restore(*cancelPoint_);
    events_.back().cancelled = true;
    depth_ = 0;
    Close(doc);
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
    for (const auto& [saved, contents] : last->changed)
        Revert(doc, saved, contents);
    for (auto record = last->records.rbegin(); record != last->records.rend(); ++record) {
        if (record->first == UndoRecordKind::Create)
            doc.Delete(record->second);
    }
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
    restored.parent = live->parent;
    restored.inAuxList = live->inAuxList;
    restored.members = live->members;
    restored.aux = live->aux;
    *live = std::move(restored);
}

void UndoStack::Close(Document& doc) {
    doc.HoldDeletedHandles(false);
    events_.back().open = false;
    cancelPoint_.reset();
    snapshotOf_ = nullptr;
}

} // namespace simhost
