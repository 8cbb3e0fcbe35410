// The menu command that creates a host roof over the selected outline: a 2D
// shape converted to a polygon, or the outline the host gives for the
// selected walls. The slope settings apply to every edge alike.
#include "RoofDialog.h"

#include "Angles.h"
#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "NumericHelpers.h"
#include "PString.h"
#include "PluginEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The 2D shapes that become the roof's outline.
enum ShapeType : int16_t {
    kRectangleObject = 3,
    kOvalObject = 4,
    kPolygonObject = 5,
    kArcObject = 6,
    kRoundedRectObject = 13,
    kPolylineObject = 21,
};

// Codes for HostCallByCode. What its two arguments hold depends on the code, so each call has to
// be read with its own code in mind.
enum HostServiceCode : int32_t {
    kSelectedWallsOutline = 2012,
    kWallPolygon = 2013,
    kAppendRoofVertex = 2015,
    kPolygonNeedsAdjusting = 2030,
    kAdjustPolygon = 2031,
    kLayerValueA = 1002,
    kLayerValueB = 1003,
    kCompleteRoof = 3500,
};

enum Message : int16_t {
    kTooFewVertices = 2,
    kUnsupportedObject = 3,
    kNoWallSelected = 9,
    kNoOutlineOrRoof = 13,
};

constexpr int16_t kCurveResolutionPreference = 55;
constexpr int16_t kLargestShapeResolution = 64;
constexpr int16_t kRoundedRectResolution = 8;
// 5.5 inches in millimetres, the thickest wall taken for the default lengths.
constexpr double kThickestDefaultWall = 140;
constexpr int32_t kDefaultLengthBPixels = 25;
constexpr int32_t kUndoKind = 21;
constexpr int16_t kDefaultLayerNameItem = 11;

bool IsWall(intptr_t object) {
    const int16_t type = HostGetObjectType(gHostCallback, object);
    return type == kWallObject || type == kSecondWallObject;
}

// The index starts at 1. Vertex type and radius are read because the call delivers them, then
// dropped, so a curved vertex counts as a plain point.
Vector2D PolygonVertex(intptr_t polygon, int16_t index) {
    Vector2D point;
    int16_t vertexType = 0;
    double radius = 0;
    HostGetPolygonVertex(gHostCallback, polygon, index, HostAddress(point), HostAddress(vertexType),
                         HostAddress(radius));
    return point;
}

// Compares each coordinate on its own, so the tolerance is a square around the point, not a
// circle.
bool SamePoint(const Vector2D& a, const Vector2D& b) {
    return NearlyEqual(a.x, b.x, kSdkTolerance) && NearlyEqual(a.y, b.y, kSdkTolerance);
}

// The source outline with one wall per edge; edge i runs from vertex i to
// vertex i + 1, the last back to vertex 1.
struct EdgeWallTable {
    // Vertices count from 1 but the vector from 0, so the wall of edge i is walls[i - 1]; 0 stands
    // for an edge without a wall.
    intptr_t source = 0;
    int16_t count = 0;
    std::vector<intptr_t> walls;
};

// Called for each object when the outline came from walls. A wall belongs to the first edge found
// with both ends among the corners of the wall's own polygon; it takes one edge at most, and a
// later wall matching the same edge replaces it.
void MatchWallToEdges(intptr_t wall, HostCallbackProc, intptr_t environment) {
    auto& table = *reinterpret_cast<EdgeWallTable*>(environment);
    intptr_t polygon = 0;
    HostCallByCode(gHostCallback, kWallPolygon, wall, HostAddress(polygon));
    if (polygon == 0)
        return;
    std::vector<Vector2D> wallVertices;
    for (int16_t i = 1; i <= HostGetVertexCount(gHostCallback, polygon); ++i)
        wallVertices.push_back(PolygonVertex(polygon, i));
    // The polygon was made only for this comparison, so it goes once its vertices are copied.
    HostDeleteObject(gHostCallback, polygon, 0);
    const auto isWallVertex = [&](const Vector2D& p) {
        return std::any_of(wallVertices.begin(), wallVertices.end(),
                           [&](const Vector2D& q) { return SamePoint(p, q); });
    };
    const int16_t n = table.count;
    for (int16_t b = 1; b <= n; ++b) {
        if (!isWallVertex(PolygonVertex(table.source, b)))
            continue;
        const int16_t next = b == n ? 1 : b + 1;
        const int16_t previous = b == 1 ? n : b - 1;
        if (isWallVertex(PolygonVertex(table.source, next))) {
            table.walls[size_t(b - 1)] = wall;
            return;
        }
        // This catches the edge that closes the outline. With n = 4 and a wall touching vertices 4
        // and 1, b = 1 matches first, vertex 2 does not, and previous is 4, so the wall goes to
        // walls[3], the edge from 4 back to 1.
        if (isWallVertex(PolygonVertex(table.source, previous))) {
            table.walls[size_t(previous - 1)] = wall;
            return;
        }
    }
}

