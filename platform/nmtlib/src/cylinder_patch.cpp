#include "cylinder_patch.h"

#include "IwBSplineSurface.h"
#include "bspline_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Relative rounding margins: of control point positions, of weights, of angles and parameters.
constexpr double kPositionShare = 1e-9;
constexpr double kWeightShare = 1e-9;
constexpr double kAngleMargin = 1e-12;
constexpr double kParameterShare = 1e-12;
// A target nearer to the axis than this share of the radius has no well-defined angle.
constexpr double kAxisShare = 1e-6;

// angle moved by whole turns into (-pi, pi].
double Wrapped(double angle) {
    angle = std::remainder(angle, kTurn);
    return angle <= -std::numbers::pi ? angle + kTurn : angle;
}

// The centre and radius of the circle to which the isosceles control polygon q0, q1, q2 of a
// rational quadratic piece is tangent at q0 and q2, when the piece is an arc of it: legs of equal
// length and the middle weight, scaled by the ends', the cosine of the angle between chord and
// leg.
bool CircleOfArc(const IwVector3d q[3], const double w[3], double margin, IwVector3d& centre,
                 double& radius) {
    const double leg = (q[1] - q[0]).Length();
    if (std::abs((q[2] - q[1]).Length() - leg) > margin)
        return false;
    const IwVector3d towardChord = (q[0] + q[2]) * 0.5 - q[1];
    const double height = towardChord.Length();
    if (!(height > margin) || !(leg > margin))
        return false;
    const double cosine = (q[2] - q[0]).Length() / (2.0 * leg);
    if (std::abs(w[1] / std::sqrt(w[0] * w[2]) - cosine) > kWeightShare)
        return false;
    centre = q[1] + towardChord * (leg * leg / (height * height));
    radius = (centre - q[0]).Length();
    return true;
}

} // namespace

bool nmtlib::CylinderPatch::Read(const IwSurface& surface) {
    const auto* spline = dynamic_cast<const IwBSplineSurface*>(&surface);
    SurfaceView view;
    if (spline == nullptr || view.Read(spline->GetGwNurbPointer()) != IW_SUCCESS)
        return false;
    if (view.degreeU == 2 && view.degreeV == 1)
        m_arcDirection = 0;
    else if (view.degreeU == 1 && view.degreeV == 2)
        m_arcDirection = 1;
    else
        return false;
    const bool alongU = m_arcDirection == 0;
    const long arcCount = (alongU ? view.maxPointU : view.maxPointV) + 1;
    const long lineCount = (alongU ? view.maxPointV : view.maxPointU) + 1;
    const double* arcKnots = alongU ? view.knotsU : view.knotsV;
    const double* lineKnots = alongU ? view.knotsV : view.knotsU;
    if (arcCount < 3 || arcCount % 2 == 0 || lineCount < 2 ||
        (alongU ? view.maxKnotU : view.maxKnotV) != arcCount + 2 ||
        (alongU ? view.maxKnotV : view.maxKnotU) != lineCount + 1)
        return false;

    // The net as plain points and weights, [arc index][line index].
    std::vector<IwVector3d> points(static_cast<std::size_t>(arcCount * lineCount));
    std::vector<double> weights(points.size());
    double magnitude = 0.0;
    for (long a = 0; a < arcCount; ++a) {
        for (long l = 0; l < lineCount; ++l) {
            const hpoint& h = alongU ? view.net[a][l] : view.net[l][a];
            if (!(h.w > 0.0) || !std::isfinite(h.w))
                return false;
            const IwVector3d p(h.x / h.w, h.y / h.w, h.z / h.w);
            if (!IsFinitePoint(p))
                return false;
            points[a * lineCount + l] = p;
            weights[a * lineCount + l] = h.w;
            magnitude = std::max(magnitude, p.Length());
        }
    }
    const double margin = kPositionShare * (1.0 + magnitude);
    const auto at = [&](long a, long l) -> const IwVector3d& { return points[a * lineCount + l]; };

    // Every line a translate of the first, the weights constant along it.
    for (long a = 0; a < arcCount; ++a) {
        for (long l = 1; l < lineCount; ++l) {
            if (std::abs(weights[a * lineCount + l] - weights[a * lineCount]) >
                    kWeightShare * weights[a * lineCount] ||
                (at(a, l) - at(a, 0) - (at(0, l) - at(0, 0))).Length() > margin)
                return false;
        }
    }
    // The first line straight along the axis, its control points at distinct heights in order,
    // at the line direction's knots (degree 1, ends clamped).
    m_axis = at(0, lineCount - 1) - at(0, 0);
    if (m_axis.Unitize() != IW_SUCCESS)
        return false;
    m_heights.clear();
    m_lineKnots.clear();
    if (lineKnots[0] != lineKnots[1] || lineKnots[lineCount] != lineKnots[lineCount + 1])
        return false;
    for (long l = 0; l < lineCount; ++l) {
        const IwVector3d along = at(0, l) - at(0, 0);
        m_heights.push_back(along.Dot(m_axis));
        m_lineKnots.push_back(lineKnots[l + 1]);
        if (along.Cross(m_axis).Length() > margin ||
            (l > 0 &&
             !(m_heights[l] - m_heights[l - 1] > margin && m_lineKnots[l] > m_lineKnots[l - 1])))
            return false;
    }

    std::vector<IwVector3d> arcPoints;
    std::vector<double> arcWeights;
    for (long a = 0; a < arcCount; ++a) {
        arcPoints.push_back(at(a, 0));
        arcWeights.push_back(weights[a * lineCount]);
    }
    return ReadArcs(arcPoints, arcWeights, std::vector<double>(arcKnots, arcKnots + arcCount + 3),
                    margin);
}

