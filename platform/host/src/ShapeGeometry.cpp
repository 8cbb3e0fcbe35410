/*
 * Derives plan outlines, bounds and height ranges from a document's objects, and creates, copies,
 * transforms and converts them. Outline yields one chain for a single object; Outlines adds holes,
 * group members and placed contents, and UpdateBounds boxes the result. TransformObject changes
 * the stored geometry, carries the change to members and holes, and refreshes the bounds last;
 * MoveObject3D adds a height shift on top. Objects are passed as handles, with 0 for none, and y
 * grows upwards, so a box's top is its larger y.
 */
#include "simhost/ShapeGeometry.h"

#include "simhost/FramingMemberKind.h"
#include "simhost/RecordLayout.h"
#include "simhost/RoundWall.h"

#include "HostObjectTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace simhost {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

XY PlanOf(const XYZ& p) {
    return {p.x, p.y};
}

bool IsPolygon(int16_t type) {
    return type == kPolygonObject || type == kPolylineObject;
}

// The holes of a polygon: its auxiliary polygons.
std::vector<intptr_t> Holes(const Document& doc, intptr_t object) {
    std::vector<intptr_t> holes;
    if (!IsPolygon(doc.TypeOf(object)))
        return holes;
    for (const intptr_t aux : doc.Find(object)->aux) {
        // The auxiliary list can hold other kinds of object; only polygons and polylines in it
        // count as holes.
        if (IsPolygon(doc.TypeOf(aux)))
            holes.push_back(aux);
    }
    return holes;
}

// Runs clockwise from the top left and does not repeat the first corner; callers mark the chain as
// closed instead.
std::vector<XY> Corners(const Bounds& b) {
    return {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
}

// Points of an elliptic arc about a centre, angles in degrees, both ends in.
void AppendArc(std::vector<XY>& out, XY centre, double rx, double ry, double start, double sweep,
               int segments) {
    // Makes one point more than there are segments: from 0 over 90 degrees in 2 segments gives 0,
    // 45 and 90. Each angle is computed from the start, so rounding errors do not add up.
    for (int i = 0; i <= segments; ++i) {
        const double angle = (start + sweep * i / segments) * kDegree;
        out.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
}

// With 64 segments per circle, 90 degrees take 16 and 100 degrees take 18 (17.8 rounded up). The
// sign of the sweep does not matter, and the minimum of 1 keeps AppendArc from dividing by zero on
// an empty sweep.
int SegmentsFor(double sweep, int segmentsPerCircle) {
    return std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 360 * segmentsPerCircle)));
}

std::vector<XY> RoundRectOutline(const Bounds& b, double cornerX, double cornerY,
                                 int segmentsPerCircle) {
    // The corner sizes are full widths, so half is the radius, capped at half the box so that
    // opposite arcs cannot overlap: a corner of 30 in a box 10 wide gets a radius of 5.
    const double rx = std::min(cornerX / 2, (b.right - b.left) / 2);
    const double ry = std::min(cornerY / 2, (b.top - b.bottom) / 2);
    std::vector<XY> out;
    const int quarter = SegmentsFor(90, segmentsPerCircle);
    // Four quarter arcs run counterclockwise from the right side. The straight sides need no
    // points of their own, since they join the end of one arc to the start of the next.
    AppendArc(out, {b.right - rx, b.top - ry}, rx, ry, 0, 90, quarter);
    AppendArc(out, {b.left + rx, b.top - ry}, rx, ry, 90, 90, quarter);
    AppendArc(out, {b.left + rx, b.bottom + ry}, rx, ry, 180, 90, quarter);
    AppendArc(out, {b.right - rx, b.bottom + ry}, rx, ry, 270, 90, quarter);
    return out;
}

void Extend(Bounds& b, XY p) {
    b.top = std::max(b.top, p.y);
    b.bottom = std::min(b.bottom, p.y);
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
}

Bounds BoundsOf(const std::vector<XY>& points) {
    if (points.empty())
        return {};
    // Starts from the first point and not from zeros, which would pull the origin into the box.
    // The order is top, left, bottom, right.
    Bounds b{points[0].y, points[0].x, points[0].y, points[0].x};
    for (const XY& p : points)
        Extend(b, p);
    return b;
}

