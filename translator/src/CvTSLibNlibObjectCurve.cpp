/*
 * Turns object-model curves into kit curves in three shapes: a list of B-splines, one B-spline, or
 * a list that keeps lines and circles as analytic curves. The conversions choose a path from the
 * curve's minor type and recurse for composites. Forms with no path of their own are written as
 * NLib records in a work area, and CvTSLibMakeKitCurve wraps those records in kit curves. Results
 * travel through output parameters beside a status, where 1000 lets the work go on and other
 * values are passed straight up. Lists are appended to, so a failed call can leave earlier curves
 * in the caller's list.
 */
#include "CvTSLibNlibObjectCurves.h"

#include "CvCommon.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibConvertPoint.h"

#include "IwBSplineCurve.h"
#include "IwEllipse.h"
#include "IwLine.h"

#include "nlib/access.h"
#include "nlib/splitting.h"

#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// Whether the list form lifts this curve on surface instead of converting its NURBS form: its
// surface keeps its own NURBS parameterisation or gives derivatives. When it does neither, says
// so on the logger.
bool LiftsOnSurface(const CvNlibCurve* curve, CvAbstractMessageLogger& logger) {
    // The cast holds only for a curve whose minor type is CvNlibCurveMinorOnSurface, which both
    // callers test first.
    const CvNlibSurface* surface = static_cast<const CvNlibCurveOnSurface*>(curve)->GetSurface();
    if (surface && (surface->NurbsParameterizationCorrect() || surface->CanEvaluateDeriv()))
        return true;
    // The type text stays empty when the curve has no surface, and the message is still sent.
    CvStdString type;
    if (surface)
        surface->GetTypeString(type);
    const CvStdString message = CvStdString("Unable to use TSLib LiftCurve on ") + type;
    logger.Send(CvSeverityInfo, message);
    return false;
}

// Appends the curves of from to to in order; once to fails, the curves not yet moved are deleted.
long MoveCurves(const CvStdVector<IwBSplineCurve*>& from, CvStdVector<IwCurve*>& to) {
    long status = from.IsOkay();
    if (status != 1000)
        return status;
    // The status is looked at again after the push, so the curve whose push failed is deleted too.
    // With three curves and a failure on the second, the first stays in to and the other two are
    // deleted. The pointers in from are left as they were, so from must not be owned by a guard.
    for (IwBSplineCurve* c : from) {
        if (status == 1000) {
            to.push_back(c);
            status = to.IsOkay();
        }
        if (status != 1000)
            delete c;
    }
    return status;
}

// The kit's line or ellipse, or null when it could not store its record (no control points):
// the kit ran out of memory, which the hand-over reports.
template <class Curve> Curve* WithRecord(Curve* curve) {
    if (curve != nullptr && curve->GetNumberControlPoints() == 0) {
        delete curve;
        return nullptr;
    }
    return curve;
}

} // namespace

namespace {

// Hands made over as CvTSLibMakeKitCurve does.
long DeliverKitCurve(CvNlibObjectToTSLib& converter, IwBSplineCurve* made, const CvNlibObject* from,
                     IwBSplineCurve*& out) {
    // The kit leaves a curve empty when NLib refuses its record.
    if (made && made->GetNaturalInterval().IsEmpty()) {
        // Nothing else owns the curve yet, so it has to be deleted here. A null made skips this
        // test and goes on to the delivery calls below.
        delete made;
        return 1001;
    }
    // Without a source object there are no attributes to attach, so the step run on the curve
    // simply reports success.
    if (!from)
        return CvTSLibDeliver(
            made, out, [](IwBSplineCurve&) { return 1000L; }, kTSLibNlibObjectSourceFile);
    return CvTSLibAttributeCurve(converter, made, from, out);
}

} // namespace

// Takes a record without its work area, so the caller keeps the area and must hold it until this
// returns. Any dim other than 2 gives a curve in 3D.
long CvTSLibMakeKitCurve(CvNlibObjectToTSLib& converter, unsigned dim, const curve* nlibCurve,
                         const CvNlibObject* from, IwBSplineCurve*& out) {
    return DeliverKitCurve(converter,
                           new (converter.GetContext()) IwBSplineCurve(dim == 2 ? 2 : 3, nlibCurve),
                           from, out);
}

// The area must be the one that holds the arrays of nlibCurve, because the kit curve takes it
// over. The record itself may be a local of the caller, as in ConvertReversedCurve. After the call
// the caller's area has been moved from, so the record must not be used again.
long CvTSLibMakeKitCurve(CvNlibObjectToTSLib& converter, unsigned dim, nmtlib::NlibArea&& area,
                         const curve* nlibCurve, const CvNlibObject* from, IwBSplineCurve*& out) {
    return DeliverKitCurve(converter,
                           new (converter.GetContext())
                               IwBSplineCurve(dim == 2 ? 2 : 3, std::move(area), *nlibCurve),
                           from, out);
}

