// The procedural SAT spline surfaces (revolution, sum, pipe, sweep and offset) as the object
// model's procedural surface classes, or as the full B-spline approximation they carry.

#include "CvNlibCurve.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatCurveStraight.h"
#include "CvSatSubtypeDerivedSurfaces.h"
#include "CvSatSubtypeSplsur.h"
#include "CvSatSubtypeSweepsur.h"

namespace {

// The four bounds of two intervals; 1001 when one is absent.
long IntervalBounds(const CvSatInterval& u, const CvSatInterval& v, double& uStart, double& vStart,
                    double& uEnd, double& vEnd) {
    // All four ends are checked before anything is written, so a failure leaves the caller's
    // variables as they were. The outputs are ordered start, start, end, end, not paired by
    // direction, and every range function here keeps that order; swapping the middle two compiles
    // silently.
    if (!u.start.IsDataPresent() || !u.end.IsDataPresent() || !v.start.IsDataPresent() ||
        !v.end.IsDataPresent())
        return 1001;
    uStart = u.start.Get();
    uEnd = u.end.Get();
    vStart = v.start.Get();
    vEnd = v.end.Get();
    return 1000;
}

// Whether the subtype is to be taken from the full approximation of its spline data.
bool UsesSplineData(unsigned version, const CvSatSubtypeSplsur& data) {
    // The level counts only from version 500: at 499 this is false even when the level reads
    // "full", and the surface is then built from its defining curves.
    return version > 499 && data.approxLevel == "full";
}

// Takes a procedural surface made by the caller (null when its allocation failed) into result
// once create has built it.
template <class Surface, class Create>
long BuildSurface(Surface* made, Create create, CvStdAutoPtr<CvNlibSurface>& result, int line) {
    // The allocation happens in the caller's argument list, so a null pointer arrives here and has
    // to be turned into a status before create dereferences it. The line passed in is the
    // caller's, not this one.
    long status = CvSatProcessorAllocated(made, line);
    if (status != 1000)
        return status;
    // Ownership is taken before create runs, so a surface whose creation fails is released on
    // return and result keeps what it held before.
    CvStdAutoPtr<CvNlibSurface> owner(made);
    if ((status = create(*made)) == 1000)
        result.reset(owner.release());
    return status;
}

} // namespace

point CvNlibSatProcessor::SatVectorToPoint(const CvSatVector& vector) {
    return CvSatToPoint(vector);
}

