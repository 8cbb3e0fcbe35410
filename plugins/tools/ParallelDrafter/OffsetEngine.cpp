/*
 * Makes parallel copies of a job's items, or only draws them when byClick is set. RunOffsetJob
 * takes the items in turn: ComputeOffsetDistance writes a signed distance into the job's settings,
 * OffsetItemShape builds the new object by type, and the result is then either deleted as preview
 * or given attributes and recorded for undo. Negative distances mean inside for closed shapes.
 * Polygons and polylines mostly go through a script routine that can return several pieces, so
 * OffsetPathItem finishes those itself and reports through done. The list of created objects is
 * shared by all items of a run and limits which neighbours may be set open.
 */
#include "OffsetEngine.h"

#include "OffsetPaths.h"
#include "PolygonResolution.h"

#include "ArcShape.h"
#include "LineShape.h"
#include "PathGeometry.h"
#include "PathShape.h"
#include "RectShape.h"
#include "RoundRectShape.h"

#include "GraphicAttributes.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "LibraryCallBlock.h"
#include "PString.h"

#include "media/Dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum ObjectType : int16_t {
    kLine = 2,
    kRectangle = 3,
    kOval = 4,
    kPolygon = 5,
    kArc = 6,
    kPolyline = 8,
    kGroup = 11,
    kRoundRect = 13,
    kCurve = 21,
    kHostCurve = 111,
    kHostSolid = 113,
};
// Objects of these types in the drawing list are no offset pieces.
constexpr int16_t kNoPieceType = 0, kMarkerType = 90;

constexpr int32_t kAlerts = 11002;
constexpr int32_t kGroupAlert = 3;
constexpr int16_t kDistanceModeGroup = 1;
constexpr int16_t kByDistanceChoice = 1;
// The host's answer when it cannot measure the distance to a curve.
constexpr double kHostNoDistance = 1e20;
constexpr double kFullCircle = 360;
constexpr int16_t kCircleResolution = 64;
constexpr int16_t kCurvePreviewResolution = 16;
constexpr intptr_t kInPlace = 0, kNewPolygon = 1;
constexpr intptr_t kDeleteFree = 0, kDeleteInUndo = 1;

// The busy cursor and the beep go through the media framework's glue; no
// answer is used beyond whether a cursor came back.
constexpr uint32_t kGetCursorSelector = 0x1E00D3, kShowCursorSelector = 0x1E0011;
constexpr uint32_t kBeepSelector = 0x250003;
constexpr intptr_t kBusyCursor = 267;

// The parameter block of the script routine: a library call block and six
// bytes more, the last of them set.
constexpr char kOffsetRoutine[] = "OffsetHandle";
constexpr size_t kRoutineBlockSize = 2844;
enum RoutineSlotKind : int16_t { kHandleKind = 25, kRealKind = 5, kFlagKind = 17 };

void ShowBusyCursor() {
    const int32_t cursor = media::Dispatch(kGetCursorSelector, kBusyCursor);
    // Both a zero answer and the framework's "not available" value mean there is no cursor to
    // show.
    if (cursor != 0 && cursor != media::kNotAvailable)
        media::Dispatch(kShowCursorSelector, cursor);
}

void Beep() {
    media::Dispatch(kBeepSelector, 1);
}

int16_t TypeOf(HostCallbackProc cb, intptr_t object) {
    return HostGetObjectType(cb, object);
}

void DrawLine(HostCallbackProc cb, Vector2D from, Vector2D to) {
    HostDrawLine(cb, HostAddress(from), HostAddress(to));
}

// Gives the magnitude the other value's sign: 5 and -0.3 make -5. The sign must not be 0, as 0 / 0
// would yield NaN; the caller returns early in that case.
double SignMagnitude(double magnitude, double sign) {
    return std::fabs(magnitude) * (sign / std::fabs(sign));
}

