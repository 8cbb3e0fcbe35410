/*
 * Manages the reference-counted bodies that lists share. A body holds an array of cells and one
 * pool; cells with a negative type own a value and point into that pool, while other cells carry
 * their data or refer to an object. Cells therefore may move freely, but the pool cannot be
 * replaced without pointing its cells at the new place, which AppendListCells does. Growth goes
 * through ReserveCells, and new result lists are built by filling a fresh body with copies.
 */
#include "list_body.h"

#include "geo/tolerance.h"
#include "geo_alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The largest 16-bit signed value, used as the limit for cells and for pool units alike.
constexpr int kMaxCount = 32767;
// Cells added at each growth of a cells array that is full.
constexpr int kCellGrowth = 2;

void Fail() {
    GeoError() = 2;
}

// Compares the addresses as integers, because C++ does not define an order for pointers into
// unrelated arrays.
bool PointsInto(const list_item* p, const list_item* array, int n) {
    auto a = reinterpret_cast<std::uintptr_t>(array);
    auto q = reinterpret_cast<std::uintptr_t>(p);
    return array != nullptr && q >= a && q < a + static_cast<std::uintptr_t>(n) * sizeof(list_item);
}

// Room for `needed` cells: the array grows to needed, and at least by kCellGrowth.
bool ReserveCells(geolist_pr& body, int needed) {
    if (needed > kMaxCount) {
        Fail();
        return false;
    }
    if (needed <= body.capacity)
        return true;
    // With count and capacity 4 and needed 5, this takes 6 cells, so the next single insertion
    // needs no reallocation.
    int cells = needed > body.count + kCellGrowth ? needed : body.count + kCellGrowth;
    if (cells > kMaxCount)
        cells = kMaxCount;
    void* grown = GeoRealloc(body.items, static_cast<size_t>(cells) * sizeof(list_item));
    // items and capacity change only after this test, so a refused growth leaves the body with its
    // old array.
    if (grown == nullptr) {
        Fail();
        return false;
    }
    body.items = static_cast<list_item*>(grown);
    body.capacity = cells;
    return true;
}

// Copies the owned value of the cell to pool + used and points the cell at the copy.
void MoveOwnedValue(list_item& cell, G_POINT* pool, int& used) {
    int units = OwnedUnits(cell);
    if (units == 0)
        return;
    std::memcpy(pool + used, cell.data.pool, static_cast<size_t>(units) * sizeof(G_POINT));
    cell.data.pool = pool + used;
    used += units;
}

} // namespace

int OwnedUnits(const list_item& cell) {
    switch (cell.type) {
    case -GEO_POINT:
        return 1;
    case -GEO_ARC:
        return 3;
    case -GEO_POLYGON: {
        // Unit 0 holds the vertex count; the vertices follow.
        double n = cell.data.pool[0].x;
        // Written as a negation so that a NaN count also ends here, as an empty polygon that still
        // takes the unit of its count.
        if (!(n > 0))
            return 1;
        // Four vertices take 5 units. The comparison comes before the cast, so a huge count never
        // reaches the conversion to int.
        return n < kMaxCount - 1 ? 1 + static_cast<int>(n) : kMaxCount;
    }
    default:
        return cell.type < 0 ? 2 : 0;
    }
}

POLY OwnedChain(const list_item& cell) {
    if (cell.type != -GEO_POLYGON)
        return POLY{0, 0, nullptr};
    // OwnedUnits answers at most 32767, so the vertex count fits a short. The record looks into
    // the pool itself: writing through it changes the cell's value.
    auto n = static_cast<short>(OwnedUnits(cell) - 1);
    return POLY{n, n, cell.data.pool + 1};
}

geolist_pr* NewListBody(int capacity) {
    auto* body = static_cast<geolist_pr*>(GeoCalloc(1, sizeof(geolist_pr)));
    if (body == nullptr) {
        Fail();
        return nullptr;
    }
    body->refs = 1;
    if (capacity > 0 && !ReserveCells(*body, capacity)) {
        std::free(body);
        return nullptr;
    }
    return body;
}

void RetainListBody(geolist_pr* body) {
    if (body != nullptr)
        ++body->refs;
}

// Objects that cells refer to are not freed; the body owns only its array and its pool.
void ReleaseListBody(geolist_pr* body) {
    if (body == nullptr || --body->refs > 0)
        return;
    std::free(body->items);
    std::free(body->pool);
    std::free(body);
}

