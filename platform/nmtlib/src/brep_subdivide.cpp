// IwBrep::SubdivideFaceAtDiscontinuities: a face cut along the knot lines where its surface
// breaks.

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "continuity.h"

#include <algorithm>

namespace {

// Finds the knot lines across which a face's surface is no smoother than a given continuity, and
// cuts the face along them. BreakLines walks the interior knots of both parameter directions, asks
// ContinuityAcross for the worst joint along each knot line, and makes an iso-curve where the
// surface breaks. The entry method hands those curves to MergeCurvesOnSurface, which fills the
// caller's pieces. The curves belong to the entry method throughout and are deleted there whatever
// the outcome.
constexpr int kAcross = 9;

// The lowest continuity across the knot line at value of direction, along iso-lines crossing
// it at points spread over the other direction.
long ContinuityAcross(const IwSurface& surface, IwSurfParamType direction, double value,
                      IwContinuityType& continuity) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    const IwSurfParamType crossing = direction == IW_SP_U ? IW_SP_V : IW_SP_U;
    const IwExtent1d spread = direction == IW_SP_U ? domain.GetVInterval() : domain.GetUInterval();
    continuity = IW_CONT_C2;
    for (int i = 0; i < kAcross; ++i) {
        // The 9 samples divide the spread into eighths, 0, 0.125 and so on up to 1, so both
        // borders of the surface are tested too.
        const IwIsoCurve line(surface, crossing, spread.Evaluate(i / (kAcross - 1.0)));
        IwVector3d below[3];
        IwVector3d above[3];
        if (const long status = line.Evaluate(value, 2, 1, below); status != IW_SUCCESS)
            return status;
        if (const long status = line.Evaluate(value, 2, 0, above); status != IW_SUCCESS)
            return status;
        continuity =
            std::min(continuity, nmtlib::JointContinuity(below, above, 2, below[0].Length()));
    }
    return IW_SUCCESS;
}

// The iso-lines along the interior knot lines across which surface has at most continuity.
long BreakLines(const IwSurface& surface, double tolerance, IwContinuityType continuity,
                IwTA<IwCurve*>& lines) {
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        IwTA<double> knots;
        if (const long status = surface.GetKnots(direction, knots, nullptr); status != IW_SUCCESS)
            return status;
        // The first and last knots bound the surface and have nothing to join, so knots 0, 0.5, 1
        // leave only 0.5 to test.
        for (unsigned long k = 1; k + 1 < knots.GetSize(); ++k) {
            IwContinuityType across = IW_CONT_C2;
            if (const long status = ContinuityAcross(surface, direction, knots[k], across);
                status != IW_SUCCESS)
                return status;
            if (across > continuity)
                continue;
            IwBSplineCurve* line = nullptr;
            if (const long status = surface.CreateIsoParametricCurve(
                    surface.GetContext(), direction, knots[k], tolerance, line);
                status != IW_SUCCESS)
                return status;
            if (const long status = lines.Add(line); status != IW_SUCCESS) {
                // The list did not take this line, so the caller's clean-up loop would miss it.
                delete line;
                return status;
            }
        }
    }
    return IW_SUCCESS;
}

} // namespace

long IwBrep::SubdivideFaceAtDiscontinuities(IwFace* face, IwTA<IwFace*>& pieces,
                                            IwContinuityType continuity) {
    if (const long injected = nmtlib::InjectedStatus("IwBrep::SubdivideFaceAtDiscontinuities");
        injected != IW_SUCCESS)
        return injected;
    if (face == nullptr || face->GetBrep() != this || face->GetSurface() == nullptr)
        return IW_ERR_GENERAL;
    const double tolerance = std::max({m_tolerance, face->GetTolerance(), 1e-9});
    IwTA<IwCurve*> lines;
    long status = BreakLines(*face->GetSurface(), tolerance, continuity, lines);
    IwTA<IwEdge*> edges;
    // A face without breaks succeeds with pieces left as they were passed in.
    if (status == IW_SUCCESS && lines.GetSize() > 0)
        status = MergeCurvesOnSurface(face->GetSurface(), tolerance, lines, pieces, edges, 1);
    // Runs after a failure too, since BreakLines may have added some lines before it stopped.
    for (unsigned long i = 0; i < lines.GetSize(); ++i)
        delete lines[i];
    return status;
}
