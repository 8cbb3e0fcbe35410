#include "CvNlibCollectionParameterCorrection.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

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

// The parameters inside uv's range at which a knot repeats degree times or more: the curve may
// keep its direction there and still change its speed, and a mapped curve fitted across such a
// knot stays off it by a share of that change however finely it is cut.
long JointKnots(curve* uv, CvStdVector<double>& joints) {
    short degree = 0;
    long last = 0;
    double* knots = nullptr;
    if (U_curdeg(uv, &degree) != 0 || U_curknp(uv, &last, &knots) != 0)
        return 1001;
    const long end = last - degree;
    for (long i = degree + 1; i < end;) {
        long repeat = 1;
        while (i + repeat < end && knots[i + repeat] == knots[i])
            ++repeat;
        if (repeat >= degree && knots[i] > knots[degree] && knots[i] < knots[end])
            joints.push_back(knots[i]);
        i += repeat;
    }
    return joints.IsOkay();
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
    if (const long status = JointKnots(uv, cuts); status != 1000)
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

long CorrectForNurbsParameterization(const CvNlibSurface* surface, const CvNlibCurve* uv,
                                     double tolerance, stacks* ws, CvNlibCurve*& out) {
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
    CvStdAutoPtr<CvNlibCompositeCurve> corrected(new CvNlibCompositeCurve);
    if (!corrected.get())
        return ReportCollectionOutOfMemory(__LINE__);
    for (unsigned i = 0; i < pieces.size(); ++i) {
        status = CorrectPiece(surface, pieces[i], tolerance, ws, *corrected);
        if (status != 1000)
            return status;
    }
    out = corrected.release();
    return 1000;
}
