#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibIgesEdgeSplits.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Spans sampled along each edge when its use is carried into the parameters.
constexpr int kUseSpans = 32;
// Halvings that find the parameter of the written form at an angle.
constexpr int kBisections = 60;
// Angles closer than this to a seam count as on it.
constexpr double kAngleMargin = 1e-6;
// Parameters of a use's points that differ by less than this make a line of constant parameter.
constexpr double kIsoParameter = 1e-9;

// The uses of a face's loops as the written face takes them, each with its points as angles on
// the torus (x about the axis, y round the tube), taken on continuously through each loop from its
// first point; its edge and start vertex are those of the written lists.
struct BandUses {
    CvStdVector<unsigned> edge;
    CvStdVector<bool> forward;
    CvStdVector<unsigned> startVertex;
    // Where each use's points end in angles, and each loop's uses in the lists above.
    CvStdVector<unsigned> pointEnds;
    CvStdVector<unsigned> useEnds;
    CvStdVector<point> angles;

    unsigned FirstUse(unsigned loop) const { return loop == 0 ? 0 : useEnds[loop - 1]; }
    unsigned FirstPoint(unsigned use) const { return use == 0 ? 0 : pointEnds[use - 1]; }
};

double Coordinate(const point& p, int d) {
    return d == 0 ? p.x : p.y;
}

double& Coordinate(point& p, int d) {
    return d == 0 ? p.x : p.y;
}

// The turns a loop makes about the axis and round the tube, and the range of each angle.
struct LoopTurns {
    int turns[2] = {0, 0};
    double low[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};
};

// Appends samples (taken backwards unless forward) to the angles of uses, projected onto the
// torus and taken on continuously from the loop's points before them (from loopStart on).
long AppendUseAngles(const CvNlibTorus& torus, const CvStdVector<point>& samples, bool forward,
                     unsigned loopStart, BandUses& uses) {
    const unsigned n = samples.size();
    for (unsigned k = 0; k < n; ++k) {
        point angle{};
        long status = torus.ProjectToTorus(samples[forward ? k : n - 1 - k], angle.x, angle.y);
        if (status != 1000)
            return status;
        if (uses.angles.size() > loopStart) {
            const point& before = uses.angles[uses.angles.size() - 1];
            angle.x -= kTwoPi * std::round((angle.x - before.x) / kTwoPi);
            angle.y -= kTwoPi * std::round((angle.y - before.y) / kTwoPi);
        }
        uses.angles.push_back(angle);
        if ((status = uses.angles.IsOkay()) != 1000)
            return status;
    }
    return 1000;
}

// Reads the face's loops (taken backwards where the face is written reversed) into uses, their
// points projected onto the torus, a use of a split edge as a use of each piece; read is false
// for a loop of a lone vertex, a vertex use, or a loop that does not close on the torus.
long ReadBandUses(const CvNlibSolidComponents& store, const CvStdVector<CvIgesEdgeSplit>& splits,
                  double tolerance, const CvNlibSolidFace& face, bool sense,
                  const CvNlibTorus& torus, BandUses& uses, CvStdVector<LoopTurns>& turns,
                  bool& read) {
    read = false;
    for (const std::uint32_t index : face.m_loops) {
        const CvNlibSolidLoop* loop = store.GetLoop(index);
        if (!loop || loop->size() == 0)
            return loop ? 1000 : 1001;
        const unsigned count = loop->size();
        const unsigned loopStart = uses.angles.size();
        for (unsigned i = 0; i < count; ++i) {
            const CvNlibSolidEdgeUse* use = (*loop)[sense ? i : count - 1 - i];
            if (!use->m_isEdge || use->m_index >= store.GetNumberEdges())
                return 1000;
            const CvNlibSolidEdge& edge = store.GetEdge(use->m_index);
            const bool forward = sense == use->m_forward;
            unsigned k = 0;
            const bool split = CvFindEdgeSplit(splits, use->m_index, k);
            const unsigned splitVertex = store.GetNumberVertices() + k;
            for (int piece = 0; piece < (split ? 2 : 1); ++piece) {
                // Along the edge the first piece comes first, against it the second.
                const bool first = forward == (piece == 0);
                CvStdVector<point> samples;
                long status = !edge.curve ? 1001
                              : split     ? CvSampleEdgePiece(edge, splits[k], first, tolerance,
                                                              kUseSpans, samples)
                                          : SampleCurve(edge.curve, samples, kUseSpans);
                if (status == 1000)
                    status = AppendUseAngles(torus, samples, forward, loopStart, uses);
                if (status != 1000)
                    return status == 1002 ? status : 1000;
                uses.edge.push_back(split && !first ? store.GetNumberEdges() + k : use->m_index);
                uses.forward.push_back(forward);
                if (forward)
                    uses.startVertex.push_back(split && !first ? splitVertex : edge.startVertex);
                else
                    uses.startVertex.push_back(split && first ? splitVertex : edge.endVertex);
                uses.pointEnds.push_back(uses.angles.size());
                if ((status = uses.edge.IsOkay()) != 1000 ||
                    (status = uses.forward.IsOkay()) != 1000 ||
                    (status = uses.startVertex.IsOkay()) != 1000 ||
                    (status = uses.pointEnds.IsOkay()) != 1000)
                    return status;
            }
        }
        uses.useEnds.push_back(uses.edge.size());
        LoopTurns loopTurns;
        const point& first = uses.angles[loopStart];
        const point& last = uses.angles[uses.angles.size() - 1];
        for (int d = 0; d < 2; ++d) {
            const double run = (Coordinate(last, d) - Coordinate(first, d)) / kTwoPi;
            loopTurns.turns[d] = static_cast<int>(std::lround(run));
            if (std::fabs(run - loopTurns.turns[d]) > 1e-3)
                return 1000;
            loopTurns.low[d] = loopTurns.high[d] = Coordinate(first, d);
            for (unsigned k = loopStart; k < uses.angles.size(); ++k) {
                loopTurns.low[d] = std::fmin(loopTurns.low[d], Coordinate(uses.angles[k], d));
                loopTurns.high[d] = std::fmax(loopTurns.high[d], Coordinate(uses.angles[k], d));
            }
        }
        turns.push_back(loopTurns);
        long status = uses.useEnds.IsOkay();
        if (status == 1000)
            status = turns.IsOkay();
        if (status != 1000)
            return status;
    }
    read = uses.useEnds.size() > 0;
    return 1000;
}

