#include "CvNlibCollectionLoopPaths.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibSurfaceWrappers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A sphere or a torus as loops are followed in its parameters: u closes on itself, so that a loop
// that runs round the surface runs round in u (on a torus that keeps both sheets apart, v closes
// too, and loops that run round in v are taken with u and v exchanged; on one whose tube crosses
// the axis, v ends at the two points on the axis).
struct LoopSideFrame {
    const CvNlibSurface* surface = nullptr;
    // The face's normal is the other way round from the parameters' (a reversed surface).
    bool turned = false;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    double period[2] = {0.0, 0.0};
    // Which sides of the parameter rectangle collapse to a pole: umin, umax, vmin, vmax.
    bool poles[4] = {false, false, false, false};

    // Both ends of v collapse to poles: a loop that runs round in u parts the surface in two,
    // each side holding a pole.
    bool BetweenPoles() const { return poles[2] && poles[3]; }

    // Exchanges the parameters, which turns the loops' left into their right.
    void Exchange() {
        std::swap(range[0], range[2]);
        std::swap(range[1], range[3]);
        std::swap(period[0], period[1]);
        std::swap(poles[0], poles[2]);
        std::swap(poles[1], poles[3]);
        turned = !turned;
    }
};

// Points nearer a pole than this share of the range across it have no meaningful position
// along it.
constexpr double kNearPoleShare = 1e-3;
// A step of the first parameter this share of the period from half a period is taken for one
// over a pole.
constexpr double kHalfPeriodShare = 1e-3;
// The point taken on the face's side of a loop lies this share of a loop segment's length to
// its left, and no farther than this share of the parameter ranges.
constexpr double kSideStepShare = 0.01;
constexpr double kSideStepLength = 1e-4;
// An edge of a surface's parameter rectangle shorter than this is a pole.
constexpr double kCollapsedEdge = 1e-6;
constexpr double kTwoPi = 6.283185307179586;
// Samples per curve when a loop is followed for seam crossings: enough that a loop passing close
// to a pole, where its first parameter turns fast, takes no step of half a period.
constexpr int kClearSamples = 64;

double Wrapped(double value, double low, double period) {
    return period > 0.0 ? low + (value - low) - period * std::floor((value - low) / period) : value;
}

// The frame of the surface inside wrapped's wrappers, or false for a surface other than a
// sphere, a torus, or another surface closed like one of them.
bool MakeLoopSideFrame(const CvNlibSurface* wrapped, LoopSideFrame& frame) {
    const CvNlibSurface* surface = UnwrapSurface(wrapped, frame.turned);
    if (!surface)
        return false;
    frame.surface = surface;
    double* r = frame.range;
    if (surface->GetParameterRange(r[0], r[1], r[2], r[3]) != 1000)
        return false;
    if (surface->GetMinorType() == CvNlibSurfaceMinorSphere) {
        frame.poles[2] = frame.poles[3] = true;
    } else if (surface->GetMinorType() != CvNlibSurfaceMinorTorus) {
        // Another surface closed like a sphere (its NURBS form: closed in u, both ends of v
        // collapsed to poles) or like a torus (closed both ways, no pole).
        bool closedU = false;
        bool closedV = false;
        bool* pole = frame.poles;
        if (!surface->CanDropPoint() || surface->IsClosed(closedU, closedV) != 1000 || !closedU ||
            surface->FindSingularities(kCollapsedEdge, pole[0], pole[1], pole[2], pole[3]) !=
                1000 ||
            pole[0] || pole[1])
            return false;
        const bool likeSphere = !closedV && pole[2] && pole[3];
        const bool likeTorus = closedV && !pole[2] && !pole[3];
        if (!likeSphere && !likeTorus)
            return false;
        if (likeTorus)
            frame.period[1] = r[3] - r[2];
    } else if (static_cast<const CvNlibTorus*>(surface)->IsDegenerate()) {
        // One sheet of a tube that crosses the axis (the lemon or the apple) runs from one point
        // on the axis to the other, like a sphere.
        frame.poles[2] = frame.poles[3] = true;
    } else {
        frame.period[1] = r[3] - r[2];
    }
    frame.period[0] = r[1] - r[0];
    return true;
}