long CvNlibSatProcessor::GetSplineApproximationRange(const CvSatSubtypeSplsur* data, double& uStart,
                                                     double& vStart, double& uEnd, double& vEnd) {
    // Both of these levels take their bounds from the stored intervals, which gives 1001 if any
    // end is missing. Any other level falls through to the knots of the summary approximation.
    if (data->approxLevel == "none" || data->approxLevel == "full")
        return IntervalBounds(data->approxURange, data->approxVRange, uStart, vStart, uEnd, vEnd);
    const CvStdVector<double>& uKnots = data->summaryApprox.uKnots;
    const CvStdVector<double>& vKnots = data->summaryApprox.vKnots;
    // Both knot vectors must hold something before the first and last elements are read below.
    const long status = cv_assert2(uKnots.size() > 0 && vKnots.size() > 0,
                                   kCvNlibSatProcessorSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    // The range runs from the first knot to the last, which relies on ascending order: u knots 0,
    // 0, 1, 3 give 0 to 3.
    uStart = uKnots[0];
    uEnd = uKnots.back();
    vStart = vKnots[0];
    vEnd = vKnots.back();
    return 1000;
}

namespace {

// The range of a subtype with its own u and v ranges below version 500 and spline data from 500
// on.
template <class Subtype>
long RangesOrSplineData(unsigned version, const Subtype* subtype, double& uStart, double& vStart,
                        double& uEnd, double& vEnd) {
    // When a Process method gets here at version 500 or later, the level is not "full", because
    // that case has already returned through the spline data. What remains is "none", with its
    // stored intervals, or a summary with its knots.
    if (version >= 500)
        return CvNlibSatProcessor::GetSplineApproximationRange(&subtype->splineData, uStart, vStart,
                                                               uEnd, vEnd);
    return IntervalBounds(subtype->uRange, subtype->vRange, uStart, vStart, uEnd, vEnd);
}

} // namespace

long CvNlibSatProcessor::GetRotsurParameterRange(unsigned version,
                                                 const CvSatSubtypeRotsur* subtype, double& uStart,
                                                 double& vStart, double& uEnd, double& vEnd) {
    return RangesOrSplineData(version, subtype, uStart, vStart, uEnd, vEnd);
}

long CvNlibSatProcessor::GetSumsurParameterRange(unsigned version,
                                                 const CvSatSubtypeSumsur* subtype, double& uStart,
                                                 double& vStart, double& uEnd, double& vEnd) {
    return RangesOrSplineData(version, subtype, uStart, vStart, uEnd, vEnd);
}

long CvNlibSatProcessor::GetSweepsurParameterRange(unsigned version,
                                                   const CvSatSubtypeSweepsur* subtype,
                                                   double& uStart, double& vStart, double& uEnd,
                                                   double& vEnd) {
    if (version >= 500)
        return GetSplineApproximationRange(&subtype->splineData, uStart, vStart, uEnd, vEnd);
    // Below version 500 the bounds are four plain numbers, ordered u start, u end, v start, v end.
    // They have no presence flag, so this branch cannot fail.
    uStart = subtype->legacyReal1;
    uEnd = subtype->legacyReal2;
    vStart = subtype->legacyReal3;
    vEnd = subtype->legacyReal4;
    return 1000;
}

long CvNlibSatProcessor::TrimmedCurve(const CvSatCurveBase* definition, double start, double end,
                                      CvStdAutoPtr<CvNlibCurve>& result) {
    // Only the two parameters limit the curve: the points passed are zero-filled fillers with
    // their flags false. The tolerance is needed for the call but is not handed on to the callers.
    const point none{};
    double tolerance = 0.0;
    return CreateAndTrimCurveProcessEdge(definition, false, none, start, false, none, end, false,
                                         result, tolerance);
}

long CvNlibSatProcessor::ProcessRotsur(const CvSatSubtypeRotsur* subtype,
                                       CvStdAutoPtr<CvNlibSurface>& result) {
    if (UsesSplineData(Version(), subtype->splineData))
        return ProcessSplineSubtype(&subtype->splineData, result);
    double uStart = 0.0, vStart = 0.0, uEnd = 0.0, vEnd = 0.0;
    CvStdAutoPtr<CvNlibCurve> profile;
    // The range has to come first because its u part trims the profile. The v part is kept for the
    // revolution itself, as the start and end given to Create.
    long status = GetRotsurParameterRange(Version(), subtype, uStart, vStart, uEnd, vEnd);
    if (status != 1000 || (status = TrimmedCurve(subtype->profile, uStart, uEnd, profile)) != 1000)
        return status;
    const point axisPoint = CvSatToPoint(subtype->axisPoint);
    const point axisDirection = CvSatToPoint(subtype->axisDirection);
    return BuildSurface(
        new CvNlibSurfaceOfRevolution,
        [&](CvNlibSurfaceOfRevolution& made) {
            return made.Create(axisPoint, axisDirection, profile.get(), vStart, vEnd);
        },
        result, __LINE__);
}

long CvNlibSatProcessor::ProcessSumsur(const CvSatSubtypeSumsur* subtype,
                                       CvStdAutoPtr<CvNlibSurface>& result) {
    if (UsesSplineData(Version(), subtype->splineData))
        return ProcessSplineSubtype(&subtype->splineData, result);
    const CvSatCurveBase* second = subtype->secondCurve;
    // Only a straight second curve can be expressed as a tabulated cylinder, the first curve moved
    // along one direction. The tag check is also what makes the cast below valid; a missing or
    // other curve gives 1001.
    if (!second || second->GetType() != CvSatTagCurveStraight)
        return 1001;
    const point direction = CvSatToPoint(static_cast<const CvSatCurveStraight*>(second)->direction);
    double uStart = 0.0, vStart = 0.0, uEnd = 0.0, vEnd = 0.0;
    CvStdAutoPtr<CvNlibCurve> first;
    // Only the u bounds are used, to trim the first curve. The cylinder is created infinite along
    // the direction, so v does not limit it, yet a failure to read the v bounds still ends the
    // conversion.
    long status = GetSumsurParameterRange(Version(), subtype, uStart, vStart, uEnd, vEnd);
    if (status != 1000 || (status = TrimmedCurve(subtype->firstCurve, uStart, uEnd, first)) != 1000)
        return status;
    return BuildSurface(
        new CvNlibTabulatedCylinder,
        [&](CvNlibTabulatedCylinder& made) { return made.CreateInfinite(first.get(), direction); },
        result, __LINE__);
}

long CvNlibSatProcessor::ProcessPipesur(const CvSatSubtypePipesur* subtype,
                                        CvStdAutoPtr<CvNlibSurface>& result) {
    const CvSatCurveBase* spine = subtype->spine;
    // The spine must be an intcurve, since it is cast to that type for MakeCurve. It is converted
    // whole, with no parameter range applied, and no spline data is consulted for this subtype.
    if (!spine || spine->GetType() != CvSatTagCurveIntcurve)
        return 1001;
    CvStdAutoPtr<CvNlibCurve> spineCurve;
    CvStdAutoPtr<CvNlibSurface> pipe;
    const double radius = subtype->radius;
    long status = MakeCurve(static_cast<const CvSatCurveIntcurve*>(spine), spineCurve);
    // The sign of the radius carries orientation, so the pipe is built with its magnitude. A
    // radius of -2.5 creates a pipe of 2.5, which is then inverted below.
    if (status != 1000 || (status = BuildSurface(
                               new CvNlibPipeSurface,
                               [&](CvNlibPipeSurface& made) {
                                   return made.Create(spineCurve.get(),
                                                      radius < 0.0 ? -radius : radius);
                               },
                               pipe, __LINE__)) != 1000)
        return status;
    if (radius > 0.0) {
        result.reset(pipe.release());
        return 1000;
    }
    return CvNlibInvertedSurface::MakeInvertedSurface(pipe.get(), result);
}

long CvNlibSatProcessor::ProcessSweepsur(const CvSatSubtypeSweepsur* subtype,
                                         CvStdAutoPtr<CvNlibSurface>& result) {
    if (UsesSplineData(Version(), subtype->splineData))
        return ProcessSplineSubtype(&subtype->splineData, result);
    // Both normals must be set for a sweep to be built from its curves; otherwise the result is
    // 1001.
    if (!subtype->firstNormal || !subtype->secondNormal)
        return 1001;
    double uStart = 0.0, vStart = 0.0, uEnd = 0.0, vEnd = 0.0;
    CvStdAutoPtr<CvNlibCurve> profile;
    CvStdAutoPtr<CvNlibCurve> path;
    CvCoordinateSystem system;
    long status = GetSweepsurParameterRange(Version(), subtype, uStart, vStart, uEnd, vEnd);
    // The chain stops at the first failure, and the range must lead it: u trims the profile and v
    // trims the path. The frame is set last and is passed to Create together with both curves.
    if (status != 1000 ||
        (status = TrimmedCurve(subtype->firstCurve, uStart, uEnd, profile)) != 1000 ||
        (status = TrimmedCurve(subtype->secondCurve, vStart, vEnd, path)) != 1000 ||
        (status = system.SetSystem(CvSatToPoint(subtype->frameOrigin),
                                   SatVectorToPoint(subtype->frameVector1),
                                   SatVectorToPoint(subtype->frameVector2),
                                   SatVectorToPoint(subtype->frameVector3))) != 1000)
        return status;
    CvStdAutoPtr<CvNlibSurface> swept;
    status = BuildSurface(
        new CvNlibSweptSurface,
        [&](CvNlibSweptSurface& made) { return made.Create(profile.get(), path.get(), system); },
        swept, __LINE__);
    // The swept surface is only an intermediate: the caller always receives its inversion, and
    // result is not touched if the sweep itself failed.
    return status == 1000 ? CvNlibInvertedSurface::MakeInvertedSurface(swept.get(), result)
                          : status;
}

long CvNlibSatProcessor::ProcessOffsur(const CvSatSubtypeOffsur* subtype,
                                       CvStdAutoPtr<CvNlibSurface>& result) {
    if (UsesSplineData(Version(), subtype->splineData))
        return ProcessSplineSubtype(&subtype->splineData, result);
    CvStdAutoPtr<CvNlibSurface> base;
    long status = MakeSurface(subtype->baseSurface.get(), base);
    if (status != 1000)
        return status;
    // The base is reversed before the offset is created, so the distance applies to the surface as
    // the subtype orients it. Inverting after the offset would put it on the other side of the
    // base.
    if (subtype->baseReversed &&
        (status = CvNlibInvertedSurface::MakeInvertedSurface(base.get(), base)) != 1000)
        return status;
    // An offset whose second sense is reversed is not made.
    if (Version() > 201 && subtype->secondReversed)
        return 1001;
    // The distance is passed with its sign unchanged, unlike the pipe radius. The second sense is
    // consulted only above version 201, so at 201 or below a set flag does not stop the offset
    // from being made.
    const double distance = subtype->distance;
    return BuildSurface(
        new CvNlibOffsetSurface,
        [&](CvNlibOffsetSurface& made) { return made.Create(base.get(), distance); }, result,
        __LINE__);
}
