#pragma once

// Curves and surfaces that tests derive from the kit's bases the way callers do: they answer
// only the virtual evaluation, so the kit's generic operations run on them.

#include "IwBSplineSurface.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace kittest {

// Straight pieces from segment ends[i].first to ends[i].second over [i, i + 1]; a piece's end
// apart from the next one's start makes a positional break.
class PiecewiseLinear : public IwCurve {
public:
    explicit PiecewiseLinear(std::vector<std::pair<IwVector3d, IwVector3d>> pieces)
        : m_pieces(std::move(pieces)) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        const double last = static_cast<double>(m_pieces.size());
        if (t < 0 || t > last)
            return IW_ERR_GENERAL;
        double piece = std::floor(t);
        if (piece == last || (fromBelow && piece == t && piece > 0))
            piece -= 1;
        const auto& [a, b] = m_pieces[static_cast<std::size_t>(piece)];
        out[0] = a + (b - a) * (t - piece);
        for (unsigned long k = 1; k <= derivatives; ++k)
            out[k] = k == 1 ? b - a : IwVector3d();
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override {
        return {0.0, static_cast<double>(m_pieces.size())};
    }
    unsigned long GetDegree() const override { return 1; }
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override {
        knots.RemoveAll();
        if (multiplicities)
            multiplicities->RemoveAll();
        for (std::size_t i = 0; i <= m_pieces.size(); ++i) {
            knots.Add(static_cast<double>(i));
            if (multiplicities)
                multiplicities->Add(i == 0 || i == m_pieces.size() ? 2 : 1);
        }
        return IW_SUCCESS;
    }
    long Copy(const IwContext& context, IwCurve*& copy) const override {
        copy = new (context) PiecewiseLinear(*this);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }

private:
    std::vector<std::pair<IwVector3d, IwVector3d>> m_pieces;
};

// A surface given by its partial derivatives: derivative(u, v, i, j, uFromBelow) is the
// derivative of order i in u and j in v; knots in u may be given for a creased surface.
class FunctionSurface : public IwSurface {
public:
    using Derivative = std::function<IwVector3d(double u, double v, unsigned long i,
                                                unsigned long j, bool uFromBelow)>;

    FunctionSurface(IwExtent2d domain, Derivative derivative, std::vector<double> uKnots = {})
        : m_domain(domain), m_derivative(std::move(derivative)), m_uKnots(std::move(uKnots)) {}

    long Evaluate(const IwVector2d& uv, unsigned long nu, unsigned long nv, int uFromBelow, int,
                  int noMixed, IwVector3d* out) const override {
        for (unsigned long i = 0; i <= nu; ++i)
            for (unsigned long j = 0; j <= nv; ++j)
                if (!(noMixed && i > 0 && j > 0))
                    out[i * (nv + 1) + j] = m_derivative(uv.x, uv.y, i, j, uFromBelow != 0);
        return IW_SUCCESS;
    }
    IwExtent2d GetNaturalUVDomain() const override { return m_domain; }
    unsigned long GetDegree(IwSurfParamType) const override { return 3; }
    long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                  IwTA<unsigned long>* multiplicities) const override {
        if (direction == IW_SP_V || m_uKnots.empty())
            return IwSurface::GetKnots(direction, knots, multiplicities);
        knots.RemoveAll();
        if (multiplicities)
            multiplicities->RemoveAll();
        for (std::size_t i = 0; i < m_uKnots.size(); ++i) {
            knots.Add(m_uKnots[i]);
            if (multiplicities)
                multiplicities->Add(i == 0 || i + 1 == m_uKnots.size() ? 4 : 1);
        }
        return IW_SUCCESS;
    }

private:
    IwExtent2d m_domain;
    Derivative m_derivative;
    std::vector<double> m_uKnots;
};

// A function surface that can be copied, as the splitting of faces needs.
class CopyableSurface : public FunctionSurface {
public:
    explicit CopyableSurface(const FunctionSurface& surface) : FunctionSurface(surface) {}
    long Copy(const IwContext& context, IwSurface*& copy) const override {
        copy = new (context) CopyableSurface(*this);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }
};