// angle moved by whole turns into [from, from + 2 pi).
double TurnInto(double angle, double from) {
    return angle - kTwoPi * std::floor((angle - from) / kTwoPi);
}

// Whether angle, moved by whole turns, lies between low and high (within the margin).
bool Between(double angle, double low, double high) {
    return TurnInto(angle, low - kAngleMargin) <= high + kAngleMargin;
}

// Whether an angle (k: 0 about the axis, 1 round the tube) lies clear of every loop's range;
// angle is then the middle of the widest gap between them.
bool FreeAngle(const CvStdVector<LoopTurns>& loops, int k, double& angle) {
    double widest = 0.0;
    for (unsigned i = 0; i < loops.size(); ++i) {
        const double from = loops[i].high[k];
        double gap = kTwoPi;
        for (unsigned j = 0; j < loops.size(); ++j) {
            if (loops[j].high[k] - loops[j].low[k] >= kTwoPi - kAngleMargin)
                return false;
            if (j != i && Between(from, loops[j].low[k], loops[j].high[k]))
                gap = 0.0;
            else if (j != i)
                gap = std::fmin(gap, TurnInto(loops[j].low[k], from) - from);
        }
        gap = std::fmin(gap, loops[i].low[k] + kTwoPi - from);
        if (gap > widest) {
            widest = gap;
            angle = from + 0.5 * gap;
        }
    }
    return widest > 1e3 * kAngleMargin;
}

} // namespace

// How a face on a torus bounded by two loops that run round it, one each way, is written: the
// two loops become one, joined by a stretch of the written form's seam run once each way between
// a vertex of each; the seam parallel to the loops lies where the face is not.
struct CvIgesTorusBand {
    // How many loops run round (two, or none for a patch), the angle they run along (0 about
    // the axis, 1 round the tube) and the loops that do.
    int runningCount = 0;
    int along = 0;
    unsigned running[2] = {0, 0};
    // Where in each running loop the use that leaves the seam's vertex is.
    unsigned firstUse[2] = {0, 0};
    // The angles of the written form's seams, about the axis and round the tube.
    double seam[2] = {0.0, 0.0};
    // Whether the form is the torus's turned inside out, the face's normal pointing inwards.
    bool inverted = false;
    BandUses uses;
    CvStdVector<LoopTurns> turns;
};

