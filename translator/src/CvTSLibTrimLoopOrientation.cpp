// CvTSLibTrimmingTools: the orientations of a face's loops in its parameter space and their
// correction.

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwCompositeCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"

namespace {

// The boundary curves the kit hands over, deleted on every path.
struct BoundaryCurves {
    // The curves are freed here alone. ComputeLoopOrientations lends the same pointers to a second
    // array for the kit's test, and that array must not free them.
    ~BoundaryCurves() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }
    IwTA<IwBSplineCurve*> curves;
};

// Whether the loop encloses nothing and so has no boundary: a lone vertex, or a slit (every edge
// of it run twice by the face, none on a seam of the face's surface). uses receives the loop's
// edge uses.
long EnclosesNothing(const IwFace& face, const IwLoop& loop, IwTA<IwEdgeuse*>& uses,
                     bool& nothing) {
    // The answer stays false until the whole loop has passed, so an early return with 1000 means
    // that the loop does bound an area.
    nothing = false;
    uses.RemoveAll();
    if (const long status = CvTSLibTrimmingTools::GetLoopEdgeuses(loop, uses); status != 1000)
        return status;
    // A lone vertex shows as a single edge use that has no edge behind it.
    if (uses.GetSize() == 1 && uses[0]->GetEdge() == nullptr) {
        nothing = true;
        return 1000;
    }
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwEdge* edge = uses[i]->GetEdge();
        // One edge that fails the test settles it. A seam edge is also run twice by the face, yet
        // it helps to bound an area, so it must not be taken for part of a slit.
        if (edge != nullptr && (edge->GetNumberFaceOccurances(face) != 2 || edge->IsSeam(face, 0)))
            return 1000;
    }
    nothing = true;
    return 1000;
}

// 1 and 2 exchanged, 0 kept.
IwOrTy Swapped(IwOrTy orientation) {
    return orientation == IW_OT_SAME       ? IW_OT_OPPOSITE
           : orientation == IW_OT_OPPOSITE ? IW_OT_SAME
                                           : orientation;
}

} // namespace

// Appends one entry for each loop, in the order of GetLoops, without clearing orientations first.
// FixTrimLoopOrientation relies on that order, as it looks up a loop's entry by the loop's index.
long CvTSLibTrimmingTools::ComputeLoopOrientations(const IwFace& face, IwTA<IwOrTy>& orientations) {
    IwTA<unsigned long> counts;
    BoundaryCurves boundary;
    if (const long status =
            face.CreateOrientedTrimBoundary(face.GetContext(), 1, 1, counts, boundary.curves);
        status != 1000)
        return status;
    IwTA<IwLoop*> loops;
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    IwTA<IwEdgeuse*> uses;
    IwTA<IwCurve*> group;
    IwTA<IwOrTy> forward;
    // next walks the groups in counts and first the curves, and both move on only for loops that
    // enclose something. With three loops, the second a slit, and counts of 4 and 2, loop 0 takes
    // curves 0 to 3, loop 1 takes none and loop 2 takes curves 4 and 5.
    unsigned long next = 0;
    unsigned long first = 0;
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        bool nothing = false;
        if (const long status = EnclosesNothing(face, *loops[l], uses, nothing); status != 1000)
            return status;
        // A loop that encloses nothing has no direction to read. It keeps this value, the one
        // required of a hole, so further down the list it is not turned round.
        IwOrTy orientation = IW_OT_OPPOSITE;
        if (!nothing) {
            // Fewer groups than enclosing loops means that the two lists do not match, and reading
            // on would pair a loop with another loop's curves.
            if (next >= counts.GetSize() || counts[next] == 0)
                return 1001;
            group.RemoveAll();
            forward.RemoveAll();
            for (unsigned long i = first; i < first + counts[next]; ++i)
                if (group.Add(boundary.curves[i]) != 1000 || forward.Add(IW_OT_SAME) != 1000)
                    return 1002;
            first += counts[next++];
            if (const long status = IwCompositeCurve::ComputeProjectedLoopOrientation(
                    group, forward, IwVector3d(0, 0, 1), orientation);
                status != 1000)
                return status;
        }
        if (const long status = orientations.Add(orientation); status != 1000)
            return status;
    }
    return 1000;
}

