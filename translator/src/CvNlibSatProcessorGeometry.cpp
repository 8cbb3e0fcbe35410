// SAT geometry to the object model: B-spline data through NLib's entity builders, points,
// intcurves and the analytic surfaces, curves on surfaces and the bounded curves of edges.

#include "CvAbstractMessageLogger.h"
#include "CvNlibCurveConstruction.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvNurbsWeights.h"
#include "CvPointFunctions.h"
#include "CvSatCurveEllipse.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatCurveStraight.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityLoop.h"
#include "CvSatEntityPcurve.h"
#include "CvSatEntityPoint.h"
#include "CvSatEntitySurface.h"
#include "CvSatSubtypeBlendsur.h"
#include "CvSatSubtypeDerivedSurfaces.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSubtypeParcur.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSubtypeSweepsur.h"
#include "CvSatSurfaceCone.h"
#include "CvSatSurfacePlane.h"
#include "CvSatSurfaceSphere.h"
#include "CvSatSurfaceSpline.h"
#include "CvSatSurfaceTorus.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/geometry.h"
#include "nlib/splitting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The longest expanded knot array accepted: far beyond any real curve, and small enough that
// counts and products of counts stay within NLib's long.
constexpr unsigned long long kMaximumKnots = 1u << 24;
// 180 divided by pi. MakeCone applies it to the angular parameter of cones and cylinders.
constexpr double kRadiansToDegrees = 57.29577951308232;

bool IsFullApproximation(const CvStdString& level) {
    return level == "full";
}

// Whether the full approximation of a spline approximation is the one to use at version.
bool UsesFullApproximation(unsigned version, const CvStdString& level) {
    // Before version 500 the level is not looked at. A level of "summary" thus uses the full
    // approximation at version 400 but not at version 700.
    return version < 500 || IsFullApproximation(level);
}

// Takes surface into result as a wrapper that ignores its parameterisation.
long IgnoreParameterization(CvStdAutoPtr<CvNlibSurface>& surface,
                            CvStdAutoPtr<CvNlibSurface>& result) {
    return CvNlibIgnoreParameterizationSurface::MakeIgnoreParameterizationSurface(surface.get(),
                                                                                  result);
}

// Takes the caller's line, so that a failed allocation is reported for the place where the object
// was made. On failure result is left as it was.
template <class T> long MadeInto(T* made, CvStdAutoPtr<CvNlibObject>& result, int line) {
    const long status = CvSatProcessorAllocated(made, line);
    if (status == 1000)
        result.reset(made);
    return status;
}

// Callers write the call that fills surface as the first argument. As surface is a reference, it
// holds the finished surface by the time this body runs, in whatever order the arguments are
// evaluated.
long SurfaceAsObject(long status, CvStdAutoPtr<CvNlibSurface>& surface,
                     CvStdAutoPtr<CvNlibObject>& result) {
    if (status == 1000)
        result.reset(surface.release());
    return status;
}

// Whether p lies within tolerance of c, as far as can be told: a curve without a NURBS form is
// taken to reach it.
bool Reaches(const CvNlibCurve& c, const point& p, double tolerance) {
    // The NURBS form lives in this scratch stack and is needed just for the search below.
    CvNlibStack scratch;
    curve* nurbs = nullptr;
    // The answer true makes MakeEdgeIntcurve keep the curve it has, since it replaces a curve only
    // after finding that it misses a vertex.
    if (c.MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, nurbs) != 1000)
        return true;
    point found{};
    double t = 0.0;
    return FindNurbsParameterOfPoint(nurbs, tolerance, p, found, t) == 1000 &&
           Distance(found, p) <= tolerance;
}

} // namespace

// Turns pairs of value and multiplicity into a flat knot array with one more knot at each end. The
// pairs (0, 3) and (1, 3) give 0 0 0 0 1 1 1 1 and a count of 8, which is what degree 3 with four
// control points needs.
long CvNlibSatProcessor::ExpandKnots(const CvStdVector<CvStdPair<double, unsigned>>& knots,
                                     stacks* workspace, unsigned& count, double*& values) {
    if (knots.IsOkay() != 1000)
        return 1002;
    if (knots.size() == 0)
        return 1001;
    // Starts at 2 for the added end knots. The sum is checked after each addition, so huge
    // multiplicities are refused before they can overflow it or lead to an allocation.
    unsigned long long total = 2;
    for (const auto& knot : knots) {
        total += knot.second;
        if (total > kMaximumKnots)
            return 1001;
    }
    // The NLib allocators take the highest index rather than the length, hence the minus one here
    // and in the calls for points and weights. The array belongs to workspace and must not be used
    // after that is gone.
    values = S_getr1d(static_cast<long>(total) - 1, workspace);
    long status = CvSatProcessorAllocated(values, __LINE__);
    if (status != 1000)
        return status;
    unsigned k = 0;
    values[k++] = knots[0].first;
    for (const auto& knot : knots) {
        for (unsigned i = 0; i < knot.second; ++i)
            values[k++] = knot.first;
    }
    values[k++] = knots.back().first;
    count = k;
    return 1000;
}

long CvNlibSatProcessor::MakeCurve(const CvSatBSplineCurve* data, const double* start,
                                   const double* end, curve*& nurbs) {
    // Dimension 2 is a curve in the parameter space of a surface, dimension 3 a curve in space.
    if (!data || (data->dimension != 2 && data->dimension != 3) || data->degree < 1)
        return 1001;
    if (data->controlValues.IsOkay() != 1000)
        return 1002;
    // Knots, points and weights are needed up to the call of N_igs126 and go with this stack. The
    // curve itself is made in m_workspace and outlives the method.
    CvNlibStack scratch;
    unsigned count = 0;
    double* knots = nullptr;
    long status = ExpandKnots(data->knots, scratch(), count, knots);
    if (status != 1000)
        return status;
    const unsigned perPoint = data->dimension + (data->rational ? 1 : 0);
    const unsigned values = data->controlValues.size();
    // A rational curve in space has four values to a point, so 16 values give n = 4. At degree 3
    // the knot count must then be 3 + 4 + 1 = 8, and leftover values or another knot count are
    // refused.
    const unsigned n = values / perPoint;
    // Control values that do not fit the knots are refused before any is read.
    if (n == 0 || values % perPoint != 0 ||
        static_cast<unsigned long long>(data->degree) + n + 1 != count)
        return 1001;
    point* points = S_getp1d(static_cast<long>(n) - 1, scratch());
    double* weights = S_getr1d(static_cast<long>(n) - 1, scratch());
    if ((status = CvSatProcessorAllocated(points, __LINE__)) != 1000 ||
        (status = CvSatProcessorAllocated(weights, __LINE__)) != 1000)
        return status;
    const double* value = data->controlValues.begin();
    for (unsigned i = 0; i < n; ++i) {
        points[i].x = *value++;
        points[i].y = *value++;
        // A parameter-space curve lies in the plane z = 0, with u in x and v in y. The methods
        // that put it on a surface read it that way.
        points[i].z = data->dimension == 3 ? *value++ : 0.0;
        weights[i] = data->rational ? *value++ : 1.0;
    }
    if ((status = NormalizeWeightsIfOutOfRange(weights, n)) != 1000)
        return status;
    // A missing start or end falls back to the first or last knot, so that without a range the
    // whole curve is kept.
    double bounds[2] = {start ? *start : data->knots[0].first,
                        end ? *end : data->knots.back().first};
    // The adjustment has to come before N_igs126, which takes the two bounds as the start and end
    // parameters of the curve.
    CvAdjustIfNearKnot(count, knots, bounds[0]);
    CvAdjustIfNearKnot(count, knots, bounds[1]);
    if ((status = MakeRawCurve(m_workspace, nurbs)) != 1000)
        return status;
    return N_igs126(static_cast<long>(n) - 1, static_cast<short>(data->degree), knots, weights,
                    points, bounds, nurbs, m_workspace) == 0
               ? 1000
               : 1001;
}

