#include "edge_index.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/polygon.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "list_body.h"
#include "point_grid.h"
#include "point_kernel.h"
#include "polygon_clipping.h"
#include "polygon_kernel.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Common part, union and difference of polygons and lists: the boundary pieces of each operand
// inside or outside the other, joined into outlines.

namespace {

constexpr int kMaxUnits = 32767;

// The points of a piece: an owned segment or an owned chain; none for other cells.
struct Run {
    const G_POINT* v = nullptr;
    short n = 0;
};

Run RunOf(const list_item& cell) {
    if (cell.type == -GEO_SEGMENT)
        return Run{cell.data.pool, 2};
    POLY chain = OwnedChain(cell);
    return Run{chain.vertices, chain.count};
}

// The pieces of a list, with a mark for each piece once it is joined. Long lists also keep the
// pieces' ends and vertices on grids, so that the pieces that meet a point are found without
// testing every piece.
struct Runs {
    explicit Runs(const geolist_ref& list) : count(list.count()) {
        auto cells = static_cast<size_t>(count > 0 ? count : 1);
        runs = static_cast<Run*>(GeoCalloc(cells, sizeof(Run)));
        used = static_cast<bool*>(GeoCalloc(cells, sizeof(bool)));
        ok = runs != nullptr && used != nullptr;
        if (!ok)
            count = 0;
        for (short i = 0; i < count; ++i)
            runs[i] = RunOf(list.body->items[i]);
        if (count >= IndexMinimum())
            FillGrids();
    }
    ~Runs() {
        std::free(runs);
        std::free(used);
        delete ends;
        delete vertices;
    }
    Runs(const Runs&) = delete;
    Runs& operator=(const Runs&) = delete;

    int points() const {
        int total = 0;
        for (short i = 0; i < count; ++i)
            total += runs[i].n;
        return total;
    }

    // Pieces without grids are scanned as before.
    void FillGrids() {
        ends = new (std::nothrow) PointGrid(2 * count);
        vertices = new (std::nothrow) PointGrid(points());
        if (ends == nullptr || vertices == nullptr || !ends->ok() || !vertices->ok()) {
            delete ends;
            delete vertices;
            ends = vertices = nullptr;
            return;
        }
        for (short j = 0; j < count; ++j) {
            const Run& r = runs[j];
            if (r.n >= 2) {
                ends->Add(r.v[0], j, 0);
                ends->Add(r.v[r.n - 1], j, static_cast<short>(r.n - 1));
            }
            for (short k = 0; k < r.n; ++k)
                vertices->Add(r.v[k], j, k);
        }
        ends->Seal();
        vertices->Seal();
    }

    short count;
    Run* runs;
    bool* used;
    // False when the arrays could not be had; the pieces then count as none.
    bool ok;
    PointGrid* ends = nullptr;
    PointGrid* vertices = nullptr;
};

// An outline being built in an array with room on both sides of it for every point of both
// piece lists, so that pieces join at either end without moving it.
class Chain {
public:
    Chain(G_POINT* room, int points, const Run& start) : v(room + points), n(start.n) {
        std::memcpy(v, start.v, sizeof(G_POINT) * static_cast<size_t>(start.n));
    }

    const G_POINT* vertices() const { return v; }
    short count() const { return n; }
    bool Closed() const { return n > 1 && PointsCoincide(v[0], v[n - 1]); }

    // Joins the first unused run of `from` (from index `start`) whose ends meet the chain's.
    bool JoinFirst(Runs& from, short start) {
        short j = FirstJoinable(from, start);
        if (j < 0)
            return false;
        const Run& r = from.runs[j];
        char code = EndMatch(v[0], v[n - 1], r.v[0], r.v[r.n - 1]);
        if (code == 5 || code == 9) {
            v -= r.n - 1;
            WriteRunInFront(v, r.v, r.n, code);
            n = static_cast<short>(n + r.n - 1);
        } else {
            n = static_cast<short>(n + JoinVertexRuns(v, n, r.v, r.n, code));
        }
        from.used[j] = true;
        return true;
    }

