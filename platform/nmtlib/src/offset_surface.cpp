// Offset surfaces: the base's derivatives carried through the unit normal N = n / |n|, n = Su x Sv.
// With L = |n|, the partial derivatives of n, of L (from L * L = n . n) and of N (from N * L = n)
// follow one after another by the two-variable Leibniz rule, lowest orders first.
#include "IwFaultInjection.h"
#include "IwOffsetSurface.h"

#include <cmath>
#include <vector>

using nmtlib::InjectedStatus;

namespace {

// Below this length the base's normal counts as vanished.
constexpr double kNullNormal = 1e-12;

// The running value after step i is C(n - k + i, i), a whole number, so each division comes out
// even as long as the products fit a double. C(4, 2) runs 1 * 3 / 1 = 3, then 3 * 4 / 2 = 6; k = 0
// gives 1. k must not exceed n, since the unsigned n - k would wrap.
double Binomial(unsigned long n, unsigned long k) {
    double value = 1.0;
    for (unsigned long i = 1; i <= k; ++i)
        value = value * static_cast<double>(n - k + i) / static_cast<double>(i);
    return value;
}

// A table of values indexed by the order in u and in v.
template <class T> class OrderTable {
public:
    // The arguments are the highest orders, both included: (2, 1) makes 3 rows of 2 cells, and
    // cell (1, 1) sits at 1 * 2 + 1 = 3. The cells lie row by row without gaps, which lets
    // Evaluate hand the table to the base as a plain output array.
    OrderTable(unsigned long uOrders, unsigned long vOrders)
        : m_columns(vOrders + 1), m_cells((uOrders + 1) * (vOrders + 1)) {}
    T& operator()(unsigned long i, unsigned long j) { return m_cells[i * m_columns + j]; }
    const T& operator()(unsigned long i, unsigned long j) const {
        return m_cells[i * m_columns + j];
    }

private:
    unsigned long m_columns;
    std::vector<T> m_cells;
};

// Sum over every (a, b) <= (i, j) except those skip refuses of C(i, a) C(j, b) term(a, b).
template <class T, class Term, class Skip>
T LeibnizSum(unsigned long i, unsigned long j, Term&& term, Skip&& skip) {
    T sum{};
    // skip is asked before term is called, so a term never reads the cell that the caller is still
    // solving for.
    for (unsigned long a = 0; a <= i; ++a)
        for (unsigned long b = 0; b <= j; ++b)
            if (!skip(a, b))
                sum = sum + term(a, b) * (Binomial(i, a) * Binomial(j, b));
    return sum;
}

// The derivatives of the unit normal up to (nu, nv) from the base's derivatives up to
// (nu + 1, nv + 1); false where the normal vanishes.
bool NormalDerivatives(const OrderTable<IwVector3d>& s, unsigned long nu, unsigned long nv,
                       OrderTable<IwVector3d>& normal) {
    const auto never = [](unsigned long, unsigned long) { return false; };
    OrderTable<IwVector3d> n(nu, nv);
    OrderTable<double> squared(nu, nv);
    OrderTable<double> length(nu, nv);
    for (unsigned long i = 0; i <= nu; ++i) {
        for (unsigned long j = 0; j <= nv; ++j) {
            // The product rule on Su x Sv raises one factor's order in u and the other's in v,
            // which is why s must reach one order further than the result. For (1, 0) the sum is
            // Su x Suv + Suu x Sv.
            n(i, j) = LeibnizSum<IwVector3d>(
                i, j,
                [&](unsigned long a, unsigned long b) {
                    return s(a + 1, b).Cross(s(i - a, j - b + 1));
                },
                never);
            // Reads n only at orders up to (i, j), which the rising loops have already filled, (i,
            // j) itself just above.
            squared(i, j) = LeibnizSum<double>(
                i, j,
                [&](unsigned long a, unsigned long b) { return n(a, b).Dot(n(i - a, j - b)); },
                never);
        }
    }
    const double l0 = std::sqrt(squared(0, 0));
    // Written as a negated comparison so that a NaN length is refused too. Everything below
    // divides by l0.
    if (!(l0 > kNullNormal))
        return false;
    for (unsigned long i = 0; i <= nu; ++i) {
        for (unsigned long j = 0; j <= nv; ++j) {
            // In the expansion of L * L the two end terms both hold the unknown length(i, j) times
            // l0. They are left out of the sum and become the divisor 2 * l0. For (2, 0) this
            // gives (squared(2, 0) - 2 * length(1, 0)^2) / (2 * l0).
            const auto ends = [&](unsigned long a, unsigned long b) {
                return (a == 0 && b == 0) || (a == i && b == j);
            };
            const auto ofLength = [&](unsigned long a, unsigned long b) {
                return length(a, b) * length(i - a, j - b);
            };
            length(i, j) =
                i == 0 && j == 0
                    ? l0
                    : (squared(i, j) - LeibnizSum<double>(i, j, ofLength, ends)) / (2.0 * l0);
            // Here a single term holds the unknown, normal(i, j) * l0. The a = b = 0 term needs
            // length(i, j), so the length has to be solved first in each pass. For (1, 0): (n(1,
            // 0) - normal(0, 0) * length(1, 0)) / l0.
            const auto self = [&](unsigned long a, unsigned long b) { return a == i && b == j; };
            const auto ofNormal = [&](unsigned long a, unsigned long b) {
                return normal(a, b) * length(i - a, j - b);
            };
            normal(i, j) = (n(i, j) - LeibnizSum<IwVector3d>(i, j, ofNormal, self)) * (1.0 / l0);
        }
    }
    return true;
}

} // namespace

