#pragma once

// A map from old to new record indices, by which a file renumbers its records and every record
// pointer follows them.

#include "CvCommon.h"
#include "CvStdMap.h"

class CvSatRenumberer : public CvNewDelete {
public:
    // Maps oldIndex to newIndex, replacing an earlier mapping; both must not be negative (a
    // continuing assertion, 1005). 1002 when the map cannot grow.
    long EstablishMap(int oldIndex, int newIndex);
    bool MappingPresent(int oldIndex) const;
    // 1001 when oldIndex has no mapping.
    long LookupMapping(int oldIndex, int& newIndex) const;
    // Replaces a record pointer by its new index. The null pointer and other negative pointers
    // stay; a pointer without a mapping gives 1001 and stays.
    long Renumber(int& pointer) const;
    // Every old index below this one maps to itself.
    unsigned KeptBelow() const { return m_keptBelow; }

private:
    // Moves the mappings of old indices from first up out of the kept run into the map.
    long ReleaseKeptFrom(unsigned first);

    // Records are mostly mapped in index order and often onto themselves: the run of old indices
    // 0, 1, ... that keep their index is held as its length, the other mappings in the map, whose
    // keys all lie at or above the run's end.
    unsigned m_keptBelow = 0;
    CvStdMap<unsigned, unsigned> m_map;
};
