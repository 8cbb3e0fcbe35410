/*
 * Draws a tool's circles through the host and answers its cursor and status queries. BrushFeedback
 * reads the operation from the first slot: set-up stores a host-allocated record behind the user
 * data slot, positive tool events read that record, and release frees it. Set-up therefore has to
 * come before the events. The points of the gesture are asked from the host anew at each drawing,
 * and each drawing makes its own BrushPainter, so the step budget starts afresh each time.
 */
#include "BrushFeedback.h"

#include "HostAllocator.h"
#include "ToolBehaviour.h"
#include "ToolReadouts.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "Rect2D.h"
#include "ToolEvents.h"
#include "VectorAngleHelpers.h"

#include <cmath>

namespace ObjectExtras {
namespace {

// Operations besides the tool events.
enum BrushOperation : int32_t {
    kSetUp = -2,
    kRelease = -1,
};

constexpr int32_t kOneClickCursor = 147;
// Close to half the square root of 3, the row height of a lattice of equilateral triangles:
// spacing 10 gives rows 8.66 apart.
constexpr double kHexagonalRowFactor = 0.866;
constexpr double kLatticeTolerance = 1e-6;

// A missing slot and an empty one both give null here; SetUpBrush has to tell them apart, because
// it writes to the slot.
BrushRecord* BrushOf(UserDataSlot userData) {
    return userData == nullptr ? nullptr : reinterpret_cast<BrushRecord*>(*userData);
}

bool ClickPoint(intptr_t index, Vector2D& point) {
    return HostGetClickPoint(gHostCallback, index, HostAddress(point));
}

bool CursorPoint(Vector2D& point) {
    return HostGetCursorPoint(gHostCallback, HostAddress(point));
}

// The clicks of the gesture that the host delivers, then the cursor.
std::vector<Vector2D> ClickPolygon() {
    std::vector<Vector2D> polygon;
    const intptr_t clicks = HostGetClickCount(gHostCallback);
    Vector2D point;
    for (intptr_t i = 0; i < clicks; ++i) {
        if (ClickPoint(i, point))
            polygon.push_back(point);
    }
    // The cursor comes last, so the polygon closes from the cursor back to the first click.
    if (CursorPoint(point))
        polygon.push_back(point);
    return polygon;
}

// q on the segment from a to b, measured along the axis in which the
// segment runs farther; a segment without length holds no point.
bool IsPointOnSegment(const Vector2D& a, const Vector2D& b, const Vector2D& q) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Dividing by the longer extent keeps the divisor away from zero. For a (0,0), b (2,10) and q
    // (1,5), y lies between the ends and the expected x is 0 + 2 * 5 / 10 = 1, so q is on the
    // segment.
    if (std::abs(dy) > std::abs(dx))
        return IsBetween(q.y, a.y, b.y) && NearlyEqualDefault(q.x, a.x + dx * (q.y - a.y) / dy);
    // Here dy is no larger than dx in size, so dx == 0 means that both are zero.
    if (dx == 0)
        return false;
    return IsBetween(q.x, a.x, b.x) && NearlyEqualDefault(q.y, a.y + dy * (q.x - a.x) / dx);
}

void DrawClickCircles(const BrushPainter& painter) {
    Vector2D cursor, click;
    const bool hasCursor = CursorPoint(cursor);
    if (hasCursor)
        painter.DrawOvalAt(cursor);
    for (intptr_t i = 0; ClickPoint(i, click); ++i) {
        // A click under the cursor has its circle already, drawn for the cursor above.
        if (hasCursor && NearlyEqualDefault(click.y, cursor.y) &&
            NearlyEqualDefault(click.x, cursor.x))
            continue;
        painter.DrawOvalAt(click);
    }
    HostDrawDefaultToolFeedback(gHostCallback);
}

void DrawPathCircles(BrushPainter& painter) {
    const intptr_t clicks = HostGetClickCount(gHostCallback);
    Vector2D cursor;
    const bool hasCursor = CursorPoint(cursor);
    if (clicks <= 0) {
        if (hasCursor)
            painter.DrawOvalAt(cursor);
    } else {
        // Handed from segment to segment, so the spacing runs on around the corners instead of
        // starting again at each click.
        double carried = 0;
        Vector2D previous, next;
        if (clicks >= 2 && ClickPoint(0, previous)) {
            for (intptr_t i = 1; ClickPoint(i, next); ++i) {
                painter.DrawOvalsAlongSegment(previous, next, carried);
                previous = next;
            }
        }
        Vector2D last;
        // The last stretch runs from the last click to the cursor; with a single click it is the
        // whole path.
        if (hasCursor && ClickPoint(clicks - 1, last))
            painter.DrawOvalsAlongSegment(last, cursor, carried);
    }
    HostDrawDefaultToolFeedback(gHostCallback);
}

void DrawBrushFeedback(const BrushRecord& brush) {
    BrushPainter painter(brush.size, brush.spacing);
    Vector2D cursor;
    switch (brush.kind) {
    case kCursorCircle:
        if (CursorPoint(cursor))
            painter.DrawOvalAt(cursor);
        break;
    case kClickCircles:
        DrawClickCircles(painter);
        break;
    case kPathCircles:
        DrawPathCircles(painter);
        break;
    case kSquareFill:
    case kHexagonalFill:
        painter.FillPolygonWithOvals(ClickPolygon(), brush.kind == kHexagonalFill);
        break;
    default:
        break;
    }
}

// A brush made on first set-up takes its fields in the same call.
void SetUpBrush(LibraryCallBlock& block, UserDataSlot userData) {
    if (userData == nullptr)
        return;
    BrushRecord* brush = BrushOf(userData);
    // A second set-up changes the existing record in place. If the allocation fails, the slot
    // stays empty and later tool events answer false.
    if (brush == nullptr) {
        brush = static_cast<BrushRecord*>(AllocateHostBlock(sizeof(BrushRecord)));
        if (brush == nullptr)
            return;
        *userData = reinterpret_cast<intptr_t>(brush);
    }
    // Lengths are scaled once here, so the painter can compare them directly with host
    // coordinates.
    const double scale = UnitScale();
    brush->kind = SlotLong(block.slots[2]);
    brush->size = SlotReal(block.slots[3]) * scale;
    brush->spacing = SlotReal(block.slots[4]) * scale;
}

} // namespace

