/*
 * Keeps an ellipse arc in two forms at once: the exact centre, axes, radii and angles, and a
 * rational quadratic B-spline record built from them. Queries go to the exact form while the
 * record's change count still equals the one noted when the arc was stored, and to the B-spline
 * code after that. Edits made through the ellipse change a copy of the exact form, rebuild the
 * record from it and then adopt the copy, so both forms keep describing the same arc. Angles are
 * held in radians and handed out in degrees.
 */
#include "IwEllipse.h"
#include "IwFaultInjection.h"
#include "copy_curve.h"
#include "iwos_WriteBuffer.h"
#include "transform_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Scales a carried axis back to unit length, moving its length into the radius.
void Normalise(IwVector3d& axis, double& radius) {
    const double length = axis.Length();
    // A zero-length axis has no direction to keep, so it and its radius stay as they are and no
    // division by zero occurs.
    if (length > 0) {
        axis *= 1.0 / length;
        radius *= length;
    }
}

} // namespace

// Axes and radii are stored as given, without normalising. The angles become the mapped curve's
// own interval in radians, as EvaluateOwn passes its parameter straight to cos and sin.
IwEllipse::Form::Form(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
                      const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim)
    : IwMappedCurve(angles, dim), m_centre(centre), m_xAxis(xAxis), m_yAxis(yAxis),
      m_xRadius(xRadius), m_yRadius(yRadius) {}

void IwEllipse::Form::Dump() const {
    // Seventeen significant digits are enough to read each double back unchanged. The two angles
    // are printed in degrees.
    iwos_WriteBuffer("IwEllipse centre (%.17g, %.17g, %.17g) radii %.17g, %.17g, angles "
                     "[%.17g, %.17g]\n",
                     m_centre.x, m_centre.y, m_centre.z, m_xRadius, m_yRadius, GetStartAngle(),
                     GetEndAngle());
}

long IwEllipse::Form::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

long IwEllipse::Form::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Transform"); injected != IW_SUCCESS)
        return injected;
    // The centre goes through as a point and the axes as vectors. A non-uniform scale may leave
    // the axes out of square; evaluation still holds then, but IsCircle and GetCanonical turn the
    // result down.
    m_centre = nmtlib::TransformedPoint(placement, scale, m_centre);
    m_xAxis = nmtlib::TransformedVector(placement, scale, m_xAxis);
    m_yAxis = nmtlib::TransformedVector(placement, scale, m_yAxis);
    // Evaluation uses only the product of axis and radius, so this leaves the shape alone: an axis
    // scaled to length 2 with radius 3 becomes a unit axis with radius 6.
    Normalise(m_xAxis, m_xRadius);
    Normalise(m_yAxis, m_yRadius);
    return IW_SUCCESS;
}

// Projects the ellipse onto the plane z = 0. The axes are not brought back to unit length, so a
// tilted one ends up shorter than 1 while the evaluated points are still the true projection.
long IwEllipse::Form::ConvertTo2D() {
    m_centre.z = 0.0;
    m_xAxis.z = 0.0;
    m_yAxis.z = 0.0;
    return IwMappedCurve::ConvertTo2D();
}

bool IwEllipse::Form::IsCircle() const {
    const bool orthonormal = std::abs(m_xAxis.Length() - 1.0) <= 1e-12 &&
                             std::abs(m_yAxis.Length() - 1.0) <= 1e-12 &&
                             std::abs(m_xAxis.Dot(m_yAxis)) <= 1e-12;
    // The allowed difference is relative for radii above 1 and absolute below: 1e-9 at radius
    // 1000, 1e-12 at radius 0.5.
    return orthonormal &&
           std::abs(m_xRadius - m_yRadius) <= 1e-12 * std::max(std::abs(m_xRadius), 1.0);
}

// Succeeds only for unit, perpendicular axes, to 1e-9, which is looser than the 1e-12 of IsCircle.
// The radii are written only on success, so a caller must check the status before using them.
long IwEllipse::Form::GetCanonical(IwAxis2Placement& placement, double& xRadius,
                                   double& yRadius) const {
    if (std::abs(m_xAxis.Length() - 1.0) > 1e-9 || std::abs(m_yAxis.Length() - 1.0) > 1e-9 ||
        std::abs(m_xAxis.Dot(m_yAxis)) > 1e-9)
        return IW_ERR_GENERAL;
    // A reversed ellipse runs with increasing angle in the frame whose Y axis is turned over.
    const long status =
        placement.SetCanonical(m_centre, m_xAxis, IsReversed() ? -m_yAxis : m_yAxis);
    if (status != IW_SUCCESS)
        return status;
    xRadius = m_xRadius;
    yRadius = m_yRadius;
    return IW_SUCCESS;
}

