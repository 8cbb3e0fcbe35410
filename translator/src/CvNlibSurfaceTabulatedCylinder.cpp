/*
 * Describes the surface traced by a directrix curve as it slides along a straight direction. u
 * runs from 0 to 1 over the directrix, whatever the curve's own range, and v counts multiples of
 * the direction vector. The Create methods all end in CreateVector, which stores an owned copy of
 * the curve. Both MakeNurbs forms make a NURBS curve in scratch and leave the surface to
 * MakeNurbsInternal.
 */
#include "CvNlibSurfaceFromCurves.h"

#include "CvMatrixFunctions.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"

#include <algorithm>
#include <cmath>

CvNlibTabulatedCylinder::~CvNlibTabulatedCylinder() {
    delete m_directrix;
}

long CvNlibTabulatedCylinder::CreateVector(const CvNlibCurve* directrix, const point& direction,
                                           double vmin, double vmax) {
    if (!directrix)
        return 1001;
    // The copy comes first because it can fail; direction and bounds are then still the old ones,
    // matching the curve that was kept.
    const long status = ReplaceByCopy(directrix, m_directrix);
    if (status != 1000)
        return status;
    m_direction = direction;
    m_vmin = vmin;
    m_vmax = vmax;
    return 1000;
}

// The direction runs from the start of the directrix to end, so v = 1 carries the start point
// exactly there: from (1, 0, 0) to (1, 0, 5) it is (0, 0, 5).
long CvNlibTabulatedCylinder::CreatePoint(const CvNlibCurve* directrix, const point& end) {
    if (!directrix)
        return 1001;
    point start{};
    point last{};
    const long status = directrix->GetEndPoints(start, last);
    if (status != 1000)
        return status;
    return CreateVector(directrix, CvMakeVector(end.x - start.x, end.y - start.y, end.z - start.z),
                        0.0, 1.0);
}

// Both bounds start at 0. BoundInfinite only widens them, so the range it leaves still contains v
// = 0.
long CvNlibTabulatedCylinder::CreateInfinite(const CvNlibCurve* directrix, const point& direction) {
    return CreateVector(directrix, direction, 0.0, 0.0);
}

long CvNlibTabulatedCylinder::Transform(const rmatrix* m) {
    const long status = m_directrix->Transform(m);
    // The v bounds need no change, because v is measured in lengths of the direction, which is
    // itself transformed.
    return status == 1000 ? TransformVector(m, m_direction) : status;
}

long CvNlibTabulatedCylinder::GetTypeString(CvStdString& text) const {
    text = "tabulated cylinder";
    return text.IsOkay();
}

long CvNlibTabulatedCylinder::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibTabulatedCylinder* made = new CvNlibTabulatedCylinder;
    const long status = made ? made->CreateVector(m_directrix, m_direction, m_vmin, m_vmax) : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibTabulatedCylinder::GetParameterRange(double& umin, double& umax, double& vmin,
                                                double& vmax) const {
    umin = 0.0;
    umax = 1.0;
    vmin = m_vmin;
    vmax = m_vmax;
    return 1000;
}

bool CvNlibTabulatedCylinder::NurbsParameterizationCorrect() const {
    return m_directrix->NurbsParameterizationCorrect();
}

bool CvNlibTabulatedCylinder::CanCorrectForNurbsParameterization() const {
    return m_directrix->CanCorrectForNurbsParameterization();
}

long CvNlibTabulatedCylinder::CorrectForNurbsParameterization(double u, double v, double& nu,
                                                              double& nv) const {
    long status = cv_assert2(m_directrix->CanCorrectForNurbsParameterization(), kSurfaceSourceFile,
                             __LINE__, 1005);
    double t0 = 0.0;
    double t1 = 0.0;
    if (status == 1000)
        status = m_directrix->GetParameterRange(t0, t1);
    double corrected = 0.0;
    // The directrix works in its own range, so u is mapped there and the answer mapped back. With
    // a range of 2 to 6, u = 0.25 asks about 3, and a corrected 3.4 returns as 0.35.
    if (status == 1000)
        status = m_directrix->CorrectForNurbsParameterization(t0 + (t1 - t0) * u, corrected);
    nu = (corrected - t0) / (t1 - t0);
    // The surface is linear along the direction, so v needs no correction.
    nv = v;
    return status;
}

