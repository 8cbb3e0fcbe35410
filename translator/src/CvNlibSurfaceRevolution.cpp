/*
 * Sweeps a generatrix curve around an axis: u runs along the curve and v is the turning angle in
 * radians. Evaluation takes the curve point relative to the axis point, turns it about the unit
 * axis and adds the axis point back. The NURBS builder takes degrees, so angles are converted on
 * the way to it, and corrected v values come out in degrees too. A circle corrector is built on
 * first use from the stored angles and must be dropped whenever they change, which Create does.
 */
#include "CvNlibSurfaceFromCurves.h"

#include "CvMatrixFunctions.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/builders.h"
#include "nlib/geometry.h"
#include "nlib/points.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;

point Sum(const point& a, const point& b) {
    return CvMakePoint(a.x + b.x, a.y + b.y, a.z + b.z);
}

double Dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// a cos + (1 - cos)(k . a) k + sin (k x a) for the given cosine and sine terms: the image of a
// under a turn about k, and its derivatives when the terms are differentiated.
point Turn(const point& a, const point& k, double c, double along, double s) {
    point across{};
    G_veccro(&k, &a, &across);
    const double ka = Dot(k, a) * along;
    return CvMakeVector(c * a.x + ka * k.x + s * across.x, c * a.y + ka * k.y + s * across.y,
                        c * a.z + ka * k.z + s * across.z);
}

} // namespace

CvNlibSurfaceOfRevolution::~CvNlibSurfaceOfRevolution() {
    m_corrector.reset(nullptr);
    delete m_generatrix;
}

long CvNlibSurfaceOfRevolution::Create(const point& axisPoint, const point& axisDirection,
                                       const CvNlibCurve* generatrix, double start, double end) {
    if (!generatrix)
        return 1001;
    const long status = ReplaceByCopy(generatrix, m_generatrix);
    if (status != 1000)
        return status;
    m_axisPoint = axisPoint;
    m_axisDirection = axisDirection;
    m_start = start;
    m_end = end;
    // Angles within 1e-8 of a full turn starting at zero are snapped to exactly 0 and 2 pi, so
    // rounding in the input leaves no sliver between the first and last positions.
    if (std::fabs(start) < 1e-8 && std::fabs(end - 2.0 * kPi) < 1e-8) {
        m_start = 0.0;
        m_end = 2.0 * kPi;
    }
    // The corrector was built for the previous angles and would give wrong sectors for the new
    // ones.
    m_corrector.reset(nullptr);
    return 1000;
}

long CvNlibSurfaceOfRevolution::Create(const CvNlibCurve* axis, const CvNlibCurve* generatrix,
                                       double start, double end) {
    if (!axis)
        return 1001;
    // Just the end points of the axis curve count; its shape between them is ignored. The
    // direction runs from start to end and keeps that length.
    point p0{};
    point p1{};
    const long status = axis->GetEndPoints(p0, p1);
    if (status != 1000)
        return status;
    return Create(p0, CvMakeVector(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z), generatrix, start, end);
}

// Normalizes a copy, because the stored direction may have any length, while Turn requires a unit
// axis. Returns false if the direction cannot be normalized.
bool CvNlibSurfaceOfRevolution::UnitAxis(point& k) const {
    k = m_axisDirection;
    return G_vecnip(&k) == 0;
}

long CvNlibSurfaceOfRevolution::Transform(const rmatrix* m) {
    // The new axis point and direction wait in locals until the generatrix has been transformed as
    // well, so a failure up to that point leaves the stored axis unchanged. The angles are not
    // touched.
    point moved{};
    if (A_trapoi(&m_axisPoint, m, &moved) != 0)
        return 1001;
    double length = 0.0;
    point direction = m_axisDirection;
    long status = TransformVector(m, direction, length);
    if (status != 1000)
        return status;
    status = m_generatrix->Transform(m);
    if (status != 1000)
        return status;
    m_axisPoint = moved;
    m_axisDirection = direction;
    return 1000;
}

long CvNlibSurfaceOfRevolution::GetTypeString(CvStdString& text) const {
    text = "surface of revolution";
    return text.IsOkay();
}

long CvNlibSurfaceOfRevolution::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibSurfaceOfRevolution* made = new CvNlibSurfaceOfRevolution;
    const long status =
        made ? made->Create(m_axisPoint, m_axisDirection, m_generatrix, m_start, m_end) : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibSurfaceOfRevolution::GetParameterRange(double& umin, double& umax, double& vmin,
                                                  double& vmax) const {
    vmin = m_start;
    vmax = m_end;
    return m_generatrix->GetParameterRange(umin, umax);
}

bool CvNlibSurfaceOfRevolution::CanEvaluate() const {
    return m_generatrix->CanEvaluate();
}

long CvNlibSurfaceOfRevolution::Evaluate(double u, double v, point& p) const {
    point k{};
    if (!UnitAxis(k))
        return 1001;
    point c{};
    const long status = m_generatrix->Evaluate(u, c);
    if (status != 1000)
        return status;
    const point d = CvMakeVector(c.x - m_axisPoint.x, c.y - m_axisPoint.y, c.z - m_axisPoint.z);
    // At v = 0 the terms are 1, 0 and 0, which returns d itself, so the sweep starts measuring
    // from the generatrix as stored.
    const point turned = Turn(d, k, std::cos(v), 1.0 - std::cos(v), std::sin(v));
    p = Sum(m_axisPoint, turned);
    return 1000;
}

