#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qsl/QslPool.h"

// Finds the listed objects (primitives, dimensions) that join two entities without walking every
// object of the model. An object is keyed by its two ends as they are when the index is next
// consulted, so ends set after listing are seen; Refresh re-reads every key after ends changed.
template <typename Object> class QslPairIndex {
public:
    void Add(Object* object) { mPending.push_back(object); }

    // Works from the key the object was listed under: its ends may be gone by now.
    void Remove(Object* object) {
        auto pending = std::find(mPending.rbegin(), mPending.rend(), object);
        if (pending != mPending.rend()) {
            mPending.erase(std::next(pending).base());
            return;
        }
        auto key = mKeys.find(object);
        if (key == mKeys.end())
            return;
        auto [first, last] = mObjects.equal_range(key->second);
        auto found = std::find_if(first, last,
                                  [object](const auto& entry) { return entry.second == object; });
        if (found != last)
            mObjects.erase(found);
        mKeys.erase(key);
    }

    // Every listed object is keyed again at the next lookup.
    void Refresh() {
        for (const auto& entry : mObjects)
            mPending.push_back(entry.second);
        mObjects.clear();
        mKeys.clear();
    }

    void Clear() {
        mPending.clear();
        mObjects.clear();
        mKeys.clear();
    }

    // Calls visit with every listed object whose ends are a and b, in either order.
    template <typename Visit> void ForEachJoining(const void* a, const void* b, Visit visit) {
        for (Object* object : mPending) {
            const Key key = MakeKey(object->GetStart(), object->GetEnd());
            mObjects.emplace(key, object);
            mKeys.emplace(object, key);
        }
        mPending.clear();
        auto [first, last] = mObjects.equal_range(MakeKey(a, b));
        for (auto it = first; it != last; ++it)
            visit(it->second);
    }

private:
    using Key = std::pair<const void*, const void*>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            const std::size_t h = std::hash<const void*>()(key.first);
            return h ^ (std::hash<const void*>()(key.second) + 0x9e3779b97f4a7c15ULL + (h << 6) +
                        (h >> 2));
        }
    };

    static Key MakeKey(const void* a, const void* b) {
        return std::less<const void*>()(a, b) ? Key(a, b) : Key(b, a);
    }

    // In the model's pool, with the objects they index.
    QslVector<Object*> mPending;
    std::unordered_multimap<Key, Object*, KeyHash, std::equal_to<Key>,
                            QslAllocator<std::pair<const Key, Object*>>>
        mObjects;
    std::unordered_map<Object*, Key, std::hash<Object*>, std::equal_to<Object*>,
                       QslAllocator<std::pair<Object* const, Key>>>
        mKeys;
};
