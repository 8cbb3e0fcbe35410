#include "SxFaceArea.h"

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

// Points taken in each knot span of a loop's curve.
constexpr int kSamplesPerSpan = 128;
// The strips first taken across the region; each is then halved until its halves agree with it
// within its share of this part of the area, down to the deepest level and while a face has no
// more than the most strips. The pieces into which the lines across cut the whole extent.
constexpr int kFirstStrips = 16;
constexpr int kDeepest = 24;
constexpr int kMostStrips = 4096;
constexpr double kSettled = 1e-6;
constexpr int kPiecesAcross = 16;
// The share of the region's width below which breaks are not told apart.
constexpr double kBreakGap = 1.0 / 256.0;
// Two-point Gauss rule across the strips, three-point rule along them (on [-1, 1]).
constexpr double kGauss2 = 0.5773502691896257;
constexpr double kGauss3 = 0.7745966692414834;
constexpr double kGauss3Weights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
// A loop whose ends lie this share of a period apart (or less) from a whole period runs round.
constexpr double kWrapShare = 1e-3;
// A dropped point this share of the parameter range (or less) from a collapsed side is at a pole.
constexpr double kPoleShare = 0.01;
// A point of a parameter-space curve this share of the parameter range (or less) from a collapsed
// side lies on the pole.
constexpr double kOnPoleShare = 1e-6;
// Newton steps that take a point dropped onto a surface to the nearest one.
constexpr int kRefineSteps = 8;
// How far off the surface a point found by Newton steps may be in any case.
constexpr double kOnSurface = 1e-9;
// The share of a loop's size that a point found by Newton steps is never as far off as.
constexpr double kStray = 1e-3;
// A Newton step whose system is this near singular (relative to its diagonal) is at a pole.
constexpr double kSingular = 1e-12;
// The step of the central differences where a surface gives no derivatives.
constexpr double kDifferenceStep = 1e-6;
// The grid of a surface's points among which the nearest to a point is sought where the surface
// has no search of its own: so many steps each way.
constexpr int kSearchGrid = 32;

// A loop in parameter space (x = u, y = v). A closed path joins its last point to its first; an
// open one runs once round a closed surface and is taken as repeated every period.
struct Path {
    std::vector<point> points;
    bool closed = true;
};

// The region to integrate: its paths, with u and v exchanged when the loops run round in v, so
// that strips always lie across the direction in which loops run round.
struct Region {
    const CvNlibSurface* surface = nullptr;
    // The surface's own parameter rectangle, and the periods of its closed directions (else 0).
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    double periodU = 0.0, periodV = 0.0;
    std::vector<Path> paths;
    bool swapped = false;
    // The period of the (swapped) first parameter when loops run round in it or cross its seam,
    // else 0.
    double period = 0.0;
    // The (swapped) second parameter's range, and which of its ends collapse to a pole.
    double vLow = 0.0;
    double vHigh = 0.0;
    bool lowPole = false;
    bool highPole = false;
    // Between two poles, a loop that runs round bounds the side on its left: whether that is the
    // high side.
    bool leftIsHigh = false;
    // The NLib record of a NURBS surface, checked once, so that each point of the integral is
    // found without checking it again; null for other kinds.
    const ::surface* nurbs = nullptr;
};

long Fail(std::string& reason, const char* why) {
    reason = why;
    return 1001;
}

