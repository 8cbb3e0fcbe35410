/*
 * Wraps a surface for trimming and answers questions about its shape. Setup takes the surface
 * over, checks its validity and continuity, then has FindSingularities list its poles; the wrapper
 * counts as set up once all of that succeeds, while setup from another wrapper copies the surface
 * and the results instead. Reading the distance to the poles needs that state, whereas closure,
 * periods and distances along the surface just need a surface. Status 1000 means success, and any
 * other status is handed straight back. The plane helpers at the top serve FindPlane.
 */
#include "CvTSLibSurface.h"

#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <cmath>

// This is a true distance only while normal has unit length, which FindPointSetNormal provides.
double CvPlane::DistanceToPoint(const IwVector3d& p) const {
    return std::fabs((origin - p).Dot(normal));
}

// Returns 1000 with found false when there are fewer than three points or when the triples tried
// are almost collinear, so callers must test found as well as the status.
long FindPointSetNormal(const IwTA<IwVector3d>& points, IwVector3d& normal, bool& found) {
    found = false;
    const unsigned long n = points.GetSize();
    if (n < 3)
        return 1000;
    // Spreads the three points over the set for a well-conditioned cross product: 8 points give
    // indices 0, 2 and 6, while 3 or 4 points give 0, 1 and 2.
    unsigned long i = n < 5 ? 1 : n / 4;
    const unsigned long j = n < 5 ? 2 : n - i;
    const auto cross = [&] { return (points[i] - points[0]).Cross(points[j] - points[0]); };
    normal = cross();
    // Moves the middle point towards j until the triangle has a usable area; points[0] and
    // points[j] stay fixed.
    while (normal.LengthSquared() <= 1e-10 && ++i < j)
        normal = cross();
    if (normal.LengthSquared() < 1e-10)
        return 1000;
    const long status = normal.Unitize();
    found = status == 1000;
    return status;
}

CvTSLibSurface::~CvTSLibSurface() {
    delete m_surface;
}

long CvTSLibSurface::RequireSurface() const {
    return cv_assert2(m_surface != nullptr, kTSLibTrimSourceFile, __LINE__, 1005);
}

// The first two refusals leave surface with the caller; after them the wrapper owns it, even when
// a later check fails.
long CvTSLibSurface::SetupSurface(IwSurface* surface) {
    if (!surface)
        return 1001;
    if (!surface->PassesValidityCheck(1))
        return 1007;
    // Handing in the surface already held must not delete it.
    if (surface != m_surface)
        delete m_surface;
    m_surface = surface;
    // Lowered before the remaining checks, so a failure below leaves a surface that does not pass
    // as set up.
    m_setUp = false;
    m_knownPeriods.known = false;

    IwContinuityType continuity[2] = {IW_CONT_C2, IW_CONT_C2};
    for (IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        const long status = m_surface->CalculateContinuities(direction, continuity[direction]);
        if (status != 1000)
            return status;
        if (continuity[direction] == IW_CONT_BROKEN)
            return 1001;
    }
    // A tangent break in either direction is remembered and reported but accepted; only a broken
    // surface is refused.
    m_c0 = continuity[IW_SP_U] == IW_CONT_C0 || continuity[IW_SP_V] == IW_CONT_C0;
    if (m_c0) {
        const long status = m_context->Send(CvSeverityInfo, "Surface fails C1/G1 continuity check");
        if (status != 1000)
            return status;
    }
    const long status = FindSingularities();
    m_setUp = status == 1000;
    return status;
}

long CvTSLibSurface::SetupSurface(const CvTSLibSurface& other) {
    long status = cv_assert2(other.m_setUp, kTSLibTrimSourceFile, __LINE__, 1005);
    // The copy is made before the old surface is deleted, so a failed copy changes nothing and
    // other may be this wrapper.
    IwSurface* copy = nullptr;
    if (status == 1000)
        status = other.m_surface->Copy(m_context->GetContext(), copy);
    if (status != 1000)
        return status;
    delete m_surface;
    m_surface = copy;
    m_knownPeriods.known = false;
    m_c0 = other.m_c0;
    // Counted first: other may be this wrapper.
    const unsigned count = other.m_singularities.size();
    for (unsigned i = 0; i < count; ++i) {
        const CvSingularity record = other.m_singularities[i];
        m_singularities.push_back(record);
        status = m_singularities.IsOkay();
        if (status != 1000)
            return status;
    }
    m_setUp = other.m_setUp;
    return 1000;
}

