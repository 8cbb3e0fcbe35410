#include "SxFaceArea.h"

#include "SxFaceRegion.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Points taken in each knot span of a loop's curve at most, and in a straight one: enough that no
// step along it is taken for a jump across a seam. A curve is followed with so many points per
// span first, each step halved while the point at its middle lies off the side between its ends
// by more than a share of the loop's extent (each parameter by its own).
constexpr int kSamplesPerSpan = 128;
constexpr int kFirstSamplesPerSpan = 8;
constexpr int kSamplesPerStraightSpan = 4;
constexpr double kSideShare = 1e-5;
// A loop whose ends lie this share of a period apart (or less) from a whole period runs round.
constexpr double kWrapShare = 1e-3;
// A dropped point this share of the parameter range (or less) from a collapsed side is at a pole.
constexpr double kPoleShare = 0.01;
// Two dropped points this share of the parameter range (or less) from a collapsed side, whose
// parameter along it differs by more than this share of its range, have passed the pole.
constexpr double kPoleCornerShare = 0.05;
constexpr double kPoleJumpShare = 0.25;
// A dropped point this share of the parameter range (or less) from a collapsed side lies on it.
constexpr double kDroppedOnPoleShare = 1e-4;
// A step along a pole this share of a period (or less) from half a period passes right through it.
constexpr double kHalfPeriodShare = 1e-3;
// A loop whose step along a pole is this share of a period (or less) leaves it on the meridian
// it came by.
constexpr double kSameMeridianShare = 1e-3;
// Dropped points this share of a period (or less) apart across a closed direction lie on one
// line.
constexpr double kOnLineShare = 1e-6;
// A point of a parameter-space curve this share of the parameter range (or less) from a collapsed
// side lies on the pole.
constexpr double kOnPoleShare = 1e-6;
// Newton steps that take a point dropped onto a surface to the nearest one.
constexpr int kRefineSteps = 8;
// How far off the surface a point found by Newton steps may be in any case, as a share of the
// loop's size: the edges of a part are often a little off its faces.
constexpr double kOnSurface = 1e-6;
// The share of a loop's size that a point found by Newton steps is never as far off as.
constexpr double kStray = 1e-3;
// A Newton step this share of the parameter range (or less) each way has arrived.
constexpr double kSettledStep = 1e-13;
// A Newton step whose system is this near singular (relative to its diagonal) is at a pole.
constexpr double kSingular = 1e-12;
// The grids of a surface's points among which the nearest to a point is sought where the surface
// has no search of its own: so many steps each way, a coarse one first and a fine one where
// Newton steps from the coarse one's point stay off the surface.
constexpr int kSearchGrids[2] = {8, 32};

long Fail(std::string& reason, const char* why) {
    reason = why;
    return 1001;
}

// A point of a loop's curve: where it lies along a piece of the curve's NURBS form (the step s
// of n across the span from a to b, from the side given), and its place in the surface's
// parameters with the distance at which it was found off the surface. The piece has been checked
// once, so that each point is found without going over its knots again.
struct Sample {
    const curve* piece = nullptr;
    double a = 0.0, b = 0.0;
    int s = 0, n = 1;
    short side = 2;
    // Whether the step to the next sample may be halved.
    bool halves = false;
    point uv{};
    double offset = 0.0;
};

long Evaluate(const Sample& sample, point& at) {
    const double t = sample.a + (sample.b - sample.a) * sample.s / sample.n;
    return nlib_verified_curder(sample.piece, t, sample.side, 0, &at) == 0 ? 1000 : 1001;
}

// How far m lies off the side from p to q, each parameter as a share of extent.
double OffSide(const point& m, const point& p, const point& q, const point& extent) {
    const double ex = (q.x - p.x) / extent.x, ey = (q.y - p.y) / extent.y;
    const double px = (m.x - p.x) / extent.x, py = (m.y - p.y) / extent.y;
    const double length = std::sqrt(ex * ex + ey * ey);
    const double along = length > 0.0 ? (px * ex + py * ey) / length : 0.0;
    if (along <= 0.0 || along >= length)
        return along <= 0.0 ? std::hypot(px, py) : std::hypot(px - ex, py - ey);
    return std::fabs(px * ey - py * ex) / length;
}

// Appends the samples of the steps between left and right that the loop needs to its points.
template <typename Place>
long HalveStep(const Sample& left, const Sample& right, const point& extent, Place& place,
               std::vector<point>& points) {
    if (right.s - left.s < 2)
        return 1000;
    Sample middle = left;
    middle.s = (left.s + right.s) / 2;
    point at{};
    if (Evaluate(middle, at) != 1000 || place(at, &left, middle) != 1000)
        return 1001;
    if (OffSide(middle.uv, left.uv, right.uv, extent) <= kSideShare)
        return 1000;
    if (HalveStep(left, middle, extent, place, points) != 1000)
        return 1001;
    points.push_back(middle.uv);
    return HalveStep(middle, right, extent, place, points);
}

