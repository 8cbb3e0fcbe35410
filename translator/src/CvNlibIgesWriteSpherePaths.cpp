#include "CvNlibIgesSpherePaths.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Even spans first taken along each edge, and the most halvings of one of them.
constexpr int kEdgeSpans = 64;
constexpr int kMostHalvings = 14;
// The most either angle may turn between neighbouring points of a path (radians).
constexpr double kLongestTurn = 0.02;
// Latitudes this close to a pole, and longitudes this close to the seam, count as on them.
constexpr double kPoleMargin = 1e-7;
constexpr double kSeamMargin = 1e-6;
// Loops that come this near a pole (radians) go with their paths: there the parameters turn
// fast along an edge.
constexpr double kNearPole = 0.35;
// Halvings that find the form's parameter at an angle.
constexpr int kBisections = 60;

// The sphere's NURBS form as written: which parameter runs about the axis, and which way each
// parameter runs with its angle (the longitude about the axis, the latitude along a meridian).
struct SphereForm {
    const CvNlibSphere* sphere = nullptr;
    const surface* nurbs = nullptr;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    int about = 0;
    bool rising[2] = {true, true};

    // The parameter k at fraction f of its range, counted the way its angle grows.
    double At(int k, double f) const {
        const double low = range[2 * k], high = range[2 * k + 1];
        return rising[k] ? low + f * (high - low) : high - f * (high - low);
    }

    long Point(double u, double v, point& p) const {
        return N_surevn(nurbs, u, v, u >= range[1] ? 2 : 1, v >= range[3] ? 2 : 1, &p) == 0 ? 1000
                                                                                            : 1001;
    }

    // The angle of the form at fraction f along parameter k, the other in the middle of its
    // range; about the axis taken from 0 to 2 pi over the range, the seam's two sides told apart
    // by the half of the range.
    long AngleAt(int k, double f, double& angle) const {
        double uv[2] = {0.5 * (range[0] + range[1]), 0.5 * (range[2] + range[3])};
        uv[k] = At(k, f);
        point p{};
        double longitude = 0.0, latitude = 0.0;
        long status = Point(uv[0], uv[1], p);
        if (status == 1000)
            status = sphere->ProjectToSphere(p, longitude, latitude);
        angle = k == about ? longitude : latitude;
        if (k == about && f > 0.5 && angle < kPi)
            angle += kTwoPi;
        else if (k == about && f < 0.5 && angle > kPi)
            angle -= kTwoPi;
        return status;
    }

    // The parameter k at which the form's angle is angle.
    long ParameterAt(int k, double angle, double& s) const {
        double low = 0.0, high = 1.0;
        for (int i = 0; i < kBisections; ++i) {
            const double middle = 0.5 * (low + high);
            double at = 0.0;
            if (const long status = AngleAt(k, middle, at); status != 1000)
                return status;
            (at < angle ? low : high) = middle;
        }
        s = At(k, 0.5 * (low + high));
        return 1000;
    }

    // Finds how the form runs; known is false for a form that does not close about the axis
    // along one parameter.
    long Read(bool& known) {
        known = false;
        if (U_surpar(nurbs, &range[0], &range[1], &range[2], &range[3]) != 0)
            return 1001;
        point a{}, b{}, c{}, d{};
        const double um = 0.5 * (range[0] + range[1]), vm = 0.5 * (range[2] + range[3]);
        long status = Point(range[0], vm, a);
        if (status == 1000)
            status = Point(range[1], vm, b);
        if (status == 1000)
            status = Point(um, range[2], c);
        if (status == 1000)
            status = Point(um, range[3], d);
        if (status != 1000)
            return status;
        const double close = 1e-9 * (1.0 + sphere->GetRadius());
        const bool closesU = Distance(a, b) < close;
        if (closesU == (Distance(c, d) < close))
            return 1000;
        about = closesU ? 0 : 1;
        double first = 0.0, second = 0.0;
        for (int k = 0; k < 2; ++k) {
            rising[k] = true;
            if ((status = AngleAt(k, 0.25, first)) != 1000 ||
                (status = AngleAt(k, 0.75, second)) != 1000)
                return status;
            rising[k] = k == about ? first < kPi && first > 0.0 : first < second;
        }
        known = true;
        return 1000;
    }
};

// Whether angles (as AnglesAt gives them) lie at a pole, where the longitude says nothing.
bool AtPole(const point& angles) {
    return std::fabs(angles.y) > 0.5 * kPi - kPoleMargin;
}

