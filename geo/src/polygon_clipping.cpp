#include "polygon_clipping.h"

#include "crossing_spans.h"
#include "distance_kernel.h"
#include "edge_index.h"
#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/polygon.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_intersections.h"
#include "line_kernel.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_body.h"
#include "polygon_kernel.h"
#include "scratch_array.h"
#include "segment_intersections.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Cutting a polygon's boundary by another object into the pieces inside or outside it. Each
// edge is cut at its crossings with the object; each piece is judged by its midpoint against
// the crossings of a test line with the object; kept pieces that follow on from one another
// are chained. The pieces live in one stream of points until they become the result list.

namespace {

constexpr int kMaxUnits = 32767;

// One piece of the result: `count` consecutive points of the stream from `first`.
struct Piece {
    int first;
    int count;
};

// The growing stream of points and the pieces over it; `failed` once an allocation failed
// (GeoError 2), after which nothing more is added.
class PieceStream {
public:
    ~PieceStream() {
        std::free(points_);
        std::free(pieces_);
    }

    bool failed() const { return failed_; }
    int pieces() const { return piece_count_; }
    Piece& piece(int i) { return pieces_[i]; }
    G_POINT* points(const Piece& p) { return points_ + p.first; }
    G_POINT& last_point(const Piece& p) { return points_[p.first + p.count - 1]; }

    // A new segment piece from a to b.
    void AddSegment(const G_POINT& a, const G_POINT& b) {
        if (!Grow(pieces_, piece_capacity_, piece_count_ + 1) ||
            !Grow(points_, point_capacity_, point_count_ + 2))
            return;
        points_[point_count_] = a;
        points_[point_count_ + 1] = b;
        pieces_[piece_count_++] = Piece{point_count_, 2};
        point_count_ += 2;
    }

    // Extends the last piece, whose points end the stream, by p.
    void Extend(const G_POINT& p) {
        if (!Grow(points_, point_capacity_, point_count_ + 1))
            return;
        points_[point_count_++] = p;
        ++pieces_[piece_count_ - 1].count;
    }

    void DropLast() { --piece_count_; }

    // The result list: two-point pieces as owned segments, longer ones as owned chains. When
    // wrap is set the last piece is written in front of the first as one chain.
    geolist_ref Result(bool wrap) {
        int n = wrap ? piece_count_ - 1 : piece_count_;
        if (failed_ || n <= 0)
            return geolist_ref();
        int units = 0;
        for (int i = 0; i < piece_count_; ++i)
            units += pieces_[i].count + 1;
        auto* pool = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * static_cast<size_t>(units)));
        auto* cells =
            static_cast<list_item*>(GeoMalloc(sizeof(list_item) * static_cast<size_t>(n)));
        geolist_ref result;
        if (pool == nullptr || cells == nullptr || units > kMaxUnits) {
            GeoError() = 2;
        } else {
            int used = 0;
            for (int i = 0; i < n; ++i) {
                cells[i] = list_item{0, {.pool = pool + used}};
                if (i == 0 && wrap) {
                    const Piece& tail = pieces_[piece_count_ - 1];
                    used += WriteChain(pool + used, &pieces_[0], &tail, cells[i].type);
                } else {
                    used += WriteChain(pool + used, &pieces_[i], nullptr, cells[i].type);
                }
            }
            result = ResultOfCells(cells, n);
        }
        std::free(pool);
        std::free(cells);
        return result;
    }

private:
    template <class T> bool Grow(T*& array, int& capacity, int needed) {
        if (failed_)
            return false;
        if (needed <= capacity)
            return true;
        int wanted = needed + 2;
        void* grown = wanted <= kMaxUnits
                          ? GeoRealloc(array, sizeof(T) * static_cast<size_t>(wanted))
                          : nullptr;
        if (grown == nullptr) {
            GeoError() = 2;
            failed_ = true;
            return false;
        }
        array = static_cast<T*>(grown);
        capacity = wanted;
        return true;
    }

    // Writes the piece (with `front` joined before it, the shared point once) at out: a segment
    // as its two points, a chain as its vertex count and its vertices. Answers the units used.
    int WriteChain(G_POINT* out, const Piece* piece, const Piece* front, int& type) {
        int n = 0;
        G_POINT* v = out + 1;
        if (front != nullptr) {
            std::memcpy(v, points_ + front->first,
                        sizeof(G_POINT) * static_cast<size_t>(front->count));
            n = front->count - 1;
        }
        std::memcpy(v + n, points_ + piece->first,
                    sizeof(G_POINT) * static_cast<size_t>(piece->count));
        n += piece->count;
        if (n == 2) {
            type = -GEO_SEGMENT;
            out[0] = v[0];
            out[1] = v[1];
            return 2;
        }
        type = -GEO_POLYGON;
        out[0] = G_POINT{static_cast<double>(n), 0.0};
        return n + 1;
    }

    G_POINT* points_ = nullptr;
    int point_count_ = 0;
    int point_capacity_ = 0;
    Piece* pieces_ = nullptr;
    int piece_count_ = 0;
    int piece_capacity_ = 0;
    bool failed_ = false;
};