long CvNlibSatProcessor::MakeCurve(const CvSatBSplineCurve* data, const CvSatInterval& range,
                                   bool reversed, CvStdAutoPtr<CvNlibCurve>& result) {
    // An end that the range leaves open becomes a null pointer, which the raw MakeCurve reads as
    // the end of the knots. The pointers lead into range and are not kept beyond the call.
    const double* start = range.start.IsDataPresent() ? &range.start.Get() : nullptr;
    const double* end = range.end.IsDataPresent() ? &range.end.Get() : nullptr;
    curve* nurbs = nullptr;
    long status = MakeCurve(data, start, end, nurbs);
    if (status != 1000)
        return status;
    if (reversed) {
        // The point at parameter t of the SAT curve is at -t of the result.
        double s = 0.0;
        double e = 0.0;
        // N_currev turns the curve round in place, and U_curkts then moves its domain. A curve
        // over [2, 5] ends up over [-5, -2], so the point that was at 2 is now the end, at -2.
        if (N_currev(nurbs, nurbs, m_workspace) != 0 || U_curpar(nurbs, &s, &e) != 0 ||
            U_curkts(nurbs, -e, -s) != 0)
            return 1001;
    }
    auto* made = new CvNlibCURVE(nurbs, m_workspace);
    if ((status = CvSatProcessorAllocated(made, __LINE__)) == 1000)
        result.reset(made);
    return status;
}

long CvNlibSatProcessor::MakeCurve(const CvSatCurveIntcurve* definition,
                                   CvStdAutoPtr<CvNlibCurve>& result, bool toRange) {
    const CvSatSubtype* subtype = definition ? definition->subtype : nullptr;
    if (!subtype || subtype->GetType() == CvSatTagSubtypeUnknown)
        return 1001;
    // This has to be caught before the general case: without a full approximation, a parintcur
    // must follow the surface that onFirstSurface names, while the general case takes the first
    // one.
    if (subtype->GetType() == CvSatTagSubtypeParintcur) {
        const auto* parcur = static_cast<const CvSatSubtypeParintcur*>(subtype);
        return MakeCurve(parcur, parcur->onFirstSurface, definition->reversed, result, toRange);
    }
    if (!subtype->CanSafelyCastToType(CvSatTagSubtypeIntcur))
        return 1001;
    const auto* intcur = static_cast<const CvSatSubtypeIntcur*>(subtype);
    if (subtype->GetType() == CvSatTagSubtypeBlendintcur) {
        // An edge of a blend is its exact contact curve, rather than the fitted blend surface
        // followed along the edge.
        CvSatInterval range;
        // Without a contact curve the blend goes on to the general case below. The contact curve
        // does not depend on toRange, so MakeEdgeIntcurve gets the same curve from both its calls
        // and keeps the first.
        if (const CvSatBSplineCurve* contact = BlendEdgeContactCurve(intcur, range))
            return MakeCurve(contact, range, definition->reversed, result);
    }
    return MakeCurve(intcur, definition->reversed, result, toRange);
}

long CvNlibSatProcessor::MakeCurve(const CvSatSubtypeIntcur* subtype, bool reversed,
                                   CvStdAutoPtr<CvNlibCurve>& result, bool toRange) {
    // The range cuts the approximation just from version 107 on and when toRange asks for it.
    // Otherwise an empty interval goes down, which leaves the curve its whole knot range.
    if (UsesFullApproximation(Version(), subtype->approxLevel))
        return MakeCurve(subtype->fullApprox.get(),
                         toRange && Version() > 106 ? subtype->parameterRange : CvSatInterval(),
                         reversed, result);
    // Without a usable full approximation the curve is rebuilt from its first surface and the
    // parameter curve on it. Both must be there.
    if (!subtype->surface1 || !subtype->pcurve1)
        return 1001;
    return MakeCurve(subtype->surface1.get(), subtype->pcurve1.get(), reversed, result);
}

long CvNlibSatProcessor::MakeCurve(const CvSatSubtypeIntcur* subtype, bool onFirstSurface,
                                   bool reversed, CvStdAutoPtr<CvNlibCurve>& result, bool toRange) {
    // With a full approximation the choice of surface does not matter, and the overload above does
    // the work. It is not called otherwise, since it would take the first surface whatever the
    // flag says.
    if (UsesFullApproximation(Version(), subtype->approxLevel))
        return MakeCurve(subtype, reversed, result, toRange);
    // Either pair may be incomplete: the overload called here refuses a null surface, and the raw
    // MakeCurve a null pcurve, both with 1001.
    if (onFirstSurface)
        return MakeCurve(subtype->surface1.get(), subtype->pcurve1.get(), reversed, result);
    return MakeCurve(subtype->surface2.get(), subtype->pcurve2.get(), reversed, result);
}

long CvNlibSatProcessor::MakeCurve(const CvSatSurfaceBase* support, const CvSatBSplineCurve* pcurve,
                                   bool reversed, CvStdAutoPtr<CvNlibCurve>& result) {
    if (!support)
        return 1001;
    CvStdAutoPtr<CvNlibCurve> uvCurve;
    CvStdAutoPtr<CvNlibSurface> surface;
    // The reversal is done on the parameter curve. The surface stays as it is, and the curve on it
    // runs backwards because its parameter curve does.
    long status = MakeCurve(pcurve, CvSatInterval(), reversed, uvCurve);
    if (status == 1000)
        status = MakeSurface(support, surface);
    return status == 1000 ? MakeCurveOnSurface(surface, uvCurve, result) : status;
}