// The angles (x: longitude from 0 to 2 pi, y: latitude) of the curve's point at t.
long AnglesAt(const CvNlibCurve& c, const CvNlibSphere& sphere, double t, point& angles) {
    point p{};
    const long status = c.Evaluate(t, p);
    return status != 1000 ? status : sphere.ProjectToSphere(p, angles.x, angles.y);
}

// Appends the angles of the curve's points after t0 up to t1 (a0 and a1 the angles there),
// halving the span where the angles turn too far between its ends. A span that still turns too
// far at the last halving, its longitude half a turn or so across between points near one pole,
// passes through that pole: the pole's point goes between its ends.
long AppendSpan(const CvNlibCurve& c, const CvNlibSphere& sphere, double t0, const point& a0,
                double t1, const point& a1, int depth, CvStdVector<point>& out) {
    const double turn = std::fabs(std::remainder(a1.x - a0.x, kTwoPi));
    const bool far = turn > kLongestTurn || std::fabs(a1.y - a0.y) > kLongestTurn;
    if (far && depth < kMostHalvings) {
        const double tm = 0.5 * (t0 + t1);
        point am{};
        long status = AnglesAt(c, sphere, tm, am);
        if (status == 1000)
            status = AppendSpan(c, sphere, t0, a0, tm, am, depth + 1, out);
        return status == 1000 ? AppendSpan(c, sphere, tm, am, t1, a1, depth + 1, out) : status;
    }
    if (far && turn > 0.5 * kPi && !AtPole(a0) && !AtPole(a1) && a0.y * a1.y > 0.0 &&
        std::fmin(std::fabs(a0.y), std::fabs(a1.y)) > 0.5 * kPi - kNearPole) {
        out.push_back(point{a0.x, std::copysign(0.5 * kPi, a0.y), 0.0});
        if (const long status = out.IsOkay(); status != 1000)
            return status;
    }
    out.push_back(a1);
    return out.IsOkay();
}

// The angles along the use of an edge's curve, from its start to its end as the use runs;
// placed is false where the curve cannot be evaluated.
long UseAngles(const CvNlibCurve* c, const CvNlibSphere& sphere, bool forward,
               CvStdVector<point>& out, bool& placed) {
    placed = false;
    double t0 = 0.0, t1 = 0.0;
    if (!c || !c->CanEvaluate() || c->GetParameterRange(t0, t1) != 1000)
        return 1000;
    const double from = forward ? t0 : t1, to = forward ? t1 : t0;
    point a{};
    long status = AnglesAt(*c, sphere, from, a);
    if (status != 1000)
        return status == 1002 ? status : 1000;
    out.push_back(a);
    if ((status = out.IsOkay()) != 1000)
        return status;
    for (int k = 1; k <= kEdgeSpans; ++k) {
        const double tk = from + k * (to - from) / kEdgeSpans;
        const double tb = from + (k - 1) * (to - from) / kEdgeSpans;
        point b{};
        if ((status = AnglesAt(*c, sphere, tk, b)) != 1000)
            return status == 1002 ? status : 1000;
        if ((status = AppendSpan(*c, sphere, tb, a, tk, b, 0, out)) != 1000)
            return status;
        a = b;
    }
    placed = true;
    return 1000;
}

// A loop's points in the angles as its path takes them: each point is written at before and,
// where that differs, again at after; a use flagged in stretchBefore is preceded by a vertex use
// along a pole (the loop's first use by one after its last).
struct LoopPath {
    CvStdVector<point> before;
    CvStdVector<point> after;
    CvStdVector<bool> stretchBefore;
};