namespace {

// Where the seam across a band's running loops, through a vertex of one, is to cut the other,
// which has no vertex at that angle along them: the edge of the store it crosses there, and the
// angle.
struct BandCut {
    // Asked: whether the first running loop is cut, through a vertex of the second, else the
    // second through a vertex of the first.
    bool cutFirst = false;
    bool wanted = false;
    unsigned edge = 0;
    double angle = 0.0;
};

// The band of a face written with sense, found where its loops are those of a band whose
// running loops join up through a vertex of each (on the written lists, with the splits);
// cut, where given, tells where the loop it asks for is to be split where they do not.
long FindTorusBand(const CvNlibSolidComponents& store, const CvStdVector<CvIgesEdgeSplit>& splits,
                   const CvNlibSolidFace& face, bool sense, double tolerance, CvIgesTorusBand& band,
                   bool& found, BandCut* cut = nullptr) {
    found = false;
    bool inverted = false;
    const CvNlibSurface* base = UnwrapSurface(face.m_surface, inverted);
    if (!base || base->GetMinorType() != CvNlibSurfaceMinorTorus)
        return 1000;
    const auto& torus = *static_cast<const CvNlibTorus*>(base);
    if (!(torus.GetMajorRadius() > torus.GetMinorRadius() * (1.0 + 1e-6)))
        return 1000;
    band.inverted = inverted != !sense;
    bool read = false;
    long status =
        ReadBandUses(store, splits, tolerance, face, sense, torus, band.uses, band.turns, read);
    if (status != 1000 || !read)
        return status;
    // Exactly two loops run round, one each way, along the same angle, or none; the others turn
    // no way.
    int& runningCount = band.runningCount;
    for (unsigned i = 0; i < band.turns.size(); ++i) {
        const int* t = band.turns[i].turns;
        if (t[0] == 0 && t[1] == 0)
            continue;
        const int along = t[0] != 0 ? 0 : 1;
        if (runningCount == 2 || t[1 - along] != 0 || std::abs(t[along]) != 1 ||
            (runningCount == 1 &&
             (along != band.along || t[along] != -band.turns[band.running[0]].turns[along])))
            return 1000;
        band.along = along;
        band.running[runningCount++] = i;
    }
    // A patch: its seams where no loop comes.
    if (runningCount == 0) {
        found = FreeAngle(band.turns, 0, band.seam[0]) && FreeAngle(band.turns, 1, band.seam[1]);
        return 1000;
    }
    if (runningCount != 2)
        return 1000;
    const int d = band.along;
    const int t = 1 - d;
    // The seam across the loops runs through a vertex of each at one angle along them.
    bool joined = false;
    const BandUses& uses = band.uses;
    const auto firstAngle = [&](unsigned use) { return uses.angles[uses.FirstPoint(use)]; };
    for (unsigned a = uses.FirstUse(band.running[0]); !joined && a < uses.useEnds[band.running[0]];
         ++a) {
        for (unsigned b = uses.FirstUse(band.running[1]);
             !joined && b < uses.useEnds[band.running[1]]; ++b) {
            point across = firstAngle(b);
            Coordinate(across, d) = Coordinate(firstAngle(a), d);
            point at{};
            if ((status = torus.Evaluate(across.x, across.y, at)) != 1000)
                return status;
            joined = Distance(at, CvWrittenVertex(store, splits, uses.startVertex[b])) <= tolerance;
            band.firstUse[0] = a;
            band.firstUse[1] = b;
        }
    }
    // Else the seam runs through the vertex of lowest index of one loop, whichever way the face
    // is taken, and crosses the other once, in the middle of a use.
    unsigned crossings = 0;
    unsigned crossed = 0;
    band.seam[d] = Coordinate(firstAngle(band.firstUse[0]), d);
    if (!joined) {
        if (!cut)
            return 1000;
        const unsigned through = band.running[cut->cutFirst ? 1 : 0];
        const unsigned across = band.running[cut->cutFirst ? 0 : 1];
        unsigned lowest = uses.FirstUse(through);
        for (unsigned a = lowest; a < uses.useEnds[through]; ++a)
            lowest = uses.startVertex[a] < uses.startVertex[lowest] ? a : lowest;
        const double seam = band.seam[d] = Coordinate(firstAngle(lowest), d);
        for (unsigned b = uses.FirstUse(across); b < uses.useEnds[across]; ++b) {
            for (unsigned i = uses.FirstPoint(b); i + 1 < uses.pointEnds[b]; ++i) {
                const double from = std::floor((Coordinate(uses.angles[i], d) - seam) / kTwoPi);
                const double to = std::floor((Coordinate(uses.angles[i + 1], d) - seam) / kTwoPi);
                crossings += static_cast<unsigned>(std::fabs(to - from));
                crossed = to != from ? b : crossed;
            }
        }
        if (crossings != 1)
            return 1000;
    }
    // The face lies on the left of its loops, which in the angles (about the axis, round the
    // tube) is towards greater angle round the tube from a loop about the axis and towards
    // smaller angle about the axis from a loop round the tube, for the torus's outward normal.
    const LoopTurns& a = band.turns[band.running[0]];
    const LoopTurns& b = band.turns[band.running[1]];
    const int side = (d == 0 ? 1 : -1) * a.turns[d] * (band.inverted ? -1 : 1);
    const double bLow = TurnInto(b.low[t], a.low[t]);
    const double bHigh = bLow + (b.high[t] - b.low[t]);
    if (!(a.high[t] < bLow) || !(bHigh < a.low[t] + kTwoPi))
        return 1000;
    // The face between the loops, and the seam along them in the middle of the rest.
    const double faceLow = side > 0 ? a.high[t] : bHigh;
    const double faceHigh = side > 0 ? bLow : a.low[t] + kTwoPi;
    band.seam[t] = side > 0 ? 0.5 * (bHigh + a.low[t] + kTwoPi) : 0.5 * (a.high[t] + bLow);
    // Every other loop lies inside the face clear of the seam across the loops.
    for (unsigned i = 0; i < band.turns.size(); ++i) {
        if (i == band.running[0] || i == band.running[1])
            continue;
        const LoopTurns& hole = band.turns[i];
        if (hole.high[d] - hole.low[d] >= kTwoPi ||
            Between(band.seam[d], hole.low[d], hole.high[d]) ||
            TurnInto(hole.low[t], faceLow) + (hole.high[t] - hole.low[t]) > faceHigh)
            return 1000;
    }
    found = joined;
    if (!joined)
        *cut = BandCut{cut->cutFirst, true, CvStoreEdge(store, splits, uses.edge[crossed]),
                       band.seam[d]};
    return 1000;
}

} // namespace