// On success both surface and uvCurve have been emptied into result, and the caller must not use
// them again. On failure the caller still owns them.
long CvNlibSatProcessor::MakeCurveOnSurface(CvStdAutoPtr<CvNlibSurface>& surface,
                                            CvStdAutoPtr<CvNlibCurve>& uvCurve,
                                            CvStdAutoPtr<CvNlibCurve>& result) {
    long status = 1000;
    // An infinite surface is first cut down to the box of the parameter curve, whose x and y are
    // the surface's u and v.
    if (surface->IsInfinite()) {
        minmaxbox box{};
        if ((status = uvCurve->GetMinMaxBox(box)) != 1000)
            return status;
        // A curve of constant u would leave a strip of no width. With u fixed at 2 the bounds
        // become 2 and 2.001.
        if (box.xmax - box.xmin < 0.001)
            box.xmax += 0.001;
        if (box.ymax - box.ymin < 0.001)
            box.ymax += 0.001;
        if ((status = surface->BoundInfinite(box.xmin, box.xmax, box.ymin, box.ymax)) != 1000)
            return status;
    }
    auto* made = new CvNlibCurveOnSurface;
    if ((status = CvSatProcessorAllocated(made, __LINE__)) != 1000)
        return status;
    made->AssumeCurveAndSurface(uvCurve.release(), surface.release());
    result.reset(made);
    return 1000;
}

// Gives the file's fit tolerance for the listed intcurve subtypes. Zero means that there is none
// to use, and CreateAndTrimCurveProcessEdge then falls back on its own trimming tolerance.
double CvNlibSatProcessor::IntcurveFitTolerance(const CvSatCurveBase* definition,
                                                unsigned version) {
    if (!definition || definition->GetType() != CvSatTagCurveIntcurve)
        return 0.0;
    const CvSatSubtype* subtype = static_cast<const CvSatCurveIntcurve*>(definition)->subtype;
    if (!subtype)
        return 0.0;
    switch (subtype->GetType()) {
    case CvSatTagSubtypeIntcur:
    case CvSatTagSubtypeExactcur:
    case CvSatTagSubtypeIntintcur:
    case CvSatTagSubtypeParintcur:
    case CvSatTagSubtypeSurfintcur:
        break;
    default:
        return 0.0;
    }
    const auto* intcur = static_cast<const CvSatSubtypeIntcur*>(subtype);
    // The level decides which tolerance belongs to the data. From version 500 on, "full" gives the
    // full one, "summary" the summary one and another level 0; before 500 it is the full one
    // whatever the level.
    if (UsesFullApproximation(version, intcur->approxLevel))
        return intcur->fullFitTolerance;
    return intcur->approxLevel == "summary" ? intcur->summaryFitTolerance : 0.0;
}

long CvNlibSatProcessor::MakeEdgeIntcurve(const CvSatCurveIntcurve* definition, bool useStartPoint,
                                          const point& startPoint, bool useEndPoint,
                                          const point& endPoint, double tolerance,
                                          CvStdAutoPtr<CvNlibCurve>& result) {
    long status = MakeCurve(definition, result);
    // With no vertex to reach, the curve cut to its range is the answer.
    if (status != 1000 || (!useStartPoint && !useEndPoint))
        return status;
    // The approximation of an intersection can run on past the range it gives, to the vertices
    // of its edges: an edge that the range keeps from a vertex takes the whole approximation.
    CvStdAutoPtr<CvNlibCurve> whole;
    // The second curve is just an alternative to one that has already been made. A failure to make
    // it leaves the first in place and counts as success, except for 1002.
    if ((status = MakeCurve(definition, whole, false)) != 1000)
        return status == 1002 ? status : 1000;
    double r0 = 0.0;
    double r1 = 0.0;
    double w0 = 0.0;
    double w1 = 0.0;
    // Only a range that cuts the approximation can keep the curve from a vertex.
    if (result->GetParameterRange(r0, r1) != 1000 || whole->GetParameterRange(w0, w1) != 1000 ||
        (r0 == w0 && r1 == w1))
        return 1000;
    // An end whose vertex is not in use places no demand on the curve.
    const auto reaches = [&](const CvNlibCurve& c) {
        return (!useStartPoint || Reaches(c, startPoint, tolerance)) &&
               (!useEndPoint || Reaches(c, endPoint, tolerance));
    };
    // The whole curve must reach the vertices in use before it replaces the other. Take an
    // approximation over [0, 10] with a range of [1, 10] and a start vertex at parameter 0.5: the
    // cut curve misses the vertex and the whole one reaches it. If neither reaches, the cut curve
    // stays.
    if (!reaches(*result) && reaches(*whole))
        result.reset(whole.release());
    return 1000;
}