// Gives the points of the run of count points at a pole from first on (positions in the loop of
// n points, which ends each use at useEnds) the longitudes of the path along the pole, from in,
// where the loop comes to the pole, to out, where it leaves it: a use all at the pole runs along
// it itself; else, where the loop passes the pole at a vertex, a vertex use there does; else the
// path runs along the pole at the run's first point.
void PlaceRun(const CvStdVector<unsigned>& useEnds, unsigned n, unsigned first, unsigned count,
              double in, double out, LoopPath& path) {
    const auto inRun = [&](unsigned k) { return (k + n - first) % n; };
    const auto firstPoint = [&](unsigned use) { return use == 0 ? 0u : useEnds[use - 1]; };
    unsigned turnFrom = 0;
    unsigned turnTo = 0;
    bool found = false;
    for (unsigned use = 0; !found && use < useEnds.size(); ++use) {
        turnFrom = inRun(firstPoint(use));
        turnTo = inRun(useEnds[use] - 1);
        found = turnTo < count && turnFrom < turnTo;
    }
    for (unsigned use = 0; !found && use < useEnds.size(); ++use) {
        turnFrom = turnTo = inRun(firstPoint(use));
        found = turnFrom > 0 && turnFrom < count;
        if (found)
            path.stretchBefore[use] = true;
    }
    if (!found)
        turnFrom = turnTo = 0;
    for (unsigned j = 0; j < count; ++j) {
        const unsigned k = (first + j) % n;
        const double pole = std::copysign(0.5 * kPi, path.before[k].y);
        double longitude = j < turnFrom ? in : out;
        if (j >= turnFrom && j < turnTo)
            longitude = in + (out - in) * (j - turnFrom) / (turnTo - turnFrom);
        path.before[k] = point{longitude, pole, 0.0};
        path.after[k] = path.before[k];
    }
    if (!found)
        path.before[first].x = in;
}

// The loop's path in the angles, each point at a pole given its place along the pole; through
// tells whether it passes a pole, and placed is false for a loop all at a pole or one that meets
// or runs across the seam.
long FindLoopPath(const CvStdVector<point>& angles, const CvStdVector<unsigned>& useEnds,
                  LoopPath& path, bool& through, bool& placed) {
    placed = false;
    through = false;
    const unsigned n = angles.size();
    unsigned start = 0;
    while (start < n && AtPole(angles[start]))
        ++start;
    if (start == n)
        return 1000;
    path.before = angles;
    path.after = angles;
    path.stretchBefore.resize(useEnds.size());
    long status = path.before.IsOkay();
    if (status != 1000 || (status = path.after.IsOkay()) != 1000 ||
        (status = path.stretchBefore.IsOkay()) != 1000)
        return status;
    for (bool& flag : path.stretchBefore)
        flag = false;
    for (unsigned step = 1; step <= n; ++step) {
        const unsigned k = (start + step) % n;
        const point& a = angles[k];
        const point& last = angles[(k + n - 1) % n];
        if (!AtPole(a)) {
            if (a.x < kSeamMargin || a.x > kTwoPi - kSeamMargin ||
                (!AtPole(last) && std::fabs(a.x - last.x) > kPi))
                return 1000;
            continue;
        }
        if (AtPole(last))
            continue;
        unsigned count = 0;
        while (AtPole(angles[(k + count) % n]))
            ++count;
        PlaceRun(useEnds, n, k, count, last.x, angles[(k + count) % n].x, path);
        through = true;
    }
    placed = true;
    return 1000;
}

// Twice the area the closed polygon of points from begin on encloses, counterclockwise positive.
double TwiceArea(const CvStdVector<point>& points, unsigned begin) {
    double twice = 0.0;
    for (unsigned i = begin, j = points.size() - 1; i < points.size(); j = i++)
        twice += points[j].x * points[i].y - points[i].x * points[j].y;
    return twice;
}