// Appends the points of c in the surface's parameters, each point of c given its place there by
// place(point, sample before or null, sample): so many per knot span of its NURBS form as the
// loop needs, fewer in a straight piece where straight stays straight, and the end.
template <typename Place>
long FollowCurve(const CvNlibCurve& c, bool straightStays, stacks* ws, Place place,
                 std::vector<point>& points) {
    CvStdVector<curve*> pieces;
    long status = SxLoopCurvePieces(c, ws, pieces);
    std::vector<Sample> first;
    for (unsigned i = 0; status == 1000 && i < pieces.size(); ++i) {
        curve* piece = pieces[i];
        short degree = 0;
        long lastKnot = 0;
        double* knots = nullptr;
        if (nlib_check_curve(piece) != 0 || U_curdeg(piece, &degree) != 0 ||
            U_curknp(piece, &lastKnot, &knots) != 0)
            return 1001;
        for (long k = degree; k < lastKnot - degree; ++k) {
            const double a = knots[k];
            const double b = knots[k + 1];
            const bool straight = straightStays && degree == 1;
            const int n = straight ? kSamplesPerStraightSpan : kSamplesPerSpan;
            const int step = straight ? 1 : kSamplesPerSpan / kFirstSamplesPerSpan;
            for (int s = 0; b > a && s < n; s += step)
                first.push_back({piece, a, b, s, n, 2, !straight});
        }
        first.push_back(
            {piece, knots[lastKnot - degree], knots[lastKnot - degree], 0, 1, 1, false});
    }
    for (std::size_t i = 0; status == 1000 && i < first.size(); ++i) {
        point at{};
        status = Evaluate(first[i], at);
        if (status == 1000)
            status = place(at, i > 0 ? &first[i - 1] : nullptr, first[i]);
    }
    if (status != 1000)
        return status;
    point low{HUGE_VAL, HUGE_VAL, 0.0}, high{-HUGE_VAL, -HUGE_VAL, 0.0};
    for (const Sample& sample : first) {
        low = {std::min(low.x, sample.uv.x), std::min(low.y, sample.uv.y), 0.0};
        high = {std::max(high.x, sample.uv.x), std::max(high.y, sample.uv.y), 0.0};
    }
    const point extent{high.x > low.x ? high.x - low.x : 1.0, high.y > low.y ? high.y - low.y : 1.0,
                       0.0};
    for (std::size_t i = 0; i < first.size(); ++i) {
        points.push_back(first[i].uv);
        if (!first[i].halves || i + 1 == first.size())
            continue;
        Sample next = first[i + 1];
        if (next.piece != first[i].piece || next.a != first[i].a)
            next.s = next.n = first[i].n;
        if (HalveStep(first[i], next, extent, place, points) != 1000)
            return 1001;
    }
    return 1000;
}

double Dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The seams of the closed directions that a path crosses.
struct Seams {
    bool u = false;
    bool v = false;
};

// Moves each parameter of a closed direction by whole periods so that the path has no jump of
// more than half a period, except a jump that alongPole(before, after, coordinate) takes for a
// move along a pole (coordinate 0 for a jump in u, 1 in v); the seams so crossed.
template <typename AlongPole>
Seams Unwrap(std::vector<point>& points, double periodU, double periodV, AlongPole alongPole) {
    Seams crossed;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const point& before = points[i - 1];
        point& after = points[i];
        const double turnsU = periodU > 0.0 ? std::round((after.x - before.x) / periodU) : 0.0;
        if (turnsU != 0.0 && !alongPole(before, after, 0)) {
            after.x -= periodU * turnsU;
            crossed.u = true;
        }
        const double turnsV = periodV > 0.0 ? std::round((after.y - before.y) / periodV) : 0.0;
        if (turnsV != 0.0 && !alongPole(before, after, 1)) {
            after.y -= periodV * turnsV;
            crossed.v = true;
        }
    }
    return crossed;
}

// Moves uv by Gauss-Newton steps to the parameters of the point of surface nearest p; the
// distance left, or infinity where the surface cannot be evaluated there. A parameter of a
// closed direction (period not 0) is kept in range by whole periods, any other one is held there.
double RefineDrop(const SxRegion& region, const point& p, point& uv) {
    const double umin = region.umin, umax = region.umax, vmin = region.vmin, vmax = region.vmax;
    const double periodU = region.periodU, periodV = region.periodV;
    const auto keep = [](double t, double low, double high, double period) {
        return period > 0.0 ? SxIntoRange(t, low, period) : std::clamp(t, low, high);
    };
    uv.x = keep(uv.x, umin, umax, periodU);
    uv.y = keep(uv.y, vmin, vmax, periodV);
    point at{};
    for (int step = 0; step < kRefineSteps; ++step) {
        point du{}, dv{};
        if (region.surface.Point(uv.x, uv.y, at, du, dv) != 1000)
            break;
        const point r{at.x - p.x, at.y - p.y, at.z - p.z};
        const double a = Dot(du, du), b = Dot(du, dv), c = Dot(dv, dv);
        const double det = a * c - b * b;
        const double ru = Dot(du, r), rv = Dot(dv, r);
        const point before = uv;
        if (det > kSingular * a * c) {
            uv.x = keep(uv.x - (c * ru - b * rv) / det, umin, umax, periodU);
            uv.y = keep(uv.y - (a * rv - b * ru) / det, vmin, vmax, periodV);
        } else if (a > 0.0 || c > 0.0) {
            // At a pole one direction does not move the point: step along the other.
            const bool alongU = a >= c;
            uv.x = alongU ? keep(uv.x - ru / a, umin, umax, periodU) : uv.x;
            uv.y = alongU ? uv.y : keep(uv.y - rv / c, vmin, vmax, periodV);
        } else {
            break;
        }
        // A step within rounding of the parameters has arrived.
        if (std::fabs(uv.x - before.x) <= kSettledStep * (umax - umin) &&
            std::fabs(uv.y - before.y) <= kSettledStep * (vmax - vmin))
            break;
    }
    if (region.surface.Point(uv.x, uv.y, at) != 1000)
        return HUGE_VAL;
    const point r{at.x - p.x, at.y - p.y, at.z - p.z};
    return std::sqrt(Dot(r, r));
}

