// Blends rebuilt as the kit's rolling-ball fillets between their converted supports.
#include "CvCommon.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceDerived.h"
#include "CvTSLibShared.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwFillet.h"
#include "IwOffsetSurface.h"
#include "IwVector3dAttribute.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// This and the next constant go to each fillet solver. They equal pi/6 and pi/180, which are 30
// degrees and 1 degree in radians.
constexpr double kTurnAngle = 0.5235987755982988;
constexpr double kTangentAngle = 0.017453292519943295;
// An uneven share, so that a seed falls neither on an end nor on the middle of its piece.
constexpr double kSeedShare = 0.4567;
constexpr unsigned long kColourAttribute = 100;
// Starting value for the best distance sum. It also marks a face as ruled out, because a sum equal
// to it fails the strict comparison with best.
constexpr double kNoFaceYet = 1e50;

struct ObjectDeleter {
    void operator()(IwObject* object) const { delete object; }
};
// Frees a kit object on each early return; release() is called where ownership moves elsewhere.
template <class T> using Owned = std::unique_ptr<T, ObjectDeleter>;

// Holds a support B-rep's local-edits option at 1 while the fillet is built.
class LocalEditsHeld {
public:
    // The old option is read in the initialiser list, before the body sets 1; read later, it would
    // make the destructor put back 1.
    explicit LocalEditsHeld(IwBrep& brep) : m_brep(brep), m_previous(brep.GetLocalEdits()) {
        m_brep.SetLocalEdits(1);
    }
    ~LocalEditsHeld() { m_brep.SetLocalEdits(m_previous); }
    // A copy would restore the option a second time, possibly while the fillet is still being
    // built.
    LocalEditsHeld(const LocalEditsHeld&) = delete;
    LocalEditsHeld& operator=(const LocalEditsHeld&) = delete;

private:
    // Held by reference, so the B-rep must outlive this object.
    IwBrep& m_brep;
    int m_previous;
};

// The seed of a spine piece: its parameter point at kSeedShare of its interval.
long SeedOf(const IwCurve& piece, IwVector2d& seed) {
    const IwExtent1d interval = piece.GetNaturalInterval();
    // For an interval from 2 to 4 this is 2 + 0.4567 * 2 = 2.9134. The clamp keeps t inside if
    // rounding carries it past an end.
    const double t =
        std::clamp(interval.Evaluate(kSeedShare), interval.GetMin(), interval.GetMax());
    IwVector3d point;
    if (const long status = piece.EvaluatePoint(t, point); status != IW_SUCCESS)
        return status;
    // The pieces are curves in a surface's parameter plane, so x and y are u and v, and z is not
    // needed.
    seed = IwVector2d(point.x, point.y);
    return IW_SUCCESS;
}

// 1001 when two spine pieces on the first offset cross.
long CheckPiecesApart(const IwTA<IwCurve*>& pieces, double tolerance) {
    // Tests each pair once: three pieces give 0-1, 0-2 and 1-2. A single piece passes without a
    // test.
    for (unsigned long i = 0; i < pieces.GetSize(); ++i)
        for (unsigned long j = i + 1; j < pieces.GetSize(); ++j) {
            IwTA<IwCurveCurveSolution> solutions;
            if (const long status = pieces[i]->GlobalCurveIntersect(
                    pieces[i]->GetNaturalInterval(), *pieces[j], pieces[j]->GetNaturalInterval(),
                    tolerance, solutions);
                status != IW_SUCCESS)
                return status;
            if (solutions.GetSize() > 0)
                return 1001;
        }
    return IW_SUCCESS;
}

