#include "SxSurfacePoints.h"

#include "CvNlibCurve.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceWrappers.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"
#include "nlib/points.h"

#include <algorithm>
#include <cmath>

namespace {

// The step of the central differences where a surface gives no derivatives of its own, as a
// share of its parameter range: long enough that rounding in points far from the origin does
// not swamp a small surface's derivatives, short enough to follow its curvature.
constexpr double kDifferenceShare = 1e-5;
// How closely a NURBS form made here follows the surface.
constexpr double kFormTolerance = 1e-7;
// How far the corners of a flat patch may be from a parallelogram, as a share of its sides, for
// the patch to be an affine map of its parameters.
constexpr double kParallelogramShare = 1e-13;

point Difference(const point& a, const point& b, double h) {
    return {(a.x - b.x) / h, (a.y - b.y) / h, (a.z - b.z) / h};
}

point Cross(const point& a, const point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// a turned about the unit vector k by the angle whose cosine and sine are c and s.
point Turned(const point& a, const point& k, double c, double s) {
    const point across = Cross(k, a);
    const double along = (k.x * a.x + k.y * a.y + k.z * a.z) * (1.0 - c);
    return {c * a.x + along * k.x + s * across.x, c * a.y + along * k.y + s * across.y,
            c * a.z + along * k.z + s * across.z};
}

// Whether record is of degree 1 both ways over one span, its weights equal and its corners a
// parallelogram.
bool IsParallelogramPatch(const surface& record) {
    if (record.degreeU != 1 || record.degreeV != 1 || record.maxPointU != 1 ||
        record.maxPointV != 1)
        return false;
    const hpoint& p00 = record.net[0][0];
    const hpoint& p01 = record.net[0][1];
    const hpoint& p10 = record.net[1][0];
    const hpoint& p11 = record.net[1][1];
    if (p00.w != p01.w || p00.w != p10.w || p00.w != p11.w)
        return false;
    const point twist{p00.x + p11.x - p01.x - p10.x, p00.y + p11.y - p01.y - p10.y,
                      p00.z + p11.z - p01.z - p10.z};
    const double sides = std::hypot(p10.x - p00.x, p10.y - p00.y, p10.z - p00.z) +
                         std::hypot(p01.x - p00.x, p01.y - p00.y, p01.z - p00.z);
    return std::hypot(twist.x, twist.y, twist.z) <= kParallelogramShare * sides;
}

} // namespace

SxSurfacePoints::~SxSurfacePoints() = default;

long SxSurfacePoints::Set(const CvNlibSurface& s) {
    m_surface = &s;
    m_nurbs = nullptr;
    m_mapped = false;
    m_affine = s.GetMinorType() == CvNlibSurfaceMinorPlane;
    m_base.reset();
    m_generatrix = nullptr;
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    if (s.GetParameterRange(umin, umax, vmin, vmax) != 1000)
        return 1001;
    m_steps[0] = umax > umin ? kDifferenceShare * (umax - umin) : kDifferenceShare;
    m_steps[1] = vmax > vmin ? kDifferenceShare * (vmax - vmin) : kDifferenceShare;
    const surface* record = nullptr;
    surface* form = nullptr;
    switch (s.GetMinorType()) {
    case CvNlibSurfaceMinorNurbs:
        record = static_cast<const CvNlibSURFACE&>(s).GetSurface();
        break;
    case CvNlibSurfaceMinorOffset: {
        const CvNlibSurface* base = static_cast<const CvNlibOffsetSurface&>(s).GetBaseSurface();
        if (!base)
            return 1001;
        m_base = std::make_unique<SxSurfacePoints>();
        return m_base->Set(*base);
    }
    case CvNlibSurfaceMinorRevolution: {
        // Without derivatives of its own, a point and its derivatives would take five of its
        // points, each turned by its own angle: three of the generatrix's turned by the one
        // angle give them, the derivative along the angle exactly.
        const auto& turned = static_cast<const CvNlibSurfaceOfRevolution&>(s);
        const CvNlibCurve* generatrix = turned.GetGeneratrix();
        m_axis = turned.GetAxisDirection();
        const double length =
            std::sqrt(m_axis.x * m_axis.x + m_axis.y * m_axis.y + m_axis.z * m_axis.z);
        if (s.CanEvaluateDeriv() || !generatrix || !generatrix->CanEvaluate() || !(length > 0.0))
            return s.CanEvaluate() ? 1000 : 1001;
        m_axis = {m_axis.x / length, m_axis.y / length, m_axis.z / length};
        m_axisPoint = turned.GetAxisPoint();
        m_generatrix = generatrix;
        return 1000;
    }
    default:
        if (s.CanEvaluate())
            return 1000;
        // Kinds made of curves that cannot evaluate themselves have a NURBS form whose
        // parameters map to theirs.
        m_mapped = !s.NurbsParameterizationCorrect();
        if (m_mapped && !s.CanCorrectForNurbsParameterization())
            return 1001;
        if (s.MakeNurbs(m_workspace(), kFormTolerance, form) != 1000)
            return 1001;
        record = form;
        break;
    }
    if (!record || nlib_check_surface(record) != 0 ||
        U_surpar(record, &m_range[0], &m_range[1], &m_range[2], &m_range[3]) != 0)
        return 1001;
    m_nurbs = record;
    m_affine = !m_mapped && IsParallelogramPatch(*record);
    return 1000;
}

long SxSurfacePoints::Point(double u, double v, point& p, point& du, point& dv) const {
    if (m_nurbs && !m_mapped) {
        const double nu = std::clamp(u, m_range[0], m_range[1]);
        const double nv = std::clamp(v, m_range[2], m_range[3]);
        // ders: S, Sv, Su, Suv.
        point ders[4];
        if (nlib_verified_surder_to(m_nurbs, nu, nv, nu < m_range[1] ? 2 : 1,
                                    nv < m_range[3] ? 2 : 1, 1, 1, 1, ders) != 0)
            return 1001;
        p = ders[0];
        dv = ders[1];
        du = ders[2];
        return 1000;
    }
    if (m_generatrix) {
        point derivs[2];
        const long status = TurnedPoint(u, v, p, derivs);
        du = derivs[0];
        dv = derivs[1];
        return status;
    }
    if (!m_nurbs && !m_base && m_surface->CanEvaluateDeriv()) {
        const long status = m_surface->Evaluate(u, v, p);
        point duv{};
        return status == 1000 ? m_surface->EvaluateDeriv(u, v, du, dv, duv) : status;
    }
    return Differences(u, v, p, du, dv);
}

long SxSurfacePoints::Point(double u, double v, point& p) const {
    if (m_base)
        return OffsetPoint(u, v, p);
    if (m_generatrix)
        return TurnedPoint(u, v, p, nullptr);
    if (!m_nurbs)
        return m_surface->Evaluate(u, v, p);
    double nu = u;
    double nv = v;
    if (m_mapped && m_surface->CorrectForNurbsParameterization(u, v, nu, nv) != 1000)
        return 1001;
    nu = std::clamp(nu, m_range[0], m_range[1]);
    nv = std::clamp(nv, m_range[2], m_range[3]);
    return nlib_verified_surder_to(m_nurbs, nu, nv, nu < m_range[1] ? 2 : 1,
                                   nv < m_range[3] ? 2 : 1, 0, 0, 0, &p) == 0
               ? 1000
               : 1001;
}

long SxSurfacePoints::Tangents(bool uFixed, double t, const double* others, int count,
                               point* ders) const {
    if (!m_nurbs || m_mapped) {
        for (int n = 0; n < count; ++n) {
            const double u = uFixed ? t : others[n];
            const double v = uFixed ? others[n] : t;
            if (Point(u, v, ders[3 * n], ders[3 * n + 1], ders[3 * n + 2]) != 1000)
                return 1001;
        }
        return 1000;
    }
    // Points just outside the rectangle are taken on its side, as Point takes them.
    const double* fixedRange = uFixed ? m_range : m_range + 2;
    const double* otherRange = uFixed ? m_range + 2 : m_range;
    constexpr int kChunk = 8;
    double inside[kChunk];
    for (int first = 0; first < count; first += kChunk) {
        const int chunk = std::min(kChunk, count - first);
        for (int n = 0; n < chunk; ++n)
            inside[n] = std::clamp(others[first + n], otherRange[0], otherRange[1]);
        long failed = 0;
        if (nlib_verified_surface_tangents(m_nurbs, uFixed ? 0 : 1,
                                           std::clamp(t, fixedRange[0], fixedRange[1]), inside,
                                           chunk, ders + 3 * first, &failed) != 0)
            return 1001;
    }
    return 1000;
}

long SxSurfacePoints::Differences(double u, double v, point& p, point& du, point& dv) const {
    point pu[2]{}, pv[2]{};
    long status = Point(u, v, p);
    for (int side = 0; side < 2 && status == 1000; ++side) {
        const double sign = side == 0 ? -1.0 : 1.0;
        status = Point(u + sign * m_steps[0], v, pu[side]);
        if (status == 1000)
            status = Point(u, v + sign * m_steps[1], pv[side]);
    }
    du = Difference(pu[1], pu[0], 2 * m_steps[0]);
    dv = Difference(pv[1], pv[0], 2 * m_steps[1]);
    return status;
}

// The base's point moved by the distance along its unit normal (the cross product of its
// derivatives), then by the transformations the offset surface collected.
long SxSurfacePoints::OffsetPoint(double u, double v, point& p) const {
    const auto& offset = static_cast<const CvNlibOffsetSurface&>(*m_surface);
    point du{}, dv{};
    if (m_base->Point(u, v, p, du, dv) != 1000)
        return 1001;
    point n{};
    double length = 0.0;
    if (G_veccro(&du, &dv, &n) != 0 || G_vecmag(&n, &length) != 0 || !(length > 0.0))
        return 1001;
    const double d = offset.GetOffsetDistance() / length;
    p = {p.x + d * n.x, p.y + d * n.y, p.z + d * n.z};
    const rmatrix& transform = offset.GetTransform();
    if (M_isrman(&transform) != 0)
        return 1000;
    const point moved = p;
    return A_trapoi(&moved, &transform, &p) == 0 ? 1000 : 1001;
}

long SxSurfacePoints::TurnedPoint(double u, double v, point& p, point* derivs) const {
    point c{};
    if (m_generatrix->Evaluate(u, c) != 1000)
        return 1001;
    const double cs = std::cos(v);
    const double sn = std::sin(v);
    const point d =
        Turned({c.x - m_axisPoint.x, c.y - m_axisPoint.y, c.z - m_axisPoint.z}, m_axis, cs, sn);
    p = {m_axisPoint.x + d.x, m_axisPoint.y + d.y, m_axisPoint.z + d.z};
    if (!derivs)
        return 1000;
    point ends[2]{};
    if (m_generatrix->Evaluate(u - m_steps[0], ends[0]) != 1000 ||
        m_generatrix->Evaluate(u + m_steps[0], ends[1]) != 1000)
        return 1001;
    derivs[0] = Turned(Difference(ends[1], ends[0], 2 * m_steps[0]), m_axis, cs, sn);
    derivs[1] = Cross(m_axis, d);
    return 1000;
}

void SxSurfacePoints::Knots(std::vector<double>& us, std::vector<double>& vs) const {
    us.clear();
    vs.clear();
    long lastU = 0, lastV = 0;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    if (!m_nurbs || m_mapped ||
        U_surknt(const_cast<surface*>(m_nurbs), &lastU, &lastV, &knotsU, &knotsV) != 0)
        return;
    const auto inner = [](const double* knots, long last, double low, double high,
                          std::vector<double>& out) {
        for (long i = 0; i <= last; ++i) {
            if (knots[i] > low && knots[i] < high && (out.empty() || knots[i] > out.back()))
                out.push_back(knots[i]);
        }
    };
    inner(knotsU, lastU, m_range[0], m_range[1], us);
    inner(knotsV, lastV, m_range[2], m_range[3], vs);
}

long SxSurfacePoints::IsClosed(bool& closedU, bool& closedV) const {
    return m_base ? m_base->IsClosed(closedU, closedV) : m_surface->IsClosed(closedU, closedV);
}

long SxSurfacePoints::FindPoles(double tolerance, bool (&poles)[4]) const {
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    if (m_surface->GetParameterRange(umin, umax, vmin, vmax) != 1000)
        return 1001;
    const double um = 0.5 * (umin + umax);
    const double vm = 0.5 * (vmin + vmax);
    // Each side's corner against the side's middle.
    const double sides[4][4] = {{umin, vmin, umin, vm},
                                {umax, vmin, umax, vm},
                                {umin, vmin, um, vmin},
                                {umin, vmax, um, vmax}};
    for (int i = 0; i < 4; ++i) {
        point a{}, b{};
        if (Point(sides[i][0], sides[i][1], a) != 1000 ||
            Point(sides[i][2], sides[i][3], b) != 1000)
            return 1001;
        const point d{a.x - b.x, a.y - b.y, a.z - b.z};
        poles[i] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < tolerance;
    }
    return 1000;
}
