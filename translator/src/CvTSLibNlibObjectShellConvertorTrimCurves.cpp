// The shell convertor's trim curves: an edge use whose parameter-space curve runs along its edge
// keeps that curve in the records, so that healing need not drop the edge onto the face again.

#include "CvTSLibShellConvertor.h"

#include "CvNlibObjectToTSLib.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwBrepData.h"
#include "IwSurface.h"

#include <algorithm>
#include <memory>

long CvTSLibShellConvertor::ConvertTrimCurve(const CvNlibSolidEdgeUse& use,
                                             const IwSurface& surface, unsigned edgeRecord,
                                             unsigned long& curveRecord) {
    curveRecord = IW_NO_RECORD;
    if (use.m_parameterCurves.size() != 1 || !use.m_parameterCurves[0])
        return 1000;
    // The store's curve runs along the use; the kit's trim curves run along the edge.
    const CvNlibCurve* alongUse = use.m_parameterCurves[0];
    IwBSplineCurve* made = nullptr;
    if (const long status = use.m_forward ? m_converter.ConvertCurve(2, alongUse, made)
                                          : m_converter.ConvertReversedCurve(2, alongUse, made);
        status != 1000)
        return status == 1002 ? status : 1000;
    std::unique_ptr<IwBSplineCurve> uvCurve(made);
    const IwEdgeData& edge = m_data->edges[edgeRecord];
    // The tolerance the edge would be dropped with.
    const double tolerance = std::max(edge.tolerance, m_data->tolerance);
    bool along = false;
    if (const long status = CvTSLibTrimmingTools::IsUVCurveAlongCurve(
            *uvCurve, surface, *m_data->curves[edge.curve], edge.interval, tolerance, along);
        status != 1000 || !along)
        return status == 1002 ? status : 1000;
    const unsigned long index = m_data->curves.GetSize();
    if (const long status = m_data->curves.Add(uvCurve.get()); status != IW_SUCCESS)
        return status;
    uvCurve.release();
    curveRecord = index;
    return 1000;
}
