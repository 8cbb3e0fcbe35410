#pragma once

// The two trailing pointer groups of an IGES parameter record: the associativities and texts that
// point back to an entity, and its properties and attribute tables, kept per DE number.

#include "CvFFD.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

class CvIgesAITEPAInfo {
public:
    CvIgesAITEPAInfo() = default;
    CvIgesAITEPAInfo(const CvIgesAITEPAInfo&) = default;
    CvIgesAITEPAInfo& operator=(const CvIgesAITEPAInfo&) = default;

    bool IsEmpty() const;
    // 1002 when either list is in its error state.
    long IsOkay() const;
    // Reads the two counted groups where it stands, just after the entity's own parameters; an
    // absent count reads 0. 1000, 2021 for a value of the wrong kind (a negative count or
    // pointer among them), 1001 for a count that runs past the record, 1002 when a list cannot
    // grow.
    long CreateFromParameterData(CvFFDIterator& it);

    // Infos are not ordered; these exist for the map that holds them.
    bool operator==(const CvIgesAITEPAInfo&) const { return true; }
    bool operator<(const CvIgesAITEPAInfo&) const { return false; }

    CvStdVector<unsigned> backPointers;
    CvStdVector<unsigned> propertyPointers;
};

class CvIgesAITEPAHandler : public CvNewDelete {
public:
    using InfoMap = CvStdMap<unsigned, CvIgesAITEPAInfo>;

    // Keeps a copy of info under de unless info is empty: 1000; 1001 when de already has one
    // (kept as it was); 1002 when the copy cannot be kept.
    long SetAITEPAInfo(unsigned de, const CvIgesAITEPAInfo& info);
    // Reads the groups from it and keeps them under de; the first failing status.
    long ScanParameterData(unsigned de, CvFFDIterator& it);

    const InfoMap& GetInfos() const { return m_infos; }

private:
    InfoMap m_infos;
};