// The parameters of p; false where p lies at a pole.
long DropIntoFrame(const LoopSideFrame& frame, const point& p, point& uv, bool& kept) {
    const CvNlibSurface* s = frame.surface;
    double u = 0.0;
    double v = 0.0;
    const bool torus = s->GetMinorType() == CvNlibSurfaceMinorTorus;
    const long status =
        torus ? static_cast<const CvNlibTorus*>(s)->ProjectToTorus(p, u, v) : s->DropPoint(p, u, v);
    if (status != 1000)
        return status;
    const double* r = frame.range;
    u = Wrapped(u, r[0], frame.period[0]);
    // The torus gives v as an angle of the tube circle, of which a sheet of a tube that crosses
    // the axis keeps only a part.
    v = Wrapped(v, r[2], torus ? kTwoPi : frame.period[1]);
    const double nearU = kNearPoleShare * (r[1] - r[0]);
    const double nearV = kNearPoleShare * (r[3] - r[2]);
    const bool(&pole)[4] = frame.poles;
    kept = !((pole[0] && u - r[0] < nearU) || (pole[1] && r[1] - u < nearU) ||
             (pole[2] && v - r[2] < nearV) || (pole[3] && r[3] - v < nearV));
    uv = point{u, v, 0.0};
    return 1000;
}

// Whether a step of the first parameter by step between two points of a loop passes over a pole:
// on a surface with poles, half a period (two points on opposite meridians).
bool AcrossPole(const LoopSideFrame& frame, double step, double period) {
    const bool(&p)[4] = frame.poles;
    const double off = std::remainder(step, period);
    return (p[0] || p[1] || p[2] || p[3]) &&
           std::fabs(std::fabs(off) - 0.5 * period) < kHalfPeriodShare * period;
}

// Appends the loop's points, each within half a period of the one before; followed is false when
// the loop cannot be told a side in them: it leaves the range of a second parameter that does not
// close, or has too few points off the poles.
long FollowLoop(const LoopSideFrame& frame, const CvNlibCurve* loop, LoopPaths& paths,
                bool& followed) {
    followed = false;
    CvStdVector<point> samples;
    long status = SampleCurve(loop, samples);
    if (status != 1000)
        return status == 1002 ? status : 1000;
    const double periodU = frame.period[0];
    const double periodV = frame.period[1];
    const double low = frame.range[2];
    const double high = frame.range[3];
    const double margin = kNearPoleShare * (high - low);
    CvStdVector<point>& path = paths.points;
    const unsigned begin = path.size();
    // A loop that passes a pole goes along it there, from any position to any other: it is
    // taken the short way, within the period, not across the seam.
    bool atPole = false;
    for (const point& p : samples) {
        point uv{};
        bool kept = false;
        if ((status = DropIntoFrame(frame, p, uv, kept)) != 1000)
            return status == 1002 ? status : 1000;
        atPole = atPole || !kept;
        if (!kept)
            continue;
        if (path.size() > begin && !std::exchange(atPole, false)) {
            const point& before = path[path.size() - 1];
            const double lowU = frame.range[0];
            if (periodU > 0.0 && AcrossPole(frame, uv.x - before.x, periodU))
                uv.x += periodU * std::floor((before.x - lowU) / periodU);
            else if (periodU > 0.0)
                uv.x -= periodU * std::round((uv.x - before.x) / periodU);
            if (periodV > 0.0)
                uv.y -= periodV * std::round((uv.y - before.y) / periodV);
        }
        if (periodV <= 0.0 && (uv.y < low - margin || uv.y > high + margin))
            return 1000;
        path.push_back(uv);
        if ((status = path.IsOkay()) != 1000)
            return status;
    }
    const unsigned end = path.size();
    paths.ends.push_back(end);
    if ((status = paths.ends.IsOkay()) != 1000)
        return status;
    followed = end - begin >= 3;
    return 1000;
}

// Whether the face's side of a loop that runs round in the first parameter lies towards the
// second parameter's upper end: the loop's left in the parameters, its right when the face's
// normal is turned against them.
bool FaceSideIsHigh(const LoopPaths& paths, unsigned loop, bool turned) {
    const bool forward = paths.points[paths.ends[loop] - 1].x > paths.points[paths.Begin(loop)].x;
    return forward != turned;
}