// Dimension 2 means parameter space and takes the uv tolerance; any other value takes the 3D one.
// A tolerance of zero counts as not set and fails, which stops a conversion before it asks for an
// exactness it cannot be given.
long CvNlibObjectToTSLib::SelectTolerance(unsigned dim, double& tolerance) const {
    tolerance = dim == 2 ? m_uvTolerance : m_3dTolerance;
    return cv_assert2(tolerance != 0.0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
}

// Goes by the minor type and not by the geometry, and answers false for null, so callers need no
// null test of their own.
bool CvNlibObjectToTSLib::IsCurveLine(const CvNlibCurve* curve) {
    return curve && curve->GetMinorType() == CvNlibCurveMinorStraight;
}

bool CvNlibObjectToTSLib::IsCurveCircle(const CvNlibCurve* curve) {
    return curve && curve->GetMinorType() == CvNlibCurveMinorCircle;
}

// start and end are written only once both end points have been read; on failure they keep their
// old values.
long CvNlibObjectToTSLib::ConvertLine(const CvNlibCurve* curve, IwVector3d& start,
                                      IwVector3d& end) {
    if (!IsCurveLine(curve))
        return 1001;
    point p0{};
    point p1{};
    if (const long status = curve->GetEndPoints(p0, p1); status != 1000)
        return status;
    start = CvConvertPoint(p0);
    end = CvConvertPoint(p1);
    return 1000;
}

long CvNlibObjectToTSLib::ConvertCircle(const CvNlibCurve* curve, IwVector3d& centre,
                                        IwVector3d& startDir, IwVector3d& perpDir, double& radius,
                                        double& sweep) {
    // This covers null as well as other kinds of curve, and it is what makes the cast below valid.
    if (!IsCurveCircle(curve))
        return 1001;
    const auto* circle = static_cast<const CvNlibCircle*>(curve);
    double t0 = 0.0;
    double t1 = 0.0;
    if (const long status = circle->GetParameterRange(t0, t1); status != 1000)
        return status;
    const IwVector3d x = CvConvertVector(circle->GetXAxis());
    const IwVector3d y = CvConvertVector(circle->GetYAxis());
    centre = CvConvertPoint(circle->GetCenter());
    // The axes are turned by t0 so that the arc can be described from angle zero. With t0 at a
    // quarter turn, startDir becomes y and perpDir becomes minus x; if t1 is a full turn, sweep is
    // three quarters of a turn. The point at angle a from the start is then centre + radius * (cos
    // a * startDir + sin a * perpDir).
    startDir = x * std::cos(t0) + y * std::sin(t0);
    perpDir = x * -std::sin(t0) + y * std::cos(t0);
    radius = circle->GetRadius();
    sweep = t1 - t0;
    return 1000;
}

// Appends one or more B-splines for the curve. The tolerance is fetched before the switch, so an
// unset one fails here for all kinds, including those whose own methods do the work.
long CvNlibObjectToTSLib::ConvertCurve(unsigned dim, const CvNlibCurve* curve,
                                       CvStdVector<IwBSplineCurve*>& out) {
    if (!curve)
        return 1001;
    double tolerance = 0.0;
    if (const long status = SelectTolerance(dim, tolerance); status != 1000)
        return status;
    switch (curve->GetMinorType()) {
    case CvNlibCurveMinor3DTrimmed:
        return ConvertTrimmedCurve(dim, static_cast<const CvNlib3DTrimmedCurve*>(curve), out);
    case CvNlibCurveMinorOnSurface:
        if (LiftsOnSurface(curve, m_logger))
            return ConvertCurveOnSurface(dim, static_cast<const CvNlibCurveOnSurface*>(curve), out);
        // A curve on surface that cannot be lifted is treated like the remaining kinds and goes
        // through its NURBS form below.
        break;
    case CvNlibCurveMinorComposite:
        return ConvertCompositeCurve(dim, static_cast<const CvNlibCompositeCurve*>(curve), out);
    default:
        break;
    }
    // The pieces are built in this work area and the kit curves are made without taking it over,
    // so it has to live until the loop is done.
    CvNlibStack workspace;
    CvStdVector<::curve*> pieces;
    if (const long status =
            curve->MakeNurbs(workspace(), CvNlibCurveNurbsExactSplit, tolerance, pieces);
        status != 1000)
        return status;
    if (const long status = pieces.IsOkay(); status != 1000)
        return status;
    for (::curve* piece : pieces) {
        IwBSplineCurve* made = nullptr;
        if (const long status = CvTSLibMakeKitCurve(*this, dim, piece, curve, made); status != 1000)
            return status;
        if (const long status = CvTSLibAppendCurve(made, out); status != 1000)
            return status;
    }
    return 1000;
}

// Gives exactly one B-spline. Trimmed curves and liftable curves on surface may come out in
// several pieces, which are joined; other kinds, composites included, are asked for a single NURBS
// form instead of being split.
long CvNlibObjectToTSLib::ConvertCurve(unsigned dim, const CvNlibCurve* curve,
                                       IwBSplineCurve*& out) {
    if (!curve)
        return 1001;
    double tolerance = 0.0;
    if (const long status = SelectTolerance(dim, tolerance); status != 1000)
        return status;
    const CvNlibCurveMinorType kind = curve->GetMinorType();
    if (kind == CvNlibCurveMinor3DTrimmed ||
        (kind == CvNlibCurveMinorOnSurface && LiftsOnSurface(curve, m_logger))) {
        CvStdVector<IwBSplineCurve*> pieces;
        // Frees the pieces already made when the conversion stops halfway.
        CvPointerVectorGuard<IwBSplineCurve> guard(pieces);
        const long status =
            kind == CvNlibCurveMinor3DTrimmed
                ? ConvertTrimmedCurve(dim, static_cast<const CvNlib3DTrimmedCurve*>(curve), pieces)
                : ConvertCurveOnSurface(dim, static_cast<const CvNlibCurveOnSurface*>(curve),
                                        pieces);
        if (status != 1000)
            return status;
        // CombineCurves sets its own guard on the same vector. Were this one still armed, both
        // would delete the same curves.
        guard.Disarm();
        return CombineCurves(pieces, out);
    }
    // A NURBS curve is its own exact form: the kit curve copies its record directly.
    if (typeid(*curve) == typeid(CvNlibCURVE))
        return CvTSLibMakeKitCurve(*this, dim, static_cast<const CvNlibCURVE*>(curve)->GetCurve(),
                                   curve, out);
    // Any other form is made in the work area the kit curve then keeps: no copy of it is made.
    nmtlib::NlibArea workspace;
    ::curve* single = nullptr;
    if (const long status =
            curve->MakeSingleNurbs(workspace.get(), CvNlibCurveNurbsExact, tolerance, single);
        status != 1000)
        return status;
    return CvTSLibMakeKitCurve(*this, dim, std::move(workspace), single, curve, out);
}

long CvNlibObjectToTSLib::ConvertReversedCurve(unsigned dim, const CvNlibCurve* curve,
                                               IwBSplineCurve*& out) {
    if (!curve)
        return 1001;
    // The exact class is compared, so a class derived from CvNlibCURVE is reversed through its own
    // MakeReversedCopy.
    if (typeid(*curve) != typeid(CvNlibCURVE)) {
        CvNlibCurve* made = nullptr;
        if (const long status = curve->MakeReversedCopy(made); status != 1000)
            return status;
        const std::unique_ptr<CvNlibCurve> reversed(made);
        return ConvertCurve(dim, reversed.get(), out);
    }
    // A NURBS curve is reversed straight into the work area the kit curve then keeps: neither a
    // reversed object-model curve nor a copy of its record is made.
    nmtlib::NlibArea workspace;
    ::curve reversed{};
    // The record must be initialised before N_currev, which fills it with storage from the work
    // area.
    U_inicur(&reversed);
    const ::curve* forward = static_cast<const CvNlibCURVE*>(curve)->GetCurve();
    if (N_currev(forward, &reversed, workspace.get()) != 0)
        return 1001;
    // Checked as every conversion of a curve checks it.
    double tolerance = 0.0;
    if (const long status = SelectTolerance(dim, tolerance); status != 1000)
        return status;
    return CvTSLibMakeKitCurve(*this, dim, std::move(workspace), &reversed, nullptr, out);
}

// Takes ownership of the curves whether it succeeds or fails, so a caller must not free them
// afterwards. They are joined in list order, and out is set only on success. A list of one comes
// back as that same curve; an empty list is an error.
long CvNlibObjectToTSLib::CombineCurves(CvStdVector<IwBSplineCurve*>& curves,
                                        IwBSplineCurve*& out) {
    CvPointerVectorGuard<IwBSplineCurve> guard(curves);
    if (const long status = curves.IsOkay(); status != 1000)
        return status;
    if (const long checked =
            cv_assert2(curves.size() != 0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        checked != 1000)
        return checked;
    std::unique_ptr<IwBSplineCurve> joined(curves[0]);
    // The first curve now belongs to joined, and clearing its slot keeps the guard from deleting
    // it as well. The others stay in the vector, so the guard frees them on return, after JoinWith
    // has used them.
    curves[0] = nullptr;
    for (unsigned i = 1; i < curves.size(); ++i)
        if (const long status = joined->JoinWith(1, curves[i], 0); status != 1000)
            return status;
    out = joined.release();
    return 1000;
}

// Keeps straight lines and circles as IwLine and IwEllipse, and takes composites apart member by
// member. The casts choose the overload for each kind; what remains is converted to B-splines.
long CvNlibObjectToTSLib::ConvertCurveRichly(unsigned dim, const CvNlibCurve* curve,
                                             CvStdVector<IwCurve*>& out) {
    if (!curve)
        return 1001;
    switch (curve->GetMinorType()) {
    case CvNlibCurveMinorStraight:
        return ConvertCurve(dim, static_cast<const CvNlibStraight*>(curve), out);
    case CvNlibCurveMinorCircle:
        return ConvertCurve(dim, static_cast<const CvNlibCircle*>(curve), out);
    case CvNlibCurveMinorComposite:
        return ConvertCurve(dim, static_cast<const CvNlibCompositeCurve*>(curve), out);
    default:
        break;
    }
    CvStdVector<IwBSplineCurve*> pieces;
    const long status = ConvertCurve(dim, curve, pieces);
    // The pieces are moved even when the conversion failed, because those made before the failure
    // would otherwise have no owner. The conversion's status is reported ahead of the move's.
    const long moved = MoveCurves(pieces, out);
    return status != 1000 ? status : moved;
}

long CvNlibObjectToTSLib::ConvertCurve(unsigned dim, const CvNlibStraight* straight,
                                       CvStdVector<IwCurve*>& out) {
    IwVector3d start;
    IwVector3d end;
    if (const long status = ConvertLine(straight, start, end); status != 1000)
        return status;
    // The direction is the full difference of the end points, so the interval from 0 to 1 covers
    // the segment: for ends at x = 1 and x = 4 it is 3 long in x, and 1 + 1 * 3 gives the far end.
    return CvTSLibHandOverCurve(
        *this,
        WithRecord(new (m_context) IwLine(start, end - start, IwExtent1d(0.0, 1.0), 1.0, dim)),
        straight, out);
}

// The circle must not be null, as it is read at once; ConvertCurveRichly has tested it. Unlike
// ConvertCircle, this leaves the axes unturned and puts the start angle into the interval. Two
// equal radii make the ellipse a circle.
long CvNlibObjectToTSLib::ConvertCurve(unsigned dim, const CvNlibCircle* circle,
                                       CvStdVector<IwCurve*>& out) {
    double t0 = 0.0;
    double t1 = 0.0;
    if (const long status = circle->GetParameterRange(t0, t1); status != 1000)
        return status;
    const double r = circle->GetRadius();
    return CvTSLibHandOverCurve(
        *this,
        WithRecord(new (m_context) IwEllipse(
            CvConvertPoint(circle->GetCenter()), CvConvertVector(circle->GetXAxis()),
            CvConvertVector(circle->GetYAxis()), IwExtent1d(t0, t1), r, r, dim)),
        circle, out);
}

long CvNlibObjectToTSLib::ConvertCurve(unsigned dim, const CvNlibCompositeCurve* composite,
                                       CvStdVector<IwCurve*>& out) {
    // Members go back through ConvertCurveRichly, so a composite inside a composite is flattened
    // into the same list, in order.
    for (const CvNlibCurve* const* member = composite->Begin(); member != composite->End();
         ++member)
        if (const long status = ConvertCurveRichly(dim, *member, out); status != 1000)
            return status;
    return 1000;
}

long CvNlibObjectToTSLib::ConvertCompositeCurve(unsigned dim, const CvNlibCompositeCurve* composite,
                                                CvStdVector<IwBSplineCurve*>& out) {
    if (!composite)
        return 1001;
    for (const CvNlibCurve* const* member = composite->Begin(); member != composite->End();
         ++member) {
        // Each member is copied because the composite's attributes are merged into it, and the
        // member itself is const. If the copy is a composite too, ConvertCurve returns here and
        // passes the merged attributes on to its members, so attributes reach the innermost
        // curves.
        CvNlibCurve* made = nullptr;
        if (const long status = (*member)->MakeCopy(made); status != 1000)
            return status;
        const std::unique_ptr<CvNlibCurve> copy(made);
        CvNlibAttribute* merged = nullptr;
        if (const long status = MergeAttributeLists(composite->GetFirstAttribute(),
                                                    copy->GetFirstAttribute(), true, merged);
            status != 1000)
            return status;
        copy->ResetAttributes(merged);
        if (const long status = ConvertCurve(dim, copy.get(), out); status != 1000)
            return status;
    }
    return 1000;
}
