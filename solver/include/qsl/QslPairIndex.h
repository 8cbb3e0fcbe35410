#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "qsl/QslFlatMap.h"
#include "qsl/QslPool.h"

// Finds the listed objects (primitives, dimensions) that join two entities without walking every
// object of the model. An object is keyed by its two ends as they are when the index is next
// consulted, so ends set after listing are seen; Refresh re-reads every key after ends changed.
// The objects of one key form a chain from the key's head through their records, all held in
// one-array maps in the model's pool.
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
        const Record* record = mRecords.Find(object);
        if (record == nullptr)
            return;
        const std::uint64_t hash = Hash(record->key);
        Object** link = mHeads.Find(hash);
        while (link != nullptr && *link != object)
            link = &mRecords.Find(*link)->next;
        if (link != nullptr)
            *link = record->next;
        if (Object** head = mHeads.Find(hash); head != nullptr && *head == nullptr)
            mHeads.Erase(hash);
        mRecords.Erase(object);
    }

    // Every listed object is keyed again at the next lookup.
    void Refresh() {
        mRecords.ForEach([this](Object* object, const Record&) { mPending.push_back(object); });
        mHeads.Clear();
        mRecords.Clear();
    }

    void Clear() {
        mPending.clear();
        mHeads.Clear();
        mRecords.Clear();
    }

    // Calls visit with every listed object whose ends are a and b, in either order.
    template <typename Visit> void ForEachJoining(const void* a, const void* b, Visit visit) {
        for (Object* object : mPending)
            List(object);
        mPending.clear();
        const Key key = MakeKey(a, b);
        Object* const* head = mHeads.Find(Hash(key));
        for (Object* object = head == nullptr ? nullptr : *head; object != nullptr;) {
            const Record* record = mRecords.Find(object);
            if (record->key == key)
                visit(object);
            object = record->next;
        }
    }

private:
    using Key = std::pair<const void*, const void*>;
    // The key an object was listed under and the next object of the same hash.
    struct Record {
        Key key;
        Object* next = nullptr;
    };

    static Key MakeKey(const void* a, const void* b) {
        return std::less<const void*>()(a, b) ? Key(a, b) : Key(b, a);
    }

    // Never zero, which the map of heads refuses as a key.
    static std::uint64_t Hash(const Key& key) {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key.first) * 0x9e3779b97f4a7c15ULL;
        h ^= reinterpret_cast<std::uintptr_t>(key.second) + 0x632be59bd9b4e019ULL + (h << 6) +
             (h >> 2);
        h ^= h >> 29;
        return h == 0 ? 1 : h;
    }

    void List(Object* object) {
        const Key key = MakeKey(object->GetStart(), object->GetEnd());
        const std::uint64_t hash = Hash(key);
        Object** head = mHeads.Find(hash);
        if (!mRecords.Insert(object, Record{key, head == nullptr ? nullptr : *head}))
            return;
        if (head != nullptr)
            *head = object;
        else
            mHeads.Insert(hash, object);
    }

    QslVector<Object*> mPending;
    QslFlatMap<std::uint64_t, Object*> mHeads;
    QslFlatMap<Object*, Record> mRecords;
};
