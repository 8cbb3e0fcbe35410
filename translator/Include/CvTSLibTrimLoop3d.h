#pragma once

// One trim loop of a trimmed surface as a closed chain of model-space curves on or near its
// surface. Besides the repairs it shares with the parameter-space loop (smoothing, degenerate
// curves, self-intersections, gaps) it fits the 3D tolerance to the loop: shrunk for a loop of
// very short curves, raised for one lying a little off the surface, or the loop projected onto
// a planar surface. Its orientation comes from a rough drop of its curves into parameter space.

#include "CvCommon.h"
#include "CvStdVector.h"
#include "CvTSLibContext.h"
#include "CvTSLibTrimLoop2d.h"

#include "IwSolution.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class CvTSLibSurface;
class IwBSplineCurve;
class IwCurve;
struct CvPlane;

// Statuses: as the parameter-space loop's; besides, 1006 when the kit gives no curve.
class CvTSLibTrimLoop3d : public CvNewDelete {
public:
    // Refers to context and surface (which must not be null) without owning them.
    CvTSLibTrimLoop3d(CvTSLibContext& context, CvTSLibSurface* surface);
    CvTSLibTrimLoop3d(const CvTSLibTrimLoop3d&) = delete;
    CvTSLibTrimLoop3d& operator=(const CvTSLibTrimLoop3d&) = delete;
    // Deletes the curves unless they were transferred.
    ~CvTSLibTrimLoop3d();

    // Takes curves over, in loop order (deleting them when the loop cannot hold them, 1002).
    long SetupTrimLoop(const CvStdVector<IwBSplineCurve*>& curves);
    // Appends copies of other's curves and takes its set-up, ownership and reversal.
    long SetupTrimLoop(const CvTSLibTrimLoop3d& other);
    // The surface's boundary iso-curves that do not collapse, counterclockwise in UV from
    // (umin, vmin), each split at its tangent breaks.
    long SetupNaturalOuterTrimLoop();

    // The repair sequence: the tolerance against the curves' lengths, smoothing (not of a natural
    // loop), the distance from the surface, degenerate curves, self-intersections (not on a
    // closed surface), degenerate curves again, gaps.
    long CleanUp();
    // Has CheckDistanceFromSurface measure at even steps all along each curve instead of at its
    // ends and middle: a curve can run off the surface between those three points.
    void MeasureDistanceAlongCurves() { m_alongCurves = true; }
    // Shrinks the 3D tolerance to 2% of the average curve length when that is smaller.
    long CheckLoopLengthVersusTolerance();
    // Raises the 3D tolerance to 1.2 times the loop's distance from the surface, projects the
    // loop onto a planar surface instead, or fails (1001) for a loop farther off than a tenth of
    // its length.
    long CheckDistanceFromSurface();
    long CheckAndImproveIfPlanar();
    // Replaces every curve by its projection onto plane.
    long ProjectToPlane(const CvPlane& plane);
    // Deletes the curves degenerate at twice the 3D tolerance; 2309 when none is left, 1001 when
    // they made up more than half of the loop's length.
    long RemoveDegenerateCurves();
    // Snips off the small pieces that crossings of the loop close off. snipped, when given, tells
    // whether any curve was changed.
    long RemoveIntersectionsFromCurves(bool* snipped = nullptr);
    // Closes every joint: afterwards each curve ends where the next one starts.
    long FillInGaps();
    long DetectAndSmoothPiecewiseLinearLoop();

    // The loop's role from the orientation of its rough image in parameter space, its reversal
    // taken into account.
    long FindOrientation(CvTTLLoopStatus& status);
    // Turns the loop round when its role is not status.
    long SelectOrientation(CvTTLLoopStatus status);
    // Hands the curves to the kit arrays (reversed in order and orientation when the loop is
    // turned round); the arrays own them afterwards.
    long TransferLoop(IwTA<unsigned long>& loopSizes, IwTA<IwCurve*>& curves,
                      IwTA<IwOrTy>& orientations);

    // The loop's curves, in order.
    const CvStdVector<IwBSplineCurve*>& GetCurves() const { return m_curves; }
    bool IsReversed() const { return m_reversed; }

private:
    long RequireSetUp() const;
    // Appends curve, or its tangent-continuous pieces when it has tangent breaks.
    long SplitAtTangentBreaks(IwBSplineCurve* curve);
    double GetApproximateLength() const;
    // How far off the surface a loop of length may lie at most: a tenth of its length.
    static double GetRefusedDistance(double length) { return 0.1 * length; }
    // The feet of point on the surface within the 3D tolerance; when there are none, those within
    // reach of a side of the surface, held at the side.
    long SolvePointOntoSurface(const IwVector3d& point, double reach,
                               IwTA<IwSurfaceSolution>& solutions) const;
    // The distance of point from the surface at its nearest foot; 1001 when it has none.
    long FindPointDistanceToSurface(const IwVector3d& point, double reach, double& distance) const;
    // The largest of those distances of count points; the first failure is returned.
    long FindPointsDistanceToSurface(const IwVector3d* points, unsigned count, double reach,
                                     double& distance) const;
    // The distance of curve from the surface: of three of its points, and when that is more than
    // twice the tolerance but not above refused, of the whole curve dropped onto the surface.
    long FindModelCurveDistanceToSurface(const IwBSplineCurve* curve, double refused,
                                         double& distance);
    // The largest distance of the loop's curves, measured until it passes both refused and the
    // tolerance.
    long FindDistanceFromSurface(double refused, double& distance);
    // The same at even steps along each curve, points within refused of a side held there.
    long FindSampledDistanceFromSurface(double refused, double& distance);
    // A rough UV polyline of curve through the feet of its tessellation points (within reach of
    // the surface's sides), those near a seam left out; null for fewer than two points.
    long CrudeDropCurve(const IwBSplineCurve* curve, double reach, IwBSplineCurve*& uvCurve) const;
    long CreateConnectorOnSurface(const IwVector3d& p, const IwVector3d& q,
                                  IwBSplineCurve*& connector);
    long GetMidpointOnSurface(const IwVector3d& p, const IwVector3d& q, IwVector3d& midpoint);
    // Closes the joint before curve index: ends that meet on the surface are moved together, a
    // wider gap up to bound (the loop's) is bridged by a connector on the surface, which the
    // context's bridges take in; a gap wider than bound gives 2307.
    long CloseJoint(unsigned index, double bound);

    CvTSLibContext& m_context;
    CvTSLibSurface* m_surface;
    bool m_setUp = false;
    bool m_ownsCurves = true;
    CvStdVector<IwBSplineCurve*> m_curves;
    bool m_reversed = false;
    bool m_natural = false;
    bool m_alongCurves = false;
};
