#pragma once

// Lookup in a map keyed by SAT record index. Such maps are mostly dense from 0 (records are
// numbered as they are read or made), so that a key usually sits at its own position; it is
// sought there before the halving search.

#include "CvStdMap.h"

// The pair of key, or null when the map has none.
template <class V>
const CvStdPair<unsigned, V>* CvSatFindIndex(const CvStdMap<unsigned, V>& map, unsigned key) {
    const CvStdPair<unsigned, V>* first = map.begin();
    const unsigned size = map.size();
    if (key < size && first[key].first == key)
        return first + key;
    // A key past the greatest, as when a record is added.
    if (size == 0 || first[size - 1].first < key)
        return nullptr;
    const CvStdPair<unsigned, V>* found = map.find(key);
    return found != map.end() ? found : nullptr;
}
