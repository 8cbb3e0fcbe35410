#pragma once

// A map from record index to an unsigned value, found by hashing: open addressing with linear
// probing in a table at most half full, doubled as it fills. It never throws: when the table
// cannot grow, Set gives 1002 and the map keeps what it held. Keys are record indices, at most
// 2147483647.

#include "CvStdPair.h"
#include "CvStdVector.h"

class CvIndexHashMap {
public:
    // The value of key into value; false (value unchanged) when the map has no such key.
    bool Find(unsigned key, unsigned& value) const;
    // Enters or replaces the value of key; 1000, or 1002 when the table cannot grow.
    long Set(unsigned key, unsigned value);
    unsigned size() const { return m_count; }

private:
    static constexpr unsigned kEmpty = 0xFFFFFFFFu;

    // The slot that holds key, or the empty slot where it would go.
    unsigned SlotOf(unsigned key) const;
    long Grow();

    // (key, value) pairs; a free slot has the key kEmpty.
    CvStdVector<CvStdPair<unsigned, unsigned>> m_slots;
    unsigned m_count = 0;
};
