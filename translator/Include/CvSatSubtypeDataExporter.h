#pragma once

// The reference numbers given to subtypes while one output writes them: the first write of a
// subtype defines it in braces, every later one refers to it by its number.

#include "CvCommon.h"
#include "CvStdMap.h"

class CvSatAbstractOutput;
class CvSatSubtype;

class CvSatSubtypeDataExporter : public CvNewDelete {
public:
    long WriteSubtype(CvSatAbstractOutput& output, const CvSatSubtype* subtype);
    // Gives the subtype the next number unless it has one.
    long NumberSubtype(const CvSatSubtype* subtype);

private:
    CvStdMap<const CvSatSubtype*, unsigned> m_numbers;
};
