#pragma once

// The one way the IGES creator writes an entity, shared by its topic files.

#include "CvIgesFile.h"
#include "CvIgesWritingAid.h"
#include "CvNlibIgesCreator.h"

// The source name under which the creator reports failures.
inline constexpr const char* kIgesWriteSource = "CvNlibIgesWrite";
// Parameter-space curves are converted with this tolerance, whatever the model's.
inline constexpr double kIgesParameterSpaceTolerance = 0.0001;

template <class Fill>
long CvNlibIgesCreator::WriteEntity(int type, int form, unsigned subordinate, unsigned use,
                                    const CvNlibAttribute* attributes, Fill&& fill, unsigned& de,
                                    bool propertyPass) {
    CvIgesWritingAid aid(m_file, m_templateEntry, type, form, static_cast<int>(subordinate),
                         static_cast<int>(use), m_nextDE);
    long status = WriteDirectoryAttributes(attributes, aid.GetDirectory());
    if (status == 1000)
        status = aid.AddInteger(type);
    if (status == 1000)
        status = fill(aid);
    if (status == 1000 && propertyPass)
        status = WritePropertyAttributes(attributes, aid);
    if (status == 1000)
        status = aid.WriteData(de);
    return status;
}

// Appends values to the aid in order, stopping at the first failure.
template <class... Values> long CvAddReals(CvIgesWritingAid& aid, Values... values) {
    long status = 1000;
    ((status = status == 1000 ? aid.AddReal(values) : status), ...);
    return status;
}

inline long CvAddPoint(CvIgesWritingAid& aid, const point& p) {
    return CvAddReals(aid, p.x, p.y, p.z);
}

// Appends de to the list of DEs; 1002 when the list cannot grow.
inline long CvAppendDE(CvStdVector<unsigned>& des, unsigned de) {
    des.push_back(de);
    return CvIsOkay(des);
}
