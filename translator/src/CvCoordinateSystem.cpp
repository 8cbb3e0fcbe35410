/*
 * Keeps a frame of an origin and three axes, and converts points between it and global
 * coordinates. The setters store the axes, normalize them and test that they form a right-handed
 * system. Local to global adds up multiples of the axes; global to local uses a matrix built on
 * first need and kept with its error bounds. A converted point is mapped back and compared with
 * the original unless those bounds show that it must pass. Methods that alter the origin or axes
 * call AxesChanged first, because the kept matrix depends on them.
 */
#include "CvCoordinateSystem.h"

#include "CvCommon.h"
#include "CvMatrixFunctions.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"
#include "nlib/points.h"
#include "nlib/workspace.h"

#include <cmath>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvCoordinateSystem";
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Two vectors have the same sense when, at the first coordinate where both are clearly non-zero,
// they have the same sign.
bool SameSense(const point& a, const point& b) {
    const double pairs[3][2] = {{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
    for (const auto& pair : pairs) {
        // A coordinate near zero is skipped because its sign may be mere rounding. (0, 0, 2) and
        // (0, 0, 0.5) are decided by z alone; (1, 0, 0) and (0, 1, 0) share no usable coordinate
        // and count as different.
        if (std::fabs(pair[0]) > 1e-8 && std::fabs(pair[1]) > 1e-8)
            return pair[0] * pair[1] > 0.0;
    }
    return false;
}

// The limit is absolute, so it measures an angle, about 1e-6 radians off a right angle, only for
// unit vectors.
bool Perpendicular(const point& a, const point& b) {
    double dot = 0.0;
    G_vecdot(&a, &b, &dot);
    return std::fabs(dot) <= 1e-6;
}

double SumOfMagnitudes(const point& p) {
    return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z);
}

// The scale of a point's coordinates, for tolerances relative to it.
double Size(const point& p) {
    // The added 1 keeps the tolerances above zero at the origin. For (3, 4, 0) the size is 8, so
    // the round trip may miss by 8e-6.
    return SumOfMagnitudes(p) + 1.0;
}

double Component(const point& p, int i) {
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}

// The tolerances of the checks on each converted point: mapping back must come within
// kRoundTripTolerance * Size(p) of p, and a projection within kProjectionTolerance * Size(p).
constexpr double kRoundTripTolerance = 1e-6;
constexpr double kProjectionTolerance = 1e-8;
// A point skips the checks when its error bound is below this share of the tolerances.
constexpr double kSureShare = 0.1;
// Bounds the rounding of the conversion, the way back and the checks' own arithmetic, per unit of
// the magnitudes involved: a few thousand times the double precision.
constexpr double kRoundingPerUnit = 1e-12;

const CvCoordinateSystem& StandardGlobalSystem() {
    static const CvCoordinateSystem global = [] {
        CvCoordinateSystem system;
        system.SetStandardGlobalSystem();
        return system;
    }();
    return global;
}

} // namespace

// Takes the points by value, so a caller may pass this system's own axes in another order without
// one being overwritten before it is read.
void CvCoordinateSystem::Assign(point origin, point x, point y, point z) {
    AxesChanged();
    m_origin = origin;
    m_xAxis = x;
    m_yAxis = y;
    m_zAxis = z;
}

// Needs three perpendicular axes with X × Y on the side of Z. X (1, 0, 0), Y (0, 1, 0), Z (0, 0,
// -1) is refused as left-handed.
bool CvCoordinateSystem::AxesMakeSystem() const {
    if (!Perpendicular(m_xAxis, m_yAxis) || !Perpendicular(m_xAxis, m_zAxis) ||
        !Perpendicular(m_yAxis, m_zAxis))
        return false;
    point cross{};
    G_veccro(&m_xAxis, &m_yAxis, &cross);
    return SameSense(cross, m_zAxis);
}

long CvCoordinateSystem::SetStandardSystem(const point& origin) {
    Assign(origin, CvMakeVector(1, 0, 0), CvMakeVector(0, 1, 0), CvMakeVector(0, 0, 1));
    return 1000;
}

long CvCoordinateSystem::SetStandardGlobalSystem() {
    return SetStandardSystem(CvMakePoint(0, 0, 0));
}

// The axes may have any length, since the stored copies are normalized. They are stored before
// they are tested, so after a 1001 the system holds the refused axes and not its former ones.
long CvCoordinateSystem::SetSystem(const point& origin, const point& x, const point& y,
                                   const point& z) {
    Assign(origin, x, y, z);
    if (G_vecnip(&m_xAxis) != 0 || G_vecnip(&m_yAxis) != 0 || G_vecnip(&m_zAxis) != 0)
        return 1001;
    return AxesMakeSystem() ? 1000 : 1001;
}

