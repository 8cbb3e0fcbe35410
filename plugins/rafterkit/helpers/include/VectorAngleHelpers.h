// Plan and 3D geometry of the roof framer and the wall fitting on top of the
// SDK vectors: direction angles in degrees (counter-clockwise from +x), local
// coordinates along a base line, projections, point-on-segment and
// point-on-arc tests, line, circle and arc intersections, planes, areas and
// a random number in a range. "Nearly" means within the SDK tolerance 1e-13.
#pragma once

#include "Vector2D.h"
#include "Vector3D.h"

// Small functions.
double DegreesFromRadians(double radians);
// On a tie, a.
double MinOf(double a, double b);
double MaxOf(double a, double b);
double SqrtAbs(double x);
// |b - a| < tol.
bool NearlyEqualAbs(double a, double b, double tol);
// Whether a lies between b and c in either order, each bound included
// within the SDK tolerance.
bool IsBetween(double a, double b, double c);
// True when both are 0, or when they differ by less than percent of the
// larger magnitude.
bool RelativelyEqual(const double& a, const double& b, const double& percent);
// Signed, positive when p1, p2, p3 turn counter-clockwise.
double TriangleArea2D(const Vector2D& p1, const Vector2D& p2, const Vector2D& p3);
// The x of the line through a and b at height y; a.x for a vertical line and
// for a horizontal one, which has no single x at a height.
double LineXAtY(double y, const Vector2D& a, const Vector2D& b);
Vector2D PlanVector2D(double angle, double length);
Vector3D PlanVector3D(double angle, double length);
// v turned a quarter turn clockwise.
Vector2D Perpendicular2D(const Vector2D& v);
// (v.x, -v.y, 0).
Vector3D MirrorToVector3D(const Vector2D& v);
// A number from a to b (either order, both ends possible) drawn from the
// seeded generator; the one value without a draw when a equals b.
double RandomInRange(double a, double b);

// Direction angles. VectorAngle rests on arc tangents of the direction
// cosine, not on atan2, and so defines the angle of the zero vector (-90).
double VectorAngle(const Vector3D& v);    // (-180, 180]
double VectorAngle2D(const Vector2D& v);  // (-180, 180]
double VectorAngleFlat(Vector3D v);       // (-180, 180], z ignored
double VectorAngle360(const Vector2D& v); // [0, 360)
double VectorAngle360Flat(Vector3D v);    // [0, 360), z ignored
// The direction of a - b as an undirected line: [0, 180).
double LineAngle2D(const Vector2D& a, const Vector2D& b);
double LineAngle3D(const Point3D& a, const Point3D& b);
// The turn from p1 to p2 seen from the vertex: [-180, 180].
double TurnAngle2D(const Vector2D& p1, const Vector2D& vertex, const Vector2D& p2);
// The same for points given as plain (x, y) pairs.
double TurnAngleXY(const double p1[2], const double vertex[2], const double p2[2]);
// Unsigned, [0, 180]; 0 when either vector is zero.
double AngleBetween2D(const Vector2D& a, const Vector2D& b);
// From a to b measured clockwise, [0, 360).
double FullAngleBetween2D(const Vector2D& a, const Vector2D& b);

// Local frames and projections. x runs along origin -> axisPoint, y across
// it, positive on the left.
Vector2D LocalCoordinates2D(const Vector2D& p, const Vector2D& origin, const Vector2D& axisPoint);
Vector3D LocalCoordinates3D(const Point3D& p, const Point3D& origin, const Point3D& axisPoint);
// The foot of the perpendicular from p on the line a-b.
Vector2D ProjectPointOnLine2D(const Vector2D& p, const Vector2D& a, const Vector2D& b);
Point3D ProjectPointOnLine3D(const Point3D& p, const Point3D& a, const Point3D& b);
// The point at the distance from `from` towards the target.
Vector2D PointTowards2D(const Vector2D& target, const Vector2D& from, double distance);
// In plan, keeping from.z.
Point3D PointTowards3D(const Point3D& target, const Point3D& from, double distance);
// The angle between the segment c-d and the line a-b, [0, 90]; 0 for c = d.
double AngleToLine(const Vector2D& a, const Vector2D& b, const Vector2D& c, const Vector2D& d);
// The line a-b as a direction (LineAngle2D) and the signed distance of the
// origin from it.
void LineNormalForm(const Vector2D& a, const Vector2D& b, double& angle, double& distance);

// Tests.
bool PointOnSegment2D(const Vector2D& p, const Vector2D& a, const Vector2D& b, double tol);
bool PointOnSegment3D(const Point3D& p, const Point3D& a, const Point3D& b, double tol);
// Whether one of the three points lies on the segment between the other two.
bool AnyPointBetweenOthers(const Vector2D& p1, const Vector2D& p2, const Vector2D& p3, double tol);
// Angles in degrees; a negative sweep runs clockwise. The arc's end points
// are on it within tol.
bool PointOnArc2D(const Vector2D& p, const Vector2D& centre, double radius, double start,
                  double sweep, double tol);

// Intersections. The line and segment tests ask the host (HostIntersectLines
// through gHostCallback); out may be null.
bool LinesIntersect(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1, const Vector2D& b2,
                    Vector2D* out);
// Also requires the crossing to lie within both segments.
bool SegmentsIntersect(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1,
                       const Vector2D& b2, Vector2D* out);
bool IntersectLineCircle(const Vector2D& a, const Vector2D& b, const Vector2D& centre,
                         double radius, Vector2D& hit1, Vector2D& hit2);
bool IntersectCircles(const Vector2D& c1, const Vector2D& c2, double r1, double r2, double tol,
                      Vector2D& hit1, Vector2D& hit2);
// Hits of arcs are (x, y, flag): flag 1.0 for a hit on the arc (and segment),
// 0.0 otherwise. Callers read the flags, not the results.
bool IntersectLineArc(const Vector2D& a, const Vector2D& b, const Vector2D& centre, double radius,
                      double start, double sweep, Vector3D& hit1, Vector3D& hit2);
bool IntersectSegmentArc(const Vector2D& a, const Vector2D& b, const Vector2D& centre,
                         double radius, double start, double sweep, Vector3D& hit1, Vector3D& hit2);
bool IntersectArcs(const Vector2D& c1, const Vector2D& c2, double r1, double r2, double start1,
                   double start2, double sweep1, double sweep2, double tol, Vector3D& hit1,
                   Vector3D& hit2);
// The crossing of the perpendicular bisectors as the host gives it; (0, 0)
// when it gives none.
Vector2D CircleCentreThrough3Points(const Vector2D& p0, const Vector2D& p1, const Vector2D& p2);

// Planes and areas.
// normal = unit (c - a) x (b - a); the plane point is b.
void PlaneNormal(const Point3D& a, const Point3D& b, const Point3D& c, Vector3D& normal,
                 Point3D& planePoint);
// t such that p0 + t dir lies on the plane through q with normal n; false,
// with t left alone, when dir is parallel to the plane.
bool LinePlaneParameter(const Point3D& p0, const Vector3D& dir, const Point3D& q, const Vector3D& n,
                        double& t);
// The area between the chord p1-p3 and the arc about the centre whose sweep
// is the turn from p1 to q; sign tells on which side of the centre p3 lies.
double CircularSegmentArea(const Vector2D& p1, const Vector2D& q, const Vector2D& centre,
                           double radius, const Vector2D& p3, int& sign);
