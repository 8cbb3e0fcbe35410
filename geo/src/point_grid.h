#pragma once

#include "geo/records.h"

// Tagged points on a grid of square cells twice GeoSnap wide, so that the points within GeoSnap
// of a given one are found among those in its cell and the eight around it instead of among
// all. Points that are not finite coincide with nothing and are left out.
class PointGrid {
public:
    // Room for `capacity` points; ok() is false when the memory cannot be had or GeoSnap gives
    // no cell width.
    explicit PointGrid(int capacity);
    ~PointGrid();
    PointGrid(const PointGrid&) = delete;
    PointGrid& operator=(const PointGrid&) = delete;

    bool ok() const { return entries_ != nullptr; }
    void Add(const G_POINT& p, short run, short vertex);
    // Sorts the points by cell; call after the last Add and before the first query.
    void Seal();

    // Calls visit(run, vertex) for every point that may lie within GeoSnap of p.
    template <class Visit> void Near(const G_POINT& p, Visit visit) const {
        long long cx = 0;
        long long cy = 0;
        if (!CellOf(p, cx, cy))
            return;
        for (long long x = cx - 1; x <= cx + 1; ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                for (int i = First(x, y); i < count_ && entries_[i].cx == x && entries_[i].cy == y;
                     ++i)
                    visit(entries_[i].run, entries_[i].vertex);
            }
        }
    }

private:
    struct Entry {
        long long cx;
        long long cy;
        short run;
        short vertex;
    };

    bool CellOf(const G_POINT& p, long long& cx, long long& cy) const;
    // The first entry whose cell is (x, y) or comes after it.
    int First(long long x, long long y) const;

    double width_;
    Entry* entries_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};
