#include "CvNlibBridgedGaps.h"

#include "CvBoxFunctions.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"
#include "CvPointFunctions.h"

#include "nlib/geometry.h"

#include <algorithm>
#include <cstdio>

namespace {

// The widest gap of a trim loop that a straight bridges, as a share of the loop's size on the
// surface. Senders whose approximated curves miss the exact lines they meet leave gaps of about a
// thousandth of it; a wider gap is a piece missing from the loop, and on a curved surface a
// straight across it runs off the surface.
constexpr double kBridgedGapShare = 0.005;

// The box of the parameter-space curve uv on surface, member by member for a composite curve
// (whose points the lifted curve cannot sample as one).
long LiftedBox(const CvNlibCurve& uv, const CvNlibSurface* surface, minmaxbox& box) {
    const CvNlibCurve* const single = &uv;
    const CvNlibCurve* const* begin = &single;
    const CvNlibCurve* const* end = begin + 1;
    if (uv.GetMinorType() == CvNlibCurveMinorComposite) {
        begin = static_cast<const CvNlibCompositeCurve&>(uv).Begin();
        end = static_cast<const CvNlibCompositeCurve&>(uv).End();
    }
    long status = begin == end ? 1001 : 1000;
    for (const CvNlibCurve* const* member = begin; status == 1000 && member != end; ++member) {
        CvNlibCurve* lifted = nullptr;
        if ((status = CvNlibCurveOnSurface::MakeCurveOnSurface(*member, surface, lifted)) != 1000)
            return status;
        minmaxbox own{};
        if ((status = lifted->GetMinMaxBox(own)) == 1000) {
            if (member == begin)
                box = own;
            else
                AccumlateBoxes(box, own);
        }
        delete lifted;
    }
    return status;
}

// The diagonal of box; 0 where it has none.
double BoxSize(const minmaxbox& box) {
    double size = 0.0;
    return G_boxdia(&box, &size) == 0 ? size : 0.0;
}

} // namespace

bool CvBridgedGaps::Add(double width, double tolerance, double loopBound) {
    if (width > loopBound) {
        refused = width;
        bound = loopBound;
        return false;
    }
    if (width > tolerance) {
        ++count;
        widest = std::max(widest, width);
    }
    return true;
}

void CvBridgedGaps::AddLoop(const CvBridgedGaps& modelSpace, const CvBridgedGaps& parameterSpace) {
    count += std::max(modelSpace.count, parameterSpace.count);
    widest = std::max({widest, modelSpace.widest, parameterSpace.widest});
    for (const CvBridgedGaps* curve : {&modelSpace, &parameterSpace})
        if (curve->refused > 0.0) {
            refused = curve->refused;
            bound = curve->bound;
        }
}

void CvBridgedGaps::RefusalText(char (&text)[256], const char* between, const char* within) const {
    std::snprintf(text, sizeof text,
                  "a gap of %g between %s is wider than the %g that may be bridged in a %s of "
                  "its size",
                  refused, between, bound, within);
}

void CvBridgedGaps::WarningText(double tolerance, char (&text)[256], const char* object,
                                const char* between) const {
    std::snprintf(text, sizeof text,
                  "%s with %u %s between %s bridged by straights, the widest %g across "
                  "(tolerance %g)",
                  object, count, count == 1 ? "gap" : "gaps", between, widest, tolerance);
}

double CvBridgeableGap(const CvNlibTrimLoop& loop, const CvNlibSurface* surface, double tolerance) {
    minmaxbox box{};
    long status = 1001;
    if (const CvNlibCurve* modelSpace = loop.GetModelSpaceLoop())
        status = modelSpace->GetMinMaxBox(box);
    else if (const CvNlibCurve* parameterSpace = loop.GetParameterSpaceLoop();
             parameterSpace && surface)
        status = LiftedBox(*parameterSpace, surface, box);
    const double size = status == 1000 ? BoxSize(box) : 0.0;
    return std::max(ClosingGap(tolerance), kBridgedGapShare * size);
}

double CvBridgeableGap(const CvNlibCurve& c, double tolerance) {
    minmaxbox box{};
    return c.GetMinMaxBox(box) == 1000 ? CvBridgeableGap(box, tolerance) : ClosingGap(tolerance);
}

double CvBridgeableGap(const minmaxbox& box, double tolerance) {
    return std::max(ClosingGap(tolerance), kBridgedGapShare * BoxSize(box));
}
