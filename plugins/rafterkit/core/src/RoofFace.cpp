// One sloped face of the roof: its variables, outline, openings and lines.
#include "RoofModel.h"

#include "Angles.h"
#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "ObjectVariable.h"
#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace RoofObjects {
namespace {

using MathUtils::CPolygon3D;

// Object variables of a roof face and of its polygon.
enum FaceVariable : int32_t {
    kThicknessVariable = 170,
    kBearingHeightVariable = 171,
    kAxisStartVariable = 175,
    kAxisEndVariable = 176,
    kUpslopePointVariable = 177,
    kRiseVariable = 178,
    kRunVariable = 179,
    kCutKindVariable = 180,
    kDoubleCutHeightVariable = 181,
    kReversedVariable = 652,
};

constexpr int16_t kPolygonType = 5;
constexpr int16_t kPolylineType = 21;
// Conversion setting for opening outlines.
constexpr int16_t kOpeningResolution = 16;
// Tolerances of the eave search, the shortest run and the square-end test.
constexpr double kEaveTolerance = 1.0;
constexpr double kRunTolerance = 0.1;
constexpr double kSquareEndTolerance = 0.001;

void ReadReal(intptr_t object, int32_t number, double& out) {
    ReadObjectVariable(object, number).GetReal(out);
}

// A variable of another kind leaves out unchanged, so the caller's earlier value stays. The copy
// relies on Vector2D having the same byte layout as a point in the value's buffer.
void ReadPoint(intptr_t object, int32_t number, Vector2D& out) {
    const TypedValue value = ReadObjectVariable(object, number);
    if (value.kind == TypedValue::kPoint)
        std::memcpy(&out, value.value, sizeof out);
}

Vector2D EdgeStart(const CPolygon3D& polygon, size_t i) {
    return polygon.GetPlanVertex(i);
}

// The modulo closes the polygon: in an outline of four vertices, edge 3 runs from vertex 3 back to
// vertex 0. The polygon must not be empty, which the callers ensure by looping over its vertex
// count.
Vector2D EdgeEnd(const CPolygon3D& polygon, size_t i) {
    return polygon.GetPlanVertex((i + 1) % polygon.VertexCount());
}

bool Parallel(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1, const Vector2D& b2) {
    return !LinesIntersect(a1, a2, b1, b2, nullptr);
}

// The first outline edge parallel to a-b; false when there is none.
bool FirstParallelEdge(const CPolygon3D& outline, const Vector2D& a, const Vector2D& b,
                       Vector2D& start, Vector2D& end) {
    for (size_t i = 0; i < outline.VertexCount(); ++i) {
        if (Parallel(a, b, EdgeStart(outline, i), EdgeEnd(outline, i))) {
            start = EdgeStart(outline, i);
            end = EdgeEnd(outline, i);
            return true;
        }
    }
    return false;
}

// The opening's rectangle aligned with the reference line a-b: the band
// between the nearest and farthest vertex along it and across it.
void OpeningRectangle(intptr_t opening, const Vector2D& a, const Vector2D& b, CPolygon3D& rect) {
    CPolygon3D vertices;
    // When the vertices cannot be loaded directly, the object is converted instead, and rect then
    // holds the opening's converted shape rather than an aligned rectangle.
    if (!vertices.LoadFromHostPolygon(opening)) {
        rect.LoadFromHostObject(opening, kOpeningResolution);
        return;
    }
    struct Extreme {
        double along = 0;
        Vector2D foot, vertex;
    };
    Extreme nearest, farthest;
    double minAcross = 0, maxAcross = 0;
    // With a reference line along x from the origin, the vertices (100,200), (300,250) and
    // (200,400) span 100 to 300 along it and 200 to 400 across. The result is the rectangle
    // (100,200), (300,200), (300,400), (100,400).
    for (size_t j = 0; j < vertices.VertexCount(); ++j) {
        const Vector2D v = vertices.GetPlanVertex(j);
        const Vector2D foot = ProjectPointOnLine2D(v, a, b);
        const double along = (foot - a).Length();
        const double across = (foot - v).Length();
        if (j == 0 || along < nearest.along)
            nearest = {along, foot, v};
        if (j == 0 || along > farthest.along)
            farthest = {along, foot, v};
        if (j == 0 || across < minAcross)
            minAcross = across;
        if (j == 0 || across > maxAcross)
            maxAcross = across;
    }
    // The distances across have no sign, so the side of the line comes from the direction between
    // a foot and its vertex. The two near corners use the nearest vertex's direction, the two far
    // ones the farthest vertex's.
    const Vector2D u = (nearest.vertex - nearest.foot).Normalized();
    const Vector2D w = (farthest.vertex - farthest.foot).Normalized();
    rect.AddPlanPoint(nearest.foot + u * minAcross);
    rect.AddPlanPoint(farthest.foot + u * minAcross);
    rect.AddPlanPoint(farthest.foot + w * maxAcross);
    rect.AddPlanPoint(nearest.foot + w * maxAcross);
}

} // namespace

