/*
 * Holds a polygon in space and answers questions about its outline in plan and its height over a
 * plan point. Vertices enter through AppendVertex, which keeps the bounds in step, and the methods
 * that edit points directly rebuild the bounds at the end. Plane takes the first three vertices as
 * the measure of the whole surface, and HeightAt and IntersectionLine rest on it, so Cleanup
 * should run before they are used. Overlaps, IntersectionLine and ClipToPolygon together serve to
 * find where two polygons meet.
 */
#include "SurfacePolygon.h"

#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEdgeTolerance = 0.00001;
// The tolerance of the collinear start vertices that Cleanup drops.
constexpr double kCollinearTolerance = 0.001;

double Dot(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3D Cross(const Vector3D& a, const Vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Scaled to length 1 whenever it has a length, however small.
Vector3D Unit(const Vector3D& v) {
    const double length = v.Length();
    return length > 0 ? Vector3D(v.x / length, v.y / length, v.z / length) : v;
}

PlanVector Plan(const Vector3D& p) {
    return {p.x, p.y};
}

} // namespace

void SurfacePolygon::AppendVertex(const Vector3D& p) {
    if (points_.empty()) {
        xMin_ = xMax_ = p.x;
        yMin_ = yMax_ = p.y;
        zMin_ = zMax_ = p.z;
    } else {
        xMin_ = std::min(xMin_, p.x);
        xMax_ = std::max(xMax_, p.x);
        yMin_ = std::min(yMin_, p.y);
        yMax_ = std::max(yMax_, p.y);
        zMin_ = std::min(zMin_, p.z);
        zMax_ = std::max(zMax_, p.z);
    }
    points_.push_back(p);
}

void SurfacePolygon::RecomputeBounds() {
    std::vector<Vector3D> points;
    // The points are swapped out first because AppendVertex adds to points_ and starts new bounds
    // only when it is empty.
    points.swap(points_);
    for (const Vector3D& p : points)
        AppendVertex(p);
}

SpaceSegment SurfacePolygon::Edge(size_t i) const {
    return {points_[i], points_[(i + 1) % points_.size()]};
}

bool SurfacePolygon::HasThreeDistinct(double tol) const {
    if (points_.size() < 3)
        return false;
    int distinct = 1;
    for (size_t i = 1; i < points_.size(); ++i) {
        if ((points_[i] - points_[i - 1]).Length() > tol && ++distinct > 2)
            return true;
    }
    return false;
}

bool SurfacePolygon::IsVerticalInPlan(double tol) const {
    if (points_.size() < 3)
        return false;
    const Vector3D a = points_[0] - points_[1], b = points_[2] - points_[1];
    // The plan cross product of the first corner's two sides is near zero when they lie on one
    // line in plan, as on an upright surface.
    return std::abs(b.y * a.x - a.y * b.x) < tol;
}

void SurfacePolygon::Transform(const Transform3D& m) {
    for (Vector3D& p : points_)
        p = TransformPoint3D(p, m);
    RecomputeBounds();
}

void SurfacePolygon::Translate(double dx, double dy, double dz) {
    for (Vector3D& p : points_)
        p = p + Vector3D(dx, dy, dz);
    RecomputeBounds();
}

bool SurfacePolygon::Plane(Vector3D& n, double& d) const {
    if (points_.size() < 3)
        return false;
    // If the three vertices lie on one line, n stays the zero vector; HeightAt then returns 0 and
    // IntersectionLine fails.
    n = Unit(Cross(points_[2] - points_[0], points_[1] - points_[0]));
    d = Dot(n, points_[0]);
    return true;
}

double SurfacePolygon::HeightAt(const PlanVector& p) const {
    Vector3D n;
    double d = 0;
    if (!Plane(n, d) || n.z == 0)
        return 0;
    // Solves the plane equation for z, so the direction of n does not matter. With n = (0, -0.6,
    // 0.8), d = 80 and p.y = 40 it gives (80 + 24) / 0.8 = 130.
    return (d - n.x * p.x - n.y * p.y) / n.z;
}

bool SurfacePolygon::OnBoundary(const PlanVector& p, double tol) const {
    for (size_t i = 0; i < points_.size(); ++i) {
        if (Edge(i).ToPlan().Contains(p, tol))
            return true;
    }
    return false;
}

bool SurfacePolygon::StrictlyInside(const PlanVector& p, double tol) const {
    if (points_.size() < 3)
        return false;
    // Counts the edges that a ray from p towards larger x crosses; an odd count means inside.
    // Starting at the last vertex includes the closing edge.
    PlanVector current = Plan(points_.back());
    bool up = current.y >= p.y, right = current.x >= p.x;
    int crossings = 0;
    for (const Vector3D& vertex : points_) {
        const PlanVector previous = current;
        current = Plan(vertex);
        if (current.IsNear(previous, tol))
            continue;
        if (PlanSegment{current, previous}.Contains(p, tol))
            return false;
        const bool nowUp = current.y >= p.y, nowRight = current.x >= p.x;
        if (nowUp != up) {
            // Only an edge that changes sides in both x and y needs its crossing computed. One
            // wholly to the right counts at once, and one wholly to the left not at all.
            if (nowRight != right) {
                const double x = previous.x + (p.y - previous.y) * (current.x - previous.x) /
                                                  (current.y - previous.y);
                // A crossing at p itself puts p on the outline.
                if (x == p.x)
                    return false;
                crossings += x > p.x ? 1 : 0;
            } else if (nowRight) {
                if (current.x == p.x && previous.x == p.x)
                    return false;
                ++crossings;
            }
        }
        up = nowUp;
        right = nowRight;
    }
    return crossings % 2 == 1;
}

bool SurfacePolygon::Overlaps(const SurfacePolygon& other, double tol) const {
    for (size_t i = 0; i < points_.size(); ++i) {
        const PlanSegment edge = Edge(i).ToPlan();
        for (size_t j = 0; j < other.points_.size(); ++j) {
            const PlanSegment otherEdge = other.Edge(j).ToPlan();
            PlanVector crossing;
            // The vertex tests catch a polygon lying entirely within the other, where no edges
            // cross.
            if (edge.SegmentsCross(otherEdge, crossing) || other.StrictlyInside(edge.start, tol) ||
                other.StrictlyInside(edge.end, tol) || StrictlyInside(otherEdge.start, tol) ||
                StrictlyInside(otherEdge.end, tol))
                return true;
        }
    }
    return false;
}

bool SurfacePolygon::IntersectionLine(const SurfacePolygon& other, SpaceSegment& out) const {
    Vector3D m1, m2;
    double d1 = 0, d2 = 0;
    if (!Plane(m1, d1) || !other.Plane(m2, d2))
        return false;
    const double m11 = Dot(m1, m1), m22 = Dot(m2, m2), m12 = Dot(m1, m2);
    // For unit normals this is the squared sine of the angle between the planes, so nearly
    // parallel planes are refused before the division.
    const double g = m11 * m22 - m12 * m12;
    if (std::abs(g) < kEdgeTolerance)
        return false;
    const double c1 = (d1 * m22 - d2 * m12) / g;
    const double c2 = (d2 * m11 - d1 * m12) / g;
    // This point satisfies both plane equations. For the planes z = 100 and x = 50 it is (50, 0,
    // 100), and the line runs along the cross product of the normals.
    const Vector3D p(c1 * m1.x + c2 * m2.x, c1 * m1.y + c2 * m2.y, c1 * m1.z + c2 * m2.z);
    out = {p, p + Cross(m1, m2)};
    return true;
}

void SurfacePolygon::Cleanup(double tol) {
    if (!points_.empty()) {
        // Drops later vertices that repeat the first, such as a closing one.
        const Vector3D first = points_.front();
        points_.erase(std::remove_if(points_.begin() + 1, points_.end(),
                                     [&](const Vector3D& p) { return (p - first).Length() < tol; }),
                      points_.end());
    }
    // Removes the second vertex while it lies between its neighbours in plan, so that the first
    // three span a usable plane.
    while (points_.size() > 2 && PointOnSegment2D(Plan(points_[1]), Plan(points_[0]),
                                                  Plan(points_[2]), kCollinearTolerance))
        points_.erase(points_.begin() + 1);
    RecomputeBounds();
}

bool ClipToPolygon(const PlanSegment& line, const SurfacePolygon& polygon, PlanSegment& out) {
    bool haveStart = false;
    for (size_t i = 0; i < polygon.Count(); ++i) {
        const PlanSegment edge = polygon.Edge(i).ToPlan();
        PlanVector crossing;
        if (!line.LinesCross(edge, crossing) || !edge.Contains(crossing, kEdgeTolerance))
            continue;
        if (!haveStart) {
            out.start = crossing;
            // A line through a corner meets both edges there, so a second crossing at the same
            // place is passed over. The first two distinct crossings in edge order make the piece.
            haveStart = true;
        } else if (crossing.Differs(out.start)) {
            out.end = crossing;
            return true;
        }
    }
    return false;
}
