#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// Finds the listed objects (primitives, dimensions) that join two entities without walking every
// object of the model. An object is keyed by its two ends as they are when the index is next
// consulted, so ends set after listing are seen; Refresh re-reads every key after ends changed.
template <typename Object> class QslPairIndex {
public:
    void Add(Object* object) { mPending.insert(object); }

    void Remove(Object* object) {
        if (mPending.erase(object) != 0)
            return;
        auto key = mKeys.find(object);
        if (key == mKeys.end())
            return;
        auto [first, last] = mObjects.equal_range(key->second);
        for (auto it = first; it != last; ++it) {
            if (it->second == object) {
                mObjects.erase(it);
                break;
            }
        }
        mKeys.erase(key);
    }

    // Every listed object is keyed again at the next lookup.
    void Refresh() {
        for (const auto& [object, key] : mKeys)
            mPending.insert(object);
        mKeys.clear();
        mObjects.clear();
    }

    void Clear() {
        mPending.clear();
        mKeys.clear();
        mObjects.clear();
    }

    // Calls visit with every listed object whose ends are a and b, in either order.
    template <typename Visit> void ForEachJoining(const void* a, const void* b, Visit visit) {
        Flush();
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

    void Flush() {
        for (Object* object : mPending) {
            const Key key = MakeKey(object->GetStart(), object->GetEnd());
            mKeys.emplace(object, key);
            mObjects.emplace(key, object);
        }
        mPending.clear();
    }

    std::unordered_set<Object*> mPending;
    std::unordered_map<Object*, Key> mKeys;
    std::unordered_multimap<Key, Object*, KeyHash> mObjects;
};
