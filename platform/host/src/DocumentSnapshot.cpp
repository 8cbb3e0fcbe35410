// Snapshots of the whole drawing, which undo events restore when cancelled,
// and pieces of it, which the user's undo brings back when deleted.
#include "simhost/Document.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace simhost {

// Copies the bytes behind the handles as well as the object records, because equal records say
// nothing about changed handle memory. The held and kept handle lists are not part of a snapshot.
Document::Snapshot Document::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.objects = objects_;
    for (const auto& [handle, object] : objects_)
        snapshot.contents[handle] = BytesOf(handle);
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

// Writes the saved bytes into the same handle values, so the handles of objects deleted since the
// snapshot must still be allocated. Holding deleted handles in the meantime serves that.
void Document::Restore(const Snapshot& snapshot) {
    // This comparison needs the current objects_, so it has to run before the saved records
    // replace them. Afterwards the new handles could no longer be told apart.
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
    // The handles left in this list belong to restored objects again. Keeping them here would let
    // HoldDeletedHandles(false) free memory in use.
    heldHandles_.clear();
    for (const auto& [handle, bytes] : snapshot.contents) {
        // The block may have changed size since, so it is resized before its address is fetched
        // for the copy.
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

// Compares the records and settings first and the handle bytes last. The two counters for the next
// format and resource are left out, so a drawing that differs just in those still matches.
bool Document::Matches(const Snapshot& snapshot) const {
    if (objects_ != snapshot.objects || activeLayer_ != snapshot.activeLayer ||
        editContainer_ != snapshot.editContainer || activeSymbol_ != snapshot.activeSymbol ||
        !(defaults_ == snapshot.defaults) || currentStyleIndex_ != snapshot.currentStyleIndex ||
        classes_.Entries() != snapshot.classes.Entries() ||
        classes_.Active() != snapshot.classes.Active())
        return false;
    for (const auto& [handle, bytes] : snapshot.contents) {
        const std::byte* now = memory_.Contents(handle);
        // Sizes are compared first so that std::equal stays within the block. A handle without a
        // size counts as 0 bytes and matches empty saved bytes.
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

std::vector<std::byte> Document::BytesOf(intptr_t handle) const {
    const std::byte* bytes = memory_.Contents(handle);
    if (bytes == nullptr)
        return {};
    return {bytes, bytes + memory_.HandleSize(handle).value_or(0)};
}

Document::Piece Document::TakePiece(intptr_t object) const {
    Piece piece;
    const HostObject* top = Find(object);
    if (top == nullptr)
        return piece;
    // An object missing from its list gets the list's length as position, which PutBack treats as
    // the end.
    if (const std::vector<intptr_t>* list = ListOf(*top))
        piece.position = static_cast<size_t>(
            std::distance(list->begin(), std::find(list->begin(), list->end(), object)));
    // Walks depth first with an owner ahead of what it owns, so the object asked for is at the
    // front, where PutBack looks for it.
    std::vector<intptr_t> pending{object};
    while (!pending.empty()) {
        const HostObject* each = Find(pending.back());
        pending.pop_back();
        if (each == nullptr)
            continue;
        piece.objects.emplace_back(*each, BytesOf(each->handle));
        const std::vector<intptr_t> owned = OwnedBy(*each);
        // Pushed in reverse because the back is taken next: for owned 5, 6 the stack gets 6, 5,
        // and 5 with all it owns is recorded before 6.
        pending.insert(pending.end(), owned.rbegin(), owned.rend());
    }
    return piece;
}

void Document::KeepHandles(const Piece& piece) {
    // Counted, since several pieces may hold the same object.
    for (const auto& [object, bytes] : piece.objects)
        ++keptHandles_[object.handle];
}

void Document::ReleaseHandles(const Piece& piece) {
    for (const auto& [object, bytes] : piece.objects) {
        const auto kept = keptHandles_.find(object.handle);
        // With a count of 2, the first release leaves 1 and stops here; the second reaches 0 and
        // goes on.
        if (kept == keptHandles_.end() || --kept->second > 0)
            continue;
        keptHandles_.erase(kept);
        // An object that is back in the drawing still uses its handle.
        if (Find(object.handle) == nullptr)
            memory_.FreeHandle(object.handle);
    }
}

// Returns false before changing anything if the piece is empty, its top object is already present
// or not kept, or its parent is gone. The kept counts stay as they are, so the piece must still be
// released.
bool Document::PutBack(const Piece& piece) {
    if (piece.objects.empty())
        return false;
    const HostObject& top = piece.objects.front().first;
    HostObject* parent = Find(top.parent);
    if (Find(top.handle) != nullptr || keptHandles_.count(top.handle) == 0 ||
        (top.parent != 0 && parent == nullptr))
        return false;
    std::unordered_set<intptr_t> back;
    for (const auto& [object, bytes] : piece.objects) {
        const intptr_t handle = object.handle;
        if (Find(handle) != nullptr || keptHandles_.count(handle) == 0 ||
            !memory_.SetHandleSize(handle, bytes.size()))
            continue;
        if (!bytes.empty())
            std::memcpy(memory_.Contents(handle), bytes.data(), bytes.size());
        objects_[handle] = object;
        back.insert(handle);
    }
    // Waits until all objects have been tried, as owners come before what they own. With members
    // 5, 6 and 6 skipped above, the list becomes 5, so no entry points to an object that did not
    // return.
    for (const intptr_t handle : back) {
        HostObject& object = objects_.at(handle);
        std::erase_if(object.members, [&](intptr_t member) { return back.count(member) == 0; });
        std::erase_if(object.aux, [&](intptr_t member) { return back.count(member) == 0; });
    }
    if (parent != nullptr) {
        std::vector<intptr_t>& list = top.inAuxList ? parent->aux : parent->members;
        // The list may have shrunk since: position 3 in a list of 2 becomes 2, the end.
        list.insert(list.begin() +
                        static_cast<std::ptrdiff_t>(std::min(piece.position, list.size())),
                    top.handle);
    }
    return true;
}

} // namespace simhost
