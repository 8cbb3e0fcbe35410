// Bounds, plan tests, crossings and reshaping of polygons.
#include "Polygon3D.h"

#include "Angles.h"
#include "NearlyEqual.h"
#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>

namespace MathUtils {
namespace {

// Draws of RandomInteriorPoint before it gives up.
constexpr int kInteriorPointDraws = 10000;

Vector2D Plan(const Point3D& p) {
    return {p.x, p.y};
}

// Edge i runs from vertex i to the next one, the last back to vertex 0.
template <class Visit> bool AnyEdge(const std::vector<Point3D>& points, Visit visit) {
    // Stops at the first edge for which visit returns true, so a visitor that changes something
    // may not see the later edges. The modulo closes the ring: three vertices give 0-1, 1-2 and
    // 2-0. No points gives false, and a lone vertex is visited as an edge of zero length.
    for (size_t i = 0; i < points.size(); ++i) {
        if (visit(Plan(points[i]), Plan(points[(i + 1) % points.size()])))
            return true;
    }
    return false;
}

} // namespace

// Stores the point at height 0 and grows the plan bounds alone; minZ and maxZ keep the values they
// held.
void CPolygon3D::AddPlanPoint(const Vector2D& p) {
    if (points.empty()) {
        minX = maxX = p.x;
        minY = maxY = p.y;
    }
    points.push_back({p.x, p.y, 0});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

void CPolygon3D::AddPoint(const Point3D& p) {
    // The first point sets both ends of each range, so bounds left over from earlier points cannot
    // widen the new box.
    if (points.empty()) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        minZ = maxZ = p.z;
    }
    points.push_back(p);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
}

// Swapping the points out leaves the list empty, which makes the first AddPoint restart the
// bounds. A polygon without points keeps its old bounds.
void CPolygon3D::RecalcBounds() {
    std::vector<Point3D> all;
    all.swap(points);
    for (const Point3D& p : all)
        AddPoint(p);
}

// Counts the edges that a ray from p towards larger x crosses; an odd count means inside. The edge
// from the last vertex back to the first is included whatever the closed flag says, and a point
// within tol of an edge found by the segment test counts as inside.
bool CPolygon3D::ContainsPlanPoint(const Vector2D& p, double tol) const {
    if (points.size() < 2)
        return false;
    Vector2D prev = Plan(points.back());
    bool fx = prev.x >= p.x, fy = prev.y >= p.y;
    int crossings = 0;
    for (const Point3D& vertex : points) {
        const Vector2D cur = Plan(vertex);
        if (IsBetween(p.x, cur.x, prev.x) && PointOnSegment2D(p, cur, prev, tol))
            return true;
        // Using >= for both ends counts a ray through a vertex once. With p at (0,0), the edge
        // (5,-1)-(5,0) changes side and counts, while (5,0)-(5,1) does not.
        const bool cy = cur.y >= p.y, cx = cur.x >= p.x;
        if (cy != fy) {
            if (cx != fx) {
                // The edge's x at the height of p. The divisor cannot be zero, because the two
                // ends lie on different sides of p.y. For p (1,1) and edge (0,0)-(4,2) it gives 2,
                // which is to the right and counts.
                if (prev.x + (p.y - prev.y) * (cur.x - prev.x) / (cur.y - prev.y) >= p.x)
                    ++crossings;
            } else if (fx) {
                if (cur.x == p.x && prev.x == p.x)
                    return false;
                ++crossings;
            }
        }
        fx = cx;
        fy = cy;
        prev = cur;
    }
    return crossings % 2 == 1;
}

bool CPolygon3D::PointOnBoundary(const Vector2D& p, double tol) const {
    return AnyEdge(points, [&](const Vector2D& a, const Vector2D& b) {
        return PointOnSegment2D(p, a, b, tol);
    });
}

// With several crossings, the one reported belongs to the first edge hit in vertex order, which
// need not be the nearest to a.
bool CPolygon3D::IntersectsSegment(const Vector2D& a, const Vector2D& b, Vector2D* crossing) const {
    return AnyEdge(points, [&](const Vector2D& start, const Vector2D& end) {
        return SegmentsIntersect(a, b, start, end, crossing);
    });
}

// Compares edges with edges, so a polygon lying wholly inside the other without touching it gives
// false.
bool CPolygon3D::IntersectsPolygon(const CPolygon3D& other) const {
    return AnyEdge(other.points, [&](const Vector2D& start, const Vector2D& end) {
        return IntersectsSegment(start, end, nullptr);
    });
}

// Lengthens a-b along its own line until the projections of the vertices fall within it; it does
// not shorten it. For a (0,0), b (10,0) and vertex (14,3), the projection is (14,0) and b moves
// there. Later vertices are tested against the segment as grown so far.
void CPolygon3D::ExtendSegmentToVertices(Vector2D& a, Vector2D& b, double tol) const {
    for (const Point3D& vertex : points) {
        const Vector2D v = Plan(vertex);
        if (v == a || v == b)
            continue;
        const Vector2D q = ProjectPointOnLine2D(v, a, b);
        if (PointOnSegment2D(q, a, b, tol))
            continue;
        if (PointOnSegment2D(b, a, q, tol))
            b = q;
        else if (PointOnSegment2D(a, q, b, tol))
            a = q;
    }
}

// Replaces a and b by the vertex projections nearest to and farthest from the old a. The distance
// has no sign, so these are the two ends of the polygon's span only if no projection lies behind
// a; calling ExtendSegmentToVertices first sees to that. Projections at 3, 7 and 5 along the line
// give 3 and 7.
void CPolygon3D::ProjectionSpan(Vector2D& a, Vector2D& b) const {
    if (points.empty())
        return;
    // Copies, because a and b are overwritten in the loop while each projection must still use the
    // original line.
    const Vector2D from = a, to = b;
    double nearest = 0, farthest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2D q = ProjectPointOnLine2D(Plan(points[i]), from, to);
        const double distance = (q - from).Length();
        if (i == 0 || distance < nearest) {
            nearest = distance;
            a = q;
        }
        if (i == 0 || distance > farthest) {
            farthest = distance;
            b = q;
        }
    }
}