// The parameters of a point of surface near p: the surface's own search where it has one, else
// the nearest of a grid of its points of so many steps each way (grid[0] the parameters, grid[1]
// the points, made on the first call).
long Search(const CvNlibSurface& surface, const SxRegion& region, const point& p, int steps,
            std::vector<point> (&grid)[2], point& uv) {
    if (surface.CanDropPoint())
        return surface.DropPoint(p, uv.x, uv.y);
    if (grid[0].empty()) {
        const double umin = region.umin, umax = region.umax, vmin = region.vmin, vmax = region.vmax;
        long status = 1000;
        for (int i = 0; status == 1000 && i <= steps; ++i) {
            for (int j = 0; status == 1000 && j <= steps; ++j) {
                const point at{umin + (umax - umin) * i / steps, vmin + (vmax - vmin) * j / steps,
                               0.0};
                point q{};
                status = region.surface.Point(at.x, at.y, q);
                grid[0].push_back(at);
                grid[1].push_back(q);
            }
        }
        if (status != 1000)
            return status;
    }
    double nearest = HUGE_VAL;
    for (std::size_t k = 0; k < grid[1].size(); ++k) {
        const point d{grid[1][k].x - p.x, grid[1][k].y - p.y, grid[1][k].z - p.z};
        if (const double distance = Dot(d, d); distance < nearest) {
            nearest = distance;
            uv = grid[0][k];
        }
    }
    return 1000;
}

// The parameter-space points of loop: its parameter-space curve, or its model-space curve
// dropped onto surface.
long LoopPoints(const CvNlibTrimLoop& loop, const CvNlibSurface& surface, const SxRegion& region,
                stacks* ws, std::vector<point>& points, std::string& reason) {
    if (const CvNlibCurve* uv = loop.GetParameterSpaceLoop()) {
        const auto onCurve = [](const point& at, const Sample*, Sample& sample) {
            sample.uv = {at.x, at.y, 0.0};
            return 1000L;
        };
        if (FollowCurve(*uv, true, ws, onCurve, points) != 1000)
            return Fail(reason, "a parameter-space curve cannot be followed");
        return 1000;
    }
    const CvNlibCurve* xyz = loop.GetModelSpaceLoop();
    if (!xyz)
        return Fail(reason, "a loop has neither curve that can be followed on the surface");
    // From the parameters of the point before, Newton steps find the next point as long as they
    // stay as close to it as the curve keeps to the surface, and never as far as a share of the
    // loop's size; elsewhere the surface's search is asked too (it may stop at a point far off)
    // and the nearer of the two is kept.
    std::vector<point> grids[2][2];
    minmaxbox box{};
    if (xyz->GetMinMaxBox(box) != 1000)
        return Fail(reason, "a model-space curve has no box");
    const double size = std::sqrt((box.xmax - box.xmin) * (box.xmax - box.xmin) +
                                  (box.ymax - box.ymin) * (box.ymax - box.ymin) +
                                  (box.zmax - box.zmin) * (box.zmax - box.zmin));
    const double stray = kStray * size;
    const auto dropped = [&](const point& at, const Sample* before, Sample& sample) {
        point along = before ? before->uv : point{};
        double distance = before ? RefineDrop(region, at, along) : HUGE_VAL;
        const double offset = before ? before->offset : 0.0;
        for (int pass = 0;
             pass < 2 && (distance > 2.0 * offset + kOnSurface * size || distance > stray);
             ++pass) {
            point uv{};
            if (Search(surface, region, at, kSearchGrids[pass], grids[pass], uv) != 1000)
                return 1001L;
            const double found = RefineDrop(region, at, uv);
            if (found < distance) {
                along = uv;
                distance = found;
            }
            if (surface.CanDropPoint())
                break;
        }
        sample.uv = along;
        sample.offset = distance;
        return 1000L;
    };
    // A straight side stays straight in the parameters of a surface that is an affine map of
    // them (a plane, a flat patch) only.
    const bool straightStays =
        surface.GetMinorType() == CvNlibSurfaceMinorPlane || region.surface.IsAffine();
    if (FollowCurve(*xyz, straightStays, ws, dropped, points) != 1000)
        return Fail(reason, "a model-space curve cannot be followed on the surface");
    return 1000;
}

