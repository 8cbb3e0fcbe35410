/*
 * Builds and reshapes POLY records, whose vertices sit in a heap block with a used count and a
 * capacity, both short. Closure is not stored: an outline is closed when its last vertex repeats
 * the first, so code that moves or reorders vertices has to keep the two copies in step. The
 * circle, arc and rectangle builders reserve their own block, while OffsetPoly and JoinVertexRuns
 * write into room the caller has provided. JoinVertexRuns acts on the codes that EndMatch answers.
 */
#include "polygon_kernel.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "edge_index.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "scratch_array.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The vertex-array routines of polygons: growth, area and orientation, outlines of circles,
// arcs and rectangles, offsetting, rotation and reflection, and the joining of two runs.

namespace {

constexpr short kMaxVertices = 32767;
// Vertices added at each growth of a full array.
constexpr short kVertexGrowth = 5;

// Sides of the outline of a circle of radius r: as many as keep the inscribed outline within
// about GeoSnap of the circle, never more than a vertex array can hold.
int CircleSides(double r) {
    // With n sides, the middle of a side lies about r * pi² / (2 * n²) inside the circle, which
    // for this n is about 1.6 GeoSnap. A radius of 10000 GeoSnap gives sqrt(31416) = 177.2, so 177
    // sides.
    double sides = std::sqrt(r / GeoSnap() * kPi);
    // The negated test also turns away the NaN that a negative radius gives.
    if (!(sides >= 1))
        return 0;
    return sides < kMaxVertices - 2 ? static_cast<int>(sides) : kMaxVertices - 2;
}

bool IsClosedRecord(const POLY& poly) {
    return poly.count > 0 &&
           std::fabs(poly.vertices[poly.count - 1].x - poly.vertices[0].x) <= GeoSnap() &&
           std::fabs(poly.vertices[poly.count - 1].y - poly.vertices[0].y) <= GeoSnap();
}

// The offset of the edge a->b: the line with the edge's direction through the point at d from
// the edge's middle, on the outward side found among the crossings of the perpendicular there.
bool OffsetEdgeLine(const POLY& s, const G_POINT& a, const G_POINT& b, double d, LINE& out) {
    double direction = 0.0;
    if (!DirectionAngle(a, b, direction))
        return false;
    G_POINT m;
    InterpolatePoint(m, a, b, 0.5);
    G_POINT* array = nullptr;
    LINE across = LineThroughPointAtAngle(m, direction + kHalfPi);
    short n = CrossLinePoly(s, across, array, 0);
    short q = 0;
    while (q < n && !PointsCoincide(array[q], m))
        ++q;
    // Crossings come in order along the perpendicular and pair up as inside spans (0, 1), (2, 3),
    // so the partner of q = 2 is 3 and that of q = 3 is 2. The direction from the partner to q
    // therefore leaves the outline.
    short partner = q % 2 == 0 ? static_cast<short>(q + 1) : static_cast<short>(q - 1);
    double outward = 0.0;
    bool found = q < n && partner < n && DirectionAngle(array[partner], array[q], outward);
    if (found) {
        G_POINT moved;
        PolarPoint(moved, array[q], outward, d);
        out = LineThroughPointAtAngle(moved, direction);
    }
    FreeScratch(array);
    return found;
}

// Where two consecutive offset lines meet; the foot of the vertex when they are parallel.
G_POINT Corner(const LINE& l, const LINE& previous, const G_POINT& vertex) {
    G_POINT corner;
    if (std::fabs(l.ltan - previous.ltan) <= GeoSnap() || !IntersectLines(l, previous, corner))
        FootOnLine(corner, l, vertex);
    return corner;
}

} // namespace

// On failure the old block and count stay, and the zero capacity makes the next call try to grow
// again. AppendVertex instead frees the block and leaves an empty record.
bool ReserveVertices(POLY& poly, short n) {
    if (poly.capacity >= n)
        return true;
    void* grown = GeoRealloc(poly.vertices, static_cast<size_t>(n) * sizeof(G_POINT));
    if (grown == nullptr) {
        GeoError() = 2;
        poly.capacity = 0;
        return false;
    }
    poly.vertices = static_cast<G_POINT*>(grown);
    poly.capacity = n;
    return true;
}

bool AppendVertex(POLY& poly, const G_POINT& p) {
    if (poly.capacity <= poly.count) {
        void* grown =
            poly.count + kVertexGrowth <= kMaxVertices
                ? GeoRealloc(poly.vertices,
                             static_cast<size_t>(poly.count + kVertexGrowth) * sizeof(G_POINT))
                : nullptr;
        if (grown == nullptr) {
            std::free(poly.vertices);
            poly = POLY{0, 0, nullptr};
            GeoError() = 2;
            return false;
        }
        poly.vertices = static_cast<G_POINT*>(grown);
        poly.capacity = static_cast<short>(poly.count + kVertexGrowth);
    }
    poly.vertices[poly.count++] = p;
    return true;
}

