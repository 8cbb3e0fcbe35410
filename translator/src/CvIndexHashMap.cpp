/*
 * Maps unsigned keys to unsigned values by open addressing with linear probing. Set keeps the
 * table at most half full, so the search in SlotOf ends at the key or a free slot.
 */
#include "CvIndexHashMap.h"

namespace {

// Spreads consecutive indices over the table (Fibonacci hashing).
unsigned Spread(unsigned key) {
    return key * 2654435769u;
}

} // namespace

unsigned CvIndexHashMap::SlotOf(unsigned key) const {
    const unsigned mask = m_slots.size() - 1;
    // The mask needs a power-of-two size. With 16 slots, keys 1 and 2 start at slots 9 and 2.
    unsigned at = Spread(key) & mask;
    while (m_slots[at].first != key && m_slots[at].first != kEmpty)
        at = (at + 1) & mask;
    return at;
}

bool CvIndexHashMap::Find(unsigned key, unsigned& value) const {
    // Also covers a table without slots, where the mask would wrap.
    if (m_count == 0)
        return false;
    const CvStdPair<unsigned, unsigned>& slot = m_slots[SlotOf(key)];
    if (slot.first == kEmpty)
        return false;
    value = slot.second;
    return true;
}

long CvIndexHashMap::Set(unsigned key, unsigned value) {
    cv_assert(key != kEmpty, "..\\Include\\CvIndexHashMap", __LINE__);
    // With 16 slots the ninth key doubles the table, as 2 * 9 > 16.
    if (2 * (m_count + 1) > m_slots.size()) {
        const long status = Grow();
        if (status != 1000)
            return status;
    }
    CvStdPair<unsigned, unsigned>& slot = m_slots[SlotOf(key)];
    if (slot.first == kEmpty) {
        slot.first = key;
        ++m_count;
    }
    slot.second = value;
    return 1000;
}

long CvIndexHashMap::Grow() {
    CvStdVector<CvStdPair<unsigned, unsigned>> old;
    old.CvSwap(m_slots);
    const unsigned size = old.size() == 0 ? 16 : 2 * old.size();
    m_slots.resize(size);
    if (m_slots.IsOkay() != 1000) {
        // Puts the old entries back.
        m_slots.CvSwap(old);
        return 1002;
    }
    for (CvStdPair<unsigned, unsigned>& slot : m_slots)
        slot.first = kEmpty;
    for (const CvStdPair<unsigned, unsigned>& slot : old) {
        if (slot.first != kEmpty)
            m_slots[SlotOf(slot.first)] = slot;
    }
    return 1000;
}
