#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "qsl/QslPool.h"

// A map from keys that are never zero (handles, object addresses) to small values, held in one
// array: open addressing with linear probing, no block per entry. A key's first slot is the key
// itself (an address divided by the allocation grain), so keys made one after another, as the
// handles and the objects of a model are, sit in neighbouring slots and a model built or walked in
// order stays in cache. Erasing shifts the entries after it back, so no marks of erased entries
// slow the lookups down. The array lies in the current pool, with the objects it maps.
template <typename Key, typename Value> class QslFlatMap {
public:
    // The value of the key; null when the key is absent.
    Value* Find(Key key) {
        const std::size_t slot = SlotOf(key);
        return slot == kNone ? nullptr : &mEntries[slot].value;
    }
    const Value* Find(Key key) const { return const_cast<QslFlatMap*>(this)->Find(key); }

    // False, with the map unchanged, when the key is zero or already present.
    bool Insert(Key key, Value value) {
        if (key == Key{} || SlotOf(key) != kNone)
            return false;
        if ((mCount + 1) * 4 > mEntries.size() * 3)
            Grow();
        Place(key, value);
        return true;
    }

    // Sets the value of a present key, else inserts it; a zero key is refused.
    void InsertOrAssign(Key key, Value value) {
        if (Value* present = Find(key))
            *present = value;
        else
            Insert(key, value);
    }

    bool Erase(Key key) {
        std::size_t hole = SlotOf(key);
        if (hole == kNone)
            return false;
        const std::size_t mask = mEntries.size() - 1;
        for (std::size_t next = (hole + 1) & mask; mEntries[next].key != Key{};
             next = (next + 1) & mask) {
            // An entry may fill the hole unless its home lies cyclically after the hole and at
            // or before its own slot: then moving it back would put it before its home.
            const std::size_t home = Home(mEntries[next].key) & mask;
            const std::size_t fromHole = (next - hole) & mask;
            if (((next - home) & mask) >= fromHole) {
                mEntries[hole] = mEntries[next];
                hole = next;
            }
        }
        mEntries[hole] = Entry{};
        --mCount;
        return true;
    }

    // Forgets every entry and releases the array.
    void Clear() {
        QslVector<Entry>().swap(mEntries);
        mCount = 0;
    }

    bool Empty() const { return mCount == 0; }

    // Calls visit with every key and its value, in no particular order.
    template <typename Visit> void ForEach(Visit visit) const {
        for (const Entry& entry : mEntries) {
            if (entry.key != Key{})
                visit(entry.key, entry.value);
        }
    }

private:
    struct Entry {
        Key key{};
        Value value{};
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kFirstSize = 64;

    static std::size_t Home(Key key) {
        if constexpr (std::is_pointer_v<Key>)
            return reinterpret_cast<std::uintptr_t>(key) / alignof(std::max_align_t);
        else
            return static_cast<std::size_t>(key);
    }

    std::size_t SlotOf(Key key) const {
        if (mEntries.empty() || key == Key{})
            return kNone;
        const std::size_t mask = mEntries.size() - 1;
        for (std::size_t slot = Home(key) & mask;; slot = (slot + 1) & mask) {
            if (mEntries[slot].key == key)
                return slot;
            if (mEntries[slot].key == Key{})
                return kNone;
        }
    }

    void Place(Key key, Value value) {
        const std::size_t mask = mEntries.size() - 1;
        std::size_t slot = Home(key) & mask;
        while (mEntries[slot].key != Key{})
            slot = (slot + 1) & mask;
        mEntries[slot] = Entry{key, value};
        ++mCount;
    }

    void Grow() {
        QslVector<Entry> old(mEntries.empty() ? kFirstSize : mEntries.size() * 2);
        old.swap(mEntries);
        mCount = 0;
        for (const Entry& entry : old) {
            if (entry.key != Key{})
                Place(entry.key, entry.value);
        }
    }

    QslVector<Entry> mEntries;
    std::size_t mCount = 0;
};