double PolyArea(const POLY& poly) {
    if (poly.count <= 0)
        return 0.0;
    double sum = 0.0;
    for (short i = 1; i <= poly.count; ++i) {
        const G_POINT& a = poly.vertices[i - 1];
        // The modulo adds the edge back to the start, so an open record is measured as if closed;
        // in a closed one that edge has no width and drops out.
        const G_POINT& b = poly.vertices[i % poly.count];
        if (std::fabs(b.x - a.x) > GeoSnap())
            sum += (b.y + a.y) * (b.x - a.x);
    }
    // Positive for a clockwise outline with y upwards: (0,0), (0,1), (1,1), (1,0) sums to 2 and
    // gives 1.
    return sum / 2;
}

bool IsClockwise(const POLY& poly) {
    return PolyArea(poly) > 0;
}

void ReversePoly(POLY& poly) {
    if (poly.count <= 0)
        return;
    G_POINT* first = poly.vertices;
    G_POINT* last = poly.vertices + poly.count;
    // A closed outline keeps its start: A B C A becomes A C B A, while an open A B C becomes C B
    // A.
    if (IsClosedRecord(poly) && poly.count > 2) {
        ++first;
        --last;
    }
    std::reverse(first, last);
}

short CirclePoly(const CIRCLE& c, char mode, POLY& poly) {
    int n = CircleSides(c.radius);
    if (n == 0 || !ReserveVertices(poly, static_cast<short>(n + 1)))
        return n == 0 ? 0 : poly.count;
    double s = kFullTurn / n;
    // Moving the vertices out by 1 / cos(s / 2) makes the sides touch the circle at their middles;
    // for n = 4 the factor is 1.41.
    double r = mode == kPolyOutside ? c.radius / std::cos(s / 2) : c.radius;
    for (int k = 0; k < n; ++k)
        PolarPoint(poly.vertices[k], c.center, s / 2 + k * s, r);
    poly.vertices[n] = poly.vertices[0];
    poly.count = poly.capacity = static_cast<short>(n + 1);
    return poly.count;
}

short ArcPoly(const ARC& a, char mode, POLY& poly) {
    double sweep = ArcSweep(a);
    // Dividing by pi, not by a full turn, gives arcs twice the density of a circle: 177 circle
    // sides and a quarter turn give ceil(88.5) = 89.
    int n = static_cast<int>(
        std::fmin(std::ceil(CircleSides(a.cir.radius) * sweep / kPi), kMaxVertices - 2));
    // One place more than the n + 1 vertices is reserved, which leaves room for the closing vertex
    // OffsetPoly adds to an open outline.
    if (n == 0 || !ReserveVertices(poly, static_cast<short>(n + 2)))
        return n == 0 ? 0 : poly.count;
    double s = sweep / n;
    double r = mode == kPolyOutside ? a.cir.radius / std::cos(s / 2) : a.cir.radius;
    for (int k = 0; k < n; ++k)
        PolarPoint(poly.vertices[k], a.cir.center, a.start + k * s, r);
    PolarPoint(poly.vertices[n], a.cir.center, a.end, a.cir.radius);
    poly.count = static_cast<short>(n + 1);
    poly.capacity = static_cast<short>(n + 2);
    return poly.count;
}

bool RectanglePoly(const G_POINT& p, const G_POINT& q, POLY& poly) {
    if (!ReserveVertices(poly, 5))
        return false;
    G_POINT corners[5] = {p, {p.x, q.y}, q, {q.x, p.y}, p};
    std::memcpy(poly.vertices, corners, sizeof corners);
    poly.count = poly.capacity = 5;
    return true;
}