enum class Place { kInside, kOutside, kBoth };

// Where m lies against the crossings of the test line with o.
Place PlaceAmong(const G_POINT& m, const G_POINT* crossings, short n, double slope) {
    if (n < 2)
        return Place::kOutside;
    if (IsInsideSpans(m, crossings, n, slope))
        return Place::kInside;
    if (IsOutsideSpans(m, crossings, n, slope))
        return Place::kOutside;
    return Place::kBoth;
}

// The start, the crossings with o and the end of the edge a->b, ordered from a to b.
short EdgePoints(const G_POINT& a, const G_POINT& b, const LINE& l, const geobject& o,
                 G_POINT*& array) {
    bool steep = IsSteep(l.ltan);
    // The stream of this edge starts a collection of its own.
    GeoScratchCount() = 0;
    char descending = GeoScratchDescending();
    GeoScratchDescending() = steep ? a.y > b.y : a.x > b.x;
    short n = AddCrossings(a, b, 2, array, 0, l.ltan);
    if (n == 2)
        n = static_cast<short>(n + SegmentIntersections(a, b, o, array, n));
    GeoScratchDescending() = descending;
    return n;
}

// Keeps the points of the stream from the edge's start a to its end b, with those within
// GeoSnap beyond either; answers how many remain. The crossing routine's reach beyond a
// segment's ends grows with the segment's length, so on a long edge it also reports where o
// crosses the edge's line past a vertex: that crossing lies on the neighbouring edge, which finds
// it itself, and a piece of this edge reaching out to it would meet no piece of o.
short WithinEdge(G_POINT* points, short n, const G_POINT& a, const G_POINT& b) {
    auto is = [](const G_POINT& p, const G_POINT& q) { return p.x == q.x && p.y == q.y; };
    short first = 0;
    while (first < n && !is(points[first], a))
        ++first;
    short last = static_cast<short>(n - 1);
    while (last > first && !is(points[last], b))
        --last;
    if (first >= last)
        return n;
    while (first > 0 && PointsCoincide(points[first - 1], a))
        --first;
    while (last + 1 < n && PointsCoincide(points[last + 1], b))
        ++last;
    short kept = static_cast<short>(last - first + 1);
    std::memmove(points, points + first, sizeof(G_POINT) * static_cast<size_t>(kept));
    return kept;
}

// The crossings of l with o, in ascending order along l.
short TestCrossings(const LINE& l, const geobject& o, G_POINT*& array) {
    FreeScratch(array);
    return LineIntersections(l, o, array, 0);
}

// What the walk along the outline carries from one edge to the next. Inside a closed outline o
// the place of a point changes only where the walk crosses o, so an edge that meets o nowhere,
// starting at the end of a piece judged inside or outside and away from o, lies where that
// piece lies; only the other edges need the crossings of a test line.
struct Walk {
    geobject& o;
    bool inside;
    // The vertices of o when it is one closed outline; null otherwise.
    const POLY* outline;
    // The place of the last piece, when it was judged inside or outside and ends at the edge's
    // end.
    bool known = false;
    Place last = Place::kBoth;
};

const POLY* ClosedOutline(const geobject& o) {
    if (o.type != GEO_POLYGON)
        return nullptr;
    const POLY& poly = PolyOf(static_cast<const polygon&>(o));
    bool closed = poly.count > 3 && PointsCoincide(poly.vertices[0], poly.vertices[poly.count - 1]);
    return closed ? &poly : nullptr;
}