// Z is X × Y, which makes the system right-handed, but X and Y must already be perpendicular;
// SetSystemTolerantly is the variant that corrects Y.
long CvCoordinateSystem::SetSystem(const point& origin, const point& x, const point& y) {
    point z{};
    G_veccro(&x, &y, &z);
    return SetSystem(origin, x, y, z);
}

// The normal becomes Z and the reference X, so the reference must be perpendicular to the normal.
// Normal (0, 0, 1) with reference (1, 0, 0) gives Y (0, 1, 0).
long CvCoordinateSystem::SetSystemNormal(const point& origin, const point& normal,
                                         const point& reference) {
    point y{};
    G_veccro(&normal, &reference, &y);
    return SetSystem(origin, reference, y, normal);
}

long CvCoordinateSystem::SetSystemNormal(const point& origin, const point& normal) {
    point helper{};
    // Picks a helper that cannot be parallel to the normal: a normal with an x part is not along
    // Y, and one without lies in the YZ plane, square to X. For (0, 0, 5) the helper is X, which
    // leads to the axes (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
    if (std::fabs(normal.x) > 1e-10)
        helper = CvMakeVector(0, 1, 0);
    else if (std::fabs(normal.y) > 1e-10 || std::fabs(normal.z) > 1e-10)
        helper = CvMakeVector(1, 0, 0);
    else
        return 1001;
    point x{};
    point y{};
    G_veccro(&normal, &helper, &x);
    G_veccro(&normal, &x, &y);
    if (G_vecnip(&x) != 0 || G_vecnip(&y) != 0)
        return 1001;
    point cross{};
    G_veccro(&x, &y, &cross);
    if (!SameSense(cross, normal))
        y = CvMakeVector(-y.x, -y.y, -y.z);
    return SetSystem(origin, x, y, normal);
}

// X keeps its direction and Y gives way. With X (1, 0, 0) and Y (1, 1, 0) the dot product is 1, Z
// becomes (0, 0, 1) and Y is replaced by Z × X = (0, 1, 0). Z stays valid because the new Y lies
// in the same plane.
long CvCoordinateSystem::SetSystemTolerantly(const point& origin, const point& x, const point& y) {
    Assign(origin, x, y, point{});
    G_veccro(&m_xAxis, &m_yAxis, &m_zAxis);
    double dot = 0.0;
    G_vecdot(&m_xAxis, &m_yAxis, &dot);
    if (std::fabs(dot) > 1e-8) {
        // Y is replaced by the direction in the plane of X and Y that is perpendicular to X.
        G_veccro(&m_zAxis, &m_xAxis, &m_yAxis);
        if (G_vecnip(&m_yAxis) != 0)
            return 1001;
        G_vecdot(&m_xAxis, &m_yAxis, &dot);
        if (std::fabs(dot) > 1e-8)
            return 1001;
    }
    if (G_vecnip(&m_xAxis) != 0 || G_vecnip(&m_yAxis) != 0 || G_vecnip(&m_zAxis) != 0)
        return 1001;
    return AxesMakeSystem() ? 1000 : 1001;
}

// Negating two axes is a half turn about X and keeps the system right-handed; negating just one
// would mirror it.
long CvCoordinateSystem::FlipSystem() {
    AxesChanged();
    m_yAxis = CvMakeVector(-m_yAxis.x, -m_yAxis.y, -m_yAxis.z);
    m_zAxis = CvMakeVector(-m_zAxis.x, -m_zAxis.y, -m_zAxis.z);
    return 1000;
}

// Moves the origin as a point and the axes as vectors, with one scale factor for each axis. A
// failure after the origin has moved leaves the system partly transformed, so a caller that needs
// the old one keeps a copy.
long CvCoordinateSystem::Transform(const rmatrix* m, double& sx, double& sy, double& sz) {
    AxesChanged();
    point origin{};
    if (A_trapoi(&m_origin, m, &origin) != 0)
        return 1001;
    m_origin = origin;
    if (TransformVector(m, m_xAxis, sx) != 1000 || TransformVector(m, m_yAxis, sy) != 1000 ||
        TransformVector(m, m_zAxis, sz) != 1000)
        return 1001;
    if (AxesMakeSystem())
        return 1000;
    // A matrix that shears or mirrors: rebuild Z and Y from the moved X and Y.
    G_veccro(&m_xAxis, &m_yAxis, &m_zAxis);
    // X wins over Y, and the moved Z is given up. The mirror z to -z turns Z into (0, 0, -1); the
    // rebuilt Z is (0, 0, 1) again and the result is 1000. The scale factors still describe the
    // axes as the matrix moved them.
    if (G_vecnip(&m_zAxis) != 0)
        return 1001;
    G_veccro(&m_zAxis, &m_xAxis, &m_yAxis);
    if (G_vecnip(&m_yAxis) != 0)
        return 1001;
    return AxesMakeSystem() ? 1000 : 1001;
}

