// CvTSLibIwFaceAssembler: one analysed surface and its trim loops become a checked kit B-rep.

#include "CvTSLibIwFaceAssembler.h"

#include "CvCommon.h"
#include "CvTSLibContext.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"
#include "CvTSLibTrimmingTools.h"
#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdgeuse.h"
#include "IwExtent.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"

#include <cmath>

namespace {

// Builds a trimmed face in steps that share the object's members: a surface and one set of loops
// go in, the surface may be cut down to the loops, then the face is made, checked and handed out.
// Loops come as parameter-space curves, which need the surface first, or as model-space curves;
// what is unknown of their order or direction is settled here or left to the trimming call through
// two flags. The assembler owns the curves until the build starts, and the B-rep until the caller
// takes it. Status 1000 means success, and another status ends a step early.
constexpr const char* kSourceFile = ".\\src\\CvTSLibTrimFaceAssembler";

// Oriented but unordered loops: exactly one must run as an outer loop; it is moved to the front.
template <class Loop> long MoveOuterLoopToFront(CvStdVector<Loop*>& loops) {
    // The list's size stands for "none found yet", so an empty list ends in 2305 as well.
    unsigned outer = loops.size();
    for (unsigned i = 0; i < loops.size(); ++i) {
        CvTTLLoopStatus status = CvTTLInnerLoop;
        if (const long found = loops[i]->FindOrientation(status); found != 1000)
            return found;
        if (status != CvTTLOuterLoop)
            continue;
        if (outer != loops.size())
            return 2304;
        outer = i;
    }
    if (outer == loops.size())
        return 2305;
    // A swap, not a shift: with the outer loop last, A B C becomes C B A. The order of the holes
    // among themselves does not matter here.
    Loop* first = loops[0];
    loops[0] = loops[outer];
    loops[outer] = first;
    return 1000;
}

// Ordered but unoriented loops: the first runs as the outer loop, the others as holes.
template <class Loop> long OrientByRole(CvStdVector<Loop*>& loops) {
    // Without a first loop there would be no outer loop to orient.
    if (const long status = cv_assert2(loops.size() != 0, kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    for (unsigned i = 0; i < loops.size(); ++i)
        if (const long status =
                loops[i]->SelectOrientation(i == 0 ? CvTTLOuterLoop : CvTTLInnerLoop);
            status != 1000)
            return status;
    return 1000;
}

} // namespace

CvTSLibIwFaceAssembler::CvTSLibIwFaceAssembler(CvTSLibContext& context) : m_context(&context) {}

// Curves are deleted only while they are still owned, which ends when MakeFace starts building.
// The surface wrapper stays owned even after its kit surface has been released from it.
CvTSLibIwFaceAssembler::~CvTSLibIwFaceAssembler() {
    if (m_ownsCurves)
        DeleteCurves();
    delete m_brep;
    delete m_surface;
}

void CvTSLibIwFaceAssembler::DeleteCurves() {
    for (unsigned long i = 0; i < m_modelCurves.GetSize(); ++i)
        delete m_modelCurves[i];
    for (unsigned long i = 0; i < m_uvCurves.GetSize(); ++i)
        delete m_uvCurves[i];
    m_modelCurves.RemoveAll();
    m_uvCurves.RemoveAll();
}

// Takes ownership, as the destructor deletes the surface. It is meant to be called once, and
// before parameter-space loops are set.
void CvTSLibIwFaceAssembler::SetSurface(CvTSLibSurface* surface) {
    cv_assert(m_surface == nullptr, kSourceFile, __LINE__);
    m_surface = surface;
}

template <class Loop, class Curve>
long CvTSLibIwFaceAssembler::TakeLoops(CvStdVector<Loop*>& loops, IwTA<Curve*>& curves,
                                       bool modelSpace) {
    // Both flags are set before the first transfer. If a later loop fails, the destructor still
    // deletes the curves already moved into the lists, and a second SetLoops is refused instead of
    // adding to a half-filled set.
    m_ownsCurves = true;
    m_loopsSet = true;
    m_modelSpace = modelSpace;
    for (unsigned i = 0; i < loops.size(); ++i)
        if (const long status = loops[i]->TransferLoop(m_loopSizes, curves, m_orientations);
            status != 1000)
            return status;
    return 1000;
}

long CvTSLibIwFaceAssembler::SetLoops(CvStdVector<CvTSLibTrimLoop2d*>& loops, bool ordered,
                                      bool oriented) {
    long status = cv_assert2(m_surface != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = cv_assert2(!m_loopsSet, kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // With neither order nor direction known, nothing tells the outer loop from the holes.
    if (!ordered && !oriented)
        return 2203;
    // Here the loops are known to be oriented, so the direction of each can show which one is the
    // outer loop. Both gaps are closed before the transfer, so this overload leaves the ordering
    // and orienting flags alone.
    if (!ordered)
        status = MoveOuterLoopToFront(loops);
    else if (!oriented)
        status = OrientByRole(loops);
    return status == 1000 ? TakeLoops(loops, m_uvCurves, false) : status;
}

long CvTSLibIwFaceAssembler::SetLoops(CvStdVector<CvTSLibTrimLoop3d*>& loops, bool ordered,
                                      bool oriented) {
    long status = cv_assert2(!m_loopsSet, kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    if (!ordered && !oriented)
        return 2203;
    // Model-space loops are not sorted here; the flag makes MakeFace pass 0 for ordered, which
    // leaves the search for the outer loop to the trimming call.
    if (!ordered)
        m_needsOrdering = true;
    else if (!oriented) {
        // Only a surface known to be no better than C0 has its loops oriented here by their role.
        // On a smoother surface, or when none is set yet, the flag leaves it to the trimming call.
        if (m_surface != nullptr && m_surface->IsSurfaceNoBetterThanC0Continuous())
            status = OrientByRole(loops);
        else
            m_needsOrienting = true;
    }
    return status == 1000 ? TakeLoops(loops, m_modelCurves, true) : status;
}

long CvTSLibIwFaceAssembler::AdjustSurface() {
    if (const long status = cv_assert2(m_loopsSet, kSourceFile, __LINE__, 1005); status != 1000)
        return status;
    // Model-space loops leave m_uvCurves empty, so for them the surface keeps its full domain.
    if (m_surface == nullptr || !m_surface->WereLateSingularitiesFound() || m_uvCurves.IsEmpty())
        return 1000;
    IwExtent2d box;
    for (unsigned long i = 0; i < m_uvCurves.GetSize(); ++i) {
        IwExtent3d curveBox;
        if (const long status =
                m_uvCurves[i]->CalculateBoundingBox(m_uvCurves[i]->GetNaturalInterval(), curveBox);
            status != 1000)
            return status;
        // Parameter curves carry u and v in x and y, so z is dropped. The two corners of each
        // curve's box are enough to cover the curve.
        box.AddPoint2d(IwVector2d(curveBox.GetMin().x, curveBox.GetMin().y));
        box.AddPoint2d(IwVector2d(curveBox.GetMax().x, curveBox.GetMax().y));
    }
    IwExtent2d used;
    // Curves may reach past the surface, so only the shared part is kept: curves over u from -0.1
    // to 0.6 on a domain from 0 to 1 leave 0 to 0.6.
    if (const long status = box.Intersect(m_surface->GetNaturalUVDomain(), used); status != 1000)
        return status;
    return m_surface->Trim(used);
}

long CvTSLibIwFaceAssembler::MakeFace() {
    if (const long status = cv_assert2(m_surface != nullptr, kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    // Read before ReleaseSurface gives the kit surface away.
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    // From here on the destructor leaves the curves alone, whether the build succeeds or fails.
    m_ownsCurves = false;
    IwSurface* surface = m_surface->ReleaseSurface();
    const IwTA<IwVector3d> noPoints;
    // The flags say what is still to be done, the arguments what is already done, hence the
    // inversion.
    const int ordered = m_needsOrdering ? 0 : 1;
    const int oriented = m_needsOrienting ? 0 : 1;
    IwBrep* made = nullptr;
    const long status =
        m_modelSpace
            ? CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                  m_context->GetContext(), m_context->GetTolerance3d(), m_loopSizes, m_modelCurves,
                  m_orientations, noPoints, surface, domain, IW_OT_SAME, ordered, oriented,
                  oriented, made)
            : CvTSLibTrimmingTools::TrimSurfaceWithParameterSpaceCurves(
                  m_context->GetContext(), m_context->GetTolerance3d(), m_loopSizes, m_uvCurves,
                  m_orientations, noPoints, surface, domain, IW_OT_SAME, ordered, oriented, made);
    if (status != 1000) {
        // The B-rep of a failed call is no use to anyone; the one held so far stays.
        delete made;
        return status;
    }
    // The former B-rep is replaced only after a successful build, so a repeated call neither leaks
    // it nor loses it on failure.
    delete m_brep;
    m_brep = made;
    return m_brep->ValidatePointers();
}

// A face that fails the first check with status 1000 gets one repair, a split at the seams, and is
// checked again. The second check reads the faces from the B-rep afresh, so it covers those the
// split made. A second failure gives 2201.
long CvTSLibIwFaceAssembler::CheckFace() {
    bool ok = false;
    if (const long status = CheckFace(ok); status != 1000 || ok)
        return status;
    IwTA<IwFace*> newFaces;
    if (const long status = CvTSLibTrimmingTools::SplitAtSeams(
            m_brep->GetContext(), 10.0 * m_brep->GetTolerance(), m_brep, newFaces, 0);
        status != 1000)
        return status;
    if (const long status = CheckFace(ok); status != 1000)
        return status;
    return ok ? 1000 : 2201;
}

// The verdict is in ok and the status tells whether checking went through. A bad loop leaves ok
// false and returns the logger's status, so CheckFace() tries the seam split only if that is 1000.
long CvTSLibIwFaceAssembler::CheckFace(bool& ok) {
    ok = false;
    if (const long status = cv_assert2(m_brep != nullptr, kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    CvAbstractMessageLogger& logger = m_context->GetLogger();
    IwTA<IwFace*> faces;
    if (const long status = m_brep->GetFaces(faces); status != 1000)
        return status;
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        IwFace& face = *faces[f];
        // Must come first: CheckLoop reads the ends of the edge uses in parameter space.
        if (const long status = CvTSLibTrimmingTools::CreateUVTrimCurves(&face); status != 1000)
            return status;
        IwTA<IwLoop*> loops;
        if (const long status = face.GetLoops(loops); status != 1000)
            return status;
        if (loops.IsEmpty())
            return logger.Send(CvSeverityInfo, "Loops are missing!");
        IwTA<IwOrTy> orientations;
        if (const long status = CvTSLibTrimmingTools::ComputeLoopOrientations(face, orientations);
            status != 1000)
            return status;
        for (unsigned long i = 0; i < loops.GetSize(); ++i) {
            bool formed = false;
            if (const long status = CheckLoop(face.GetSurface(), loops[i], formed); status != 1000)
                return status;
            if (!formed)
                return logger.Send(CvSeverityInfo, "Loop is ill-formed");
            // The first loop must run the same way as the face and the others must not. A second
            // loop with IW_OT_SAME compares false with true and is refused.
            if ((i == 0) != (orientations[i] == IW_OT_SAME))
                return logger.Send(CvSeverityInfo, "Loop orientation is wrong");
        }
    }
    ok = true;
    return 1000;
}

// Looks for large jumps in parameter space between one edge use and the next. An ill-formed loop
// returns 1000 with ok false; other statuses mean the loop could not be checked.
long CvTSLibIwFaceAssembler::CheckLoop(const IwSurface* surface, const IwLoop* loop, bool& ok) {
    ok = false;
    if (surface == nullptr || loop == nullptr || loop->GetUpwardLoopuse() == nullptr)
        return 1001;
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    const double halfU = 0.5 * domain.GetUInterval().GetLength();
    const double halfV = 0.5 * domain.GetVInterval().GetLength();
    const double tolerance = m_context->GetTolerance3d();
    const bool closed = surface->IsClosed(domain, IW_SP_U, nullptr) != 0 ||
                        surface->IsClosed(domain, IW_SP_V, nullptr) != 0;
    IwTA<IwEdgeuse*> uses;
    if (const long status = loop->GetUpwardLoopuse()->GetEdgeuses(uses); status != 1000)
        return status;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        // The first use follows the last one, which tests the closing joint and keeps i - 1 from
        // wrapping below zero.
        const IwEdgeuse& previous = *uses[i == 0 ? uses.GetSize() - 1 : i - 1];
        IwVector2d unused;
        IwVector2d end;
        IwVector2d start;
        if (const long status = CvTSLibTrimmingTools::GetEdgeUVExtremes(previous, unused, end);
            status != 1000)
            return status;
        if (const long status = CvTSLibTrimmingTools::GetEdgeUVExtremes(*uses[i], start, unused);
            status != 1000)
            return status;
        // Only jumps of more than half the domain need a reason. On a u range from 0 to 10, going
        // from 9.9 to 0.1 is a jump of 9.8 and is looked at, while one of 4 passes.
        if (std::fabs(end.x - start.x) <= halfU && std::fabs(end.y - start.y) <= halfV)
            continue;
        IwVector3d p;
        IwVector3d q;
        if (const long status = surface->EvaluatePoint(end, p); status != 1000)
            return status;
        if (const long status = surface->EvaluatePoint(start, q); status != 1000)
            return status;
        bool allowed = false;
        // On a closed surface both sides of a seam are the same point in space, so nearness proves
        // nothing: the jump is allowed only where both points lie at the same singularity. On an
        // open surface it is enough that they lie within three tolerances.
        if (closed) {
            if (m_surface != nullptr)
                for (const CvSingularity* pole = m_surface->BeginSingularities();
                     pole != m_surface->EndSingularities() && !allowed; ++pole)
                    allowed = pole->point.DistanceBetween(p) < tolerance &&
                              pole->point.DistanceBetween(q) < tolerance;
        } else {
            allowed = p.DistanceBetween(q) <= 3.0 * tolerance;
        }
        if (!allowed)
            return 1000;
    }
    ok = true;
    return 1000;
}

// The caller becomes the owner, and clearing the member keeps the destructor from deleting the
// B-rep. The result is null if no face was made or it was already taken.
IwBrep* CvTSLibIwFaceAssembler::ReleaseBrep() {
    IwBrep* brep = m_brep;
    m_brep = nullptr;
    return brep;
}