namespace {

// The written form of a torus band: the torus turned so that the seams lie at the band's, and
// the parameters of that form at angles from its seams.
struct BandForm {
    CvNlibTorus turned;
    surface* nurbs = nullptr;
    double range[4] = {0.0, 0.0, 0.0, 0.0};
    bool inverted = false;

    // Whether the form's parameter k runs against the angle: about the axis on a form turned
    // inside out, whose first parameter is the torus's backwards.
    bool Against(int k) const { return k == 0 && inverted; }

    // The angle from the seam (direction k: 0 about the axis, 1 round the tube; the other
    // parameter at its start) at b, which runs over the form's range k with the angle: from 0 to
    // 2 pi.
    long AngleAt(int k, double b, double seamV, double& angle) const {
        const double low = range[2 * k], high = range[2 * k + 1];
        const double at = Against(k) ? low + high - b : b;
        const double u = k == 0 ? at : range[0];
        const double v = k == 0 ? range[2] : at;
        point p{};
        if (N_surevn(nurbs, u, v, u >= range[1] ? 2 : 1, v >= range[3] ? 2 : 1, &p) != 0)
            return 1001;
        double a[2] = {0.0, 0.0};
        const long status = turned.ProjectToTorus(p, a[0], a[1]);
        angle = TurnInto(a[k] - (k == 0 ? 0.0 : seamV), 0.0);
        // Near the ends of the range the angle lies near 0 or 2 pi: the half of the range says
        // which.
        const bool upperHalf = b - low > 0.5 * (high - low);
        if (upperHalf && angle < kPi)
            angle += kTwoPi;
        else if (!upperHalf && angle > kPi)
            angle -= kTwoPi;
        return status;
    }

    // The form's parameter (direction k) at an angle in [0, 2 pi] from the seam.
    long ParameterAt(int k, double angle, double seamV, double& s) const {
        double low = range[2 * k], high = range[2 * k + 1];
        double b = angle <= 0.0 ? low : high;
        for (int i = 0; angle > 0.0 && angle < kTwoPi && i < kBisections; ++i) {
            const double middle = 0.5 * (low + high);
            double at = 0.0;
            if (const long status = AngleAt(k, middle, seamV, at); status != 1000)
                return status;
            (at < angle ? low : high) = middle;
            b = 0.5 * (low + high);
        }
        s = Against(k) ? range[2 * k] + range[2 * k + 1] - b : b;
        return 1000;
    }
};

} // namespace

// The uses of a band face in the order written, each with its points in the written form's
// parameters: the two running loops one after the other, each from the seam's vertex, then the
// others.
struct CvIgesBandLoops {
    CvStdVector<unsigned> uses;
    // Where each use's points end in parameters, and each loop's uses in uses.
    CvStdVector<unsigned> pointEnds;
    CvStdVector<unsigned> loopEnds;
    CvStdVector<point> parameters;
    // The loop that bounds the face from outside, written first.
    unsigned outer = 0;

    unsigned FirstPoint(unsigned i) const { return i == 0 ? 0 : pointEnds[i - 1]; }
    unsigned FirstUse(unsigned loop) const { return loop == 0 ? 0 : loopEnds[loop - 1]; }
};

namespace {

// Appends the points of the uses of loop (of band's) to loops in the angles from the form's
// seams, from the use at start on, taken on continuously; placed is false for a loop that runs
// across a seam where it may not.
long PlaceLoopAngles(const CvIgesTorusBand& band, unsigned loop, unsigned start, bool running,
                     CvIgesBandLoops& loops, bool& placed) {
    placed = false;
    const BandUses& uses = band.uses;
    const LoopTurns& turns = band.turns[loop];
    const unsigned first = uses.FirstUse(loop);
    const unsigned end = uses.useEnds[loop];
    const int d = band.along;
    const point origin = uses.angles[uses.FirstPoint(start)];
    double shift[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k)
        shift[k] = TurnInto(Coordinate(origin, k) - band.seam[k], 0.0) - Coordinate(origin, k);
    if (running)
        shift[d] = (turns.turns[d] > 0 ? 0.0 : kTwoPi) - Coordinate(origin, d);
    const unsigned loopStart = loops.parameters.size();
    for (unsigned n = 0; n < end - first; ++n) {
        const unsigned use = first + (start - first + n) % (end - first);
        // Uses before the start are taken a whole turn of the loop on.
        const bool turned = use < start;
        for (unsigned i = uses.FirstPoint(use); i < uses.pointEnds[use]; ++i) {
            point at = uses.angles[i];
            for (int k = 0; k < 2; ++k) {
                double& value = Coordinate(at, k);
                value += shift[k] + (turned ? kTwoPi * turns.turns[k] : 0.0);
                if (value < -kAngleMargin || value > kTwoPi + kAngleMargin ||
                    (!(running && k == d) && (value <= 0.0 || value >= kTwoPi)))
                    return 1000;
                value = std::fmin(std::fmax(value, 0.0), kTwoPi);
            }
            // Each use starts where the one before it ends.
            if (i == uses.FirstPoint(use) && n > 0)
                at = loops.parameters[loops.parameters.size() - 1];
            loops.parameters.push_back(at);
            if (const long status = loops.parameters.IsOkay(); status != 1000)
                return status;
        }
        loops.uses.push_back(use);
        loops.pointEnds.push_back(loops.parameters.size());
        long status = loops.uses.IsOkay();
        if (status != 1000 || (status = loops.pointEnds.IsOkay()) != 1000)
            return status;
    }
    // The loop ends where it started, a turn on along a seam where it runs round.
    point& last = loops.parameters[loops.parameters.size() - 1];
    last = loops.parameters[loopStart];
    if (running)
        Coordinate(last, d) += kTwoPi * turns.turns[d];
    loops.loopEnds.push_back(loops.uses.size());
    const long status = loops.loopEnds.IsOkay();
    placed = status == 1000;
    return status;
}

} // namespace

