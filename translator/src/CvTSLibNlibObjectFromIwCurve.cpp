// Kit points, placements and curves back into the object model.

#include "CvTSLibToNlibObject.h"

#include "CvCommon.h"
#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvNlibCurveConics.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "nlib/access.h"
#include "nlib/conics.h"
#include "nlib/splitting.h"

#include <memory>

namespace {

// The kit gives ellipse angles in degrees, the object model takes radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// An empty NLib curve in stack, given its data by fill (an NLib routine): 1000, the status of
// the allocation (1002, reported), or 1001 when fill fails.
template <class Fill> long MakeNlibCurve(stacks* stack, Fill&& fill, curve*& out) {
    curve* record = nullptr;
    if (const long status = MakeRawCurve(stack, record); status != 1000)
        return status;
    if (fill(record) != 0)
        return 1001;
    out = record;
    return 1000;
}

// The NURBS curve of record, kept in stack.
long WrapNlibCurve(stacks* stack, curve* record, CvNlibCurve*& out) {
    return CvTSLibDeliver(new CvNlibCURVE(record, stack), out, kTSLibNoPayload,
                          kTSLibNlibObjectSourceFile);
}

long MakeStraight(const IwCurve& line, const IwExtent1d& interval, CvNlibCurve*& out) {
    IwVector3d start;
    IwVector3d end;
    if (const long status = line.EvaluatePoint(interval.GetMin(), start); status != 1000)
        return status;
    if (const long status = line.EvaluatePoint(interval.GetMax(), end); status != 1000)
        return status;
    return CvTSLibDeliver(new CvNlibStraight(CvConvertPoint(start), CvConvertPoint(end)), out,
                          kTSLibNoPayload, kTSLibNlibObjectSourceFile);
}

struct ObjectDeleter {
    void operator()(IwObject* object) const { delete object; }
};

// The ellipse's part over interval: a circle (angles in radians) when it is circular, else the
// exact rational arc in stack. The angles are those of a copy cut to the interval, so that the
// part and not the whole ellipse is converted.
long MakeEllipseArc(CvTSLibToNlibObject& converter, const IwEllipse& ellipse,
                    const IwExtent1d& interval, CvNlibCurve*& out) {
    IwCurve* copy = nullptr;
    if (const long status = ellipse.Copy(ellipse.GetContext(), copy); status != 1000)
        return status;
    const std::unique_ptr<IwCurve, ObjectDeleter> owned(copy);
    if (const long status = copy->Trim(interval); status != 1000)
        return status;
    const auto& part = static_cast<const IwEllipse&>(*copy);
    IwAxis2Placement placement;
    double xRadius = 0.0;
    double yRadius = 0.0;
    if (const long status = part.GetCanonical(placement, xRadius, yRadius); status != 1000)
        return status;
    if (part.IsCircle()) {
        CvCoordinateSystem system;
        if (const long status = converter.ConvertIwSystem(placement, system); status != 1000)
            return status;
        return CvTSLibDeliver(
            new CvNlibCircle(), out,
            [&](CvNlibCircle& circle) {
                return circle.SetCircle(system, xRadius, part.GetStartAngle() * kRadiansPerDegree,
                                        part.GetEndAngle() * kRadiansPerDegree);
            },
            kTSLibNlibObjectSourceFile);
    }
    const point centre = CvConvertPoint(placement.GetOrigin());
    const point x = CvConvertPoint(placement.GetXAxis());
    const point y = CvConvertPoint(placement.GetYAxis());
    stacks* stack = converter.GetStack();
    curve* record = nullptr;
    const long status = MakeNlibCurve(
        stack,
        [&](curve* c) {
            return N_conell(&centre, &x, &y, xRadius, yRadius, part.GetStartAngle(),
                            part.GetEndAngle(), 2, c, stack);
        },
        record);
    return status == 1000 ? WrapNlibCurve(stack, record, out) : status;
}

// A copy of the B-spline's NURBS data in stack, cut to interval unless it is the natural one.
long CopyBSpline(stacks* stack, const IwBSplineCurve& spline, const IwExtent1d& interval,
                 CvNlibCurve*& out) {
    curve* record = nullptr;
    if (const long status = MakeNlibCurve(
            stack, [&](curve* c) { return U_curcop(spline.GetGwNurbPointer(), c, stack); }, record);
        status != 1000)
        return status;
    const IwExtent1d natural = spline.GetNaturalInterval();
    if (interval.GetMin() != natural.GetMin() || interval.GetMax() != natural.GetMax()) {
        double start = interval.GetMin();
        double end = interval.GetMax();
        CvAdjustIfNearKnot(record, start);
        CvAdjustIfNearKnot(record, end);
        if (N_toocsg(record, start, end, record, stack, stack) != 0)
            return 1001;
    }
    return WrapNlibCurve(stack, record, out);
}

// Whether the curve converts as a copy of its NURBS data.
bool ConvertsAsBSpline(const IwCurve& curve) {
    if (curve.IsKindOf(IW_LINE_TYPE))
        return false;
    if (curve.IsKindOf(IW_ELLIPSE_TYPE) && static_cast<const IwEllipse&>(curve).IsExact())
        return false;
    return curve.IsKindOf(IW_BSPLINE_CURVE_TYPE);
}

} // namespace