// The surface whose parameters the loops are followed in. A reversed surface has its base's
// points and parameters. When no loop has a parameter-space curve, the loops' model-space curves
// are dropped onto the innermost surface that has the same points: the base of a surface whose
// parameters are exchanged, changed linearly or not to be used.
// turned tells whether the surface found has the opposite normal.
const CvNlibSurface* Measured(const CvNlibSurface* s, bool modelSpaceOnly, bool& turned) {
    turned = false;
    while (s) {
        switch (s->GetMinorType()) {
        case CvNlibSurfaceMinorInverted:
            turned = !turned;
            s = static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
            break;
        case CvNlibSurfaceMinorIgnoreParameterization:
            if (!modelSpaceOnly)
                return s;
            s = static_cast<const CvNlibIgnoreParameterizationSurface*>(s)->GetBaseSurface();
            break;
        case CvNlibSurfaceMinorSwapped:
            if (!modelSpaceOnly)
                return s;
            turned = !turned;
            s = static_cast<const CvNlibSwappedSurface*>(s)->GetBaseSurface();
            break;
        case CvNlibSurfaceMinorReparameterized:
            if (!modelSpaceOnly)
                return s;
            s = static_cast<const CvNlibReparameterizedSurface*>(s)->GetBaseSurface();
            break;
        default:
            return s;
        }
    }
    return s;
}

// Whether p of a parameter-space curve lies on a side of the surface's parameter rectangle
// that collapses to a pole and runs along coordinate (0 u, 1 v). poles: at umin, umax, vmin,
// vmax.
bool OnPole(const point& p, int coordinate, const SxRegion& region, const bool (&poles)[4]) {
    const double low = coordinate == 0 ? region.vmin : region.umin;
    const double high = coordinate == 0 ? region.vmax : region.umax;
    const double across = coordinate == 0 ? p.y : p.x;
    const double near = kOnPoleShare * (high - low);
    const bool* sides = coordinate == 0 ? poles + 2 : poles;
    return (sides[0] && std::fabs(across - low) <= near) ||
           (sides[1] && std::fabs(high - across) <= near);
}

// A dropped loop that goes through a pole comes out of it on another meridian, and which way
// round it went cannot be told from its points: any parameter along the pole fits a point on it,
// and the one a point dropped there takes would steer the unwrapping either way. Where the face
// lies on the loops' left (on their right when turned), the way is the one that keeps the face
// inside them, as the sides of the parameter rectangle run when it is followed
// counterclockwise. The points on the pole (coordinate 0 when the poles lie at the ends of u, 1
// of v; low and high the range of that parameter) are spread along that way, so that the loop
// unwraps round the pole on the face's side. A loop that leaves the pole on the meridian it came
// by is left as it is.
void PassPolesOnFaceSide(std::vector<point>& points, int coordinate, double low, double high,
                         double period, bool lowPole, bool highPole, bool faceOnRight) {
    const std::size_t n = points.size();
    if (period <= 0.0 || n < 3)
        return;
    const auto across = [coordinate](const point& p) { return coordinate == 0 ? p.x : p.y; };
    const auto along = [coordinate](point& p) -> double& { return coordinate == 0 ? p.y : p.x; };
    const double near = kPoleShare * (high - low);
    const auto side = [&](const point& p) {
        return lowPole && across(p) - low <= near     ? -1
               : highPole && high - across(p) <= near ? 1
                                                      : 0;
    };
    const double onPole = kDroppedOnPoleShare * (high - low);
    const auto on = [&](const point& p) {
        return (lowPole && across(p) - low <= onPole) || (highPole && high - across(p) <= onPole);
    };
    // The loop is closed: runs of points at a pole are taken round its end.
    std::size_t start = 0;
    while (start < n && side(points[start]) != 0)
        ++start;
    if (start == n)
        return;
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t first = (start + k) % n;
        const int at = side(points[first]);
        if (at == 0)
            continue;
        std::size_t count = 0;
        while (count < n && side(points[(first + count) % n]) == at)
            ++count;
        point& before = points[(first + n - 1) % n];
        point& after = points[(first + count) % n];
        const double step = std::remainder(along(after) - along(before), period);
        // A loop that turns a corner at the pole comes to it along one meridian and leaves it
        // along another at once: its points near the pole but off it lie on those two, and
        // only the points on the pole itself take any parameter along it. A loop that runs on
        // through the pole comes out on the opposite meridian.
        const bool through = std::fabs(std::fabs(step) - 0.5 * period) <= kHalfPeriodShare * period;
        std::size_t onPoleCount = 0;
        bool onMeridians = std::fabs(step) > kSameMeridianShare * period;
        for (std::size_t j = 0; !through && onMeridians && j < count; ++j) {
            point& p = points[(first + j) % n];
            point& meridian = onPoleCount > 0 ? after : before;
            if (on(p))
                ++onPoleCount;
            else
                onMeridians = std::fabs(std::remainder(along(p) - along(meridian), period)) <=
                              kSameMeridianShare * period;
        }
        const bool corner = !through && onMeridians && onPoleCount > 0;
        if (through || corner) {
            // Counterclockwise, the side at the low end of v runs towards higher u, and the
            // side at the high end of u towards higher v.
            const bool forward = (at < 0) == (coordinate == 1);
            const double ahead = step > 0.0 ? step : step + period;
            const double way = forward != faceOnRight ? ahead : ahead - period;
            // Through the pole every point of the run is spread along the way; at a corner the
            // points on the pole are, and those off it are taken on their meridians, the one of
            // the way in before the pole and of the way out after it.
            const double from = along(before);
            const std::size_t steps = (corner ? onPoleCount : count) + 1;
            std::size_t spread = 0;
            for (std::size_t j = 0; j < count; ++j) {
                point& p = points[(first + j) % n];
                if (!corner || on(p)) {
                    along(p) =
                        from + way * static_cast<double>(++spread) / static_cast<double>(steps);
                    continue;
                }
                const double meridian = spread > 0 ? from + way : from;
                along(p) = meridian + std::remainder(along(p) - meridian, period);
            }
        }
        k += count;
    }
}