// The box of a polygon's vertices and its holes' vertices, read in place:
// plug-ins build polygons a vertex at a time, and the bounds follow each.
Bounds PolygonBounds(const Document& doc, const HostObject& polygon) {
    // Needs at least one vertex; UpdateBounds checks for that before calling.
    const XY first = polygon.shape.vertices.front().point;
    Bounds b{first.y, first.x, first.y, first.x};
    for (const PolygonVertex& v : polygon.shape.vertices)
        Extend(b, v.point);
    for (const intptr_t hole : Holes(doc, polygon.handle)) {
        for (const PolygonVertex& v : doc.Find(hole)->shape.vertices)
            Extend(b, v.point);
    }
    return b;
}

// For these types the bounds are the geometry itself, not something derived from it. UpdateBounds
// therefore leaves them alone, and TransformObject must turn them into polygons before tilting
// them.
bool KeepsOwnBounds(int16_t type) {
    return type == kRectangleObject || type == kOvalObject || type == kRoundRectObject;
}

// Acts in plan only; z stays as it is.
void TransformPoint(XYZ& p, const PlaneTransform& t) {
    const XY moved = t.Apply(PlanOf(p));
    p.x = moved.x;
    p.y = moved.y;
}

// Rows of the placement are the images of the axes: they turn with the
// transform; the offset moves as a point.
void TransformMatrix(Matrix12& m, const PlaneTransform& t) {
    // Each row starts at one of these indices with its x and y parts. The translation is left out
    // here, because a direction must not shift when the object moves.
    for (const size_t row : {size_t{0}, size_t{3}, size_t{6}}) {
        const XY axis = {t.a * m[row] + t.b * m[row + 1], t.c * m[row] + t.d * m[row + 1]};
        m[row] = axis.x;
        m[row + 1] = axis.y;
    }
    const XY offset = t.Apply({m[9], m[10]});
    m[9] = offset.x;
    m[10] = offset.y;
}

// Transforms an arc by its centre, radii and angles. The radius factors are the lengths to which
// the transform stretches the two axes, so a pure rotation gives 1 for both.
void TransformArc(ShapeData& s, const PlaneTransform& t, double rotation) {
    const double fx = std::hypot(t.a, t.c);
    const double fy = std::hypot(t.b, t.d);
    TransformPoint(s.start, t);
    s.radiusX *= fx;
    s.radiusY *= fy;
    // A negative determinant means the transform reverses orientation.
    const bool mirrored = t.a * t.d - t.b * t.c < 0;
    if (mirrored) {
        // A mirror image runs the other way: its start is the old end, mirrored.
        const double end = s.startAngle + s.sweepAngle;
        // A flip of x takes an angle to 180 minus it, a flip of y to its negative. An arc from 30
        // to 90 degrees flipped in x runs from 90 to 150: its new start is 180 - 90, and the sweep
        // of 60 is kept.
        s.startAngle = t.a < 0 ? 180 - end : -end;
    }
    s.startAngle = std::fmod(s.startAngle + rotation, 360.0);
    // fmod keeps the sign of its input, so a start of -90 is lifted to 270.
    if (s.startAngle < 0)
        s.startAngle += 360;
}

// True for multiples of 90, including 0 and negative ones. The small tolerance accepts angles that
// arithmetic has left a hair off.
bool RightAngle(double degrees) {
    const double quarter = degrees / 90;
    return std::abs(quarter - std::round(quarter)) < 1e-12;
}

} // namespace

// Turns counterclockwise for positive degrees. The last two terms are the centre minus its rotated
// self, which keeps the centre in place: a quarter turn about (1, 0) takes (2, 0) to (1, 1).
PlaneTransform PlaneTransform::Rotate(XY centre, double degrees) {
    const double c = std::cos(degrees * kDegree);
    const double s = std::sin(degrees * kDegree);
    return {c,
            -s,
            s,
            c,
            centre.x - c * centre.x + s * centre.y,
            centre.y - s * centre.x - c * centre.y};
}

// The centre stays fixed: doubling about x = 3 takes 5 to 2 * 5 - 3 = 7. A negative factor
// mirrors.
PlaneTransform PlaneTransform::Scale(XY centre, double fx, double fy) {
    return {fx, 0, 0, fy, centre.x - fx * centre.x, centre.y - fy * centre.y};
}

