#pragma once

// The pieces that B-spline curve and surface blocks spell alike: closure words, knot lists,
// counted lists of reals and the number of control points that knots and degree call for.

#include "CvSatBSplineCurve.h"
#include "CvSatWord.h"

#include "iwos_ErrorMessage.h"

class CvStdString;

// "open", "closed" or "periodic"; below version 200 read and written as enums, from 200 as ids.
long CvSatReadClosure(CvSatAbstractInput& input, bool& closed, bool& periodic);
long CvSatWriteClosure(CvSatAbstractOutput& output, bool closed, bool periodic);
// A word read as an enum below version 200 and as an id from 200.
long CvSatReadVersionedWord(CvSatAbstractInput& input, CvStdString& word);
long CvSatWriteVersionedWord(CvSatAbstractOutput& output, CvSatWord word);
// "nubs" or "nurbs" into rational; 1001 for any other word.
long CvSatParseForm(const CvStdString& word, bool& rational);
// Whether a B-spline block starts with word: "nullbs", "nubs" or "nurbs".
bool CvSatIsBSplineForm(const CvStdString& word);

// count knot pairs of value and multiplicity, appended to knots.
long CvSatReadKnots(CvSatAbstractInput& input, unsigned count, CvStdVector<CvSatKnot>& knots);
// Each pair, with a new line after every fifth when breakLines is set.
long CvSatWriteKnots(CvSatAbstractOutput& output, const CvStdVector<CvSatKnot>& knots,
                     bool breakLines);

// The control points of a block: the sum of the multiplicities, plus one, minus the degree.
// False when that is negative or, times stride, more values than a list can hold.
bool CvSatControlPointCount(const CvStdVector<CvSatKnot>& knots, long long degree,
                            long long& points);
// points times stride, when a list can hold that many values.
bool CvSatControlValueCount(long long points, long long stride, unsigned& values);

// count reals appended to values.
long CvSatReadReals(CvSatAbstractInput& input, unsigned count, CvStdVector<double>& values);
// The first count values, with a new line after every stride of them (none when stride is 0).
long CvSatWriteReals(CvSatAbstractOutput& output, const CvStdVector<double>& values, unsigned count,
                     unsigned stride);

// A new deep copy of a block; on failure (1002, reported when the block itself cannot be had)
// nothing is made.
template <class Block> long CvSatCopyBlock(const Block& block, Block*& copy) {
    Block* made = new Block(block);
    if (!made) {
        iwos_ErrorMessage(1002, ".\\src\\CvSat", __LINE__, nullptr);
        return 1002;
    }
    const long status = made->IsOkay();
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}
