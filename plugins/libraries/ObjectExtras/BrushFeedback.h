// Brush feedback of script tools (function 12): a circular brush of a given
// size drawn at the cursor, at the clicks, spaced along the clicked path or
// filling the clicked polygon on a square or hexagonal lattice. The brush
// settings live in a host block whose address the user data slot keeps.
#pragma once

#include "PluginEntry.h"

#include "LibraryCallBlock.h"
#include "Vector2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ObjectExtras {

enum BrushKind : int32_t {
    kCursorCircle = 1,
    kClickCircles = 2,
    kPathCircles = 3,
    kSquareFill = 4,
    kHexagonalFill = 5,
    kNoDrawing = 6,
};

struct BrushRecord {
    double size;    // radius of one circle, drawing units
    double spacing; // distance between circles, drawing units
    int32_t kind;
};
static_assert(offsetof(BrushRecord, spacing) == 8);
static_assert(offsetof(BrushRecord, kind) == 16);

void BrushFeedback(LibraryCallBlock& block, UserDataSlot userData);
// Frees the brush that the user data slot holds, if any, and clears the slot.
void ReleaseBrush(UserDataSlot userData);

// Whether the point lies inside the polygon (its last point closing onto
// its first) or on one of its edges.
bool ContainsPoint(const std::vector<Vector2D>& polygon, const Vector2D& q);

// The circles of one feedback: they draw through the host as ovals; a
// feedback visits at most kMaxSteps places (lattice points and places along
// the path), so that no spacing, however small, keeps the host waiting.
class BrushPainter {
public:
    static constexpr int64_t kMaxSteps = 1'000'000;

    BrushPainter(double radius, double spacing) : radius_(radius), spacing_(spacing) {}

    void DrawOvalAt(const Vector2D& p) const;
    // Circles every spacing along a to b, starting after the distance carried
    // from the segment before; carried receives what is left for the next.
    void DrawOvalsAlongSegment(const Vector2D& a, const Vector2D& b, double& carried);
    void FillPolygonWithOvals(const std::vector<Vector2D>& polygon, bool hexagonal);

private:
    // Counts one step; false once the budget is spent.
    bool Step() { return ++steps_ <= kMaxSteps; }

    double radius_;
    double spacing_;
    int64_t steps_ = 0;
};

} // namespace ObjectExtras