long CvTSLibToNlibObject::ConvertIwPoint(const IwVector3d& point, CvNlibPoint*& out) {
    out = nullptr;
    return CvTSLibDeliver(new CvNlibPoint(CvConvertPoint(point)), out, kTSLibNoPayload,
                          kTSLibNlibObjectSourceFile);
}

long CvTSLibToNlibObject::ConvertIwSystem(const IwAxis2Placement& placement,
                                          CvCoordinateSystem& system) {
    IwVector3d origin;
    IwVector3d xAxis;
    IwVector3d yAxis;
    placement.GetCanonical(origin, xAxis, yAxis);
    return system.SetSystem(CvConvertPoint(origin), CvConvertPoint(xAxis), CvConvertPoint(yAxis));
}

long CvTSLibToNlibObject::ConvertIwCurve(const IwCurve* curve, CvNlibCurve*& out) {
    out = nullptr;
    if (!curve)
        return 1001;
    return ConvertIwCurve(curve, curve->GetNaturalInterval(), out);
}

long CvTSLibToNlibObject::ConvertIwCurve(const IwCurve* curve, bool reversed, CvNlibCurve*& out) {
    out = nullptr;
    if (!reversed)
        return ConvertIwCurve(curve, out);
    if (curve && ConvertsAsBSpline(*curve)) {
        ::curve* record = nullptr;
        const IwBSplineCurve& spline = static_cast<const IwBSplineCurve&>(*curve);
        const long status = MakeNlibCurve(
            m_stack, [&](::curve* c) { return N_currev(spline.GetGwNurbPointer(), c, m_stack); },
            record);
        return status == 1000 ? WrapNlibCurve(m_stack, record, out) : status;
    }
    CvNlibCurve* converted = nullptr;
    const long status = ConvertIwCurve(curve, converted);
    if (status != 1000)
        return status;
    const CvStdAutoPtr<CvNlibCurve> owned(converted);
    return converted->MakeReversedCopy(out);
}

long CvTSLibToNlibObject::ConvertIwCurve(const IwCurve* curve, const IwExtent1d& interval,
                                         CvNlibCurve*& out) {
    out = nullptr;
    if (!curve)
        return 1001;
    CvNlibCurve* made = nullptr;
    long status = 1000;
    if (curve->IsKindOf(IW_LINE_TYPE))
        status = MakeStraight(*curve, interval, made);
    // An ellipse edited as a B-spline is no longer an exact ellipse: its record is the curve.
    else if (curve->IsKindOf(IW_ELLIPSE_TYPE) && static_cast<const IwEllipse&>(*curve).IsExact())
        status = MakeEllipseArc(*this, static_cast<const IwEllipse&>(*curve), interval, made);
    else if (status =
                 cv_assert2(ConvertsAsBSpline(*curve), kTSLibNlibObjectSourceFile, __LINE__, 1005);
             status == 1000)
        status = CopyBSpline(m_stack, static_cast<const IwBSplineCurve&>(*curve), interval, made);
    if (status != 1000)
        return status;
    return CvTSLibDeliver(
        made, out, [&](CvNlibCurve& c) { return ConvertIwAttributes(curve, &c); },
        kTSLibNlibObjectSourceFile);
}