// Gives the angle in the frame GetCanonical returns, where turning the Y axis over negates every
// angle. An own interval of 0 to 90 degrees, once reversed, therefore starts at -90 and ends at 0.
double IwEllipse::Form::GetStartAngle() const {
    const IwExtent1d own = OwnInterval();
    return (IsReversed() ? -own.GetMax() : own.GetMin()) * kDegreesPerRadian;
}

double IwEllipse::Form::GetEndAngle() const {
    const IwExtent1d own = OwnInterval();
    return (IsReversed() ? -own.GetMin() : own.GetMax()) * kDegreesPerRadian;
}

// Takes a parameter of the curve as seen from outside; OwnParameter turns it into the ellipse's
// own angle. With no derivatives asked for, a single output vector is enough.
IwVector3d IwEllipse::Form::PointAt(double t) const {
    IwVector3d point;
    EvaluateOwn(OwnParameter(t), 0, 0, &point);
    return point;
}

// Takes the ellipse's own angle in radians, and out must have room for derivatives + 1 vectors.
// The derivatives are with respect to that angle.
long IwEllipse::Form::EvaluateOwn(double s, unsigned long derivatives, int, IwVector3d* out) const {
    // The k-th derivative of (cos s, sin s) is (cos, sin) turned on by k quarter turns.
    const double c = std::cos(s);
    const double n = std::sin(s);
    const double cosines[4] = {c, -n, -c, n};
    const double sines[4] = {n, c, -n, -c};
    // The pattern repeats every four derivatives, so k = 5 uses the same entries as k = 1, namely
    // (-sin, cos).
    for (unsigned long k = 0; k <= derivatives; ++k)
        out[k] = m_xAxis * (m_xRadius * cosines[k % 4]) + m_yAxis * (m_yRadius * sines[k % 4]);
    // The centre is constant and drops out of every derivative, so it is added to the position
    // alone.
    out[0] += m_centre;
    return IW_SUCCESS;
}

IwEllipse::IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
                     const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim)
    : IwBSplineCurve(dim, nullptr), m_form(centre, xAxis, yAxis, angles, xRadius, yRadius, dim) {
    // An ellipse whose record cannot be made (no sweep, no memory) stays exact with an empty
    // record: evaluated as the ellipse, refused by the B-spline operations.
    m_storedAt = RecordChanges();
    StoreArc(m_form);
}

// The change count is read from this object's own record, since the count held by the other
// belongs to the other's record. As that fresh count always matches at first, m_exact has to carry
// over whether the source was still exact; otherwise a copy of an ellipse edited as a B-spline
// would go back to the outdated form.
IwEllipse::IwEllipse(const IwEllipse& other)
    : IwBSplineCurve(other), m_form(other.m_form), m_storedAt(RecordChanges()),
      m_exact(other.IsExact()) {}

long IwEllipse::StoreArc(const Form& form) {
    // The arc in pieces of at most a quarter turn; each is the exact rational quadratic whose
    // middle control point lies on the line from the centre through the piece's middle, 1 /
    // cos(half the piece's sweep) as far out, with that cosine as its weight. An ellipse is
    // the affine image of a circle, so this holds on any axes.
    const double sweep = form.Sweep();
    // The 1e-9 keeps rounding from adding a piece: a sweep a hair over a quarter turn still gives
    // 1. The lower bound of 1 keeps the divisions by pieces valid for a zero sweep.
    const auto pieces = static_cast<unsigned long>(
        std::max(1.0, std::ceil(sweep / (0.5 * std::numbers::pi) - 1e-9)));
    // Half a piece is at most about 45 degrees, so the weight stays near 0.707 or above and 1 /
    // weight is well defined.
    const double weight = std::cos(0.5 * sweep / static_cast<double>(pieces));
    const IwExtent1d interval = form.GetNaturalInterval();
    IwTA<IwVector3d> points;
    IwTA<double> weights;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    // Parameter of the start of piece k, or of its middle when half is 0.5. The last end is
    // returned as the interval's exact maximum, so the final knot carries no rounding from
    // Evaluate.
    const auto at = [&](unsigned long k, double half) {
        if (k == pieces)
            return interval.GetMax();
        return interval.Evaluate((static_cast<double>(k) + half) / static_cast<double>(pieces));
    };
    for (unsigned long k = 0; k <= pieces; ++k) {
        long status = points.Add(form.PointAt(at(k, 0.0)));
        if (status == IW_SUCCESS)
            status = weights.Add(1.0);
        if (status == IW_SUCCESS)
            status = knots.Add(at(k, 0.0));
        // Triple end knots clamp the curve to its end points, and double inner knots join the
        // pieces. A full turn has 4 pieces and 9 control points, with multiplicities 3, 2, 2, 2, 3
        // adding up to 12 = 9 + degree 2 + 1.
        if (status == IW_SUCCESS)
            status = multiplicities.Add(k == 0 || k == pieces ? 3 : 2);
        if (status == IW_SUCCESS && k < pieces) {
            const IwVector3d middle = form.PointAt(at(k, 0.5));
            status = points.Add(form.GetCentre() + (middle - form.GetCentre()) * (1.0 / weight));
            if (status == IW_SUCCESS)
                status = weights.Add(weight);
        }
        if (status != IW_SUCCESS)
            return status;
    }
    const long status = StoreCanonical(form.GetDim(), 2, points, knots, multiplicities, &weights);
    // Storing the record may itself move the change count, so it is noted again here; without this
    // IsExact could turn false right after a successful store.
    if (status == IW_SUCCESS)
        m_storedAt = RecordChanges();
    return status;
}