bool CvNlibSurfaceOfRevolution::CanEvaluateDeriv() const {
    // The derivative by v is built from the curve point and not from its tangent, so both
    // abilities are needed.
    return m_generatrix->CanEvaluate() && m_generatrix->CanEvaluateDeriv();
}

long CvNlibSurfaceOfRevolution::EvaluateDeriv(double u, double v, point& du, point& dv,
                                              point& duv) const {
    point k{};
    if (!UnitAxis(k))
        return 1001;
    point c{};
    point t{};
    long status = m_generatrix->Evaluate(u, c);
    if (status == 1000)
        status = m_generatrix->EvaluateDeriv(u, t);
    if (status != 1000)
        return status;
    const point d = CvMakeVector(c.x - m_axisPoint.x, c.y - m_axisPoint.y, c.z - m_axisPoint.z);
    const double cs = std::cos(v);
    const double sn = std::sin(v);
    // The tangent t gives the derivative by u. The terms for dv and duv are those of Evaluate
    // differentiated by v: -sin, sin and cos. The axis point is constant and drops out, so it is
    // not added back here.
    du = Turn(t, k, cs, 1.0 - cs, sn);
    dv = Turn(d, k, -sn, sn, cs);
    duv = Turn(t, k, -sn, sn, cs);
    return 1000;
}

bool CvNlibSurfaceOfRevolution::CanCorrectForNurbsParameterization() const {
    // The angular direction has its own corrector, so only the generatrix decides the answer.
    return m_generatrix->NurbsParameterizationCorrect() ||
           m_generatrix->CanCorrectForNurbsParameterization();
}

long CvNlibSurfaceOfRevolution::CorrectForNurbsParameterization(double u, double v, double& nu,
                                                                double& nv) const {
    long status = 1000;
    nu = u;
    if (!m_generatrix->NurbsParameterizationCorrect()) {
        status = cv_assert2(m_generatrix->CanCorrectForNurbsParameterization(), kSurfaceSourceFile,
                            __LINE__, 1005);
        if (status == 1000)
            status = m_generatrix->CorrectForNurbsParameterization(u, nu);
        if (status != 1000)
            return status;
    }
    // Built on the first call and kept for later ones, although the method is const.
    if (!m_corrector.get()) {
        auto* corrector = new CvNurbsCircleParameterizationCorrector(m_start, m_end);
        if (!corrector) {
            iwos_ErrorMessage(1002, kSurfaceSourceFile, __LINE__, nullptr);
            return 1002;
        }
        m_corrector.reset(corrector);
    }
    if (m_corrector->IsOkay() != 1000)
        return 1001;
    unsigned sector = 0;
    double remainder = 0.0;
    double t = 0.0;
    status = m_corrector->FindSectorAndParameter(v, sector, remainder);
    if (status == 1000)
        status = m_corrector->CorrectForNurbsParameterization(remainder, t);
    if (status != 1000)
        return status;
    // Rebuilds the NURBS angle from the sector number and the corrected fraction within it. For a
    // full turn split into four sectors, delta is 90, so sector 1 with t = 0.5 gives 0 + 90 + 45 =
    // 135 degrees.
    const double start = m_start * kDegreesPerRadian;
    const double delta = (m_end * kDegreesPerRadian - start) / m_corrector->GetNumberSectors();
    nv = start + delta * sector + delta * t;
    return 1000;
}

long CvNlibSurfaceOfRevolution::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    // The builder takes the axis as two points, so the second one is the axis point plus the
    // direction.
    const point a2 = Sum(m_axisPoint, m_axisDirection);
    CvNlibStack scratch;
    curve* n = nullptr;
    long status = m_generatrix->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, n);
    if (status != 1000)
        return status;
    const double s = m_start * kDegreesPerRadian;
    double e = m_end * kDegreesPerRadian;
    // For sweeps over half a turn, estimates the width of the remaining gap as an arc at the
    // distance of the generatrix's middle point from the axis. If that is under the tolerance, the
    // surface is closed to a full turn. From 0 to 359.9 degrees at distance 10, the gap is 0.1 *
    // 10 * pi / 180, about 0.0175, so a tolerance of 0.02 closes it.
    if (e - s > 180.0 && m_generatrix->CanEvaluate()) {
        double t0 = 0.0;
        double t1 = 0.0;
        point middle{};
        status = m_generatrix->GetParameterRange(t0, t1);
        if (status == 1000)
            status = m_generatrix->Evaluate((t0 + t1) / 2.0, middle);
        if (status != 1000)
            return status;
        line axis{};
        double distance = 0.0;
        if (G_makln2(&m_axisPoint, &m_axisDirection, &axis) != 0 ||
            G_displn(&middle, &axis, &distance) != 0)
            return 1001;
        if (tolerance > std::fabs((s + 360.0 - e) * distance * kPi / 180.0))
            e = s + 360.0;
    }
    status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    return N_igs120(&m_axisPoint, &a2, n, s, e, out, ws) == 0 ? 1000 : 1001;
}

long CvNlibSurfaceOfRevolution::MakeNurbs(stacks* ws, double tolerance, double uLow, double uHigh,
                                          double vLow, double vHigh, surface*& out) const {
    const point a2 = Sum(m_axisPoint, m_axisDirection);
    CvNlibStack scratch;
    curve* n = nullptr;
    long status =
        m_generatrix->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, uLow, uHigh, tolerance, n);
    if (status == 1000)
        status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    // The requested angles are used exactly as given; this overload does not close small gaps.
    return N_igs120(&m_axisPoint, &a2, n, vLow * kDegreesPerRadian, vHigh * kDegreesPerRadian, out,
                    ws) == 0
               ? 1000
               : 1001;
}
