/*
 * Drives list and shape operators through running out of memory, one allocation at a time. The
 * fixture installs a gate through which an allocation can be refused; EachFailure repeats an
 * operation with a growing allocation number, and Failing arms that number around the operation
 * alone. Runs that hit a failure are checked for GeoError 2 and a sound result, and the final run,
 * which hits none, is checked for the normal result. Most tests also require a minimum number of
 * failures, so that an operation which never reaches the gate cannot pass unnoticed.
 */
#include "../list_fixture.h"
#include "alloc_failure.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "kernel_fixture.h"

#include <functional>
#include <vector>

namespace {

using sx::test::AllocationFailure;
using Types = std::vector<int>;

// Makes each allocation of an operation fail in turn: every failure must leave GeoError 2 and
// a usable list, never a crash or a cell pointing at freed memory.
class ListAllocation : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        GeoAllocationGateHook() = &AllocationFailure::Allow;
    }
    // The gate is disarmed and unhooked first, so the clean-up in the base class cannot meet a
    // refused allocation.
    void TearDown() override {
        AllocationFailure::Disarm();
        GeoAllocationGateHook() = nullptr;
        KernelTest::TearDown();
    }

    // Runs op(n) for n = 1, 2, ... until it answers that allocation n was not reached; answers
    // the number of runs in which an allocation failed.
    template <class Op> unsigned EachFailure(Op op) {
        // Ends only when op answers false, so op must pass on what Failing returned. With two
        // allocations in an operation, runs 1 and 2 fail, run 3 does not, and the answer is 2.
        unsigned n = 1;
        for (;; ++n) {
            GeoError() = 0;
            bool fired = op(n);
            if (!fired)
                break;
        }
        return n - 1;
    }

    // Arms allocation n for the duration of `run`, answering whether it was reached.
    template <class Run> bool Failing(unsigned n, Run run) {
        // Operands built before this call do not count towards n. Disarming before the return lets
        // the checks that follow allocate freely, and the flag is read first so that it does not
        // depend on what disarming resets.
        AllocationFailure::FailNth(n);
        run();
        bool fired = AllocationFailure::Fired();
        AllocationFailure::Disarm();
        return fired;
    }
};

TEST_F(ListAllocation, AFailedAppendLeavesTheListAsItWas) {
    unsigned failures = EachFailure([this](unsigned n) {
        // Both lists are built anew in each run, so that the effects of one run do not carry over
        // into the next.
        geolist target = OwnedBody().Point(1, 1).List();
        geolist source = OwnedBody().Number(3).Ray(2, 2, 0.5).List();
        bool fired = Failing(n, [&] { target& source; });
        if (fired) {
            EXPECT_EQ(GeoError(), 2);
            // The source has two cells; whichever allocation fails, none of them may stay behind
            // in the target.
            EXPECT_EQ(CellTypes(target), (Types{-GEO_POINT}));
            ExpectValues(target[0], {1, 1});
        } else {
            EXPECT_EQ(CellTypes(target), (Types{-GEO_POINT, 2, -GEO_RAY}));
            ExpectValues(target[2], {2, 2, 0.5});
        }
        return fired;
    });
    EXPECT_GE(failures, 2u);
}

TEST_F(ListAllocation, AFailedCopyLeavesAnEmptyList) {
    unsigned failures = EachFailure([this](unsigned n) {
        geolist source = OwnedBody().Segment(0, 0, 1, 1).Number(2).List();
        g_point p;
        // The copy starts with one cell, so a count of 0 after a failure shows that the old
        // contents are gone as well.
        geolist copy(p);
        char result = 0;
        bool fired = Failing(n, [&] { result = (copy = source); });
        if (fired) {
            EXPECT_EQ(GeoError(), 2);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(copy.count(), 0);
            // Appending after the failure checks that the emptied list can still be used.
            copy + 1.0;
        } else {
            EXPECT_EQ(result, 2);
            ExpectValues(copy[0], {0, 0, 1, 1});
        }
        return fired;
    });
    EXPECT_GE(failures, 2u);
}

TEST_F(ListAllocation, FailedLineOperatorsGiveEmptyResults) {
    line axis(0.0, 0.0);
    line a(kVerticalSlope, 1.0);
    line b(kVerticalSlope, 3.0);
    line c(kVerticalSlope, 5.0);
    line d(kVerticalSlope, 7.0);
    geolist cut;
    // The axis is cut at x = 1, 3, 5 and 7: four crossings, two pieces for << and three for >>.
    cut + a + b + c + d;
    for (int which = 0; which < 3; ++which) {
        unsigned failures = EachFailure([&](unsigned n) {
            geolist_ref r;
            bool fired = Failing(n, [&] {
                r = which == 0 ? axis % cut : which == 1 ? axis << cut : axis >> cut;
            });
            if (fired) {
                EXPECT_EQ(GeoError(), 2);
                EXPECT_EQ(r.count(), 0);
            } else {
                EXPECT_EQ(r.count(), which == 0 ? 4 : which == 1 ? 2 : 3);
            }
            // Checked after failed and successful runs alike: neither may leave points in the
            // scratch array.
            EXPECT_EQ(GeoScratchCount(), 0);
            return fired;
        });
        EXPECT_GE(failures, 3u) << which;
    }
}