namespace {

// Whether the face (of index f) uses edge once and every other face that uses it lies on a
// surface that closes neither way.
long UsedAlone(const CvNlibSolidComponents& store, unsigned f, unsigned edge, bool& alone) {
    alone = false;
    unsigned here = 0;
    for (unsigned i = 0; i < store.GetNumberFaces(); ++i) {
        const CvNlibSolidFace* face = store.GetFace(i);
        unsigned uses = 0;
        for (const std::uint32_t index : face->m_loops) {
            const CvNlibSolidLoop* loop = store.GetLoop(index);
            for (unsigned k = 0; loop && k < loop->size(); ++k)
                uses += (*loop)[k]->m_isEdge && (*loop)[k]->m_index == edge ? 1 : 0;
        }
        bool closedU = false;
        bool closedV = false;
        if (i == f)
            here = uses;
        else if (uses > 0 &&
                 (!face->m_surface || face->m_surface->IsClosed(closedU, closedV) != 1000 ||
                  closedU || closedV))
            return 1000;
    }
    alone = here == 1;
    return 1000;
}

// The split of the cut's edge where it crosses the cut's angle along (0 about the axis, 1 round
// the tube) of torus, found where the edge's exact form runs from vertex to vertex and crosses
// that angle once, away from both.
long PlaceSplit(const CvNlibSolidComponents& store, const CvNlibTorus& torus, int along,
                const BandCut& cut, double tolerance, CvIgesEdgeSplit& split, bool& placed) {
    placed = false;
    const CvNlibSolidEdge& edge = store.GetEdge(cut.edge);
    CvNlibStack ws;
    curve* form = nullptr;
    double start = 0.0;
    double end = 0.0;
    long status = CvEdgeForm(edge, tolerance, ws(), form, start, end);
    if (status != 1000)
        return status == 1002 ? status : 1000;
    // The angle along at t less the cut's, taken within half a turn of near.
    const auto angleAt = [&](double t, double near, double& angle, point& p) {
        double a[2] = {0.0, 0.0};
        if (N_curevn(form, t, t < end ? 2 : 1, &p) != 0)
            return 1001L;
        const long result = torus.ProjectToTorus(p, a[0], a[1]);
        angle = a[along] - cut.angle;
        angle -= kTwoPi * std::round((angle - near) / kTwoPi);
        return result;
    };
    point ends[2] = {};
    double before = 0.0;
    double last = 0.0;
    if ((status = angleAt(start, 0.0, before, ends[0])) != 1000 ||
        (status = angleAt(end, 0.0, last, ends[1])) != 1000)
        return status == 1002 ? status : 1000;
    const point vertices[2] = {store.GetVertex(edge.startVertex), store.GetVertex(edge.endVertex)};
    if (Distance(ends[0], vertices[0]) > tolerance || Distance(ends[1], vertices[1]) > tolerance)
        return 1000;
    // The one span of the samples over which the angle passes a whole turn from the cut's: from
    // low to high, the angles there on either side of the turn at boundary.
    constexpr int kSpans = 4 * kUseSpans;
    int crossings = 0;
    double low = start;
    double high = end;
    double lowAngle = 0.0;
    double boundary = 0.0;
    for (int k = 1; k <= kSpans; ++k) {
        const double t = k < kSpans ? start + k * (end - start) / kSpans : end;
        double angle = 0.0;
        point p{};
        if ((status = angleAt(t, before, angle, p)) != 1000)
            return status == 1002 ? status : 1000;
        const double turns = std::floor(angle / kTwoPi) - std::floor(before / kTwoPi);
        crossings += static_cast<int>(std::fabs(turns));
        if (turns != 0.0) {
            low = start + (k - 1) * (end - start) / kSpans;
            high = t;
            lowAngle = before;
            boundary = kTwoPi * std::fmax(std::floor(angle / kTwoPi), std::floor(before / kTwoPi));
        }
        before = angle;
    }
    if (crossings != 1)
        return 1000;
    for (int i = 0; i < kBisections; ++i) {
        const double middle = 0.5 * (low + high);
        double angle = 0.0;
        point p{};
        if ((status = angleAt(middle, lowAngle, angle, p)) != 1000)
            return status == 1002 ? status : 1000;
        ((angle < boundary) == (lowAngle < boundary) ? low : high) = middle;
    }
    split.edge = cut.edge;
    split.parameter = 0.5 * (low + high);
    if (N_curevn(form, split.parameter, 2, &split.at) != 0)
        return 1000;
    placed =
        Distance(split.at, vertices[0]) > tolerance && Distance(split.at, vertices[1]) > tolerance;
    return 1000;
}

} // namespace

