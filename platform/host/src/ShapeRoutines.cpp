// Creating and reading shapes: rectangles, ovals, lines, arcs, points, 2D and
// 3D polygons, groups, symbols and layers, with the plane queries on them.
#include "GeometrySupport.h"

#include "HostObjectTypes.h"

#include "simhost/PlanGeometry.h"
#include "simhost/RoundWall.h"
#include "simhost/RoutineTables.h"

#include <numbers>

namespace simhost {
namespace {

// The types whose corners are kept in shape.vertices, and so the ones the vertex routines accept.
constexpr std::initializer_list<int16_t> kPolygonTypes = {kPolygonObject, kPolylineObject};
// Adds the 3D polygon, whose corners are in shape.points3D. Only use this list for what both kinds
// share, such as the closed flag.
constexpr std::initializer_list<int16_t> kAnyPolygonTypes = {kPolygonObject, kPolylineObject,
                                                             kPoly3DObject};

// Makes a shape that is described by its box alone. The box is stored directly in bounds, with no
// UpdateBounds call, because there is no other geometry to work it out from. Returns 0 without
// creating anything when no rectangle is given.
intptr_t CreateInBounds(int16_t type, intptr_t rectangle) {
    if (rectangle == 0)
        return 0;
    const intptr_t object = NewShape(Doc(), type);
    if (object != 0)
        Doc().Find(object)->bounds = OrderedBounds(rectangle);
    return object;
}

// The type is a template argument so that each instance is a plain function without parameters
// that can be registered. Polygons made this way start without corners and get them from AddVertex
// or AddPoly3DVertex.
template <int16_t Type> intptr_t CreateEmpty() {
    return NewShape(Doc(), Type);
}

// A missing size counts as 0 and a negative one loses its sign. The sizes do not affect the box,
// so the bounds set by CreateInBounds stay valid.
intptr_t CreateRoundedRect(intptr_t rectangle, double* x, double* y) {
    const intptr_t object = CreateInBounds(kRoundRectObject, rectangle);
    if (object != 0) {
        Doc().Find(object)->shape.cornerX = x ? std::abs(*x) : 0;
        Doc().Find(object)->shape.cornerY = y ? std::abs(*y) : 0;
    }
    return object;
}

// The arguments are checked before NewShape, so a refused call leaves no stray object in the
// document. The check for finite values also keeps NaN away from the clamp, which could not bring
// it into range.
intptr_t CreateArc(intptr_t rectangle, double start, double sweep) {
    if (rectangle == 0 || !std::isfinite(start) || !std::isfinite(sweep))
        return 0;
    const Bounds b = OrderedBounds(rectangle);
    const intptr_t object = NewShape(Doc(), kArcObject);
    if (object == 0)
        return 0;
    ShapeData& s = Doc().Find(object)->shape;
    // The centre is kept in start and the box becomes two radii: left 0, right 10, top 6 and
    // bottom 2 give centre (5, 4), radiusX 5 and radiusY 2.
    s.start = {(b.left + b.right) / 2, (b.top + b.bottom) / 2, 0};
    s.radiusX = (b.right - b.left) / 2;
    s.radiusY = (b.top - b.bottom) / 2;
    s.startAngle = start;
    // At most one full turn in either direction: 450 becomes 360 and -400 becomes -360.
    s.sweepAngle = std::clamp(sweep, -360.0, 360.0);
    UpdateBounds(Doc(), object);
    return object;
}

// Both ends are needed, and they are plan points, so the stored heights are 0.
intptr_t CreateLine(intptr_t from, intptr_t to) {
    if (from == 0 || to == 0)
        return 0;
    const intptr_t object = NewShape(Doc(), kLineObject);
    if (object == 0)
        return 0;
    const XY a = PlanAt(from), b = PlanAt(to);
    Doc().Find(object)->shape.start = {a.x, a.y, 0};
    Doc().Find(object)->shape.end = {b.x, b.y, 0};
    UpdateBounds(Doc(), object);
    return object;
}

// Serves plan and 3D loci alike; the caller supplies a height of 0 for the plan kind. The bounds
// are worked out after the position is stored, since they depend on it.
intptr_t CreatePoint(int16_t type, XYZ at) {
    const intptr_t object = NewShape(Doc(), type);
    if (object == 0)
        return 0;
    Doc().Find(object)->shape.start = at;
    UpdateBounds(Doc(), object);
    return object;
}

// A vertex as plug-ins pass it: point, 16-bit type, a real by address.
PolygonVertex VertexOf(intptr_t point, intptr_t type, const double* value) {
    // The type arrives in a full-width argument of which the low 16 bits are kept. Without an
    // address for the real, the radius is 0.
    return {PlanAt(point), static_cast<int16_t>(type), value ? *value : 0};
}

// Appends a corner and then refreshes the bounds, as each routine here that changes vertices must.
// The last parameter is accepted but not used.
void AddVertex(intptr_t polygon, intptr_t point, intptr_t type, double* value, intptr_t) {
    HostObject* found = OfType(polygon, kPolygonTypes);
    if (found == nullptr || point == 0)
        return;
    found->shape.vertices.push_back(VertexOf(point, type, value));
    UpdateBounds(Doc(), polygon);
}

// Positions count from 1 and the new corner goes in front of the one now there. With three
// corners, position 1 puts it first, 4 appends it, and 5 is ignored.
void InsertVertex(intptr_t polygon, intptr_t point, intptr_t position, intptr_t type, double* value,
                  intptr_t) {
    HostObject* found = OfType(polygon, kPolygonTypes);
    if (found == nullptr || point == 0 || position < 1 ||
        position > std::ssize(found->shape.vertices) + 1)
        return;
    // The range was checked above, because an iterator beyond the end of the vector would be
    // undefined behaviour.
    auto& vertices = found->shape.vertices;
    vertices.insert(vertices.begin() + (position - 1), VertexOf(point, type, value));
    UpdateBounds(Doc(), polygon);
}

// Replaces the whole corner, not just its point: a call without a value sets the radius to 0.
// Unlike InsertVertex, a number one past the last corner is refused.
void SetVertex(intptr_t polygon, intptr_t number, intptr_t point, intptr_t type, double* value,
               intptr_t) {
    HostObject* found = OfType(polygon, kPolygonTypes);
    if (found == nullptr || point == 0 || number < 1 || number > std::ssize(found->shape.vertices))
        return;
    found->shape.vertices[static_cast<size_t>(number - 1)] = VertexOf(point, type, value);
    UpdateBounds(Doc(), polygon);
}

// Later corners move down by one, so a caller deleting several by number should go from the
// highest to the lowest. The last remaining corner can be deleted too, which leaves an empty
// polygon.
void DeleteVertex(intptr_t polygon, intptr_t number) {
    HostObject* found = OfType(polygon, kPolygonTypes);
    if (found == nullptr || number < 1 || number > std::ssize(found->shape.vertices))
        return;
    found->shape.vertices.erase(found->shape.vertices.begin() + (number - 1));
    UpdateBounds(Doc(), polygon);
}

// Here type and value are addresses to write to, whereas SetVertex takes the type itself. With a
// number out of range nothing is written, so the caller's variables keep their old contents.
void GetVertex(intptr_t polygon, intptr_t number, intptr_t point, intptr_t type, intptr_t value) {
    const HostObject* found = OfType(polygon, kPolygonTypes);
    if (found == nullptr || number < 1 || number > std::ssize(found->shape.vertices))
        return;
    const PolygonVertex& v = found->shape.vertices[static_cast<size_t>(number - 1)];
    PutPlan(point, v.point);
    PutAt<int16_t>(type, v.type);
    PutAt<double>(value, v.radius);
}

// A roof counts its edges.
int16_t VertexCount(intptr_t object) {
    const HostObject* found = Doc().Find(object);
    if (found == nullptr)
        return 0;
    size_t count = 0;
    // The type decides which list holds the points. Objects of other types have none to count and
    // give 0.
    switch (Doc().TypeOf(object)) {
    case kPoly3DObject:
        count = found->shape.points3D.size();
        break;
    case kRoofObject:
        count = found->shape.roof.edges.size();
        break;
    case kPolygonObject:
    case kPolylineObject:
        count = found->shape.vertices.size();
        break;
    default:
        break;
    }
    // The result has 16 bits, so larger counts stop at 32767 instead of wrapping to a negative
    // number.
    return static_cast<int16_t>(std::min<size_t>(count, INT16_MAX));
}

// 3D corners are bare XYZ values without type or radius, kept apart from the vertices of plane
// polygons.
void AddPoly3DVertex(intptr_t polygon, intptr_t point, intptr_t) {
    HostObject* found = OfType(polygon, {kPoly3DObject});
    if (found == nullptr || point == 0)
        return;
    found->shape.points3D.push_back(GetAt<XYZ>(point));
    UpdateBounds(Doc(), polygon);
}

// Numbers count from 1. The caller's point stays untouched when the number is out of range or the
// object is not a 3D polygon.
void GetPoly3DVertex(intptr_t polygon, intptr_t number, intptr_t out) {
    const HostObject* found = OfType(polygon, {kPoly3DObject});
    if (found != nullptr && number >= 1 && number <= std::ssize(found->shape.points3D))
        PutAt(out, found->shape.points3D[static_cast<size_t>(number - 1)]);
}

// The three marker values go out in their stored type, while each flag is written as a single
// byte, so the caller's flag variables need only one byte.
void GetEndMarkers(intptr_t object, intptr_t a, intptr_t b, intptr_t c, intptr_t flag1,
                   intptr_t flag2) {
    const HostObject* found = OfType(object, {kLineObject, kArcObject});
    if (found == nullptr)
        return;
    const ShapeData& s = found->shape;
    PutAt(a, s.markers[0]);
    PutAt(b, s.markers[1]);
    PutAt(c, s.markers[2]);
    PutAt<uint8_t>(flag1, s.markerFlags[0]);
    PutAt<uint8_t>(flag2, s.markerFlags[1]);
}

void SetEndMarkers(intptr_t object, intptr_t a, intptr_t b, intptr_t c, intptr_t flag1,
                   intptr_t flag2) {
    HostObject* found = OfType(object, {kLineObject, kArcObject});
    if (found == nullptr)
        return;
    // The arguments are wider than the stored values, so each marker keeps its low 16 bits.
    found->shape.markers = {static_cast<int16_t>(a), static_cast<int16_t>(b),
                            static_cast<int16_t>(c)};
    // Only the low byte of a flag counts, matching the single byte GetEndMarkers writes: 0x0100 is
    // read as false and 0x0101 as true.
    found->shape.markerFlags = {(flag1 & 0xFF) != 0, (flag2 & 0xFF) != 0};
}

// Lines and both wall types keep their ends in the same two fields, so one routine serves them.
// The heights stored with the ends are not reported.
void GetEndPoints(intptr_t object, intptr_t start, intptr_t end) {
    const HostObject* found = OfType(object, {kLineObject, kWallObject, kSecondWallObject});
    if (found == nullptr)
        return;
    PutPlan(start, {found->shape.start.x, found->shape.start.y});
    PutPlan(end, {found->shape.end.x, found->shape.end.y});
}

// Both points must be given, so an object never gets one new end and one old one from this call.
void SetEndPoints(intptr_t object, intptr_t start, intptr_t end) {
    HostObject* found = OfType(object, {kLineObject, kWallObject, kSecondWallObject});
    if (found == nullptr || start == 0 || end == 0)
        return;
    const XY a = PlanAt(start), b = PlanAt(end);
    // The points passed in are plan points, so the existing heights of the ends are carried over
    // instead of being reset to 0.
    found->shape.start = {a.x, a.y, found->shape.start.z};
    found->shape.end = {b.x, b.y, found->shape.end.z};
    UpdateBounds(Doc(), object);
}

// Hands back the corner sizes exactly as CreateRoundedRect stored them, without scaling.
void GetRoundRectDiameters(intptr_t object, intptr_t x, intptr_t y) {
    if (const HostObject* found = OfType(object, {kRoundRectObject})) {
        PutAt(x, found->shape.cornerX);
        PutAt(y, found->shape.cornerY);
    }
}

void GetArcGeometry(intptr_t arc, intptr_t start, intptr_t sweep, intptr_t centre, intptr_t rx,
                    intptr_t ry) {
    // Round walls are answered first: RoundWallArc fills wallArc, and its single radius is
    // reported for both axes. A wall it does not accept falls through to the arc test, fails
    // there, and nothing is written.
    WallArc wallArc;
    if (const HostObject* wall = OfType(arc, {kSecondWallObject});
        wall != nullptr && RoundWallArc(*wall, kSecondWallObject, wallArc)) {
        PutAt(start, wallArc.start);
        PutAt(sweep, wallArc.sweep);
        PutPlan(centre, wallArc.centre);
        PutAt(rx, wallArc.radius);
        PutAt(ry, wallArc.radius);
        return;
    }
    const HostObject* found = OfType(arc, {kArcObject});
    if (found == nullptr)
        return;
    const ShapeData& s = found->shape;
    PutAt(start, s.startAngle);
    PutAt(sweep, s.sweepAngle);
    // An arc's centre is in start, where CreateArc put it; end plays no part.
    PutPlan(centre, {s.start.x, s.start.y});
    PutAt(rx, s.radiusX);
    PutAt(ry, s.radiusY);
}

// Changes the angles only, leaving centre and radii alone, with the same finite check and one-turn
// limit as CreateArc. The bounds follow because they depend on which part of the curve is drawn.
void SetArcAngles(intptr_t arc, double start, double sweep) {
    HostObject* found = OfType(arc, {kArcObject});
    if (found == nullptr || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    found->shape.startAngle = start;
    found->shape.sweepAngle = std::clamp(sweep, -360.0, 360.0);
    UpdateBounds(Doc(), arc);
}

// Anything that is not one of the polygon types counts as open.
bool IsClosed(intptr_t polygon) {
    const HostObject* found = OfType(polygon, kAnyPolygonTypes);
    return found != nullptr && found->shape.closed;
}

void SetClosed(intptr_t polygon, intptr_t flag) {
    if (HostObject* found = OfType(polygon, kAnyPolygonTypes))
        found->shape.closed = flag != 0;
}

// The caller's buffer depends on the type: a plan locus is written as a plan point and the other
// kind as three coordinates. An object of a different type than the one asked for leaves the
// buffer alone.
void GetPositionOf(intptr_t object, intptr_t out, int16_t type) {
    if (const HostObject* found = OfType(object, {type})) {
        if (type == kLocusObject)
            PutPlan(out, {found->shape.start.x, found->shape.start.y});
        else
            PutAt(out, found->shape.start);
    }
}

// Works on the endless lines through a1, a2 and b1, b2, and reports separately whether the
// crossing lies on the segments. All four points are needed; without one of them no result is
// written, not even the flags.
void IntersectLinesRoutine(intptr_t a1, intptr_t a2, intptr_t b1, intptr_t b2, intptr_t parallel,
                           intptr_t onSegments, intptr_t point) {
    if (a1 == 0 || a2 == 0 || b1 == 0 || b2 == 0)
        return;
    const LineIntersection meet = IntersectLines(PlanAt(a1), PlanAt(a2), PlanAt(b1), PlanAt(b2));
    PutAt<uint8_t>(parallel, meet.parallel);
    PutAt<uint8_t>(onSegments, meet.onSegments);
    // Parallel lines have no crossing to report: the point is left alone.
    if (!meet.parallel)
        PutPlan(point, meet.point);
}

// An object whose outline is not closed has no inside, so the answer is false before the point is
// tested.
bool IsPointInPolygon(intptr_t point, intptr_t polygon) {
    const Chain chain = Outline(Doc(), polygon);
    if (point == 0 || !chain.closed)
        return false;
    return PointInPolygon(PlanAt(point), chain.points);
}

void GetLength(intptr_t object, intptr_t out) {
    if (Doc().Find(object) == nullptr)
        return;
    double length = 0;
    const HostObject& found = *Doc().Find(object);
    if (Doc().TypeOf(object) == kArcObject && found.shape.radiusX == found.shape.radiusY) {
        // A circular arc's length exactly.
        length = std::abs(found.shape.sweepAngle) / 180 * std::numbers::pi * found.shape.radiusX;
    } else {
        // Other shapes, including arcs with unequal radii, are measured along their outlines and
        // the lengths added up. An object without outlines reports 0.
        for (const Chain& chain : Outlines(Doc(), object))
            length += ChainLength(chain.points, chain.closed);
    }
    PutAt(out, length);
}

bool GetDistance(intptr_t object, intptr_t point, intptr_t out) {
    if (point == 0 || out == 0)
        return false;
    // A negative value means nothing has been measured yet. A distance of 0 is a real result, for
    // a point on the outline, so 0 could not serve as the mark.
    double best = -1;
    for (const Chain& chain : Outlines(Doc(), object)) {
        const double d = DistanceToChain(PlanAt(point), chain.points, chain.closed);
        if (d >= 0 && (best < 0 || d < best))
            best = d;
    }
    // No outline gave a distance, so the caller gets false and its variable is not written.
    if (best < 0)
        return false;
    PutAt(out, best);
    return true;
}

void GetBounds3D(intptr_t object, intptr_t out) {
    const HostObject* found = Doc().Find(object);
    if (found == nullptr)
        return;
    // The plan sides come from the stored bounds and the heights from HeightRange. The caller
    // needs room for six doubles, 48 bytes.
    const auto [low, high] = HeightRange(Doc(), object);
    const Bounds& b = found->bounds;
    // The host's box: the maxima, then the minima.
    PutAt(out, std::array<double, 6>{b.right, b.top, high, b.left, b.bottom, low});
}

// Refuses anything but a symbol definition, and checks the arguments before creating the instance
// so that a refused call adds nothing.
intptr_t PlaceSymbol(intptr_t definition, intptr_t point, double rotation) {
    if (Doc().TypeOf(definition) != kSymbolDefinition || point == 0 || !std::isfinite(rotation))
        return 0;
    const intptr_t instance = NewShape(Doc(), kSymbolInstance);
    if (instance == 0)
        return 0;
    HostObject& placed = *Doc().Find(instance);
    placed.definition = definition;
    // The angle is stored here and also built into the matrix below; code that turns an instance
    // has to change both.
    placed.shape.rotation = rotation;
    const XY at = PlanAt(point);
    const PlaneTransform turn = PlaneTransform::Rotate({0, 0}, rotation);
    // Nine values for the turn, then three for the offset. The 0, 0, 1 leaves heights as they are.
    // Since the turn is about the origin, the definition's own origin lands exactly on the given
    // point. The matrix must be in place before UpdateBounds.
    placed.matrix = {turn.a, turn.c, 0, turn.b, turn.d, 0, 0, 0, 1, at.x, at.y, 0};
    UpdateBounds(Doc(), instance);
    return instance;
}

// A new resource (a symbol definition or folder) with a name of its own.
intptr_t CreateResource(int16_t type, intptr_t name) {
    // An empty name or one already in use gives 0, and this is settled before the object exists,
    // so no unnamed resource is left behind.
    const std::string text = ReadPString(name);
    if (text.empty() || Doc().FindByName(text) != 0)
        return 0;
    const intptr_t object = Doc().CreateObject(type);
    if (object == 0)
        return 0;
    Doc().SetName(object, text);
    Doc().AddToContainer(object, Doc().ResourceList());
    return object;
}

// The name follows the same rules as in CreateResource. The scale test is written as a negation so
// that it refuses NaN as well as zero and negative scales.
intptr_t CreateLayer(intptr_t name, double scale) {
    const std::string text = ReadPString(name);
    if (text.empty() || Doc().FindByName(text) != 0 || !(scale > 0))
        return 0;
    const intptr_t layer = Doc().CreateLayer(text);
    if (layer != 0)
        Doc().Find(layer)->layer.scale = scale;
    return layer;
}

} // namespace

// Ties each routine to the number it is called by. The numbers and parameter lists belong
// together: changing either alters what a caller using that number gets.
void RegisterShapeRoutines(HostRoutineRegistry& r) {
    r.Set<12>(&AddVertex);
    r.Set<13>(&CreateEmpty<kGroupObject>);
    r.Set<14>(&IsClosed);
    r.Set<15>(&CreateArc);
    // Fixes the object type, so that rectangles and ovals can share CreateInBounds while callers
    // pass just the rectangle.
    r.Set<16>([](intptr_t rectangle) { return CreateInBounds(kRectangleObject, rectangle); });
    r.Set<17>(&CreateLine);
    r.Set<18>([](intptr_t point) {
        const XY at = PlanAt(point);
        return point == 0 ? intptr_t{0} : CreatePoint(kLocusObject, {at.x, at.y, 0});
    });
    r.Set<19>([](intptr_t rectangle) { return CreateInBounds(kOvalObject, rectangle); });
    r.Set<20>(&CreateEmpty<kPolygonObject>);
    r.Set<21>(&CreateRoundedRect);
    r.Set<25>(&InsertVertex);
    r.Set<33>(&GetEndMarkers);
    r.Set<64>(&CreateEmpty<kPoly3DObject>);
    r.Set<65>(&GetPoly3DVertex);
    r.Set<66>(&AddPoly3DVertex);
    r.Set<68>(&GetVertex);
    r.Set<72>(&VertexCount);
    r.Set<85>(&SetVertex);
    r.Set<89>(&DeleteVertex);
    r.Set<106>(&PlaceSymbol);
    // Recalculates the bounds on request and answers whether the object is live. The second
    // argument is ignored.
    r.Set<119>([](intptr_t polygon, intptr_t) {
        UpdateBounds(Doc(), polygon);
        return Doc().Live(polygon);
    });
    r.Set<120>(&GetEndPoints);
    r.Set<121>(&SetEndPoints);
    r.Set<190>(&SetClosed);
    r.Set<212>(&IntersectLinesRoutine);
    r.Set<218>(&GetRoundRectDiameters);
    r.Set<224>(&GetArcGeometry);
    r.Set<225>(&SetArcAngles);
    r.Set<226>([](intptr_t name) { return CreateResource(kSymbolDefinition, name); });
    r.Set<272>(&SetEndMarkers);
    r.Set<283>(&GetLength);
    // The point is read only when an address was given; otherwise the result is 0 and no locus is
    // created.
    r.Set<313>([](intptr_t point) {
        return point == 0 ? intptr_t{0} : CreatePoint(kLocus3DObject, GetAt<XYZ>(point));
    });
    r.Set<314>(&CreateLayer);
    // The two position routines share one reader and differ in the type they accept, and with it
    // in how many coordinates are written.
    r.Set<315>([](intptr_t object, intptr_t out) { GetPositionOf(object, out, kLocusObject); });
    r.Set<316>([](intptr_t object, intptr_t out) { GetPositionOf(object, out, kLocus3DObject); });
    r.Set<327>(&GetBounds3D);
    r.Set<363>(&IsPointInPolygon);
    r.Set<564>([](intptr_t name) { return CreateResource(kSymbolFolderObject, name); });
    r.Set<829>(&GetDistance);
}

} // namespace simhost