// Appends to paths the written uses of a loop, the angles of its points up to each of useEnds
// (each use starting at the vertex in useStarts), in the form's parameters, each use from where
// the one before it ends and the loop back to its start. placed is false for a loop that
// FindLoopPath does not place, and for one that passes a pole but does not run counterclockwise
// round the face in the parameters when it is the outer loop (outer), clockwise round a hole.
long PlaceLoop(const SphereForm& form, const CvStdVector<point>& angles,
               const CvStdVector<unsigned>& useEnds, const CvStdVector<unsigned>& useStarts,
               bool outer, CvIgesUsePaths& paths, bool& placed) {
    LoopPath path;
    bool through = false;
    long status = FindLoopPath(angles, useEnds, path, through, placed);
    if (status != 1000 || !placed)
        return status;
    placed = false;
    const unsigned loopStart = paths.points.size();
    const auto add = [&](const point& a) {
        point uv{};
        double* at[2] = {&uv.x, &uv.y};
        long added = form.ParameterAt(form.about, a.x, *at[form.about]);
        if (added == 1000)
            added = form.ParameterAt(1 - form.about, a.y, *at[1 - form.about]);
        if (added != 1000)
            return added;
        // Each written use starts where the one before it ends.
        const unsigned written = paths.pointEnds.size();
        if (written > paths.FirstUse(paths.loopEnds.size()) &&
            paths.points.size() == paths.pointEnds[written - 1])
            uv = paths.points[paths.points.size() - 1];
        paths.points.push_back(uv);
        return paths.points.IsOkay();
    };
    const auto endUse = [&](unsigned pole) {
        paths.pointEnds.push_back(paths.points.size());
        paths.pole.push_back(pole);
        const long ended = paths.pointEnds.IsOkay();
        return ended == 1000 ? paths.pole.IsOkay() : ended;
    };
    // A vertex use along a pole before a use, from the end of the use before it, the first
    // use's after the last.
    const auto addStretch = [&](unsigned use, unsigned from) {
        long added = add(path.after[from]);
        if (added == 1000)
            added = add(path.before[use == 0 ? 0 : useEnds[use - 1]]);
        return added == 1000 ? endUse(useStarts[use]) : added;
    };
    for (unsigned use = 0; status == 1000 && use < useEnds.size(); ++use) {
        const unsigned first = use == 0 ? 0 : useEnds[use - 1];
        if (use > 0 && path.stretchBefore[use])
            status = addStretch(use, first - 1);
        for (unsigned k = first; status == 1000 && k < useEnds[use]; ++k) {
            status = add(path.before[k]);
            if (status == 1000 && Distance(path.before[k], path.after[k]) > 0.0)
                status = add(path.after[k]);
        }
        if (status == 1000)
            status = endUse(CvIgesUsePaths::kOwnUse);
    }
    if (status == 1000 && path.stretchBefore[0])
        status = addStretch(0, angles.size() - 1);
    if (status != 1000)
        return status;
    paths.points[paths.points.size() - 1] = paths.points[loopStart];
    paths.loopEnds.push_back(paths.pointEnds.size());
    if ((status = paths.loopEnds.IsOkay()) != 1000)
        return status;
    const double twice = TwiceArea(paths.points, loopStart);
    placed = !through || (outer ? twice > 0.0 : twice < 0.0);
    return 1000;
}

} // namespace

long CvPlaceSphereLoopPaths(const CvNlibSolidComponents& store, const CvNlibSolidFace& face,
                            const CvStdVector<std::uint32_t>& order, bool sense, bool outerFirst,
                            const surface* nurbs, CvIgesUsePaths& paths, bool& placed) {
    placed = false;
    bool inverted = false;
    const CvNlibSurface* base = UnwrapSurface(face.m_surface, inverted);
    if (!base || !nurbs || base->GetMinorType() != CvNlibSurfaceMinorSphere)
        return 1000;
    SphereForm form;
    form.sphere = static_cast<const CvNlibSphere*>(base);
    form.nurbs = nurbs;
    bool known = false;
    long status = form.Read(known);
    if (status != 1000 || !known)
        return status;
    bool nearPole = false;
    for (unsigned position = 0; position < order.size(); ++position) {
        const CvNlibSolidLoop* loop = store.GetLoop(order[position]);
        if (!loop || loop->size() == 0 || loop->IsVertexLoop())
            return loop ? 1000 : 1001;
        const unsigned count = loop->size();
        // The angles of the loop's points, use by use as the loop runs, and the vertex each use
        // starts at.
        CvStdVector<point> angles;
        CvStdVector<unsigned> useEnds;
        CvStdVector<unsigned> useStarts;
        for (unsigned i = 0; i < count; ++i) {
            const CvNlibSolidEdgeUse* use = (*loop)[sense ? i : count - 1 - i];
            if (!use->m_isEdge || use->m_index >= store.GetNumberEdges())
                return 1000;
            const CvNlibSolidEdge& edge = store.GetEdge(use->m_index);
            const bool forward = sense == use->m_forward;
            bool sampled = false;
            status = UseAngles(edge.curve, *form.sphere, forward, angles, sampled);
            if (status != 1000 || !sampled)
                return status;
            useEnds.push_back(angles.size());
            useStarts.push_back(forward ? edge.startVertex : edge.endVertex);
            if ((status = useEnds.IsOkay()) != 1000 || (status = useStarts.IsOkay()) != 1000)
                return status;
        }
        for (const point& a : angles)
            nearPole = nearPole || std::fabs(a.y) > 0.5 * kPi - kNearPole;
        bool placedLoop = false;
        if ((status = PlaceLoop(form, angles, useEnds, useStarts, outerFirst && position == 0,
                                paths, placedLoop)) != 1000 ||
            !placedLoop)
            return status;
    }
    // Loops that keep away from the poles close as well with their edges dropped onto the form.
    if (!nearPole)
        return 1000;
    placed = true;
    return 1000;
}
