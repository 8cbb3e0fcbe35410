// B-spline surfaces: evaluation, domain and knots, validity, exact iso-parameter lines, trimming,
// the exchange of u and v, and canonical data.
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

using nmtlib::InjectedStatus;
using nmtlib::KitStatus;

IwBSplineSurface::IwBSplineSurface(const surface* record) : m_record(record) {}

IwBSplineSurface::IwBSplineSurface(const IwBSplineSurface& other)
    : IwSurface(other), m_record(other.m_record) {}

long IwBSplineSurface::Evaluate(const IwVector2d& uv, unsigned long uDerivatives,
                                unsigned long vDerivatives, int uFromBelow, int vFromBelow,
                                int noMixed, IwVector3d* out) const {
    // Without the mixed cells the pure ones need none above the higher of the two orders.
    const unsigned long total =
        noMixed ? std::max(uDerivatives, vDerivatives) : uDerivatives + vDerivatives;
    // Orders 2 in u and 1 in v give a total of 3 with mixed cells and 2 without.
    return EvaluateCells(uv, uDerivatives, vDerivatives, uFromBelow, vFromBelow, noMixed, total,
                         out);
}

long IwBSplineSurface::EvaluateToTotalOrder(const IwVector2d& uv, unsigned long order,
                                            int uFromBelow, int vFromBelow, IwVector3d* out) const {
    // The layout is still a full square of order + 1 by order + 1, but only cells with i + j up to
    // order are written: for order 2, 6 of the 9.
    return EvaluateCells(uv, order, order, uFromBelow, vFromBelow, 0, order, out);
}

// out needs room for (uDerivatives + 1) * (vDerivatives + 1) vectors; the derivative of order i in
// u and j in v goes to i * (vDerivatives + 1) + j. Cells beyond total, or mixed ones when noMixed
// is set, are left as they were.
long IwBSplineSurface::EvaluateCells(const IwVector2d& uv, unsigned long uDerivatives,
                                     unsigned long vDerivatives, int uFromBelow, int vFromBelow,
                                     int noMixed, unsigned long total, IwVector3d* out) const {
    if (const long injected = InjectedStatus("IwSurface::Evaluate"); injected != IW_SUCCESS)
        return injected;
    // The limits must hold before the evaluation, because cells has a fixed size and the orders
    // are cast to short.
    if (out == nullptr || uDerivatives > nmtlib::kMaxDerivativeOrder ||
        vDerivatives > nmtlib::kMaxDerivativeOrder)
        return IW_ERR_GENERAL;
    // One more than the highest order, since order 0 takes a row and a column too.
    constexpr unsigned long kSide = nmtlib::kMaxDerivativeOrder + 1;
    point cells[kSide * kSide];
    if (const short check = m_record.Check(); check != NLIB_OK)
        return KitStatus(check);
    // The record passed the check and has not been handed out for change since.
    if (const short status = nlib_verified_surder_to(
            m_record.get(), uv.x, uv.y, uFromBelow ? 1 : 2, vFromBelow ? 1 : 2,
            static_cast<short>(uDerivatives), static_cast<short>(vDerivatives),
            static_cast<short>(total), cells);
        status != NLIB_OK)
        return KitStatus(status);
    if (total == 0) {
        // The point alone, which most calls ask for.
        out[0] = IwVector3d(cells[0].x, cells[0].y, cells[0].z);
        return IW_SUCCESS;
    }
    // The row length follows the requested v order, not total, so that cell positions do not
    // depend on which cells are filled.
    const unsigned long columns = vDerivatives + 1;
    // Stopping at total keeps the unsigned total - i below from wrapping around.
    for (unsigned long i = 0; i <= std::min(uDerivatives, total); ++i) {
        // Row i holds the cells of total order at most total, only the first without mixed ones.
        const unsigned long last = noMixed != 0 && i > 0 ? 0 : std::min(vDerivatives, total - i);
        // With both orders 2 and total 2, rows 0, 1 and 2 hold 3, 2 and 1 cells; with noMixed they
        // hold 3, 1 and 1.
        for (unsigned long j = 0; j <= last; ++j) {
            const point& cell = cells[i * columns + j];
            out[i * columns + j] = IwVector3d(cell.x, cell.y, cell.z);
        }
    }
    return IW_SUCCESS;
}