intptr_t NewShape(Document& doc, int16_t type) {
    // The container is checked first, so that no object is created without a place to go.
    const intptr_t container = doc.EditContainer();
    if (container == 0)
        return 0;
    const intptr_t object = doc.CreateObject(type);
    if (object != 0)
        doc.AddToContainer(object, container);
    return object;
}

// Gives the plan shape of one object as a single chain. Holes are not included, and objects that
// are mere collections give an empty chain; both are the business of Outlines. A closed chain does
// not repeat its first point.
Chain Outline(const Document& doc, intptr_t object, int segmentsPerCircle) {
    const HostObject* found = doc.Find(object);
    if (found == nullptr)
        return {};
    const ShapeData& s = found->shape;
    Chain chain;
    switch (doc.TypeOf(object)) {
    case kSecondWallObject:
        // A wall of this type can be round, and then follows its arc; otherwise it is treated as a
        // straight wall by the case below.
        if (WallArc arc; RoundWallArc(*found, kSecondWallObject, arc)) {
            AppendArc(chain.points, arc.centre, arc.radius, arc.radius, arc.start, arc.sweep,
                      SegmentsFor(arc.sweep, segmentsPerCircle));
            return chain;
        }
        [[fallthrough]];
    case kLineObject:
    case kWallObject:
        chain.points = {PlanOf(s.start), PlanOf(s.end)};
        return chain;
    case kRectangleObject:
        return {Corners(found->bounds), true};
    case kOvalObject: {
        const Bounds& b = found->bounds;
        AppendArc(chain.points, {(b.left + b.right) / 2, (b.top + b.bottom) / 2},
                  (b.right - b.left) / 2, (b.top - b.bottom) / 2, 0, 360,
                  SegmentsFor(360, segmentsPerCircle));
        // A full turn ends where it began, so the repeated last point is dropped and the closed
        // flag joins the ends.
        chain.points.pop_back();
        chain.closed = true;
        return chain;
    }
    case kRoundRectObject:
        return {RoundRectOutline(found->bounds, s.cornerX, s.cornerY, segmentsPerCircle), true};
    case kArcObject:
        AppendArc(chain.points, PlanOf(s.start), s.radiusX, s.radiusY, s.startAngle, s.sweepAngle,
                  SegmentsFor(s.sweepAngle, segmentsPerCircle));
        return chain;
    case kPolygonObject:
    case kPolylineObject:
        for (const PolygonVertex& v : s.vertices)
            chain.points.push_back(v.point);
        chain.closed = s.closed;
        return chain;
    case kPoly3DObject:
        for (const XYZ& p : s.points3D)
            chain.points.push_back(PlanOf(p));
        chain.closed = s.closed;
        return chain;
    case kLocusObject:
    case kLocus3DObject:
    case kLightObject:
        chain.points = {PlanOf(s.start)};
        return chain;
    case kRoofObject:
        for (const RoofEdge& edge : s.roof.edges)
            chain.points.push_back(edge.point);
        // Roof edges form a ring, so the chain is closed without consulting the shape's own flag.
        chain.closed = true;
        return chain;
    case kCurveObject:
        // The pieces are strung into one chain in their stored order.
        for (const auto& piece : s.pieces) {
            for (const XYZ& p : piece)
                chain.points.push_back(PlanOf(p));
        }
        chain.closed = s.closed;
        return chain;
    case kExtrudeObject:
    case kTaperedSolidObject:
        // The first member is the profile, and its outline stands for the solid. Without members
        // the chain is empty, and Outlines draws a tapered solid from its rings instead.
        return found->members.empty() ? Chain{}
                                      : Outline(doc, found->members.front(), segmentsPerCircle);
    case kGroupObject:
    case kSymbolInstance:
    case kLayerObject:
        return {};
    case kProfileGroupObject:
        // Framing members have an outline of their own; other plug-in objects fall through to
        // their bounds.
        if (IsFramingMember(doc, object))
            return FramingMemberOutline(doc, object);
        [[fallthrough]];
    default:
        // Bounds of all zeros count as not set, which avoids reporting a rectangle collapsed onto
        // the origin.
        if (found->bounds == Bounds{})
            return {};
        return {Corners(found->bounds), true};
    }
}

