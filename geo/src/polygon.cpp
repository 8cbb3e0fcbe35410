/*
 * Keeps a polygon as a handle on a reference-counted body, whose record holds a vertex array with
 * its count and capacity. New bodies come from NewBody and are filled by load, by the shape
 * builders or by an assignment; ReleaseBody drops one reference and frees at the last. A body can
 * be null after a failed allocation, so methods test it or read through PolyOf. Many failures
 * leave a code in GeoError, which the list assignment clears at its start and reads back for its
 * result.
 */
#include "geo/polygon.h"

#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_body.h"
#include "polygon_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Construction, assignment and the vertex operations of polygons. The body is shared by every
// copy; operations that change the vertices in place change it for all of them, while the
// assignments that copy another polygon or a coordinate array give this polygon a body of its
// own first.

namespace {

// Counts and capacities are stored as short, so sizes are computed as int and compared with this
// limit before they are narrowed.
constexpr short kMaxVertices = 32767;
// Reach of the cut lines that close the band about a line.
constexpr double kBandReach = 100000.0;

const POLY kNoVertices{0, 0, nullptr};

// A body with refs 1 and room for n vertices (capacity 0 when that allocation fails); null
// with GeoError 2 when the body itself cannot be had.
polygon_pr* NewBody(short n) {
    auto* body = static_cast<polygon_pr*>(GeoCalloc(1, sizeof(polygon_pr)));
    if (body == nullptr) {
        GeoError() = 2;
        return nullptr;
    }
    // Only the reference count is set by hand; an empty vertex record relies on the block being
    // zeroed.
    body->refs = 1;
    if (n > 0)
        ReserveVertices(body->poly, n);
    return body;
}

void ReleaseBody(polygon_pr* body) {
    if (body == nullptr || --body->refs > 0)
        return;
    // A capacity of 0 means that the body has no array of its own to free.
    if (body->poly.capacity != 0)
        std::free(body->poly.vertices);
    std::free(body);
}

// The end points of a segment cell: an object cell of a segment or an owned segment.
bool CellSegment(const list_item* cell, G_POINT ends[2]) {
    return cell != nullptr && ItemSegment(*cell, ends[0], ends[1]);
}

// The sign of the type tells how the cell holds its polygon: positive for a pointer to a polygon
// object, negative for a vertex chain that is read through OwnedChain.
bool IsPolygonCell(const list_item* cell) {
    return cell != nullptr && (cell->type == GEO_POLYGON || cell->type == -GEO_POLYGON);
}

// The leading run of point cells of a list.
short LeadingPoints(const geolist_pr* body) {
    // Stops at the first cell of another kind: point, point, segment, point gives 2.
    short n = 0;
    while (n < ListCount(body) &&
           (body->items[n].type == GEO_POINT || body->items[n].type == -GEO_POINT))
        ++n;
    return n;
}

// Takes n vertices in place, with room for `room`; allocation failures report fail_code.
char TakeVertices(polygon_pr*& body, const G_POINT* v, short n, short room, char fail_code) {
    if (body == nullptr && (body = NewBody(0)) == nullptr)
        return 0;
    POLY& poly = body->poly;
    // The array grows only when it is too small, and the caller's code replaces whatever the
    // reservation reported. The vertices are written into the current body, so copies sharing it
    // see them too.
    if (poly.capacity < n && !ReserveVertices(poly, room)) {
        GeoError() = fail_code;
        return 0;
    }
    if (n > 0)
        std::memmove(poly.vertices, v, static_cast<size_t>(n) * sizeof(G_POINT));
    poly.count = n;
    return 1;
}

// Joins the chain v (n vertices) at the first pair of matching ends; GeoError 1, and the
// polygon unchanged, when no ends match or the array cannot grow.
void JoinChain(polygon_pr* body, const G_POINT* v, short n) {
    if (body == nullptr || body->poly.count <= 0 || n <= 0) {
        GeoError() = 1;
        return;
    }
    POLY& poly = body->poly;
    char code = EndMatch(poly.vertices[0], poly.vertices[poly.count - 1], v[0], v[n - 1]);
    // Summed as int because two chains of 20000 vertices make 40000, which a short cannot hold.
    int total = poly.count + n;
    // The other chain may be this very one: it is copied before the array moves.
    auto* copy = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * static_cast<size_t>(n)));
    // Stays null whether the ends do not match, the total is too long, or memory for the copy or
    // the array is lacking, so one test below covers all these failures before the record is
    // touched.
    void* grown = nullptr;
    if (code != 0 && total <= kMaxVertices && copy != nullptr) {
        std::memcpy(copy, v, sizeof(G_POINT) * static_cast<size_t>(n));
        grown = GeoRealloc(poly.vertices, sizeof(G_POINT) * static_cast<size_t>(total));
    }
    if (grown == nullptr) {
        GeoError() = 1;
    } else {
        poly.vertices = static_cast<G_POINT*>(grown);
        // Capacity is the full total, while the count grows only by what JoinVertexRuns reports as
        // added.
        poly.capacity = static_cast<short>(total);
        poly.count = static_cast<short>(poly.count +
                                        JoinVertexRuns(poly.vertices, poly.count, copy, n, code));
    }
    std::free(copy);
}

} // namespace