// The signed distance from the point to the object; measured stays false
// when the host is asked and fails, with its answer in hostAnswer.
double MeasureObject(HostCallbackProc cb, intptr_t object, const Vector2D& point,
                     double workingDistance, double initial, bool& hostFailed, double& hostAnswer) {
    // A result of 0 also stands for "no usable distance": ovals, arcs with unequal radii and
    // unlisted types all end that way.
    switch (TypeOf(cb, object)) {
    case kLine: {
        LineShape line;
        line.Load(cb, object);
        return line.SignedDistance(point);
    }
    case kRectangle:
    case kRoundRect: {
        RectShape rect;
        rect.Load(cb, object);
        return rect.SignedDistance(point);
    }
    case kOval:
        Beep();
        return 0;
    case kPolygon:
    case kPolyline: {
        PathShape path;
        path.Load(cb, object);
        const double d = path.SignedDistance(point);
        // A point exactly on the path, or one with no measurable distance, keeps the distance
        // already in the job instead of reporting 0, so the item can still be offset.
        return d == 0 || d == kNoDistance ? workingDistance : d;
    }
    case kArc: {
        ArcShape arc;
        arc.Load(cb, object);
        // The radii are compared exactly; only a circular arc is measured.
        return arc.RadiusX() == arc.RadiusY() ? arc.SignedDistance(point) : 0;
    }
    case kGroup:
        return GroupSignedDistance(cb, object, point);
    case kHostCurve:
    case kHostSolid:
        // Seeded beforehand so that after a failed call it holds either the host's own value or
        // this known one, which the caller compares with the no-distance mark.
        hostAnswer = initial;
        if (HostGetDistanceToObject(cb, object, HostAddress(point), HostAddress(hostAnswer)))
            return hostAnswer;
        hostFailed = true;
        return 0;
    default:
        return 0;
    }
}

// The script routine's offset of a path; 0 when the host has no such routine
// or it fails.
intptr_t OffsetByScript(HostCallbackProc cb, intptr_t path, double d, bool curveFlag) {
    unsigned char name[256] = {};
    CStringToPString(kOffsetRoutine, name, sizeof name);
    if (!HostScriptRoutineExists(cb, HostAddress(name)))
        return 0;
    // From here on there is a single way out, so the block is freed whether the routine succeeds
    // or not.
    const intptr_t memory = HostAllocateBlock(cb, kRoutineBlockSize);
    if (memory == 0)
        return 0;
    auto* bytes = reinterpret_cast<uint8_t*>(memory);
    std::memset(bytes, 0, kRoutineBlockSize);
    auto& block = *reinterpret_cast<LibraryCallBlock*>(bytes);
    SetSlotKind(block.slots[0], kHandleKind);
    SetSlotWord(block.slots[0], static_cast<uint32_t>(path));
    SetSlotKind(block.slots[1], kRealKind);
    SetSlotReal(block.slots[1], d);
    SetSlotKind(block.slots[2], kFlagKind);
    SetSlotBoolean(block.slots[2], curveFlag);
    bytes[kRoutineBlockSize - 1] = 1;
    // Slot 0 carries the source path in and the result out. It is read only after a successful
    // call, since otherwise it could hand back the source itself as the offset.
    intptr_t result = 0;
    if (HostCallScriptRoutine(cb, HostAddress(name), memory, 0))
        result = static_cast<intptr_t>(SlotWord(block.slots[0]));
    HostFreeBlock(cb, memory);
    return result;
}

// Draws a piece of a path offset as feedback.
void DrawPiece(HostCallbackProc cb, intptr_t piece) {
    if (TypeOf(cb, piece) == kCurve) {
        // The resolution has to be set before the conversion, which is what turns the curve into
        // drawable vertices. The polygon is a separate object, so the piece itself is left for the
        // caller to delete.
        PolygonResolutionScope resolution(cb);
        resolution.Set(kCurvePreviewResolution);
        const intptr_t temporary = HostConvertToPolygon(cb, piece, kNewPolygon);
        PathShape outline;
        outline.Load(cb, temporary);
        outline.DrawOutline();
        HostDeleteObject(cb, temporary, kDeleteInUndo);
        return;
    }
    PathShape outline;
    outline.Load(cb, piece);
    outline.DrawOutline();
}