CRoofFace::CRoofFace(CRoof* owner) : roof(owner) {}

// A dormer bears on its eave line, without the roof's inset. Load computes the bearing line anew,
// so a dormer found afterwards must be flagged after Load; passing false does not bring the inset
// line back.
void CRoofFace::SetDormer(bool flag) {
    isDormer = flag ? 1 : 0;
    if (flag) {
        bearingStart = eaveStart;
        bearingEnd = eaveEnd;
    }
}

// In degrees, with the sign of the rise. A run of 0 would divide by zero, so it gives 90 or -90 by
// that sign, or 0 without a rise.
double CRoofFace::PitchAngle() const {
    if (run == 0)
        return rise == 0 ? 0.0 : std::copysign(90.0, rise);
    return DegreesFromRadians(std::atan(rise / run));
}

// The steps depend on each other: the variables supply the axis, the outline is needed to find the
// eave, and the shortest run is measured from that eave. Openings are collected before the axis
// may be reversed. The owning roof must already have its outline and inset.
void CRoofFace::Load(intptr_t face) {
    faceHandle = face;
    ReadVariables();
    // A face with negative rise has its bearing height lowered by the plumb thickness: thickness
    // 200 at a rise over run of -0.75 lowers it by 250.
    if (rise < 0)
        bearingHeight -= thickness / std::cos(std::atan(std::abs(rise / run)));
    // The unit vector from the axis towards the upslope point, square to the axis. Exchanging the
    // axis ends further down does not alter it.
    const Vector2D foot = ProjectPointOnLine2D(upslopePoint, axisStart, axisEnd);
    upslope = (upslopePoint - foot).Normalized();
    ReadOutline();
    // This has to happen before the eave search, which starts from the axis and keeps its
    // direction when no roof edge fits.
    if (reversed)
        std::swap(axisStart, axisEnd);
    FindEaveAndBearing();
    FindShortestRun();
}

void CRoofFace::ReadVariables() {
    ReadReal(faceHandle, kThicknessVariable, thickness);
    ReadReal(faceHandle, kBearingHeightVariable, bearingHeight);
    ReadPoint(faceHandle, kAxisStartVariable, axisStart);
    ReadPoint(faceHandle, kAxisEndVariable, axisEnd);
    ReadPoint(faceHandle, kUpslopePointVariable, upslopePoint);
    ReadReal(faceHandle, kRiseVariable, rise);
    ReadReal(faceHandle, kRunVariable, run);
    int16_t cut = 0;
    cutKind = ReadObjectVariable(faceHandle, kCutKindVariable).GetShort(cut) ? cut : 0;
    ReadReal(faceHandle, kDoubleCutHeightVariable, doubleCutHeight);
}

// The first polygon or polyline member that loads becomes the outline and ends the search; later
// members are not looked at.
void CRoofFace::ReadOutline() {
    for (intptr_t member = HostGetFirstMember(gHostCallback, faceHandle); member != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        const int16_t type = HostGetObjectType(gHostCallback, member);
        if (type != kPolygonType && type != kPolylineType)
            continue;
        // A member of two vertices or fewer leaves the outline empty.
        if (!outline.LoadFromHostPolygon(member))
            continue;
        // Called after the outline has loaded, because the reference line for the openings is
        // searched on it.
        CollectOpenings(member);
        bool flag = false;
        if (ReadObjectVariable(member, kReversedVariable).GetBoolean(flag))
            reversed = flag ? 1 : 0;
        return;
    }
}

void CRoofFace::CollectOpenings(intptr_t polygon) {
    Vector2D a = axisStart, b = axisEnd;
    ReferenceLine(a, b);
    for (intptr_t object = HostGetFirstAuxObject(gHostCallback, polygon); object != 0;
         object = HostGetNextObject(gHostCallback, object)) {
        if (HostGetObjectType(gHostCallback, object) != kPolylineType)
            continue;
        auto rect = std::make_unique<CPolygon3D>();
        auto shape = std::make_unique<CPolygon3D>();
        OpeningRectangle(object, a, b, *rect);
        shape->LoadFromHostObject(object, kOpeningResolution);
        // Both forms need at least four vertices, or the opening is dropped. They are stored
        // together, so the same index in openingRects and openingOutlines means the same opening.
        if (rect->VertexCount() < 4 || shape->VertexCount() < 4)
            continue;
        openingRects.push_back(std::move(rect));
        openingOutlines.push_back(std::move(shape));
    }
}

// Gives the first outline edge parallel to the axis, or the axis itself when the outline has none
// or is empty.
void CRoofFace::ReferenceLine(Vector2D& a, Vector2D& b) const {
    a = axisStart;
    b = axisEnd;
    Vector2D start, end;
    if (FirstParallelEdge(outline, axisStart, axisEnd, start, end)) {
        a = start;
        b = end;
    }
}

