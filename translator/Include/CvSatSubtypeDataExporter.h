#pragma once

// The reference numbers given to subtypes while one output writes them: the first write of a
// subtype defines it in braces, every later one refers to it by its number.

#include "CvCommon.h"
#include "CvHashMap.h"

class CvSatAbstractOutput;
class CvSatSubtype;

class CvSatSubtypeDataExporter : public CvNewDelete {
public:
    long WriteSubtype(CvSatAbstractOutput& output, const CvSatSubtype* subtype);
    // Gives the subtype the next number unless it has one: 1000, or 1002 when the numbers
    // cannot grow.
    long NumberSubtype(const CvSatSubtype* subtype);
    // Makes room for the numbers of count subtypes: 1000, or 1002 when the numbers cannot grow.
    long Reserve(unsigned count) { return m_numbers.Reserve(count); }

private:
    // Subtypes are written in any address order, so their numbers are found by address.
    CvHashMap<const CvSatSubtype*> m_numbers;
};
