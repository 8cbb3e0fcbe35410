#include "simhost/UndoStack.h"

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
    if (!IsOpen() || doc.Find(object) == nullptr)
        return false;
    events_.back().records.emplace_back(kind, object);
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

void UndoStack::Close(Document& doc) {
    doc.HoldDeletedHandles(false);
    events_.back().open = false;
    cancelPoint_.reset();
    snapshotOf_ = nullptr;
}

} // namespace simhost
