#pragma once

// Reading the values of an IGES parameter record one after another: each helper reads the value
// where the iterator stands and advances past it, answering the advance's status (2021 once a
// value of the wrong kind was met). Missing and empty values read as 0.

#include "CvFFD.h"

#include "nlib/records.h"

inline long ReadReal(CvFFDIterator& it, double& value) {
    value = it.GetReal(0.0);
    return it++;
}

inline long ReadUnsigned(CvFFDIterator& it, unsigned& value) {
    value = it.GetUnsignedInteger(0);
    return it++;
}

inline long ReadInteger(CvFFDIterator& it, int& value) {
    value = it.GetInteger(0);
    return it++;
}

// The pointer field where it stands as the DE number it names, without advancing; a negative
// pointer names no entry.
inline unsigned PointerValue(CvFFDIterator& it) {
    const int value = it.GetPointer(0);
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// The value at index i of record (0 for its type number), read apart from any iterator, where it
// is a positive integer (a DE pointer or a count); 0 where it is missing, not an integer or not
// positive.
inline unsigned PositiveAt(const CvFreeFormattedData& record, unsigned i) {
    if (i >= record.Size() || record.GetTag(i) != CvFFDInteger)
        return 0;
    const int value = record.GetInteger(i);
    return value > 0 ? static_cast<unsigned>(value) : 0u;
}

// A pointer field as the DE number it names.
inline long ReadPointer(CvFFDIterator& it, unsigned& de) {
    de = PointerValue(it);
    return it++;
}

inline long ReadReals(CvFFDIterator& it, double* values, unsigned count) {
    long status = 1000;
    for (unsigned i = 0; i < count && status == 1000; ++i)
        status = ReadReal(it, values[i]);
    return status;
}

inline long ReadPoint(CvFFDIterator& it, point& p) {
    double xyz[3];
    const long status = ReadReals(it, xyz, 3);
    p = point{xyz[0], xyz[1], xyz[2]};
    return status;
}

// Steps over count values without reading them.
inline long SkipValues(CvFFDIterator& it, unsigned count) {
    long status = 1000;
    for (unsigned i = 0; i < count && status == 1000; ++i)
        status = it++;
    return status;
}
