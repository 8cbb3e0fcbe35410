// B-spline curves: construction from NLib records and canonical data, evaluation, knots and the
// record itself.
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "copy_curve.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"

#include <cmath>
#include <vector>

using nmtlib::InjectedStatus;
using nmtlib::KitStatus;

namespace {

// Dimension 2 makes the record a parameter-space curve (z dropped), 3 a model-space one.
void MatchDimension(curve* record, unsigned dim) {
    if (dim == 2)
        U_cur3t2(record);
    else
        U_cur2t3(record);
}

// The view of a record, NLib's check of it made once per change of the record.
long ReadRecord(const nmtlib::OwnedRecord<curve>& record, nmtlib::CurveView& view) {
    // A record that fails the check goes to Read instead, and Read's status is what the caller
    // gets.
    if (record.Check() != NLIB_OK)
        return view.Read(record.get());
    view.ReadSound(record.get());
    return IW_SUCCESS;
}

bool ValidDimension(unsigned dim) {
    return dim == 2 || dim == 3;
}

// Whether the canonical data describe a curve (see SetCanonical).
bool ValidCanonical(unsigned dim, unsigned long degree, const IwTA<IwVector3d>& points,
                    const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities,
                    const IwTA<double>* weights) {
    // The degree limit also keeps the later cast to short in StoreCanonical within range. A weight
    // list, when given, needs one weight for each point.
    if (!ValidDimension(dim) || degree < 1 || degree > 64 || knots.GetSize() < 2 ||
        knots.GetSize() != multiplicities.GetSize() || points.IsEmpty() ||
        (weights != nullptr && weights->GetSize() != points.GetSize()))
        return false;
    unsigned long count = 0;
    for (unsigned long i = 0; i < knots.GetSize(); ++i) {
        // Knots must be finite and strictly increasing, because repeats are expressed by the
        // multiplicities alone. A multiplicity above degree + 1 is refused.
        if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1])) ||
            multiplicities[i] < 1 || multiplicities[i] > degree + 1)
            return false;
        count += multiplicities[i];
    }
    // The expanded knot vector needs points + degree + 1 entries. A cubic with 4 points and knots
    // 0 and 1, each of multiplicity 4, fits: 8 = 4 + 3 + 1.
    if (count != points.GetSize() + degree + 1)
        return false;
    for (unsigned long i = 0; i < points.GetSize(); ++i) {
        if (!nmtlib::IsFinitePoint(points[i]) ||
            (weights != nullptr && !((*weights)[i] > 0.0 && std::isfinite((*weights)[i]))))
            return false;
    }
    return true;
}

} // namespace

// Rebuilds the record with degree p and highest control point index n. SizeCurve provides the
// arrays, and fill must write all n + 1 points and all n + p + 2 knots: for p = 1 and n = 1 that
// is 2 points and 4 knots.
template <class Fill>
long IwBSplineCurve::StoreRecord(unsigned dim, short p, long n, const Fill& fill) {
    if (const long status = m_record.Rebuild([&](curve* out, stacks* area) {
            hpoint* cp = nullptr;
            double* kv = nullptr;
            if (const short sized = nmtlib::SizeCurve(out, p, n, area, cp, kv); sized != NLIB_OK)
                return sized;
            // The order matters: the dimension is matched on filled points, and U_curpar then
            // checks the finished record, its status deciding whether the rebuild succeeds.
            fill(cp, kv);
            MatchDimension(out, dim);
            return U_curpar(out, nullptr, nullptr);
        });
        status != IW_SUCCESS)
        return status;
    // Set only after the rebuild succeeded, so that the curve's dimension keeps agreeing with its
    // record.
    SetDim(dim);
    return IW_SUCCESS;
}

// A dimension other than 2 or 3 leaves the curve without the given record. The factories below
// also pass a null record on purpose, to get a curve that StoreRecord then fills.
IwBSplineCurve::IwBSplineCurve(unsigned dim, const curve* record)
    : IwCurve(dim), m_record(ValidDimension(dim) ? record : nullptr) {
    MatchDimension(m_record.get(), dim);
}

// Takes over the area together with the record, so the caller's area is moved from when the
// dimension is valid.
IwBSplineCurve::IwBSplineCurve(unsigned dim, nmtlib::NlibArea&& area, const curve& record)
    : IwCurve(dim),
      m_record(ValidDimension(dim) ? nmtlib::OwnedRecord<curve>(std::move(area), record)
                                   : nmtlib::OwnedRecord<curve>(nullptr)) {
    MatchDimension(m_record.get(), dim);
}

