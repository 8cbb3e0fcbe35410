// Moving, rotating, scaling, duplicating, trimming, offsetting and converting
// objects, and their placement matrices.
#include "GeometrySupport.h"
#include "SolidFaces.h"

#include "HostObjectTypes.h"

#include "simhost/PlanGeometry.h"
#include "simhost/RoutineTables.h"
#include "simhost/Trimming.h"

namespace simhost {
namespace {

// Changes the placement of objects and derives new ones from them. Moves, turns and scalings work
// on the object itself, while the conversions to curves and the offset take its outline, work on
// the points and build a new curve, leaving the source as it was. Numbers and addresses from
// plug-ins are checked before use, and a refused call does nothing or returns 0. Objects assembled
// here have their bounds updated after their shape is filled in, because the bounds follow from
// it.
void Move(intptr_t object, double* dx, double* dy) {
    if (dx != nullptr && dy != nullptr)
        MoveObject3D(Doc(), object, *dx, *dy, 0);
}

void Move3D(intptr_t object, double* dx, double* dy, double* dz) {
    if (dx != nullptr && dy != nullptr && dz != nullptr)
        MoveObject3D(Doc(), object, *dx, *dy, *dz);
}

void Reset(intptr_t object) {
    if (Doc().Find(object) == nullptr)
        return;
    UpdateBounds(Doc(), object);
    RegeneratePluginObject(object);
}

void Rotate(intptr_t objectAddress, intptr_t point, double degrees) {
    if (objectAddress == 0 || point == 0 || !std::isfinite(degrees))
        return;
    // The caller passes the address of its handle. TransformObject works on this local copy, which
    // is written back at the end; if the turn fails, the caller's handle stays unchanged.
    auto object = GetAt<intptr_t>(objectAddress);
    if (!TransformObject(Doc(), object, PlaneTransform::Rotate(PlanAt(point), degrees), degrees))
        return;
    // A plug-in object also carries its own rotation, which has to follow the turn. Degrees add up
    // without being reduced to one full turn: from 0, two turns of 270 give 540.
    if (HostObject* turned = Doc().Find(object); !turned->plugin.pluginName.empty())
        turned->plugin.rotation += degrees;
    PutAt<intptr_t>(objectAddress, object);
}

void Scale(intptr_t object, intptr_t point, double fx, double fy) {
    // A factor of 0 would flatten the shape for good, so it is refused; negative factors pass and
    // mirror it.
    if (point == 0 || !std::isfinite(fx) || !std::isfinite(fy) || fx == 0 || fy == 0)
        return;
    TransformObject(Doc(), object, PlaneTransform::Scale(PlanAt(point), fx, fy), 0);
}

void GetMatrix(intptr_t object, intptr_t out) {
    if (const HostObject* found = Doc().Find(object))
        PutAt(out, found->matrix);
}

void SetMatrix(intptr_t object, intptr_t matrix) {
    // Only the stored matrix is replaced; Reset is the routine that updates bounds and
    // regenerates.
    if (HostObject* found = Doc().Find(object); found != nullptr && matrix != 0)
        found->matrix = GetAt<Matrix12>(matrix);
}

bool Trim(intptr_t object, intptr_t point, intptr_t first, intptr_t second) {
    TrimmedPieces pieces;
    // With a null point TrimShape is not called. Both outputs are written in either case, so after
    // a refusal they hold the initial values of the pieces.
    const bool trimmed = point != 0 && TrimShape(Doc(), object, PlanAt(point), pieces);
    PutAt<intptr_t>(first, pieces.first);
    PutAt<intptr_t>(second, pieces.second);
    return trimmed;
}

// A free group of 3D polygons, one per planar face of the object.
intptr_t ConvertTo3DPolygons(intptr_t object, intptr_t) {
    if (Doc().Find(object) == nullptr)
        return 0;
    // An object without planar faces gives an empty group, which differs from the 0 of a failure.
    const intptr_t group = Doc().CreateObject(kGroupObject);
    if (group == 0)
        return 0;
    for (Ring3D& ring : SolidFaceRings3D(Doc(), object)) {
        const intptr_t polygon = Doc().CreateObject(kPoly3DObject);
        // If a polygon cannot be made, the group is still returned with those added so far.
        if (polygon == 0)
            break;
        Doc().Find(polygon)->shape.points3D = std::move(ring);
        Doc().Find(polygon)->shape.closed = true;
        UpdateBounds(Doc(), polygon);
        Doc().AddToContainer(polygon, group);
    }
    return group;
}

void ForEachVertex3D(intptr_t object, intptr_t function, intptr_t environment) {
    if (function == 0 || Doc().Find(object) == nullptr)
        return;
    // All vertices are gathered before the first call, so the function may change or even delete
    // the object without disturbing the walk.
    std::vector<XYZ> vertices;
    if (Doc().TypeOf(object) == kPoly3DObject) {
        vertices = Doc().Find(object)->shape.points3D;
    } else {
        // Other shapes are walked in plan, outline after outline, with a height of 0.
        for (const Chain& chain : Outlines(Doc(), object)) {
            for (const XY& p : chain.points)
                vertices.push_back({p.x, p.y, 0});
        }
    }
    const auto visit = reinterpret_cast<HostVertex3DProc>(function);
    for (const XYZ& v : vertices) {
        // A nonzero answer ends the walk early.
        if (visit(v.x, v.y, v.z, environment))
            return;
    }
}

intptr_t CreateTaperedSolid(intptr_t profile, double angle, double height) {
    // A shape without extent (a locus, an empty polygon) gives no solid.
    if (Outline(Doc(), profile).points.size() < 2 || !std::isfinite(angle) ||
        !std::isfinite(height) || height == 0)
        return 0;
    const intptr_t solid = NewShape(Doc(), kTaperedSolidObject);
    if (solid == 0)
        return 0;
    // The solid holds a copy of the profile: the shape itself stays where it
    // is, so that callers can go on walking the list it belongs to.
    const intptr_t copy = Duplicate(Doc(), profile);
    // Without its profile the solid would be an empty object in the drawing, so it is deleted
    // again.
    if (copy == 0) {
        Doc().Delete(solid);
        return 0;
    }
    Doc().Find(solid)->shape.taper = angle;
    Doc().Find(solid)->shape.height = height;
    // The copy must be inside the solid before the bounds are updated.
    Doc().AddToContainer(copy, solid);
    UpdateBounds(Doc(), solid);
    return solid;
}

// A curve object (one piece) from points in plan.
intptr_t NewPlanCurve(const std::vector<XY>& points, bool closed) {
    Chain3D chain{{}, closed};
    for (const XY& p : points)
        chain.points.push_back({p.x, p.y, 0});
    return NewCurve(chain);
}

intptr_t ConvertToCurve(intptr_t object, intptr_t) {
    // Uses the outline with its heights, whereas NewPlanCurve puts each point at height 0.
    return NewCurve(Outline3D(Doc(), object));
}

intptr_t Offset(intptr_t object, double distance) {
    const Chain chain = Outline(Doc(), object);
    if (chain.points.size() < 2 || !std::isfinite(distance))
        return 0;
    // The distance goes on with its sign, positive to the left of the chain's direction. On a
    // counter-clockwise square, 1 therefore moves the outline inward, whereas OffsetHandle turns
    // the sign so that a positive distance moves outward.
    return NewPlanCurve(OffsetChain(chain.points, chain.closed, distance), chain.closed);
}

// Lines and polygons are polygons enough; other shapes become new polygons.
intptr_t ConvertToPolygonEx(intptr_t object, intptr_t, intptr_t) {
    // The result may be the object itself, so a caller that deletes the result can delete its
    // source.
    if (OfType(object, {kLineObject, kPolygonObject}) != nullptr)
        return object;
    return ConvertToPolygon(Doc(), object, false, Host().Prefs().SegmentsPerCircle());
}

intptr_t PolygonToPolyline(intptr_t polygon, double tolerance, double, intptr_t) {
    const HostObject* found = OfType(polygon, {kPolygonObject, kPolylineObject});
    // Written as a negation so that a tolerance that is not a number is refused too; a test for
    // less than 0 would let it through.
    if (found == nullptr || !(tolerance >= 0))
        return 0;
    const Chain chain = Outline(Doc(), polygon);
    std::vector<XY> points = chain.points;
    // The first point is repeated at the end so that the closing edge is simplified as well. A
    // square A, B, C, D goes in as A, B, C, D, A, and the repeated A is taken off again
    // afterwards.
    if (chain.closed && !points.empty())
        points.push_back(points.front());
    points = SimplifyChain(points, tolerance);
    if (chain.closed && points.size() > 1)
        points.pop_back();
    // Fewer than two points make no curve, so the result is 0.
    return points.size() < 2 ? 0 : NewPlanCurve(points, chain.closed);
}

} // namespace

void RegisterTransformRoutines(HostRoutineRegistry& r) {
    r.Set<83>([](intptr_t object, intptr_t mode) {
        // Tools set preference 55 around their conversions: each is recorded
        // with the value it ran at.
        int16_t resolution = 0;
        Host().Prefs().GetPreference(55, &resolution);
        Host().Log().Add(LogKind::Service,
                         "polygon at preference 55 = " + std::to_string(resolution));
        return ConvertToPolygon(Doc(), object, mode == 0, Host().Prefs().SegmentsPerCircle());
    });
    r.Set<151>(&Move);
    r.Set<152>(&Move3D);
    r.Set<153>(&Reset);
    r.Set<156>(&Rotate);
    r.Set<157>([](intptr_t object) { return Duplicate(Doc(), object); });
    r.Set<158>(&Scale);
    r.Set<297>(&GetMatrix);
    r.Set<298>(&SetMatrix);
    r.Set<328>(&Trim);
    r.Set<344>(&ConvertTo3DPolygons);
    r.Set<677>(&ForEachVertex3D);
    r.Set<678>(&CreateTaperedSolid);
    r.Set<821>(&ConvertToCurve);
    r.Set<830>(&Offset);
    r.Set<862>(&ConvertToPolygonEx);
    r.Set<980>(&PolygonToPolyline);
}

} // namespace simhost
