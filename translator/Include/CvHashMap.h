#pragma once

// A map from a record index or an address to an unsigned value, found by hashing: open
// addressing with linear probing in a table at most half full, doubled as it fills. It never
// throws: when the table cannot grow, the change gives 1002 and the map keeps what it held.
// Key is an unsigned index (at most 0xFFFFFFFE) or a non-null pointer; the other value of the
// key type marks a free slot.

#include "CvStdVector.h"

#include <cstdint>
#include <type_traits>

template <class Key> class CvHashMap {
    static_assert(std::is_same_v<Key, unsigned> || std::is_pointer_v<Key>);

public:
    // The value of key into value; false (value unchanged) when the map has no such key.
    bool Find(Key key, unsigned& value) const {
        if (m_count == 0)
            return false;
        const Slot& slot = m_slots[SlotOf(key)];
        if (slot.key == kFree)
            return false;
        value = slot.value;
        return true;
    }

    // Enters or replaces the value of key; 1000, or 1002 when the table cannot grow.
    long Set(Key key, unsigned value) {
        Slot* slot = nullptr;
        const long status = Enter(key, slot);
        if (status == 1000)
            slot->value = value;
        return status;
    }

    // Enters key with value unless the map holds it already; value then becomes the value held.
    // 1000, or 1002 when the table cannot grow.
    long Add(Key key, unsigned& value) {
        const unsigned before = m_count;
        Slot* slot = nullptr;
        const long status = Enter(key, slot);
        if (status != 1000)
            return status;
        if (m_count == before)
            value = slot->value;
        else
            slot->value = value;
        return 1000;
    }

    // Makes room for count keys in all, so that entering them takes one table, sized once, in
    // place of every smaller one on the way. 1000, or 1002 when the table cannot grow (the map
    // keeps what it held).
    long Reserve(unsigned count) {
        if (2ull * count <= m_slots.size())
            return 1000;
        if (count > kMostSlots / 2)
            return 1002;
        unsigned slots = m_slots.size() == 0 ? 16 : m_slots.size();
        while (slots < 2 * count)
            slots *= 2;
        return Rehash(slots);
    }

    unsigned size() const { return m_count; }

private:
    struct Slot {
        Key key;
        unsigned value;
    };

    static constexpr Key kFree = std::is_pointer_v<Key> ? Key() : Key(~0u);
    // The largest table a count of slots can number.
    static constexpr unsigned kMostSlots = 1u << 31;

    // The slot that holds key, or the free slot where it would go. Fibonacci hashing spreads
    // consecutive indices and aligned addresses alike over the table.
    unsigned SlotOf(Key key) const {
        std::uint64_t bits = 0;
        if constexpr (std::is_pointer_v<Key>)
            bits = reinterpret_cast<std::uintptr_t>(key);
        else
            bits = key;
        const unsigned mask = m_slots.size() - 1;
        unsigned at = static_cast<unsigned>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_slots[at].key != key && m_slots[at].key != kFree)
            at = (at + 1) & mask;
        return at;
    }

    // The slot of key, entered as taken when it was free.
    long Enter(Key key, Slot*& slot) {
        cv_assert(key != kFree, "..\\Include\\CvHashMap", __LINE__);
        if (2 * (m_count + 1) > m_slots.size()) {
            const long status = Rehash(m_slots.size() == 0 ? 16 : 2 * m_slots.size());
            if (status != 1000)
                return status;
        }
        slot = &m_slots[SlotOf(key)];
        if (slot->key == kFree) {
            slot->key = key;
            ++m_count;
        }
        return 1000;
    }

    // Moves the entries to a table of slots slots, a power of two.
    long Rehash(unsigned slots) {
        CvStdVector<Slot> old;
        old.CvSwap(m_slots);
        m_slots.resize(slots);
        if (m_slots.IsOkay() != 1000) {
            m_slots.CvSwap(old);
            return 1002;
        }
        for (Slot& slot : m_slots)
            slot.key = kFree;
        for (const Slot& slot : old) {
            if (slot.key != kFree)
                m_slots[SlotOf(slot.key)] = slot;
        }
        return 1000;
    }

    CvStdVector<Slot> m_slots;
    unsigned m_count = 0;
};