IwBSplineCurve::IwBSplineCurve(const IwBSplineCurve& other)
    : IwCurve(other), m_record(other.m_record) {}

long IwBSplineCurve::CreateLineSegment(const IwContext& context, unsigned dim,
                                       const IwVector3d& start, const IwVector3d& end,
                                       IwBSplineCurve*& segment) {
    if (const long injected = InjectedStatus("IwBSplineCurve::CreateLineSegment");
        injected != IW_SUCCESS)
        return injected;
    if (!ValidDimension(dim) || !nmtlib::IsFinitePoint(start) || !nmtlib::IsFinitePoint(end))
        return IW_ERR_GENERAL;
    // The line's record is built in this area, which therefore has to outlive the constructor call
    // that reads it.
    nmtlib::NlibArea area;
    curve line;
    U_inicur(&line);
    if (const short status =
            N_igs110(start.x, start.y, start.z, end.x, end.y, end.z, &line, area.get());
        status != NLIB_OK)
        return KitStatus(status);
    // Assigned directly, so segment becomes null when the allocation fails; CreateSegmentOver
    // leaves its result untouched in that case.
    segment = new (context) IwBSplineCurve(dim, &line);
    return segment ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
}

// Makes a straight, degree 1 curve whose parameter runs evenly over interval. Over 2 to 6 the
// knots are 2, 2, 6, 6, so t = 4 gives the midpoint.
long IwBSplineCurve::CreateSegmentOver(const IwContext& context, unsigned dim,
                                       const IwVector3d& start, const IwVector3d& end,
                                       const IwExtent1d& interval, IwBSplineCurve*& segment) {
    if (const long injected = InjectedStatus("IwBSplineCurve::CreateSegmentOver");
        injected != IW_SUCCESS)
        return injected;
    const double t0 = interval.GetMin();
    const double t1 = interval.GetMax();
    // An empty or reversed interval is refused, since the knots would not increase from t0 to t1.
    if (!ValidDimension(dim) || !nmtlib::IsFinitePoint(start) || !nmtlib::IsFinitePoint(end) ||
        !std::isfinite(t0) || !std::isfinite(t1) || !(t0 < t1))
        return IW_ERR_GENERAL;
    auto* made = new (context) IwBSplineCurve(dim, nullptr);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    if (const long status = made->StoreRecord(dim, 1, 1,
                                              [&](hpoint* cp, double* kv) {
                                                  cp[0] = {start.x, start.y, start.z, 1.0};
                                                  cp[1] = {end.x, end.y, end.z, 1.0};
                                                  kv[0] = kv[1] = t0;
                                                  kv[2] = kv[3] = t1;
                                              });
        status != IW_SUCCESS) {
        // The half-made curve is still owned here, and segment has not been assigned yet.
        delete made;
        return status;
    }
    segment = made;
    return IW_SUCCESS;
}

long IwBSplineCurve::CreateCanonical(const IwContext& context, unsigned dim, unsigned long degree,
                                     const IwTA<IwVector3d>& points, const IwTA<double>& knots,
                                     const IwTA<unsigned long>& multiplicities,
                                     const IwTA<double>* weights, IwBSplineCurve*& created) {
    if (const long injected = InjectedStatus("IwBSplineCurve::CreateCanonical");
        injected != IW_SUCCESS)
        return injected;
    // Checked before anything is allocated; SetCanonical below repeats the check and also adds its
    // own injection point to this path.
    if (!ValidCanonical(dim, degree, points, knots, multiplicities, weights))
        return IW_ERR_GENERAL;
    auto* made = new (context) IwBSplineCurve(dim, nullptr);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    if (const long status = made->SetCanonical(dim, degree, points, knots, multiplicities, weights);
        status != IW_SUCCESS) {
        delete made;
        return status;
    }
    created = made;
    return IW_SUCCESS;
}

