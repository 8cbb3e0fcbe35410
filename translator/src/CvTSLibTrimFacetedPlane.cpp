// CreateFacetedPlane: one planar face bounded by straight-edged polygons.

#include "CvTSLibIwFaceAssembler.h"

#include "CvTSLibSurface.h"
#include "CvTSLibTrimmingTools.h"
#include "IwBSplineCurve.h"
#include "IwPlane.h"
#include "iwos_ErrorMessage.h"

#include <memory>

namespace {

// Makes one planar face from polygons given as a single run of points that loopSizes cuts into
// loops. The sizes are checked first, then a normal is found from the points, a bounded plane is
// fitted over them and each polygon side becomes a line segment. Plane and segments go to the
// trimming call last; if a step before it fails, what was made so far is deleted here.
constexpr char kSourceFile[] = "CvTSLibTrimFacetedPlane.cpp";

// Whether loopSizes splits points into loops of at least three points each.
bool LoopsCoverPoints(const IwTA<IwVector3d>& points, const IwTA<unsigned int>& loopSizes) {
    // Sizes 4 and 3 need exactly 7 points. Since no loops at all is refused too, later code can
    // rely on points[0] being there.
    unsigned long total = 0;
    for (unsigned long i = 0; i < loopSizes.GetSize(); ++i) {
        if (loopSizes[i] < 3)
            return false;
        total += loopSizes[i];
    }
    return loopSizes.GetSize() > 0 && total == points.GetSize();
}

// The plane through origin with the axes of the plane square to normal, over the box of the
// points' projections (which always holds the origin's own (0, 0)), as a NURBS surface.
long MakeFittedPlane(const IwContext& context, const IwTA<IwVector3d>& points,
                     const IwVector3d& normal, IwPlane*& fitted) {
    // This plane serves only to choose the axes and project the points; the smart pointer frees it
    // on every way out.
    std::unique_ptr<IwPlane> plane(new (context) IwPlane(points[0], normal));
    if (plane == nullptr) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    IwExtent2d box(IwVector2d(0.0, 0.0), IwVector2d(0.0, 0.0));
    for (unsigned long i = 0; i < points.GetSize(); ++i) {
        IwVector2d uv;
        if (const long status = plane->ProjectPointToUVDomain(points[i], uv); status != 1000)
            return status;
        box = box.Union(IwExtent2d(uv, uv));
    }
    IwAxis2Placement placement;
    if (const long status = plane->GetCanonical(placement); status != 1000)
        return status;
    // The origin and axes are those of the first plane, with unit scale, so the box measured there
    // holds for this one.
    fitted = new (context)
        IwPlane(points[0], placement.GetXAxis(), placement.GetYAxis(), IwVector2d(1.0, 1.0), box);
    if (fitted == nullptr) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    // On failure the caller gets null and has nothing to delete.
    if (const long status = fitted->MakeNurb(); status != 1000) {
        delete fitted;
        fitted = nullptr;
        return status;
    }
    return 1000;
}

// The closing chain of straight segments of each loop, one curve per point, forwards.
long MakeSegments(const IwContext& context, const IwTA<IwVector3d>& points,
                  const IwTA<unsigned int>& loopSizes, IwTA<unsigned long>& counts,
                  IwTA<IwCurve*>& segments, IwTA<IwOrTy>& orientations) {
    unsigned long first = 0;
    for (unsigned long loop = 0; loop < loopSizes.GetSize(); ++loop) {
        const unsigned long size = loopSizes[loop];
        for (unsigned long i = 0; i < size; ++i) {
            IwBSplineCurve* segment = nullptr;
            // The remainder leads the last point back to the first of its own loop: for a loop of
            // 4 starting at 4, the last segment runs from points[7] to points[4].
            if (const long status = IwBSplineCurve::CreateLineSegment(
                    context, 3, points[first + i], points[first + (i + 1) % size], segment);
                status != 1000)
                return status;
            // A segment that did not get into the list is deleted here, as the caller's cleanup
            // only reaches those in it.
            if (const long status = segments.Add(segment); status != 1000) {
                delete segment;
                return status;
            }
            if (const long status = orientations.Add(IW_OT_SAME); status != 1000)
                return status;
        }
        if (const long status = counts.Add(size); status != 1000)
            return status;
        first += size;
    }
    return 1000;
}

} // namespace

long CreateFacetedPlane(const IwContext& context, double tolerance, const IwTA<IwVector3d>& points,
                        const IwTA<unsigned int>& loopSizes, IwBrep*& brep) {
    brep = nullptr;
    if (!LoopsCoverPoints(points, loopSizes))
        return 1001;
    IwVector3d normal;
    bool found = false;
    if (const long status = FindPointSetNormal(points, normal, found); status != 1000)
        return status;
    if (!found)
        return 1001;
    IwPlane* plane = nullptr;
    if (const long status = MakeFittedPlane(context, points, normal, plane); status != 1000)
        return status;
    IwTA<unsigned long> counts;
    IwTA<IwCurve*> segments;
    IwTA<IwOrTy> orientations;
    if (const long status =
            MakeSegments(context, points, loopSizes, counts, segments, orientations);
        status != 1000) {
        // MakeSegments leaves the segments made before its failure in the list, so they are freed
        // here along with the plane.
        for (unsigned long i = 0; i < segments.GetSize(); ++i)
            delete segments[i];
        delete plane;
        return status;
    }
    // Read before the plane is handed over. The arguments 1, 0, 0 say that the loops are in order,
    // outer loop first, but not oriented, so the polygons may be given in either direction.
    const IwExtent2d domain = plane->GetNaturalUVDomain();
    return CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
        context, tolerance, counts, segments, orientations, IwTA<IwVector3d>(), plane, domain,
        IW_OT_SAME, 1, 0, 0, brep);
}
