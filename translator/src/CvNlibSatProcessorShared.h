#pragma once

// What the topic files of the SAT processor share: the source name of its out-of-memory reports,
// the allocation test, and the conversion of SAT values to NLib points.

#include "CvSatFile.h"
#include "CvSatValues.h"

#include "iwos_ErrorMessage.h"
#include "nlib/records.h"

inline constexpr const char* kCvNlibSatProcessorSource = ".\\src\\CvNlibSatProcessor";

// 1000 for an allocated object or array; null is reported as out of memory (1002).
inline long CvSatProcessorAllocated(const void* made, int line) {
    if (made)
        return 1000;
    iwos_ErrorMessage(1002, kCvNlibSatProcessorSource, line, nullptr);
    return 1002;
}

inline point CvSatToPoint(const CvSatPosition& p) {
    return point{p.x, p.y, p.z};
}
inline point CvSatToPoint(const CvSatVector& v) {
    return point{v.x, v.y, v.z};
}
inline point CvSatToPoint(const CvSatUnitVector& v) {
    return point{v.x, v.y, v.z};
}

// Whether the chain of Record from first along next ends: at -1, at a return to first, or at an
// index that is not a Record. 1001 when it runs into a loop that does not pass through first
// (a -> b -> c -> b), which a walk that stops only at those ends would follow for ever. The
// check needs no memory: a second index jumps ahead to the walker at growing distances and
// meets it only inside such a loop.
template <class Record>
long CvSatCheckChainEnds(const CvSatFile& file, int first, int Record::*next) {
    const auto successor = [&](int index) {
        const Record* record = Record::Get(file, index);
        const int following = record ? record->*next : -1;
        return following == first ? -1 : following;
    };
    if (!Record::Get(file, first))
        return 1000;
    int anchor = first;
    int walker = successor(first);
    for (unsigned power = 1, length = 1; walker >= 0; ++length) {
        if (walker == anchor)
            return 1001;
        if (length == power) {
            anchor = walker;
            power *= 2;
            length = 0;
        }
        walker = successor(walker);
    }
    return 1000;
}
