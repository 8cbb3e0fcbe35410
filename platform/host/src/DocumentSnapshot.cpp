// Snapshots of the whole drawing, which undo events restore when cancelled.
#include "simhost/Document.h"

#include <algorithm>
#include <cstring>

namespace simhost {

Document::Snapshot Document::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.objects = objects_;
    for (const auto& [handle, object] : objects_) {
        const std::byte* bytes = memory_.Contents(handle);
        snapshot.contents[handle].assign(bytes, bytes + memory_.HandleSize(handle).value_or(0));
    }
    snapshot.activeLayer = activeLayer_;
    snapshot.editContainer = editContainer_;
    snapshot.activeSymbol = activeSymbol_;
    snapshot.classes = classes_;
    snapshot.defaults = defaults_;
    snapshot.currentStyleIndex = currentStyleIndex_;
    snapshot.nextFormatId = nextFormatId_;
    snapshot.nextResourceIndex = nextResourceIndex_;
    return snapshot;
}

void Document::Restore(const Snapshot& snapshot) {
    std::vector<intptr_t> made;
    for (const auto& [handle, object] : objects_) {
        if (snapshot.objects.count(handle) == 0)
            made.push_back(handle);
    }
    for (const intptr_t handle : made)
        memory_.FreeHandle(handle);
    // Held handles of objects that were made and deleted since go for good;
    // the others come back.
    for (const intptr_t handle : heldHandles_) {
        if (snapshot.objects.count(handle) == 0)
            memory_.FreeHandle(handle);
    }
    heldHandles_.clear();
    for (const auto& [handle, bytes] : snapshot.contents) {
        memory_.SetHandleSize(handle, bytes.size());
        if (!bytes.empty())
            std::memcpy(memory_.Contents(handle), bytes.data(), bytes.size());
    }
    objects_ = snapshot.objects;
    activeLayer_ = snapshot.activeLayer;
    editContainer_ = snapshot.editContainer;
    activeSymbol_ = snapshot.activeSymbol;
    classes_ = snapshot.classes;
    defaults_ = snapshot.defaults;
    currentStyleIndex_ = snapshot.currentStyleIndex;
    nextFormatId_ = snapshot.nextFormatId;
    nextResourceIndex_ = snapshot.nextResourceIndex;
}

bool Document::Matches(const Snapshot& snapshot) const {
    if (objects_ != snapshot.objects || activeLayer_ != snapshot.activeLayer ||
        editContainer_ != snapshot.editContainer || activeSymbol_ != snapshot.activeSymbol ||
        !(defaults_ == snapshot.defaults) || currentStyleIndex_ != snapshot.currentStyleIndex ||
        classes_.Entries() != snapshot.classes.Entries() ||
        classes_.Active() != snapshot.classes.Active())
        return false;
    for (const auto& [handle, bytes] : snapshot.contents) {
        const std::byte* now = memory_.Contents(handle);
        if (memory_.HandleSize(handle).value_or(0) != bytes.size() ||
            !std::equal(bytes.begin(), bytes.end(), now))
            return false;
    }
    return true;
}

void Document::HoldDeletedHandles(bool hold) {
    holdDeleted_ = hold;
    if (hold)
        return;
    for (const intptr_t handle : heldHandles_)
        memory_.FreeHandle(handle);
    heldHandles_.clear();
}

} // namespace simhost
