// The roof framer's polygon: roof outlines, face outlines and openings as
// vertices with their bounds, loaded from host objects and tested in plan
// (x and y; z is carried along).
#pragma once

#include "Vector2D.h"
#include "Vector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MathUtils {

struct tag3DPolygon {
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    // The closing edge runs from the last vertex to the first.
    std::vector<Point3D> points;
    bool closed = true;
};

class CPolygon3D : public tag3DPolygon {
public:
    CPolygon3D() = default;
    CPolygon3D(const CPolygon3D&) = default;
    CPolygon3D& operator=(const CPolygon3D&) = default;
    virtual ~CPolygon3D() = default;

    size_t VertexCount() const { return points.size(); }
    double MinX() const { return minX; }
    double MinY() const { return minY; }
    double MinZ() const { return minZ; }
    bool IsClosed() const { return closed; }
    void SetClosed(bool value) { closed = value; }

    // Converts the object with host preference 55 set to `resolution` (and
    // put back), loads the conversion and deletes it.
    bool LoadFromHostObject(intptr_t object, int16_t resolution);
    // False, and empty, for a polygon of two vertices or fewer.
    bool LoadFromHostPolygon(intptr_t polygon);

    // Vertex i, 0-based.
    Vector2D GetPlanVertex(size_t i) const { return {points[i].x, points[i].y}; }
    Point3D GetVertex(size_t i) const { return points[i]; }
    // Appends (p.x, p.y, 0); only the plan bounds grow.
    void AddPlanPoint(const Vector2D& p);
    void AddPoint(const Point3D& p);
    void RecalcBounds();

    // Even-odd rule with a ray towards +x; points on the boundary within tol
    // are inside.
    bool ContainsPlanPoint(const Vector2D& p, double tol) const;
    bool PointOnBoundary(const Vector2D& p, double tol) const;
    // The first edge in order that the segment a-b crosses; crossing may be
    // null.
    bool IntersectsSegment(const Vector2D& a, const Vector2D& b, Vector2D* crossing) const;
    bool IntersectsPolygon(const CPolygon3D& other) const;
    // Lengthens a-b along its line to cover the projection of every vertex.
    void ExtendSegmentToVertices(Vector2D& a, Vector2D& b, double tol) const;
    // The vertex projections on the line a-b nearest to and farthest from a.
    void ProjectionSpan(Vector2D& a, Vector2D& b) const;

    // A host polygon of the vertices in plan; 0 for fewer than 3 vertices.
    intptr_t CreateHostPolygon(bool closedFlag) const;
    intptr_t CreateHostPolygon() const { return CreateHostPolygon(closed); }

    void Reverse();
    // Positive for counter-clockwise vertices.
    double SignedPlanArea() const;
    void Translate(double dx, double dy, double dz);
    // Counter-clockwise by the angle in degrees about the centre of the plan
    // bounds.
    void Rotate(double angle);

    // A random point inside; false when a bounded number of draws finds
    // none (a polygon without interior).
    bool RandomInteriorPoint(Vector2D& p, double tol) const;
    bool FindThreeSpreadPoints(Point3D& a, Point3D& b, Point3D& c, double tol) const;
    bool IsCollinearInPlan(double tol) const;
    bool HasThreeDistinctSteps(double tol) const;
    bool NoVertexAtFirstHeight(double tol) const;
    // The height of the vertices' plane above p; 0 without a plane or for a
    // vertical one.
    double PlaneHeightAt(const Vector2D& p) const;
    // Replaces the vertices between each pair of crossings with the segment
    // a-b by the two crossing points; false when empty.
    bool CutBySegment(const Vector2D& a, const Vector2D& b);
    // The vertices from the first one inside other on, wrapping round.
    bool RestartInside(const CPolygon3D& other, CPolygon3D& result, double tol) const;
};

using PolygonList = std::vector<std::unique_ptr<CPolygon3D>>;

// Reverses one of the two when their orientations differ.
void MakeSameOrientation(CPolygon3D& a, CPolygon3D& b);
// Inserts into the path, in order along it, every crossing with the edges of
// the polygons that is not already a path point.
void InsertCrossingsWithPolygons(std::vector<Vector2D>& path, const PolygonList& polygons);
bool AnyPolygonContains(const Vector2D& p, const PolygonList& polygons, double tol);

} // namespace MathUtils