// Runs an edit on the exact form, or on the B-spline once exactness is lost. The edit works on a
// copy, and m_form is replaced only after both the edit and the new record succeed, so a failure
// leaves the exact form as it was.
template <class EditForm, class EditBSpline>
long IwEllipse::Edit(const EditForm& editForm, const EditBSpline& bspline) {
    if (!IsExact())
        return bspline();
    Form edited(m_form);
    if (const long status = editForm(edited); status != IW_SUCCESS)
        return status;
    if (const long status = StoreArc(edited); status != IW_SUCCESS)
        return status;
    m_form = edited;
    return IW_SUCCESS;
}

// Any change to the record that does not pass through StoreArc moves the count away from
// m_storedAt, so B-spline edits need not know about the ellipse to end its exactness.
bool IwEllipse::IsExact() const {
    return m_exact && RecordChanges() == m_storedAt;
}

void IwEllipse::Dump() const {
    if (IsExact())
        m_form.Dump();
    else
        iwos_WriteBuffer("IwEllipse edited as a B-spline of degree 2\n");
}

// Both forms trace the same arc over the same interval, but the exact one moves evenly in angle
// and the rational one does not. They agree at the ends and middle of each piece and differ
// slightly in between, so the point at a given t can shift once exactness is lost.
long IwEllipse::Evaluate(double t, unsigned long derivatives, int fromBelow,
                         IwVector3d* out) const {
    return IsExact() ? m_form.Evaluate(t, derivatives, fromBelow, out)
                     : IwBSplineCurve::Evaluate(t, derivatives, fromBelow, out);
}

IwExtent1d IwEllipse::GetNaturalInterval() const {
    return IsExact() ? m_form.GetNaturalInterval() : IwBSplineCurve::GetNaturalInterval();
}

long IwEllipse::GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    return IsExact() ? m_form.GetKnots(knots, multiplicities)
                     : IwBSplineCurve::GetKnots(knots, multiplicities);
}

long IwEllipse::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

long IwEllipse::Trim(const IwExtent1d& interval) {
    return Edit([&](Form& form) { return form.Trim(interval); },
                [&] { return IwBSplineCurve::Trim(interval); });
}

long IwEllipse::ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) {
    return Edit([&](Form& form) { return form.ReverseParameterization(interval, output); },
                [&] { return IwBSplineCurve::ReverseParameterization(interval, output); });
}

long IwEllipse::EditParameterization(const IwExtent1d& interval) {
    return Edit([&](Form& form) { return form.EditParameterization(interval); },
                [&] { return IwBSplineCurve::EditParameterization(interval); });
}

long IwEllipse::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    return Edit([&](Form& form) { return form.Transform(placement, scale); },
                [&] { return IwBSplineCurve::Transform(placement, scale); });
}

long IwEllipse::ConvertTo2D() {
    return Edit([](Form& form) { return form.ConvertTo2D(); },
                [&] { return IwBSplineCurve::ConvertTo2D(); });
}

bool IwEllipse::IsCircle() const {
    return IsExact() && m_form.IsCircle();
}

long IwEllipse::GetCanonical(IwAxis2Placement& placement, double& xRadius, double& yRadius) const {
    if (!IsExact())
        return IW_ERR_GENERAL;
    return m_form.GetCanonical(placement, xRadius, yRadius);
}

double IwEllipse::GetStartAngle() const {
    return m_form.GetStartAngle();
}

double IwEllipse::GetEndAngle() const {
    return m_form.GetEndAngle();
}
