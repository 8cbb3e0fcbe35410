#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "sampling.h"

#include <vector>

namespace {

// A cubic Bezier piece of the approximation, from the iso-line's points and one-sided
// derivatives at the ends of [a, b] (Hermite data).
struct Piece {
    double a;
    double b;
    IwVector3d control[4];
};

IwVector3d BezierPoint(const Piece& piece, double s) {
    const double r = 1.0 - s;
    return piece.control[0] * (r * r * r) + piece.control[1] * (3 * r * r * s) +
           piece.control[2] * (3 * r * s * s) + piece.control[3] * (s * s * s);
}

class IsoApproximation {
public:
    IsoApproximation(const IwCurve& line, double tolerance)
        : m_line(line), m_tolerance(tolerance) {}

    // Appends the pieces over [a, b], halving them until each lies within the tolerance of the
    // line at its quarter points; 1001 when that takes more than 12 halvings.
    long Approximate(double a, double b, int depth, std::vector<Piece>& pieces) const {
        Piece piece{a, b, {}};
        IwVector3d start[2];
        IwVector3d end[2];
        if (const long status = m_line.Evaluate(a, 1, 0, start); status != IW_SUCCESS)
            return status;
        if (const long status = m_line.Evaluate(b, 1, 1, end); status != IW_SUCCESS)
            return status;
        const double third = (b - a) / 3;
        piece.control[0] = start[0];
        piece.control[1] = start[0] + start[1] * third;
        piece.control[2] = end[0] - end[1] * third;
        piece.control[3] = end[0];
        bool within = true;
        for (const double s : {0.25, 0.5, 0.75}) {
            IwVector3d point;
            if (const long status = m_line.EvaluatePoint(a + s * (b - a), point);
                status != IW_SUCCESS)
                return status;
            within = within && point.DistanceBetween(BezierPoint(piece, s)) <= m_tolerance;
        }
        if (within) {
            pieces.push_back(piece);
            return IW_SUCCESS;
        }
        if (depth >= 12)
            return IW_ERR_GENERAL;
        if (const long status = Approximate(a, 0.5 * (a + b), depth + 1, pieces);
            status != IW_SUCCESS)
            return status;
        return Approximate(0.5 * (a + b), b, depth + 1, pieces);
    }

private:
    const IwCurve& m_line;
    double m_tolerance;
};

// The cubic B-spline of the pieces: each interior joint a knot of multiplicity 3, so that the
// pieces keep their own end derivatives.
long MakeCurve(const IwContext& context, const std::vector<Piece>& pieces, IwBSplineCurve*& curve) {
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = points.Add(pieces.front().control[0]);
    for (std::size_t i = 0; status == IW_SUCCESS && i < pieces.size(); ++i) {
        for (int k = 1; k <= 3 && status == IW_SUCCESS; ++k)
            status = points.Add(pieces[i].control[k]);
        if (status == IW_SUCCESS)
            status = knots.Add(pieces[i].a);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 ? 4 : 3);
    }
    if (status == IW_SUCCESS)
        status = knots.Add(pieces.back().b);
    if (status == IW_SUCCESS)
        status = multiplicities.Add(4);
    if (status != IW_SUCCESS)
        return status;
    return IwBSplineCurve::CreateCanonical(context, 3, 3, points, knots, multiplicities, nullptr,
                                           curve);
}

} // namespace

long IwSurface::CreateIsoParametricCurve(const IwContext& context, IwSurfParamType type,
                                         double value, double tolerance,
                                         IwBSplineCurve*& curve) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CreateIsoParametricCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent2d domain = GetNaturalUVDomain();
    const IwExtent1d fixed = type == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
    if (domain.IsEmpty() || !fixed.Contains(value) || !(tolerance > 0))
        return IW_ERR_GENERAL;
    const IwIsoCurve line(*this, type, value);
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(line, line.GetNaturalInterval(), breaks);
        status != IW_SUCCESS)
        return status;
    const IsoApproximation approximation(line, tolerance);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        if (const long status = approximation.Approximate(breaks[i], breaks[i + 1], 0, pieces);
            status != IW_SUCCESS)
            return status;
    return MakeCurve(context, pieces, curve);
}
