/*
 * Builds fillet surfaces between pairs of support surfaces and gathers them as faces of a brep. A
 * solver offsets each support by its radius, traces the line where the offsets meet, and has its
 * generator turn each point of that line and its two feet into a rational arc; the arcs become the
 * rows of one surface. The executive takes the solvers first, then runs them in the order loaded,
 * and hands over the brep at the end.
 */
#include "IwFillet.h"

#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwOffsetSurface.h"
#include "surface_build.h"
#include "surface_march.h"

#include <cmath>

long IwCircularCrossSectionFSG::CreateSection(const IwVector3d& centre, const IwVector3d& footA,
                                              const IwVector3d& footB, hpoint section[3]) const {
    const IwVector3d a = footA - centre;
    const IwVector3d b = footB - centre;
    const double aa = a.Dot(a);
    const double bb = b.Dot(b);
    const double ab = a.Dot(b);
    const double det = aa * bb - ab * ab;
    // det is aa * bb times the squared sine of the angle between the arms, so this refuses a foot
    // on the centre and arms that are parallel or opposite, whose end tangents have no single
    // corner.
    if (!(aa > 0) || !(bb > 0) || det <= 1e-24 * aa * bb)
        return IW_ERR_GENERAL;
    // The corner where the arc's end tangents meet: (corner - centre) . a = |a|^2, likewise b.
    const double alpha = (aa * bb - ab * bb) / det;
    const double beta = (aa * bb - ab * aa) / det;
    const IwVector3d corner = centre + a * alpha + b * beta;
    // The middle weight is the cosine of half the arc's angle. For perpendicular arms of length 1,
    // ab is 0, alpha and beta are 1, the corner is centre + a + b and w is about 0.707. The corner
    // is stored already multiplied by w.
    const double w = std::sqrt((1 + ab / std::sqrt(aa * bb)) / 2);
    section[0] = {footA.x, footA.y, footA.z, 1};
    section[1] = {corner.x * w, corner.y * w, corner.z * w, w};
    section[2] = {footB.x, footB.y, footB.z, 1};
    return IW_SUCCESS;
}

IwSurfaceSurfaceFS::IwSurfaceSurfaceFS(double tolerance, double turnAngle, double tangentAngle,
                                       double radiusA, double radiusB, const IwSurface* surfaceA,
                                       const IwSurface* surfaceB, bool sideA, bool sideB,
                                       const IwVector2d& seedA, const IwVector2d& seedB)
    : m_tolerance(tolerance), m_turnAngle(turnAngle), m_tangentAngle(tangentAngle),
      m_radiusA(radiusA), m_radiusB(radiusB), m_pSurfaceA(surfaceA), m_pSurfaceB(surfaceB),
      m_sideA(sideA), m_sideB(sideB), m_seedA(seedA), m_seedB(seedB) {}

long IwSurfaceSurfaceFS::CreateFilletSurface(const IwContext& context,
                                             IwBSplineSurface*& surface) const {
    surface = nullptr;
    if (const long injected = nmtlib::InjectedStatus("IwSurfaceSurfaceFS::CreateFilletSurface");
        injected != IW_SUCCESS)
        return injected;
    // Written as negated comparisons so that a NaN radius or tolerance is refused along with zero
    // and negative ones.
    if (m_pSurfaceA == nullptr || m_pSurfaceB == nullptr || m_pGenerator == nullptr ||
        !(m_radiusA > 0) || !(m_radiusB > 0) || !(m_tolerance > 0))
        return IW_ERR_GENERAL;
    // The offsets share their supports' parameters, so a spine point's parameters are also
    // those of its feet.
    const IwOffsetSurface offsetA(m_sideA ? m_radiusA : -m_radiusA,
                                  const_cast<IwSurface*>(m_pSurfaceA), false);
    const IwOffsetSurface offsetB(m_sideB ? m_radiusB : -m_radiusB,
                                  const_cast<IwSurface*>(m_pSurfaceB), false);
    nmtlib::SurfaceMeeting meeting(offsetA, offsetA.GetNaturalUVDomain(), offsetB,
                                   offsetB.GetNaturalUVDomain(), m_tolerance, m_tangentAngle,
                                   m_turnAngle);
    nmtlib::MeetingLine spine;
    if (const long status = meeting.TraceFrom(m_seedA, m_seedB, spine); status != IW_SUCCESS)
        return status;
    nmtlib::HomogeneousNet net;
    std::vector<double> knots;
    IwVector3d last;
    for (const nmtlib::MeetingPoint& p : spine) {
        // The knots are the chord lengths summed along the spine: steps of 3, 0 and 2 give 0, 3
        // and 5. A point that adds no length is skipped before last changes, so the knots rise
        // strictly.
        const double along = knots.empty() ? 0.0 : knots.back() + last.DistanceBetween(p.point);
        if (!knots.empty() && along <= knots.back())
            continue;
        last = p.point;
        IwVector3d footA, footB;
        if (const long status = m_pSurfaceA->EvaluatePoint(p.uvA, footA); status != IW_SUCCESS)
            return status;
        if (const long status = m_pSurfaceB->EvaluatePoint(p.uvB, footB); status != IW_SUCCESS)
            return status;
        hpoint section[3];
        if (const long status = m_pGenerator->CreateSection(p.point, footA, footB, section);
            status != IW_SUCCESS)
            return status;
        net.emplace_back(section, section + 3);
        knots.push_back(along);
    }
    // Too short a spine is no error: the surface stays null, and DoSurfaceFilleting passes over
    // it.
    if (net.size() < 2)
        return IW_SUCCESS;
    // Degree 1 along the spine needs each end knot twice: three rows at 0, 3 and 5 give 0, 0, 3,
    // 5, 5.
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    return nmtlib::MakeBSplineSurface(context, 1, 2, net, knots, {0, 0, 0, 1, 1, 1}, surface);
}

