#include "CvNlibCollectionParameterCorrection.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <cmath>

namespace {

// What the approximation's point function evaluates: the piece being corrected, its record
// checked once before the approximation starts, and its surface.
const CvNlibSurface* g_correctedSurface = nullptr;
const curve* g_correctedCurve = nullptr;

// The point of the kept curve at t, mapped into the NURBS parameters of the kept surface.
long EvaluateCorrectedParameterPoint(double t, point& p) {
    point uv{};
    if (nlib_verified_curder(g_correctedCurve, t, 2, 0, &uv) != 0)
        return 1001;
    const long status = g_correctedSurface->CorrectForNurbsParameterization(uv.x, uv.y, p.x, p.y);
    if (status == 1000)
        p.z = 0.0;
    return status;
}

short CorrectedParameterPointCallback(double t, point* p) {
    return EvaluateCorrectedParameterPoint(t, *p) == 1000 ? 0 : 1;
}

// The mapped point of uv at t (evaluated from side).
long MappedPoint(const CvNlibSurface* surface, const curve* uv, double t, short side, point& p) {
    if (N_curevn(uv, t, side, &p) != 0)
        return 1001;
    return surface->CorrectForNurbsParameterization(p.x, p.y, p.x, p.y);
}

// uv carried over stretch by stretch between its joint knots, the corrected stretches joined end
// to end into one curve (in ws) appended to corrected: the piece stays one curve, as the sender
// gave it, and its trims one edge.
long CorrectPiece(const CvNlibSurface* surface, curve* uv, double tolerance, stacks* ws,
                  CvNlibCompositeCurve& corrected) {
    CvStdVector<double> cuts;
    double start = 0.0;
    double end = 0.0;
    if (U_curpar(uv, &start, &end) != 0)
        return 1001;
    cuts.push_back(start);
    // At a knot repeated degree times or more the curve may keep its direction and still change
    // its speed, and a mapped curve fitted across it stays off it by a share of that change
    // however finely it is cut.
    if (const long status = CvRepeatedKnots(uv, cuts); status != 1000)
        return status;
    cuts.push_back(end);
    if (const long status = cuts.IsOkay(); status != 1000)
        return status;
    curve* piece = nullptr;
    if (cuts.size() == 2) {
        if (const long status = CorrectForNurbsParameterization(surface, uv, tolerance, ws, piece);
            status != 1000)
            return status;
    } else {
        CvNlibStack scratch;
        CvStdVector<curve*> stretches;
        for (unsigned i = 0; i + 1 < cuts.size(); ++i) {
            curve* stretch = nullptr;
            if (const long status = MakeRawCurve(scratch(), stretch); status != 1000)
                return status;
            if (N_toocsg(uv, cuts[i], cuts[i + 1], stretch, scratch(), scratch()) != 0)
                return 1001;
            curve* mapped = nullptr;
            if (const long status =
                    CorrectForNurbsParameterization(surface, stretch, tolerance, scratch(), mapped);
                status != 1000)
                return status;
            stretches.push_back(mapped);
            if (const long status = stretches.IsOkay(); status != 1000)
                return status;
        }
        if (const long status = JoinNurbsPieces(ws, tolerance, stretches, piece); status != 1000)
            return status;
    }
    CvNlibCURVE* wrapped = new CvNlibCURVE(piece, ws);
    if (!wrapped)
        return ReportCollectionOutOfMemory(__LINE__);
    return corrected.AddCurve(wrapped);
}

// Points taken along each piece, ends included, to find how fast the surface runs there; and the
// step, as a share of the surface's parameter range, over which that speed is measured.
constexpr int kSpeedSamples = 5;
constexpr double kSpeedStep = 1e-4;

// How far the surface's point moves in model space per unit of its NURBS parameters at (u, v)
// of its own, for a step along u and one along v, combined as the root of their squares: a
// bound, near enough, of how far an error of the carried curve in the NURBS parameters takes its
// image on the surface. Zero where the steps do not move the NURBS parameters.
long NurbsSpeedAt(const CvNlibSurface& surface, double u, double v, const double (&range)[4],
                  double& speed) {
    speed = 0.0;
    point at{};
    point mapped{};
    if (const long status = surface.Evaluate(u, v, at); status != 1000)
        return status;
    if (const long status = surface.CorrectForNurbsParameterization(u, v, mapped.x, mapped.y);
        status != 1000)
        return status;
    double squares = 0.0;
    for (int along = 0; along < 2; ++along) {
        const double own = along == 0 ? u : v;
        double step = kSpeedStep * (range[2 * along + 1] - range[2 * along]);
        if (own + step > range[2 * along + 1])
            step = -step;
        const double su = along == 0 ? u + step : u;
        const double sv = along == 0 ? v : v + step;
        point moved{};
        point movedMapped{};
        if (const long status = surface.Evaluate(su, sv, moved); status != 1000)
            return status;
        if (const long status =
                surface.CorrectForNurbsParameterization(su, sv, movedMapped.x, movedMapped.y);
            status != 1000)
            return status;
        const double inParameters = Distance(mapped, movedMapped);
        if (inParameters > 0.0) {
            const double ratio = Distance(at, moved) / inParameters;
            squares += ratio * ratio;
        }
    }
    speed = std::sqrt(squares);
    return 1000;
}

// The parameter tolerance that keeps a fit of the carried pieces within tolerance, in model
// space, of their image: tolerance over the fastest the surface runs at points along the pieces;
// tolerance itself where the surface cannot be evaluated or does not move.
long ParameterToleranceAlong(const CvNlibSurface& surface, const CvStdVector<curve*>& pieces,
                             double tolerance, double& fit) {
    fit = tolerance;
    if (!surface.CanEvaluate())
        return 1000;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    if (const long status = surface.GetParameterRange(range[0], range[1], range[2], range[3]);
        status != 1000)
        return status;
    double fastest = 0.0;
    for (unsigned i = 0; i < pieces.size(); ++i) {
        double start = 0.0;
        double end = 0.0;
        if (U_curpar(pieces[i], &start, &end) != 0)
            return 1001;
        for (int k = 0; k < kSpeedSamples; ++k) {
            const double t = start + (end - start) * k / (kSpeedSamples - 1);
            point p{};
            if (N_curevn(pieces[i], t, k == 0 ? 2 : 1, &p) != 0)
                return 1001;
            // A point where the surface cannot be evaluated or mapped tells nothing of its
            // speed; the fit itself finds out whether the curve can be carried there.
            double speed = 0.0;
            const long status = NurbsSpeedAt(surface, p.x, p.y, range, speed);
            if (status == 1002)
                return status;
            if (status == 1000)
                fastest = std::fmax(fastest, speed);
        }
    }
    if (fastest > 0.0)
        fit = tolerance / fastest;
    return 1000;
}

// 1005 with a continuing assertion for a surface that cannot map its parameters.
long CheckCorrectable(const CvNlibSurface* surface, unsigned line) {
    return cv_assert2(surface && surface->CanCorrectForNurbsParameterization(),
                      kCollectionSourceFile, line, 1005);
}

} // namespace