// Whether the path's ends lie one period apart in the direction of coordinate (0 u, 1 v).
bool RunsRound(const std::vector<point>& points, int coordinate, double period) {
    if (period <= 0.0 || points.size() < 2)
        return false;
    const double span =
        coordinate == 0 ? points.back().x - points.front().x : points.back().y - points.front().y;
    return std::fabs(std::fabs(span) - period) <= kWrapShare * period;
}

// A point dropped onto a pole takes any parameter along it, so a loop dropped onto the surface
// that passes a pole may seem to run round the surface when it went along the pole: the points
// after its largest step at a pole (in coordinate, 0 u or 1 v) are moved back by the span
// between its ends. The other coordinate runs from low to high; lowPole and highPole tell
// which of its ends collapse.
void CloseAtPole(std::vector<point>& points, int coordinate, double low, double high, bool lowPole,
                 bool highPole) {
    const auto along = [coordinate](const point& p) { return coordinate == 0 ? p.x : p.y; };
    const auto across = [coordinate](const point& p) { return coordinate == 0 ? p.y : p.x; };
    const double near = kPoleShare * (high - low);
    const auto atPole = [&](const point& p) {
        return (lowPole && across(p) - low <= near) || (highPole && high - across(p) <= near);
    };
    std::size_t jump = 0;
    double largest = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double step = std::fabs(along(points[i]) - along(points[i - 1]));
        if (step > largest && (atPole(points[i]) || atPole(points[i - 1]))) {
            largest = step;
            jump = i;
        }
    }
    if (jump == 0)
        return;
    const double shift = along(points.back()) - along(points.front());
    for (std::size_t i = jump; i < points.size(); ++i)
        (coordinate == 0 ? points[i].x : points[i].y) -= shift;
}

// Where a dropped loop passes a pole between two of its points, the side between them cuts
// across the corner of the parameter rectangle that the loop went round: the loop runs along
// the pole instead (coordinate 0 when the poles lie at the ends of u, 1 of v; low and high the
// ends; lowPole and highPole which of them collapse).
void ThroughPoles(std::vector<point>& points, int coordinate, double low, double high,
                  double alongRange, bool lowPole, bool highPole) {
    const auto across = [coordinate](const point& p) { return coordinate == 0 ? p.x : p.y; };
    const auto along = [coordinate](const point& p) { return coordinate == 0 ? p.y : p.x; };
    const auto at = [coordinate](double side, double a) {
        return coordinate == 0 ? point{side, a, 0.0} : point{a, side, 0.0};
    };
    const double near = kPoleCornerShare * (high - low);
    const double onPole = kDroppedOnPoleShare * (high - low);
    std::vector<point> passed;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const point& a = points[i - 1];
            const point& b = points[i];
            for (const auto& [side, collapsed] : {std::pair{low, lowPole}, {high, highPole}}) {
                if (!collapsed)
                    continue;
                if (std::fabs(across(a) - side) <= near && std::fabs(across(b) - side) <= near &&
                    std::fabs(along(b) - along(a)) > kPoleJumpShare * alongRange) {
                    passed.push_back(at(side, along(a)));
                    passed.push_back(at(side, along(b)));
                    break;
                }
                // A point on the pole takes any parameter along it: the loop reaches the pole
                // and leaves it along the lines of its neighbours off it.
                const bool aOn = std::fabs(across(a) - side) <= onPole;
                const bool bOn = std::fabs(across(b) - side) <= onPole;
                if (aOn != bOn) {
                    passed.push_back(at(side, along(aOn ? b : a)));
                    break;
                }
            }
        }
        passed.push_back(points[i]);
    }
    points = std::move(passed);
}

// A dropped loop that runs only along one line across a closed direction (coordinate 0 for u,
// 1 for v) and along poles uses an edge twice, going out on one side of it and back on the
// other, round the whole surface (a seam edge of a whole sphere, wherever the seam now lies);
// dropped, both runs take the same parameter and bound nothing. Such a loop becomes the
// rectangle it stands for: a whole period from that line, between its least and greatest other
// parameter. atPole tells whether a point lies on a pole.
template <typename AtPole>
void OpenSlit(std::vector<point>& points, int coordinate, double period, AtPole atPole) {
    if (period <= 0.0 || points.empty())
        return;
    const auto along = [coordinate](const point& p) { return coordinate == 0 ? p.x : p.y; };
    const auto across = [coordinate](const point& p) { return coordinate == 0 ? p.y : p.x; };
    double from = HUGE_VAL, to = -HUGE_VAL;
    double line = HUGE_VAL;
    for (const point& p : points) {
        from = std::min(from, across(p));
        to = std::max(to, across(p));
        if (atPole(p))
            continue;
        if (line == HUGE_VAL)
            line = along(p);
        const double off = SxIntoRange(along(p) - line, 0.0, period);
        if (std::min(off, period - off) > kOnLineShare * period)
            return;
    }
    if (line == HUGE_VAL || !(to > from))
        return;
    const auto at = [coordinate](double a, double b) {
        return coordinate == 0 ? point{a, b, 0.0} : point{b, a, 0.0};
    };
    points = {at(line, from), at(line + period, from), at(line + period, to), at(line, to)};
}

