#include "CvNlibCollectionLoopPaths.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

#include <cmath>

namespace {

// A parameter-space loop whose ends lie apart by less than this share of the parameter ranges
// closes in the parameters.
constexpr double kParameterClosure = 1e-6;
// A side of the parameter range whose points lie this close together is a pole.
constexpr double kCollapsedSide = 1e-6;
// Spans per curve sampled to tell the loops' sides, as the finder in model space samples them.
constexpr int kLoopSideSpans = 9;
// Spans per curve sampled to tell a face's outer loop: enough that a stretch of a long curve
// along the seam shows between two samples.
constexpr int kOuterLoopSpans = 64;

// The points of the parameter-space curves of loops, one loop after the other, with the
// parameter range of their surface and the ways it closes (closedU: the sides of least and
// greatest u meet).
struct ParameterLoops : LoopPaths {
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    bool closedU = false;
    bool closedV = false;
    // Whether each loop is taken on across the seams, a period on where its curve jumps back by
    // one, and which sides of the range collapse to a pole (umin, umax, vmin, vmax): a jump along
    // a pole is no jump across a seam.
    bool acrossSeams = false;
    bool poles[4] = {false, false, false, false};

    // How far along u (v) a point is the same point again; 0 where the surface does not close so.
    double PeriodU() const { return closedU ? range[1] - range[0] : 0.0; }
    double PeriodV() const { return closedV ? range[3] - range[2] : 0.0; }

    // Appends the points of c, spans + 1 per member; closed is false where its ends lie apart in
    // the parameters, unless they lie on one side of the range that surface collapses to a pole,
    // within tolerance: there the loop closes along the pole.
    long Append(const CvNlibCurve* c, const CvNlibSurface& surface, double tolerance, int spans,
                bool& closed) {
        closed = false;
        const unsigned begin = points.size();
        CvStdVector<unsigned> pieces;
        long status = SampleCurve(c, points, spans, &pieces);
        if (status != 1000)
            return status == 1002 ? status : 1000;
        const unsigned end = points.size();
        ends.push_back(end);
        if ((status = ends.IsOkay()) != 1000)
            return status;
        if (end - begin < 3)
            return 1000;
        if (acrossSeams)
            TakeAcrossSeams(begin, end, pieces);
        const point& first = points[begin];
        const point& last = points[end - 1];
        const bool sameU = std::fabs(last.x - first.x) <= kParameterClosure * (range[1] - range[0]);
        const bool sameV = std::fabs(last.y - first.y) <= kParameterClosure * (range[3] - range[2]);
        closed = sameU && sameV;
        // Points taken across a seam are evaluated where they lie in the range.
        const auto evaluate = [&](double u, double v, point& at) {
            const double pu = PeriodU(), pv = PeriodV();
            u = pu > 0.0 ? u - pu * std::floor((u - range[0]) / pu) : u;
            v = pv > 0.0 ? v - pv * std::floor((v - range[2]) / pv) : v;
            return surface.Evaluate(u, v, at);
        };
        point a{}, b{}, middle{};
        if (!closed && (sameU || sameV) && evaluate(first.x, first.y, a) == 1000 &&
            evaluate(last.x, last.y, b) == 1000 &&
            evaluate(0.5 * (first.x + last.x), 0.5 * (first.y + last.y), middle) == 1000)
            closed = Distance(a, b) <= tolerance && Distance(a, middle) <= tolerance;
        return 1000;
    }

    // Whether p lies on a pole at an end of v (across, false) or of u (true).
    bool OnPole(const point& p, bool ofU) const {
        const double at = ofU ? p.x : p.y;
        const double low = range[ofU ? 0 : 2], high = range[ofU ? 1 : 3];
        const double near = kParameterClosure * (high - low);
        return (poles[ofU ? 0 : 2] && std::fabs(at - low) <= near) ||
               (poles[ofU ? 1 : 3] && std::fabs(at - high) <= near);
    }

    // Moves the points from begin + 1 to end by whole periods of each closed direction, so that
    // no step from one piece of the loop to the next (pieces: where each piece's points start)
    // jumps by half a period or more, except a step along a pole. A piece is one continuous
    // curve, which jumps nowhere: its points all move as its first does, however far apart they
    // lie, as a curve sampled coarsely where it runs fast (down a meridian, along a pole and up
    // another) has them.
    void TakeAcrossSeams(unsigned begin, unsigned end, const CvStdVector<unsigned>& pieces) {
        const double pu = PeriodU(), pv = PeriodV();
        double shiftU = 0.0, shiftV = 0.0;
        unsigned piece = 0;
        for (unsigned i = begin + 1; i < end; ++i) {
            const point& before = points[i - 1];
            point& after = points[i];
            while (piece < pieces.size() && pieces[piece] < i)
                ++piece;
            if (piece < pieces.size() && pieces[piece] == i) {
                const point at{after.x + shiftU, after.y + shiftV, 0.0};
                if (pu > 0.0 && !(OnPole(before, false) && OnPole(at, false)))
                    shiftU -= pu * std::round((at.x - before.x) / pu);
                if (pv > 0.0 && !(OnPole(before, true) && OnPole(at, true)))
                    shiftV -= pv * std::round((at.y - before.y) / pv);
            }
            after.x += shiftU;
            after.y += shiftV;
        }
    }

