/*
 * Reads and writes three lists of reals, each stored as a count followed by its values. Both
 * directions walk the lists in the order first, second, third, and stop at the first failure.
 */
#include "CvSatDiscontinuityInfo.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineTokens.h"

long CvSatDiscontinuityInfo::Read(CvSatAbstractInput& input) {
    for (CvStdVector<double>* list : {&first, &second, &third}) {
        // Emptied first, so that nothing from an earlier read remains, even if reading the count
        // fails.
        list->clear();
        unsigned count = 0;
        long status = input.ReadInt(count);
        if (status == 1000)
            status = CvSatReadReals(input, count, *list);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatDiscontinuityInfo::Write(CvSatAbstractOutput& output) const {
    for (const CvStdVector<double>* list : {&first, &second, &third}) {
        // A list in a failed state is caught before its count goes out. A sound list of 0.25 and
        // 0.5 gives the count 2, the two values and a line end.
        long status = list->IsOkay();
        if (status == 1000)
            status = output.WriteInt(list->size());
        if (status == 1000)
            status = CvSatWriteReals(output, *list, list->size(), 0);
        if (status == 1000)
            status = output.WriteNewLine();
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatDiscontinuityInfo::IsOkay() const {
    const long states[] = {first.IsOkay(), second.IsOkay(), third.IsOkay()};
    for (const long state : states) {
        if (state != 1000)
            return state;
    }
    return 1000;
}
