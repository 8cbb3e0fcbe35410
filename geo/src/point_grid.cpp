/*
 * Sorts points into square cells and keeps them in one array ordered by column, then row. A binary
 * search then finds a cell's points as one contiguous run. The array is allocated once by the
 * constructor, and Seal must run between filling and searching, because First relies on that
 * order.
 */
#include "point_grid.h"

#include "geo/tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Cells far out share the outermost index; their points are still told apart by the caller's
// own test.
constexpr double kCellLimit = 4.0e18;

bool Before(long long ax, long long ay, long long bx, long long by) {
    return ax < bx || (ax == bx && ay < by);
}

// floor, not truncation, keeps cells equally wide across zero: with width 2, v = -1 goes to cell
// -1, not 0. The clamp keeps the cast within long long and leaves room for the neighbours at +1
// and -1.
long long Cell(double v, double width) {
    double c = std::floor(v / width);
    return static_cast<long long>(std::clamp(c, -kCellLimit, kCellLimit));
}

} // namespace

PointGrid::PointGrid(int capacity) : width_(2 * GeoSnap()), capacity_(capacity) {
    // The negated test also refuses a NaN width; entries_ then stays null.
    if (!(width_ > 0) || capacity <= 0)
        return;
    entries_ = static_cast<Entry*>(std::malloc(sizeof(Entry) * static_cast<size_t>(capacity)));
}

PointGrid::~PointGrid() {
    std::free(entries_);
}

bool PointGrid::CellOf(const G_POINT& p, long long& cx, long long& cy) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    cx = Cell(p.x, width_);
    cy = Cell(p.y, width_);
    return true;
}

void PointGrid::Add(const G_POINT& p, short run, short vertex) {
    long long cx = 0;
    long long cy = 0;
    if (ok() && count_ < capacity_ && CellOf(p, cx, cy))
        entries_[count_++] = Entry{cx, cy, run, vertex};
}

void PointGrid::Seal() {
    std::sort(entries_, entries_ + count_,
              [](const Entry& a, const Entry& b) { return Before(a.cx, a.cy, b.cx, b.cy); });
}

int PointGrid::First(long long x, long long y) const {
    // The 0 is a dummy, since the comparator takes its target from the capture.
    const Entry* found =
        std::lower_bound(entries_, entries_ + count_, 0,
                         [x, y](const Entry& e, int) { return Before(e.cx, e.cy, x, y); });
    return static_cast<int>(found - entries_);
}