long CvNlibIgesCreator::PlanEdgeSplits(const CvNlibSolidComponents& store) {
    m_edgeSplits.clear();
    long status = m_edgeSplits.IsOkay();
    const CvStdVector<CvIgesEdgeSplit> none;
    for (unsigned f = 0; status == 1000 && f < store.GetNumberFaces(); ++f) {
        const CvNlibSolidFace* face = store.GetFace(f);
        bool placed = false;
        // The second running loop cut, else the first, where the cut edge may be split.
        for (int first = 0; status == 1000 && !placed && first < 2; ++first) {
            // The same cut whichever way the face is written.
            BandCut cuts[2];
            int along = 0;
            for (int k = 0; status == 1000 && k < 2 && (k == 0 || cuts[0].wanted); ++k) {
                CvIgesTorusBand band;
                bool found = false;
                cuts[k].cutFirst = first == 1;
                status = face && face->m_surface
                             ? FindTorusBand(store, none, *face, k == 0, WritingTolerance(), band,
                                             found, &cuts[k])
                             : 1000;
                along = band.along;
            }
            if (status != 1000 || !cuts[0].wanted || !cuts[1].wanted ||
                cuts[0].edge != cuts[1].edge ||
                std::fabs(TurnInto(cuts[1].angle - cuts[0].angle, -kPi)) > kAngleMargin)
                continue;
            bool alone = false;
            if ((status = UsedAlone(store, f, cuts[0].edge, alone)) != 1000 || !alone)
                continue;
            bool inverted = false;
            const auto& torus =
                *static_cast<const CvNlibTorus*>(UnwrapSurface(face->m_surface, inverted));
            CvIgesEdgeSplit split;
            status = PlaceSplit(store, torus, along, cuts[0], WritingTolerance(), split, placed);
            if (status == 1000 && placed) {
                m_edgeSplits.push_back(split);
                status = m_edgeSplits.IsOkay();
            }
        }
    }
    return status;
}

