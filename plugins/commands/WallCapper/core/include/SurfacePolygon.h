// A source face of the wall fitting: a planar 3D polygon, always taken as
// closed, with the bounding box of its vertices, its plane and the height of
// that plane above a plan point, and the plan tests the fitting asks of it.
#pragma once

#include "PlanVector.h"

#include "Transform3D.h"
#include "Vector3D.h"

#include <cstddef>
#include <vector>

class SurfacePolygon {
public:
    // The first vertex sets the bounds, later ones widen them.
    void AppendVertex(const Vector3D& p);
    const std::vector<Vector3D>& Points() const { return points_; }
    size_t Count() const { return points_.size(); }
    // From vertex i to the next, the last back to the first.
    SpaceSegment Edge(size_t i) const;

    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    double ZMin() const { return zMin_; }
    double ZMax() const { return zMax_; }
    // The middle of the z range.
    double ZMid() const { return (zMin_ + zMax_) / 2; }

    // More than two vertices, counting a vertex only when it lies farther
    // than tol from the one before it.
    bool HasThreeDistinct(double tol) const;
    // The first three vertices lie on one line in plan.
    bool IsVerticalInPlan(double tol) const;
    void Transform(const Transform3D& m);
    void Translate(double dx, double dy, double dz);
    // The plane n . q = d through the first three vertices, n a unit normal;
    // false with fewer than three vertices.
    bool Plane(Vector3D& n, double& d) const;
    // The plane's height above the plan point; 0 without a plane.
    double HeightAt(const PlanVector& p) const;
    // p lies on an edge in plan within tol.
    bool OnBoundary(const PlanVector& p, double tol) const;
    // p lies inside the plan outline (crossing count); a point on the
    // outline is not inside.
    bool StrictlyInside(const PlanVector& p, double tol) const;
    // The plan outlines cross, or a vertex of one lies inside the other.
    bool Overlaps(const SurfacePolygon& other, double tol) const;
    // The line where the two planes meet, as a point on it and that point
    // moved along the line's direction; false for parallel planes or a
    // polygon without a plane.
    bool IntersectionLine(const SurfacePolygon& other, SpaceSegment& out) const;
    // Drops the vertices that repeat the first one within tol, then, from
    // the start, second vertices that lie on the plan segment from the first
    // to the third.
    void Cleanup(double tol);

private:
    void RecomputeBounds();

    std::vector<Vector3D> points_;
    double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0, zMin_ = 0, zMax_ = 0;
};

// The plan line of the segment clipped to the polygon: from its first
// crossing with an edge (in edge order, on the edge within 0.00001) to the
// next one that differs from it; false unless both are found.
bool ClipToPolygon(const PlanSegment& line, const SurfacePolygon& polygon, PlanSegment& out);