// m_ownsBase is true only with a base present, so SetOwned is not reached through a null pointer.
// A base that is not owned must outlive this surface.
IwOffsetSurface::IwOffsetSurface(double distance, IwSurface* base, bool ownsBase)
    : m_distance(distance), m_pBase(base), m_ownsBase(ownsBase && base != nullptr) {
    if (m_ownsBase)
        m_pBase->SetOwned(true);
}

IwOffsetSurface::~IwOffsetSurface() {
    if (m_ownsBase)
        delete m_pBase;
}

long IwOffsetSurface::Evaluate(const IwVector2d& uv, unsigned long uDerivatives,
                               unsigned long vDerivatives, int uFromBelow, int vFromBelow,
                               int noMixed, IwVector3d* out) const {
    if (const long injected = InjectedStatus("IwSurface::Evaluate"); injected != IW_SUCCESS)
        return injected;
    if (m_pBase == nullptr || out == nullptr)
        return IW_ERR_GENERAL;
    // One order more in each direction than asked for, because the normal is itself built from
    // first derivatives.
    OrderTable<IwVector3d> s(uDerivatives + 1, vDerivatives + 1);
    // Mixed derivatives are requested even when the caller set noMixed, since the cross products
    // in NormalDerivatives use them.
    if (const long status = m_pBase->Evaluate(uv, uDerivatives + 1, vDerivatives + 1, uFromBelow,
                                              vFromBelow, 0, &s(0, 0));
        status != IW_SUCCESS)
        return status;
    OrderTable<IwVector3d> normal(uDerivatives, vDerivatives);
    if (!NormalDerivatives(s, uDerivatives, vDerivatives, normal)) {
        // The point alone can still be offset along the normal the base reports, but derivatives
        // of N would need a division by the vanished length.
        if (uDerivatives != 0 || vDerivatives != 0)
            return IW_ERR_GENERAL;
        if (const long status = m_pBase->EvaluateNormal(uv, uFromBelow, vFromBelow, normal(0, 0));
            status != IW_SUCCESS)
            return status;
    }
    // The distance is constant, so each derivative of S + d * N is the sum of the matching
    // derivatives. With vDerivatives = 1, order (1, 0) lands in out[2]. Under noMixed the mixed
    // cells keep their place in out but are not written.
    for (unsigned long i = 0; i <= uDerivatives; ++i)
        for (unsigned long j = 0; j <= vDerivatives; ++j)
            if (noMixed == 0 || i == 0 || j == 0)
                out[i * (vDerivatives + 1) + j] = s(i, j) + normal(i, j) * m_distance;
    return IW_SUCCESS;
}

// The offset keeps the base's u and v, so domain, degree and knots are answered by the base.
IwExtent2d IwOffsetSurface::GetNaturalUVDomain() const {
    return m_pBase ? m_pBase->GetNaturalUVDomain() : IwExtent2d();
}

unsigned long IwOffsetSurface::GetDegree(IwSurfParamType direction) const {
    return m_pBase ? m_pBase->GetDegree(direction) : 0;
}

long IwOffsetSurface::GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                               IwTA<unsigned long>* multiplicities) const {
    if (m_pBase == nullptr)
        return IW_ERR_GENERAL;
    return m_pBase->GetKnots(direction, knots, multiplicities);
}

long IwOffsetSurface::Copy(const IwContext& context, IwSurface*& copy) const {
    if (const long injected = InjectedStatus("IwSurface::Copy"); injected != IW_SUCCESS)
        return injected;
    if (m_pBase == nullptr)
        return IW_ERR_GENERAL;
    IwSurface* base = nullptr;
    if (const long status = m_pBase->Copy(context, base); status != IW_SUCCESS)
        return status;
    // The copy owns its duplicated base even when this surface only borrows its own. Until the
    // constructor has run nobody owns that base, so a failed allocation must delete it here.
    IwSurface* made = new (context) IwOffsetSurface(m_distance, base, true);
    if (made == nullptr) {
        delete base;
        return IW_ERR_OUT_OF_MEMORY;
    }
    copy = made;
    return IW_SUCCESS;
}