// The offset of a polygon or polyline by the script routine: the side of d
// fixed by where the click lies, the pieces drawn and removed for a preview,
// else given the source's attributes (curves rebuilt from curves) and
// recorded. Objects are set open only when this job made them (created).
// Returns whether the pieces were recorded.
bool OffsetPathItem(HostCallbackProc cb, OffsetJob& job, const OffsetItem& item, double& d,
                    std::vector<intptr_t>& created) {
    const bool preview = job.settings.byClick != 0;
    const intptr_t h = item.handle;
    PolygonResolutionScope resolution(cb);
    // Set ahead of the script call, so that the offset is computed under this resolution.
    resolution.SetForOffset();
    const bool closed = HostIsPolygonClosed(cb, h);
    bool inside = false;
    bool sideFixed = true;
    // A closed path has a true inside. An open one is tested against its extended closure, unless
    // its ends are parallel across the chord; then no side is decided and d keeps the sign it came
    // with.
    if (closed)
        inside = IsPointInPath(cb, job.point, h);
    else if (HasParallelEndsAcrossChord(cb, h))
        sideFixed = false;
    else
        inside = IsInsideExtendedClosure(cb, job.point, h);
    // The click overrides the measured sign: with d = 5 a click inside gives -5, and with d = -5 a
    // click outside gives 5.
    if (sideFixed)
        d = inside ? -std::fabs(d) : std::fabs(d);
    const bool curveFlag = job.curveKind == 2 || job.curveKind == 3;
    intptr_t s = OffsetByScript(cb, h, d, curveFlag);
    // The loop below walks sibling objects, so a group has to be dissolved into its members first.
    if (s != 0 && TypeOf(cb, s) == kGroup)
        s = UngroupOffsetResult(cb, s);
    bool recorded = false;
    int32_t pieces = 0;
    intptr_t lastPiece = 0;
    for (intptr_t piece = s; piece != 0;) {
        // Fetched before the body runs, because the piece may be deleted or replaced by a curve
        // there.
        const intptr_t next = HostGetNextObject(cb, piece);
        const int16_t type = TypeOf(cb, piece);
        // Skipped entries are not counted, so the single-piece test after the loop sees real
        // pieces only.
        if (type == kNoPieceType || type == kMarkerType) {
            piece = next;
            continue;
        }
        if (preview) {
            // A preview leaves nothing behind, whatever the distance.
            if (d != 0) {
                if (!closed)
                    HostSetPolygonClosed(cb, piece, 0);
                DrawPiece(cb, piece);
            }
            HostDeleteObject(cb, piece, kDeleteFree);
        } else {
            // Only polygons that come from a curve are smoothed, and not for the corner kind. The
            // returned handle replaces the piece, so every later step works on the rebuilt object.
            if (item.recordedType == kCurve && type == kPolygon &&
                job.curveKind != kCornerCurveKind)
                piece = SmoothOffsetToCurve(cb, piece, h);
            // Vertices are cleaned up and attributes copied before the creation is recorded, so
            // the piece is finished in shape and look by then.
            RemoveCollinearVertices(cb, piece);
            CopyGraphicAttributes(cb, h, piece);
            HostRecordUndoCreate(cb, piece);
            recorded = true;
            // Outward pieces of an open path are opened here; the inward case is handled after the
            // loop, and only for a single piece.
            if (!closed && d > 0)
                HostSetPolygonClosed(cb, piece, 0);
            created.push_back(piece);
        }
        ++pieces;
        lastPiece = piece;
        piece = next;
    }
    // For a single inward piece of an open path, the object just before it in the drawing is
    // opened instead. Looking it up in created keeps this from touching a neighbour that is
    // foreign to the job.
    if (!preview && pieces == 1 && d < 0 && !closed) {
        const intptr_t before = HostGetPreviousObject(cb, lastPiece);
        if (std::ranges::find(created, before) != created.end())
            HostSetPolygonClosed(cb, before, 0);
    }
    return recorded;
}