// Makes the curve that an edge runs on and bounds it by points where the use flags are set, by
// parameters elsewhere. tolerance returns the fit tolerance of an intcurve and stays 0 for
// straights and ellipses.
long CvNlibSatProcessor::CreateAndTrimCurveProcessEdge(
    const CvSatCurveBase* definition, bool useStartPoint, const point& startPoint,
    double startParameter, bool useEndPoint, const point& endPoint, double endParameter,
    bool reversed, CvStdAutoPtr<CvNlibCurve>& result, double& tolerance) {
    tolerance = 0.0;
    if (!definition)
        return 1001;
    CvNlibCurve* made = nullptr;
    long status = 1000;
    switch (definition->GetType()) {
    case CvSatTagCurveIntcurve: {
        const double fit = IntcurveFitTolerance(definition, Version());
        tolerance = fit;
        // The reported and the trimming tolerance can differ. A fit of 0 reports 0 but trims with
        // 0.004, a fit of 1e-9 raises both to 1e-6, and a fit of 0.01 is used for both.
        double trimming = fit != 0.0 ? fit : 0.004;
        if (fit > 0.0 && fit < 1e-6)
            trimming = tolerance = 1e-6;
        CvStdAutoPtr<CvNlibCurve> untrimmed;
        if ((status =
                 MakeEdgeIntcurve(static_cast<const CvSatCurveIntcurve*>(definition), useStartPoint,
                                  startPoint, useEndPoint, endPoint, trimming, untrimmed)) != 1000)
            return status;
        // Without vertices the parameters alone place the ends, so they must be in the parameters
        // of the curve as it was made.
        if (!useStartPoint && !useEndPoint) {
            double t0 = 0.0;
            double t1 = 0.0;
            if ((status = untrimmed->GetParameterRange(t0, t1)) != 1000)
                return status;
            // Parameters of the curve's reversed form.
            if (startParameter < t0 && std::fabs(endParameter - t0) < 1e-8) {
                // A curve over [0, 4] with edge parameters from -4 to 0 is such a case: the
                // negated and exchanged parameters run from 0 to 4, and the sense flips to make up
                // for it.
                reversed = !reversed;
                const double start = startParameter;
                startParameter = -endParameter;
                endParameter = -start;
            }
        }
        // Trimming makes a copy, so untrimmed keeps its own curve and deletes it at the end of
        // this block.
        status = CreateTrimmedCopy(untrimmed.get(), useStartPoint, startPoint, startParameter,
                                   useEndPoint, endPoint, endParameter, !reversed, trimming,
                                   m_workspace, made);
        break;
    }
    case CvSatTagCurveStraight: {
        const auto* straight = static_cast<const CvSatCurveStraight*>(definition);
        status = MakeStraight(CvSatToPoint(straight->root), CvSatToPoint(straight->direction),
                              useStartPoint, startPoint, startParameter, useEndPoint, endPoint,
                              endParameter, made);
        break;
    }
    case CvSatTagCurveEllipse: {
        const auto* ellipse = static_cast<const CvSatCurveEllipse*>(definition);
        // A reversed ellipse is turned by its normal, not by its parameters. With the major axis
        // along x, a normal along z gives a minor axis along y; the negated normal gives one along
        // -y, so the ellipse runs the other way round from the same starting axis.
        point normal = CvSatToPoint(ellipse->normal);
        if (reversed)
            normal = point{-normal.x, -normal.y, -normal.z};
        const point major = CvSatToPoint(ellipse->majorAxis);
        point minor{};
        double a = 0.0;
        G_veccro(&normal, &major, &minor);
        // The length of the major axis is the first radius and the ratio gives the second: a major
        // axis of length 3 and a ratio of 0.5 make radii of 3 and 1.5.
        G_vecmag(&major, &a);
        CvCoordinateSystem system;
        if ((status = system.SetSystem(CvSatToPoint(ellipse->centre), major, minor, normal)) !=
            1000)
            return status;
        status = MakeEllipse(system, a, a * ellipse->ratio, useStartPoint, startPoint,
                             startParameter, useEndPoint, endPoint, endParameter, true, made);
        break;
    }
    default:
        return 1001;
    }
    // Until here made is a plain pointer without an owner. It is taken over just when the step
    // that made it succeeded.
    if (status == 1000)
        result.reset(made);
    return status;
}

// An edge of this kind gets its curve from the pcurve of its coedge, laid on a surface. The
// tolerance is the edge's own and is set even when no curve can be made.
long CvNlibSatProcessor::GetCurveFromTEdge(const CvSatEntityTEdge* edge,
                                           CvStdAutoPtr<CvNlibCurve>& result, double& tolerance) {
    tolerance = edge->tolerance;
    const auto* coedge = CvSatEntityTCoedge::Get(m_file, edge->coedge);
    const auto* pcurve = coedge ? CvSatEntityPcurve::Get(m_file, coedge->pcurve) : nullptr;
    if (!pcurve)
        return 1001;
    const CvSatSubtype* subtype = pcurve->form == 0 ? pcurve->definition.subtype : nullptr;
    // This form carries an intcurve of its own, with its surfaces, so neither the face nor the
    // range of the coedge is needed.
    if (subtype && subtype->GetType() == CvSatTagSubtypeImpParcur) {
        const auto* imppc = static_cast<const CvSatSubtypeImpParcur*>(subtype);
        const CvSatSubtype* intcur = imppc->intcurve.subtype;
        if (!intcur || !intcur->CanSafelyCastToType(CvSatTagSubtypeIntcur))
            return 1001;
        return MakeCurve(static_cast<const CvSatSubtypeIntcur*>(intcur), imppc->firstSurface,
                         coedge->reversed, result);
    }
    const CvSatBSplineCurve* data = nullptr;
    bool against = false;
    long status = FindPcurveData(*pcurve, data, against);
    if (status != 1000)
        return status;
    // The pcurve data has no surface with it, so the surface is found by going from the coedge to
    // its loop and from there to the face.
    const auto* loop = CvSatEntityLoop::Get(m_file, coedge->owner);
    const auto* face = loop ? CvSatEntityFace::Get(m_file, loop->face) : nullptr;
    if (!face)
        return 1001;
    // The coedge's range is in the pcurve's parameter, which runs against the data's when the
    // pcurve does; the curve made runs along the edge.
    CvSatInterval range;
    // Negating a range also exchanges its ends: a coedge range from 1 to 4 on a pcurve that runs
    // against its data becomes -4 to -1 in the data's parameter.
    range.start = against ? -coedge->rangeEnd : coedge->rangeStart;
    range.end = against ? -coedge->rangeStart : coedge->rangeEnd;
    CvStdAutoPtr<CvNlibSurface> surface;
    CvStdAutoPtr<CvNlibCurve> uvCurve;
    // The face's surface goes through the guarded lookup and comes back as a new object, which the
    // curve can own. The data is reversed when just one of the two senses is reversed; when both
    // are, they cancel.
    if ((status = Process(face->surface, surface)) == 1000)
        status = MakeCurve(data, range, against != coedge->reversed, uvCurve);
    return status == 1000 ? MakeCurveOnSurface(surface, uvCurve, result) : status;
}