// The reference points into the body, so it must not be used after that body is released.
const POLY& PolyOf(const polygon& p) {
    return p.body == nullptr ? kNoVertices : p.body->poly;
}

polygon::polygon() : geobject(GEO_POLYGON), body(NewBody(0)) {}

// One place more than asked leaves room for a closing vertex; the count itself stays 0.
polygon::polygon(short n) : geobject(GEO_POLYGON), body(NewBody(n < 0 ? 1 : n + 1)) {}

polygon::polygon(const polygon& other) : geobject(GEO_POLYGON), body(other.body) {
    if (body != nullptr)
        ++body->refs;
}

// The extra reference keeps the caller's array from ever being freed with the polygon.
polygon::polygon(POLY& p) : geobject(GEO_POLYGON), body(NewBody(0)) {
    if (body == nullptr)
        return;
    body->poly = p;
    // A count above 1 also makes load and clear switch to a new body instead of overwriting or
    // freeing the caller's array.
    body->refs = 2;
}

polygon::polygon(const segment& s) : geobject(GEO_POLYGON), body(NewBody(3)) {
    const G_POINT ends[2] = {s.from, s.to};
    if (body != nullptr && body->poly.capacity >= 2) {
        std::memcpy(body->poly.vertices, ends, sizeof ends);
        body->poly.count = 2;
    }
}

polygon::polygon(double d) : geobject(GEO_POLYGON), body(NewBody(0)) {
    // A square centred on the origin with sides of 2|d|: d = 2 runs (2,2), (2,-2), (-2,-2), (-2,2)
    // and back to (2,2). The repeated corner closes it.
    G_POINT corners[5] = {{d, d}, {d, -d}, {-d, -d}, {-d, d}, {d, d}};
    // Passing the corners as plain doubles relies on G_POINT being just an x followed by a y.
    load(&corners[0].x, 5);
}

// Closed by two cut lines far out across the band.
polygon::polygon(line& l, double d) : geobject(GEO_POLYGON), body(NewBody(0)) {
    LINE s = LineOffset(l.rec, -d);
    LINE r = LineOffset(l.rec, d);
    // A line of slope 3 is cut by horizontals and one of slope 0.5 by verticals, so that the cuts
    // do not run nearly parallel to the band.
    bool steep = l.rec.ltan > 1;
    LINE cut1 = steep ? LINE{0.0, kBandReach} : LINE{kVerticalSlope, kBandReach};
    LINE cut2 = steep ? LINE{0.0, -kBandReach} : LINE{kVerticalSlope, -kBandReach};
    G_POINT corners[5];
    // Neighbouring corners share a line, which takes the outline round the band; pairing the cuts
    // in another order would make the sides cross.
    IntersectLines(s, cut1, corners[0]);
    IntersectLines(s, cut2, corners[1]);
    IntersectLines(r, cut2, corners[2]);
    IntersectLines(r, cut1, corners[3]);
    corners[4] = corners[0];
    load(&corners[0].x, 5);
}