namespace {

// Rails drawn along a swept solid, at most.
constexpr size_t kSweptRails = 8;

// A swept solid in plan: each ring, and rails through corresponding points
// of the rings.
std::vector<Chain> SweptOutlines(const ShapeData& s) {
    std::vector<Chain> chains;
    size_t railCount = std::numeric_limits<size_t>::max();
    for (const auto& ring : s.pieces) {
        Chain& chain = chains.emplace_back();
        for (const XYZ& p : ring)
            chain.points.push_back(PlanOf(p));
        chain.closed = s.closed;
        // The shortest ring sets the limit, so that index i exists on each ring when the rails are
        // built.
        railCount = std::min(railCount, ring.size());
    }
    // The step is at least 1, since a step of 0 for rings of fewer than 8 points would keep the
    // loop below from advancing.
    const size_t step = std::max<size_t>(1, railCount / kSweptRails);
    // A rail needs two rings. The test on the number of pieces also stops the loop when there are
    // none and railCount still holds its huge starting value.
    for (size_t i = 0; i < railCount && s.pieces.size() > 1; i += step) {
        Chain& rail = chains.emplace_back();
        for (const auto& ring : s.pieces)
            rail.points.push_back(PlanOf(ring[i]));
    }
    return chains;
}

} // namespace