// Moves a closed dropped loop by whole periods of each closed direction (from umin and vmin) so
// that its middle lies in the parameter rectangle, as the other loops of its face: unwrapped
// from wherever it started, it may lie a period off them. The seams that it then crosses.
Seams IntoPeriod(std::vector<point>& points, double umin, double periodU, double vmin,
                 double periodV) {
    Seams crossed;
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double middleX = 0.5 * (x0 + x1);
    const double middleY = 0.5 * (y0 + y1);
    const double dx = SxIntoRange(middleX, umin, periodU) - middleX;
    const double dy = SxIntoRange(middleY, vmin, periodV) - middleY;
    for (point& p : points) {
        p.x += dx;
        p.y += dy;
    }
    crossed.u = periodU > 0.0 && (x0 + dx < umin || x1 + dx > umin + periodU);
    crossed.v = periodV > 0.0 && (y0 + dy < vmin || y1 + dy > vmin + periodV);
    return crossed;
}

// The part of the closed polygon on one side of the line y = at: below it when below is true.
std::vector<point> ClipAt(const std::vector<point>& points, double at, bool below) {
    std::vector<point> kept;
    const auto in = [&](const point& p) { return below ? p.y <= at : p.y >= at; };
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const point& a = points[j];
        const point& b = points[i];
        if (in(a) != in(b)) {
            const double t = (at - a.y) / (b.y - a.y);
            kept.push_back(point{a.x + t * (b.x - a.x), at, 0.0});
        }
        if (in(b))
            kept.push_back(b);
    }
    return kept;
}

// A closed path that crosses the seam of the second parameter where the first is the one whose
// copies a period apart the lines across meet (or where neither is): what lies beyond the seam
// is cut off and moved a period back, so that the lines across, which run between the ends of
// the second parameter, meet all of the loop.
void FoldAcrossSeam(std::vector<SxPath>& paths, double low, double high) {
    const double period = high - low;
    const std::size_t count = paths.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!paths[i].closed || paths[i].points.empty())
            continue;
        const auto [least, most] =
            std::minmax_element(paths[i].points.begin(), paths[i].points.end(),
                                [](const point& a, const point& b) { return a.y < b.y; });
        const bool over = most->y > high;
        if (!over && !(least->y < low))
            continue;
        const double seam = over ? high : low;
        std::vector<point> beyond = ClipAt(paths[i].points, seam, !over);
        paths[i].points = ClipAt(paths[i].points, seam, over);
        for (point& p : beyond)
            p.y += over ? -period : period;
        if (beyond.size() >= 3)
            paths.push_back(SxPath{std::move(beyond), true});
    }
}

// Whether a path that runs round (u and v exchanged when swapped) has the face on its left at the
// higher second parameter: running on in the first parameter, unless exchanging u and v or
// reversing the normal turns its left into its right.
bool LeftIsHigh(const SxPath& path, bool swapped, bool turned) {
    const bool forward = path.points.back().x > path.points.front().x;
    return (forward != swapped) != turned;
}

// The lowest second parameter of a path.
double Lowest(const SxPath& path) {
    return std::min_element(path.points.begin(), path.points.end(),
                            [](const point& a, const point& b) { return a.y < b.y; })
        ->y;
}

// Moves the paths by whole periods of the second parameter, closed across paths that run round
// the first, so that they lie in the period from the foot of the first band: the lowest second
// parameter of a path that runs round with the face above it. The sides of the paths then go in
// pairs up that period, each from a path with the face above to the next with the face below,
// the way the paths' senses have them, even where a path lies on the seam and was dropped on its
// far side. The foot, where the period starts (low where no path has the face above it).
double SeatBands(std::vector<SxPath>& paths, double period, bool swapped, bool turned, double low) {
    const auto foot = std::find_if(paths.begin(), paths.end(), [&](const SxPath& path) {
        return !path.closed && !path.points.empty() && LeftIsHigh(path, swapped, turned);
    });
    if (foot == paths.end())
        return low;
    low = Lowest(*foot);
    for (SxPath& path : paths) {
        if (path.points.empty())
            continue;
        const double shift = SxIntoRange(Lowest(path), low, period) - Lowest(path);
        for (point& p : path.points)
            p.y += shift;
    }
    return low;
}

// Twice the area the closed path encloses, positive when it runs counterclockwise.
double SignedArea(const std::vector<point>& points) {
    double twice = 0.0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        twice += (points[j].x - points[i].x) * (points[j].y + points[i].y);
    return twice;
}