// d_poly must be a separate record with room for as many vertices as s has on entry, because
// nothing is reserved here. Each result vertex keeps the index of its source.
void OffsetPoly(POLY& s, POLY& d_poly, double d) {
    if (s.count <= 0)
        return;
    bool closed = IsClosedRecord(s);
    // Closed for the time being, so that the last edge is offset too and the crossings pair up.
    // The write is unchecked: an open s needs a free place at its end.
    if (!closed)
        s.vertices[s.count++] = s.vertices[0];
    IndexedShapes indexed(s);
    G_POINT* out = d_poly.vertices;
    LINE first{1.0, 0.0};
    LINE previous{1.0, 0.0};
    bool have_line = false;
    for (short k = 0; k + 1 < s.count; ++k) {
        const G_POINT& v = s.vertices[k];
        LINE l{1.0, 0.0};
        if (!OffsetEdgeLine(s, v, s.vertices[k + 1], d, l)) {
            // No offset line for this edge: its vertex drops onto the previous one.
            if (have_line)
                FootOnLine(out[k], previous, v);
            else
                out[k] = v;
            continue;
        }
        if (have_line)
            out[k] = Corner(l, previous, v);
        else if (k > 0)
            FootOnLine(out[k], l, v);
        if (!have_line)
            first = l;
        previous = l;
        have_line = true;
    }
    // Vertex 0 has to wait for the last edge's line. For the square (0,0), (0,10), (10,10), (10,0)
    // and d = 1, the lines y = -1 and x = -1 meet here at (-1,-1).
    if (have_line)
        out[0] = Corner(previous, first, s.vertices[s.count - 1]);
    if (closed)
        out[s.count - 1] = out[0];
    else
        --s.count;
    d_poly.count = d_poly.capacity = s.count;
}

void RotatePoly(POLY& poly, const G_POINT& c, double a) {
    for (short i = 0; i < poly.count; ++i)
        RotatePoint(poly.vertices[i], c, a);
}

void MirrorPolyInLine(POLY& poly, const LINE& l) {
    for (short i = 0; i < poly.count; ++i)
        MirrorPointInLine(poly.vertices[i], l);
}

// The code adds 1 or 2 for the start or end of a to 4 or 8 for the start or end of b. The end of a
// is tried first, so a run that fits both ways is appended without shifting a.
char EndMatch(const G_POINT& a1, const G_POINT& a2, const G_POINT& b1, const G_POINT& b2) {
    if (PointsMatch(a2, b1))
        return 6;
    if (PointsMatch(a2, b2))
        return 10;
    if (PointsMatch(a1, b1))
        return 5;
    if (PointsMatch(a1, b2))
        return 9;
    return 0;
}

void WriteRunInFront(G_POINT* front, const G_POINT* b, short nb, char code) {
    if (code == 5)
        std::reverse_copy(b + 1, b + nb, front);
    else
        std::copy(b, b + nb - 1, front);
}

// Needs room for na + nb - 1 points in a; the shared vertex is kept once, and the caller adds the
// answer to its count.
short JoinVertexRuns(G_POINT* a, short na, const G_POINT* b, short nb, char code) {
    if (nb <= 0)
        return 0;
    short added = static_cast<short>(nb - 1);
    switch (code) {
    case 6:
        std::copy(b + 1, b + nb, a + na);
        return added;
    case 10:
        std::reverse_copy(b, b + nb - 1, a + na);
        return added;
    case 5:
    case 9:
        // The shift comes first, to free the front. With code 9, A B C and D E A become D E A B C.
        std::memmove(a + added, a, static_cast<size_t>(na) * sizeof(G_POINT));
        WriteRunInFront(a, b, nb, code);
        return added;
    default:
        return 0;
    }
}

// Moves vertex i so that its angle becomes a, while both neighbours and the ratio of the two side
// lengths stay fixed. The neighbours wrap round even in an open outline, and the closing copy is
// not accepted as i.
bool SetVertexAngle(POLY& poly, short i, double a) {
    if (poly.count <= 0 || i < 0 || i >= poly.count)
        return false;
    G_POINT* v = poly.vertices;
    short last = static_cast<short>(poly.count - 1);
    bool closed = PointsMatch(v[0], v[last]);
    if (closed)
        --last;
    if (last < 1 || i > last)
        return false;
    const G_POINT& prev = v[i == 0 ? last : i - 1];
    const G_POINT& next = v[i == last ? 0 : i + 1];
    double d1 = PointDistance(v[i], prev);
    double d2 = PointDistance(prev, next);
    if (d1 <= GeoSnap() || d2 <= GeoSnap())
        return false;
    // By the cosine rule the side AB is d1 / f long; by the sine rule the side from A turns off
    // AB by asin(sine).
    double k = PointDistance(v[i], next) / d1;
    // For neighbours (0,0) and (2,0), k = 1 and a right angle, f and sine are both 0.707, so the
    // vertex lands 1.41 away at 45 degrees, on (1,1).
    double f = 1 / std::sqrt(k * k + 1 - 2 * k * std::cos(a));
    double sine = k * std::sin(a) * f;
    double t = 0.0;
    // Equal sides with a = 0 would divide by zero; such cases are refused before any vertex
    // changes.
    if (!std::isfinite(f) || !(std::fabs(sine) <= 1) || !DirectionAngle(prev, next, t))
        return false;
    G_POINT moved;
    PolarPoint(moved, prev, t + std::asin(sine), d2 * f);
    v[i] = moved;
    if (i == 0 && closed)
        v[poly.count - 1] = moved;
    return true;
}