// Evaluates the grid in one NLib call, then hands the points out one at a time, so that faults are
// injected and errors reported point by point. On failure the points ahead of the failing one have
// already been written. An empty grid succeeds, whatever the state of the record.
long IwBSplineSurface::EvaluateGrid(const double* us, unsigned long uCount, const double* vs,
                                    unsigned long vCount, IwVector3d* points) const {
    const unsigned long count = uCount * vCount;
    std::vector<point> cells(count);
    // Stays 0 when the check itself fails, so that failure is reported at the first point.
    long failed = 0;
    short status = m_record.Check();
    if (status == NLIB_OK && count > 0)
        status = nlib_checked_surface_grid(m_record.get(), us, static_cast<long>(uCount), vs,
                                           static_cast<long>(vCount), cells.data(), &failed);
    for (unsigned long k = 0; k < count; ++k) {
        if (const long injected = InjectedStatus("IwSurface::Evaluate"); injected != IW_SUCCESS)
            return injected;
        // The error is returned only on reaching the failing point; an injected fault at an
        // earlier point, or at this one, takes precedence.
        if (status != NLIB_OK && static_cast<long>(k) == failed)
            return KitStatus(status);
        points[k] = nmtlib::InDimension(cells[k], 3);
    }
    return IW_SUCCESS;
}

IwExtent2d IwBSplineSurface::GetNaturalUVDomain() const {
    // The answer is kept with the change count it was computed for and reused until that count
    // differs. Any new way of changing the record must therefore move the count, or a stale domain
    // is returned.
    const unsigned long changes = m_record.Changes();
    if (m_domain.asked && m_domain.changes == changes)
        return m_domain.domain;
    double u0 = 0.0;
    double u1 = 0.0;
    double v0 = 0.0;
    double v1 = 0.0;
    // A record that NLib rejects gives a default extent, and that answer is kept as well, so the
    // failure is not computed again until the record changes.
    const IwExtent2d domain = U_surpar(m_record.get(), &u0, &u1, &v0, &v1) == NLIB_OK
                                  ? IwExtent2d(IwVector2d(u0, v0), IwVector2d(u1, v1))
                                  : IwExtent2d();
    m_domain = DomainAnswer{true, changes, domain};
    return domain;
}

unsigned long IwBSplineSurface::GetDegree(IwSurfParamType direction) const {
    short p = 0;
    short q = 0;
    // 0 stands for a record whose degrees cannot be read.
    if (U_surdeg(m_record.get(), &p, &q) != NLIB_OK)
        return 0;
    return static_cast<unsigned long>(direction == IW_SP_U ? p : q);
}

long IwBSplineSurface::GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                                IwTA<unsigned long>* multiplicities) const {
    // The view only points into the record, while DistinctKnots builds new arrays: 0 0 0 1 2 2 2
    // becomes the values 0 1 2 with multiplicities 3 1 3. The caller's arrays are replaced only on
    // success, and multiplicities may be null.
    nmtlib::SurfaceView view;
    if (const long status = view.Read(m_record.get()); status != IW_SUCCESS)
        return status;
    return direction == IW_SP_U
               ? nmtlib::DistinctKnots(view.knotsU, view.maxKnotU, knots, multiplicities)
               : nmtlib::DistinctKnots(view.knotsV, view.maxKnotV, knots, multiplicities);
}

bool IwBSplineSurface::IsRational() const {
    // Only an answer of exactly 1 counts as rational.
    return U_issurr(m_record.get()) == 1;
}