// Appends points along c: kSamplesPerSpan per knot span of its NURBS form, and the end.
long AppendCurvePoints(const CvNlibCurve& c, stacks* ws, std::vector<point>& points) {
    CvStdVector<curve*> pieces;
    long status = c.MakeNurbs(ws, CvNlibCurveNurbsExact, 1e-7, pieces);
    if (status == 1000)
        status = pieces.IsOkay();
    for (unsigned i = 0; status == 1000 && i < pieces.size(); ++i) {
        curve* piece = pieces[i];
        short degree = 0;
        long lastKnot = 0;
        double* knots = nullptr;
        if (U_curdeg(piece, &degree) != 0 || U_curknp(piece, &lastKnot, &knots) != 0)
            return 1001;
        for (long k = degree; k < lastKnot - degree; ++k) {
            const double a = knots[k];
            const double b = knots[k + 1];
            for (int s = 0; b > a && s < kSamplesPerSpan; ++s) {
                point p{};
                if (N_curevn(piece, a + (b - a) * s / kSamplesPerSpan, 2, &p) != 0)
                    return 1001;
                points.push_back(p);
            }
        }
        point end{};
        if (N_curevn(piece, knots[lastKnot - degree], 1, &end) != 0)
            return 1001;
        points.push_back(end);
    }
    return status;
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

// t moved by whole periods into [low, low + period] (unchanged without a period).
double IntoRange(double t, double low, double period) {
    return period > 0.0 ? t - period * std::floor((t - low) / period) : t;
}

// The point of s at (u, v) and its first derivatives, by central differences where the kind
// gives none.
long SurfacePoint(const CvNlibSurface& s, double u, double v, point& p, point& du, point& dv) {
    long status = s.Evaluate(u, v, p);
    if (status != 1000)
        return status;
    if (s.CanEvaluateDeriv()) {
        point duv{};
        return s.EvaluateDeriv(u, v, du, dv, duv);
    }
    const double h = kDifferenceStep;
    point pu[2]{}, pv[2]{};
    for (int side = 0; side < 2 && status == 1000; ++side) {
        const double sign = side == 0 ? -1.0 : 1.0;
        status = s.Evaluate(u + sign * h, v, pu[side]);
        if (status == 1000)
            status = s.Evaluate(u, v + sign * h, pv[side]);
    }
    du = {(pu[1].x - pu[0].x) / (2 * h), (pu[1].y - pu[0].y) / (2 * h),
          (pu[1].z - pu[0].z) / (2 * h)};
    dv = {(pv[1].x - pv[0].x) / (2 * h), (pv[1].y - pv[0].y) / (2 * h),
          (pv[1].z - pv[0].z) / (2 * h)};
    return status;
}

// Moves uv by Gauss-Newton steps to the parameters of the point of surface nearest p; the
// distance left, or infinity where the surface cannot be evaluated there. A parameter of a
// closed direction (period not 0) is kept in range by whole periods, any other one is held there.
double RefineDrop(const CvNlibSurface& surface, const point& p, double periodU, double periodV,
                  point& uv) {
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    surface.GetParameterRange(umin, umax, vmin, vmax);
    const auto keep = [](double t, double low, double high, double period) {
        return period > 0.0 ? IntoRange(t, low, period) : std::clamp(t, low, high);
    };
    uv.x = keep(uv.x, umin, umax, periodU);
    uv.y = keep(uv.y, vmin, vmax, periodV);
    point at{};
    for (int step = 0; step < kRefineSteps; ++step) {
        point du{}, dv{};
        if (SurfacePoint(surface, uv.x, uv.y, at, du, dv) != 1000)
            break;
        const point r{at.x - p.x, at.y - p.y, at.z - p.z};
        const double a = Dot(du, du), b = Dot(du, dv), c = Dot(dv, dv);
        const double det = a * c - b * b;
        const double ru = Dot(du, r), rv = Dot(dv, r);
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
    }
    if (surface.Evaluate(uv.x, uv.y, at) != 1000)
        return HUGE_VAL;
    const point r{at.x - p.x, at.y - p.y, at.z - p.z};
    return std::sqrt(Dot(r, r));
}

// The parameters of a point of surface near p: the surface's own search where it has one, else
// the nearest of a grid of its points (grid[0] the parameters, grid[1] the points, made on the
// first call).
long Search(const CvNlibSurface& surface, const point& p, std::vector<point> (&grid)[2],
            point& uv) {
    if (surface.CanDropPoint())
        return surface.DropPoint(p, uv.x, uv.y);
    if (grid[0].empty()) {
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        long status = surface.GetParameterRange(umin, umax, vmin, vmax);
        for (int i = 0; status == 1000 && i <= kSearchGrid; ++i) {
            for (int j = 0; status == 1000 && j <= kSearchGrid; ++j) {
                const point at{umin + (umax - umin) * i / kSearchGrid,
                               vmin + (vmax - vmin) * j / kSearchGrid, 0.0};
                point q{};
                status = surface.Evaluate(at.x, at.y, q);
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
long LoopPoints(const CvNlibTrimLoop& loop, const CvNlibSurface& surface, double periodU,
                double periodV, stacks* ws, std::vector<point>& points, std::string& reason) {
    if (const CvNlibCurve* uv = loop.GetParameterSpaceLoop()) {
        if (AppendCurvePoints(*uv, ws, points) != 1000)
            return Fail(reason, "a parameter-space curve cannot be followed");
        return 1000;
    }
    const CvNlibCurve* xyz = loop.GetModelSpaceLoop();
    if (!xyz || !surface.CanEvaluate())
        return Fail(reason, "a loop has neither curve that can be followed on the surface");
    if (AppendCurvePoints(*xyz, ws, points) != 1000)
        return Fail(reason, "a model-space curve cannot be followed");
    // From the last point's parameters Newton steps find the next point as long as they stay as
    // close to it as the curve keeps to the surface, and never as far as a share of the loop's
    // size; elsewhere the surface's search is asked too (it may stop at a point far off) and the
    // nearer of the two is kept.
    std::vector<point> grid[2];
    minmaxbox box{};
    if (xyz->GetMinMaxBox(box) != 1000)
        return Fail(reason, "a model-space curve has no box");
    const double stray = kStray * std::sqrt((box.xmax - box.xmin) * (box.xmax - box.xmin) +
                                            (box.ymax - box.ymin) * (box.ymax - box.ymin) +
                                            (box.zmax - box.zmin) * (box.zmax - box.zmin));
    point previous{};
    double offset = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        point along = previous;
        double distance =
            i > 0 ? RefineDrop(surface, points[i], periodU, periodV, along) : HUGE_VAL;
        if (distance > 2.0 * offset + kOnSurface || distance > stray) {
            point uv{};
            if (Search(surface, points[i], grid, uv) != 1000)
                return Fail(reason, "a model-space curve cannot be dropped onto the surface");
            if (const double dropped = RefineDrop(surface, points[i], periodU, periodV, uv);
                dropped < distance) {
                along = uv;
                distance = dropped;
            }
        }
        offset = distance;
        points[i] = previous = along;
    }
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
bool OnPole(const point& p, int coordinate, const Region& region, const bool (&poles)[4]) {
    const double low = coordinate == 0 ? region.vmin : region.umin;
    const double high = coordinate == 0 ? region.vmax : region.umax;
    const double across = coordinate == 0 ? p.y : p.x;
    const double near = kOnPoleShare * (high - low);
    const bool* sides = coordinate == 0 ? poles + 2 : poles;
    return (sides[0] && std::fabs(across - low) <= near) ||
           (sides[1] && std::fabs(high - across) <= near);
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

// The face's loops (and its natural boundary) as paths in parameter space.
long MakeRegion(const CvNlibTrimmedSurface& face, stacks* ws, Region& region, std::string& reason) {
    const CvStdVector<CvNlibTrimLoop*>& loops = face.GetTrimLoops();
    const bool modelSpaceOnly = std::none_of(loops.begin(), loops.end(), [](const auto* loop) {
        return loop && loop->GetParameterSpaceLoop();
    });
    bool turned = false;
    const CvNlibSurface* surface = Measured(face.GetSurface(), modelSpaceOnly, turned);
    if (!surface)
        return Fail(reason, "the face has no surface");
    region.surface = surface;
    if (surface->GetMinorType() == CvNlibSurfaceMinorNurbs) {
        const ::surface* record = static_cast<const CvNlibSURFACE*>(surface)->GetSurface();
        region.nurbs = record && nlib_check_surface(record) == 0 ? record : nullptr;
    }
    double& umin = region.umin;
    double& umax = region.umax;
    double& vmin = region.vmin;
    double& vmax = region.vmax;
    bool closedU = false, closedV = false;
    bool poles[4] = {false, false, false, false};
    if (surface->GetParameterRange(umin, umax, vmin, vmax) != 1000 ||
        surface->IsClosed(closedU, closedV) != 1000 ||
        surface->FindSingularities(1e-6 * (1.0 + std::fabs(umax - umin) + std::fabs(vmax - vmin)),
                                   poles[0], poles[1], poles[2], poles[3]) != 1000)
        return Fail(reason, "the surface's parameters cannot be had");
    const double periodU = region.periodU = closedU ? umax - umin : 0.0;
    const double periodV = region.periodV = closedV ? vmax - vmin : 0.0;
    bool roundU = false;
    bool roundV = false;
    Seams crossed;
    for (const CvNlibTrimLoop* loop : loops) {
        Path path;
        if (!loop || LoopPoints(*loop, *surface, periodU, periodV, ws, path.points, reason) != 1000)
            return 1001;
        // A loop across a seam jumps by a period there, in its parameter-space curve (from one
        // piece to the next) as in its dropped points: unwrapped, it runs on, and once round
        // the surface when its ends lie a period apart. A parameter-space curve that jumps
        // along a pole stays as it is, the polygon closing there; a dropped point at a pole has
        // any parameter along it, which CloseAtPole mends.
        const bool followed = loop->GetParameterSpaceLoop() != nullptr;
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
        }
        const bool u = RunsRound(path.points, 0, periodU);
        const bool v = RunsRound(path.points, 1, periodV);
        path.closed = !u && !v;
        roundU = roundU || u;
        roundV = roundV || v;
        region.paths.push_back(std::move(path));
    }
    if (roundU && roundV)
        return Fail(reason, "loops run round the surface both ways");
    if (face.IsOuterTrimLoopNatural() || loops.size() == 0)
        region.paths.push_back(Path{
            {{umin, vmin, 0.0}, {umax, vmin, 0.0}, {umax, vmax, 0.0}, {umin, vmax, 0.0}}, true});
    // The strips lie across the direction in which loops run round, or else in which
    // parameter-space curves cross a seam: each line across then meets every loop in its copies a
    // period apart, so that a hole across the seam is cut out of the face on both sides of it.
    const bool periodicU = roundU || (!roundV && crossed.u);
    const bool periodicV = !periodicU && (roundV || crossed.v);
    region.swapped = periodicV;
    if (region.swapped) {
        for (Path& path : region.paths)
            for (point& p : path.points)
                std::swap(p.x, p.y);
    }
    region.period = periodicU ? periodU : periodicV ? periodV : 0.0;
    region.vLow = region.swapped ? umin : vmin;
    region.vHigh = region.swapped ? umax : vmax;
    region.lowPole = region.swapped ? poles[0] : poles[2];
    region.highPole = region.swapped ? poles[1] : poles[3];
    // Exchanging u and v, like reversing the normal, turns left into right.
    for (const Path& path : region.paths) {
        if (!path.closed) {
            const bool forward = path.points.back().x > path.points.front().x;
            region.leftIsHigh = (forward != region.swapped) != turned;
            break;
        }
    }
    return 1000;
}

// The second parameters, in order, where the line at first parameter c crosses the region's
// boundary, pairs of them bounding the region; false when they cannot be paired.
bool Crossings(const Region& region, double c, std::vector<double>& out) {
    out.clear();
    const int shifts = region.period > 0.0 ? 2 : 0;
    for (const Path& path : region.paths) {
        const std::size_t n = path.points.size();
        const std::size_t edges = path.closed ? n : n - 1;
        for (int k = -shifts; k <= shifts; ++k) {
            const double x = c - k * region.period;
            for (std::size_t i = 0; n > 1 && i < edges; ++i) {
                const point& p = path.points[i];
                const point& q = path.points[(i + 1) % n];
                if ((p.x <= x && x < q.x) || (q.x <= x && x < p.x))
                    out.push_back(p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x));
            }
        }
    }
    if (out.size() % 2 == 1) {
        // A loop round a pole meets the collapsed side there.
        if (!region.lowPole && !region.highPole)
            return false;
        const bool high = region.lowPole && region.highPole ? region.leftIsHigh : region.highPole;
        out.push_back(high ? region.vHigh : region.vLow);
    }
    std::sort(out.begin(), out.end());
    return true;
}

// The area element and the point at (a, b) of the region's (possibly swapped) parameters; a
// loop may cross the seam of a closed surface, so a closed direction's parameter is taken round.
long AreaElement(const Region& region, double a, double b, double& element, point& p) {
    const double u = IntoRange(region.swapped ? b : a, region.umin, region.periodU);
    const double v = IntoRange(region.swapped ? a : b, region.vmin, region.periodV);
    const CvNlibSurface& s = *region.surface;
    point du{}, dv{};
    long status = 1000;
    if (region.nurbs) {
        // As the surface's own evaluation, a point that a loop puts just outside the parameter
        // rectangle is taken on its side. ders: S, Sv, Su, Suv.
        const double nu = std::clamp(u, region.umin, region.umax);
        const double nv = std::clamp(v, region.vmin, region.vmax);
        point ders[4];
        if (nlib_checked_surder(region.nurbs, nu, nv, nu < region.umax ? 2 : 1,
                                nv < region.vmax ? 2 : 1, 1, 1, ders) != 0)
            return 1001;
        p = ders[0];
        dv = ders[1];
        du = ders[2];
    } else {
        status = SurfacePoint(s, u, v, p, du, dv);
    }
    const point n{du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x};
    element = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return status;
}

// The first parameters in [low, high] where the length of the line across the region may
// change abruptly: where a path turns back in the first parameter or runs across it.
std::vector<double> Breaks(const Region& region, double low, double high) {
    std::vector<double> breaks;
    for (const Path& path : region.paths) {
        const std::size_t n = path.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!path.closed && (i == 0 || i + 1 == n))
                continue;
            const double x = path.points[i].x;
            const double before = x - path.points[(i + n - 1) % n].x;
            const double after = path.points[(i + 1) % n].x - x;
            if (before * after <= 0.0)
                breaks.push_back(IntoRange(x, low, region.period));
        }
    }
    std::sort(breaks.begin(), breaks.end());
    // Breaks closer than the gap (a polygon that wavers) make no strip of their own.
    std::vector<double> kept;
    for (const double x : breaks) {
        if (x > low && x < high && (kept.empty() || x - kept.back() > kBreakGap * (high - low)))
            kept.push_back(x);
    }
    return kept;
}

// The area and its first moments (x, y, z) of a part of the region.
struct Moments {
    double area = 0.0;
    point moment{};
    Moments& operator+=(const Moments& other) {
        area += other.area;
        moment = {moment.x + other.moment.x, moment.y + other.moment.y, moment.z + other.moment.z};
        return *this;
    }
    Moments Scaled(double w) const {
        return {w * area, {w * moment.x, w * moment.y, w * moment.z}};
    }
};

// The integrals along the line at first parameter a over the region's part of it: each interval
// in pieces (kPiecesAcross over the whole extent) by the three-point Gauss rule.
long AlongLine(const Region& region, double a, double vExtent, std::vector<double>& cuts,
               Moments& line, std::string& reason) {
    line = Moments();
    if (!Crossings(region, a, cuts))
        return Fail(reason, "the loops do not bound a region");
    for (std::size_t j = 0; j + 1 < cuts.size(); j += 2) {
        const double length = cuts[j + 1] - cuts[j];
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(kPiecesAcross * length / vExtent)));
        const double step = length / pieces;
        for (int k = 0; k < pieces; ++k) {
            for (int m = 0; m < 3; ++m) {
                const double b = cuts[j] + step * (k + 0.5 + 0.5 * kGauss3 * (m - 1));
                double element = 0.0;
                point p{};
                if (AreaElement(region, a, b, element, p) != 1000)
                    return Fail(reason, "the surface cannot be evaluated inside the loops");
                const double w = 0.5 * step * kGauss3Weights[m] * element;
                line += Moments{w, {w * p.x, w * p.y, w * p.z}};
            }
        }
    }
    return 1000;
}