// Collects the chains that draw an object, going down through nested contents. For a polygon the
// outer outline comes first and its holes follow.
std::vector<Chain> Outlines(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    if (found == nullptr)
        return {};
    const int16_t type = doc.TypeOf(object);
    // A plug-in object with contents is drawn from them, unless it is a framing member, which
    // Outline can draw directly.
    const bool pluginContents =
        type == kProfileGroupObject && !found->members.empty() && !IsFramingMember(doc, object);
    if (type == kSymbolInstance || pluginContents) {
        const PlaneTransform placement = PlaneTransform::Placement(found->matrix);
        std::vector<Chain> placed;
        const std::vector<intptr_t> parts =
            pluginContents ? found->members : std::vector<intptr_t>{doc.Live(found->definition)};
        for (const intptr_t part : parts) {
            std::vector<Chain> more = Outlines(doc, part);
            placed.insert(placed.end(), more.begin(), more.end());
        }
        // Applied after the parts have been collected, so a symbol nested in another has its inner
        // placement applied first and the outer one on top.
        for (Chain& chain : placed) {
            for (XY& p : chain.points)
                p = placement.Apply(p);
        }
        return placed;
    }
    // Members of these objects hold coordinates that need no placement, so their chains are added
    // unchanged.
    if (type == kGroupObject || type == kSymbolDefinition || type == kLayerObject) {
        std::vector<Chain> all;
        for (const intptr_t member : found->members) {
            std::vector<Chain> more = Outlines(doc, member);
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }
    if (type == kTaperedSolidObject && found->members.empty())
        return SweptOutlines(found->shape);
    Chain chain = Outline(doc, object);
    if (chain.points.empty())
        return {};
    std::vector<Chain> chains{chain};
    for (const intptr_t hole : Holes(doc, object))
        chains.push_back(Outline(doc, hole));
    return chains;
}

// Recomputes the box from the geometry and must run after that geometry has changed. An object
// that yields no points keeps the bounds it had.
void UpdateBounds(Document& doc, intptr_t object) {
    HostObject* found = doc.Find(object);
    const int16_t type = doc.TypeOf(object);
    if (found == nullptr || KeepsOwnBounds(type))
        return;
    // Polygons take the direct path over their vertices without building chains. One without
    // vertices yet is left alone.
    if (IsPolygon(type)) {
        if (!found->shape.vertices.empty())
            found->bounds = PolygonBounds(doc, *found);
        return;
    }
    std::vector<XY> points;
    for (const Chain& chain : Outlines(doc, object))
        points.insert(points.end(), chain.points.begin(), chain.points.end());
    WallArc arc;
    if (RoundWallArc(*found, type, arc)) {
        // A round wall's bounds take in its thickness on both sides of its arc.
        const double half = found->shape.wall.thickness / 2;
        std::vector<XY> sides;
        // Sweeps the arc at both faces: a radius of 100 with a thickness of 20 gives points at 90
        // and 110.
        for (const double radius : {arc.radius - half, arc.radius + half})
            AppendArc(sides, arc.centre, radius, radius, arc.start, arc.sweep,
                      SegmentsFor(arc.sweep, kSegmentsPerCircle));
        points = sides;
    } else if (type == kWallObject || type == kSecondWallObject) {
        // A wall's bounds take in its thickness.
        const double half = found->shape.wall.thickness / 2;
        const XY a = PlanOf(found->shape.start), b = PlanOf(found->shape.end);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A wall of no length has no direction to offset from, so it keeps the plain outline
        // points.
        if (length > 0) {
            // The wall's unit normal times half its thickness. From (0, 0) to (10, 0) with a
            // thickness of 4 it is 2 long in y, and the box becomes 0 to 10 by -2 to 2.
            const XY n = {-(b.y - a.y) / length * half, (b.x - a.x) / length * half};
            points = {{a.x + n.x, a.y + n.y},
                      {b.x + n.x, b.y + n.y},
                      {b.x - n.x, b.y - n.y},
                      {a.x - n.x, a.y - n.y}};
        }
    }
    if (!points.empty())
        found->bounds = BoundsOf(points);
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Starts with an inverted range, so the first point sets both ends. If it is still inverted
// afterwards there were no points, and 0 to 0 is returned.
std::pair<double, double> PiecesHeightRange(const ShapeData& s) {
    std::pair<double, double> range = {kInfinity, -kInfinity};
    for (const auto& piece : s.pieces) {
        for (const XYZ& p : piece)
            range = {std::min(range.first, p.z), std::max(range.second, p.z)};
    }
    return range.first > range.second ? std::pair<double, double>{0, 0} : range;
}

} // namespace

// Returns the lowest and highest z of an object. Flat and unknown types give 0 to 0.
std::pair<double, double> HeightRange(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    if (found == nullptr)
        return {0, 0};
    const ShapeData& s = found->shape;
    switch (doc.TypeOf(object)) {
    case kPoly3DObject: {
        // Checked first because the iterators found below are dereferenced, which an empty list
        // would not allow.
        if (s.points3D.empty())
            return {0, 0};
        const auto [low, high] =
            std::minmax_element(s.points3D.begin(), s.points3D.end(),
                                [](const XYZ& a, const XYZ& b) { return a.z < b.z; });
        return {low->z, high->z};
    }
    case kWallObject:
    case kSecondWallObject: {
        const auto& h = s.wall.heights;
        // Entries 1 and 3 are the lower heights, 0 and 2 the upper ones, and the low end never
        // rises above 0. Heights of 300, 0, 250 and -20 give -20 to 300.
        return {std::min({h[1], h[3], 0.0}), std::max({h[0], h[2]})};
    }
    case kTaperedSolidObject:
        if (found->members.empty())
            return PiecesHeightRange(s);
        [[fallthrough]];
    case kExtrudeObject:
        // The height may be negative: -50 gives -50 to 0, so the pair stays in order.
        return {std::min(0.0, s.height), std::max(0.0, s.height)};
    case kCurveObject:
        return PiecesHeightRange(s);
    case kGroupObject: {
        if (found->members.empty())
            return {0, 0};
        std::pair<double, double> range = {kInfinity, -kInfinity};
        // Joins the ranges of the members. A flat member counts as 0 to 0, so a line grouped with
        // a 3D locus at 100 gives 0 to 100.
        for (const intptr_t member : found->members) {
            const auto [low, high] = HeightRange(doc, member);
            range = {std::min(range.first, low), std::max(range.second, high)};
        }
        return range;
    }
    case kLocus3DObject:
    case kLightObject:
        return {s.start.z, s.start.z};
    default:
        return {0, 0};
    }
}

// Makes a deep copy and returns its handle, or 0 for an unknown object, for the document's header
// and resource list, or when memory runs out. Members and auxiliary objects are copied by
// recursion.
intptr_t Duplicate(Document& doc, intptr_t object) {
    const HostObject* original = doc.Find(object);
    if (original == nullptr || object == doc.Header() || object == doc.ResourceList())
        return 0;
    const auto size = doc.Memory().HandleSize(object).value_or(Document::kObjectBytes);
    const intptr_t copy = doc.Memory().AllocateHandle(size);
    if (copy == 0)
        return 0;
    // The raw contents are copied before the record is adopted, because they include the byte that
    // holds the object's type.
    std::copy_n(doc.Memory().Contents(object), size, doc.Memory().Contents(copy));
    HostObject& made = *doc.Adopt(copy);
    const HostObject& source = *doc.Find(object);
    // The child lists are copied to locals because the recursion below adds objects to the
    // document and to the lists being walked. The references made and source are not used again
    // after that.
    const std::vector<intptr_t> members = source.members;
    const std::vector<intptr_t> aux = source.aux;
    // Copies the whole record, then resets what belongs to the original alone. If the child lists
    // were kept, both objects would claim the same children.
    made = source;
    made.handle = copy;
    made.parent = 0;
    made.inAuxList = false;
    made.members.clear();
    made.aux.clear();
    made.name.clear(); // names stay unique
    made.shape.text.node = 0;
    made.textureMappings.clear();
    made.plugin.path = made.plugin.profile = 0;
    for (const intptr_t member : members) {
        // A child that cannot be copied is left out, and the copy is still returned.
        if (const intptr_t part = Duplicate(doc, member))
            doc.AddToContainer(part, copy);
    }
    for (const intptr_t item : aux) {
        if (const intptr_t part = Duplicate(doc, item))
            doc.AttachAux(part, copy);
    }
    // Puts the copy right behind its original, while a loose original gives a loose copy. In the
    // recursion this runs before the caller's AddToContainer or AttachAux, which then sets the
    // part's final place.
    if (doc.Parent(object) != 0)
        doc.MoveAfter(copy, object);
    return copy;
}

// Applies a plane transform to the object and what belongs to it. The rotation must be the one
// contained in the transform: stored angles of arcs, texts and roof symbols are turned by it and
// cannot be read from the points.
bool TransformObject(Document& doc, intptr_t& object, const PlaneTransform& t,
                     double rotationDegrees) {
    HostObject* found = doc.Find(object);
    if (found == nullptr)
        return false;
    const int16_t type = doc.TypeOf(object);
    // A box stored only as bounds cannot be tilted, so it becomes a polygon under the same handle
    // first. The type is read again for the switch below, which then moves the new vertices.
    if (KeepsOwnBounds(type) && !RightAngle(rotationDegrees))
        ConvertToPolygon(doc, object, true);
    found = doc.Find(object);
    ShapeData& s = found->shape;
    switch (doc.TypeOf(object)) {
    case kRectangleObject:
    case kOvalObject:
    case kRoundRectObject: {
        const Bounds& b = found->bounds;
        // Two opposite corners suffice, but a turn or mirror can exchange their roles, hence the
        // minimum and maximum. A box from (0, 0) to (4, 2) turned 90 degrees about the origin
        // spans x from -2 to 0 and y from 0 to 4.
        const XY p = t.Apply({b.left, b.top});
        const XY q = t.Apply({b.right, b.bottom});
        found->bounds = {std::max(p.y, q.y), std::min(p.x, q.x), std::min(p.y, q.y),
                         std::max(p.x, q.x)};
        // An odd number of quarter turns exchanges width and height, so the corner sizes swap too:
        // at 90 or -90 degrees, but not at 180.
        if (RightAngle(rotationDegrees) && std::lround(rotationDegrees / 90) % 2 != 0)
            std::swap(s.cornerX, s.cornerY);
        break;
    }
    case kArcObject:
        TransformArc(s, t, rotationDegrees);
        break;
    default:
        // The remaining types share one path that moves each kind of stored point; lists the
        // object does not use are empty.
        TransformPoint(s.start, t);
        TransformPoint(s.end, t);
        for (PolygonVertex& v : s.vertices)
            v.point = t.Apply(v.point);
        for (XYZ& p : s.points3D)
            TransformPoint(p, t);
        for (auto& piece : s.pieces) {
            for (XYZ& p : piece)
                TransformPoint(p, t);
        }
        for (RoofEdge& edge : s.roof.edges)
            edge.point = t.Apply(edge.point);
        for (RoofSymbol& symbol : s.roof.symbols) {
            symbol.point = t.Apply(symbol.point);
            symbol.rotation += rotationDegrees;
        }
        s.text.rotation += rotationDegrees;
        // A plug-in object without contents and without an outline of its
        // own is known only by its bounds too.
        const bool boundsOnly = Outline(doc, object).points.empty() ||
                                (type == kProfileGroupObject && found->members.empty() &&
                                 !IsFramingMember(doc, object));
        // Groups are left out because their members are transformed further down and UpdateBounds
        // then boxes them again.
        if (type != kGroupObject && found->bounds != Bounds{} && boundsOnly) {
            // Objects known only by their bounds move with them.
            const Bounds& b = found->bounds;
            const XY p = t.Apply({b.left, b.top});
            const XY q = t.Apply({b.right, b.bottom});
            found->bounds = {std::max(p.y, q.y), std::min(p.x, q.x), std::min(p.y, q.y),
                             std::max(p.x, q.x)};
        }
        break;
    }
    // Symbol instances and plug-in objects with contents are moved by this matrix alone. Their
    // contents are not transformed below, since Outlines applies the placement and they would
    // otherwise move twice.
    TransformMatrix(found->matrix, t);
    if (type == kGroupObject || type == kExtrudeObject || type == kTaperedSolidObject) {
        for (intptr_t member : std::vector<intptr_t>(found->members))
            TransformObject(doc, member, t, rotationDegrees);
    }
    // The holes of a polygon, its auxiliary polygons, move with it.
    for (intptr_t hole : Holes(doc, object))
        TransformObject(doc, hole, t, rotationDegrees);
    // Comes last, because the box of a group or polygon is taken from members and holes that have
    // only now reached their new positions.
    UpdateBounds(doc, object);
    return true;
}

// Moves in plan through TransformObject, then shifts the stored heights. Returns false for an
// unknown object, before anything has changed.
bool MoveObject3D(Document& doc, intptr_t object, double dx, double dy, double dz) {
    intptr_t moved = object;
    if (!TransformObject(doc, moved, PlaneTransform::Move(dx, dy), 0))
        return false;
    ShapeData& s = doc.Find(object)->shape;
    for (XYZ* p : {&s.start, &s.end})
        p->z += dz;
    for (XYZ& p : s.points3D)
        p.z += dz;
    for (auto& piece : s.pieces) {
        for (XYZ& p : piece)
            p.z += dz;
    }
    // Entry 11 is the z of the placement's offset; TransformMatrix has already moved entries 9 and
    // 10.
    doc.Find(object)->matrix[11] += dz;
    for (const intptr_t member : std::vector<intptr_t>(doc.Find(object)->members)) {
        // Only the height is passed on, with 0 for x and y, because TransformObject has already
        // moved the members in plan and a second shift would double the distance.
        if (doc.TypeOf(object) == kGroupObject)
            MoveObject3D(doc, member, 0, 0, dz);
    }
    return true;
}

// Replaces an outline by straight edges, either in the object itself or in a new polygon beside
// it, and returns the polygon's handle. Curves are approximated with the given number of segments
// per circle. Holes are not carried into a new polygon.
intptr_t ConvertToPolygon(Document& doc, intptr_t object, bool inPlace, int segmentsPerCircle) {
    // Taken before anything is changed, since the type decides how the outline is read and the
    // vertices are cleared further down.
    const Chain chain = Outline(doc, object, segmentsPerCircle);
    // Fewer than two points make no edge, so loci and objects without an outline of their own
    // return 0 unchanged.
    if (chain.points.size() < 2)
        return 0;
    const intptr_t polygon = inPlace ? object : NewShape(doc, kPolygonObject);
    if (polygon == 0)
        return 0;
    // Only the type byte is rewritten. The handle and the record stay, so links to the object
    // remain valid.
    if (inPlace)
        doc.Memory().Contents(object)[kObjectTypeByte] = std::byte{kPolygonObject};
    HostObject& target = *doc.Find(polygon);
    // A new polygon takes over the look and class of its source, which stays in the document.
    if (!inPlace) {
        const HostObject& source = *doc.Find(object);
        target.attributes = source.attributes;
        target.classIndex = source.classIndex;
    }
    target.shape.vertices.clear();
    for (const XY& p : chain.points)
        target.shape.vertices.push_back({p, 0, 0});
    target.shape.closed = chain.closed;
    // The object now has a polygon's type, so its bounds are computed from the new vertices, even
    // where they were the geometry before.
    UpdateBounds(doc, polygon);
    return polygon;
}

} // namespace simhost