// Writes derivatives + 1 vectors to out, the point first and then the derivatives in rising order,
// so the caller's array must have that many entries. On failure nothing is written.
long IwBSplineCurve::Evaluate(double t, unsigned long derivatives, int fromBelow,
                              IwVector3d* out) const {
    if (const long injected = InjectedStatus("IwCurve::Evaluate"); injected != IW_SUCCESS)
        return injected;
    // The limit also protects the fixed-size array ders below.
    if (out == nullptr || derivatives > nmtlib::kMaxDerivativeOrder)
        return IW_ERR_GENERAL;
    point ders[nmtlib::kMaxDerivativeOrder + 1];
    if (const short check = m_record.Check(); check != NLIB_OK)
        return KitStatus(check);
    // The record passed the check and has not been handed out for change since.
    if (const short status = nlib_verified_curder(m_record.get(), t, fromBelow ? 1 : 2,
                                                  static_cast<short>(derivatives), ders);
        status != NLIB_OK)
        return KitStatus(status);
    for (unsigned long k = 0; k <= derivatives; ++k)
        out[k] = nmtlib::InDimension(ders[k], GetDim());
    return IW_SUCCESS;
}

// The curve is defined from knot[degree] to knot[maxPoint + 1], not over all the knots. With
// degree 2, 4 points and knots 0 0 0 1 2 2 2 these are entries 2 and 4, giving 0 to 2. An
// unreadable record gives a default interval.
IwExtent1d IwBSplineCurve::GetNaturalInterval() const {
    nmtlib::CurveView view;
    if (ReadRecord(m_record, view) != IW_SUCCESS)
        return IwExtent1d();
    return IwExtent1d(view.knots[view.degree], view.knots[view.maxPoint + 1]);
}

// Returns 0 when NLib cannot tell the degree, a value no valid canonical curve has.
unsigned long IwBSplineCurve::GetDegree() const {
    short degree = 0;
    return U_curdeg(m_record.get(), &degree) == NLIB_OK ? static_cast<unsigned long>(degree) : 0;
}

long IwBSplineCurve::GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    nmtlib::CurveView view;
    if (const long status = ReadRecord(m_record, view); status != IW_SUCCESS)
        return status;
    // Repeated knots are folded together: 0 0 0 1 2 2 2 becomes 0, 1, 2 with multiplicities 3, 1,
    // 3. Callers that need no multiplicities may pass null.
    return nmtlib::DistinctKnots(view.knots, view.maxKnot, knots, multiplicities);
}

bool IwBSplineCurve::IsRational() const {
    // Any answer other than 1 counts as not rational.
    return U_iscurr(m_record.get()) == 1;
}

long IwBSplineCurve::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

// Changes the record in place, and the curve's own dimension follows only when NLib succeeded.
long IwBSplineCurve::ConvertTo2D() {
    if (const long injected = InjectedStatus("IwCurve::ConvertTo2D"); injected != IW_SUCCESS)
        return injected;
    if (const short status = U_cur3t2(m_record.get()); status != NLIB_OK)
        return KitStatus(status);
    SetDim(2);
    return IW_SUCCESS;
}

// Hands the record out for change, so an earlier check of it no longer vouches for its contents;
// code that only reads should use the const overload.
curve* IwBSplineCurve::GetGwNurbPointer() {
    return m_record.get();
}

const curve* IwBSplineCurve::GetGwNurbPointer() const {
    return m_record.get();
}

long IwBSplineCurve::ReadView(nmtlib::CurveView& view) const {
    return ReadRecord(m_record, view);
}

long IwBSplineCurve::SetFromGwNurb(unsigned dim, const curve* record) {
    if (const long injected = InjectedStatus("IwBSplineCurve::SetFromGwNurb");
        injected != IW_SUCCESS)
        return injected;
    // The source is checked before the curve's own record is touched.
    if (!ValidDimension(dim) || U_curpar(record, nullptr, nullptr) != NLIB_OK)
        return IW_ERR_GENERAL;
    if (const long status = m_record.Rebuild([&](curve* out, stacks* area) {
            const short copied = U_curcop(record, out, area);
            // Only the copy in out is adapted to dim; the caller's record is const and stays as it
            // was.
            if (copied == NLIB_OK)
                MatchDimension(out, dim);
            return copied;
        });
        status != IW_SUCCESS)
        return status;
    SetDim(dim);
    return IW_SUCCESS;
}

