#pragma once

// The subtypes of a SAT file in the order they were defined, which gives each its reference
// number; the table owns them. Records hold plain pointers to them.

#include "CvCommon.h"
#include "CvStdVector.h"

#include <string_view>

class CvSatAbstractInput;
class CvSatSubtype;

class CvSatSubtypeData : public CvNewDelete {
public:
    CvSatSubtypeData() = default;
    CvSatSubtypeData(const CvSatSubtypeData&) = delete;
    CvSatSubtypeData& operator=(const CvSatSubtypeData&) = delete;
    ~CvSatSubtypeData();

    // Takes the subtype; its reference number is the count before it. 1002 when the table
    // cannot grow (the subtype is then deleted).
    long AddSubtype(CvSatSubtype* subtype);
    // "{ name fields }" (from version 2600 "{ name n fields }"), the new subtype numbered
    // before its fields are read, or "{ ref n }" for a subtype defined before (1001 for an
    // undefined n, after listing the defined ones on the standard output).
    long ReadSubtype(CvSatAbstractInput& input, CvSatSubtype*& subtype);
    // Numbers the subtypes that the text of a record defines beyond the first `numbered` of
    // them, which reading the record numbered before it failed: each stands in the table as an
    // unknown subtype of its name, so that the references of later records keep their targets.
    long NumberUnreadDefinitions(std::string_view text, unsigned numbered);
    // Counts the unknown subtypes by name on the standard output.
    long ReportUnknownEntityTypes() const;

    unsigned GetNumberSubtypes() const { return m_subtypes.size(); }
    // The subtype of reference number n, which must be below the count.
    CvSatSubtype* GetSubtype(unsigned n) const { return m_subtypes[n]; }

private:
    CvStdVector<CvSatSubtype*> m_subtypes;
};