IwFilletExecutive::IwFilletExecutive(const IwContext& context, IwBrep* brep)
    : m_context(context), m_pBrep(brep), m_ownsBrep(brep == nullptr) {}

IwFilletExecutive::~IwFilletExecutive() {
    for (unsigned long i = 0; i < m_solvers.GetSize(); ++i)
        delete m_solvers[i];
    if (m_ownsBrep)
        delete m_pBrep;
}

// On success the executive owns the solver and its destructor deletes it, so it must come from new
// and be loaded once. SetOwned comes after Add so that a failed load doesn't mark it.
long IwFilletExecutive::LoadFilletSolver(IwSurfaceSurfaceFS* solver) {
    if (const long injected = nmtlib::InjectedStatus("IwFilletExecutive::LoadFilletSolver");
        injected != IW_SUCCESS)
        return injected;
    if (solver == nullptr)
        return IW_ERR_GENERAL;
    if (const long status = m_solvers.Add(solver); status != IW_SUCCESS)
        return status;
    solver->SetOwned(true);
    return IW_SUCCESS;
}

long IwFilletExecutive::DoSurfaceFilleting(IwTA<IwFace*>* faces) {
    if (const long injected = nmtlib::InjectedStatus("IwFilletExecutive::DoSurfaceFilleting");
        injected != IW_SUCCESS)
        return injected;
    // An executive made without a brep creates its own here, and does so again if TakeFilletBrep
    // has taken the last one.
    if (m_pBrep == nullptr && m_ownsBrep) {
        m_pBrep = new (m_context) IwBrep();
        if (m_pBrep == nullptr)
            return IW_ERR_OUT_OF_MEMORY;
    }
    if (m_pBrep == nullptr)
        return IW_ERR_GENERAL;
    for (unsigned long i = 0; i < m_solvers.GetSize(); ++i) {
        IwBSplineSurface* surface = nullptr;
        if (const long status = m_solvers[i]->CreateFilletSurface(m_context, surface);
            status != IW_SUCCESS || surface == nullptr) {
            if (status != IW_SUCCESS)
                return status;
            continue;
        }
        // The brep's tolerance is only ever raised, so a finer solver doesn't tighten it for faces
        // made earlier.
        if (m_pBrep->GetTolerance() < m_solvers[i]->GetTolerance())
            m_pBrep->SetTolerance(m_solvers[i]->GetTolerance());
        IwFace* face = nullptr;
        if (const long status =
                m_pBrep->CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face);
            status != IW_SUCCESS) {
            // The failed call may already have given the surface an owner; only one without an
            // owner is deleted here, or it would be freed twice.
            if (surface->GetOwner() == nullptr)
                delete surface;
            return status;
        }
        if (faces != nullptr)
            if (const long status = faces->Add(face); status != IW_SUCCESS)
                return status;
    }
    return IW_SUCCESS;
}

// Clearing the pointer passes an own brep to the caller, since the destructor then has nothing to
// delete. A brep given to the constructor stays in place and was never the executive's to free.
IwBrep* IwFilletExecutive::TakeFilletBrep() {
    IwBrep* brep = m_pBrep;
    if (m_ownsBrep)
        m_pBrep = nullptr;
    return brep;
}
