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

private:
    CvStdMap<unsigned, unsigned> m_map;
};