    // Twice the area the loop bounds, counterclockwise positive; a loop that closes along a pole
    // closes with a straight there.
    double TwiceArea(unsigned loop) const {
        double twiceArea = 0.0;
        for (unsigned i = Begin(loop), j = ends[loop] - 1; i < ends[loop]; j = i++)
            twiceArea += points[j].x * points[i].y - points[i].x * points[j].y;
        return twiceArea;
    }

    // Whether at lies inside the loop by the even-odd rule.
    bool Holds(unsigned loop, const point& at) const {
        bool inside = false;
        for (unsigned i = Begin(loop), j = ends[loop] - 1; i < ends[loop]; j = i++) {
            const point& a = points[i];
            const point& b = points[j];
            if ((a.y > at.y) != (b.y > at.y) &&
                at.x < a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside;
    }

    // Whether most points of inner lie inside outer: loops of a face do not cross, but they may
    // touch. Where the surface closes, a point a period along (periodU, periodV, 0 where it does
    // not close) is the same point.
    bool Holds(unsigned outer, unsigned inner, double periodU = 0.0, double periodV = 0.0) const {
        unsigned inside = 0;
        for (unsigned k = Begin(inner); k < ends[inner]; ++k) {
            bool held = false;
            for (int i = -1; i <= 1 && !held; ++i)
                for (int j = -1; j <= 1 && !held; ++j)
                    held = (i == 0 || periodU > 0.0) && (j == 0 || periodV > 0.0) &&
                           Holds(outer,
                                 point{points[k].x + i * periodU, points[k].y + j * periodV, 0.0});
            inside += held ? 1 : 0;
        }
        return 2 * inside > ends[inner] - Begin(inner);
    }

    // Whether the loop runs a stretch along a pole, or closes along one: any parameter along the
    // pole is the same point.
    bool RunsAlongPole(unsigned loop) const {
        const double nearU = kParameterClosure * (range[1] - range[0]);
        const double nearV = kParameterClosure * (range[3] - range[2]);
        for (unsigned i = Begin(loop), j = ends[loop] - 1; i < ends[loop]; j = i++) {
            const point& a = points[j];
            const point& b = points[i];
            if ((OnPole(a, false) && OnPole(b, false) && std::fabs(b.y - a.y) <= nearV &&
                 std::fabs(b.x - a.x) > nearU) ||
                (OnPole(a, true) && OnPole(b, true) && std::fabs(b.x - a.x) <= nearU &&
                 std::fabs(b.y - a.y) > nearV))
                return true;
        }
        return false;
    }

    // Whether the loop runs a stretch along a side of the range where the surface closes, where
    // the surface's two sides meet.
    bool RunsAlongSeam(unsigned loop) const {
        // -1 on the low side, 1 on the high one, else 0.
        const auto side = [](double value, double low, double high) {
            const double near = kParameterClosure * (high - low);
            return std::fabs(value - low) <= near ? -1 : std::fabs(value - high) <= near ? 1 : 0;
        };
        const double nearU = kParameterClosure * (range[1] - range[0]);
        const double nearV = kParameterClosure * (range[3] - range[2]);
        for (unsigned i = Begin(loop) + 1; i < ends[loop]; ++i) {
            const point& a = points[i - 1];
            const point& b = points[i];
            const int sideU = closedU ? side(a.x, range[0], range[1]) : 0;
            const int sideV = closedV ? side(a.y, range[2], range[3]) : 0;
            if ((sideU != 0 && sideU == side(b.x, range[0], range[1]) &&
                 std::fabs(b.y - a.y) > nearV) ||
                (sideV != 0 && sideV == side(b.y, range[2], range[3]) &&
                 std::fabs(b.x - a.x) > nearU))
                return true;
        }
        return false;
    }
};

// The loops' points in the parameters of surface, with its parameter range and the ways it
// closes; read is false for a surface inside wrappers or one that closes neither way, and where a
// loop's curve does not close in the parameters, nor along a pole.
long ReadParameterLoops(const CvNlibSurface* surface, const CvStdVector<const CvNlibCurve*>& loops,
                        double tolerance, int spans, ParameterLoops& paths, bool& read) {
    read = false;
    bool inverted = false;
    bool* poles = paths.poles;
    if (loops.size() == 0 || !surface || UnwrapSurface(surface, inverted) != surface ||
        surface->IsClosed(paths.closedU, paths.closedV) != 1000 ||
        !(paths.closedU || paths.closedV) ||
        surface->GetParameterRange(paths.range[0], paths.range[1], paths.range[2],
                                   paths.range[3]) != 1000 ||
        (paths.acrossSeams && surface->FindSingularities(kCollapsedSide, poles[0], poles[1],
                                                         poles[2], poles[3]) != 1000))
        return 1000;
    for (const CvNlibCurve* loop : loops) {
        bool closed = false;
        if (!loop)
            return 1000;
        if (const long status = paths.Append(loop, *surface, tolerance, spans, closed);
            status != 1000 || !closed)
            return status;
    }
    read = true;
    return 1000;
}

} // namespace

long FindParameterLoopSides(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, CvStdVector<bool>& against) {
    known = false;
    const unsigned count = loops.size();
    ParameterLoops paths;
    bool read = false;
    if (const long status =
            ReadParameterLoops(surface, loops, tolerance, kLoopSideSpans, paths, read);
        status != 1000 || !read)
        return status;
    CvStdVector<bool> found;
    for (unsigned i = 0; i < count; ++i) {
        const double twiceArea = paths.TwiceArea(i);
        if (twiceArea == 0.0)
            return 1000;
        unsigned holders = 0;
        for (unsigned j = 0; j < count; ++j)
            holders += j != i && paths.Holds(j, i) ? 1 : 0;
        found.push_back((twiceArea > 0.0) != (holders % 2 == 0));
        if (const long status = found.IsOkay(); status != 1000)
            return status;
    }
    against.CvSwap(found);
    known = true;
    return 1000;
}

long FindParameterOuterLoop(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, int& outer, bool& alongSeamOrPole) {
    known = false;
    outer = -1;
    alongSeamOrPole = false;
    ParameterLoops paths;
    bool read = false;
    if (const long status =
            ReadParameterLoops(surface, loops, tolerance, kOuterLoopSpans, paths, read);
        status != 1000 || !read)
        return status;
    // With the face on their left, the loop that bounds it from outside runs counterclockwise
    // and every hole clockwise.
    int found = -1;
    for (unsigned i = 0; i < loops.size(); ++i) {
        const double twiceArea = paths.TwiceArea(i);
        if (twiceArea == 0.0 || (twiceArea > 0.0 && found >= 0))
            return 1000;
        if (twiceArea > 0.0)
            found = static_cast<int>(i);
    }
    for (unsigned i = 0; found >= 0 && i < loops.size(); ++i)
        if (static_cast<int>(i) != found &&
            !paths.Holds(static_cast<unsigned>(found), i, paths.PeriodU(), paths.PeriodV()))
            return 1000;
    bool* poles = paths.poles;
    if (surface->FindSingularities(kCollapsedSide, poles[0], poles[1], poles[2], poles[3]) != 1000)
        poles[0] = poles[1] = poles[2] = poles[3] = false;
    for (unsigned i = 0; i < loops.size() && !alongSeamOrPole; ++i)
        alongSeamOrPole = paths.RunsAlongSeam(i) || paths.RunsAlongPole(i);
    outer = found;
    known = true;
    return 1000;
}

long FindParameterHolesOnly(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, bool& holesOnly) {
    known = false;
    holesOnly = false;
    // A reversed surface has its base's parameters, in which the face lies on the loops' right.
    bool turned = false;
    while (surface && surface->GetMinorType() == CvNlibSurfaceMinorInverted) {
        turned = !turned;
        surface = static_cast<const CvNlibInvertedSurface*>(surface)->GetBaseSurface();
    }
    ParameterLoops paths;
    paths.acrossSeams = true;
    bool read = false;
    if (const long status =
            ReadParameterLoops(surface, loops, tolerance, kLoopSideSpans, paths, read);
        status != 1000 || !read)
        return status;
    // Only where every side of the range is a seam or a pole is the rest of the surface a face.
    const bool* poles = paths.poles;
    if (!(paths.closedU || (poles[0] && poles[1])) || !(paths.closedV || (poles[2] && poles[3])))
        return 1000;
    bool holes = true;
    for (unsigned i = 0; i < loops.size(); ++i) {
        const double twiceArea = paths.TwiceArea(i);
        if (twiceArea == 0.0)
            return 1000;
        holes = holes && (twiceArea < 0.0) != turned;
    }
    holesOnly = holes;
    known = true;
    return 1000;
}