// Whether the face, a trimmed surface on its own, lies outside every one of its loops on a
// surface closed both ways, as loops that keep the face on their left tell by running clockwise
// (counterclockwise when turned): the face is then the whole surface less the loops, though none
// was named its outer boundary.
bool HolesOnly(const CvNlibTrimmedSurface& face, const std::vector<SxPath>& paths, double periodU,
               double periodV, bool turned) {
    if (periodU <= 0.0 || periodV <= 0.0 || paths.empty() ||
        !face.AreTrimLoopsCorrectlyOriented() || face.AreTrimLoopsCorrectlyOrdered())
        return false;
    return std::all_of(paths.begin(), paths.end(), [turned](const SxPath& path) {
        return path.closed && path.points.size() >= 3 && (SignedArea(path.points) < 0.0) != turned;
    });
}

// The face's loops (and its natural boundary) as paths in parameter space.
long MakeRegion(const CvNlibTrimmedSurface& face, bool ownFace, stacks* ws, SxRegion& region,
                std::string& reason) {
    const CvStdVector<CvNlibTrimLoop*>& loops = face.GetTrimLoops();
    bool turned = false;
    const CvNlibSurface* surface = SxMeasuredSurface(face, turned);
    if (!surface)
        return Fail(reason, "the face has no surface");
    double& umin = region.umin;
    double& umax = region.umax;
    double& vmin = region.vmin;
    double& vmax = region.vmax;
    bool closedU = false, closedV = false;
    bool poles[4] = {false, false, false, false};
    if (region.surface.Set(*surface) != 1000 ||
        surface->GetParameterRange(umin, umax, vmin, vmax) != 1000 ||
        region.surface.IsClosed(closedU, closedV) != 1000 ||
        region.surface.FindPoles(1e-6 * (1.0 + std::fabs(umax - umin) + std::fabs(vmax - vmin)),
                                 poles) != 1000)
        return Fail(reason, "the surface's parameters cannot be had");
    const double periodU = region.periodU = closedU ? umax - umin : 0.0;
    const double periodV = region.periodV = closedV ? vmax - vmin : 0.0;
    bool roundU = false;
    bool roundV = false;
    Seams crossed;
    for (const CvNlibTrimLoop* loop : loops) {
        SxPath path;
        if (!loop || LoopPoints(*loop, *surface, region, ws, path.points, reason) != 1000)
            return 1001;
        // A loop across a seam jumps by a period there, in its parameter-space curve (from one
        // piece to the next) as in its dropped points: unwrapped, it runs on, and once round
        // the surface when its ends lie a period apart. A parameter-space curve that jumps
        // along a pole stays as it is, the polygon closing there; a dropped point at a pole has
        // any parameter along it, which CloseAtPole mends.
        const bool followed = loop->GetParameterSpaceLoop() != nullptr;
        if (!followed && face.AreTrimLoopsCorrectlyOriented()) {
            PassPolesOnFaceSide(path.points, 0, umin, umax, periodV, poles[0], poles[1], turned);
            PassPolesOnFaceSide(path.points, 1, vmin, vmax, periodU, poles[2], poles[3], turned);
        }
        const Seams seams = Unwrap(path.points, periodU, periodV,
                                   [&](const point& a, const point& b, int coordinate) {
                                       return followed && OnPole(a, coordinate, region, poles) &&
                                              OnPole(b, coordinate, region, poles);
                                   });
        // Only a parameter-space curve's jumps are sure to cross a seam: a dropped loop's may
        // be mended at a pole below, and its region stays as it was unless the loop runs round.
        crossed.u = crossed.u || (followed && seams.u);
        crossed.v = crossed.v || (followed && seams.v);
        if (!followed) {
            if (RunsRound(path.points, 0, periodU))
                CloseAtPole(path.points, 0, vmin, vmax, poles[2], poles[3]);
            if (RunsRound(path.points, 1, periodV))
                CloseAtPole(path.points, 1, umin, umax, poles[0], poles[1]);
            ThroughPoles(path.points, 0, umin, umax, vmax - vmin, poles[0], poles[1]);
            ThroughPoles(path.points, 1, vmin, vmax, umax - umin, poles[2], poles[3]);
            const auto atPole = [&](const point& p) {
                const double nearU = kPoleShare * (umax - umin);
                const double nearV = kPoleShare * (vmax - vmin);
                return (poles[0] && p.x - umin <= nearU) || (poles[1] && umax - p.x <= nearU) ||
                       (poles[2] && p.y - vmin <= nearV) || (poles[3] && vmax - p.y <= nearV);
            };
            // Inside a natural outer loop, such a loop is a slit in the whole surface and
            // bounds nothing of its own. A loop that runs round across its line (a circle round
            // the tube of a torus) goes along it once, not out and back: it is no slit.
            if (!face.IsOuterTrimLoopNatural()) {
                if (!RunsRound(path.points, 1, periodV))
                    OpenSlit(path.points, 0, periodU, atPole);
                if (!RunsRound(path.points, 0, periodU))
                    OpenSlit(path.points, 1, periodV, atPole);
            }
        }
        const bool u = RunsRound(path.points, 0, periodU);
        const bool v = RunsRound(path.points, 1, periodV);
        path.closed = !u && !v;
        if (!followed && path.closed) {
            const Seams across = IntoPeriod(path.points, umin, periodU, vmin, periodV);
            crossed.u = crossed.u || across.u;
            crossed.v = crossed.v || across.v;
        }
        roundU = roundU || u;
        roundV = roundV || v;
        region.paths.push_back(std::move(path));
    }
    if (roundU && roundV)
        return Fail(reason, "loops run round the surface both ways");
    // Loops that run round a surface closed across them too (a torus) part it into bands, and
    // which of them are the face only their senses tell: the face's side of each is on its left.
    // Wherever they were dropped, they bound the face without the surface's whole domain.
    const bool bands = face.AreTrimLoopsCorrectlyOriented() &&
                       (roundU ? periodV > 0.0 && !poles[2] && !poles[3]
                               : roundV && periodU > 0.0 && !poles[0] && !poles[1]);
    if (!bands && (face.IsOuterTrimLoopNatural() || loops.size() == 0 ||
                   (ownFace && HolesOnly(face, region.paths, periodU, periodV, turned))))
        region.paths.push_back(SxPath{
            {{umin, vmin, 0.0}, {umax, vmin, 0.0}, {umax, vmax, 0.0}, {umin, vmax, 0.0}}, true});
    // The strips lie across the direction in which loops run round, or else in which
    // parameter-space curves cross a seam: each line across then meets every loop in its copies a
    // period apart, so that a hole across the seam is cut out of the face on both sides of it.
    const bool periodicU = roundU || (!roundV && crossed.u);
    const bool periodicV = !periodicU && (roundV || crossed.v);
    region.swapped = periodicV;
    if (region.swapped) {
        for (SxPath& path : region.paths)
            for (point& p : path.points)
                std::swap(p.x, p.y);
    }
    region.period = periodicU ? periodU : periodicV ? periodV : 0.0;
    region.vLow = region.swapped ? umin : vmin;
    region.vHigh = region.swapped ? umax : vmax;
    const double periodAcross = region.swapped ? periodU : periodV;
    const double foldLow =
        bands ? SeatBands(region.paths, periodAcross, region.swapped, turned, region.vLow)
              : region.vLow;
    if (periodAcross > 0.0)
        FoldAcrossSeam(region.paths, foldLow, foldLow + periodAcross);
    region.lowPole = region.swapped ? poles[0] : poles[2];
    region.highPole = region.swapped ? poles[1] : poles[3];
    for (const SxPath& path : region.paths) {
        if (!path.closed) {
            region.leftIsHigh = LeftIsHigh(path, region.swapped, turned);
            break;
        }
    }
    return 1000;
}

} // namespace