// The outer outline counter-clockwise and the inner one clockwise, joined along a slit on the
// +x side of the centre into one closed outline. The slit runs where the first and last
// vertices of each circle's outline meet, so each outline is opened at the middle of its last
// edge.
polygon::polygon(circle& c, double d) : geobject(GEO_POLYGON), body(NewBody(0)) {
    const CIRCLE& rec = c.rec;
    POLY outer{0, 0, nullptr};
    POLY inner{0, 0, nullptr};
    short n = CirclePoly(CIRCLE{rec.center, rec.radius + d}, 0, outer);
    // The absolute value keeps the inner radius from going negative: radius 3 with d = 5 gives
    // circles of radius 8 and 2.
    short m = CirclePoly(CIRCLE{rec.center, std::fabs(rec.radius - d)}, 0, inner);
    // The room is exact: the outer outline takes n + 1 places with the slit point at both ends,
    // the inner one m + 1, and the return to the outer slit point one more. With n = m = 9 that is
    // 10 + 10 + 1 = 21.
    if (body != nullptr && n > 0 && ReserveVertices(body->poly, static_cast<short>(n + m + 3))) {
        POLY& ring = body->poly;
        G_POINT slit_out;
        // Each circle's outline repeats its first vertex at the end, so n - 2 is the last distinct
        // one and this is the middle of the closing edge.
        InterpolatePoint(slit_out, outer.vertices[n - 2], outer.vertices[0], 0.5);
        ring.vertices[ring.count++] = slit_out;
        for (short k = 0; k + 1 < n; ++k)
            ring.vertices[ring.count++] = outer.vertices[k];
        ring.vertices[ring.count++] = slit_out;
        if (m > 0) {
            G_POINT slit_in;
            InterpolatePoint(slit_in, inner.vertices[m - 2], inner.vertices[0], 0.5);
            ring.vertices[ring.count++] = slit_in;
            // Walking backwards turns the inner outline the opposite way, and starting at m - 2
            // skips its repeated vertex.
            for (short k = static_cast<short>(m - 2); k >= 0; --k)
                ring.vertices[ring.count++] = inner.vertices[k];
            ring.vertices[ring.count++] = slit_in;
            ring.vertices[ring.count++] = slit_out;
        }
    }
    // These arrays belong to no body, so they are freed here whether or not the ring was built.
    std::free(outer.vertices);
    std::free(inner.vertices);
}

polygon::polygon(circle& c) : geobject(GEO_POLYGON), body(NewBody(0)) {
    if (body != nullptr)
        CirclePoly(c.rec, 0, body->poly);
}

polygon::polygon(arc& a) : geobject(GEO_POLYGON), body(NewBody(0)) {
    if (body != nullptr)
        ArcPoly(a.rec, 0, body->poly);
}

polygon::polygon(g_point& a, g_point& b) : geobject(GEO_POLYGON), body(NewBody(0)) {
    if (body != nullptr)
        RectanglePoly(a.rec, b.rec, body->poly);
}

polygon::polygon(const geolist& list) : geobject(GEO_POLYGON), body(NewBody(0)) {
    operator=(list);
}

// A polygon object in the cell is shared, not copied, unlike in the assignment from a cell. Owned
// chains and segments are copied into a new body, and other cells give an empty polygon without
// setting an error here.
polygon::polygon(geoitem it) : geobject(GEO_POLYGON), body(nullptr) {
    const list_item* cell = it.cell;
    if (cell != nullptr && cell->type == GEO_POLYGON) {
        body = static_cast<polygon*>(cell->data.obj)->body;
        if (body != nullptr)
            ++body->refs;
        return;
    }
    body = NewBody(0);
    G_POINT ends[2];
    if (cell != nullptr && (cell->type == -GEO_POLYGON || CellSegment(cell, ends)))
        operator=(it);
}

