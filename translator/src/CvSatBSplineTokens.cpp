/*
 * Holds the steps that curve and surface blocks share, with readers and writers in pairs that must
 * agree on words, order and version rule. The counting functions link the parts of a block: knots
 * and degree give the points, points and stride give the number of reals to read or write. Lists
 * are appended to one value at a time, so a failed read leaves the values before it in the list.
 */
#include "CvSatBSplineTokens.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvStdString.h"

#include <algorithm>
#include <climits>

namespace {

// Room for count more values in one step and no more, since the model keeps them as read; the
// count comes from the file, so a false one reserves little.
template <class T> void ReserveFromFile(CvStdVector<T>& values, unsigned count) {
    // A count of 1000000 reserves room for 65536 values; push_back makes the rest as values really
    // arrive.
    values.reserve_exactly(values.size() + std::min(count, 1u << 16));
}

} // namespace

long CvSatReadVersionedWord(CvSatAbstractInput& input, CvStdString& word) {
    // The limit of 200 must match CvSatWriteVersionedWord, or a block written for one version
    // could not be read back.
    return input.GetVersion() >= 200 ? input.ReadId(word) : input.ReadEnum(word);
}

long CvSatWriteVersionedWord(CvSatAbstractOutput& output, CvSatWord word) {
    return output.GetVersion() >= 200 ? output.WriteId(word) : output.WriteEnum(word);
}

long CvSatReadClosure(CvSatAbstractInput& input, bool& closed, bool& periodic) {
    CvStdString word;
    const long status = CvSatReadVersionedWord(input, word);
    if (status != 1000)
        return status;
    if (word == "open" || word == "closed" || word == "periodic") {
        // Periodic implies closed: "periodic" sets both flags, "closed" only the first and "open"
        // neither. Another word leaves both as they were.
        closed = !(word == "open");
        periodic = word == "periodic";
        return 1000;
    }
    return 1001;
}

long CvSatWriteClosure(CvSatAbstractOutput& output, bool closed, bool periodic) {
    // closed is tested first, so a curve that is not closed is written as "open" even if periodic
    // is set.
    return CvSatWriteVersionedWord(output, !closed ? "open" : periodic ? "periodic" : "closed");
}

long CvSatParseForm(const CvStdString& word, bool& rational) {
    if (word == "nubs" || word == "nurbs") {
        rational = word == "nurbs";
        return 1000;
    }
    return 1001;
}

bool CvSatIsBSplineForm(const CvStdString& word) {
    bool rational = false;
    // Only the status matters here; the rational flag is thrown away.
    return word == "nullbs" || CvSatParseForm(word, rational) == 1000;
}

long CvSatReadKnots(CvSatAbstractInput& input, unsigned count, CvStdVector<CvSatKnot>& knots) {
    ReserveFromFile(knots, count);
    for (unsigned i = 0; i < count; ++i) {
        CvSatKnot knot;
        long status = input.ReadReal(knot.first);
        if (status == 1000)
            status = input.ReadInt(knot.second);
        if (status != 1000)
            return status;
        knots.push_back(knot);
        // Tested after each push_back, which gives no status itself, so the loop stops at the
        // first failed growth.
        status = knots.IsOkay();
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatWriteKnots(CvSatAbstractOutput& output, const CvStdVector<CvSatKnot>& knots,
                     bool breakLines) {
    for (unsigned i = 0; i < knots.size(); ++i) {
        long status = output.WriteReal(knots[i].first);
        if (status == 1000)
            status = output.WriteInt(knots[i].second);
        // Breaks after knots 5, 10 and so on. After 7 knots the last line is left open, and the
        // caller ends it.
        if (status == 1000 && breakLines && (i + 1) % 5 == 0)
            status = output.WriteNewLine();
        if (status != 1000)
            return status;
    }
    return 1000;
}

bool CvSatControlPointCount(const CvStdVector<CvSatKnot>& knots, long long degree,
                            long long& points) {
    // Summed in long long, since multiplicities are plain ints from the file and a few large ones
    // would overflow an int.
    long long multiplicities = 0;
    for (const CvSatKnot& knot : knots)
        multiplicities += knot.second;
    points = multiplicities + 1 - degree;
    // Multiplicities 4, 1 and 4 with degree 4 give 9 + 1 - 4 = 6 points. Zero points are accepted;
    // a degree above the sum plus one is not.
    return points >= 0 && points < INT_MAX;
}

bool CvSatControlValueCount(long long points, long long stride, unsigned& values) {
    // Callers pass points already below INT_MAX, so the product fits long long and can be compared
    // before the cast. values is set only on success.
    const long long count = points * stride;
    if (count < 0 || count >= INT_MAX)
        return false;
    values = static_cast<unsigned>(count);
    return true;
}

// Appends to what values already holds and needs exactly count reals; the first one that fails
// ends the read with its status.
long CvSatReadReals(CvSatAbstractInput& input, unsigned count, CvStdVector<double>& values) {
    ReserveFromFile(values, count);
    for (unsigned i = 0; i < count; ++i) {
        double value = 0.0;
        long status = input.ReadReal(value);
        if (status != 1000)
            return status;
        values.push_back(value);
        status = values.IsOkay();
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatWriteReals(CvSatAbstractOutput& output, const CvStdVector<double>& values, unsigned count,
                     unsigned stride) {
    // Checked before the loop, so a short list writes nothing and the index below stays in range.
    if (values.size() < count)
        return 1001;
    for (unsigned i = 0; i < count; ++i) {
        long status = output.WriteReal(values[i]);
        // The test for 0 must come first, because a remainder by zero is undefined. With stride 3,
        // breaks follow values 3, 6 and 9.
        if (status == 1000 && stride != 0 && (i + 1) % stride == 0)
            status = output.WriteNewLine();
        if (status != 1000)
            return status;
    }
    return 1000;
}