const CvNlibSurface* SxMeasuredSurface(const CvNlibTrimmedSurface& face, bool& turned) {
    const CvStdVector<CvNlibTrimLoop*>& loops = face.GetTrimLoops();
    const bool modelSpaceOnly = std::none_of(loops.begin(), loops.end(), [](const auto* loop) {
        return loop && loop->GetParameterSpaceLoop();
    });
    return Measured(face.GetSurface(), modelSpaceOnly, turned);
}

long SxLoopCurvePieces(const CvNlibCurve& c, stacks* ws, CvStdVector<curve*>& pieces) {
    const long status = c.MakeNurbs(ws, CvNlibCurveNurbsExact, 1e-7, pieces);
    return status == 1000 ? pieces.IsOkay() : status;
}

long SxMeasureFace(const CvNlibTrimmedSurface& face, SxFaceArea& measure, std::string& reason,
                   bool ownFace) {
    measure = SxFaceArea();
    // An unbounded surface has no parameter rectangle: a copy bounded by its loops has.
    CvNlibTrimmedSurface* bounded = nullptr;
    if (face.IsSurfaceInfinite() &&
        (face.MakeCopy(bounded) != 1000 || bounded->BindInfiniteSurface() != 1000)) {
        delete bounded;
        return Fail(reason, "the unbounded surface cannot be bounded by the loops");
    }
    const std::unique_ptr<CvNlibTrimmedSurface> owner(bounded);
    CvNlibStack workspace;
    SxRegion region;
    if (MakeRegion(bounded ? *bounded : face, ownFace, workspace(), region, reason) != 1000)
        return 1001;
    double low = 0.0, high = 0.0, vMin = 0.0, vMax = 0.0;
    bool first = true;
    for (const SxPath& path : region.paths) {
        for (const point& p : path.points) {
            low = first ? p.x : std::min(low, p.x);
            high = first ? p.x : std::max(high, p.x);
            vMin = first ? p.y : std::min(vMin, p.y);
            vMax = first ? p.y : std::max(vMax, p.y);
            first = false;
        }
    }
    // Loops that run round span a period; copies of closed ones a period apart must not meet.
    const bool runsRound = std::any_of(region.paths.begin(), region.paths.end(),
                                       [](const SxPath& path) { return !path.closed; });
    if (region.period > 0.0)
        high = runsRound ? low + region.period : std::min(high, low + region.period);
    if (region.lowPole)
        vMin = std::min(vMin, region.vLow);
    if (region.highPole)
        vMax = std::max(vMax, region.vHigh);
    if (first || !(high > low) || !(vMax > vMin))
        return Fail(reason, "the loops bound no region");
    return SxIntegrateRegion(region, low, high, measure, reason);
}