// The fillet B-rep between faceA and faceB with the balls offset dA and dB from them (the
// sign picks the side of each surface's normal); out stays null where the offsets do not meet.
long MakeBlendByFillet(const IwContext& context, const IwFace& faceA, const IwFace& faceB,
                       double dA, double dB, double tolerance, IwBrep*& out) {
    out = nullptr;
    IwSurface* supportA = faceA.GetSurface();
    IwSurface* supportB = faceB.GetSurface();
    if (!supportA || !supportB)
        return 1001;
    // The centre of a ball that touches both supports lies on both offset surfaces, so their
    // intersection gives the spine of the fillet.
    Owned<IwOffsetSurface> offsetA(new (context) IwOffsetSurface(dA, supportA, false));
    Owned<IwOffsetSurface> offsetB(new (context) IwOffsetSurface(dB, supportB, false));
    if (!offsetA || !offsetB)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // Grows with the offsets: dA = 2 and dB = -3 give 0.001 * 5 = 0.005. Absolute values keep
    // opposite signs from cancelling.
    const double spineTolerance = 0.001 * (std::abs(dA) + std::abs(dB));
    CvTSLibKitList<IwCurve> piecesA;
    CvTSLibKitList<IwCurve> piecesB;
    // Works on the whole natural domains, not on the trimmed faces. The two lists run in parallel:
    // the loop below relies on index i naming the same spine piece in the parameters of either
    // offset.
    if (const long status = offsetA->GlobalSurfaceIntersect(
            context, offsetA->GetNaturalUVDomain(), *offsetB, offsetB->GetNaturalUVDomain(), 1, 1,
            spineTolerance, nullptr, &piecesA.items, &piecesB.items);
        status != IW_SUCCESS)
        return status;
    // Offsets that do not meet count as success with a null out; the calling ConvertSurface turns
    // that into 1001.
    if (piecesA.items.GetSize() == 0)
        return 1000;
    if (const long status = CheckPiecesApart(piecesA.items, spineTolerance); status != 1000)
        return status;
    // One executive gathers the solvers of all pieces and fillets them in a single run, and one
    // generator serves every solver.
    Owned<IwFilletExecutive> executive(new (context) IwFilletExecutive(context, nullptr));
    Owned<IwCircularCrossSectionFSG> generator(new (context) IwCircularCrossSectionFSG());
    if (!executive || !generator)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    for (unsigned long i = 0; i < piecesA.items.GetSize(); ++i) {
        IwVector2d seedA;
        IwVector2d seedB;
        // The seed is found on the offset but used on the support, which works because an offset
        // surface shares the parameters of its base surface.
        if (const long status = SeedOf(*piecesA.items[i], seedA); status != IW_SUCCESS)
            return status;
        if (const long status = SeedOf(*piecesB.items[i], seedB); status != IW_SUCCESS)
            return status;
        // Size and side are passed separately: dA = -2 goes in as 2 with the flag false.
        Owned<IwSurfaceSurfaceFS> solver(new (context) IwSurfaceSurfaceFS(
            tolerance, kTurnAngle, kTangentAngle, std::abs(dA), std::abs(dB), supportA, supportB,
            dA >= 0, dB >= 0, seedA, seedB));
        if (!solver)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        solver->SetCrossSectionGenerator(generator.get());
        if (const long status = executive->LoadFilletSolver(solver.get()); status != IW_SUCCESS)
            return status;
        // The executive has taken over the solver once loading succeeds; before that, a return
        // frees it here.
        solver.release();
    }
    if (const long status = executive->DoSurfaceFilleting(nullptr); status != IW_SUCCESS)
        return status;
    Owned<IwBrep> fillet(executive->TakeFilletBrep());
    IwTA<IwEdge*> edges;
    // A missing B-rep, like one without edges below, is reported as success with a null out.
    if (!fillet)
        return 1000;
    if (const long status = fillet->GetEdges(edges); status != IW_SUCCESS)
        return status;
    if (edges.GetSize() == 0)
        return 1000;
    IwAttribute* colour = new (context)
        IwVector3dAttribute(kColourAttribute, IwAttributeBehaviorType(0), IwVector3d(0, 0, 1));
    if (!colour)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // The fillet takes over the attribute only on success, so a refused one is deleted by hand.
    if (const long status = fillet->AddAttribute(colour); status != IW_SUCCESS) {
        delete colour;
        return status;
    }
    // Released last, so out is set only after every step has succeeded.
    out = fillet.release();
    return 1000;
}

} // namespace