void CPolygon3D::Reverse() {
    std::reverse(points.begin(), points.end());
}

// Sums a fan of triangles from vertex 0, so a square is 0-1-2 plus 0-2-3. Writing i + 1 < size
// avoids an unsigned wrap on an empty list; fewer than three points give 0.
double CPolygon3D::SignedPlanArea() const {
    double area = 0;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        area += TriangleArea2D(Plan(points[0]), Plan(points[i]), Plan(points[i + 1]));
    return area;
}

void CPolygon3D::Translate(double dx, double dy, double dz) {
    for (Point3D& p : points)
        p = p + Point3D(dx, dy, dz);
    RecalcBounds();
}

// Turns the polygon by degrees about the centre of its bounding box, not its centroid, so the
// bounds must be current on entry. A positive angle turns x towards y: at 90 degrees an offset of
// (2,0) becomes (0,2).
void CPolygon3D::Rotate(double angle) {
    const double cx = minX + (maxX - minX) * 0.5;
    const double cy = minY + (maxY - minY) * 0.5;
    Translate(-cx, -cy, 0);
    const double c = std::cos(angle * kDegreesToRadians);
    const double s = std::sin(angle * kDegreesToRadians);
    for (Point3D& p : points)
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    // Besides moving the polygon back, this rebuilds the bounds, which the turning loop above
    // leaves out of date.
    Translate(cx, cy, 0);
}

// Draws points in the bounding box until one falls inside, so the bounds must be current. A thin
// polygon in a large box may use up the draws; p is then left unchanged.
bool CPolygon3D::RandomInteriorPoint(Vector2D& p, double tol) const {
    for (int draw = 0; draw < kInteriorPointDraws; ++draw) {
        const double x = RandomInRange(minX, maxX);
        const double y = RandomInRange(minY, maxY);
        if (ContainsPlanPoint({x, y}, tol)) {
            p = {x, y};
            return true;
        }
    }
    return false;
}

// Picks vertices by distance in space, height included, and in list order. Distance is the only
// test, so the three may lie on one line. On false, a and b may already have been overwritten.
bool CPolygon3D::FindThreeSpreadPoints(Point3D& a, Point3D& b, Point3D& c, double tol) const {
    if (points.empty())
        return false;
    a = points[0];
    const auto farFrom = [&](const Point3D& from) {
        // from is copied because the returned predicate outlives the call whose parameter it
        // refers to.
        return [&, from](const Point3D& p) { return (p - from).Length() > tol; };
    };
    const auto bAt = std::find_if(points.begin() + 1, points.end(), farFrom(a));
    if (bAt == points.end())
        return false;
    b = *bAt;
    auto cAt = std::find_if(bAt + 1, points.end(), farFrom(a));
    if (cAt == points.end())
        cAt = std::find_if(bAt + 1, points.end(), farFrom(b));
    if (cAt == points.end())
        return false;
    c = *cAt;
    return true;
}

bool CPolygon3D::IsCollinearInPlan(double tol) const {
    Point3D a, b, c;
    if (!FindThreeSpreadPoints(a, b, c, tol))
        return false;
    // The cross product is twice the area of the plan triangle, so tol, a distance in the search
    // above, is compared with an area here. For (0,0), (10,0) and (5,1) the value is 10.
    return std::abs((b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y)) < tol;
}

bool CPolygon3D::HasThreeDistinctSteps(double tol) const {
    if (points.size() <= 2)
        return false;
    int steps = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if ((points[i + 1] - points[i]).Length() > tol)
            ++steps;
    }
    // Two steps longer than tol are enough; the closing edge is not counted, and going out and
    // back to the same point counts as two.
    return steps >= 2;
}