long IwBSplineSurface::Copy(const IwContext& context, IwSurface*& copy) const {
    if (const long injected = InjectedStatus("IwSurface::Copy"); injected != IW_SUCCESS)
        return injected;
    IwSurface* made = new (context) IwBSplineSurface(*this);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    // Set last, so a failed copy leaves the caller's pointer alone.
    copy = made;
    return IW_SUCCESS;
}

bool IwBSplineSurface::PassesValidityCheck(int checkType) const {
    nmtlib::SurfaceView view;
    // Check types other than 1 are answered with false. Reading the view covers the record's shape
    // and knots, but not its control points, which the loop below goes through.
    if (checkType != 1 || view.Read(m_record.get()) != IW_SUCCESS)
        return false;
    for (long i = 0; i <= view.maxPointU; ++i) {
        for (long j = 0; j <= view.maxPointV; ++j) {
            const hpoint& h = view.net[i][j];
            // The first test catches zero, negative and NaN weights, the second an infinite one.
            // Coordinates are tested as stored, before any division by the weight.
            if (!(h.w > 0.0) || !std::isfinite(h.w) ||
                !nmtlib::IsFinitePoint(IwVector3d(h.x, h.y, h.z)))
                return false;
        }
    }
    // The base class has its say only when the record itself has passed.
    return IwSurface::PassesValidityCheck(checkType);
}

long IwBSplineSurface::CreateIsoParametricCurve(const IwContext& context, IwSurfParamType type,
                                                double value, double, IwBSplineCurve*& iso) const {
    if (const long injected = InjectedStatus("IwSurface::CreateIsoParametricCurve");
        injected != IW_SUCCESS)
        return injected;
    // IW_SP_U names the parameter held at value, so the line then runs along v, and the other way
    // round for v. line has its storage in area, which must last until the curve has been made
    // from it.
    nmtlib::NlibArea area;
    curve line;
    U_inicur(&line);
    // NLib's direction 1 runs along u at a fixed v, 2 along v at a fixed u.
    if (const short status =
            N_tooscx(m_record.get(), value, type == IW_SP_U ? 2 : 1, &line, area.get());
        status != NLIB_OK)
        return KitStatus(status);
    IwBSplineCurve* made = new (context) IwBSplineCurve(3, &line);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    iso = made;
    return IW_SUCCESS;
}

long IwBSplineSurface::TrimWithDomain(const IwExtent2d& domain) {
    if (const long injected = InjectedStatus("IwSurface::TrimWithDomain"); injected != IW_SUCCESS)
        return injected;
    const IwVector2d low = domain.GetMin();
    const IwVector2d high = domain.GetMax();
    // Both ranges must be non-empty; the negated comparisons refuse NaN bounds as well.
    if (!(low.x < high.x) || !(low.y < high.y))
        return IW_ERR_GENERAL;
    const surface* source = m_record.get();
    return m_record.Rebuild([&](surface* out, stacks* area) {
        return N_toossg(source, low.x, high.x, low.y, high.y, out, area, area);
    });
}

long IwBSplineSurface::SwapUV() {
    if (const long injected = InjectedStatus("IwSurface::SwapUV"); injected != IW_SUCCESS)
        return injected;
    // Read only to refuse a bad record before rebuilding; the view's contents are not used.
    nmtlib::SurfaceView view;
    if (const long status = view.Read(m_record.get()); status != IW_SUCCESS)
        return status;
    const surface* source = m_record.get();
    return m_record.Rebuild([&](surface* out, stacks* area) {
        // U_swapuv exchanges the directions in place, so it is given the copy and the source stays
        // whole until the new record is accepted.
        const short copied = U_surcop(source, out, area);
        return copied == NLIB_OK ? U_swapuv(out, area) : copied;
    });
}