long CvCoordinateSystem::Transform(const rmatrix* m, double& s) {
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    const long status = Transform(m, sx, sy, sz);
    if (status != 1000)
        return status;
    // Set before the comparison, so the caller gets the X factor even when the scales differ and
    // the result is 1001. The system stays transformed in that case too.
    s = sx;
    return std::fabs(sx - sy) <= 1e-4 && std::fabs(sx - sz) <= 1e-4 ? 1000 : 1001;
}

// Accepts only matrices that keep lengths along the axes to within 1e-6. The test comes after the
// move, so a 1001 for a scaling matrix does not undo it.
long CvCoordinateSystem::Transform(const rmatrix* m) {
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    const long status = Transform(m, sx, sy, sz);
    if (status != 1000)
        return status;
    const bool rigid =
        std::fabs(sx - 1.0) <= 1e-6 && std::fabs(sy - 1.0) <= 1e-6 && std::fabs(sz - 1.0) <= 1e-6;
    return rigid ? 1000 : 1001;
}

// Gives start + u X + v Y + w Z. With the standard axes and origin (10, 0, 0), local (1, 2, 3)
// becomes the point (11, 2, 3); as a vector it starts from zero and stays (1, 2, 3).
void CvCoordinateSystem::Combine(const point& start, double u, double v, double w,
                                 point& out) const {
    A_cirpoi(&start, &m_xAxis, &m_yAxis, u, v, &out);
    A_compoi(&out, 1.0, &m_zAxis, w, &out);
}

void CvCoordinateSystem::LocalToGlobal(double u, double v, double w, point& out) const {
    Combine(m_origin, u, v, w, out);
}

void CvCoordinateSystem::LocalVectorToGlobal(double u, double v, double w, point& out) const {
    Combine(CvMakeVector(0, 0, 0), u, v, w, out);
}

long CvCoordinateSystem::MakeTransform(stacks* ws, const CvCoordinateSystem& from,
                                       const CvCoordinateSystem& to, rmatrix*& out) {
    // The threes are the highest row and column index, so this is a 4 by 4 matrix. It is taken
    // from ws and must not be used once that workspace is gone.
    out = S_getrma(3, 3, 0, 4, ws);
    if (!out) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    M_inirma(out);
    if (G_traort(&from.m_origin, &from.m_xAxis, &from.m_yAxis, &from.m_zAxis, &to.m_origin,
                 &to.m_xAxis, &to.m_yAxis, &to.m_zAxis, out, ws) != 0)
        return 1001;
    return 1000;
}

long CvCoordinateSystem::MakeTransformTo(stacks* ws, const CvCoordinateSystem& other,
                                         rmatrix*& out) const {
    return MakeTransform(ws, *this, other, out);
}

long CvCoordinateSystem::MakeTransformFrom(stacks* ws, const CvCoordinateSystem& other,
                                           rmatrix*& out) const {
    return MakeTransform(ws, other, *this, out);
}

// Carrying this frame onto the standard one is what turns global coordinates into local ones: with
// origin (10, 0, 0) and standard axes, (10, 0, 0) goes to zero and (11, 2, 3) to (1, 2, 3).
long CvCoordinateSystem::GlobalToLocalTransform(stacks* ws, rmatrix*& out) const {
    return MakeTransformTo(ws, StandardGlobalSystem(), out);
}

long CvCoordinateSystem::LocalToGlobalTransform(stacks* ws, rmatrix*& out) const {
    return MakeTransformFrom(ws, StandardGlobalSystem(), out);
}

long CvCoordinateSystem::GlobalToLocal(const point& p, double& u, double& v, double& w) const {
    point local{};
    const long status = GlobalToLocal(std::span(&p, 1), std::span(&local, 1));
    // 1005: converted, but mapping back missed p; the coordinates are still given.
    if (status == 1000 || status == 1005) {
        u = local.x;
        v = local.y;
        w = local.z;
    }
    return status;
}