void BrushPainter::DrawOvalAt(const Vector2D& p) const {
    const Rect2D bounds =
        Rect2D::FromCorners({p.x - radius_, p.y - radius_}, {p.x + radius_, p.y + radius_});
    HostDrawOval(gHostCallback, HostAddress(bounds));
}

void BrushPainter::DrawOvalsAlongSegment(const Vector2D& a, const Vector2D& b, double& carried) {
    // Written as a negation so that NaN is refused along with zero and negative spacing, which
    // would never advance along the segment.
    if (!(spacing_ > 0))
        return;
    const double length = (b - a).Length();
    const Vector2D unit = length > 0 ? (b - a) / length : Vector2D();
    // The next circle lies at or past the end of this segment, so nothing is drawn and the length
    // is taken off: carried 5 over a segment of 4 leaves 1.
    if (carried >= length) {
        carried -= length;
        return;
    }
    double travelled = carried;
    Vector2D q = a + unit * carried;
    while (travelled <= length && Step()) {
        DrawOvalAt(q);
        travelled += spacing_;
        q += unit * spacing_;
    }
    // With spacing 10, length 25 and carried 0, circles fall at 0, 10 and 20; travelled ends at
    // 30, and the next segment starts 5 along.
    carried = travelled - length;
}

void BrushPainter::FillPolygonWithOvals(const std::vector<Vector2D>& polygon, bool hexagonal) {
    HostDrawDefaultToolFeedback(gHostCallback);
    const double s = spacing_;
    // Infinity would pass the test for a positive spacing, so it is refused separately.
    if (polygon.empty() || !(s > 0) || !std::isfinite(s))
        return;
    Rect2D bounds;
    for (const Vector2D& p : polygon)
        bounds.Include(p);
    const double rowStep = hexagonal ? kHexagonalRowFactor * s : s;
    // Starts half a spacing above the top, and the first row is one step lower. With top 100 and
    // spacing 10, square rows lie at 95, 85 and so on, hexagonal ones at 96.34, 87.68 and so on.
    const double first = bounds.top + s / 2;
    const double low = bounds.left - s - kLatticeTolerance;
    const double high = bounds.right + s + kLatticeTolerance;
    double previous = first;
    for (int64_t k = 1; previous >= bounds.bottom && Step(); ++k) {
        // Computed from the row number rather than by repeated subtraction, so rounding errors do
        // not add up over many rows.
        const double y = first - static_cast<double>(k) * rowStep;
        const bool oddRow = k % 2 == 1;
        // In the hexagonal lattice odd rows start at the left bound and even rows half a spacing
        // in, which staggers them; square rows are all half a spacing in.
        const double base = bounds.left + (hexagonal && oddRow ? 0 : s / 2);
        // The range of columns reaches one spacing beyond the bounds. With left 0, right 30,
        // spacing 10 and base 5 it is -1 to 3, that is x from -5 to 35; ContainsPoint then drops
        // what lies outside.
        const double jLow = std::ceil((low - base) / s);
        const double jHigh = std::floor((high - base) / s);
        // Odd rows run left to right, even rows back.
        for (double n = 0; n <= jHigh - jLow && Step(); ++n) {
            const Vector2D q(base + (oddRow ? jLow + n : jHigh - n) * s, y);
            if (q.x + kLatticeTolerance >= bounds.left - s &&
                q.x - kLatticeTolerance <= bounds.right + s && ContainsPoint(polygon, q))
                DrawOvalAt(q);
        }
        previous = y;
    }
}