// Whether at lies inside the loops first to last - 1 by the even-odd rule along the line of
// constant first parameter below it. A loop that runs round in the first parameter is taken with
// its copies a period along, and so is every loop, as it may have been followed from beyond the
// seam; where the second parameter closes too, with its copies a period along that, the same
// number on either side, so that loops followed from either side of its seam count alike.
//
// Counted from below, loops that run round close at the upper end of the second parameter.
// Between two poles, where an odd number of them bound a region with either pole, they close at
// the pole on the face's side of the first of them, as a reader of the face does (and a loop
// that runs round alone bounds the face's side of it).
bool InsideOf(const LoopSideFrame& frame, const LoopPaths& paths, unsigned first, unsigned last,
              const point& at) {
    const double period = frame.period[0];
    const double periodV = frame.period[1];
    const int shifts = period > 0.0 ? 2 : 0;
    const int shiftsV = periodV > 0.0 ? 2 : 0;
    bool inside = false;
    unsigned roundLoops = 0;
    bool closeLow = false;
    for (unsigned loop = first; loop < last; ++loop) {
        const unsigned begin = paths.Begin(loop);
        const unsigned n = paths.ends[loop] - begin;
        const point* path = paths.points.begin() + begin;
        const bool round = paths.RunsRound(loop, period);
        if (round && roundLoops++ == 0)
            closeLow = !FaceSideIsHigh(paths, loop, frame.turned);
        const unsigned edges = round ? n - 1 : n;
        for (int shift = -shifts; shift <= shifts; ++shift) {
            const double x = at.x - shift * period;
            for (int shiftV = -shiftsV; shiftV <= shiftsV; ++shiftV) {
                const double y = at.y - shiftV * periodV;
                for (unsigned i = 0; i < edges; ++i) {
                    const point& p = path[i];
                    const point& q = path[(i + 1) % n];
                    if (((p.x <= x && x < q.x) || (q.x <= x && x < p.x)) &&
                        p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x) < y)
                        inside = !inside;
                }
            }
        }
    }
    return frame.BetweenPoles() && roundLoops % 2 == 1 && closeLow ? !inside : inside;
}

// A point just on the face's side of a loop, near the middle of its longest segment: to its left,
// or to its right when the face's normal is turned against the parameters. The step is measured
// with each parameter scaled to its range, which the two may have of very different sizes.
point FaceSidePoint(const LoopPaths& paths, unsigned loop, const double (&scale)[2], bool turned) {
    const point* path = paths.points.begin() + paths.Begin(loop);
    const unsigned n = paths.ends[loop] - paths.Begin(loop);
    unsigned longest = 0;
    double length = -1.0;
    for (unsigned i = 0; i + 1 < n; ++i) {
        const double d = std::hypot((path[i + 1].x - path[i].x) / scale[0],
                                    (path[i + 1].y - path[i].y) / scale[1]);
        if (d > length) {
            length = d;
            longest = i;
        }
    }
    const point& a = path[longest];
    const point& b = path[longest + 1];
    const double step = std::min(kSideStepShare, kSideStepLength / length) * (turned ? -1.0 : 1.0);
    return point{0.5 * (a.x + b.x) - step * (b.y - a.y) * scale[0] / scale[1],
                 0.5 * (a.y + b.y) + step * (b.x - a.x) * scale[1] / scale[0], 0.0};
}

// Whether every edge of loop is used in it as often one way as the other.
bool RunsBackOnItself(const CvNlibSolidLoop& loop) {
    bool anyEdge = false;
    for (const CvNlibSolidEdgeUse* use : loop) {
        if (!use->m_isEdge)
            continue;
        anyEdge = true;
        int balance = 0;
        for (const CvNlibSolidEdgeUse* other : loop)
            if (other->m_isEdge && other->m_index == use->m_index)
                balance += other->m_forward ? 1 : -1;
        if (balance != 0)
            return false;
    }
    return anyEdge;
}

} // namespace

