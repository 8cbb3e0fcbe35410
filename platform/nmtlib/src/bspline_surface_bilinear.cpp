// Bilinear B-spline patches: the surface through four corners, straight along u and v.

#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "nlib/builders.h"

#include <algorithm>

namespace {

// How far a corner may stray from the parallelogram of the other three, relative to the patch's
// size, for the patch to count as affine: rounding, no more.
constexpr double kTwistSlack = 1e-12;

// Drops the weight without dividing by it, so it gives the true point only for weight 1, which
// ReadAffineFrame checks before calling.
IwVector3d Plain(const hpoint& h) {
    return {h.x, h.y, h.z};
}

} // namespace

// Reads the net again only when the record's change count has moved. A negative answer is kept
// too, and the outputs are written only on true.
bool IwBSplineSurface::GetAffineFrame(IwVector3d& origin, IwVector3d& uStep,
                                      IwVector3d& vStep) const {
    const unsigned long changes = m_record.Changes();
    if (!m_affine.asked || m_affine.changes != changes) {
        AffineAnswer answer{true, changes, false, {}, {}, {}};
        answer.affine = ReadAffineFrame(answer.origin, answer.uStep, answer.vStep);
        m_affine = answer;
    }
    if (!m_affine.affine)
        return false;
    origin = m_affine.origin;
    uStep = m_affine.uStep;
    vStep = m_affine.vStep;
    return true;
}

// With degree 1 both ways and unit weights the patch is start + s·alongU + t·alongV + s·t·twist
// for s and t from 0 to 1, so it is affine just when twist vanishes.
bool IwBSplineSurface::ReadAffineFrame(IwVector3d& origin, IwVector3d& uStep,
                                       IwVector3d& vStep) const {
    nmtlib::SurfaceView view;
    if (view.Read(m_record) != IW_SUCCESS || view.degreeU != 1 || view.degreeV != 1 ||
        view.maxPointU != 1 || view.maxPointV != 1)
        return false;
    // The order matters below: the first corner, its neighbour along u, its neighbour along v,
    // then the opposite corner.
    const hpoint* corners[4] = {&view.net[0][0], &view.net[1][0], &view.net[0][1], &view.net[1][1]};
    if (!std::all_of(corners, corners + 4, [](const hpoint* h) { return h->w == 1.0; }))
        return false;
    const IwVector3d start = Plain(*corners[0]);
    const IwVector3d alongU = Plain(*corners[1]) - start;
    const IwVector3d alongV = Plain(*corners[2]) - start;
    // Corners (0,0,0), (2,0,0), (0,3,0) and (2,3,1) give the twist (0,0,1); size is then 3 and the
    // limit 3e-12, so that patch is refused.
    const IwVector3d twist = Plain(*corners[3]) - Plain(*corners[1]) - alongV;
    // The distance of start from the origin counts because rounding in the coordinates grows with
    // it; the 1.0 keeps the limit from shrinking to nothing for tiny patches.
    const double size = std::max({start.Length(), alongU.Length(), alongV.Length(), 1.0});
    // Parallel or zero sides span no plane. Writing the test as a negated comparison refuses a NaN
    // cross product as well.
    if (twist.Length() > kTwistSlack * size || !(alongU.Cross(alongV).Length() > 0.0) ||
        GetNaturalUVDomain().IsEmpty())
        return false;
    origin = start;
    uStep = alongU;
    vStep = alongV;
    return true;
}

// The first digit of a corner's name runs with u and the second with v, so the second argument,
// p01, is the neighbour along v.
long IwBSplineSurface::SetBilinear(const IwVector3d& p00, const IwVector3d& p01,
                                   const IwVector3d& p10, const IwVector3d& p11,
                                   const IwExtent2d& domain) {
    // Corners and domain are checked before Rebuild is called, so bad input leaves the record as
    // it was.
    for (const IwVector3d* corner : {&p00, &p01, &p10, &p11})
        if (!nmtlib::IsFinitePoint(*corner))
            return IW_ERR_GENERAL;
    if (domain.IsEmpty() || domain.GetUInterval().GetLength() <= 0.0 ||
        domain.GetVInterval().GetLength() <= 0.0)
        return IW_ERR_GENERAL;
    return m_record.Rebuild([&](surface* out, stacks* area) {
        // The ruled surface between the sides v = 0 and v = 1, u running along them.
        nmtlib::NlibArea scratch;
        // Both side lines are built with scratch, which lasts only for this call; the record's own
        // area is passed only to the step that makes the ruled surface.
        curve low;
        curve high;
        U_inicur(&low);
        U_inicur(&high);
        short status = N_igs110(p00.x, p00.y, p00.z, p10.x, p10.y, p10.z, &low, scratch.get());
        if (status == NLIB_OK)
            status = N_igs110(p01.x, p01.y, p01.z, p11.x, p11.y, p11.z, &high, scratch.get());
        if (status == NLIB_OK)
            status = N_igs118(&low, &high, out, scratch.get(), area);
        // The domain enters only here, once the surface exists, and each step runs only if the one
        // before it succeeded.
        if (status == NLIB_OK)
            status = U_surkts(out, domain.GetUInterval().GetMin(), domain.GetUInterval().GetMax(),
                              domain.GetVInterval().GetMin(), domain.GetVInterval().GetMax(), 3);
        return status;
    });
}

long IwBSplineSurface::CreateBilinearSurface(const IwContext& context, const IwVector3d& p00,
                                             const IwVector3d& p01, const IwVector3d& p10,
                                             const IwVector3d& p11, IwBSplineSurface*& surface) {
    if (const long injected = nmtlib::InjectedStatus("IwBSplineSurface::CreateBilinearSurface");
        injected != IW_SUCCESS)
        return injected;
    auto* made = new (context) IwBSplineSurface(nullptr);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    // The new patch runs from 0 to 1 in u and v. On failure it is deleted here, and the caller's
    // pointer is not touched.
    if (const long status =
            made->SetBilinear(p00, p01, p10, p11, IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)));
        status != IW_SUCCESS) {
        delete made;
        return status;
    }
    surface = made;
    return IW_SUCCESS;
}