// Takes the eave from the roof's outline when an edge there belongs to this face, else from the
// axis. The axis also serves when the roof outline is empty, as with a single face or faces added
// one by one.
void CRoofFace::FindEaveAndBearing() {
    eaveStart = axisStart;
    eaveEnd = axisEnd;
    const CPolygon3D& roofOutline = roof->outline;
    for (size_t i = 0; i < roofOutline.VertexCount(); ++i) {
        const Vector2D u = EdgeStart(roofOutline, i), v = EdgeEnd(roofOutline, i);
        const Vector2D middle = (u + v) * 0.5;
        // Being parallel is not enough, since the opposite side of the roof is parallel too. The
        // edge's middle must also lie in this face or on its boundary.
        if (Parallel(axisStart, axisEnd, u, v) &&
            (outline.ContainsPlanPoint(middle, kEaveTolerance) ||
             outline.PointOnBoundary(middle, kEaveTolerance))) {
            eaveStart = u;
            eaveEnd = v;
            break;
        }
    }
    // The bearing line is the eave moved upslope by the roof's inset, so an inset of 300 puts it
    // 300 further in; a dormer gets no shift.
    const double d = isDormer ? 0 : roof->inset;
    bearingStart = eaveStart + upslope * d;
    bearingEnd = eaveEnd + upslope * d;
}

void CRoofFace::FindShortestRun() {
    bool first = true;
    for (size_t i = 0; i < outline.VertexCount(); ++i) {
        const Vector2D v = EdgeStart(outline, i);
        Vector2D crossing;
        // Edges whose line meets the eave line at a point on the outline are passed over, and the
        // distance is taken from the start vertex of those that remain.
        if (LinesIntersect(v, EdgeEnd(outline, i), eaveStart, eaveEnd, &crossing) &&
            outline.PointOnBoundary(crossing, kRunTolerance))
            continue;
        const double distance = (v - ProjectPointOnLine2D(v, eaveStart, eaveEnd)).Length();
        // The first measured edge replaces whatever shortestRun held before; if none is measured,
        // the old value stays.
        if (first || distance < shortestRun)
            shortestRun = distance;
        first = false;
    }
}

// Tests this face's edges that are not parallel to its reference line against the other face. The
// test is one-sided, so exchanging the two faces can give another answer.
bool CRoofFace::Touches(const CRoofFace& other, double tol) const {
    Vector2D a, b;
    ReferenceLine(a, b);
    for (size_t i = 0; i < outline.VertexCount(); ++i) {
        const Vector2D u = EdgeStart(outline, i), v = EdgeEnd(outline, i);
        if (!Parallel(a, b, u, v) && other.CrossesSegment(u, v, tol))
            return true;
    }
    return false;
}

// Tries the axis first and then the outline edge parallel to it. The crossing has to lie on the
// segment a-b, but may lie beyond the ends of the axis or of that edge.
bool CRoofFace::CrossesSegment(const Vector2D& a, const Vector2D& b, double tol) const {
    Vector2D crossing;
    if (!LinesIntersect(a, b, axisStart, axisEnd, &crossing))
        return false;
    if (PointOnSegment2D(crossing, a, b, tol))
        return true;
    Vector2D start, end;
    if (!FirstParallelEdge(outline, axisStart, axisEnd, start, end))
        return false;
    if (!LinesIntersect(a, b, start, end, &crossing))
        return false;
    return PointOnSegment2D(crossing, a, b, tol);
}

void CRoofFace::LineCrossings(const Vector2D& p, const Vector2D& d, std::vector<Vector2D>& list,
                              double tol) const {
    list.clear();
    for (size_t i = 0; i < outline.VertexCount(); ++i) {
        const Vector2D u = EdgeStart(outline, i), v = EdgeEnd(outline, i);
        Vector2D crossing;
        if (!LinesIntersect(p, p + d, u, v, &crossing) || !PointOnSegment2D(crossing, u, v, tol))
            continue;
        // A line through a corner meets both edges that share it, so crossings closer than tol are
        // kept once.
        const bool known = std::any_of(list.begin(), list.end(), [&](const Vector2D& x) {
            return (x - crossing).Length() < tol;
        });
        if (!known)
            list.push_back(crossing);
    }
    // A lone crossing means the line just touches the outline at a corner. It is dropped, so
    // callers get either no crossing or at least two.
    if (list.size() == 1)
        list.clear();
}

// Drops q square onto the axis and follows the axis line through the outline. The end is square
// when the foot itself is one of the crossings, so that q stands directly upslope of a point where
// the outline ends on that line.
bool CRoofFace::IsSquareEnd(const Vector2D& q) const {
    const Vector2D foot = ProjectPointOnLine2D(q, axisStart, axisEnd);
    std::vector<Vector2D> crossings;
    LineCrossings(foot, axisStart - axisEnd, crossings, kSquareEndTolerance);
    return std::any_of(crossings.begin(), crossings.end(), [&](const Vector2D& x) {
        return (x - foot).Length() < kSquareEndTolerance;
    });
}

} // namespace RoofObjects
