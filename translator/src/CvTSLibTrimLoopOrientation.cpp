// CvTSLibTrimmingTools: the orientations of a face's loops in its parameter space and their
// correction.

#include "CvTSLibTrimmingTools.h"

#include "IwCompositeCurve.h"
#include "IwFace.h"
#include "IwLoop.h"

namespace {

// 1 and 2 exchanged, 0 kept.
IwOrTy Swapped(IwOrTy orientation) {
    return orientation == IW_OT_SAME       ? IW_OT_OPPOSITE
           : orientation == IW_OT_OPPOSITE ? IW_OT_SAME
                                           : orientation;
}

} // namespace

long CvTSLibTrimmingTools::ComputeLoopOrientations(const IwFace& face, IwTA<IwOrTy>& orientations) {
    // The kit turns each boundary as its uses run, straight from their own trim curves, and
    // names the loop of each: a loop without one (a lone vertex, a slit) encloses nothing.
    IwTA<unsigned long> counts;
    IwTA<IwOrTy> boundaries;
    IwTA<IwLoop*> bounded;
    if (const long status = face.ComputeTrimBoundaryOrientations(counts, boundaries, &bounded);
        status != 1000)
        return status;
    unsigned long group = 0;
    for (unsigned long l = 0; l < face.GetNumChildren(); ++l) {
        const auto* loop = nmtlib::ObjectAs<const IwLoop>(face.GetChild(l));
        if (!loop)
            continue;
        IwOrTy orientation = IW_OT_OPPOSITE;
        if (group < bounded.GetSize() && bounded[group] == loop) {
            if (counts[group] == 0)
                return 1001;
            orientation = boundaries[group++];
        }
        if (const long status = orientations.Add(orientation); status != 1000)
            return status;
    }
    return 1000;
}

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
        if (orientation == wrong) {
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
        for (unsigned long i = 0; i < orientations.GetSize(); ++i)
            orientations[i] = Swapped(orientations[i]);
    } else if (const long status = loop.FlipLoopOrientation(); status != 1000) {
        return status;
    }
    changed = 1;
    return 1000;
}