long CvNlibSatProcessor::MakeCoedgePcurve(const CvSatEntityCoedge& coedge, const point& start,
                                          const point& end, double tolerance,
                                          CvStdVector<CvNlibCurve*>& curves, double& miss) {
    // Stays at -1 when there was nothing to compare or the curve fits. It becomes the distance
    // when an end lies too far off, and infinity when the data could not be evaluated on the
    // surface. In these cases a status of 1000 does not mean that a curve was added.
    miss = -1.0;
    const auto* pcurve = CvSatEntityPcurve::Get(m_file, coedge.pcurve);
    const auto* loop = CvSatEntityLoop::Get(m_file, coedge.owner);
    const auto* face = loop ? CvSatEntityFace::Get(m_file, loop->face) : nullptr;
    const auto* spline = face ? CvSatEntitySpline::Get(m_file, face->surface) : nullptr;
    // A coedge without a pcurve, or on a face whose surface is not a spline, is no error: nothing
    // is added to curves.
    if (!pcurve || !spline)
        return 1000;
    const CvSatSubtype* subtype = spline->spline.subtype;
    const CvSatBSplineCurve* data = nullptr;
    bool against = false;
    if (!subtype || subtype->GetType() != CvSatTagSubtypeExactsur ||
        FindPcurveData(*pcurve, data, against) != 1000)
        return 1000;
    // A pcurve runs as its coedge does, against its data where it says so. A reversed coedge's
    // pcurve is parameterized against the edge it runs along: the curve made runs over the
    // negated range, as it is written.
    CvStdAutoPtr<CvNlibCurve> made;
    CvStdAutoPtr<CvNlibSurface> surface;
    long status = MakeCurve(data, CvSatInterval(), against, made);
    if (status == 1000 && CoedgeReversed(&coedge)) {
        // No N_currev here: the curve keeps its shape and direction, and just its domain moves.
        // One over [2, 5] afterwards runs from -5 to -2 through the same points in the same order.
        // The cast holds because MakeCurve makes a CvNlibCURVE from spline data, and made is its
        // sole owner.
        curve* nurbs = const_cast<curve*>(static_cast<const CvNlibCURVE*>(made.get())->GetCurve());
        double s = 0.0, e = 0.0;
        if (U_curpar(nurbs, &s, &e) != 0 || U_curkts(nurbs, -e, -s) != 0)
            return 1000;
    }
    if (status == 1000)
        status = Process(face->surface, surface);
    // The test lays both ends of the parameter curve on the surface and compares them with start
    // and end. Each step needs the one before it, so the first failure skips the rest.
    point uvStart{}, uvEnd{}, onStart{}, onEnd{};
    if (status == 1000 && (status = made->GetEndPoints(uvStart, uvEnd)) == 1000 &&
        (status = surface->Evaluate(uvStart.x, uvStart.y, onStart)) == 1000)
        status = surface->Evaluate(uvEnd.x, uvEnd.y, onEnd);
    // Data that reaches past the surface's domain, past the coedge, or lies elsewhere, is not
    // its curve.
    if (status != 1000 && status != 1002 && made.get() && surface.get())
        miss = std::numeric_limits<double>::infinity();
    if (status != 1000)
        return status == 1002 ? status : 1000;
    // The worse end decides: distances of 0.001 and 0.3 give 0.3, and that is also what miss
    // reports.
    const double farther = std::max(Distance(onStart, start), Distance(onEnd, end));
    if (farther > m_file.PcurveEndAllowance(tolerance)) {
        miss = farther;
        return 1000;
    }
    curves.push_back(made.get());
    // made lets go of the curve after the vector has confirmed the push, so that a failed push
    // still leaves the curve with an owner. Afterwards the pointer in curves is the caller's to
    // manage.
    if ((status = curves.IsOkay()) == 1000)
        made.release();
    return status;
}

// On success data points into the records of the file and is not the caller's to delete. against
// tells whether the pcurve runs against that data.
long CvNlibSatProcessor::FindPcurveData(const CvSatEntityPcurve& pcurve,
                                        const CvSatBSplineCurve*& data, bool& against) const {
    const CvSatSubtype* subtype = pcurve.form == 0 ? pcurve.definition.subtype : nullptr;
    if (subtype && subtype->GetType() == CvSatTagSubtypeExpParcur) {
        data = static_cast<const CvSatSubtypeExpParcur*>(subtype)->curve;
        against = pcurve.definition.reversed;
        return data ? 1000 : 1001;
    }
    // The other forms name the parameter-space curve of an intcurve record: 1 or -1 the one on
    // its first surface, 2 or -2 the one on its second, a negative form running against the
    // intcurve's own sense.
    const CvSatEntityCurve* record = CvSatEntityCurve::Get(m_file, pcurve.referencedCurve);
    // Form 0 also ends up here when its own definition holds no usable data, and is refused with
    // forms beyond 2 and records that are not intcurves.
    if (pcurve.form == 0 || pcurve.form < -2 || pcurve.form > 2 || !record ||
        record->GetType() != CvSatTagEntityIntcurve)
        return 1001;
    const CvSatCurveIntcurve& intcurve = static_cast<const CvSatEntityIntcurve*>(record)->intcurve;
    if (!intcurve.subtype || !intcurve.subtype->CanSafelyCastToType(CvSatTagSubtypeIntcur))
        return 1001;
    const auto* intcur = static_cast<const CvSatSubtypeIntcur*>(intcurve.subtype);
    // The sign plays no part in the choice of curve, just in the sense: forms 1 and -1 both take
    // pcurve1.
    data = (std::abs(pcurve.form) == 1 ? intcur->pcurve1 : intcur->pcurve2).get();
    // Two reversals cancel. Form -2 on a reversed intcurve gives against as false, and form -2 on
    // one that is not reversed gives true.
    against = intcurve.reversed != (pcurve.form < 0);
    return data ? 1000 : 1001;
}