// The offset of one item; the new object, or 0 when there is none (a
// preview's pieces of a path are already gone). done: the new objects are
// recorded already.
intptr_t OffsetItemShape(HostCallbackProc cb, OffsetJob& job, const OffsetItem& item, double& d,
                         bool& done, std::vector<intptr_t>& created, bool& stop) {
    const bool preview = job.settings.byClick != 0;
    // At distance 0 a preview still builds the object but does not draw it; the caller deletes it
    // all the same.
    const bool draw = preview && d != 0;
    const intptr_t h = item.handle;
    switch (TypeOf(cb, h)) {
    case kLine: {
        LineShape line;
        line.Load(cb, h);
        // The offset is a new object and h stays as it was; drawing reads the geometry back from
        // the new one.
        const intptr_t s = line.Offset(cb, h, d);
        if (draw && s != 0) {
            LineShape made;
            made.Load(cb, s);
            DrawLine(cb, made.Start(), made.End());
        }
        return s;
    }
    case kRectangle: {
        RectShape rect;
        rect.Load(cb, h);
        const intptr_t s = rect.Offset(d);
        if (draw && s != 0) {
            Rect2D bounds;
            HostGetObjectBounds(cb, s, HostAddress(bounds));
            HostDrawRect(cb, HostAddress(bounds));
        }
        return s;
    }
    case kRoundRect: {
        RoundRectShape rect;
        rect.Load(cb, h);
        const intptr_t s = rect.Offset(d);
        if (draw && s != 0) {
            RoundRectShape made;
            made.Load(cb, s);
            made.DrawPreview();
        }
        return s;
    }
    case kArc: {
        ArcShape arc;
        arc.Load(cb, h);
        // An arc with unequal radii gives no object, so the item passes without a result or a
        // message.
        if (arc.RadiusX() != arc.RadiusY())
            return 0;
        intptr_t s = arc.Offset(d);
        if (!draw || s == 0)
            return s;
        ArcShape made;
        made.Load(cb, s);
        // A partial arc is drawn directly from its ellipse and angles, while a full circle is
        // drawn as a polygon outline.
        if (made.SweepAngle() != kFullCircle) {
            const Rect2D ellipse = made.GetEllipseBounds();
            HostDrawArc(cb, HostAddress(ellipse), made.StartAngle(), made.SweepAngle());
            return s;
        }
        // The conversion works in place, so s must switch to the polygon's handle: the caller
        // deletes whatever s names.
        PolygonResolutionScope resolution(cb);
        resolution.Set(kCircleResolution);
        // A circle the host cannot convert stays the arc, to be deleted as such.
        if (const intptr_t polygon = HostConvertToPolygon(cb, s, kInPlace))
            s = polygon;
        PathShape outline;
        outline.Load(cb, s);
        outline.DrawOutline();
        return s;
    }
    case kGroup:
        HostShowAlertFromList(cb, kAlerts, kGroupAlert);
        // Ends the whole run, not just this item; objects already made for earlier items stay.
        stop = true;
        return 0;
    case kHostCurve:
    case kHostSolid: {
        const intptr_t s = HostOffsetObject(cb, h, d);
        if (draw && s != 0) {
            // Deselected before it is drawn, so the temporary object is not part of the selection
            // while it exists.
            HostSetObjectSelected(cb, s, 0);
            HostDrawObjectFeedback(cb, s);
        }
        return s;
    }
    case kPolygon:
    case kPolyline: {
        // The recorded type can differ from the handle's own: an oval arrives here as a polygon.
        // Other paths return 0 with done set by whether pieces were recorded, so the caller
        // neither deletes nor records them again.
        if (item.recordedType != kOval) {
            done = OffsetPathItem(cb, job, item, d, created);
            return 0;
        }
        // The outline is loaded twice because one copy is offset while the other keeps the source
        // geometry that the artifact removal needs.
        PathShape source, copy;
        source.Load(cb, h);
        copy.Load(cb, h);
        const intptr_t s = copy.Offset(d, true);
        source.RemoveOffsetArtifacts(s, d);
        if (draw && s != 0) {
            PathShape outline;
            outline.Load(cb, s);
            outline.DrawOutline();
        }
        return s;
    }
    default:
        return 0;
    }
}

} // namespace

// Replaces the job's distance by a signed one for the given item. When the mode group holds the
// by-distance choice, the magnitude stays as set and the measurement supplies just the sign;
// otherwise the measured value is taken whole. An index outside the job leaves both the distance
// and the result kind untouched.
void ComputeOffsetDistance(HostCallbackProc cb, const Vector2D& point, OffsetJob& job,
                           OffsetResultKind& resultKind, int16_t itemIndex) {
    if (job.count <= 0 || itemIndex < 0 || itemIndex >= job.count)
        return;
    const intptr_t h = job.items[itemIndex].handle;
    double& working = job.settings.distance;
    const double initial = job.settings.byClick != 0 ? working : 0;
    bool hostFailed = false;
    double hostAnswer = 0;
    const double d = MeasureObject(cb, h, point, working, initial, hostFailed, hostAnswer);
    if (HostGetModeGroupValue(cb, kDistanceModeGroup) != kByDistanceChoice) {
        resultKind = kNoDistanceFound;
        working = d;
        return;
    }
    if (d == 0) {
        // The host failure is reported only for a host curve whose answer is exactly the
        // no-distance mark; every other zero counts as no distance found.
        resultKind = TypeOf(cb, h) == kHostCurve && hostFailed && hostAnswer == kHostNoDistance
                         ? kHostFailed
                         : kNoDistanceFound;
        working = 0;
        return;
    }
    resultKind = kSideDistance;
    // With a set distance of 10 and a measured -3.2 the result is -10.
    working = SignMagnitude(working, d);
}