long IwBSplineSurface::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (const long injected = InjectedStatus("IwSurface::Transform"); injected != IW_SUCCESS)
        return injected;
    nmtlib::SurfaceView view;
    // A null scale means no scaling; a given one must be finite, or it would spoil every control
    // point.
    if (view.Read(m_record.get()) != IW_SUCCESS ||
        (scale != nullptr && !nmtlib::IsFinitePoint(*scale)))
        return IW_ERR_GENERAL;
    const surface* source = m_record.get();
    return m_record.Rebuild([&](surface* out, stacks* area) {
        const short copied = U_surcop(source, out, area);
        // n and m come back as highest indices, so there are n + 1 rows of m + 1 points. The rows
        // need not lie next to each other, which is why each is transformed by a call of its own.
        long n = 0;
        long m = 0;
        hpoint** net = nullptr;
        if (copied == NLIB_OK && U_surbre(out, &n, &m, &net, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr) == NLIB_OK)
            for (long i = 0; i <= n; ++i)
                nmtlib::TransformControlPoints(net[i], m + 1, placement, scale);
        return copied;
    });
}

// The data is copied into this surface's own record, so the caller keeps ownership of the one
// passed in.
long IwBSplineSurface::SetRecord(const surface* record) {
    return m_record.Rebuild(
        [&](surface* out, stacks* area) { return U_surcop(record, out, area); });
}

// The caller can alter the record through this pointer, so nothing derived from the record may be
// kept across such a call without comparing the change count, as GetNaturalUVDomain does.
surface* IwBSplineSurface::GetGwNurbPointer() {
    return m_record.get();
}

const surface* IwBSplineSurface::GetGwNurbPointer() const {
    return m_record.get();
}

long IwBSplineSurface::GetCanonical(unsigned long& uDegree, unsigned long& vDegree,
                                    IwTA<IwVector3d>& points, IwTA<double>& uKnots,
                                    IwTA<unsigned long>& uMultiplicities, IwTA<double>& vKnots,
                                    IwTA<unsigned long>& vMultiplicities,
                                    IwTA<double>* weights) const {
    if (const long injected = InjectedStatus("IwBSplineSurface::GetCanonical");
        injected != IW_SUCCESS)
        return injected;
    nmtlib::SurfaceView view;
    if (const long status = view.Read(m_record.get()); status != IW_SUCCESS)
        return status;
    // The net's rows lie apart in NLib's storage: gather them u-major.
    std::vector<hpoint> net;
    // Point [i][j] lands at i * (maxPointV + 1) + j: with maxPointV = 3, [2][1] is at index 9.
    // Callers rely on this order to tell the rows of points apart.
    for (long i = 0; i <= view.maxPointU; ++i)
        net.insert(net.end(), view.net[i], view.net[i] + view.maxPointV + 1);
    // Everything is gathered in local arrays first, so that a failure in any part leaves all the
    // caller's outputs as they were.
    IwTA<IwVector3d> plain;
    IwTA<double> weightList;
    IwTA<double> us;
    IwTA<double> vs;
    IwTA<unsigned long> uCounts;
    IwTA<unsigned long> vCounts;
    // All three calls run while the list is being built; the loop then returns the first failure
    // in list order. weightList is filled only for a rational surface.
    for (const long status : {nmtlib::SplitWeights(net.data(), static_cast<long>(net.size()), 3,
                                                   plain, IsRational() ? &weightList : nullptr),
                              nmtlib::DistinctKnots(view.knotsU, view.maxKnotU, us, &uCounts),
                              nmtlib::DistinctKnots(view.knotsV, view.maxKnotV, vs, &vCounts)})
        if (status != IW_SUCCESS)
            return status;
    // From here on nothing can fail, so the outputs change together.
    uDegree = static_cast<unsigned long>(view.degreeU);
    vDegree = static_cast<unsigned long>(view.degreeV);
    points = std::move(plain);
    uKnots = std::move(us);
    vKnots = std::move(vs);
    uMultiplicities = std::move(uCounts);
    vMultiplicities = std::move(vCounts);
    // A caller who asks for the weights of a surface that is not rational gets an empty array,
    // replacing whatever it held.
    if (weights != nullptr)
        *weights = std::move(weightList);
    return IW_SUCCESS;
}
