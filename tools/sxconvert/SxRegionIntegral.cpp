#include "SxFaceRegion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace {

// The share of the area within which a cell's two rules must agree.
constexpr double kSettled = 1e-6;
// The share of the area below which two rules are taken to agree whatever the cell.
constexpr double kRounding = 1e-12;
// A face's cells are halved at most so often, the one whose rules disagree most first: the
// work stays linear in the corners of its loops.
constexpr long kMostHalvings = 4096;
// The corners of a path that may be left out: those within this share of the region's extent
// (each parameter by its own) of the side that then joins their neighbours, looked for among so
// many corners on.
constexpr double kThinShare = 1e-6;
constexpr std::size_t kThinReach = 64;
// The share of the region's extent below which a strip where a loop leaves a gap is passed.
constexpr double kGapShare = 1e-4;
// Gauss rules on [0, 1]: two, three and five points.
constexpr double kGauss2Nodes[2] = {0.21132486540518713, 0.7886751345948129};
constexpr double kGauss2Weights[2] = {0.5, 0.5};
constexpr double kGauss3Nodes[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
constexpr double kGauss3Weights[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
constexpr double kGauss5Nodes[5] = {0.046910077030668, 0.23076534494715845, 0.5,
                                    0.76923465505284155, 0.953089922969332};
constexpr double kGauss5Weights[5] = {0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                                      0.23931433524968324, 0.11846344252809454};

// A side of a path between two corners, from left to right in the first parameter.
struct Edge {
    double x0, y0, x1, y1;
    double At(double x) const { return y0 + (x - x0) * (y1 - y0) / (x1 - x0); }
};

// A trapezoid of the region: first parameter from a to b, second from the lower side (la at a,
// lb at b) to the upper side (ha, hb).
struct Cell {
    double a, b, la, lb, ha, hb;
    double ParameterArea() const { return 0.5 * (b - a) * ((ha - la) + (hb - lb)); }
};

// The area and its first moments (x, y, z).
struct Moments {
    double area = 0.0;
    point moment{};
    Moments& operator+=(const Moments& other) {
        area += other.area;
        moment = {moment.x + other.moment.x, moment.y + other.moment.y, moment.z + other.moment.z};
        return *this;
    }
};

// The measure of the area and moments in total.
long Centre(const Moments& total, SxFaceArea& measure) {
    measure.area = total.area;
    measure.centre = total.area > 0.0
                         ? point{total.moment.x / total.area, total.moment.y / total.area,
                                 total.moment.z / total.area}
                         : point{};
    return 1000;
}

long Fail(std::string& reason) {
    reason = "the surface cannot be evaluated inside the loops";
    return 1001;
}

// The tensor Gauss rule of n points each way over cell. The points of each line across the cell
// share their first parameter and are evaluated together. A loop may cross the seam of a closed
// surface, so a closed direction's parameter is taken round.
template <int n>
long Rule(const SxRegion& region, const Cell& cell, const double (&nodes)[n],
          const double (&weights)[n], Moments& out) {
    out = Moments();
    const double width = cell.b - cell.a;
    const double firstLow = region.swapped ? region.vmin : region.umin;
    const double firstPeriod = region.swapped ? region.periodV : region.periodU;
    const double secondLow = region.swapped ? region.umin : region.vmin;
    const double secondPeriod = region.swapped ? region.periodU : region.periodV;
    for (int i = 0; i < n; ++i) {
        const double s = nodes[i];
        const double x = cell.a + width * s;
        const double low = cell.la + (cell.lb - cell.la) * s;
        const double height = cell.ha + (cell.hb - cell.ha) * s - low;
        double across[n];
        for (int j = 0; j < n; ++j)
            across[j] = SxIntoRange(low + height * nodes[j], secondLow, secondPeriod);
        point ders[3 * n];
        if (region.surface.Tangents(!region.swapped, SxIntoRange(x, firstLow, firstPeriod), across,
                                    n, ders) != 1000)
            return 1001;
        for (int j = 0; j < n; ++j) {
            const point& p = ders[3 * j];
            const point& du = ders[3 * j + 1];
            const point& dv = ders[3 * j + 2];
            const point normal{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z,
                               du.x * dv.y - du.y * dv.x};
            const double element =
                std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            const double w = weights[i] * weights[j] * width * height * element;
            out += Moments{w, {w * p.x, w * p.y, w * p.z}};
        }
    }
    return 1000;
}

// The rules a cell is measured by, coarsest first.
constexpr int kRules = 3;

long RuleOf(int rule, const SxRegion& region, const Cell& cell, Moments& out) {
    switch (rule) {
    case 0:
        return Rule(region, cell, kGauss2Nodes, kGauss2Weights, out);
    case 1:
        return Rule(region, cell, kGauss3Nodes, kGauss3Weights, out);
    default:
        return Rule(region, cell, kGauss5Nodes, kGauss5Weights, out);
    }
}

// The halves of a cell, split across the first parameter or along it, whichever side is the
// longer as a share of the region's extent that way (width and height).
void Halve(const Cell& c, double width, double height, Cell (&halves)[2]) {
    const double across = (c.b - c.a) / width;
    const double along = 0.5 * ((c.ha - c.la) + (c.hb - c.lb)) / height;
    if (across >= along) {
        const double xm = 0.5 * (c.a + c.b);
        const double lm = 0.5 * (c.la + c.lb);
        const double hm = 0.5 * (c.ha + c.hb);
        halves[0] = {c.a, xm, c.la, lm, c.ha, hm};
        halves[1] = {xm, c.b, lm, c.lb, hm, c.hb};
        return;
    }
    const double ma = 0.5 * (c.la + c.ha);
    const double mb = 0.5 * (c.lb + c.hb);
    halves[0] = {c.a, c.b, c.la, c.lb, ma, mb};
    halves[1] = {c.a, c.b, ma, mb, c.ha, c.hb};
}

// The corners of points without those that lie within (dx, dy) of the side that joins their
// neighbours left in: a curve followed densely where it is nearly straight has few.
std::vector<point> Thinned(const std::vector<point>& points, double dx, double dy) {
    std::vector<point> kept;
    std::size_t anchor = 0;
    kept.push_back(points[0]);
    while (anchor + 1 < points.size()) {
        std::size_t reach = anchor + 1;
        for (std::size_t j = anchor + 2; j < points.size() && j - anchor <= kThinReach; ++j) {
            const point& a = points[anchor];
            const point& b = points[j];
            const double ex = (b.x - a.x) / dx;
            const double ey = (b.y - a.y) / dy;
            const double length = std::sqrt(ex * ex + ey * ey);
            bool near = true;
            for (std::size_t k = anchor + 1; near && k < j; ++k) {
                const double px = (points[k].x - a.x) / dx;
                const double py = (points[k].y - a.y) / dy;
                // Off the side, or beyond its ends.
                const double along = length > 0.0 ? (px * ex + py * ey) / length : 0.0;
                const double off = length > 0.0 ? std::fabs(px * ey - py * ex) / length
                                                : std::sqrt(px * px + py * py);
                near = off <= kThinShare && along >= -kThinShare && along <= length + kThinShare;
            }
            if (!near)
                break;
            reach = j;
        }
        kept.push_back(points[reach]);
        anchor = reach;
    }
    return kept;
}

// The sides of the paths (and their copies a period apart) that reach into [low, high], the
// first parameters of their corners there, the knot lines across the first parameter (corners
// too) and those along it.
void CollectEdges(const SxRegion& region, double low, double high, std::vector<Edge>& edges,
                  std::vector<double>& corners, std::vector<double>& across,
                  std::vector<double>& along) {
    const int shifts = region.period > 0.0 ? 2 : 0;
    corners = {low, high};
    double ylow = HUGE_VAL, yhigh = -HUGE_VAL, xlow = HUGE_VAL, xhigh = -HUGE_VAL;
    for (const SxPath& path : region.paths) {
        for (const point& p : path.points) {
            xlow = std::min(xlow, p.x);
            xhigh = std::max(xhigh, p.x);
            ylow = std::min(ylow, p.y);
            yhigh = std::max(yhigh, p.y);
        }
    }
    const double dx = xhigh > xlow ? xhigh - xlow : 1.0;
    const double dy = yhigh > ylow ? yhigh - ylow : 1.0;
    for (const SxPath& whole : region.paths) {
        if (whole.points.empty())
            continue;
        const SxPath path{Thinned(whole.points, dx, dy), whole.closed};
        const std::size_t n = path.points.size();
        // A path that runs round goes on in its copy a period on: its end joins that copy's
        // start, closing the little gap that its ends may leave.
        const std::size_t sides = n;
        for (std::size_t i = 0; n > 1 && i < sides; ++i) {
            const point& p = path.points[i];
            point q = path.points[(i + 1) % n];
            if (!path.closed && i + 1 == n)
                q.x += region.period * std::round((p.x - q.x) / region.period);
            if (p.x == q.x)
                continue;
            for (int k = -shifts; k <= shifts; ++k) {
                const double shift = k * region.period;
                Edge e = p.x < q.x ? Edge{p.x + shift, p.y, q.x + shift, q.y}
                                   : Edge{q.x + shift, q.y, p.x + shift, p.y};
                if (e.x1 <= low || e.x0 >= high)
                    continue;
                edges.push_back(e);
                for (const double x : {e.x0, e.x1}) {
                    if (x > low && x < high)
                        corners.push_back(x);
                }
            }
        }
    }
    // The area element may turn sharply along knot lines: no cell reaches across one. A line
    // across in the first parameter is a corner; where a side crosses a line along, there is one.
    std::vector<double> knots[2];
    region.surface.Knots(knots[region.swapped ? 1 : 0], knots[region.swapped ? 0 : 1]);
    const double periodAlong = region.swapped ? region.periodU : region.periodV;
    for (int k = -shifts; k <= shifts; ++k) {
        for (const double x : knots[0]) {
            if (x + k * region.period > low && x + k * region.period < high)
                across.push_back(x + k * region.period);
        }
    }
    std::sort(across.begin(), across.end());
    corners.insert(corners.end(), across.begin(), across.end());
    const int shiftsAlong = periodAlong > 0.0 ? 2 : 0;
    for (int k = -shiftsAlong; k <= shiftsAlong; ++k) {
        for (const double y : knots[1])
            along.push_back(y + k * periodAlong);
    }
    std::sort(along.begin(), along.end());
    for (const Edge& e : edges) {
        const auto first = std::upper_bound(along.begin(), along.end(), std::min(e.y0, e.y1));
        for (auto y = first; y != along.end() && *y < std::max(e.y0, e.y1); ++y) {
            const double x = e.x0 + (*y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            if (x > low && x < high)
                corners.push_back(x);
        }
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) { return e.x0 < f.x0; });
}

// What bounds a cell below or above: a side of a path (or the collapsed side at a pole) or a
// knot line along the first parameter.
using Bound = const void*;

// A cell of the last strip between two corners, by its bounds, and its place among the cells.
struct Open {
    Bound lower, upper;
    std::size_t cell;
    bool operator<(const Open& other) const {
        return lower != other.lower ? std::less<Bound>()(lower, other.lower)
                                    : std::less<Bound>()(upper, other.upper);
    }
};

// The trapezoids between the paths: between each two corners, the sides that cross it, in order
// across, pair by pair (a loop round a pole meets the collapsed side there), cut at the knot lines
// along. A trapezoid between the same two bounds as one of the strip before goes on from it
// (both bounds are straight), unless a knot line across lies between them: the corners of every
// loop of a face cut only the cells that meet them.
long MakeCells(const SxRegion& region, double low, double high, std::vector<Cell>& cells,
               std::string& reason) {
    std::vector<Edge> edges;
    std::vector<double> corners;
    std::vector<double> lines;
    std::vector<double> along;
    CollectEdges(region, low, high, edges, corners, lines, along);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, const Edge*>> across;
    std::vector<Open> before, now;
    std::size_t next = 0;
    const bool high_pole = region.lowPole && region.highPole ? region.leftIsHigh : region.highPole;
    const double pole = high_pole ? region.vHigh : region.vLow;
    const Edge poleSide{low, pole, high, pole};
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        const double a = corners[c];
        const double b = corners[c + 1];
        active.erase(
            std::remove_if(active.begin(), active.end(), [a](const Edge* e) { return e->x1 <= a; }),
            active.end());
        while (next < edges.size() && edges[next].x0 < b)
            active.push_back(&edges[next++]);
        const double middle = 0.5 * (a + b);
        across.clear();
        for (const Edge* e : active)
            across.emplace_back(e->At(middle), e);
        if (std::binary_search(lines.begin(), lines.end(), a))
            before.clear();
        now.clear();
        // The cell between lower and upper from a to b, going on from the strip before's.
        const auto add = [&](Bound lower, Bound upper, const Cell& cell) {
            const Open key{lower, upper, 0};
            const auto found = std::lower_bound(before.begin(), before.end(), key);
            if (found != before.end() && !(key < *found)) {
                Cell& on = cells[found->cell];
                on.b = b;
                on.lb = cell.lb;
                on.hb = cell.hb;
                now.push_back({lower, upper, found->cell});
                return;
            }
            now.push_back({lower, upper, cells.size()});
            cells.push_back(cell);
        };
        if (across.size() % 2 == 1) {
            // A loop that does not quite close leaves a narrow strip where the sides cannot be
            // paired: it bounds nothing there.
            if (!region.lowPole && !region.highPole && b - a <= kGapShare * (high - low)) {
                before.clear();
                continue;
            }
            if (!region.lowPole && !region.highPole) {
                reason = "the loops do not bound a region";
                return 1001;
            }
            across.emplace_back(pole, &poleSide);
        }
        std::sort(across.begin(), across.end(),
                  [](const auto& e, const auto& f) { return e.first < f.first; });
        for (std::size_t i = 0; i + 1 < across.size(); i += 2) {
            const Edge& lower = *across[i].second;
            const Edge& upper = *across[i + 1].second;
            Cell cell{a, b, lower.At(a), lower.At(b), upper.At(a), upper.At(b)};
            Bound below = &lower;
            const double top = 0.5 * (cell.ha + cell.hb);
            auto y = std::upper_bound(along.begin(), along.end(), 0.5 * (cell.la + cell.lb));
            for (; y != along.end() && *y < top; ++y) {
                add(below, &*y, {a, b, cell.la, cell.lb, *y, *y});
                cell.la = cell.lb = *y;
                below = &*y;
            }
            add(below, &upper, cell);
        }
        std::sort(now.begin(), now.end());
        std::swap(before, now);
    }
    return 1000;
}

// What two rules of a cell must agree on: the area, within the share of the tolerance per unit
// of parameter area that the cell's parameter area takes (and rounding), and the moments about a
// point near the face's centre, as much, once divided by a length of the face. Where the area
// element is nearly constant, the area settles at once while the points swing round a closed
// surface (a whole band of a cylinder): the moments tell that the rule is too coarse there.
struct Agreement {
    double tolerance = 0.0;
    double rounding = 0.0;
    point reference{};
    double length = 1.0;
    // By how much fine misses coarse beyond the share of cell.
    double Excess(const Cell& cell, const Moments& coarse, const Moments& fine) const {
        const double area = fine.area - coarse.area;
        const point moment{fine.moment.x - coarse.moment.x - reference.x * area,
                           fine.moment.y - coarse.moment.y - reference.y * area,
                           fine.moment.z - coarse.moment.z - reference.z * area};
        const double shift =
            std::sqrt(moment.x * moment.x + moment.y * moment.y + moment.z * moment.z) / length;
        return std::max(std::fabs(area), shift) - tolerance * std::fabs(cell.ParameterArea());
    }
};

// A cell with its finest rule so far and by how much that rule's next coarser one misses it
// beyond the cell's share of the tolerance.
struct Ruled {
    Cell cell;
    Moments rule;
    double excess = 0.0;
    bool operator<(const Ruled& other) const { return excess < other.excess; }
};

// Rules cell, whose two-point rule is coarsest, by each finer rule in turn until one agrees with
// the one before (agreement). A cell where the area element and the points are nearly affine
// settles at once, and a smooth one over a long cell by the finest rule, where the three-point
// one would have it halved again and again.
long RuleCell(const SxRegion& region, const Cell& cell, const Moments& coarsest,
              const Agreement& agreement, Ruled& out) {
    out.cell = cell;
    out.rule = coarsest;
    for (int rule = 1; rule < kRules; ++rule) {
        const Moments coarser = out.rule;
        if (RuleOf(rule, region, cell, out.rule) != 1000)
            return 1001;
        out.excess = agreement.Excess(cell, coarser, out.rule);
        if (out.excess <= agreement.rounding)
            break;
    }
    return 1000;
}

// The area and its first moments over cells of a surface whose points are an affine map of its
// parameters, exactly: the area element is constant, and the moments are those of the cells in
// the parameters mapped. The map is taken at the middle of the parameter rectangle, where the
// points are the surface's own.
long AffineMoments(const SxRegion& region, const std::vector<Cell>& cells, Moments& total) {
    const double u0 = 0.5 * (region.umin + region.umax);
    const double v0 = 0.5 * (region.vmin + region.vmax);
    point origin{}, du{}, dv{};
    if (region.surface.Point(u0, v0, origin, du, dv) != 1000)
        return 1001;
    const point n{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    const double element = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // The parameter area and its moments in x and y; the two-point rule is exact for them.
    double area = 0.0, mx = 0.0, my = 0.0;
    for (const Cell& c : cells) {
        const double width = c.b - c.a;
        for (int i = 0; i < 2; ++i) {
            const double s = kGauss2Nodes[i];
            const double x = c.a + width * s;
            const double low = c.la + (c.lb - c.la) * s;
            const double high = c.ha + (c.hb - c.ha) * s;
            const double w = kGauss2Weights[i] * width;
            area += w * (high - low);
            mx += w * x * (high - low);
            my += w * 0.5 * (high * high - low * low);
        }
    }
    const double mu = (region.swapped ? my : mx) - u0 * area;
    const double mv = (region.swapped ? mx : my) - v0 * area;
    total.area = element * area;
    total.moment = {element * (area * origin.x + mu * du.x + mv * dv.x),
                    element * (area * origin.y + mu * du.y + mv * dv.y),
                    element * (area * origin.z + mu * du.z + mv * dv.z)};
    return 1000;
}

} // namespace

double SxIntoRange(double t, double low, double period) {
    return period > 0.0 ? t - period * std::floor((t - low) / period) : t;
}

long SxIntegrateRegion(const SxRegion& region, double low, double high, SxFaceArea& measure,
                       std::string& reason) {
    std::vector<Cell> cells;
    if (MakeCells(region, low, high, cells, reason) != 1000)
        return 1001;
    Moments total;
    if (region.surface.IsAffine()) {
        if (AffineMoments(region, cells, total) != 1000)
            return Fail(reason);
        return Centre(total, measure);
    }
    double bottom = HUGE_VAL, top = -HUGE_VAL;
    for (const Cell& cell : cells) {
        bottom = std::min({bottom, cell.la, cell.lb});
        top = std::max({top, cell.ha, cell.hb});
    }
    const double height = top > bottom ? top - bottom : 1.0;
    // The tolerance per unit of parameter area, from a first estimate of the area; what rounding
    // leaves in any cell is within it too.
    std::vector<Moments> coarsest(cells.size());
    Moments first;
    double estimate = 0.0;
    double parameterArea = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (RuleOf(0, region, cells[i], coarsest[i]) != 1000)
            return Fail(reason);
        first += coarsest[i];
        estimate += std::fabs(coarsest[i].area);
        parameterArea += std::fabs(cells[i].ParameterArea());
    }
    // The moments are taken about the first estimate of the centre, and the face's length is
    // that of a square of its area.
    Agreement agreement;
    agreement.tolerance = parameterArea > 0.0 ? kSettled * estimate / parameterArea : 0.0;
    agreement.rounding = kRounding * estimate;
    if (first.area != 0.0 && estimate > 0.0) {
        agreement.reference = {first.moment.x / first.area, first.moment.y / first.area,
                               first.moment.z / first.area};
        agreement.length = std::sqrt(estimate);
    }
    std::vector<Ruled> ruled(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (RuleCell(region, cells[i], coarsest[i], agreement, ruled[i]) != 1000)
            return Fail(reason);
    }
    // The cell that misses most is halved first, as long as the budget lasts.
    std::priority_queue<Ruled> queue(std::less<Ruled>(), std::move(ruled));
    for (long budget = kMostHalvings;
         budget > 0 && !queue.empty() && queue.top().excess > agreement.rounding; --budget) {
        const Cell worst = queue.top().cell;
        queue.pop();
        Cell halves[2];
        Halve(worst, high - low, height, halves);
        for (const Cell& half : halves) {
            Moments coarse;
            Ruled r;
            if (RuleOf(0, region, half, coarse) != 1000 ||
                RuleCell(region, half, coarse, agreement, r) != 1000)
                return Fail(reason);
            queue.push(r);
        }
    }
    for (; !queue.empty(); queue.pop())
        total += queue.top().rule;
    return Centre(total, measure);
}