long IwBSplineCurve::GetCanonical(unsigned& dim, unsigned long& degree, IwTA<IwVector3d>& points,
                                  IwTA<double>& knots, IwTA<unsigned long>& multiplicities,
                                  IwTA<double>* weights) const {
    if (const long injected = InjectedStatus("IwBSplineCurve::GetCanonical");
        injected != IW_SUCCESS)
        return injected;
    nmtlib::CurveView view;
    if (const long status = ReadRecord(m_record, view); status != IW_SUCCESS)
        return status;
    // Points and weights are gathered in locals, so the caller's points and weights change only
    // after both conversions have succeeded. The knot lists are written directly by DistinctKnots.
    IwTA<IwVector3d> plain;
    IwTA<double> weightList;
    if (const long status = nmtlib::SplitWeights(view.points, view.maxPoint + 1, GetDim(), plain,
                                                 IsRational() ? &weightList : nullptr);
        status != IW_SUCCESS)
        return status;
    if (const long status = nmtlib::DistinctKnots(view.knots, view.maxKnot, knots, &multiplicities);
        status != IW_SUCCESS)
        return status;
    dim = GetDim();
    degree = static_cast<unsigned long>(view.degree);
    points = std::move(plain);
    // A curve that is not rational yields an empty weight list. SetCanonical refuses such a list
    // because its size differs from that of the points, so pass null there instead.
    if (weights != nullptr)
        *weights = std::move(weightList);
    return IW_SUCCESS;
}

long IwBSplineCurve::SetCanonical(unsigned dim, unsigned long degree,
                                  const IwTA<IwVector3d>& points, const IwTA<double>& knots,
                                  const IwTA<unsigned long>& multiplicities,
                                  const IwTA<double>* weights) {
    if (const long injected = InjectedStatus("IwBSplineCurve::SetCanonical");
        injected != IW_SUCCESS)
        return injected;
    return StoreCanonical(dim, degree, points, knots, multiplicities, weights);
}

// The work of SetCanonical without its injection point. Invalid data are refused before the record
// is rebuilt.
long IwBSplineCurve::StoreCanonical(unsigned dim, unsigned long degree,
                                    const IwTA<IwVector3d>& points, const IwTA<double>& knots,
                                    const IwTA<unsigned long>& multiplicities,
                                    const IwTA<double>* weights) {
    if (!ValidCanonical(dim, degree, points, knots, multiplicities, weights))
        return IW_ERR_GENERAL;
    // StoreRecord wants the highest index, not the count: 4 points give n = 3. The checks above
    // make both casts fit and ensure that the expanded knots fill the array exactly.
    return StoreRecord(dim, static_cast<short>(degree), static_cast<long>(points.GetSize()) - 1,
                       [&](hpoint* cp, double* kv) {
                           nmtlib::JoinWeights(points, weights, cp);
                           nmtlib::ExpandKnots(knots, multiplicities, kv);
                       });
}

unsigned long IwBSplineCurve::GetNumberControlPoints() const {
    nmtlib::CurveView view;
    // An unreadable record counts as having no control points.
    return ReadRecord(m_record, view) == IW_SUCCESS ? static_cast<unsigned long>(view.maxPoint + 1)
                                                    : 0;
}

// Gives both ends with their parameters in one call and one check of the record. Apart from an
// injected status, each failure is reported as IW_ERR_GENERAL, with the four results left
// unwritten.
long IwBSplineCurve::GetEnds(IwVector3d& startPoint, double& startParameter, IwVector3d& endPoint,
                             double& endParameter) const {
    if (const long injected = InjectedStatus("IwBSplineCurve::GetEnds"); injected != IW_SUCCESS)
        return injected;
    nmtlib::CurveView view;
    if (ReadRecord(m_record, view) != IW_SUCCESS)
        return IW_ERR_GENERAL;
    // The view made NLib's check of the record: the ends are evaluated unchecked, or read from
    // the control points of a straight curve, which passes through them there.
    const IwExtent1d interval(view.knots[view.degree], view.knots[view.maxPoint + 1]);
    point start{};
    point end{};
    if (interval.IsEmpty())
        return IW_ERR_GENERAL;
    // The start is evaluated from above and the end from below, so both use the side that lies
    // inside the interval. Derivative order 0 writes a single point, which is all that start and
    // end can hold.
    if (!nmtlib::StraightEnds(view, start, end) &&
        (nlib_checked_curder(m_record.get(), interval.GetMin(), 2, 0, &start) != NLIB_OK ||
         nlib_checked_curder(m_record.get(), interval.GetMax(), 1, 0, &end) != NLIB_OK))
        return IW_ERR_GENERAL;
    startPoint = nmtlib::InDimension(start, GetDim());
    endPoint = nmtlib::InDimension(end, GetDim());
    startParameter = interval.GetMin();
    endParameter = interval.GetMax();
    return IW_SUCCESS;
}