double CvNlibTabulatedCylinder::ProjectionAlongDirection(const point& p0, const point& c) const {
    return (c.x - p0.x) * m_direction.x + (c.y - p0.y) * m_direction.y +
           (c.z - p0.z) * m_direction.z;
}

long CvNlibTabulatedCylinder::BoundInfinite(const minmaxbox* box) {
    minmaxbox own{};
    long status = m_directrix->GetMinMaxBox(own);
    if (status != 1000)
        return status;
    double diagonal = 0.0;
    double size = 0.0;
    G_boxdia(&own, &diagonal);
    G_vecmag(&m_direction, &size);
    // The division below needs a length above zero; written this way, the test also refuses a NaN.
    if (!(size > 0.0))
        return 1001;
    const double margin = diagonal / size;
    point p0{};
    point p1{};
    status = m_directrix->GetEndPoints(p0, p1);
    if (status != 1000)
        return status;
    point corners[8];
    BoxCorners(box, corners);
    for (const point& corner : corners) {
        const double x = ProjectionAlongDirection(p0, corner);
        m_vmin = std::min(m_vmin, x - margin);
        m_vmax = std::max(m_vmax, x + margin);
    }
    return 1000;
}

// Makes the surface between v = va and v = vb from the curve n, which may be moved in place, so
// callers pass a scratch curve and not the directrix itself.
long CvNlibTabulatedCylinder::MakeNurbsInternal(stacks* ws, stacks* scratch, curve* n, double va,
                                                double vb, surface*& out) const {
    double t0 = 0.0;
    double t1 = 0.0;
    point s0{};
    if (U_curpar(n, &t0, &t1) != 0 || N_curevn(n, t0, 2, &s0) != 0)
        return 1001;
    // The end point is taken from the start of the curve before any shift. With the start at the
    // origin, direction (0, 0, 10), va = 0.5 and vb = 2, the curve moves to height 5 and e stays
    // at height 20.
    const point e = CvMakePoint(s0.x + vb * m_direction.x, s0.y + vb * m_direction.y,
                                s0.z + vb * m_direction.z);
    // A start within 1e-6 of v = 0 is treated as 0 and the curve is left where it is.
    if (std::fabs(va) > 1e-6) {
        rmatrix shift{};
        M_inirma(&shift);
        const point to = CvMakePoint(s0.x + va * m_direction.x, s0.y + va * m_direction.y,
                                     s0.z + va * m_direction.z);
        if (G_tratrl(&s0, &to, &shift, scratch) != 0)
            return 1001;
        N_curtra(n, &shift);
    }
    const long status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_igs122(n, &e, out, ws) != 0)
        return 1001;
    // Resets the knots so that u runs from 0 to 1 and v from va to vb, matching the parameters
    // this class reports.
    U_surkts(out, 0.0, 1.0, va, vb, 3);
    return 1000;
}

long CvNlibTabulatedCylinder::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    // Without finite bounds there is no end to build to, so the caller has to bound the surface
    // first or use the overload that takes a range.
    if (IsInfinite())
        return 2326;
    CvNlibStack scratch;
    curve* n = nullptr;
    const long status =
        m_directrix->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, n);
    if (status != 1000)
        return status;
    return MakeNurbsInternal(ws, scratch(), n, m_vmin, m_vmax, out);
}

long CvNlibTabulatedCylinder::MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh,
                                        double vLow, double vHigh, surface*& out) const {
    double t0 = 0.0;
    double t1 = 0.0;
    long status = m_directrix->GetParameterRange(t0, t1);
    if (status != 1000)
        return status;
    CvNlibStack scratch;
    curve* n = nullptr;
    // The u bounds are fractions of the directrix: over a range of 2 to 6, uLow = 0.25 and uHigh =
    // 0.5 select 3 to 4. The v bounds come from the caller, so m_vmin and m_vmax play no part.
    status = m_directrix->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, t0 + (t1 - t0) * uLow,
                                          t0 + (t1 - t0) * uHigh, tolerance, n);
    if (status != 1000)
        return status;
    return MakeNurbsInternal(ws, scratch(), n, vLow, vHigh, out);
}
