#pragma once

// The healing tools that work on kit faces before and after trimming: stateless operations that
// return 1000 on success and otherwise a kit status or one of the codes their comments name.

#include "IwExtent.h"
#include "IwTA.h"
#include "IwTypes.h"

class IwCurve;
class IwFace;
class IwLoop;
class IwLoopuse;
class IwSurface;

class CvTSLibTrimmingTools {
public:
    // --- Loop order and orientation in the parameter space. A loop's orientation is 1 for the
    // way an outer loop must run, 2 for a hole's, 0 when it does not close in the parameter
    // plane; per-curve entries say 1 forward, 2 reversed.

    // Appends one orientation per loop of face, in loop order: a lone vertex loop and a slit
    // (edges all run twice by the face, none on a seam) get 2 without computation, every other
    // loop the projected orientation of its parameter-space boundary. 1001 when a loop's
    // boundary holds no curves.
    static long ComputeLoopOrientations(const IwFace& face, IwTA<IwOrTy>& orientations);
    // The orientation of the loop formed by curves first .. end - 1, each used as its entry in
    // curveOrientations says (forward past the array's end). 1001 for an empty or out-of-range
    // index range.
    static long ComputeLoopOrientation(const IwTA<IwCurve*>& curves,
                                       const IwTA<IwOrTy>& curveOrientations, unsigned long first,
                                       unsigned long end, IwOrTy& orientation);
    // curves holds loops one after another, curveCounts[i] curves for loop i. Reverses in place
    // every loop running against its role (the first one 2, a later one 1): its curves and
    // entries in the opposite order, each entry inverted. 1001 when the counts do not add up to
    // the curves or the entries are not one per curve.
    static long OrientUVLoops(const IwTA<unsigned long>& curveCounts, IwTA<IwCurve*>& curves,
                              IwTA<IwOrTy>& curveOrientations);
    // Makes every loop of face run as its role demands, the first one as the outer loop;
    // count receives the number of loops corrected.
    static long FixTrimLoopOrientation(IwFace& face, unsigned long& count);
    // Corrects loop, number loopIndex of face, against orientations (one per loop): a wrong
    // outer loop turns the whole face over and swaps 1 and 2 in every entry, a wrong inner loop
    // is turned over alone; an entry of 0 is always wrong. changed says whether it corrected.
    static long FixTrimLoopOrientation(IwFace& face, unsigned long loopIndex, IwLoop& loop,
                                       bool isOuter, IwTA<IwOrTy>& orientations, int& changed);
    // Makes the loop running as an outer boundary the face's first, turning over a face that
    // lies upside down and splitting off into faces of their own further loops that run as
    // outer boundaries while none runs as a hole; both uses of every loop get its orientation
    // (0 read as 2). changed is 1 when loops moved or were split off. 1001 for a face without
    // loops; 1005, reported as a failed assertion, when several loops run each way.
    static long FixTrimLoopOrder(IwFace& face, int& changed);
    // When the face's first loop does not hold its second within its parameter-space box, makes
    // the first later loop whose box holds the first one's the outer loop (orientation 1, the
    // former first 2) and moves it to the front; changed says whether it did.
    static long CheckOuterLoopContainsOthers(IwFace& face, int& changed);
    // relation 1 when second's parameter-space box lies within first's, else 2 when first's lies
    // within second's, else 0.
    static long LoopuseContainment(const IwLoopuse& first, const IwLoopuse& second,
                                   unsigned& relation);
    // The box of the loop use's trim curves (a mate's where a use has none; uses with neither
    // are left out), empty when there are none.
    static long GetLoopuseUVExtent(const IwLoopuse& loopuse, IwExtent2d& extent);
    // 1001 when a loop of several edges holds a closed edge shorter than 0.001.
    static long CheckLoopForMiniHourglass(const IwLoop& loop);
    // Makes loop the first of its face by taking both its uses out of their face uses' lists
    // and putting them in front; 1006 when a use has no face use.
    static long MoveLoopToFront(IwLoop& loop);
};