long CvCoordinateSystem::GlobalToLocal(std::span<const point> points,
                                       std::span<point> local) const {
    return ConvertEach(points, local, false);
}

long CvCoordinateSystem::PrepareToLocal() const {
    // Zero means not yet tried. Any other value is the kept outcome, a failed build included, so
    // unusable axes are not tried again on each call.
    if (m_toLocalStatus != 0)
        return m_toLocalStatus;
    CvNlibStack scratch;
    rmatrix* built = nullptr;
    const long status = GlobalToLocalTransform(scratch(), built);
    // Running out of memory says nothing about the axes, so it is not kept and the next call tries
    // again.
    if (status == 1002)
        return status;
    if (status == 1000) {
        // Copied because the built matrix lives in the scratch workspace, which ends with this
        // function.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m_toLocal[i][j] = built->row[i][j];
        ConversionSlack();
    }
    m_toLocalStatus = status;
    return status;
}

void CvCoordinateSystem::ConversionSlack() const {
    // With the axes as the columns of A and the kept linear part L, a point p becomes
    // c = L (p - origin) and maps back to origin + A c = p + (A L - I)(p - origin). Its
    // projection origin + A diag(1, 1, 0) c differs from p - ((p - origin) . Z) Z by
    // ((A L - I) - Z (L2 - Z))(p - origin), L2 being the third row of L. Sums of magnitudes bound
    // the norms, and carry a value that is not a number into the bounds, which then hold for no
    // point.
    const point* axes[3] = {&m_xAxis, &m_yAxis, &m_zAxis};
    double inverseError = 0.0;
    double heightError = 0.0;
    double linearSize = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double product = 0.0;
            for (int k = 0; k < 3; ++k)
                product += Component(*axes[k], i) * m_toLocal[k][j];
            inverseError += std::fabs(product - (i == j ? 1.0 : 0.0));
            linearSize += std::fabs(m_toLocal[i][j]);
        }
        heightError += std::fabs(m_toLocal[2][i] - Component(m_zAxis, i));
    }
    m_roundTripSlack = inverseError;
    // The factor 2 covers the sum of magnitudes of the unit vector Z, which is at most the square
    // root of 3, about 1.73.
    m_projectionSlack = inverseError + 2.0 * heightError;
    m_roundingSlack = kRoundingPerUnit * (1.0 + linearSize);
}

// Compares the worst possible error with a tenth of each tolerance. For standard axes at the
// origin and p = (100, 0, 0), linearSize is 3, so the rounding term is 4e-12 × 100 = 4e-10, far
// below the limits 1.01e-5 and 1.01e-7, and the point skips the checks.
bool CvCoordinateSystem::SurelyConverts(const point& p, bool projecting) const {
    const double offset =
        std::fabs(p.x - m_origin.x) + std::fabs(p.y - m_origin.y) + std::fabs(p.z - m_origin.z);
    const double rounding = m_roundingSlack * (SumOfMagnitudes(p) + SumOfMagnitudes(m_origin));
    const double size = Size(p);
    // Written as a negated less-than so that a bound that is not a number fails it and the point
    // gets the full checks.
    if (!(m_roundTripSlack * offset + rounding < kSureShare * kRoundTripTolerance * size))
        return false;
    return !projecting ||
           m_projectionSlack * offset + rounding < kSureShare * kProjectionTolerance * size;
}

// Both public span conversions end here; local needs room for as many points as are given. Work
// stops at the first point that fails, and the entries after it stay untouched.
long CvCoordinateSystem::ConvertEach(std::span<const point> points, std::span<point> local,
                                     bool projecting) const {
    const long status = PrepareToLocal();
    if (status != 1000)
        return status;
    double* rows[4] = {m_toLocal[0], m_toLocal[1], m_toLocal[2], m_toLocal[3]};
    const rmatrix matrix{3, 3, rows};
    const rmatrix* toLocal = &matrix;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const point& p = points[i];
        point converted{};
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
            // The kept matrix is affine (last row 0 0 0 1), so a finite point's image needs no
            // division by its weight; each sum runs in A_trapoi's order, to the same bits.
            double image[3];
            for (int row = 0; row < 3; ++row) {
                const double* m = m_toLocal[row];
                image[row] = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
            }
            converted = point{image[0], image[1], image[2]};
        } else if (A_trapoi(&p, toLocal, &converted) != 0) {
            return 1001;
        }
        // Stored before the checks, so a 1005 still delivers this point's coordinates. The spans
        // must not overlap, because p refers into points and is read again below.
        local[i] = converted;
        if (SurelyConverts(p, projecting))
            continue;
        point back{};
        LocalToGlobal(converted.x, converted.y, converted.z, back);
        long checked = cv_assert2(Distance(back, p) < kRoundTripTolerance * Size(p), kSourceFile,
                                  __LINE__, 1005);
        if (checked == 1000 && projecting)
            checked = cv_assert2(IsProjection(p, converted.x, converted.y, ProjectionToXYPlane(p)),
                                 kSourceFile, __LINE__, 1005);
        if (checked != 1000)
            return checked;
    }
    return 1000;
}

