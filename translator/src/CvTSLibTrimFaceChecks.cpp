// CvTSLibTrimmingTools: whether a healed face is acceptable, its loops closed and running as
// their roles demand.

#include "CvTSLibTrimmingTools.h"

#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"

// Judges faces by their loops, stopping at the first face that returns a status other than 1000.
// Each face first gets the parameter-space trim curves it lacks, since the later steps read them.
// Then every loop is walked joint by joint, comparing where one edge use ends with where the next
// starts, and its direction is held against its place: the first loop is the outer one, the rest
// are holes.
long CvTSLibTrimmingTools::CheckFaces(const IwTA<IwFace*>& faces, double tolerance) {
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        if (faces[i] == nullptr)
            return 1001;
        if (const long status = CheckFace(*faces[i], tolerance); status != 1000)
            return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::CheckFace(IwFace& face, double tolerance) {
    if (const long status = CreateMissingUVTrimCurves(&face); status != 1000)
        return status;
    const IwSurface* surface = face.GetSurface();
    // The loops are walked in place: a face holds nothing but its loops.
    const unsigned long count = face.GetNumChildren();
    if (count == 0 || surface == nullptr)
        return 1001;
    IwTA<IwOrTy> orientations;
    if (const long status = ComputeLoopOrientations(face, orientations); status != 1000)
        return status;
    for (unsigned long i = 0; i < count; ++i) {
        const IwLoop& loop = *static_cast<const IwLoop*>(face.GetChild(i));
        if (const long status = CheckLoop(*surface, loop, tolerance); status != 1000)
            return status;
        const IwOrTy required = i == 0 ? IW_OT_SAME : IW_OT_OPPOSITE;
        IwOrTy orientation = orientations[i];
        // A computed direction that fits the loop's place is taken as it is. One that does not is
        // computed again for this loop alone, and the second answer decides.
        if (orientation != required)
            if (const long status = face.ComputeLoopOrientation(loop, orientation, nullptr, 1);
                status != 1000)
                return status;
        if ((i == 0) != (orientation == IW_OT_SAME))
            return 1001;
    }
    return 1000;
}

long CvTSLibTrimmingTools::CheckLoop(const IwSurface& surface, const IwLoop& loop,
                                     double tolerance) {
    const IwLoopuse* loopuse = loop.GetUpwardLoopuse();
    if (!loopuse)
        return 1001;
    // The uses are walked in place: a loop use holds nothing but its edge uses.
    const unsigned long count = loopuse->GetNumChildren();
    const auto use = [loopuse](unsigned long i) -> const IwEdgeuse& {
        return *static_cast<const IwEdgeuse*>(loopuse->GetChild(i));
    };
    // Must stand before count - 1 below, which would wrap around for an empty loop use.
    if (count == 0)
        return 1000;
    // Each use's ends are read once: its end is the joint with the next use's start.
    IwVector2d unused;
    IwVector2d previousEnd;
    // Starting from the last use's end makes the first pass test the joint that closes the loop.
    if (const long status = GetEdgeUVExtremes(use(count - 1), unused, previousEnd); status != 1000)
        return status;
    for (unsigned long i = 0; i < count; ++i) {
        IwVector2d start;
        IwVector2d end;
        if (const long status = GetEdgeUVExtremes(use(i), start, end); status != 1000)
            return status;
        const IwVector2d joint = previousEnd;
        // Moved on before the early continue, so that the next pass compares with this use even
        // when the joint here is exact.
        previousEnd = end;
        // Ends that agree in parameter space agree on the surface too, which saves two
        // evaluations.
        if (joint.DistanceBetween(start) <= 1e-10)
            continue;
        IwVector3d previousPoint;
        IwVector3d startPoint;
        if (const long status = surface.EvaluatePoint(joint, previousPoint); status != 1000)
            return status;
        if (const long status = surface.EvaluatePoint(start, startPoint); status != 1000)
            return status;
        // With a tolerance of 0.01, points up to 0.03 apart still count as joined.
        const bool gap = previousPoint.DistanceBetween(startPoint) > 3 * tolerance;
        bool local = true;
        // Points that meet in space can still lie far apart in parameters, as on the two sides of
        // a seam, so the segment between them is tested as well. A gap has already decided the
        // matter and skips this.
        if (!gap)
            if (const long status = IsUVSegmentLocal(surface, joint, start, tolerance, local);
                status != 1000)
                return status;
        if (gap || !local)
            iwos_ErrorMessage(1001, nullptr, 0, nullptr);
    }
    return 1000;
}