char polygon::operator=(polygon& o) {
    if (o.body == body)
        return 1;
    // Stays valid after this polygon's body is released, because the other polygon holds its own
    // reference to a different body.
    const POLY& from = PolyOf(o);
    polygon_pr* own = NewBody(0);
    if (own == nullptr)
        return 0;
    // Released only once the new body exists, so failing to get one leaves the polygon as it was.
    // If the vertex array then cannot be had, the polygon is left empty and the result is 0.
    ReleaseBody(body);
    body = own;
    if (!ReserveVertices(body->poly,
                         static_cast<short>(std::min<int>(from.count + 1, kMaxVertices))))
        return 0;
    std::copy(from.vertices, from.vertices + from.count, body->poly.vertices);
    body->poly.count = from.count;
    return 1;
}

char polygon::operator=(const segment& s) {
    const G_POINT ends[2] = {s.from, s.to};
    return TakeVertices(body, ends, 2, 3, 3);
}

char polygon::operator=(geoitem& it) {
    const list_item* cell = it.cell;
    if (cell == nullptr)
        return 0;
    if (cell->type == GEO_POLYGON)
        return operator=(*static_cast<polygon*>(cell->data.obj));
    if (cell->type == -GEO_POLYGON) {
        POLY chain = OwnedChain(*cell);
        return TakeVertices(body, chain.vertices, chain.count,
                            static_cast<short>(std::min<int>(chain.count + 1, kMaxVertices)), 3);
    }
    G_POINT ends[2];
    if (CellSegment(cell, ends))
        return TakeVertices(body, ends, 2, 3, 3);
    return 0;
}

char polygon::operator=(const geolist& list) {
    GeoError() = 0;
    const geolist_pr* lb = list.body;
    int n = ListCount(lb);
    // An empty list counts as success and leaves the present vertices in place.
    if (n == 0)
        return 1;
    if (body == nullptr && (body = NewBody(0)) == nullptr)
        return 0;
    const list_item& first = lb->items[0];
    if (n == 1) {
        geoitem item(&lb->items[0]);
        if (IsPolygonCell(&first))
            operator=(item);
        else
            GeoError() = 3;
        return GeoError() == 0;
    }
    // Three or more cells are read as a vertex list, of which only the leading points are taken.
    // When the first cell is not a point the run is 0 and the polygon becomes empty.
    if (n >= 3) {
        short run = LeadingPoints(lb);
        // At least one element is requested, since an allocation of size zero may answer null and
        // look like a failure.
        auto* points = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * (run > 0 ? run : 1)));
        if (points == nullptr) {
            GeoError() = 2;
            return 0;
        }
        for (short i = 0; i < run; ++i)
            points[i] = *ItemPoint(lb->items[i]);
        TakeVertices(body, points, run, static_cast<short>(std::min(run + 1, 32767)), 2);
        std::free(points);
        return GeoError() == 0;
    }
    // With two cells their types choose the construction: a polygon and a number give an offset
    // outline, a circle or arc and a code give its outline, and two point objects give a
    // rectangle. Owned point cells do not qualify here, because the rectangle branch follows
    // object pointers.
    const list_item& second = lb->items[1];
    if (first.type == GEO_POLYGON && second.type == 2) {
        // The offset reads from a separate copy because the polygon in the list may share the body
        // being written.
        polygon source;
        source = *static_cast<polygon*>(first.data.obj);
        POLY& src = source.body->poly;
        if (GeoError() == 0 && ReserveVertices(src, static_cast<short>(src.count + 1)) &&
            ReserveVertices(body->poly, src.capacity))
            OffsetPoly(src, body->poly, second.data.number);
    } else if (first.type == GEO_CIRCLE && second.type == 1) {
        CirclePoly(static_cast<circle*>(first.data.obj)->rec, second.data.code, body->poly);
    } else if (first.type == GEO_ARC && second.type == 1) {
        ArcPoly(static_cast<arc*>(first.data.obj)->rec, second.data.code, body->poly);
    } else if (first.type == GEO_POINT && second.type == GEO_POINT) {
        RectanglePoly(static_cast<g_point*>(first.data.obj)->rec,
                      static_cast<g_point*>(second.data.obj)->rec, body->poly);
    } else {
        GeoError() = 3;
    }
    return GeoError() == 0;
}

