/*
 * Keeps the classes in a vector of optional entries, where the position is the class index.
 * Deleting a class empties its slot instead of moving the others, so the remaining indexes stay
 * valid. Slot 0 is filled by the constructor and can't be deleted, which gives the active class
 * something to fall back to.
 */
#include "simhost/ClassTable.h"

namespace simhost {

ClassTable::ClassTable() {
    entries_.push_back(ClassEntry{"None"});
}

// A name already present returns its index and leaves that entry unchanged. New entries go at the
// end, not into gaps.
int32_t ClassTable::Add(const ClassEntry& entry) {
    if (const auto existing = IndexOf(entry.name))
        return *existing;
    entries_.push_back(entry);
    return static_cast<int32_t>(entries_.size() - 1);
}

bool ClassTable::Put(int32_t index, const ClassEntry& entry) {
    if (index < 0)
        return false;
    if (static_cast<size_t>(index) >= entries_.size())
        entries_.resize(static_cast<size_t>(index) + 1);
    // Class 0 exists from the start; a drawing may give it its own name.
    if (entries_[index] && index != 0)
        return false;
    entries_[index] = entry;
    return true;
}

// The pointer leads into the vector, so a later Add or Put may invalidate it.
ClassEntry* ClassTable::Find(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size() || !entries_[index])
        return nullptr;
    return &*entries_[index];
}

std::optional<int32_t> ClassTable::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i] && entries_[i]->name == name)
            return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

bool ClassTable::Delete(int32_t index) {
    if (index == 0 || Find(index) == nullptr)
        return false;
    entries_[index].reset();
    // Drops empty slots at the end so MaxIndex names a live class; slot 0 stops the loop.
    while (!entries_.back())
        entries_.pop_back();
    if (active_ == index)
        active_ = 0;
    return true;
}

int32_t ClassTable::MaxIndex() const {
    return static_cast<int32_t>(entries_.size() - 1);
}

bool ClassTable::SetActive(int32_t index) {
    if (Find(index) == nullptr)
        return false;
    active_ = index;
    return true;
}

std::vector<std::pair<int32_t, ClassEntry>> ClassTable::Entries() const {
    std::vector<std::pair<int32_t, ClassEntry>> live;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i])
            live.emplace_back(static_cast<int32_t>(i), *entries_[i]);
    }
    return live;
}

} // namespace simhost