long CvNlibSatProcessor::MakeSurface(const CvSatBSplineSurface* data, surface*& nurbs) {
    if (!data || data->uDegree < 1 || data->vDegree < 1)
        return 1001;
    if (data->controlValues.IsOkay() != 1000)
        return 1002;
    // Holds the expanded knots, points and weights until N_igs128 has used them. The surface is
    // made in m_workspace.
    CvNlibStack scratch;
    unsigned uCount = 0;
    unsigned vCount = 0;
    double* uKnots = nullptr;
    double* vKnots = nullptr;
    long status = ExpandKnots(data->uKnots, scratch(), uCount, uKnots);
    if (status != 1000 || (status = ExpandKnots(data->vKnots, scratch(), vCount, vKnots)) != 1000)
        return status;
    // The number of control points follows from the knots: 8 knots at degree 3 give 4. The signed
    // type matters, as 4 knots at degree 5 give -2, which the check refuses, where unsigned
    // arithmetic would wrap to a huge count.
    const long long nu = static_cast<long long>(uCount) - data->uDegree - 1;
    const long long nv = static_cast<long long>(vCount) - data->vDegree - 1;
    // A surface of 4 by 4 points needs 48 values, or 64 if rational. ExpandKnots holds both counts
    // below 2 to the power 24, so the product checked next fits easily in 64 bits.
    const unsigned perPoint = data->rational ? 4 : 3;
    // Control values that do not fit the knots are refused before any is read.
    if (nu < 1 || nv < 1 ||
        static_cast<unsigned long long>(nu) * static_cast<unsigned long long>(nv) * perPoint !=
            data->controlValues.size())
        return 1001;
    point** points = S_getp2d(static_cast<long>(nu) - 1, static_cast<long>(nv) - 1, scratch());
    double** weights = S_getr2d(static_cast<long>(nu) - 1, static_cast<long>(nv) - 1, scratch());
    if ((status = CvSatProcessorAllocated(points, __LINE__)) != 1000 ||
        (status = CvSatProcessorAllocated(weights, __LINE__)) != 1000)
        return status;
    const double* value = data->controlValues.begin();
    // In the data u runs fastest, while the array has u as its first index. With nu = 4 the sixth
    // point read goes to points[1][1]. Exchanging the loops would transpose the surface.
    for (long long j = 0; j < nv; ++j) {
        for (long long i = 0; i < nu; ++i) {
            point& p = points[i][j];
            p.x = *value++;
            p.y = *value++;
            p.z = *value++;
            weights[i][j] = data->rational ? *value++ : 1.0;
        }
    }
    // The surface is made over its whole knot range in both directions.
    double uBounds[2] = {data->uKnots[0].first, data->uKnots.back().first};
    double vBounds[2] = {data->vKnots[0].first, data->vKnots.back().first};
    for (double& bound : uBounds)
        CvAdjustIfNearKnot(uCount, uKnots, bound);
    for (double& bound : vBounds)
        CvAdjustIfNearKnot(vCount, vKnots, bound);
    if ((status = MakeRawSurface(m_workspace, nurbs)) != 1000)
        return status;
    return N_igs128(static_cast<long>(nu) - 1, static_cast<long>(nv) - 1,
                    static_cast<short>(data->uDegree), static_cast<short>(data->vDegree), uKnots,
                    vKnots, weights, points, uBounds, vBounds, nurbs, m_workspace) == 0
               ? 1000
               : 1001;
}

long CvNlibSatProcessor::MakeSurface(const CvSatSubtypeSplsur* subtype, surface*& nurbs) {
    // Unlike an intcurve, a spline surface has nothing else here to be rebuilt from, so without a
    // usable full approximation it fails.
    if (!UsesFullApproximation(Version(), subtype->approxLevel))
        return 1001;
    return MakeSurface(subtype->fullApprox.get(), nurbs);
}

long CvNlibSatProcessor::MakeSplineSurface(const CvSatSubtypeSplsur* subtype,
                                           CvStdAutoPtr<CvNlibSurface>& result) {
    surface* nurbs = nullptr;
    long status = MakeSurface(subtype, nurbs);
    if (status != 1000)
        return status;
    auto* made = new CvNlibSURFACE(nurbs, m_workspace);
    if ((status = CvSatProcessorAllocated(made, __LINE__)) == 1000)
        result.reset(made);
    return status;
}

// For surfaces given by definition rather than by record, such as the supports of intcurves. They
// have no record number, so this path passes by the recursion guard and the entity reports of
// ProcessWrapper.
long CvNlibSatProcessor::MakeSurface(const CvSatSurfaceBase* definition,
                                     CvStdAutoPtr<CvNlibSurface>& result) {
    if (!definition)
        return 1001;
    switch (definition->GetType()) {
    case CvSatTagSurfacePlane:
        return MakePlane(static_cast<const CvSatSurfacePlane*>(definition), result);
    case CvSatTagSurfaceSphere:
        return MakeSphere(static_cast<const CvSatSurfaceSphere*>(definition), result);
    case CvSatTagSurfaceTorus:
        return MakeTorus(static_cast<const CvSatSurfaceTorus*>(definition), result);
    case CvSatTagSurfaceCone:
        return MakeCone(static_cast<const CvSatSurfaceCone*>(definition), result);
    case CvSatTagSurfaceSpline:
        return MakeSpline(static_cast<const CvSatSurfaceSpline*>(definition), result);
    default:
        return 1001;
    }
}

