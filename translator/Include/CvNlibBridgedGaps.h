#pragma once

// The straights a writer puts across the gaps between the curves of a trim loop: how wide a gap
// of a loop may be bridged (a few of the file's resolutions, or a small share of the loop's
// size), what was bridged, and the words in which a writer tells the bridges and refuses a gap.

class CvNlibSurface;
class CvNlibTrimLoop;

// What the straights across the gaps of a face's trim loops span: how many gaps they bridge and
// the widest in model space. A gap wider than its loop allows is kept in refused, with that
// loop's bound, and bridges nothing.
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
    // The reason a surface with a refused gap is not written.
    void RefusalText(char (&text)[256]) const;
    // The one warning for a trimmed surface written with count bridges (> 0).
    void WarningText(double tolerance, char (&text)[256]) const;
};

// The widest gap of loop that a straight may bridge: a few of the file's resolutions (tolerance),
// or a small share of the loop's size on surface, whichever is more. The loop's size is that of
// its model-space curve, or of its parameter-space curve on surface without one.
double CvBridgeableGap(const CvNlibTrimLoop& loop, const CvNlibSurface* surface, double tolerance);
