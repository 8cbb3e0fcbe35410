/*
 * Lays a uniform grid over the plan boxes of a set of polygons, so that candidates for a point or
 * for an overlap are found without testing every polygon. The constructor fills the cells once
 * with indices into the given vector; Near then hands out the list of one cell, and MeetingPairs
 * compares the boxes within each cell. Both answer by box alone, so callers still have to test the
 * real outlines. The indices fit only as long as the vector keeps its order.
 */
#include "PlanBoxIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells of about the mean box size, at most a few per polygon.
int CellCount(double extent, double meanSize, double limit) {
    if (!(extent > 0) || !(meanSize > 0))
        return 1;
    // An extent of 1000 with a mean size of 300 gives 4 cells.
    return static_cast<int>(std::clamp(std::ceil(extent / meanSize), 1.0, limit));
}

// The cell holding a position measured in cells, clamped to the grid.
int CellOf(double position, int count) {
    if (!(position >= 1))
        return 0;
    return position >= count ? count - 1 : static_cast<int>(position);
}

} // namespace

PlanBoxIndex::PlanBoxIndex(const std::vector<SurfacePolygon>& polygons) {
    // Widening each box keeps points on an outline inside it and gives even a flat box some width.
    constexpr double margin = 0.001;
    if (polygons.empty())
        return;
    boxes_.reserve(polygons.size());
    double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    double widths = 0, heights = 0;
    for (const SurfacePolygon& polygon : polygons) {
        const Box box{polygon.XMin() - margin, polygon.YMin() - margin, polygon.XMax() + margin,
                      polygon.YMax() + margin};
        boxes_.push_back(box);
        xMin = std::min(xMin, box.xMin);
        yMin = std::min(yMin, box.yMin);
        xMax = std::max(xMax, box.xMax);
        yMax = std::max(yMax, box.yMax);
        widths += box.xMax - box.xMin;
        heights += box.yMax - box.yMin;
    }
    const double count = static_cast<double>(polygons.size());
    const double limit = 4 * count;
    columns_ = CellCount(xMax - xMin, widths / count, limit);
    // The rows get what the columns left of the limit, so the grid never exceeds four cells per
    // polygon: 10 polygons and 8 columns allow at most 5 rows.
    rows_ = CellCount(yMax - yMin, heights / count, std::max(1.0, limit / columns_));
    x0_ = xMin;
    y0_ = yMin;
    cellWidth_ = std::max((xMax - xMin) / columns_, margin);
    cellHeight_ = std::max((yMax - yMin) / rows_, margin);
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& box = boxes_[i];
        for (int row = Row(box.yMin); row <= Row(box.yMax); ++row)
            for (int column = Column(box.xMin); column <= Column(box.xMax); ++column)
                cells_[static_cast<size_t>(row) * columns_ + column].push_back(
                    static_cast<int32_t>(i));
    }
}

int PlanBoxIndex::Column(double x) const {
    return CellOf((x - x0_) / cellWidth_, columns_);
}

int PlanBoxIndex::Row(double y) const {
    return CellOf((y - y0_) / cellHeight_, rows_);
}

// The reference points into the index or to a shared empty list, so it must not be used after the
// index is gone.
const std::vector<int32_t>& PlanBoxIndex::Near(const PlanVector& p) const {
    static const std::vector<int32_t> none;
    if (cells_.empty() || !(p.x >= x0_ && p.x <= x0_ + columns_ * cellWidth_) ||
        !(p.y >= y0_ && p.y <= y0_ + rows_ * cellHeight_))
        return none;
    return cells_[static_cast<size_t>(Row(p.y)) * columns_ + Column(p.x)];
}

std::vector<std::pair<int32_t, int32_t>> PlanBoxIndex::MeetingPairs() const {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t cell = 0; cell < cells_.size(); ++cell) {
        const std::vector<int32_t>& members = cells_[cell];
        for (size_t a = 0; a < members.size(); ++a) {
            const Box& first = boxes_[static_cast<size_t>(members[a])];
            for (size_t b = a + 1; b < members.size(); ++b) {
                const Box& second = boxes_[static_cast<size_t>(members[b])];
                const double x = std::max(first.xMin, second.xMin);
                const double y = std::max(first.yMin, second.yMin);
                if (x > std::min(first.xMax, second.xMax) || y > std::min(first.yMax, second.yMax))
                    continue;
                // A pair that shares several cells is taken in the one holding the lower left
                // corner of the boxes' overlap.
                if (static_cast<size_t>(Row(y)) * columns_ + Column(x) == cell)
                    pairs.emplace_back(members[a], members[b]);
            }
        }
    }
    // Cells were filled in index order, so the first index of a pair is the smaller; sorting makes
    // the result independent of the grid's layout.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
