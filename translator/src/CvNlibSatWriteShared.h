#pragma once

// What the SAT creator's topic files share: the source name of their reports, the default
// tolerance, the report of a record that cannot be allocated, and the making of a record with its
// attributes.

#include "CvNlibSatCreator.h"
#include "CvStdAutoPtr.h"

inline constexpr const char* kSatWriteSourceFile = "CvNlibSatWrite.cpp";

// The tolerance of geometry made for records: the given one, 1e-6 when none is given.
inline double OrDefaultTolerance(double tolerance) {
    return tolerance == 0.0 ? 1e-6 : tolerance;
}

// Reports the failed allocation at line to the kit's error hook; 1002.
long CvSatNoMemory(unsigned line);

// A new default record of its class, added to the file with the attribute chain; record and
// index are valid when the result is 1000.
template <class Record>
long CvNlibSatCreator::AddRecord(const CvNlibAttribute* attributes, Record*& record, int& index) {
    CvStdAutoPtr<Record> made(new Record);
    if (!made.get())
        return CvSatNoMemory(__LINE__);
    record = made.get();
    return StoreEntity(made.release(), attributes, index);
}