// The derivative of order k of (cos a, sin a).
inline IwVector3d TurnedCosSin(double a, unsigned long k) {
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double cosines[4] = {c, -s, -c, s};
    const double sines[4] = {s, c, -s, -c};
    return {cosines[k % 4], sines[k % 4], 0.0};
}

// The patch (u, v, 0) over [0, 1] x [0, 1].
inline FunctionSurface UnitSquare() {
    return FunctionSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
                           [](double u, double v, unsigned long i, unsigned long j, bool) {
                               if (i + j == 0)
                                   return IwVector3d(u, v, 0);
                               return i + j == 1 ? IwVector3d(i, j, 0) : IwVector3d();
                           });
}

// The cylinder (r cos u, r sin u, v), u in [0, 2 pi], v in [0, height].
inline FunctionSurface Cylinder(double r, double height) {
    return FunctionSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(2 * std::numbers::pi, height)),
                           [r](double u, double v, unsigned long i, unsigned long j, bool) {
                               if (j == 0)
                                   return TurnedCosSin(u, i) * r +
                                          IwVector3d(0, 0, i == 0 ? v : 0.0);
                               return i == 0 && j == 1 ? IwVector3d(0, 0, 1) : IwVector3d();
                           });
}

// The cone v (cos u, sin u, 1), u in [0, 2 pi], v in [0, 1]: its side v = 0 collapses to the
// apex.
inline FunctionSurface Cone() {
    return FunctionSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(2 * std::numbers::pi, 1)),
                           [](double u, double v, unsigned long i, unsigned long j, bool) {
                               const IwVector3d ring =
                                   TurnedCosSin(u, i) + IwVector3d(0, 0, i == 0);
                               if (j == 0)
                                   return ring * v;
                               return j == 1 ? ring : IwVector3d();
                           });
}

// The roof (u, v, |u - 0.5|) over [0, 1] x [0, 1], with a knot line along its ridge u = 0.5.
inline FunctionSurface Roof() {
    return FunctionSurface(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        [](double u, double v, unsigned long i, unsigned long j, bool uFromBelow) {
            const bool left = u < 0.5 || (u == 0.5 && uFromBelow);
            if (i + j == 0)
                return IwVector3d(u, v, std::abs(u - 0.5));
            if (i == 1 && j == 0)
                return IwVector3d(1, 0, left ? -1 : 1);
            return i == 0 && j == 1 ? IwVector3d(0, 1, 0) : IwVector3d();
        },
        {0.0, 0.5, 1.0});
}

// The surface's geometry seen only through evaluation, as any surface the kit does not know:
// its point solves take the general search.
class Opaque : public IwSurface {
public:
    explicit Opaque(const IwSurface& inner) : m_inner(inner) {}
    long Evaluate(const IwVector2d& uv, unsigned long nu, unsigned long nv, int uBelow, int vBelow,
                  int noMixed, IwVector3d* out) const override {
        return m_inner.Evaluate(uv, nu, nv, uBelow, vBelow, noMixed, out);
    }
    IwExtent2d GetNaturalUVDomain() const override { return m_inner.GetNaturalUVDomain(); }
    unsigned long GetDegree(IwSurfParamType direction) const override {
        return m_inner.GetDegree(direction);
    }
    long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                  IwTA<unsigned long>* multiplicities) const override {
        return m_inner.GetKnots(direction, knots, multiplicities);
    }
    bool IsRational() const override { return m_inner.IsRational(); }

private:
    const IwSurface& m_inner;
};

// Counts the evaluations asked of a B-spline surface.
class Counting : public IwBSplineSurface {
public:
    explicit Counting(const IwBSplineSurface& surface) : IwBSplineSurface(surface) {}
    long Evaluate(const IwVector2d& uv, unsigned long nu, unsigned long nv, int uBelow, int vBelow,
                  int noMixed, IwVector3d* out) const override {
        ++evaluations;
        return IwBSplineSurface::Evaluate(uv, nu, nv, uBelow, vBelow, noMixed, out);
    }
    mutable int evaluations = 0;
};

} // namespace kittest
