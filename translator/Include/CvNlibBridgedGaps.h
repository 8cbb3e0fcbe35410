#pragma once

// The straights a writer puts across the gaps between the curves of a trim loop, or between the
// pieces of any other curve: how wide a gap may be bridged (a few of the file's resolutions, or a
// small share of the loop's or the curve's size), what was bridged, and the words in which a
// writer tells the bridges and refuses a gap.

#include "nlib/records.h"

class CvNlibCurve;
class CvNlibSurface;
class CvNlibTrimLoop;

// What the straights across the gaps of a face's trim loops (or of the curves of one object)
// span: how many gaps they bridge and the widest in model space. A gap wider than its loop allows
// is kept in refused, with that loop's bound, and bridges nothing.
struct CvBridgedGaps {
    unsigned count = 0;
    double widest = 0.0;
    double refused = 0.0;
    double bound = 0.0;

    // Takes in a straight across a gap of width (in model space) in a loop of the given bound:
    // false, the gap kept as refused, where it is wider than the bound; counted where it is
    // wider than tolerance.
    bool Add(double width, double tolerance, double loopBound);
    // Takes in the gaps of one loop, whose model-space and parameter-space curves bridge the
    // same gaps where both are given.
    void AddLoop(const CvBridgedGaps& modelSpace, const CvBridgedGaps& parameterSpace);
    // Takes in the gaps of one more curve of the same object.
    void AddCurve(const CvBridgedGaps& curve) { AddLoop(curve, CvBridgedGaps()); }
    // The reason an object with a refused gap is not written: gaps between (what) in a (within)
    // of its size.
    void RefusalText(char (&text)[256], const char* between = "the curves of a trim loop",
                     const char* within = "loop") const;
    // The one warning for an object (what became of it, as "A curve is written") with count
    // bridges (> 0) between (what).
    void WarningText(double tolerance, char (&text)[256],
                     const char* object = "A trimmed surface is written",
                     const char* between = "the curves of its trim loops") const;
};

// The widest gap of loop that a straight may bridge: a few of the file's resolutions (tolerance),
// or a small share of the loop's size on surface, whichever is more. The loop's size is that of
// its model-space curve, or of its parameter-space curve on surface without one.
double CvBridgeableGap(const CvNlibTrimLoop& loop, const CvNlibSurface* surface, double tolerance);
// The widest gap between the pieces of the curve c outside a trim loop that a straight may bridge,
// by the same rule, in c's own space; the same for a curve whose points span box.
double CvBridgeableGap(const CvNlibCurve& c, double tolerance);
double CvBridgeableGap(const minmaxbox& box, double tolerance);
