/*
 * Cleans geometry by a round trip between the translator's own representation and the kit's. A
 * brep goes from the kit to a solid and back into the kit, while a curve goes into the kit and
 * comes back. The edge routine applies the curve trip to a solid's edges one by one. Converters
 * get their tolerances before use, and the first failing status ends the work.
 */
#include "CvTSLibClean.h"

#include "CvMessageLogger.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurve.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvTSLibToNlibObject.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwContext.h"

namespace {

// The tolerance of parameter-space geometry on the way into the kit.
constexpr double kUVTolerance = 1e-6;

// A converter into the kit over context with both tolerances set.
long SetTolerances(CvNlibObjectToTSLib& converter, double tolerance) {
    const long status = converter.Set3DTolerance(tolerance);
    return status == 1000 ? converter.SetUVTolerance(kUVTolerance) : status;
}

} // namespace

long CvTSLibBrepClean(const IwContext& context, const IwBrep* brep, double tolerance,
                      IwBrep*& out) {
    out = nullptr;
    // Declared before the converter that works on it, so it is destroyed after it.
    CvNlibStack workspace;
    CvTSLibToNlibObject back(workspace(), tolerance);
    CvNlibAbstractSolid* converted = nullptr;
    long status = back.ConvertIwBrep(brep, converted);
    if (status != 1000)
        return status;
    // Owns the intermediate solid from here on, so it is freed on each of the returns below.
    const CvStdAutoPtr<CvNlibAbstractSolid> solid(converted);
    CvNullLogger logger;
    CvNlibObjectToTSLib into(context, logger);
    if ((status = SetTolerances(into, tolerance)) != 1000)
        return status;
    // The major type decides which cast is valid; a solid of any other type is refused with 1001.
    switch (solid->GetMajorType()) {
    case CvNlibMajorBrep:
        return into.ConvertBrep(static_cast<const CvNlibBrep*>(solid.get()), out);
    case CvNlibMajorNMTBrep:
        return into.ConvertNMTBrep(static_cast<const CvNlibNMTBrep*>(solid.get()), out);
    default:
        return 1001;
    }
}

long CvNlibCurveCleanViaTSLib(const CvNlibCurve* curve, double tolerance, stacks* stack,
                              CvStdAutoPtr<CvNlibCurve>& out) {
    // The kit curve lives in this context and goes with it.
    const IwContext context(1000, 200, 200, 200);
    CvNullLogger logger;
    CvNlibObjectToTSLib into(context, logger);
    long status = SetTolerances(into, tolerance);
    IwBSplineCurve* kitCurve = nullptr;
    if (status == 1000)
        status = into.ConvertCurve(3, curve, kitCurve);
    if (status != 1000)
        return status;
    CvTSLibToNlibObject back(stack, tolerance);
    CvNlibCurve* cleaned = nullptr;
    // The result is handed over only on success, so out keeps its previous content on failure.
    // Converting back has to happen here, while the context that holds kitCurve still exists.
    if ((status = back.ConvertIwCurve(kitCurve, cleaned)) == 1000)
        out.reset(cleaned);
    return status;
}

// Works in place and is not undone on failure: if the third edge fails, the first two keep their
// cleaned curves and the rest keep their old ones.
long CvNlibBrepEdgesCleanViaTSLib(CvNlibAbstractSolid* solid, double tolerance, stacks* stack) {
    if (!solid)
        return 1001;
    CvNlibSolidComponents* store = nullptr;
    if (solid->GetMajorType() == CvNlibMajorBrep)
        store = &static_cast<CvNlibBrep*>(solid)->GetComponents();
    else if (solid->GetMajorType() == CvNlibMajorNMTBrep)
        store = &static_cast<CvNlibNMTBrep*>(solid)->GetComponents();
    else
        return 1001;
    for (unsigned i = 0; i < store->GetNumberEdges(); ++i) {
        CvNlibSolidEdge& edge = store->GetEdge(i);
        CvStdAutoPtr<CvNlibCurve> cleaned;
        if (const long status = CvNlibCurveCleanViaTSLib(edge.curve, tolerance, stack, cleaned);
            status != 1000)
            return status;
        // The old curve is deleted only once its replacement exists, so a failure never leaves the
        // edge with a deleted curve. release() then passes ownership to the edge.
        delete edge.curve;
        edge.curve = cleaned.release();
    }
    return 1000;
}