char polygon::operator=(geolist_ref& r) {
    if (r.body == nullptr) {
        GeoError() = 0;
        return 1;
    }
    return operator=(geolist(r.body));
}

polygon& polygon::operator+(const g_point& p) {
    return operator+(p.rec);
}

// Despite the look of a plain sum, the polygon itself is extended and returned: a + p changes a,
// along with the copies that share its body.
polygon& polygon::operator+(const G_POINT& p) {
    if (body == nullptr && (body = NewBody(0)) == nullptr)
        return *this;
    AppendVertex(body->poly, p);
    return *this;
}

polygon& polygon::operator+(poly_member& m) {
    return operator+(m.point.rec);
}

// Adding a polygon to itself works because JoinChain copies the incoming vertices first. An empty
// polygon on either side gives GeoError 1, as there are no ends to join.
polygon& polygon::operator+(const polygon& o) {
    const POLY& other = PolyOf(o);
    JoinChain(body, other.vertices, other.count);
    return *this;
}

polygon& polygon::operator+(const segment& s) {
    const G_POINT ends[2] = {s.from, s.to};
    JoinChain(body, ends, 2);
    return *this;
}

polygon& polygon::operator+(geoitem& it) {
    const list_item* cell = it.cell;
    G_POINT ends[2];
    if (IsPolygonCell(cell)) {
        polygon other(it);
        return operator+(other);
    }
    if (cell != nullptr && (cell->type == GEO_POINT || cell->type == -GEO_POINT))
        return operator+(*ItemPoint(*cell));
    if (CellSegment(cell, ends)) {
        JoinChain(body, ends, 2);
        return *this;
    }
    GeoError() = 3;
    return *this;
}

char polygon::insert(short i, g_point& p) {
    if (body == nullptr)
        return 0;
    POLY& poly = body->poly;
    // An index equal to the count appends; smaller ones shift the tail up, so index 1 in A, B, C
    // gives A, P, B, C.
    if (i == poly.count)
        return AppendVertex(poly, p.rec) ? 1 : 0;
    if (i < 0 || i > poly.count)
        return 0;
    if (poly.count == poly.capacity &&
        (poly.count + 2 > kMaxVertices ||
         !ReserveVertices(poly, static_cast<short>(poly.count + 2)))) {
        poly.capacity = 0;
        GeoError() = 2;
        return 0;
    }
    std::memmove(poly.vertices + i + 1, poly.vertices + i,
                 static_cast<size_t>(poly.count - i) * sizeof(G_POINT));
    poly.vertices[i] = p.rec;
    ++poly.count;
    return 1;
}

char polygon::insert(g_point& p, short i) {
    return insert(i, p);
}

// The outline is not closed again: taking index 0 from A, B, C, A leaves B, C, A. Members with a
// later index then view the vertex that followed theirs.
char polygon::remove(short i) {
    if (body == nullptr || i < 0 || i >= body->poly.count)
        return 0;
    POLY& poly = body->poly;
    std::memmove(poly.vertices + i, poly.vertices + i + 1,
                 static_cast<size_t>(poly.count - i - 1) * sizeof(G_POINT));
    --poly.count;
    return 1;
}