double WallRise(intptr_t wall) {
    double h[4] = {};
    HostGetWallHeights(gHostCallback, wall, HostAddress(h[0]), HostAddress(h[1]), HostAddress(h[2]),
                       HostAddress(h[3]));
    return h[0] - h[1];
}

// The host's text goes through a full-size buffer: the record keeps at
// most kLayerNameMaxLength characters.
void SetDefaultLayerName(RoofSettings& s) {
    unsigned char name[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, kMessageList, kDefaultLayerNameItem, HostAddress(name), 1);
    PStringCopy(name, s.layerName, kLayerNameMaxLength + 1);
}

// First use: the lengths from the first edge's wall, the heights from the
// tallest edge wall.
void ApplyWallDefaults(RoofSettings& s, const EdgeWallTable& table) {
    // The caller has already made sure of at least four edges, so walls[0] exists. The thickness
    // stays 0 when that edge has no wall, as for an outline made from a shape.
    double t = 0;
    if (table.walls[0] != 0)
        HostGetWallThickness(gHostCallback, table.walls[0], HostAddress(t));
    // Held between 0 and 140: a wall 200 thick counts as 140.
    t = std::max(0.0, std::min(t, double(RoundToInt(kThickestDefaultWall))));
    s.lengthA = t;
    s.lengthC = t;
    // With t = 100 and an angle of 30, lengthD is 100 × tan 60, about 173.2, and lengthB is 100 /
    // cos 60 = 200, cut to 140. With an angle of 60 they are about 57.7 and 115.5.
    s.lengthD = t * TanDegrees(90 - s.angle);
    // The record is packed: its lengths are read and written through copies.
    double lengthB = std::min(t / std::cos(DegreesToRadians(90 - s.angle)), kThickestDefaultWall);
    // A thickness of 0 gives no length, so 25 screen pixels are converted instead and the default
    // follows the current zoom.
    if (lengthB == 0)
        HostPixelsToWorld(gHostCallback, kDefaultLengthBPixels, HostAddress(lengthB));
    s.lengthB = lengthB;
    // Starting from 0 means that walls with a negative rise cannot pull the height below it.
    s.upperHeight = 0;
    for (intptr_t wall : table.walls) {
        if (wall != 0)
            s.upperHeight = std::max(s.upperHeight, WallRise(wall));
    }
    s.lowerHeight = s.upperHeight;
    SetDefaultLayerName(s);
}

struct LayerSearch {
    const unsigned char* name = nullptr;
    intptr_t found = 0;
};

void FindLayerByName(intptr_t layer, HostCallbackProc, intptr_t environment) {
    auto& search = *reinterpret_cast<LayerSearch*>(environment);
    unsigned char name[kPStringBufferSize] = {};
    HostGetObjectName(gHostCallback, layer, HostAddress(name));
    // The iteration goes on after a match, so the test for 0 keeps the first layer of that name.
    if (search.found == 0 && PStringEqual(name, search.name))
        search.found = layer;
}

// Makes the named layer active, creating it when the drawing has none.
void ActivateRoofLayer(RoofSettings& s) {
    LayerSearch search{s.layerName, 0};
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&FindLayerByName),
                     HostAddress(search));
    s.foundLayer = search.found != 0;
    if (search.found != 0) {
        HostSetActiveLayer(gHostCallback, search.found);
        return;
    }
    // A new layer takes the scale of the layer active until now, so this is read before the active
    // layer changes; 1 is the fallback.
    double scale = 1;
    HostGetLayerScale(gHostCallback, HostGetActiveLayer(gHostCallback), HostAddress(scale));
    const intptr_t layer = HostCreateLayer(gHostCallback, HostAddress(s.layerName), scale);
    // When no layer can be made, the active layer stays as it is and the roof is created there.
    if (layer == 0)
        return;
    HostRecordUndoCreate(gHostCallback, layer);
    // The roof is created on the active layer.
    HostSetActiveLayer(gHostCallback, layer);
    const double zero = 0;
    HostCallByCode(gHostCallback, kLayerValueA, layer, HostAddress(zero));
    HostCallByCode(gHostCallback, kLayerValueB, layer, HostAddress(zero));
}