// Reads the curves from first up to but not including end; an empty range gives 1001.
// curveOrientations may be shorter than curves or empty, as CvLoopTree passes it: a curve without
// an entry counts as running forward.
long CvTSLibTrimmingTools::ComputeLoopOrientation(const IwTA<IwCurve*>& curves,
                                                  const IwTA<IwOrTy>& curveOrientations,
                                                  unsigned long first, unsigned long end,
                                                  IwOrTy& orientation) {
    if (first >= end || end > curves.GetSize())
        return 1001;
    IwTA<IwCurve*> group;
    IwTA<IwOrTy> directions;
    for (unsigned long i = first; i < end; ++i) {
        const IwOrTy direction =
            i < curveOrientations.GetSize() ? curveOrientations[i] : IW_OT_SAME;
        if (group.Add(curves[i]) != 1000 || directions.Add(direction) != 1000)
            return 1002;
    }
    return IwCompositeCurve::ComputeProjectedLoopOrientation(group, directions, IwVector3d(0, 0, 1),
                                                             orientation);
}

// Makes the first loop run as an outer boundary and the later ones as holes. The curves lie end to
// end in one array, split by curveCounts, with a direction for each. A loop of no curves ends the
// work with 1001.
long CvTSLibTrimmingTools::OrientUVLoops(const IwTA<unsigned long>& curveCounts,
                                         IwTA<IwCurve*>& curves, IwTA<IwOrTy>& curveOrientations) {
    unsigned long total = 0;
    for (unsigned long i = 0; i < curveCounts.GetSize(); ++i)
        total += curveCounts[i];
    if (total != curves.GetSize() || curveOrientations.GetSize() != curves.GetSize())
        return 1001;
    unsigned long first = 0;
    for (unsigned long loop = 0; loop < curveCounts.GetSize(); ++loop) {
        const unsigned long end = first + curveCounts[loop];
        IwOrTy orientation = IW_OT_UNSET;
        if (const long status =
                ComputeLoopOrientation(curves, curveOrientations, first, end, orientation);
            status != 1000)
            return status;
        const IwOrTy wrong = loop == 0 ? IW_OT_OPPOSITE : IW_OT_SAME;
        // Only the exact opposite is turned round; a loop whose direction stays unset is left as
        // it is.
        if (orientation == wrong) {
            // The curves themselves are not altered, only their order and flags. Curves A, B, C
            // with directions 1, 1, 2 become C, B, A with 1, 2, 2.
            ReverseArray(curves, first, end);
            ReverseArray(curveOrientations, first, end);
            for (unsigned long i = first; i < end; ++i)
                curveOrientations[i] =
                    curveOrientations[i] == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
        }
        first = end;
    }
    return 1000;
}

long CvTSLibTrimmingTools::FixTrimLoopOrientation(IwFace& face, unsigned long& count) {
    count = 0;
    IwTA<IwLoop*> loops;
    if (const long status = face.GetLoops(loops); status != 1000)
        return status;
    IwTA<IwOrTy> orientations;
    if (const long status = ComputeLoopOrientations(face, orientations); status != 1000)
        return status;
    // The first loop has to come first, because correcting it flips the face and with it the
    // reading of every loop. Directions 2, 1, 1 become 1, 2, 2 at that step, so both holes then
    // pass and count ends at 1.
    for (unsigned long i = 0; i < loops.GetSize(); ++i) {
        int changed = 0;
        if (const long status =
                FixTrimLoopOrientation(face, i, *loops[i], i == 0, orientations, changed);
            status != 1000)
            return status;
        count += changed;
    }
    return 1000;
}

long CvTSLibTrimmingTools::FixTrimLoopOrientation(IwFace& face, unsigned long loopIndex,
                                                  IwLoop& loop, bool isOuter,
                                                  IwTA<IwOrTy>& orientations, int& changed) {
    changed = 0;
    if (loopIndex >= orientations.GetSize())
        return 1001;
    const IwOrTy required = isOuter ? IW_OT_SAME : IW_OT_OPPOSITE;
    if (orientations[loopIndex] == required)
        return 1000;
    if (isOuter) {
        if (const long status = face.FlipFaceOrientation(); status != 1000)
            return status;
        // The flip turns all loops, so the stored readings are swapped to match it and need not be
        // computed again for the loops still to come.
        for (unsigned long i = 0; i < orientations.GetSize(); ++i)
            orientations[i] = Swapped(orientations[i]);
    } else if (const long status = loop.FlipLoopOrientation(); status != 1000) {
        return status;
    }
    changed = 1;
    return 1000;
}