// Converts both supports to B-reps and builds the fillet between their faces. Here a fillet that
// could not be made is an error, so success means that out is not null.
long CvNlibObjectToTSLib::ConvertSurface(const CvNlibBlendSurface* blend, IwBrep*& out) {
    if (!blend)
        return 1001;
    IwBrep* left = nullptr;
    if (const long status = ConvertSurface(blend->GetLeftSurface(), left); status != 1000)
        return status;
    // Owned at once, so a failure on the right side still frees the left support.
    Owned<IwBrep> leftSupport(left);
    IwBrep* right = nullptr;
    if (const long status = ConvertSurface(blend->GetRightSurface(), right); status != 1000)
        return status;
    Owned<IwBrep> rightSupport(right);
    // Declared after the supports and so destroyed before them: the options are put back while the
    // B-reps still exist.
    const LocalEditsHeld leftHeld(*leftSupport);
    const LocalEditsHeld rightHeld(*rightSupport);
    IwTA<IwFace*> leftFaces;
    IwTA<IwFace*> rightFaces;
    if (const long status = leftSupport->GetFaces(leftFaces); status != IW_SUCCESS)
        return status;
    if (const long status = rightSupport->GetFaces(rightFaces); status != IW_SUCCESS)
        return status;
    // Only the first face of either side is used below, so a support with several faces, or none,
    // is refused.
    if (const long status = cv_assert2(leftFaces.GetSize() == 1 && rightFaces.GetSize() == 1,
                                       kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    IwBrep* fillet = nullptr;
    if (const long status =
            MakeBlendByFillet(m_context, *leftFaces[0], *rightFaces[0], blend->GetLeftOffset(),
                              blend->GetRightOffset(), 10 * m_3dTolerance, fillet);
        status != 1000)
        return status;
    if (!fillet)
        return 1001;
    out = fillet;
    return 1000;
}

// The fillet may have several faces. The one chosen has the smallest sum of distances from
// m_currentVertices to their feet on its surface: sums of 0.3, 0.02 and 0.02 pick the second face,
// as a tie keeps the earlier one.
long CvNlibObjectToTSLib::ConvertSurface(const CvNlibBlendSurface* blend, IwSurface*& out) {
    IwBrep* made = nullptr;
    if (const long status = ConvertSurface(blend, made); status != 1000)
        return status;
    Owned<IwBrep> fillet(made);
    IwTA<IwFace*> faces;
    if (const long status = fillet->GetFaces(faces); status != IW_SUCCESS)
        return status;
    if (const long status =
            cv_assert2(faces.GetSize() > 0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    double best = kNoFaceYet;
    // Stays 0 if every face is ruled out. Without current vertices each sum is 0, and the first
    // face wins as well.
    unsigned long chosen = 0;
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        const IwSurface* surface = faces[i]->GetSurface();
        if (!surface)
            return 1001;
        double sum = 0;
        for (const IwVector3d& vertex : m_currentVertices) {
            // A vertex the face's surface has no foot for rules the face out.
            IwVector3d uv;
            if (ProjectPointOntoSurface(vertex, *surface, 10 * m_3dTolerance, uv) != 1000) {
                sum = kNoFaceYet;
                break;
            }
            IwVector3d foot;
            if (const long status = surface->EvaluatePoint(IwVector2d(uv.x, uv.y), foot);
                status != IW_SUCCESS)
                return status;
            sum += foot.DistanceBetween(vertex);
        }
        if (sum < best) {
            best = sum;
            chosen = i;
        }
    }
    // Copied because the surface belongs to the fillet B-rep, which is deleted on return.
    return faces[chosen]->GetSurface()->Copy(m_context, out);
}

long CvNlibObjectToTSLib::ConvertBlendSurface(const CvNlibSurface* source, IwSurface*& out) {
    const CvNlibSurface* blend = nullptr;
    bool inverted = false;
    if (const long status =
            CvTSLibUnwrapInversion(source, CvNlibSurfaceMinorBlend, blend, inverted);
        status != 1000)
        return status;
    IwSurface* made = nullptr;
    if (const long status = ConvertSurface(static_cast<const CvNlibBlendSurface*>(blend), made);
        status != 1000)
        return status;
    std::unique_ptr<IwSurface> fillet(made);
    // The fillet was built from the unwrapped blend, so an inversion found around it is reapplied
    // by swapping u and v.
    if (inverted)
        if (const long status = fillet->SwapUV(); status != IW_SUCCESS)
            return status;
    out = fillet.release();
    return 1000;
}
