#pragma once

// The reference numbers given to subtypes while one output writes them: the first write of a
// subtype defines it in braces, every later one refers to it by its number.

#include "CvCommon.h"
#include "CvStdVector.h"

class CvSatAbstractOutput;
class CvSatSubtype;

class CvSatSubtypeDataExporter : public CvNewDelete {
public:
    long WriteSubtype(CvSatAbstractOutput& output, const CvSatSubtype* subtype);
    // Gives the subtype the next number unless it has one: 1000, or 1002 when the numbers
    // cannot grow.
    long NumberSubtype(const CvSatSubtype* subtype);

private:
    struct Slot {
        const CvSatSubtype* subtype = nullptr;
        unsigned number = 0;
    };

    // The slot of subtype, or the empty slot where it would go.
    Slot& SlotOf(const CvSatSubtype* subtype);
    // Doubles the slots, keeping at most half of them taken: 1000, or 1002.
    long Grow();

    // Subtypes are written in any address order, so their numbers are kept in a table hashed
    // by address (a null subtype marks a free slot); its size is a power of two.
    CvStdVector<Slot> m_slots;
    unsigned m_count = 0;
};