// Here n counts points, so xy must supply 2n doubles, and it must not overlap this polygon's own
// array. A null xy or a negative n empties the polygon.
void polygon::load(double* xy, short n) {
    if (n < 0 || xy == nullptr)
        n = 0;
    if (body == nullptr || body->refs > 1) {
        polygon_pr* own = NewBody(0);
        if (own == nullptr)
            return;
        ReleaseBody(body);
        body = own;
    }
    POLY& poly = body->poly;
    // Cleared before reserving, so that a failed reservation leaves an empty polygon rather than
    // the old vertices.
    poly.count = 0;
    if (!ReserveVertices(poly, static_cast<short>(std::min(n + 1, 32767))))
        return;
    if (n > 0)
        std::memcpy(poly.vertices, xy, static_cast<size_t>(n) * sizeof(G_POINT));
    poly.count = n;
}

void polygon::load(short n, double* xy) {
    load(xy, n);
}

void polygon::reserve(short n) {
    if (body != nullptr && body->poly.capacity >= n)
        return;
    // A larger request installs a new, empty body and does not carry the vertices over, so room is
    // to be reserved before filling. Other copies keep the old body.
    polygon_pr* own = NewBody(n);
    if (own == nullptr)
        return;
    ReleaseBody(body);
    body = own;
}

void polygon::clear() {
    // A sole owner keeps its body and drops just the array; a shared body is left to the other
    // copies and replaced.
    if (body != nullptr && body->refs == 1) {
        if (body->poly.capacity != 0)
            std::free(body->poly.vertices);
        body->poly = POLY{0, 0, nullptr};
        return;
    }
    ReleaseBody(body);
    body = NewBody(0);
}

// A polygon whose body could not be allocated counts its vertices in a spare that is reset on
// every call.
short& polygon::count() {
    static short none = 0;
    none = 0;
    return body == nullptr ? none : body->poly.count;
}

poly_member polygon::operator[](short i) {
    if (body == nullptr || i < 0 || i >= body->poly.count)
        return poly_member();
    // The member gets a bare pointer to the record without adding a reference, so it is valid only
    // while this body lives. The non-zero owner is what lets it write to the vertex.
    return poly_member(&body->poly, i, GEO_POLYGON);
}

segment polygon::getSide(short i) {
    const POLY& poly = PolyOf(*this);
    if (i < 0 || poly.count <= 0)
        return segment();
    // Indices wrap round: with 4 vertices side 3 runs from the last to the first, and side 5 is
    // side 1 again. In an outline that repeats its first vertex, the last side has no length.
    return segment(g_point(poly.vertices[i % poly.count]),
                   g_point(poly.vertices[(i + 1) % poly.count]));
}

void polygon::close() {
    if (body == nullptr)
        return;
    POLY& poly = body->poly;
    // Fewer than three vertices, or ends already within GeoSnap() on both axes, need no closing
    // vertex.
    if (poly.count < 3 ||
        !(std::fabs(poly.vertices[poly.count - 1].x - poly.vertices[0].x) > GeoSnap() ||
          std::fabs(poly.vertices[poly.count - 1].y - poly.vertices[0].y) > GeoSnap()))
        return;
    if (poly.count == poly.capacity && (poly.count + 2 > kMaxVertices ||
                                        !ReserveVertices(poly, static_cast<short>(poly.count + 2))))
        return;
    poly.vertices[poly.count] = poly.vertices[0];
    ++poly.count;
}

char polygon::closed() {
    const POLY& poly = PolyOf(*this);
    return poly.count > 0 && PointsMatch(poly.vertices[0], poly.vertices[poly.count - 1]) ? 1 : 0;
}

// Reverses the shared vertices in place and returns the polygon itself, so negating one copy turns
// the others as well.
polygon& polygon::operator-() {
    if (body != nullptr)
        ReversePoly(body->poly);
    return *this;
}

char polygon::clockwise() {
    return IsClockwise(PolyOf(*this)) ? 1 : 0;
}

polygon::~polygon() {
    ReleaseBody(body);
}
