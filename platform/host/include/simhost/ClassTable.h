// The document's classes by index: names, visibility, fill and textures, and
// the active class. Class 0 always exists (the class of unclassed objects);
// deleting a class leaves a gap, so other indexes keep their meaning.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

struct ClassEntry {
    std::string name;
    bool visible = true;
    int32_t fillPattern = 1;
    int32_t texture = 0;
    std::array<int32_t, 6> partTextures{}; // two groups of three
    bool operator==(const ClassEntry&) const = default;
};

class ClassTable {
public:
    ClassTable();

    // The new class's index; an existing class of that name keeps its index.
    int32_t Add(const ClassEntry& entry);
    // Places an entry at a chosen index (loading a drawing); false when the
    // index is negative or taken.
    bool Put(int32_t index, const ClassEntry& entry);
    ClassEntry* Find(int32_t index);
    std::optional<int32_t> IndexOf(const std::string& name) const;
    // Class 0 cannot be deleted; the active class falls back to 0.
    bool Delete(int32_t index);
    int32_t MinIndex() const { return 0; }
    int32_t MaxIndex() const;
    int32_t Active() const { return active_; }
    bool SetActive(int32_t index);
    // The live classes in index order.
    std::vector<std::pair<int32_t, ClassEntry>> Entries() const;

private:
    std::vector<std::optional<ClassEntry>> entries_;
    int32_t active_ = 0;
};

} // namespace simhost