bool CPolygon3D::NoVertexAtFirstHeight(double tol) const {
    if (points.empty())
        return false;
    // The early return keeps begin() + 1 valid. A single vertex has no others to compare with and
    // gives true.
    return std::none_of(points.begin() + 1, points.end(),
                        [&](const Point3D& p) { return std::abs(p.z - points[0].z) < tol; });
}

double CPolygon3D::PlaneHeightAt(const Vector2D& p) const {
    Point3D a, b, c;
    if (points.size() < 3 || !FindThreeSpreadPoints(a, b, c, 0.99999))
        return 0;
    Vector3D normal;
    Point3D planePoint;
    PlaneNormal(a, b, c, normal, planePoint);
    double height = 0;
    // The line starts at height 0 and has a unit vertical direction, so its parameter at the plane
    // is the height itself. A result of 0 can therefore also mean that no height was found.
    return LinePlaneParameter({p.x, p.y, 0}, {0, 0, 1}, planePoint, normal, height) ? height : 0;
}

// Keeps the part that holds vertex 0, switching between keeping and dropping at each crossed edge.
// The square (0,0), (4,0), (4,4), (0,4) cut along x = 2 becomes (0,0), (2,0), (2,4), (0,4). New
// corners get height 0, and true is returned even when nothing was crossed.
bool CPolygon3D::CutBySegment(const Vector2D& a, const Vector2D& b) {
    if (points.empty())
        return false;
    std::vector<Point3D> kept;
    bool dropping = false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!dropping)
            kept.push_back(points[i]);
        Vector2D crossing;
        if (SegmentsIntersect(Plan(points[i]), Plan(points[(i + 1) % points.size()]), a, b,
                              &crossing)) {
            kept.push_back({crossing.x, crossing.y, 0});
            dropping = !dropping;
        }
    }
    points = std::move(kept);
    RecalcBounds();
    return true;
}

// Copies the vertices in the same cyclic order, starting at the first one inside other: if that is
// vertex 2 of four, the result is 2, 3, 0, 1. The result must be a different object from this one,
// since its points are cleared before the copy; on false it is untouched.
bool CPolygon3D::RestartInside(const CPolygon3D& other, CPolygon3D& result, double tol) const {
    const auto first = std::find_if(points.begin(), points.end(), [&](const Point3D& p) {
        return other.ContainsPlanPoint(Plan(p), tol);
    });
    if (first == points.end())
        return false;
    result.points.clear();
    result.closed = true;
    for (auto it = first; it != points.end(); ++it)
        result.AddPoint(*it);
    for (auto it = points.begin(); it != first; ++it)
        result.AddPoint(*it);
    return true;
}

// When the signs differ, the polygon with the positive area is reversed, so both end up negative:
// areas 5 and -3 become -5 and -3. If b has no area, neither is changed.
void MakeSameOrientation(CPolygon3D& a, CPolygon3D& b) {
    const double areaA = a.SignedPlanArea();
    const double areaB = b.SignedPlanArea();
    if (areaB < 0 && areaA >= 0)
        a.Reverse();
    else if (areaB > 0 && areaA <= 0)
        b.Reverse();
}

// Leaves the path ordered from start to end with the crossings in between: a path from 0 to 10
// over a rectangle from 3 to 6 becomes 0, 3, 6, 10. AnyEdge stops at one edge per polygon, so a
// span is searched again until a pass inserts nothing.
void InsertCrossingsWithPolygons(std::vector<Vector2D>& path, const PolygonList& polygons) {
    size_t edges = 0;
    for (const auto& polygon : polygons)
        edges += polygon->VertexCount();
    // Each pass finds a crossing with another edge nearer to p; the bound
    // keeps rounding from finding the same crossing again and again.
    size_t passesLeft = edges + 1;
    for (size_t i = 0; i + 1 < path.size();) {
        const Vector2D p = path[i];
        bool inserted = false;
        for (const auto& polygon : polygons) {
            inserted |= AnyEdge(polygon->points, [&](const Vector2D& start, const Vector2D& end) {
                Vector2D crossing;
                // Read afresh for each edge, because an insertion for an earlier polygon puts a
                // nearer point at i + 1. Being copies, p and q also stay valid when insert moves
                // the path's storage.
                const Vector2D q = path[i + 1];
                // Crossings at the span's own ends are refused; otherwise a point already inserted
                // would be found again on the same edge.
                if (!SegmentsIntersect(p, q, start, end, &crossing) || crossing == p ||
                    crossing == q)
                    return false;
                path.insert(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, crossing);
                return true;
            });
        }
        if (inserted && --passesLeft > 0)
            continue;
        ++i;
        passesLeft = edges + 1;
    }
}

bool AnyPolygonContains(const Vector2D& p, const PolygonList& polygons, double tol) {
    return std::any_of(polygons.begin(), polygons.end(),
                       [&](const auto& polygon) { return polygon->ContainsPlanPoint(p, tol); });
}

} // namespace MathUtils
