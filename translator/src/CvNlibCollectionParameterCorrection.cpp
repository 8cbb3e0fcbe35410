#include "CvNlibCollectionParameterCorrection.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"

namespace {

// What the approximation's point function evaluates: the piece being corrected and its surface.
const CvNlibSurface* g_correctedSurface = nullptr;
const curve* g_correctedCurve = nullptr;

// The point of the kept curve at t, mapped into the NURBS parameters of the kept surface.
long EvaluateCorrectedParameterPoint(double t, point& p) {
    point uv{};
    if (N_curevn(g_correctedCurve, t, 2, &uv) != 0)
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
        curve* piece = nullptr;
        status = CorrectForNurbsParameterization(surface, pieces[i], tolerance, ws, piece);
        if (status != 1000)
            return status;
        CvNlibCURVE* wrapped = new CvNlibCURVE(piece, ws);
        if (!wrapped)
            return ReportCollectionOutOfMemory(__LINE__);
        status = corrected->AddCurve(wrapped);
        if (status != 1000)
            return status;
    }
    out = corrected.release();
    return 1000;
}