int ListCount(const geolist_pr* body) {
    return body == nullptr ? 0 : body->count;
}

list_item* ListCell(const geolist_pr* body, int i) {
    if (body == nullptr || i < 0 || i >= body->count)
        return nullptr;
    return &body->items[i];
}

// pos must lie between 0 and count, where count appends. The cell is read after the array may have
// moved, so it must not be an element of this body's array.
bool InsertListCell(geolist_pr& body, int pos, const list_item& cell) {
    if (!ReserveCells(body, body.count + 1))
        return false;
    std::memmove(body.items + pos + 1, body.items + pos,
                 static_cast<size_t>(body.count - pos) * sizeof(list_item));
    body.items[pos] = cell;
    ++body.count;
    return true;
}

bool AppendListCells(geolist_pr& body, const list_item* cells, int n) {
    if (n <= 0)
        return true;
    int added_units = 0;
    for (int i = 0; i < n; ++i)
        added_units += OwnedUnits(cells[i]);
    // Counted afresh from the present cells, so space left by removed values is dropped here. A
    // point and an arc use 1 + 3 units; appending a segment makes 6.
    int used_units = 0;
    for (int i = 0; i < body.count; ++i)
        used_units += OwnedUnits(body.items[i]);
    int pool_units = used_units + added_units;
    G_POINT* pool = nullptr;
    if (added_units > 0) {
        if (pool_units <= kMaxCount)
            pool =
                static_cast<G_POINT*>(GeoMalloc(static_cast<size_t>(pool_units) * sizeof(G_POINT)));
        if (pool == nullptr) {
            Fail();
            return false;
        }
    }
    // Growing may move the array, so cells taken from this body are remembered by index and found
    // again afterwards.
    bool own_cells = PointsInto(cells, body.items, body.count);
    std::ptrdiff_t first = own_cells ? cells - body.items : 0;
    if (!ReserveCells(body, body.count + n)) {
        std::free(pool);
        return false;
    }
    if (own_cells)
        cells = body.items + first;
    // A null pool here means that no new cell owns a value, since a failed allocation has already
    // returned; the old pool then stays as it is.
    if (pool == nullptr) {
        std::memcpy(body.items + body.count, cells, static_cast<size_t>(n) * sizeof(list_item));
        body.count += n;
        return true;
    }
    // The values this body owns move to the start of the new pool, in cell order; the old pool
    // stays readable until every copy is made.
    int used = 0;
    for (int i = 0; i < body.count; ++i)
        MoveOwnedValue(body.items[i], pool, used);
    // If the cells come from this body, the loop above has already pointed them at the new pool,
    // so their values are copied from its front part to the free part behind.
    for (int i = 0; i < n; ++i) {
        list_item& cell = body.items[body.count + i];
        cell = cells[i];
        MoveOwnedValue(cell, pool, used);
    }
    body.count += n;
    std::free(body.pool);
    body.pool = pool;
    body.pool_units = pool_units;
    return true;
}

// i must be a valid index. A removed owned value keeps its pool space until an append builds a new
// pool.
void RemoveListCell(geolist_pr& body, int i) {
    std::memmove(body.items + i, body.items + i + 1,
                 static_cast<size_t>(body.count - i - 1) * sizeof(list_item));
    --body.count;
}

geolist_ref ResultOfCells(const list_item* cells, int n) {
    geolist_pr* body = NewListBody(n);
    if (body == nullptr)
        return geolist_ref();
    if (!AppendListCells(*body, cells, n)) {
        ReleaseListBody(body);
        return geolist_ref();
    }
    geolist_ref result(body);
    // Gives up the reference that NewListBody started with; otherwise the count would not reach
    // zero when the last list lets go.
    ReleaseListBody(body);
    return result;
}

geolist_ref OwnedResult(int kind, const G_POINT* values, int n, int units) {
    // Asks for at least one cell, so that null can only mean a failed allocation and not an empty
    // request.
    auto* cells = static_cast<list_item*>(GeoMalloc(sizeof(list_item) * (n > 0 ? n : 1)));
    if (cells == nullptr) {
        Fail();
        return geolist_ref();
    }
    // These temporary cells point straight into values, with cell i at i * units. ResultOfCells
    // copies the data, so the caller may free the array afterwards.
    for (int i = 0; i < n; ++i)
        cells[i] = list_item{kind, {.pool = const_cast<G_POINT*>(values) + i * units}};
    geolist_ref result = ResultOfCells(cells, n);
    std::free(cells);
    return result;
}
