#include "CvNlibCollectionLoopPaths.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvPointFunctions.h"

#include <cmath>

namespace {

// A parameter-space loop whose ends lie apart by less than this share of the parameter ranges
// closes in the parameters.
constexpr double kParameterClosure = 1e-6;

// The points of the parameter-space curves of loops, one loop after the other.
struct ParameterLoops : LoopPaths {

    // Appends the points of c; closed is false where its ends lie apart in the parameters of
    // range, unless they lie on one side of the range that surface collapses to a pole, within
    // tolerance: there the loop closes along the pole.
    long Append(const CvNlibCurve* c, const CvNlibSurface& surface, const double (&range)[4],
                double tolerance, bool& closed) {
        closed = false;
        const unsigned begin = points.size();
        long status = SampleCurve(c, points);
        if (status != 1000)
            return status == 1002 ? status : 1000;
        const unsigned end = points.size();
        ends.push_back(end);
        if ((status = ends.IsOkay()) != 1000)
            return status;
        if (end - begin < 3)
            return 1000;
        const point& first = points[begin];
        const point& last = points[end - 1];
        const bool sameU = std::fabs(last.x - first.x) <= kParameterClosure * (range[1] - range[0]);
        const bool sameV = std::fabs(last.y - first.y) <= kParameterClosure * (range[3] - range[2]);
        closed = sameU && sameV;
        point a{}, b{}, middle{};
        if (!closed && (sameU || sameV) && surface.Evaluate(first.x, first.y, a) == 1000 &&
            surface.Evaluate(last.x, last.y, b) == 1000 &&
            surface.Evaluate(0.5 * (first.x + last.x), 0.5 * (first.y + last.y), middle) == 1000)
            closed = Distance(a, b) <= tolerance && Distance(a, middle) <= tolerance;
        return 1000;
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
    // touch.
    bool Holds(unsigned outer, unsigned inner) const {
        unsigned inside = 0;
        for (unsigned k = Begin(inner); k < ends[inner]; ++k)
            inside += Holds(outer, points[k]) ? 1 : 0;
        return 2 * inside > ends[inner] - Begin(inner);
    }
};

} // namespace

long FindParameterLoopSides(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, CvStdVector<bool>& against) {
    known = false;
    bool inverted = false;
    bool closedU = false;
    bool closedV = false;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    const unsigned count = loops.size();
    if (count == 0 || !surface || UnwrapSurface(surface, inverted) != surface ||
        surface->IsClosed(closedU, closedV) != 1000 || !(closedU || closedV) ||
        surface->GetParameterRange(range[0], range[1], range[2], range[3]) != 1000)
        return 1000;
    ParameterLoops paths;
    for (const CvNlibCurve* loop : loops) {
        bool closed = false;
        if (!loop)
            return 1000;
        if (const long status = paths.Append(loop, *surface, range, tolerance, closed);
            status != 1000 || !closed)
            return status;
    }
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
