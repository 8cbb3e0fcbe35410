#pragma once

// The reference numbers given to subtypes while one output writes them: the first write of a
// subtype defines it in braces, every later one refers to it by its number.

#include "CvCommon.h"
#include "CvHashMap.h"
#include "CvStdVector.h"

class CvSatAbstractOutput;
class CvSatSubtype;
class CvSatSubtypeData;

class CvSatSubtypeDataExporter : public CvNewDelete {
public:
    long WriteSubtype(CvSatAbstractOutput& output, const CvSatSubtype* subtype);
    // Gives the subtype the next number unless it has one: 1000, or 1002 when the numbers
    // cannot grow.
    long NumberSubtype(const CvSatSubtype* subtype);
    // Makes room for the numbers of the subtypes of table, which must outlive the writes: 1000,
    // or 1002 when the numbers cannot grow.
    long Reserve(const CvSatSubtypeData& table);

private:
    // The number of subtype into number, given it now (first set) unless it has one: 1000, or
    // 1002 when the numbers cannot grow.
    long Number(const CvSatSubtype* subtype, unsigned& number, bool& first);

    static constexpr unsigned kUnnumbered = ~0u;

    // The subtypes of the table reserved for are numbered by their place in it: a file of many
    // subtypes writes them in about the order the table holds them, so their numbers are found
    // in memory close to the last. Other subtypes are found by address.
    const CvSatSubtypeData* m_table = nullptr;
    CvStdVector<unsigned> m_tableNumbers;
    CvHashMap<const CvSatSubtype*> m_otherNumbers;
    unsigned m_count = 0;
};