// Converts the tip of the vector placed at the origin, as the origin itself has local coordinates
// zero. With origin (10, 0, 0) and standard axes, (1, 2, 3) is converted as the point (11, 2, 3)
// and comes back as (1, 2, 3).
long CvCoordinateSystem::GlobalVectorToLocal(const point& vec, double& u, double& v,
                                             double& w) const {
    point p{};
    A_compoi(&m_origin, 1.0, &vec, 1.0, &p);
    return GlobalToLocal(p, u, v, w);
}

// The height is signed, negative on the side away from Z, and is a true distance because Z has
// unit length.
double CvCoordinateSystem::HeightAbove(const point& p) const {
    point offset{};
    A_compoi(&p, 1.0, &m_origin, -1.0, &offset);
    double height = 0.0;
    G_vecdot(&offset, &m_zAxis, &height);
    return height;
}

point CvCoordinateSystem::ProjectionToXYPlane(const point& p) const {
    point projection{};
    A_compoi(&p, 1.0, &m_zAxis, -HeightAbove(p), &projection);
    return projection;
}

// Compares two independent routes to the same point: u and v mapped back at height zero, and the
// projection found by removing the height along Z.
bool CvCoordinateSystem::IsProjection(const point& p, double u, double v,
                                      const point& projection) const {
    point back{};
    LocalToGlobal(u, v, 0.0, back);
    return Distance(back, projection) < kProjectionTolerance * Size(p);
}

void CvCoordinateSystem::ProjectToXYPlane(const point& p, point& out) const {
    out = ProjectionToXYPlane(p);
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;
    const bool located = GlobalToLocal(p, u, v, w) == 1000;
    // A miss is only reported; out keeps the projection either way.
    cv_assert2(located && IsProjection(p, u, v, out), kSourceFile, __LINE__, 1005);
}

long CvCoordinateSystem::ProjectToXYPlane(const point& p, double& u, double& v) const {
    point uv{};
    const long status = ProjectToXYPlane(std::span(&p, 1), std::span(&uv, 1));
    if (status == 1000 || status == 1005) {
        u = uv.x;
        v = uv.y;
    }
    return status;
}

// Each result also carries the height above the plane in its z, since the full conversion is
// stored.
long CvCoordinateSystem::ProjectToXYPlane(std::span<const point> points,
                                          std::span<point> uv) const {
    return ConvertEach(points, uv, true);
}

// The angle is in degrees from -180 to 180, counted from X towards Y: u = 0, v = 2 gives 90 and
// radius 2. When the conversion itself does not return 1000, angle and radius are left alone; when
// only the last check fails, they are already set.
long CvCoordinateSystem::GlobalToLocalCylindrical(const point& p, double& angle, double& radius,
                                                  double& height) const {
    double u = 0.0;
    double v = 0.0;
    const long status = GlobalToLocal(p, u, v, height);
    if (status != 1000)
        return status;
    angle = std::atan2(v, u) * kDegreesPerRadian;
    radius = std::sqrt(u * u + v * v);
    const double radians = angle * kRadiansPerDegree;
    point back{};
    LocalToGlobal(radius * std::cos(radians), radius * std::sin(radians), height, back);
    return cv_assert2(Distance(back, p) < 1e-8 * (Size(p) + radius), kSourceFile, __LINE__, 1005);
}

long CvCoordinateSystem::GetXYCircleAngle(const point& p, double& angle) const {
    double radius = 0.0;
    double height = 0.0;
    return GlobalToLocalCylindrical(p, angle, radius, height);
}

// Returns the height from the dot product in every case; the matrix route serves as a cross-check
// whose failure is reported but not returned.
double CvCoordinateSystem::DistanceAlongZAxis(const point& p) const {
    const double distance = HeightAbove(p);
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;
    const bool located = GlobalToLocal(p, u, v, w) == 1000;
    cv_assert2(located && std::fabs(w - distance) < 1e-10, kSourceFile, __LINE__, 1005);
    return distance;
}
