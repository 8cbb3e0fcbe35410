// The geometry services of the host's drawing: new shapes in the edit
// container, outlines of shapes as point chains, bounds, copies, moving,
// rotating and scaling, and conversion of shapes to polygons.
#pragma once

#include "simhost/Document.h"

#include <cstdint>
#include <vector>

namespace simhost {

// The host's 2D shapes and extrusions (other types come from the SDK).
enum HostShapeType : int16_t {
    kLineObject = 2,
    kRectangleObject = 3,
    kOvalObject = 4,
    kPolygonObject = 5,
    kArcObject = 6,
    kRoundRectObject = 13,
    kPolylineObject = 21,
    kExtrudeObject = 24,
    // A tapered solid: its member is the profile shape it rises from, its
    // height and taper angle are in its shape data. A swept solid of the same
    // type has no member: its pieces are the rings of its profile along the
    // path.
    kTaperedSolidObject = 113,
};

// Segments of a full circle or ellipse when a curved shape becomes a chain;
// conversions to polygons take theirs from preference 55.
constexpr int kSegmentsPerCircle = 64;

// A plane transform x' = a x + b y + tx, y' = c x + d y + ty.
struct PlaneTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    XY Apply(XY p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    static PlaneTransform Move(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static PlaneTransform Rotate(XY centre, double degrees);
    static PlaneTransform Scale(XY centre, double fx, double fy);
    // The plan part of a placement matrix, whose rows are the images of the axes.
    static PlaneTransform Placement(const Matrix12& m) {
        return {m[0], m[3], m[1], m[4], m[9], m[10]};
    }
};

// A new object of the type in the edit container; 0 when there is none or
// memory runs out.
intptr_t NewShape(Document& doc, int16_t type);

struct Chain {
    std::vector<XY> points;
    bool closed = false;
};
// The object's outline in plan: its points in order; empty for objects
// without one (groups give nothing; see Outlines).
Chain Outline(const Document& doc, intptr_t object, int segmentsPerCircle = kSegmentsPerCircle);
// The outlines of the object (a polygon's followed by those of its holes, the
// polygons in its auxiliary list), or of each of its members for containers; a
// symbol instance's and a plug-in object's (but a framing member's, which has
// its own) put in place by their placement matrix, since their contents lie
// in their own coordinates.
std::vector<Chain> Outlines(const Document& doc, intptr_t object);

// The plan bounds recomputed from the shape (rectangles, ovals and rounded
// rectangles keep theirs: their bounds are their geometry).
void UpdateBounds(Document& doc, intptr_t object);
// The z range of the object's 3D geometry.
std::pair<double, double> HeightRange(const Document& doc, intptr_t object);

// A copy with copies of its members and auxiliary objects, in the same list
// right after the original (free when the original is); 0 on failure.
intptr_t Duplicate(Document& doc, intptr_t object);

// Applies a plane transform, to a polygon's holes too; a rectangle, oval or
// rounded rectangle that a rotation turns off its axes becomes a polygon, so
// the handle may change.
bool TransformObject(Document& doc, intptr_t& object, const PlaneTransform& transform,
                     double rotationDegrees);
bool MoveObject3D(Document& doc, intptr_t object, double dx, double dy, double dz);

// A polygon of the object's outline: the object itself turned into one when
// in place, else a new polygon in the edit container; 0 for objects without
// an outline.
intptr_t ConvertToPolygon(Document& doc, intptr_t object, bool inPlace,
                          int segmentsPerCircle = kSegmentsPerCircle);

} // namespace simhost