// Crossings, pieces and containment of segments, rays and arcs: a failure gives an empty list
// (or a false containment) with GeoError 2, never pieces on the wrong side, and the scratch array
// is given back.
TEST_F(ListAllocation, FailedShapeOperatorsGiveEmptyResults) {
    polygon u = UShape();
    circle c(1.0, g_point(1.5, 2));
    segment s(g_point(-1, 2), g_point(4, 2));
    g_point origin(-1, 2);
    ray r(0.0, origin);
    ARC rec{{{1.5, 2}, 1}, 0, 3.141592653589793};
    arc a(rec);
    // Each operator is wrapped as a callable with its expected count, so that one loop can put
    // them all through the same failures.
    struct Case {
        const char* name;
        std::function<geolist_ref()> op;
        short count;
    };
    const Case cases[] = {
        {"segment %", [&] { return s % u; }, 4},   {"segment <<", [&] { return s << u; }, 2},
        {"segment >>", [&] { return s >> u; }, 3}, {"ray %", [&] { return r % u; }, 4},
        {"ray <<", [&] { return r << u; }, 2},     {"ray >>", [&] { return r >> u; }, 3},
        {"arc <<", [&] { return a << u; }, 2},     {"arc >>", [&] { return a >> u; }, 1},
    };
    for (const Case& test : cases) {
        unsigned failures = EachFailure([&](unsigned n) {
            geolist_ref result;
            bool fired = Failing(n, [&] { result = test.op(); });
            if (fired) {
                EXPECT_EQ(GeoError(), 2);
                EXPECT_EQ(result.count(), 0);
            } else {
                EXPECT_EQ(result.count(), test.count);
            }
            EXPECT_EQ(GeoScratchCount(), 0);
            return fired;
        });
        EXPECT_GE(failures, 1u) << test.name;
    }
    // Starts as true, so the false below has to come from the operator.
    bool inside = true;
    segment notch(g_point(1.2, 2), g_point(1.8, 2));
    EXPECT_TRUE(Failing(1, [&] { inside = notch > u; }));
    EXPECT_FALSE(inside);
    EXPECT_EQ(GeoError(), 2);
}

// Cells are kept in descending order of type, whatever the order of the operands. A failure may
// leave fewer cells, but those that remain must still be in that order.
TEST_F(ListAllocation, AFailedConstructionKeepsTheCellsItHas) {
    g_point p;
    line l;
    EachFailure([&](unsigned n) {
        geolist list;
        bool fired = Failing(n, [&] { list = (p & l & 2.5 & "INSIDE"); });
        if (fired) {
            EXPECT_EQ(GeoError(), 2);
        } else {
            EXPECT_EQ(CellTypes(list), (Types{GEO_LINE, GEO_POINT, 2, 1}));
        }
        Types types = CellTypes(list);
        // Starting at 1 also makes lists of no cells or one cell pass without a comparison.
        for (size_t i = 1; i < types.size(); ++i)
            EXPECT_GE(types[i - 1], types[i]);
        return fired;
    });
}

// Clipping, assembly and the set operators: a failure leaves GeoError 2 and at most the outlines
// built so far, never a crash, and the scratch array is given back.
TEST_F(ListAllocation, FailedSetOperationsGiveWhatWasBuilt) {
    polygon big(2.0);
    polygon small = SquareAbout(1.0, 2, 0);
    // The squares have areas 16 and 4 and overlap in 2, so the intersection is 2, the union 16 + 4
    // - 2 = 18 and the difference 16 - 2 = 14.
    const double areas[3] = {2, 18, 14};
    for (int which = 0; which < 3; ++which) {
        unsigned failures = EachFailure([&](unsigned n) {
            geolist_ref r;
            bool fired = Failing(n, [&] {
                r = which == 0 ? (big && small) : which == 1 ? (big || small) : (big - small);
            });
            if (fired) {
                EXPECT_EQ(GeoError(), 2);
                // Each full result is a single outline, so a failed run may hold that one or
                // nothing; its area is not checked.
                EXPECT_LE(r.count(), 1);
            } else if (r.count() == 1) {
                polygon outline(r[0]);
                EXPECT_NEAR(outline.area(), areas[which], 1e-9);
            } else {
                // ASSERT_EQ cannot be used here, because it returns without a value and this
                // lambda answers a bool.
                ADD_FAILURE() << "expected one outline, got " << r.count();
            }
            EXPECT_EQ(GeoScratchCount(), 0);
            return fired;
        });
        EXPECT_GE(failures, 5u) << which;
    }
}

TEST_F(ListAllocation, FailedPolygonsAreEmptyOrWhole) {
    unsigned failures = EachFailure([this](unsigned n) {
        circle c(2.0);
        short count = 0;
        bool fired = Failing(n, [&] {
            polygon ring(c, 0.5);
            // The count is copied out here because the polygon is destroyed when the armed run
            // ends.
            count = ring.count();
        });
        if (fired)
            EXPECT_EQ(GeoError(), 2);
        else
            EXPECT_EQ(count, 29 + 22 + 3);
        return fired;
    });
    EXPECT_GE(failures, 3u);
    polygon p(1.0);
    // EachFailure cleared GeoError before its last run, in which no allocation failed, so the 2
    // expected below belongs to these appends.
    EXPECT_TRUE(Failing(1, [&] {
        for (int i = 0; i < 5; ++i)
            p + g_point(i, i);
    }));
    EXPECT_EQ(GeoError(), 2);
}

} // namespace