long CvNlibIgesCreator::WriteTorusBandFace(const CvNlibSolidComponents& store,
                                           unsigned vertexListDE, unsigned edgeListDE,
                                           const CvNlibSolidFace& face, bool sense, bool& written,
                                           unsigned& de) {
    written = false;
    CvIgesTorusBand band;
    bool found = false;
    long status = FindTorusBand(store, m_edgeSplits, face, sense, WritingTolerance(), band, found);
    if (status != 1000 || !found)
        return status;
    bool inverted = false;
    const auto& torus = *static_cast<const CvNlibTorus*>(UnwrapSurface(face.m_surface, inverted));
    // The torus turned about its axis so that its X axis points at the seam about the axis.
    const CvCoordinateSystem& system = torus.GetSystem();
    const point& X = system.GetXAxis();
    const point& Y = system.GetYAxis();
    const double c = std::cos(band.seam[0]), s = std::sin(band.seam[0]);
    const point x{c * X.x + s * Y.x, c * X.y + s * Y.y, c * X.z + s * Y.z};
    const point y{c * Y.x - s * X.x, c * Y.y - s * X.y, c * Y.z - s * X.z};
    CvCoordinateSystem turnedSystem;
    BandForm form;
    form.inverted = band.inverted;
    CvNlibStack ws;
    status = turnedSystem.SetSystem(system.GetOrigin(), x, y, system.GetZAxis());
    if (status == 1000)
        status = form.turned.SetTorus(turnedSystem, torus.GetMajorRadius(), torus.GetMinorRadius());
    if (status == 1000)
        status = form.turned.MakeNurbsFrom(band.seam[1], ws(), form.nurbs);
    if (status == 1000 && band.inverted)
        status = CvReverseSurfaceNormal(form.nurbs);
    double* r = form.range;
    if (status == 1000 && U_surpar(form.nurbs, &r[0], &r[1], &r[2], &r[3]) != 0)
        status = 1001;
    if (status != 1000)
        return status;
    // The loops' points from the seams, the running loops first and from the seam's vertex.
    CvIgesBandLoops loops;
    const int runningCount = band.runningCount;
    bool placed = true;
    for (int i = 0; placed && i < runningCount; ++i)
        status = PlaceLoopAngles(band, band.running[i], band.firstUse[i], true, loops, placed);
    for (unsigned i = 0; status == 1000 && placed && i < band.turns.size(); ++i)
        if (runningCount == 0 || (i != band.running[0] && i != band.running[1]))
            status = PlaceLoopAngles(band, i, band.uses.FirstUse(i), false, loops, placed);
    if (status != 1000 || !placed)
        return status;
    // Into the form's parameters, where each use must start on its vertex.
    for (point& p : loops.parameters) {
        const point angles = p;
        if ((status = form.ParameterAt(0, angles.x, band.seam[1], p.x)) != 1000 ||
            (status = form.ParameterAt(1, angles.y, band.seam[1], p.y)) != 1000)
            return status;
    }
    for (unsigned i = 0; i < loops.uses.size(); ++i) {
        const unsigned use = loops.uses[i];
        const point& at = loops.parameters[loops.FirstPoint(i)];
        point p{};
        if (N_surevn(form.nurbs, at.x, at.y, at.x >= r[1] ? 2 : 1, at.y >= r[3] ? 2 : 1, &p) != 0)
            return 1001;
        const unsigned edge = CvStoreEdge(store, m_edgeSplits, band.uses.edge[use]);
        const double allowance = 10.0 * WritingTolerance() + store.GetEdge(edge).tolerance;
        if (Distance(p, CvWrittenVertex(store, m_edgeSplits, band.uses.startVertex[use])) >
            allowance)
            return 1000;
    }
    // A patch's outer loop is the one that runs counterclockwise, the face on its left.
    unsigned counterclockwise = 0;
    for (unsigned loop = 0; runningCount == 0 && loop < loops.loopEnds.size(); ++loop) {
        const unsigned begin = loops.FirstPoint(loops.FirstUse(loop));
        const unsigned end = loops.pointEnds[loops.loopEnds[loop] - 1];
        double twiceArea = 0.0;
        for (unsigned i = begin, j = end - 1; i < end; j = i++) {
            const point& a = loops.parameters[j];
            const point& b = loops.parameters[i];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        if (twiceArea > 0.0) {
            loops.outer = loop;
            ++counterclockwise;
        }
    }
    if (runningCount == 0 && counterclockwise != 1)
        return 1000;
    written = true;
    return WriteBandEntities(vertexListDE, edgeListDE, face, band, form.nurbs, loops, de);
}

namespace {

// A use of a 508: the edge list and index of its edge, its sense, and its parameter-space curve,
// which runs along a line of constant parameter where iso is set.
struct WrittenUse {
    unsigned edgeListDE;
    unsigned index;
    bool forward;
    bool iso;
    unsigned curveDE;
};

} // namespace

long CvNlibIgesCreator::WriteParameterPath(const CvStdVector<point>& points, unsigned begin,
                                           unsigned end, bool& iso, unsigned& de) {
    const point& first = points[begin];
    const point& last = points[end - 1];
    bool sameU = true;
    bool sameV = true;
    for (unsigned i = begin; i < end; ++i) {
        sameU = sameU && std::fabs(points[i].x - first.x) <= kIsoParameter;
        sameV = sameV && std::fabs(points[i].y - first.y) <= kIsoParameter;
    }
    iso = sameU || sameV;
    if (iso || end - begin < 3)
        return WriteStraight(first, last, 1, 5, nullptr, de);
    CvNlibStack ws;
    curve* path = nullptr;
    long status = MakeRawCurve(ws(), path);
    if (status != 1000)
        return status;
    if (N_igs106(static_cast<long>(end - begin - 1), &points[begin], 6, path, ws()) != 0)
        return 1001;
    return WriteCurve(path, 1, 5, nullptr, de);
}

long CvNlibIgesCreator::WriteBandSeam(unsigned vertexListDE, const CvIgesTorusBand& band,
                                      const surface* nurbs, const CvIgesBandLoops& loops,
                                      bool& fromFirst, unsigned& de) {
    // Along the line of the form's parameters across the running loops, between their first
    // vertices, from the one at the lower parameter.
    const int d = band.along;
    const unsigned useB = loops.FirstUse(1);
    const point& fromA = loops.parameters[0];
    const point& fromB = loops.parameters[loops.FirstPoint(useB)];
    const double across[2] = {Coordinate(fromA, 1 - d), Coordinate(fromB, 1 - d)};
    fromFirst = across[0] <= across[1];
    const unsigned vertexA = band.uses.startVertex[loops.uses[0]];
    const unsigned vertexB = band.uses.startVertex[loops.uses[useB]];
    CvNlibStack ws;
    curve* seam = nullptr;
    unsigned seamDE = 0;
    long status = MakeRawCurve(ws(), seam);
    if (status != 1000)
        return status;
    if (N_tooscx(nurbs, Coordinate(fromA, d), d == 0 ? 2 : 1, seam, ws()) != 0 ||
        N_toocsg(seam, fromFirst ? across[0] : across[1], fromFirst ? across[1] : across[0], seam,
                 ws(), ws()) != 0)
        return 1001;
    if ((status = WriteCurve(seam, 1, 0, nullptr, seamDE)) != 1000)
        return status;
    const unsigned ends[2] = {fromFirst ? vertexA : vertexB, fromFirst ? vertexB : vertexA};
    return WriteEntity(
        504, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddIntegers({1});
            if (result == 1000)
                result = aid.AddPointer(static_cast<int>(seamDE));
            for (const unsigned vertex : ends) {
                if (result == 1000)
                    result = aid.AddPointer(static_cast<int>(vertexListDE));
                if (result == 1000)
                    result = aid.AddIntegers({static_cast<int>(vertex + 1)});
            }
            return result;
        },
        de);
}