long CvNlibSatProcessor::MakePlane(const CvSatSurfacePlane* definition,
                                   CvStdAutoPtr<CvNlibSurface>& result) const {
    const CvSatVector& u = definition->uDirection;
    CvStdAutoPtr<CvNlibSurface> plane(new CvNlibPlane);
    long status = CvSatProcessorAllocated(plane.get(), __LINE__);
    if (status != 1000)
        return status;
    auto* made = static_cast<CvNlibPlane*>(plane.get());
    const point root = CvSatToPoint(definition->root);
    const point normal = CvSatToPoint(definition->normal);
    // A u direction of zero means that the plane has no parameterisation. The result is then
    // wrapped as such and no axes are made.
    if (std::fabs(u.x) < 1e-12 && std::fabs(u.y) < 1e-12 && std::fabs(u.z) < 1e-12) {
        if ((status = made->SetPlane(root, normal)) != 1000)
            return status;
        return IgnoreParameterization(plane, result);
    }
    CvCoordinateSystem system;
    // The length of the u direction goes to the plane as its parameter scale, so a direction of
    // (2, 0, 0) passes 2.
    if ((status = MakePlaneAxes(root, normal, CvSatToPoint(u), system)) != 1000 ||
        (status = made->SetPlane(system, 0.0, 0.0, 0.0, 0.0, u.GetLength())) != 1000)
        return status;
    if (!definition->reverseV) {
        result.reset(plane.release());
        return 1000;
    }
    auto* wrapper = new CvNlibReparameterizedSurface;
    if ((status = CvSatProcessorAllocated(wrapper, __LINE__)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> wrapped(wrapper);
    // Keeps the first parameter and negates the second, so that v = 3 and v = -3 trade places.
    if ((status = wrapper->Set(made, 1.0, 0.0, -1.0, 0.0)) == 1000)
        result.reset(wrapped.release());
    return status;
}

// Remembers the axes of the last plane, as the same plane can be asked for many times in a row.
// The method is const, but it updates m_lastPlaneAxes.
long CvNlibSatProcessor::MakePlaneAxes(const point& root, const point& normal, const point& x,
                                       CvCoordinateSystem& axes) const {
    const point given[3] = {root, normal, x};
    PlaneAxes& last = m_lastPlaneAxes;
    // Compares bytes, so just an exact repeat matches. A 0.0 against a -0.0 counts as different,
    // which costs no more than building the axes again.
    if (last.made && std::memcmp(given, last.given, sizeof given) == 0) {
        axes = last.axes;
        return 1000;
    }
    // The second axis is the normal crossed with the first: a normal along z and x along the x
    // axis give y along the y axis.
    point y{};
    G_veccro(&normal, &x, &y);
    const long status = axes.SetSystem(root, x, y);
    if (status != 1000)
        return status;
    // Taking the root into the axes builds the matrix that converting any point needs.
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;
    axes.GlobalToLocal(root, u, v, w);
    // Reached after success alone, so a failed SetSystem leaves the remembered axes and the data
    // they belong to in step.
    last.made = true;
    std::memcpy(last.given, given, sizeof given);
    last.axes = axes;
    return 1000;
}

long CvNlibSatProcessor::MakeSphere(const CvSatSurfaceSphere* definition,
                                    CvStdAutoPtr<CvNlibSurface>& result) const {
    auto* sphere = new CvNlibSphere;
    long status = CvSatProcessorAllocated(sphere, __LINE__);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> surface(sphere);
    if ((status = sphere->SetSphere(CvSatToPoint(definition->centre),
                                    std::fabs(definition->radius))) != 1000)
        return status;
    // The sign of the radius tells the side: a radius of -2 makes a sphere of radius 2 turned
    // inside out.
    if (definition->radius < 0.0 &&
        (status = CvNlibInvertedSurface::MakeInvertedSurface(surface.get(), surface)) != 1000)
        return status;
    return IgnoreParameterization(surface, result);
}

long CvNlibSatProcessor::MakeTorus(const CvSatSurfaceTorus* definition,
                                   CvStdAutoPtr<CvNlibSurface>& result) const {
    auto* torus = new CvNlibTorus;
    long status = CvSatProcessorAllocated(torus, __LINE__);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> surface(torus);
    const point centre = CvSatToPoint(definition->centre);
    const point axis = CvSatToPoint(definition->normal);
    const double major = std::fabs(definition->majorRadius);
    const double minor = std::fabs(definition->minorRadius);
    // A tube that crosses the axis is the apple, its outer sheet, for a positive major radius
    // and the lemon, its inner sheet, for a negative one. The inner sheet's parameters turn its
    // normal towards the tube's centre, which the inversion for the radii's signs turns back.
    const bool outerSheet = definition->majorRadius >= 0.0;
    // Radii of 5 and 2 make an ordinary ring, and equal radii still take that way. With 1 and 3
    // the tube crosses the axis, and outerSheet picks the part to keep.
    status = major >= minor ? torus->SetTorus(centre, axis, major, minor)
                            : torus->SetDegenerateTorus(centre, axis, major, minor, outerSheet);
    if (status != 1000)
        return status;
    // The surface is inverted when just one radius is negative: 5 and -2 are, and so are -1 and 3,
    // while -1 and -3 are not.
    const bool inverted = (definition->majorRadius < 0.0) != (definition->minorRadius < 0.0);
    if (inverted &&
        (status = CvNlibInvertedSurface::MakeInvertedSurface(surface.get(), surface)) != 1000)
        return status;
    return IgnoreParameterization(surface, result);
}

long CvNlibSatProcessor::MakeCone(const CvSatSurfaceCone* definition,
                                  CvStdAutoPtr<CvNlibSurface>& result) const {
    const CvSatCurveEllipse& base = definition->base;
    const double a = base.majorAxis.GetLength();
    // The base ellipse gives both radii: a major axis of length 4 with a ratio of 0.5 makes 4 and
    // 2.
    const double b = a * base.ratio;
    CvCoordinateSystem system;
    long status = system.SetSystemNormal(CvSatToPoint(base.centre), CvSatToPoint(base.normal),
                                         CvSatToPoint(base.majorAxis));
    if (status != 1000)
        return status;
    // A half angle this close to zero is taken as none, so the surface becomes a cylinder rather
    // than a cone with an apex immensely far away.
    const bool cylinder = std::fabs(definition->sinAngle) < 1e-10;
    CvStdAutoPtr<CvNlibSurface> surface;
    if (cylinder) {
        auto* made = new CvNlibCylinder;
        if ((status = CvSatProcessorAllocated(made, __LINE__)) != 1000)
            return status;
        surface.reset(made);
        status = made->SetCylinder(system, a, b, 0.0, definition->uScale);
    } else {
        auto* made = new CvNlibCone;
        if ((status = CvSatProcessorAllocated(made, __LINE__)) != 1000)
            return status;
        surface.reset(made);
        // Sine and cosine together fix the quadrant, so a negative cosine gives an angle beyond 90
        // degrees and a negative scale. With a sine of 0.6, a cosine of 0.8 and a uScale of 2, the
        // scale passed is 1.6.
        const double angle = std::atan2(definition->sinAngle, definition->cosAngle);
        status = made->SetCone(system, a, b, angle, 0.0, 0.0, std::cos(angle) * definition->uScale);
    }
    if (status != 1000)
        return status;
    auto* reparameterized = new CvNlibReparameterizedSurface;
    if ((status = CvSatProcessorAllocated(reparameterized, __LINE__)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> degrees(reparameterized);
    // The factor goes to the first parameter, which at this point is the angle. It therefore has
    // to be applied before the exchange below; afterwards it would scale the length along the
    // axis.
    if ((status = reparameterized->Set(surface.get(), kRadiansToDegrees, 0.0, 1.0, 0.0)) != 1000)
        return status;
    auto* swapped = new CvNlibSwappedSurface;
    if ((status = CvSatProcessorAllocated(swapped, __LINE__)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> exchanged(swapped);
    if ((status = swapped->SetBaseSurface(reparameterized)) != 1000)
        return status;
    // Exchanging the two parameters turns the normal round, and the inversion at the end turns it
    // back. A cylinder with a negative cosine is meant to face inwards, so the exchange alone is
    // right for it. A cone has the sign of the cosine in its angle already.
    if (cylinder && definition->cosAngle < 0.0) {
        result.reset(exchanged.release());
        return 1000;
    }
    return CvNlibInvertedSurface::MakeInvertedSurface(swapped, result);
}

long CvNlibSatProcessor::MakeSpline(const CvSatSurfaceSpline* definition,
                                    CvStdAutoPtr<CvNlibSurface>& result) {
    // Result holds the surface as its parameters orient it, and is inverted just after it was made
    // successfully.
    const long status = ProcessSplineSubtype(definition->subtype, result);
    // A reversed spline's normal runs against its parameters' (the cross product of the
    // derivatives along u and v), which the loops of its faces follow.
    return status == 1000 && definition->reversed
               ? CvNlibInvertedSurface::MakeInvertedSurface(result.get(), result)
               : status;
}

long CvNlibSatProcessor::ProcessSplineSubtype(const CvSatSubtype* subtype,
                                              CvStdAutoPtr<CvNlibSurface>& result) {
    if (!subtype)
        return 1001;
    switch (subtype->GetType()) {
    case CvSatTagSubtypeSplsur:
    case CvSatTagSubtypeExactsur:
        return MakeSplineSurface(static_cast<const CvSatSubtypeSplsur*>(subtype), result);
    case CvSatTagSubtypeRotsur:
        return ProcessRotsur(static_cast<const CvSatSubtypeRotsur*>(subtype), result);
    case CvSatTagSubtypeSumsur:
        return ProcessSumsur(static_cast<const CvSatSubtypeSumsur*>(subtype), result);
    case CvSatTagSubtypeSweepsur:
        return ProcessSweepsur(static_cast<const CvSatSubtypeSweepsur*>(subtype), result);
    case CvSatTagSubtypePipesur:
        return ProcessPipesur(static_cast<const CvSatSubtypePipesur*>(subtype), result);
    case CvSatTagSubtypeOffsur:
        return ProcessOffsur(static_cast<const CvSatSubtypeOffsur*>(subtype), result);
    case CvSatTagSubtypeRollingBallBlendsur:
        return ProcessRollingBallBlendsur(
            static_cast<const CvSatSubtypeRollingBallBlendsur*>(subtype), result);
    // A skin surface is represented by its fitted spline. The call below dispatches again on the
    // type of that spline data, so the data is handled like a spline surface of its own.
    case CvSatTagSubtypeSkinsur: {
        const CvSatSubtypeSplsur& data =
            static_cast<const CvSatSubtypeSkinsur*>(subtype)->splineData;
        if (!UsesFullApproximation(Version(), data.approxLevel))
            return 1001;
        return ProcessSplineSubtype(&data, result);
    }
    default:
        break;
    }
    // Subtypes without a case are named in an error message and fail with 1001. If the message
    // itself cannot be sent, the logger's status is returned instead, so that it is not lost.
    CvStdString text("Do not know how to create entity of type ");
    text += subtype->GetTypeName();
    if (subtype->GetType() == CvSatTagSubtypeUnknown)
        text += " (unknown)";
    const long status = m_logger.Send(CvSeverityError, text);
    return status == 1000 ? 1001 : status;
}

double
CvNlibSatProcessor::SplineApproximationFitTolerance(unsigned version,
                                                    const CvSatSubtypeSplsur* approximation) {
    // Below version 103 no tolerance is used, and from 103 to 499 the full one is used whatever
    // the level. From 500 on the level must be "full": "summary" gives fullFitTolerance at version
    // 400 and 0 at version 700.
    if (version < 103 || (version >= 500 && !IsFullApproximation(approximation->approxLevel)))
        return 0.0;
    return approximation->fullFitTolerance;
}

// Tells how far the surface made for a face may lie from the exact one. Zero means no allowance,
// which is the answer for records that are not splines and for the remaining spline subtypes.
double CvNlibSatProcessor::FaceSurfaceTolerance(double resabs, const CvSatEntityBase* surfaceRecord,
                                                unsigned version) {
    if (!surfaceRecord || surfaceRecord->GetType() != CvSatTagEntitySpline)
        return 0.0;
    const CvSatSubtype* subtype =
        static_cast<const CvSatEntitySpline*>(surfaceRecord)->spline.subtype;
    if (!subtype)
        return 0.0;
    switch (subtype->GetType()) {
    case CvSatTagSubtypeSplsur:
    case CvSatTagSubtypeExactsur:
        return SplineApproximationFitTolerance(version,
                                               static_cast<const CvSatSubtypeSplsur*>(subtype));
    case CvSatTagSubtypeRotsur:
        return SplineApproximationFitTolerance(
            version, &static_cast<const CvSatSubtypeRotsur*>(subtype)->splineData);
    case CvSatTagSubtypeSkinsur:
        return SplineApproximationFitTolerance(
            version, &static_cast<const CvSatSubtypeSkinsur*>(subtype)->splineData);
    case CvSatTagSubtypeSweepsur:
        // A swept surface takes its allowance from the file's resabs instead of a fit tolerance: a
        // resabs of 1e-6 gives 1e-4.
        return 100.0 * resabs;
    default:
        return 0.0;
    }
}

long CvNlibSatProcessor::ProcessPoint(int, const CvSatEntityPoint* record,
                                      CvStdAutoPtr<CvNlibObject>& result) {
    // The index is not used in this and the following record conversions. ProcessWrapper has
    // already used it for the guard and the reports.
    return MadeInto(new CvNlibPoint(CvSatToPoint(record->position)), result, __LINE__);
}

long CvNlibSatProcessor::ProcessIntcurve(int, const CvSatEntityIntcurve* record,
                                         CvStdAutoPtr<CvNlibObject>& result) {
    // A pointer to a curve owner cannot stand in for an object owner, so the curve is made in its
    // own type and moved over on success.
    CvStdAutoPtr<CvNlibCurve> made;
    const long status = MakeCurve(&record->intcurve, made);
    if (status == 1000)
        result.reset(made.release());
    return status;
}

long CvNlibSatProcessor::ProcessPlane(int, const CvSatEntityPlane* record,
                                      CvStdAutoPtr<CvNlibObject>& result) {
    CvStdAutoPtr<CvNlibSurface> made;
    return SurfaceAsObject(MakePlane(&record->plane, made), made, result);
}

long CvNlibSatProcessor::ProcessSphere(int, const CvSatEntitySphere* record,
                                       CvStdAutoPtr<CvNlibObject>& result) {
    CvStdAutoPtr<CvNlibSurface> made;
    return SurfaceAsObject(MakeSphere(&record->sphere, made), made, result);
}

long CvNlibSatProcessor::ProcessTorus(int, const CvSatEntityTorus* record,
                                      CvStdAutoPtr<CvNlibObject>& result) {
    CvStdAutoPtr<CvNlibSurface> made;
    return SurfaceAsObject(MakeTorus(&record->torus, made), made, result);
}

long CvNlibSatProcessor::ProcessCone(int, const CvSatEntityCone* record,
                                     CvStdAutoPtr<CvNlibObject>& result) {
    CvStdAutoPtr<CvNlibSurface> made;
    return SurfaceAsObject(MakeCone(&record->cone, made), made, result);
}

long CvNlibSatProcessor::ProcessSpline(int, const CvSatEntitySpline* record,
                                       CvStdAutoPtr<CvNlibObject>& result) {
    CvStdAutoPtr<CvNlibSurface> made;
    // MakeSpline can fail after it has filled made, when the inversion of a reversed spline does
    // not succeed. SurfaceAsObject then leaves result alone, and made deletes what it holds.
    return SurfaceAsObject(MakeSpline(&record->spline, made), made, result);
}