// The two-point Gauss rule over [a, b] of the first parameter.
long Strip(const Region& region, double a, double b, double vExtent, std::vector<double>& cuts,
           Moments& strip, std::string& reason) {
    strip = Moments();
    for (const double g : {-kGauss2, kGauss2}) {
        Moments line;
        if (AlongLine(region, a + (b - a) * (0.5 + 0.5 * g), vExtent, cuts, line, reason) != 1000)
            return 1001;
        strip += line.Scaled(0.5 * (b - a));
    }
    return 1000;
}

// The strip [a, b] (whose rule gave whole) halved until the halves agree with the whole within
// tolerance, a share of it by width; total receives the halves.
long Refine(const Region& region, double a, double b, const Moments& whole, double tolerance,
            double vExtent, int depth, std::vector<double>& cuts, int& budget, Moments& total,
            std::string& reason) {
    const double middle = 0.5 * (a + b);
    Moments left, right;
    if (Strip(region, a, middle, vExtent, cuts, left, reason) != 1000 ||
        Strip(region, middle, b, vExtent, cuts, right, reason) != 1000)
        return 1001;
    budget -= 2;
    if (depth >= kDeepest || budget <= 0 ||
        std::fabs(left.area + right.area - whole.area) <= tolerance) {
        total += left;
        total += right;
        return 1000;
    }
    if (Refine(region, a, middle, left, 0.5 * tolerance, vExtent, depth + 1, cuts, budget, total,
               reason) != 1000)
        return 1001;
    return Refine(region, middle, b, right, 0.5 * tolerance, vExtent, depth + 1, cuts, budget,
                  total, reason);
}