long DropSeamLoops(const CvNlibSolidComponents& store, const CvNlibSurface& surface,
                   CvStdVector<unsigned>& loops, bool& outerLoopFirst) {
    CvStdVector<bool> back;
    bool any = false;
    for (const unsigned loop : loops) {
        const bool runsBack = RunsBackOnItself(*store.GetLoop(loop));
        any = any || runsBack;
        back.push_back(runsBack);
    }
    bool whole = false;
    long status = back.IsOkay();
    if (status == 1000 && any)
        status = surface.ClosesAllRound(whole);
    if (status != 1000 || !whole)
        return status;
    CvStdVector<unsigned> kept;
    for (unsigned i = 0; i < loops.size(); ++i) {
        if (back[i]) {
            outerLoopFirst = outerLoopFirst && kept.size() > 0;
            continue;
        }
        kept.push_back(loops[i]);
        if ((status = kept.IsOkay()) != 1000)
            return status;
    }
    loops = kept;
    return loops.IsOkay();
}

long FindLoopSides(const CvNlibSurface* surface, const CvStdVector<const CvNlibCurve*>& loops,
                   int& outer, bool& natural) {
    outer = -1;
    natural = false;
    LoopSideFrame frame;
    const unsigned count = loops.size();
    if (count == 0 || !MakeLoopSideFrame(surface, frame))
        return 1000;
    LoopPaths paths;
    for (unsigned i = 0; i < count; ++i) {
        bool followed = false;
        const long status = FollowLoop(frame, loops[i], paths, followed);
        if (status != 1000 || !followed)
            return status;
    }
    // Loops that run round a torus, all the same way: along u once the parameters are exchanged
    // where they run round in v. Loops that run round both ways tell no side here.
    bool roundU = false;
    bool roundV = false;
    for (unsigned i = 0; i < count; ++i) {
        roundU = roundU || paths.RunsRound(i, frame.period[0]);
        roundV = roundV || paths.RunsRound(i, frame.period[1], true);
    }
    if (roundU && roundV)
        return 1000;
    if (roundV) {
        frame.Exchange();
        paths.Exchange();
    }
    const double period = frame.period[0];
    const double* r = frame.range;
    const double scale[2] = {r[1] - r[0], r[3] - r[2]};
    // Every point of the face lies on the same side of the even-odd region of its loops: the
    // face is that region, or the whole surface less it.
    natural = !InsideOf(frame, paths, 0, count, FaceSidePoint(paths, 0, scale, frame.turned));
    if (natural)
        return 1000;
    // Without poles a loop that runs round bounds nothing alone.
    for (unsigned i = 0; i < count; ++i) {
        if ((paths.RunsRound(i, period) && !frame.BetweenPoles()) ||
            !InsideOf(frame, paths, i, i + 1, FaceSidePoint(paths, i, scale, frame.turned)))
            continue;
        if (outer >= 0) {
            outer = -1;
            break;
        }
        outer = static_cast<int>(i);
    }
    return 1000;
}

long FindLoopsClearOfSeams(const CvNlibSurface* surface,
                           const CvStdVector<const CvNlibCurve*>& loops, bool& clear) {
    clear = false;
    LoopSideFrame frame;
    if (!MakeLoopSideFrame(surface, frame))
        return 1000;
    const double* r = frame.range;
    for (const CvNlibCurve* loop : loops) {
        CvStdVector<point> samples;
        long status = SampleCurve(loop, samples, kClearSamples);
        if (status != 1000)
            return status == 1002 ? status : 1000;
        point before{};
        for (unsigned i = 0; i < samples.size(); ++i) {
            point uv{};
            bool kept = false;
            if ((status = DropIntoFrame(frame, samples[i], uv, kept)) != 1000)
                return status == 1002 ? status : 1000;
            // Followed from its first point, the loop must stay inside the parameter range: a
            // step that needs a period to stay short runs across a seam.
            for (int d = 0; d < 2 && i > 0; ++d) {
                const double period = frame.period[d];
                double& value = d == 0 ? uv.x : uv.y;
                const double previous = d == 0 ? before.x : before.y;
                if (period > 0.0)
                    value -= period * std::round((value - previous) / period);
            }
            if (!kept || uv.x < r[0] || uv.x > r[1] || uv.y < r[2] || uv.y > r[3])
                return 1000;
            before = uv;
        }
    }
    clear = true;
    return 1000;
}