// Counts the edges crossed by a ray from q to the right; an odd count means inside. Edge points
// are accepted first, so rounding in the count cannot lose them. Two points form a line there and
// back, whose crossings cancel, so only points on it count.
bool ContainsPoint(const std::vector<Vector2D>& polygon, const Vector2D& q) {
    if (polygon.size() < 2)
        return false;
    int crossings = 0;
    const Vector2D* previous = &polygon.back();
    for (const Vector2D& current : polygon) {
        if (IsPointOnSegment(*previous, current, q))
            return true;
        // An end at exactly q's height counts as above, so a ray through a vertex is not counted
        // twice where the outline passes through. Horizontal edges never get here, which keeps the
        // divisor below from being zero.
        if ((previous->y >= q.y) != (current.y >= q.y)) {
            if (previous->x >= q.x && current.x >= q.x) {
                ++crossings;
            } else if (previous->x >= q.x || current.x >= q.x) {
                const double x = previous->x + (q.y - previous->y) * (current.x - previous->x) /
                                                   (current.y - previous->y);
                if (x >= q.x)
                    ++crossings;
            }
        }
        previous = &current;
    }
    return crossings % 2 == 1;
}

void BrushFeedback(LibraryCallBlock& block, UserDataSlot userData) {
    CallSlot& answer = block.slots[1];
    // Answer 0 and result true are the defaults; the branches below change only what differs.
    SetSlotLong(answer, 0);
    SetResultBoolean(block, true);
    const int32_t operation = SlotLong(block.slots[0]);
    if (operation == kSetUp) {
        SetUpBrush(block, userData);
        return;
    }
    if (operation == kRelease) {
        ReleaseBrush(userData);
        return;
    }
    // Zero and the remaining negative operations need no brush and keep the defaults.
    if (operation <= 0)
        return;
    const BrushRecord* brush = BrushOf(userData);
    if (brush == nullptr) {
        SetResultBoolean(block, false);
        return;
    }
    switch (operation) {
    case kToolCursorQuery:
        SetSlotLong(answer, brush->kind == kNoDrawing ? kOneClickCursor : kOrdinaryToolCursor);
        break;
    case kToolClick:
    case kToolCancel:
        UpdatePolylineFeedback();
        break;
    case kToolDrawFeedback:
        DrawBrushFeedback(*brush);
        break;
    case kToolStatusQuery: {
        const bool oneClick = brush->kind == kCursorCircle || brush->kind == kNoDrawing;
        SetSlotLong(answer,
                    static_cast<int32_t>(oneClick ? HostGetOneClickToolStatus(gHostCallback)
                                                  : HostGetPolylineToolStatus(gHostCallback)));
        break;
    }
    default:
        SetResultBoolean(block, false);
        break;
    }
}

void ReleaseBrush(UserDataSlot userData) {
    BrushRecord* brush = BrushOf(userData);
    if (brush == nullptr)
        return;
    // The slot is cleared after the block is freed, so a second release finds nothing and later
    // events see no brush.
    FreeHostBlock(brush);
    *userData = 0;
}

} // namespace ObjectExtras
