#pragma once

// One trim loop of a trimmed surface as a closed chain of UV curves in the parameter space of its
// surface. The loop repairs itself step by step (curves out of the domain, degenerate curves,
// piecewise-linear chains, self-intersections, gaps), reporting every change to the logger; it
// then finds its orientation and hands its curves over to the kit arrays a face is made from.

#include "CvCommon.h"
#include "CvStdVector.h"
#include "CvTSLibContext.h"

#include "IwExtent.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class CvTSLibSurface;
class IwBSplineCurve;

// The role a loop is to play in its face.
enum CvTTLLoopStatus { CvTTLOuterLoop = 0, CvTTLInnerLoop = 1 };

// Statuses: 1000 success; 1001 failure; 1002 a curve list out of memory; 1005 a continuing
// assertion (reported to the kit's error hook); 2307 a gap that cannot be closed; 2309 every
// curve degenerate; 2318 the loop not in the surface's parameter space; 2320 the whole loop within
// tolerance; 2321 a loop crossing itself into two substantial lobes. Kit and logger statuses are
// passed up unchanged; a logger status other than 1000 ends the operation.
class CvTSLibTrimLoop2d : public CvNewDelete {
public:
    // Refers to context and surface without owning them; both tolerances are read from context
    // at every use.
    CvTSLibTrimLoop2d(CvTSLibContext& context, CvTSLibSurface* surface)
        : m_context(context), m_surface(surface) {}
    CvTSLibTrimLoop2d(const CvTSLibTrimLoop2d&) = delete;
    CvTSLibTrimLoop2d& operator=(const CvTSLibTrimLoop2d&) = delete;
    // Deletes the curves unless they were transferred.
    ~CvTSLibTrimLoop2d();

    // Takes curves over, in loop order (deleting them when the loop cannot hold them, 1002).
    long SetupTrimLoop(const CvStdVector<IwBSplineCurve*>& curves);
    // The boundary of the natural domain, counterclockwise from (umin, vmin), leaving out the
    // sides that collapse to a point on the surface; 1001 when fewer than two sides remain.
    long SetupNaturalOuterTrimLoop();

    // Whether the loop is at most four iso-parameter lines whose joints close (joints are not
    // looked at on a surface with poles).
    bool TestForIsoRectangle() const;
    // Grows extent by the ends of every curve.
    long IsoRectangleBounds(IwExtent2d& extent) const;
    // Grows extent by every curve's box.
    long Bounds(IwExtent2d& extent) const;
    // Grows extent by every curve's control polygon, which holds the curve: a box no smaller
    // than Bounds gives, had without sampling the curves.
    long PolygonBounds(IwExtent2d& extent) const;

    // The repair sequence: curves into the domain, smoothing of a piecewise-linear loop,
    // degenerate curves, self-intersections, degenerate curves again, gaps.
    long CleanUp();
    // Pulls curves that stray out of the natural domain back into it; 2318 when one that leaves
    // the domain of a closed surface cannot be brought back within 1% of the domain's size.
    long CheckForCurvesOutsideUVSpace();
    // Deletes curves too small in UV or on the surface; 2309 when none is left.
    long RemoveDegenerateCurves();
    // Snips off the small pieces that crossings of the loop close off; 2321 for a crossing into
    // two substantial lobes. snipped, when given, tells whether any curve was changed.
    long RemoveIntersectionsFromCurves(bool* snipped = nullptr);
    // Closes every joint: afterwards each curve ends where the next one starts.
    long FillInGaps();
    long DetectAndSmoothPiecewiseLinearLoop();
    // 1000 when every curve lies strictly inside the domain, else 1001.
    long VerifyLoopInsideUVInterior() const;
    // 2318 when the loop's box lies wholly outside the domain.
    long VerifyLoopOnSurface();
    // Raises the 3D tolerance to 1e-5 of the largest distance between a curve's ends on the
    // surface.
    long CheckForSmallTolerance();

    // The loop's orientation in UV (1 counterclockwise, as an outer loop runs), its reversal
    // taken into account.
    long ComputeLoopOrientation(IwOrTy& orientation);
    long FindOrientation(CvTTLLoopStatus& status);
    // Turns the loop round when its orientation does not suit status.
    long SelectOrientation(CvTTLLoopStatus status);
    // Hands the curves to the kit arrays (reversed in order and orientation when the loop is
    // turned round); the arrays own them afterwards.
    long TransferLoop(IwTA<unsigned long>& loopSizes, IwTA<IwBSplineCurve*>& curves,
                      IwTA<IwOrTy>& orientations);