    // Closes the chain when its last and first vertices are two consecutive vertices of a run.
    bool CloseAlong(const Runs& from) {
        if (!HasClosingEdge(from))
            return false;
        v[n] = v[0];
        ++n;
        return true;
    }

private:
    bool Joinable(const Runs& from, short j, short start) const {
        const Run& r = from.runs[j];
        return j >= start && !from.used[j] && r.n >= 2 &&
               EndMatch(v[0], v[n - 1], r.v[0], r.v[r.n - 1]) != 0;
    }

    // The index of the first run that may join; -1 when none.
    short FirstJoinable(const Runs& from, short start) const {
        if (from.ends == nullptr) {
            for (short j = start; j < from.count; ++j) {
                if (Joinable(from, j, start))
                    return j;
            }
            return -1;
        }
        short best = -1;
        auto consider = [&](short j, short) {
            if ((best < 0 || j < best) && Joinable(from, j, start))
                best = j;
        };
        from.ends->Near(v[0], consider);
        from.ends->Near(v[n - 1], consider);
        return best;
    }

    // Whether the vertices k and k + 1 of run r are the chain's last and first, in either order.
    bool IsClosingEdge(const Run& r, short k) const {
        const G_POINT& p = r.v[k];
        const G_POINT& q = r.v[k + 1];
        return (PointsCoincide(p, v[n - 1]) && PointsCoincide(q, v[0])) ||
               (PointsCoincide(p, v[0]) && PointsCoincide(q, v[n - 1]));
    }

    bool HasClosingEdge(const Runs& from) const {
        if (from.vertices == nullptr) {
            for (short j = 0; j < from.count; ++j) {
                for (short k = 0; k + 1 < from.runs[j].n; ++k) {
                    if (IsClosingEdge(from.runs[j], k))
                        return true;
                }
            }
            return false;
        }
        // Every closing edge has a vertex at the chain's last one.
        bool found = false;
        from.vertices->Near(v[n - 1], [&](short j, short k) {
            const Run& r = from.runs[j];
            found = found || (k + 1 < r.n && IsClosingEdge(r, k)) ||
                    (k >= 1 && IsClosingEdge(r, static_cast<short>(k - 1)));
        });
        return found;
    }

    G_POINT* v;
    short n;
};

// The result of the one-sided rule of the difference: the polygon itself.
geolist_ref Itself(polygon& p) {
    list_item cell{GEO_POLYGON, {.obj = &p}};
    return ResultOfCells(&cell, 1);
}

bool IsRegion(const geobject& o) {
    return o.type == GEO_POLYGON || o.type == GEO_LIST;
}

// The list rule: outlines only when both operands gave pieces.
geolist_ref BothOrNothing(const geolist_ref& a, const geolist_ref& b) {
    if (a.count() == 0 || b.count() == 0)
        return geolist_ref();
    return AssembleOutlines(a, b);
}

template <class Op> geolist_ref OnCell(const geoitem& item, Op op) {
    const list_item* cell = item.cell;
    if (cell == nullptr)
        return geolist_ref();
    if (cell->type == GEO_POLYGON)
        return op(*static_cast<polygon*>(cell->data.obj));
    if (cell->type == GEO_LIST)
        return op(*static_cast<geolist*>(cell->data.obj));
    if (cell->type == GEO_LIST_REF)
        return op(*static_cast<geolist_ref*>(cell->data.obj));
    if (cell->type == -GEO_POLYGON) {
        polygon value(item);
        return op(value);
    }
    return geolist_ref();
}

} // namespace