void DeselectObject(intptr_t object, HostCallbackProc, intptr_t) {
    HostSetObjectSelected(gHostCallback, object, 0);
}

// The source is either a wall, for which the host supplies an outline, or a polygon owned by
// CreateRoofFromShape. The outline variable is nonzero only for the first case, and every exit
// from then on has to delete it; the polygon is left for its owner to delete.
void CreateRoofFromOutline(RoofSettings& s, intptr_t source) {
    intptr_t outline = 0;
    if (IsWall(source)) {
        const int32_t request = 12;
        HostCallByCode(gHostCallback, kSelectedWallsOutline, HostAddress(request),
                       HostAddress(outline));
        if (outline == 0) {
            HostShowNoteFromList(gHostCallback, kMessageList, kNoOutlineOrRoof);
            return;
        }
        source = outline;
    }
    const int16_t n = HostGetVertexCount(gHostCallback, source);
    // A roof needs at least four vertices here, so a triangle ends with the note.
    if (n < 4) {
        HostShowNoteFromList(gHostCallback, kMessageList, kTooFewVertices);
        if (outline != 0)
            HostDeleteObject(gHostCallback, outline, 0);
        return;
    }
    EdgeWallTable table{source, n, std::vector<intptr_t>(size_t(n), 0)};
    if (outline != 0)
        HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&MatchWallToEdges),
                          HostAddress(table));
    // A lengthA of exactly -1 marks settings not filled in yet. ApplyWallDefaults replaces it with
    // a value from 0 to 140, and the settings outlive the command, so later runs start from the
    // values kept.
    if (s.lengthA == -1.0)
        ApplyWallDefaults(s, table);
    // Kept settings may come from lower walls, so the height is raised again on each run but not
    // lowered: 2400 becomes 3000 for walls rising 3000, and stays 2400 for walls rising 2000.
    for (intptr_t wall : table.walls) {
        if (wall != 0)
            s.upperHeight = std::max(s.upperHeight, WallRise(wall));
    }
    // Asked before the undo event opens, so cancelling leaves no event behind.
    if (!RunRoofDialog(s)) {
        if (outline != 0)
            HostDeleteObject(gHostCallback, outline, 0);
        return;
    }
    unsigned char undoName[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, kUndoNameList, 1, HostAddress(undoName), 1);
    HostBeginUndoEvent(gHostCallback, kUndoKind);
    HostSetUndoEventName(gHostCallback, HostAddress(undoName));
    // Done inside the event, so that a newly created layer is undone with the roof, and before the
    // roof is created, because the active layer receives it.
    if (s.placeOnLayer)
        ActivateRoofLayer(s);
    const intptr_t roof =
        HostCreateRoof(gHostCallback, 1, s.lengthA, s.lengthB, s.edgeMode, s.lengthD);
    if (roof == 0) {
        HostShowNoteFromList(gHostCallback, kMessageList, kNoOutlineOrRoof);
        HostEndUndoEvent(gHostCallback);
        if (outline != 0)
            HostDeleteObject(gHostCallback, outline, 0);
        return;
    }
    HostRecordUndoCreate(gHostCallback, roof);
    // The vertices are read from the source while the roof grows, so the outline may be deleted
    // only after this loop.
    for (int16_t i = 1; i <= n; ++i) {
        s.vertex = PolygonVertex(source, i);
        HostCallByCode(gHostCallback, kAppendRoofVertex, roof, HostAddress(s.vertex));
    }
    if (outline != 0)
        HostDeleteObject(gHostCallback, outline, 0);
    // Reset and completion come after the last vertex, when the roof has its whole outline.
    HostResetObject(gHostCallback, roof);
    HostCallByCode(gHostCallback, kCompleteRoof, roof, 0);
    HostEndUndoEvent(gHostCallback);
    // Everything is deselected before the roof is selected; the other way round the roof would
    // lose its selection too.
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&DeselectObject), 0);
    HostSetObjectSelected(gHostCallback, roof, 1);
}