IwSurface* CvTSLibSurface::ReleaseSurface() {
    IwSurface* surface = m_surface;
    // Ownership passes to the caller; a pointer left here would be deleted again by the
    // destructor.
    m_surface = nullptr;
    m_knownPeriods.known = false;
    return surface;
}

IwExtent2d CvTSLibSurface::GetNaturalUVDomain() const {
    return m_surface ? m_surface->GetNaturalUVDomain() : IwExtent2d();
}

bool CvTSLibSurface::IsClosed() const {
    if (!m_surface)
        return false;
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    return m_surface->IsClosed(domain, IW_SP_U, nullptr) != 0 ||
           m_surface->IsClosed(domain, IW_SP_V, nullptr) != 0;
}

bool CvTSLibSurface::IsClosedU() const {
    // Only the result 1 counts here and in IsClosedV, while IsClosed and GetPeriods accept any
    // non-zero result.
    return m_surface && m_surface->IsClosed(m_surface->GetNaturalUVDomain(), IW_SP_U, nullptr) == 1;
}

bool CvTSLibSurface::IsClosedV() const {
    return m_surface && m_surface->IsClosed(m_surface->GetNaturalUVDomain(), IW_SP_V, nullptr) == 1;
}

// A direction that is not closed has period 0: a surface closed in u alone over u = [0, 6] gives
// (6, 0).
IwVector2d CvTSLibSurface::GetPeriods() const {
    if (!m_surface)
        return {0.0, 0.0};
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    // Comparing the domain keeps periods found before a trim from being used for a changed domain.
    if (m_knownPeriods.known && m_knownPeriods.domain.GetMin() == domain.GetMin() &&
        m_knownPeriods.domain.GetMax() == domain.GetMax())
        return m_knownPeriods.periods;
    const IwVector2d periods(
        m_surface->IsClosed(domain, IW_SP_U, nullptr) != 0 ? domain.GetUInterval().GetLength()
                                                           : 0.0,
        m_surface->IsClosed(domain, IW_SP_V, nullptr) != 0 ? domain.GetVInterval().GetLength()
                                                           : 0.0);
    m_knownPeriods = {true, domain, periods};
    return periods;
}

bool CvTSLibSurface::IsBSplineSurface() const {
    return m_surface && m_surface->IsKindOf(IW_BSPLINE_SURFACE_TYPE);
}

const CvSingularity* CvTSLibSurface::BeginSingularities() const {
    cv_assert(m_setUp, kTSLibTrimSourceFile, __LINE__);
    return m_singularities.begin();
}

const CvSingularity* CvTSLibSurface::EndSingularities() const {
    return m_singularities.end();
}

long CvTSLibSurface::FindDistanceToSingularity(const IwVector3d& p, double& distance) const {
    const long status = cv_assert2(m_setUp, kTSLibTrimSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // Stays this large when the surface has no poles, so it then reads as far from any.
    distance = 1e51;
    for (const CvSingularity& pole : m_singularities)
        distance = std::fmin(distance, p.DistanceBetween(pole.point));
    return 1000;
}

// Adds up the chords between points at seven equal UV steps from a to b, so a curved path comes
// out slightly short. On failure distance is left untouched.
long CvTSLibSurface::FindDistanceOnSurface(const IwVector2d& a, const IwVector2d& b,
                                           double& distance) const {
    long status = RequireSurface();
    IwVector3d previous;
    if (status == 1000)
        status = m_surface->EvaluatePoint(a, previous);
    double sum = 0.0;
    constexpr int kSteps = 7;
    for (int k = 1; k <= kSteps && status == 1000; ++k) {
        IwVector3d point;
        status = m_surface->EvaluatePoint(a + (b - a) * (double(k) / kSteps), point);
        sum += point.DistanceBetween(previous);
        previous = point;
    }
    if (status == 1000)
        distance = sum;
    return status;
}

long CvTSLibSurface::CreateIsoParametricCurve(IwSurfParamType type, double value,
                                              IwBSplineCurve*& curve) const {
    const long status = RequireSurface();
    if (status != 1000)
        return status;
    // Uses the context's current 3D tolerance, which CheckWidth may have shrunk.
    return m_surface->CreateIsoParametricCurve(m_context->GetContext(), type, value,
                                               m_context->GetTolerance3d(), curve);
}

long CvTSLibSurface::Trim(const IwExtent2d& box) {
    long status = RequireSurface();
    IwExtent2d domain;
    if (status == 1000)
        status = box.Intersect(m_surface->GetNaturalUVDomain(), domain);
    return status == 1000 ? m_surface->TrimWithDomain(domain) : status;
}