long CvNlibIgesCreator::WriteBandEntities(unsigned vertexListDE, unsigned edgeListDE,
                                          const CvNlibSolidFace& face, const CvIgesTorusBand& band,
                                          const surface* nurbs, const CvIgesBandLoops& loops,
                                          unsigned& de) {
    unsigned surfaceDE = 0;
    long status = WriteSurface(nurbs, 1, 0, face.m_surface->GetFirstAttribute(), surfaceDE);
    // The running loops of a band are one, joined by the seam run once each way, from the end of
    // one to the start of the other.
    const bool joined = band.runningCount == 2;
    bool fromFirst = false;
    unsigned seamListDE = 0;
    if (status == 1000 && joined)
        status = WriteBandSeam(vertexListDE, band, nurbs, loops, fromFirst, seamListDE);
    if (status != 1000)
        return status;
    CvStdVector<WrittenUse> written;
    CvStdVector<unsigned> loopEnds;
    for (unsigned loop = 0; status == 1000 && loop < loops.loopEnds.size(); ++loop) {
        for (unsigned i = loops.FirstUse(loop); status == 1000 && i < loops.loopEnds[loop]; ++i) {
            const unsigned use = loops.uses[i];
            WrittenUse entry{edgeListDE, band.uses.edge[use], band.uses.forward[use], false, 0};
            status = WriteParameterPath(loops.parameters, loops.FirstPoint(i), loops.pointEnds[i],
                                        entry.iso, entry.curveDE);
            written.push_back(entry);
            if (status == 1000)
                status = written.IsOkay();
        }
        if (status == 1000 && joined && loop < 2) {
            const point& from = loops.parameters[loops.pointEnds[loops.loopEnds[loop] - 1] - 1];
            const point& to = loops.parameters[loops.FirstPoint(loops.FirstUse(1 - loop))];
            WrittenUse entry{seamListDE, 0, (loop == 0) == fromFirst, true, 0};
            status = WriteStraight(from, to, 1, 5, nullptr, entry.curveDE);
            written.push_back(entry);
            if (status == 1000)
                status = written.IsOkay();
        }
        if (status == 1000 && !(joined && loop == 0)) {
            loopEnds.push_back(written.size());
            status = loopEnds.IsOkay();
        }
    }
    CvStdVector<unsigned> loopDEs;
    for (unsigned loop = 0; status == 1000 && loop < loopEnds.size(); ++loop) {
        const unsigned begin = loop == 0 ? 0 : loopEnds[loop - 1];
        const unsigned end = loopEnds[loop];
        unsigned loopDE = 0;
        status = WriteEntity(
            508, 1, 1, 0, nullptr,
            [&](CvIgesWritingAid& aid) {
                long result = aid.AddIntegers({static_cast<int>(end - begin)});
                for (unsigned i = begin; result == 1000 && i < end; ++i) {
                    const WrittenUse& use = written[i];
                    result = aid.AddIntegers({0});
                    if (result == 1000)
                        result = aid.AddPointer(static_cast<int>(use.edgeListDE));
                    if (result == 1000)
                        result = aid.AddIntegers({static_cast<int>(use.index + 1),
                                                  use.forward ? 1 : 0, 1, use.iso ? 1 : 0});
                    if (result == 1000)
                        result = aid.AddPointer(static_cast<int>(use.curveDE));
                }
                return result;
            },
            loopDE);
        if (status == 1000)
            status = CvAppendDE(loopDEs, loopDE);
    }
    if (status != 1000)
        return status;
    // The outer loop first: the joined loop of a band, the loop round a patch.
    const unsigned outer = joined ? 0 : loops.outer;
    return WriteEntity(
        510, 1, 1, 0, face.m_attributes,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddPointer(static_cast<int>(surfaceDE));
            if (result == 1000)
                result = aid.AddIntegers({static_cast<int>(loopDEs.size()), 1});
            if (result == 1000)
                result = aid.AddPointer(static_cast<int>(loopDEs[outer]));
            for (unsigned i = 0; result == 1000 && i < loopDEs.size(); ++i)
                if (i != outer)
                    result = aid.AddPointer(static_cast<int>(loopDEs[i]));
            return result;
        },
        de);
}