long CorrectForNurbsParameterization(const CvNlibSurface* surface, const curve* uv,
                                     double tolerance, stacks* ws, curve*& out) {
    long status = CheckCorrectable(surface, __LINE__);
    if (status != 1000)
        return status;
    double start = 0.0;
    double end = 0.0;
    if (U_curpar(uv, &start, &end) != 0)
        return 1001;
    if (CvTestForIsoCurve(uv, tolerance)) {
        point first{};
        point last{};
        status = MappedPoint(surface, uv, start, 2, first);
        if (status == 1000)
            status = MappedPoint(surface, uv, end, 1, last);
        if (status == 1000)
            status = MakeRawCurve(ws, out);
        if (status != 1000)
            return status;
        return N_igs110(first.x, first.y, 0.0, last.x, last.y, 0.0, out, ws) == 0 ? 1000 : 1001;
    }
    if (nlib_check_curve(uv) != 0)
        return 1001;
    g_correctedSurface = surface;
    g_correctedCurve = uv;
    status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    return N_apppca(CorrectedParameterPointCallback, start, end, 0, 0, 3, 2, nullptr, tolerance,
                    1.0, 0.000001, out, ws) == 0
               ? 1000
               : 1001;
}

namespace {

// The curve uv carried piece by piece; with a model tolerance, the parameter tolerance of the fit
// follows from how fast the surface runs in its NURBS parameters along uv.
long CorrectPieces(const CvNlibSurface* surface, const CvNlibCurve* uv, double tolerance,
                   bool modelTolerance, stacks* ws, CvNlibCurve*& out) {
    long status = CheckCorrectable(surface, __LINE__);
    if (status != 1000)
        return status;
    if (!uv)
        return 1001;
    CvNlibStack scratch;
    CvStdVector<curve*> pieces;
    status = uv->MakeNurbs(scratch(), CvNlibCurveNurbsExactSplit, tolerance, pieces);
    if (status != 1000)
        return status;
    double fitTolerance = tolerance;
    if (modelTolerance &&
        (status = ParameterToleranceAlong(*surface, pieces, tolerance, fitTolerance)) != 1000)
        return status;
    CvStdAutoPtr<CvNlibCompositeCurve> corrected(new CvNlibCompositeCurve);
    if (!corrected.get())
        return ReportCollectionOutOfMemory(__LINE__);
    for (unsigned i = 0; i < pieces.size(); ++i) {
        status = CorrectPiece(surface, pieces[i], fitTolerance, ws, *corrected);
        if (status != 1000)
            return status;
    }
    out = corrected.release();
    return 1000;
}

} // namespace

long CorrectForNurbsParameterization(const CvNlibSurface* surface, const CvNlibCurve* uv,
                                     double tolerance, stacks* ws, CvNlibCurve*& out) {
    return CorrectPieces(surface, uv, tolerance, false, ws, out);
}

long CorrectForNurbsParameterizationWithinModelTolerance(const CvNlibSurface* surface,
                                                         const CvNlibCurve* uv, double tolerance,
                                                         stacks* ws, CvNlibCurve*& out) {
    return CorrectPieces(surface, uv, tolerance, true, ws, out);
}