// The index stays put after a deletion, so runs of equal points collapse: A A A B becomes A B. The
// last vertex is compared with the first: in A B C A the first is deleted, leaving B C A, and the
// loop ends as 4 exceeds the new count of 3. A single vertex is always kept.
void RemoveDuplicateVertices(intptr_t polygon) {
    for (int16_t i = 1; i <= HostGetVertexCount(gHostCallback, polygon);) {
        const int16_t count = HostGetVertexCount(gHostCallback, polygon);
        const int16_t next = i == count ? 1 : i + 1;
        if (count > 1 && SamePoint(PolygonVertex(polygon, i), PolygonVertex(polygon, next)))
            HostDeletePolygonVertex(gHostCallback, polygon, next);
        else
            ++i;
    }
}

// The conversion depends on a host-wide preference, which is changed for the duration of this
// function and put back at its end.
void CreateRoofFromShape(RoofSettings& s, intptr_t shape, int16_t type) {
    int16_t saved = 0;
    HostGetPreference(gHostCallback, kCurveResolutionPreference, HostAddress(saved));
    // A saved resolution of 128 is limited to 64 and one of 32 is kept; a rounded rectangle uses 8
    // whatever was saved.
    const int16_t resolution = type == kRoundedRectObject
                                   ? kRoundedRectResolution
                                   : std::min(saved, kLargestShapeResolution);
    HostSetPreference(gHostCallback, kCurveResolutionPreference, HostAddress(resolution));
    const intptr_t polygon = HostConvertToPolygon(gHostCallback, shape, 1);
    if (polygon != 0) {
        RemoveDuplicateVertices(polygon);
        const int16_t count = HostGetVertexCount(gHostCallback, polygon);
        if (count > 1 && SamePoint(PolygonVertex(polygon, 1), PolygonVertex(polygon, count))) {
            HostDeletePolygonVertex(gHostCallback, polygon, count);
            HostSetPolygonClosed(gHostCallback, polygon, 1);
        }
        int32_t needsAdjusting = 0;
        HostCallByCode(gHostCallback, kPolygonNeedsAdjusting, polygon, HostAddress(needsAdjusting));
        int16_t answer = 0;
        // Only the first two bytes of the buffer are taken as the answer. It starts at 0, so a
        // call that writes nothing means no adjusting.
        std::memcpy(&answer, &needsAdjusting, sizeof answer);
        if (answer != 0)
            HostCallByCode(gHostCallback, kAdjustPolygon, polygon, 0);
        CreateRoofFromOutline(s, polygon);
        HostDeleteObject(gHostCallback, polygon, 0);
    }
    // Reached also when the conversion or the roof fails. A return added above would leave the
    // user's preference changed.
    HostSetPreference(gHostCallback, kCurveResolutionPreference, HostAddress(saved));
}

// The first selected object alone decides the route; further selected shapes are ignored, whereas
// for a wall the host's outline takes in the selected walls.
void RunRoofCommand(RoofSettings& s) {
    const intptr_t object = HostGetFirstSelectedObject(gHostCallback);
    if (object == 0)
        return;
    const int16_t type = HostGetObjectType(gHostCallback, object);
    switch (type) {
    case kRectangleObject:
    case kOvalObject:
    case kPolygonObject:
    case kArcObject:
    case kRoundedRectObject:
    case kPolylineObject:
        CreateRoofFromShape(s, object, type);
        break;
    case kWallObject:
    case kSecondWallObject:
        CreateRoofFromOutline(s, object);
        break;
    default:
        HostShowNoteFromList(gHostCallback, kMessageList, kUnsupportedObject);
        break;
    }
}

} // namespace

// The slot carries the address of the settings from one call to the next: action 1 creates them, 3
// uses them and 2 frees them. Without a slot nothing is done.
int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot userData) {
    if (userData == nullptr)
        return 0;
    switch (action) {
    case 1: {
        // The host's block is raw memory, so the settings are constructed in place to get their
        // initial values before the layer name is filled in. A failed allocation leaves 0 in the
        // slot, which the other actions check.
        void* block =
            reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(RoofSettings)));
        *userData = block == nullptr ? 0 : reinterpret_cast<intptr_t>(new (block) RoofSettings);
        if (block != nullptr)
            SetDefaultLayerName(*static_cast<RoofSettings*>(block));
        break;
    }
    case 2:
        // The block is freed without running a destructor, so RoofSettings must not gain members
        // that own resources. Clearing the slot makes a repeated action 2, or a late 3, do
        // nothing.
        if (*userData != 0) {
            HostFreeBlock(gHostCallback, *userData);
            *userData = 0;
        }
        break;
    case 3:
        if (*userData != 0)
            RunRoofCommand(*reinterpret_cast<RoofSettings*>(*userData));
        break;
    default:
        break;
    }
    return 0;
}
