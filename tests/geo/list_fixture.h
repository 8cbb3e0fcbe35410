#pragma once

#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// Lists whose cells own values of every kind, built the way the library lays out a result
// list's body (cells and pool from the C allocator), so that tests can reach owned arcs,
// polygons and rays before the operators that produce them exist.
class OwnedBody {
public:
    OwnedBody& Point(double x, double y) { return Owned(-GEO_POINT, {x, y}); }
    OwnedBody& Segment(double x0, double y0, double x1, double y1) {
        return Owned(-GEO_SEGMENT, {x0, y0, x1, y1});
    }
    OwnedBody& Arc(double cx, double cy, double r, double start, double end) {
        return Owned(-GEO_ARC, {cx, cy, r, start, end, 0.0});
    }
    OwnedBody& Ray(double x, double y, double direction) {
        return Owned(-GEO_RAY, {x, y, direction, 0.0});
    }
    OwnedBody& Polygon(std::initializer_list<double> xy) {
        std::vector<double> values{static_cast<double>(xy.size() / 2), 0.0};
        values.insert(values.end(), xy);
        return Owned(-GEO_POLYGON, values);
    }
    OwnedBody& Number(double x) {
        cells_.push_back(list_item{2, {.number = x}});
        offsets_.push_back(-1);
        return *this;
    }
    OwnedBody& Keyword(char code) {
        list_item cell{1, {.number = 0.0}};
        cell.data.code = code;
        cells_.push_back(cell);
        offsets_.push_back(-1);
        return *this;
    }

    // A list that holds the only reference to a new body with these cells.
    geolist List() const {
        auto* body = static_cast<geolist_pr*>(std::calloc(1, sizeof(geolist_pr)));
        body->count = body->capacity = static_cast<int>(cells_.size());
        body->items = static_cast<list_item*>(std::malloc(cells_.size() * sizeof(list_item)));
        body->pool_units = static_cast<int>(values_.size() / 2);
        body->pool = static_cast<G_POINT*>(std::malloc(values_.size() * sizeof(double)));
        if (!values_.empty())
            std::memcpy(static_cast<void*>(body->pool), values_.data(),
                        values_.size() * sizeof(double));
        for (size_t i = 0; i < cells_.size(); ++i) {
            body->items[i] = cells_[i];
            if (offsets_[i] >= 0)
                body->items[i].data.pool = body->pool + offsets_[i];
        }
        return geolist(body);
    }

private:
    OwnedBody& Owned(int type, std::vector<double> values) {
        if (values.size() % 2 != 0)
            values.push_back(0.0);
        cells_.push_back(list_item{type, {.pool = nullptr}});
        offsets_.push_back(static_cast<int>(values_.size() / 2));
        values_.insert(values_.end(), values.begin(), values.end());
        return *this;
    }

    std::vector<list_item> cells_;
    std::vector<int> offsets_;
    std::vector<double> values_;
};

// The values of an owned cell, unit by unit.
inline std::vector<double> OwnedValues(const geoitem& item, int doubles) {
    const double* v = &item.cell->data.pool->x;
    return std::vector<double>(v, v + doubles);
}

inline void ExpectValues(const geoitem& item, std::initializer_list<double> expected,
                         double tol = 1e-12) {
    std::vector<double> got = OwnedValues(item, static_cast<int>(expected.size()));
    size_t i = 0;
    for (double e : expected) {
        EXPECT_NEAR(got[i], e, tol) << "value " << i;
        ++i;
    }
}

// The types of a list's cells, in order.
template <class List> std::vector<int> CellTypes(const List& list) {
    std::vector<int> types;
    for (short i = 0; list.body != nullptr && i < list.body->count; ++i)
        types.push_back(list.body->items[i].type);
    return types;
}

// A polygon with the given vertices, and the square of half-side h about (cx, cy), clockwise
// from its upper right corner.
inline polygon PolygonOf(const std::vector<G_POINT>& points) {
    polygon p;
    for (const G_POINT& v : points)
        p + v;
    return p;
}

inline polygon SquareAbout(double h, double cx = 0, double cy = 0) {
    polygon p(h);
    p.move(cx, cy);
    return p;
}

// A U open at the top: its arms span x 0 to 1 and 2 to 3 above y 1, its bar y 0 to 1.
inline polygon UShape() {
    return PolygonOf({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}});
}

// An owned arc as centre, radius, start and end.
inline void ExpectArc(const geoitem& item, double cx, double cy, double r, double start,
                      double end) {
    ASSERT_EQ(item.cell->type, -GEO_ARC);
    ExpectValues(item, {cx, cy, r, start, end}, 1e-9);
}

// Clears the library's error state around each test.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};