bool nmtlib::CylinderPatch::ReadArcs(const std::vector<IwVector3d>& points,
                                     const std::vector<double>& weights,
                                     const std::vector<double>& knots, double margin) {
    const std::size_t pieces = (points.size() - 1) / 2;
    // Clamped ends and double inner knots: piece m runs over [knots[2m + 2], knots[2m + 3]].
    if (knots[0] != knots[1] || knots[1] != knots[2] ||
        knots[2 * pieces + 2] != knots[2 * pieces + 1])
        return false;
    m_arcs.clear();
    for (std::size_t m = 0; m < pieces; ++m) {
        const double from = knots[2 * m + 2];
        const double to = knots[2 * m + 3];
        if (!(from < to) || knots[2 * m + 1] != from || knots[2 * m + 4] != to)
            return false;
        const IwVector3d* q = &points[2 * m];
        const double* w = &weights[2 * m];
        IwVector3d centre;
        double radius = 0.0;
        if (!CircleOfArc(q, w, margin, centre, radius))
            return false;
        if (m == 0) {
            m_centre = centre;
            m_radius = radius;
            m_x = q[0] - centre;
            if (m_x.Unitize() != IW_SUCCESS)
                return false;
            m_y = m_axis.Cross(m_x);
        } else if ((centre - m_centre).Length() > margin || std::abs(radius - m_radius) > margin) {
            return false;
        }
        double angles[2];
        for (int k = 0; k < 2; ++k) {
            const IwVector3d offset = q[2 * k] - m_centre;
            angles[k] = std::atan2(offset.Dot(m_y), offset.Dot(m_x));
        }
        for (int k = 0; k < 3; ++k)
            if (std::abs((q[k] - m_centre).Dot(m_axis)) > margin)
                return false;
        const double sweep = Wrapped(angles[1] - angles[0]);
        const Arc arc{from,
                      to,
                      angles[0] + 0.5 * sweep,
                      0.5 * std::abs(sweep),
                      sweep > 0 ? 1.0 : -1.0,
                      std::sqrt(w[0] / w[2])};
        // The arcs run on round the axis the same way.
        if (m > 0 && arc.way != m_arcs[0].way)
            return false;
        m_arcs.push_back(arc);
    }
    double turned = 0.0;
    for (const Arc& arc : m_arcs)
        turned += 2.0 * arc.halfSweep;
    return turned <= kTurn + 1e-9;
}

bool nmtlib::CylinderPatch::ArcParameter(double angle, double& parameter) const {
    for (const Arc& arc : m_arcs) {
        const double fromMiddle = arc.way * Wrapped(angle - arc.middle);
        if (std::abs(fromMiddle) > arc.halfSweep + kAngleMargin)
            continue;
        // With its end weights equal, an arc of half angle h reaches the angle a from its middle
        // at s with tan(a / 2) = (2 s - 1) tan(h / 2); unequal end weights w0, w2 move that to t
        // with t / (1 - t) = sqrt(w0 / w2) s / (1 - s).
        const double s = std::clamp(
            0.5 * (1.0 + std::tan(0.5 * fromMiddle) / std::tan(0.5 * arc.halfSweep)), 0.0, 1.0);
        const double t = arc.weightRatio * s / (arc.weightRatio * s + (1.0 - s));
        parameter = arc.from + t * (arc.to - arc.from);
        return true;
    }
    return false;
}

bool nmtlib::CylinderPatch::LineParameter(double height, double& parameter) const {
    const double low = m_heights.front();
    const double high = m_heights.back();
    const double slack = kParameterShare * (std::abs(low) + std::abs(high) + m_radius);
    if (height < low - slack || height > high + slack)
        return false;
    height = std::clamp(height, low, high);
    const std::size_t span = std::min<std::size_t>(
        std::upper_bound(m_heights.begin(), m_heights.end(), height) - m_heights.begin(),
        m_heights.size() - 1);
    const double share = (height - m_heights[span - 1]) / (m_heights[span] - m_heights[span - 1]);
    parameter = m_lineKnots[span - 1] + share * (m_lineKnots[span] - m_lineKnots[span - 1]);
    return true;
}

bool nmtlib::CylinderPatch::Nearest(const IwVector3d& target, const IwExtent2d& domain,
                                    IwVector2d& uv) const {
    const IwVector3d offset = target - m_centre;
    const double height = offset.Dot(m_axis);
    const IwVector3d radial = offset - m_axis * height;
    if (!(radial.Length() > kAxisShare * m_radius))
        return false;
    double arcParameter = 0.0;
    double lineParameter = 0.0;
    if (!ArcParameter(std::atan2(radial.Dot(m_y), radial.Dot(m_x)), arcParameter) ||
        !LineParameter(height, lineParameter))
        return false;
    const IwVector2d found = m_arcDirection == 0 ? IwVector2d(arcParameter, lineParameter)
                                                 : IwVector2d(lineParameter, arcParameter);
    const IwVector2d low = domain.GetMin();
    const IwVector2d high = domain.GetMax();
    const double slack = kParameterShare * (1.0 + std::abs(low.x) + std::abs(low.y) +
                                            std::abs(high.x) + std::abs(high.y));
    if (found.x < low.x - slack || found.x > high.x + slack || found.y < low.y - slack ||
        found.y > high.y + slack)
        return false;
    uv = domain.ClampPoint2d(found);
    return true;
}