double GroupSignedDistance(HostCallbackProc cb, intptr_t group, const Vector2D& point) {
    // Also the result for an empty group or one with no measurable member. Nested groups are not
    // entered; they fall to the default case.
    double best = kHostNoDistance;
    for (intptr_t m = HostGetFirstMember(cb, group); m != 0; m = HostGetNextObject(cb, m)) {
        switch (TypeOf(cb, m)) {
        case kLine: {
            LineShape line;
            line.Load(cb, m);
            // The minimum is taken over signed values, so of 4 and -7 the -7 wins, although 4 is
            // nearer.
            best = std::min(best, line.SignedDistance(point));
            break;
        }
        case kRectangle:
        case kRoundRect: {
            RectShape rect;
            rect.Load(cb, m);
            best = std::min(best, rect.SignedDistance(point));
            break;
        }
        case kPolygon: {
            PathShape path;
            path.Load(cb, m);
            best = std::min(best, path.SignedDistance(point));
            break;
        }
        case kPolyline:
        case kCurve: {
            // Measured on a temporary polygon, so the member itself is not converted; the
            // temporary is deleted before the next member is read.
            const intptr_t temporary = HostConvertToPolygon(cb, m, kNewPolygon);
            PathShape path;
            path.Load(cb, temporary);
            best = std::min(best, path.SignedDistance(point));
            HostDeleteObject(cb, temporary, kDeleteFree);
            break;
        }
        case kArc: {
            ArcShape arc;
            arc.Load(cb, m);
            if (arc.RadiusX() == arc.RadiusY())
                best = std::min(best, arc.SignedDistance(point));
            break;
        }
        case kOval:
            Beep();
            break;
        default:
            break;
        }
    }
    return best;
}

void RunOffsetJob(HostCallbackProc cb, OffsetJob& job) {
    const bool preview = job.settings.byClick != 0;
    // The objects this run made: the only ones, beside the working copies,
    // that a path offset may set open.
    std::vector<intptr_t> created;
    // The items' handles go in first, so the neighbour test in OffsetPathItem accepts them as well
    // as new pieces.
    for (int16_t i = 0; i < job.count; ++i)
        created.push_back(job.items[i].handle);
    for (int16_t i = 0; i < job.count; ++i) {
        const OffsetItem& item = job.items[i];
        OffsetResultKind kind = kNoDistanceFound;
        ComputeOffsetDistance(cb, job.point, job, kind, i);
        // A local copy: the path offset may flip its sign to match the click, and the job's own
        // distance stays as computed. The result kind is not used in this run.
        double d = job.settings.distance;
        if (!preview)
            ShowBusyCursor();
        bool done = false, stop = false;
        intptr_t s = OffsetItemShape(cb, job, item, d, done, created, stop);
        if (stop)
            return;
        if (preview) {
            if (s != 0)
                HostDeleteObject(cb, s, kDeleteFree);
        } else {
            if (item.recordedType == kOval) {
                // The oval grows by |d| for a click outside it and shrinks for
                // one inside, whichever way its polygon runs.
                const double outward =
                    IsPointInPath(cb, job.point, item.handle) ? -std::fabs(d) : std::fabs(d);
                Rect2D bounds;
                HostGetObjectBounds(cb, item.handle, HostAddress(bounds));
                RectInset(bounds, -outward, -outward);
                // The polygon offset was only an intermediate; a real oval built from the adjusted
                // bounds takes its place. Bounds that end up empty give no object at all.
                if (s != 0)
                    HostDeleteObject(cb, s, kDeleteInUndo);
                s = bounds.IsEmpty() ? 0 : HostCreateOval(cb, HostAddress(bounds));
            }
            // Path pieces already carry attributes and an undo record, so only results of the
            // other types are finished here.
            if (s != 0 && !done) {
                CopyGraphicAttributes(cb, item.handle, s);
                HostRecordUndoCreate(cb, s);
                created.push_back(s);
            }
        }
        // A preview stops after the first item even when all objects are to be offset; a real run
        // goes on only with allObjects set.
        if (job.settings.allObjects == 0 || preview)
            return;
    }
}
