#pragma once

// The counted groups of IGES parameter records: a count, then that many values.

#include "CvFFD.h"
#include "CvStdVector.h"

// Reads a count where it stands and then that many values with read(it), appending each to
// values. 1000; the first advance status other than 1000 (2021 for a value of the wrong kind);
// 1001 when the record ends before the count is met; 1002 when values cannot grow.
template <class T, class Read>
long ReadCountedGroup(CvFFDIterator& it, CvStdVector<T>& values, Read read) {
    const unsigned count = it.GetUnsignedInteger(0);
    long status = it++;
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        // A count beyond the record would otherwise read defaults until memory runs out.
        if (it.AtEnd())
            return 1001;
        const T value = read(it);
        if ((status = it++) != 1000)
            break;
        values.push_back(value);
        status = values.IsOkay();
    }
    return status;
}