geolist_ref AssembleOutlines(const geolist_ref& a, const geolist_ref& b) {
    Runs as(a);
    Runs bs(b);
    int room = as.points() + bs.points() + 1;
    // Every outline holds at most every point once plus its closing vertex, and a header.
    int units = as.points() + bs.points() + 2 * as.count;
    auto* chain_points =
        static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * 2 * static_cast<size_t>(room)));
    auto* pool = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * static_cast<size_t>(units)));
    auto* cells =
        static_cast<list_item*>(GeoMalloc(sizeof(list_item) * static_cast<size_t>(as.count + 1)));
    geolist_ref result;
    if (!as.ok || !bs.ok || chain_points == nullptr || pool == nullptr || cells == nullptr ||
        room > kMaxUnits) {
        GeoError() = 2;
    } else {
        int used = 0;
        int outlines = 0;
        for (short i = 0; i < as.count; ++i) {
            const Run& start = as.runs[i];
            if (as.used[i] || start.n < 1)
                continue;
            as.used[i] = true;
            Chain chain(chain_points, room, start);
            while (!chain.Closed()) {
                bool found = chain.JoinFirst(bs, 0) || chain.CloseAlong(bs);
                if (chain.Closed())
                    break;
                found = chain.JoinFirst(as, static_cast<short>(i + 1)) || found;
                if (!found)
                    break;
            }
            short n = chain.count();
            if (n <= 2)
                continue;
            pool[used] = G_POINT{static_cast<double>(n), 0.0};
            std::memcpy(pool + used + 1, chain.vertices(),
                        sizeof(G_POINT) * static_cast<size_t>(n));
            cells[outlines++] = list_item{-GEO_POLYGON, {.pool = pool + used}};
            used += n + 1;
        }
        result = ResultOfCells(cells, outlines);
    }
    std::free(chain_points);
    std::free(pool);
    std::free(cells);
    return result;
}

geolist_ref polygon::operator&&(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    geolist_ref a = *this << o;
    geolist_ref b = o << *this;
    if (a.count() == 0)
        return b;
    if (b.count() == 0)
        return a;
    return AssembleOutlines(a, b);
}

geolist_ref polygon::operator||(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    return BothOrNothing(*this >> o, o >> *this);
}

geolist_ref polygon::operator-(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    geolist_ref a = *this >> o;
    if (a.count() == 0)
        return geolist_ref();
    geolist_ref b = o << *this;
    if (b.count() == 0)
        return Itself(*this);
    return AssembleOutlines(a, b);
}

// Replaces the polygon by the one closed outline of its union with o, or of its difference.
char polygon::modify(polygon* o, char unite) {
    if (o == nullptr)
        return 0;
    geolist_ref a = unite ? *o >> *this : *o << *this;
    geolist_ref b = *this >> *o;
    if (a.count() == 0 || b.count() == 0)
        return 0;
    geolist_ref outlines = AssembleOutlines(a, b);
    if (outlines.count() != 1)
        return 0;
    geoitem outline = outlines[0];
    if (!outline.closed())
        return 0;
    return operator=(outline);
}

geolist_ref geolist::operator&&(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    return BothOrNothing(*this << o, o << *this);
}

geolist_ref geolist::operator||(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    return BothOrNothing(*this >> o, o >> *this);
}

geolist_ref geolist::operator-(geobject& o) {
    if (!IsRegion(o))
        return geolist_ref();
    return BothOrNothing(*this >> o, o << *this);
}

geolist_ref geolist::overlap(geobject& o) {
    return *this && o;
}

geolist_ref geolist_ref::operator&&(geobject& o) {
    return geolist(body) && o;
}

geolist_ref geolist_ref::operator||(geobject& o) {
    return geolist(body) || o;
}

geolist_ref geolist_ref::operator-(geobject& o) {
    return geolist(body) - o;
}

geolist_ref geoitem::operator&&(geobject& o) {
    return OnCell(*this, [&o](auto& shape) { return shape && o; });
}

geolist_ref geoitem::operator||(geobject& o) {
    return OnCell(*this, [&o](auto& shape) { return shape || o; });
}

geolist_ref geoitem::operator-(geobject& o) {
    return OnCell(*this, [&o](auto& shape) { return shape - o; });
}
