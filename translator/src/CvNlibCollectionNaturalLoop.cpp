/*
 * Builds the outer trim loop of an untrimmed face from the limits of its surface. The same
 * boundary is made twice, as a rectangle of straights in the parameters and as four side curves of
 * the surface's NURBS form in model space. Both chains must list their sides in the same order and
 * direction, since the trim loop is made from the two together.
 */
#include "CvNlibCollectionTrimmedSurface.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"

#include "nlib/access.h"
#include "nlib/splitting.h"

namespace {

// Appends c (null when its allocation failed) to chain.
long AppendSide(CvNlibCompositeCurve& chain, CvNlibCurve* c) {
    return c ? chain.AddCurve(c) : ReportCollectionOutOfMemory(__LINE__);
}

// The rectangle run counter-clockwise in (u, v), z = 0, as four straights.
long ParameterRectangle(double umin, double umax, double vmin, double vmax,
                        CvNlibCompositeCurve& chain) {
    // The first corner is repeated at the end so that side i can run from corner i to i + 1 and
    // still close. Ranges 0 to 2 in u and 0 to 1 in v give (0,0), (2,0), (2,1), (0,1), (0,0).
    const double corners[5][2] = {
        {umin, vmin}, {umax, vmin}, {umax, vmax}, {umin, vmax}, {umin, vmin}};
    long status = 1000;
    for (int i = 0; i < 4 && status == 1000; ++i)
        status = AppendSide(chain, new CvNlibStraight(corners[i][0], corners[i][1], 0.0,
                                                      corners[i + 1][0], corners[i + 1][1], 0.0));
    return status;
}

// The boundary of a NURBS surface in ws, in the order and direction of the rectangle: the sides
// of constant v (direction 1) and constant u (direction 2), the last two reversed.
long NurbsBoundary(const surface* nurbs, stacks* ws, CvNlibCompositeCurve& chain) {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    if (U_surpar(nurbs, &umin, &umax, &vmin, &vmax) != 0)
        return 1001;
    // Matches ParameterRectangle side by side: vmin with u rising, umax with v rising, vmax with u
    // falling, umin with v falling. Changing the order or a reversed flag here alone would pair
    // sides that do not correspond.
    const struct {
        double value;
        short direction;
        bool reversed;
    } sides[4] = {{vmin, 1, false}, {umax, 2, false}, {vmax, 1, true}, {umin, 2, true}};
    for (const auto& side : sides) {
        curve* c = nullptr;
        long status = MakeRawCurve(ws, c);
        if (status != 1000)
            return status;
        if (N_tooscx(nurbs, side.value, side.direction, c, ws) != 0 ||
            (side.reversed && N_currev(c, c, ws) != 0))
            return 1001;
        status = AppendSide(chain, new CvNlibCURVE(c, ws));
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long CvNlibTrimmedSurface::MakeNaturalOuterTrimLoop(CvNlibTrimLoop*& out, double tolerance,
                                                    stacks* ws) const {
    out = nullptr;
    long status = SurfaceStatus();
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    if (status == 1000)
        status = m_surface->GetParameterRange(umin, umax, vmin, vmax);
    // The comparison is strict, so a range of no width is refused too; its rectangle would have
    // sides of no length.
    if (status == 1000)
        status = cv_assert2(umin < umax, kCollectionSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = cv_assert2(vmin < vmax, kCollectionSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    // Held by auto pointers so that each early return below frees both chains.
    CvStdAutoPtr<CvNlibCompositeCurve> parameterSpace(new CvNlibCompositeCurve);
    CvStdAutoPtr<CvNlibCompositeCurve> modelSpace(new CvNlibCompositeCurve);
    if (!parameterSpace.get() || !modelSpace.get())
        return ReportCollectionOutOfMemory(__LINE__);
    status = ParameterRectangle(umin, umax, vmin, vmax, *parameterSpace);
    if (status != 1000)
        return status;
    {
        // The NURBS surface is needed only until its sides are extracted, so it lives in a stack
        // that ends with this block; the side curves go into ws and outlast it.
        CvNlibStack scratch;
        surface* nurbs = nullptr;
        status = m_surface->MakeNurbs(scratch(), tolerance, nurbs);
        if (status == 1000)
            status = NurbsBoundary(nurbs, ws, *modelSpace);
    }
    if (status != 1000)
        return status;
    status = CvNlibTrimLoop::MakeTrimLoop(modelSpace.get(), parameterSpace.get(),
                                          CvNlibTrimLoopPreferenceUnstated, true, out);
    // The loop takes over both chains only on success; after a failure the auto pointers still
    // delete them.
    if (status == 1000) {
        modelSpace.release();
        parameterSpace.release();
    }
    return status;
}