// Whether no edge of the closed outline o comes near the edge a->b: then o neither crosses nor
// touches it.
bool IsApart(const Walk& walk, const G_POINT& a, const G_POINT& b) {
    return walk.outline != nullptr && !AnyEdgeMeetsBox(*walk.outline, SegmentReach(a, b));
}

// Cuts one edge and adds its kept pieces to the stream; false when the edge's points could not
// be collected (GeoError 2).
bool ClipEdge(PieceStream& out, const G_POINT& a, const G_POINT& b, Walk& walk) {
    LINE l{1.0, 0.0};
    bool carries = walk.known;
    walk.known = false;
    if (!LineThroughPoints(a, b, l))
        return true;
    G_POINT ends[2] = {a, b};
    G_POINT* found = nullptr;
    G_POINT* points = ends;
    short s = 2;
    bool apart = IsApart(walk, a, b);
    if (!apart) {
        s = EdgePoints(a, b, l, walk.o, found);
        if (s < 2) {
            FreeScratch(found);
            return false;
        }
        s = WithinEdge(found, s, a, b);
        points = found;
        // The edge meets o nowhere and starts away from it.
        carries = carries && s == 2 && walk.outline != nullptr && !(g_point(a) == walk.o);
    }
    G_POINT* test = nullptr;
    short t = 0;
    LINE test_line = l;
    if (!carries) {
        t = TestCrossings(l, walk.o, test);
        if (t == 0) {
            // The edge's line misses o: the perpendicular through the first piece's middle
            // decides.
            G_POINT m;
            InterpolatePoint(m, points[0], points[1], 0.5);
            test_line = LineThroughPointAtAngleTo(l, m, kHalfPi);
            t = TestCrossings(test_line, walk.o, test);
            if (t >= 2 && s == 3 && PointDistance(m, test[0]) > GeoSnap() &&
                PointDistance(m, test[t - 1]) > GeoSnap()) {
                // The edge only touches o at its one split point.
                points[1] = points[2];
                s = 2;
            }
        }
    }
    Place carried = walk.last;
    for (short k = 0; k + 1 < s && !out.failed(); ++k) {
        G_POINT m;
        InterpolatePoint(m, points[k], points[k + 1], 0.5);
        Place place = !apart && g_point(m) == walk.o ? Place::kBoth
                      : carries                      ? carried
                                                     : PlaceAmong(m, test, t, test_line.ltan);
        walk.last = place;
        walk.known =
            place != Place::kBoth && k + 2 == s && points[k + 1].x == b.x && points[k + 1].y == b.y;
        if (place != Place::kBoth && (place == Place::kInside) != walk.inside)
            continue;
        int last = out.pieces() - 1;
        if (k == 0 && last >= 0 && PointsMatch(a, out.last_point(out.piece(last)))) {
            Piece& piece = out.piece(last);
            if (piece.count == 2 && PointsMatch(points[k + 1], out.points(piece)[0]))
                continue;
            out.Extend(points[k + 1]);
        } else {
            out.AddSegment(points[k], points[k + 1]);
        }
    }
    FreeScratch(found);
    FreeScratch(test);
    return true;
}

} // namespace

geolist_ref ClipPolygon(const polygon& p, geobject& o, bool inside) {
    const POLY& poly = PolyOf(p);
    if (o.type <= GEO_LINE)
        return geolist_ref();
    IndexedShapes indexed(o);
    PieceStream out;
    Walk walk{o, inside, ClosedOutline(o)};
    for (short i = 1; i < poly.count && !out.failed(); ++i) {
        if (PointsCoincide(poly.vertices[i - 1], poly.vertices[i])) {
            walk.known = false;
            continue;
        }
        if (!ClipEdge(out, poly.vertices[i - 1], poly.vertices[i], walk))
            break;
    }
    bool wrap = false;
    int n = out.pieces();
    if (n >= 2 && !out.failed()) {
        Piece& first = out.piece(0);
        Piece& last = out.piece(n - 1);
        const G_POINT* f = out.points(first);
        const G_POINT* l = out.points(last);
        bool back_over = first.count == 2 && last.count == 2 && PointsMatch(f[1], l[0]);
        wrap = PointsMatch(f[0], l[last.count - 1]) && !back_over;
    }
    return out.Result(wrap);
}

geolist_ref polygon::operator<<(geobject& o) {
    return ClipPolygon(*this, o, true);
}

geolist_ref polygon::operator>>(geobject& o) {
    return ClipPolygon(*this, o, false);
}