// The area and centre: the strips between the sides (kFirstStrips across [low, high], and the
// breaks), each refined until it settles.
long Integrate(const Region& region, double low, double high, double vExtent,
               const std::vector<double>& breaks, SxFaceArea& measure, std::string& reason) {
    std::vector<double> sides(breaks);
    for (int i = 0; i <= kFirstStrips; ++i)
        sides.push_back(i < kFirstStrips ? low + (high - low) * i / kFirstStrips : high);
    std::sort(sides.begin(), sides.end());
    std::vector<double> cuts;
    std::vector<Moments> strips(sides.size() - 1);
    double estimate = 0.0;
    for (std::size_t i = 0; i + 1 < sides.size(); ++i) {
        if (Strip(region, sides[i], sides[i + 1], vExtent, cuts, strips[i], reason) != 1000)
            return 1001;
        estimate += std::fabs(strips[i].area);
    }
    Moments total;
    int budget = kMostStrips;
    for (std::size_t i = 0; i + 1 < sides.size(); ++i) {
        const double share = (sides[i + 1] - sides[i]) / (high - low);
        if (sides[i + 1] > sides[i] &&
            Refine(region, sides[i], sides[i + 1], strips[i], kSettled * estimate * share, vExtent,
                   0, cuts, budget, total, reason) != 1000)
            return 1001;
    }
    measure.area = total.area;
    measure.centre = total.area > 0.0
                         ? point{total.moment.x / total.area, total.moment.y / total.area,
                                 total.moment.z / total.area}
                         : point{};
    return 1000;
}

} // namespace

long SxMeasureFace(const CvNlibTrimmedSurface& face, SxFaceArea& measure, std::string& reason) {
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
    Region region;
    if (MakeRegion(bounded ? *bounded : face, workspace(), region, reason) != 1000)
        return 1001;
    double low = 0.0, high = 0.0, vMin = 0.0, vMax = 0.0;
    bool first = true;
    for (const Path& path : region.paths) {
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
                                       [](const Path& path) { return !path.closed; });
    if (region.period > 0.0)
        high = runsRound ? low + region.period : std::min(high, low + region.period);
    if (region.lowPole)
        vMin = std::min(vMin, region.vLow);
    if (region.highPole)
        vMax = std::max(vMax, region.vHigh);
    if (first || !(high > low) || !(vMax > vMin))
        return Fail(reason, "the loops bound no region");
    return Integrate(region, low, high, vMax - vMin, Breaks(region, low, high), measure, reason);
}