    // Whether curve reads back as a two-dimensional curve.
    static bool CheckDimension(const IwBSplineCurve* curve);

    // The loop's curves, in order.
    const CvStdVector<IwBSplineCurve*>& GetCurves() const { return m_curves; }
    bool IsReversed() const { return m_reversed; }

private:
    // 1000 when every curve, or curve, reads back as two-dimensional; a failure to read it, or
    // a continuing assertion (1005).
    long RequireTwoDimensional() const;
    static long RequireTwoDimensional(const IwBSplineCurve* curve);
    static long ReadDimension(const IwBSplineCurve* curve, bool& twoDimensional);
    long RequireSetUp() const;
    long TweakCurveEndsTogether(IwBSplineCurve* first, const IwVector3d& end, double endParameter,
                                IwBSplineCurve* second, const IwVector3d& start,
                                double startParameter);
    long TestTweakCurveEndsTogether(IwBSplineCurve* first, const IwVector3d& end,
                                    double endParameter, IwBSplineCurve* second,
                                    const IwVector3d& start, double startParameter,
                                    bool& withinTolerance);
    long CurvesWithinTolerance(const IwBSplineCurve* a, const IwBSplineCurve* b, unsigned n,
                               bool& withinTolerance) const;
    // Closes the joint before curve index: ends that meet on the surface within limit in UV are
    // moved together, a gap on the surface up to bound (the loop's, in model space) is bridged by
    // a line, which the context's bridges take in; a wider one gives 2307.
    long CloseJoint(unsigned index, double limit, double bound);
    long CloseJointAtSingularity(IwBSplineCurve* previous, const IwVector3d& end,
                                 IwBSplineCurve* current, const IwVector3d& start,
                                 const IwVector3d& surfaceEnd, const IwVector3d& surfaceStart);
    long CloseJointByMovingEnds(IwBSplineCurve* previous, const IwVector3d& end,
                                double endParameter, IwBSplineCurve* current,
                                const IwVector3d& start, double startParameter);
    // point carried by whole periods of the surface's closed directions as near to target as
    // they take it.
    IwVector3d CarriedRoundTowards(const IwVector3d& point, const IwVector3d& target) const;
    // The joint whose current curve starts at start, whole periods from across, which lies near
    // the previous curve's end: the ends are moved together in that sense.
    long CloseJointAcrossSeam(IwBSplineCurve* previous, const IwVector3d& end,
                              IwBSplineCurve* current, const IwVector3d& start,
                              const IwVector3d& across);
    // judged: the points by which curve index is judged, when they are known already.
    long PullCurveIntoDomain(unsigned index, const IwExtent2d& domain, double limit,
                             const IwTA<IwVector3d>* judged);
    // Cuts curve index where it crosses a seam when it runs past the domain in a closed direction
    // by more than limit, and puts the pieces, each carried round by whole periods into the
    // domain, in its place; pieces: how many curves now stand there. judged: the points by which
    // the curve was judged, emptied when it was cut.
    long CutCurveAtSeams(unsigned index, const IwExtent2d& domain, double limit, unsigned& pieces,
                         IwTA<IwVector3d>& judged);

    CvTSLibContext& m_context;
    CvTSLibSurface* m_surface;
    bool m_setUp = false;
    bool m_ownsCurves = true;
    CvStdVector<IwBSplineCurve*> m_curves;
    bool m_reversed = false;
};

// Raises curves of degree 1 among first and second to degree 3, then moves the end of first to
// firstEnd and the start of second to secondStart.
long MoveCurveEndsToPoints(IwBSplineCurve* first, const IwVector3d& firstEnd,
                           IwBSplineCurve* second, const IwVector3d& secondStart);
// The same with both ends moved to point.
long MoveCurveEndsToPoint(IwBSplineCurve* first, IwBSplineCurve* second, const IwVector3d& point);

// The width test of the surface over the part the loops use: the union of their boxes. With no
// loops the test is skipped (1000).
long CheckSurfaceWidthUsed(CvTSLibContext& context, CvTSLibSurface* surface,
                           CvStdVector<CvTSLibTrimLoop2d*>& loops);
