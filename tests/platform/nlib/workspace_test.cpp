// Work areas and their allocators: sizes by highest index, refusals,
// release in one step, and the allocation-failure control.
#include "nlib/testing.h"
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace nlib_test;

// The arguments are highest indices, not counts: S_getr1d(100) gives 101 doubles and S_getr3d(1,
// 2, 3) gives 2 * 3 * 4 = 24. Writing the last element of an array lets a memory checker notice
// one that is a row or an element short.
TEST(Workspace, ArraysHoldOneMoreElementThanTheHighestIndex) {
    Workspace ws;
    double* r1 = S_getr1d(100, ws());
    ASSERT_NE(r1, nullptr);
    r1[100] = 1.0;
    double** r2 = S_getr2d(2, 3, ws());
    ASSERT_NE(r2, nullptr);
    r2[2][3] = 1.0;
    EXPECT_EQ(r2[1][0], 0.0);
    double*** r3 = S_getr3d(1, 2, 3, ws());
    ASSERT_NE(r3, nullptr);
    r3[1][2][3] = 5.0;
    r3[0][0][0] = 4.0;
    EXPECT_EQ(r3[1][2][3], 5.0);
    // Highest index 0 is a valid size and gives one element.
    point* p1 = S_getp1d(0, ws());
    ASSERT_NE(p1, nullptr);
    p1[0] = point{1, 2, 3};
    point** p2 = S_getp2d(1, 1, ws());
    ASSERT_NE(p2, nullptr);
    p2[1][1] = point{1, 2, 3};
    int** i2 = S_geti2d(3, 0, ws());
    ASSERT_NE(i2, nullptr);
    i2[3][0] = 7;
    int* i1 = S_geti1d(4, ws());
    ASSERT_NE(i1, nullptr);
    i1[4] = 7;
    curve** cs = S_getcua(2, ws());
    ASSERT_NE(cs, nullptr);
    // Arrays of records hold only pointers, which start null; the records themselves have to be
    // taken separately.
    EXPECT_EQ(cs[2], nullptr);
    surface** ss = S_getsua(2, ws());
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(ss[2], nullptr);
}

TEST(Workspace, RecordsStartEmpty) {
    Workspace ws;
    curve* c = S_getcus(ws());
    surface* s = S_getsus(ws());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(U_curbre(c, nullptr, nullptr, nullptr, nullptr, nullptr), NLIB_EMPTY);
    EXPECT_EQ(U_surbre(s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr),
              NLIB_EMPTY);
}

TEST(Workspace, RefusesNegativeAndHugeSizesAndClosedAreas) {
    Workspace ws;
    // Read as a highest index, -1 would mean no elements at all; it is refused and not treated as
    // an empty array.
    EXPECT_EQ(S_getr1d(-1, ws()), nullptr);
    EXPECT_EQ(S_getr2d(3, -2, ws()), nullptr);
    EXPECT_EQ(S_getr3d(1, 1, -1, ws()), nullptr);
    EXPECT_EQ(S_getp2d(-1, 0, ws()), nullptr);
    // About 2^80 doubles: the byte count overflows 64 bits, so the size has to be checked before
    // it is multiplied out. The shifts here need a long of 64 bits.
    EXPECT_EQ(S_getr2d(1L << 40, 1L << 40, ws()), nullptr);
    // Here the byte count, about 2^53, does fit in 64 bits, but it is far more than can be
    // allocated.
    EXPECT_EQ(S_getr1d(1L << 50, ws()), nullptr);
    // Each index is modest, but the product of the three counts already passes 2^63, so checking
    // the dimensions one by one would not be enough.
    EXPECT_EQ(S_getr3d(1L << 21, 1L << 21, 1L << 21, ws()), nullptr);
    EXPECT_EQ(S_getcus(nullptr), nullptr);
    stacks closed{};
    N_inurbs(&closed);
    // The same request succeeds while the area is open, so the null further down is owed to the
    // closing.
    ASSERT_NE(S_getr1d(3, &closed), nullptr);
    EXPECT_EQ(N_enurbs(&closed), 0);
    EXPECT_EQ(S_getr1d(3, &closed), nullptr);
    EXPECT_EQ(N_enurbs(&closed), 0) << "closing twice is harmless";
    EXPECT_NE(N_inurbs(nullptr), 0);
}

TEST(Workspace, ClosingReleasesEverythingItHolds) {
    // The leak checker of the sanitizer build fails this test if any block
    // of the work area outlives N_enurbs.
    stacks ws{};
    // A plain stacks is opened and closed by hand, because the test has to look at the area after
    // N_enurbs.
    ASSERT_EQ(N_inurbs(&ws), 0);
    curve* c = makeCircle(&ws, 3.0);
    ASSERT_NE(c, nullptr);
    curve* copy = S_getcus(&ws);
    ASSERT_EQ(U_curcop(c, copy, &ws), 0);
    rmatrix* m = S_getrma(3, 3, 0, 4, &ws);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(S_getr3d(2, 2, 2, &ws), nullptr);
    EXPECT_GT(ws.blocks, 5);
    EXPECT_EQ(N_enurbs(&ws), 0);
    EXPECT_EQ(ws.head, nullptr);
}

TEST(Workspace, SmallAllocationsAreZeroedAndApart) {
    // Small allocations share larger blocks: each must still start zeroed on
    // the usual boundary and hold its whole size, however many are taken.
    Workspace ws;
    std::vector<std::pair<unsigned char*, long>> taken;
    for (long n = 0; n < 600; ++n) {
        // Sizes run from 0 to 336, with every fifth one large: n = 5 asks for 306 doubles (2448
        // bytes) and n = 6 for 7 (56 bytes), so small and large requests alternate within one
        // area.
        const long size = n % 37 + (n % 5 == 0 ? 300 : 0);
        auto* bytes = reinterpret_cast<unsigned char*>(S_getr1d(size, ws()));
        ASSERT_NE(bytes, nullptr);
        // The boundary is that of the strictest standard type, commonly 16 bytes, so an array of
        // 56 bytes cannot be followed directly by the next one.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        const long length = (size + 1) * static_cast<long>(sizeof(double));
        // The zeros are checked before the fill: memory handed out twice without being cleared
        // would still hold 0xA5 from its earlier owner and fail here.
        for (long i = 0; i < length; ++i)
            ASSERT_EQ(bytes[i], 0) << n;
        std::memset(bytes, 0xA5, length);
        taken.emplace_back(bytes, length);
    }
    // The arrays are read back only after all 600 have been taken, so a byte that a later
    // allocation left changed in an earlier array shows up.
    for (const auto& [bytes, length] : taken)
        for (long i = 0; i < length; ++i)
            ASSERT_EQ(bytes[i], 0xA5);
}

TEST(Workspace, ASizedRecordHoldsItsArraysApart) {
    // A fresh record's arrays share one block, in a new area and past its first allocations
    // alike: each array starts on its boundary and holds its whole size untouched by the others.
    Workspace ws;
    for (int round = 0; round < 2; ++round) {
        curve* c = S_getcus(ws());
        surface* s = S_getsus(ws());
        ASSERT_NE(c, nullptr);
        ASSERT_NE(s, nullptr);
        // Degree 3, highest point 5 and highest knot 9 fit together as 5 + 3 + 1 = 9. In the
        // surface, likewise, 4 + 2 + 1 = 7 and 5 + 3 + 1 = 9.
        ASSERT_EQ(U_curchk(c, 3, 5, 9, "sized", ws()), NLIB_OK);
        ASSERT_EQ(U_surchk(s, 2, 3, 4, 5, 7, 9, "sized", ws()), NLIB_OK);
        // The lengths count doubles: 6 points of 4 coordinates, 10 knots, then 8 and 10 knots and
        // a net of 5 x 6 points for the surface.
        const std::vector<std::pair<double*, long>> arrays = {{&c->points[0].x, 6 * 4},
                                                              {c->knots, 10},
                                                              {s->knotsU, 8},
                                                              {s->knotsV, 10},
                                                              {&s->net[0][0].x, 5 * 6 * 4}};
        // Each array is filled with its own index, and nothing is compared until the last one is
        // filled. If the curve's knots reached into its points, a point would read 1 instead of 0.
        for (std::size_t a = 0; a < arrays.size(); ++a) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays[a].first) % alignof(double), 0u);
            std::fill_n(arrays[a].first, arrays[a].second, static_cast<double>(a));
        }
        for (std::size_t a = 0; a < arrays.size(); ++a)
            for (long i = 0; i < arrays[a].second; ++i)
                ASSERT_EQ(arrays[a].first[i], static_cast<double>(a)) << a << " " << i;
        // The rows of the net follow one another without gaps: the last w lies 5 * 6 * 4 - 1 = 119
        // doubles after the first x.
        EXPECT_EQ(&s->net[4][5].w, &s->net[0][0].x + 5 * 6 * 4 - 1);
        for (int i = 0; i < 20; ++i)
            ASSERT_NE(S_getr1d(0, ws()), nullptr);
    }
}

TEST(Workspace, ARecordOpeningAnAreaFailsAloneAndLeavesRoomForArraysOfAnySize) {
    // The record that opens an area keeps room behind it for its arrays; a refused record leaves
    // the area untouched, and arrays larger than that room get blocks of their own.
    for (const long maxPoint : {1L, 400L}) {
        stacks ws{};
        ASSERT_EQ(N_inurbs(&ws), 0);
        // Arms the failure for the very next allocation, the one that would open the area.
        nlib_test_fail_allocation(1);
        EXPECT_EQ(S_getcus(&ws), nullptr);
        EXPECT_EQ(nlib_test_allocation_failed(), 1);
        EXPECT_EQ(ws.head, nullptr);
        EXPECT_EQ(ws.blocks, 0);
        // The same area goes on being used without a new N_inurbs, so the refusal must not have
        // spoiled it.
        curve* c = S_getcus(&ws);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(U_curbre(c, nullptr, nullptr, nullptr, nullptr, nullptr), NLIB_EMPTY);
        // With degree 1 the highest knot is maxPoint + 2, which makes maxPoint + 3 knots. The two
        // rounds need 2 points and 4 knots, then 401 points and 403 knots.
        ASSERT_EQ(U_curchk(c, 1, maxPoint, maxPoint + 2, "sized", &ws), NLIB_OK);
        std::fill_n(&c->points[0].x, 4 * (maxPoint + 1), 1.0);
        std::fill_n(c->knots, maxPoint + 3, 2.0);
        EXPECT_EQ(c->degree, 1);
        EXPECT_EQ(c->maxPoint, maxPoint);
        EXPECT_EQ(c->points[0].x, 1.0);
        // The count is two for both sizes: the record and its arrays, points and knots together,
        // add no more however large the arrays are.
        EXPECT_EQ(ws.blocks, 2);
        EXPECT_EQ(N_enurbs(&ws), 0);
        EXPECT_EQ(ws.head, nullptr);
    }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(WorkspaceDeathTest, WritingPastACurvesPointsIsCaught) {
    Workspace ws;
    curve* c = S_getcus(ws());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(U_curchk(c, 1, 1, 3, "sized", ws()), NLIB_OK);
    // The highest index is 1, so points[2] begins just past the array. The volatile pointer keeps
    // the compiler from dropping a store whose value is not read.
    volatile double* past = &c->points[2].x;
    EXPECT_DEATH(*past = 1.0, "AddressSanitizer");
}

TEST(WorkspaceDeathTest, WritingPastASmallAllocationIsCaught) {
    // Past an area's first allocations, which have blocks of their own.
    Workspace ws;
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(S_getr1d(0, ws()), nullptr);
    // Highest index 2 gives three doubles, so values + 3 is the first address past them. Another
    // array is taken next, so the write must be caught even with more of the area in use behind
    // it.
    double* values = S_getr1d(2, ws());
    ASSERT_NE(S_getr1d(2, ws()), nullptr);
    volatile double* past = values + 3;
    EXPECT_DEATH(*past = 1.0, "AddressSanitizer");
}
#endif

TEST(Workspace, TheChosenAllocationFailsAndOnlyThatOne) {
    Workspace ws;
    // Counting starts at this call: two requests pass, the third fails, and the fourth passes
    // again because the failure is used up.
    nlib_test_fail_allocation(3);
    EXPECT_NE(S_getr1d(1, ws()), nullptr);
    EXPECT_NE(S_getr1d(1, ws()), nullptr);
    EXPECT_EQ(nlib_test_allocation_failed(), 0);
    EXPECT_EQ(S_getr1d(1, ws()), nullptr);
    EXPECT_EQ(nlib_test_allocation_failed(), 1);
    EXPECT_NE(S_getr1d(1, ws()), nullptr);
    nlib_test_fail_allocation(1);
    // Zero cancels the failure armed just before. It also clears the flag, which was 1 after the
    // third request and reads 0 below.
    nlib_test_fail_allocation(0);
    EXPECT_NE(S_getp1d(1, ws()), nullptr);
    EXPECT_EQ(nlib_test_allocation_failed(), 0);
}

namespace {

// Each runs one allocating routine with the n-th allocation made to fail,
// telling whether the routine's target is as it was before the call.
short copyCurve(stacks* ws, long failAt, bool& intact) {
    // The source is built before the failure is armed, so failAt counts only the allocations of
    // U_curcop. The target starts empty, and a failed copy must leave it reporting NLIB_EMPTY.
    curve* c = makeCircle(ws, 1.0);
    curve target{};
    U_inicur(&target);
    nlib_test_fail_allocation(failAt);
    const short status = U_curcop(c, &target, ws);
    intact = U_curbre(&target, nullptr, nullptr, nullptr, nullptr, nullptr) == NLIB_EMPTY;
    return status;
}

short copySurface(stacks* ws, long failAt, bool& intact) {
    surface* s = makeSphere(ws, 1.0);
    surface target{};
    U_inisur(&target);
    nlib_test_fail_allocation(failAt);
    const short status = U_surcop(s, &target, ws);
    intact = U_surbre(&target, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr) == NLIB_EMPTY;
    return status;
}

// U_swapuv works in place, so there is no empty target to look at; instead the first number that
// U_surbre reports must still be the 8 of the unswapped sphere.
short swapDirections(stacks* ws, long failAt, bool& intact) {
    surface* s = makeSphere(ws, 1.0);
    nlib_test_fail_allocation(failAt);
    const short status = U_swapuv(s, ws);
    long n = 0;
    U_surbre(s, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    intact = n == 8;
    return status;
}

// The record is taken before the failure is armed; when its arrays are refused it must stay an
// empty record, not one with a degree and no points.
short sizeCurve(stacks* ws, long failAt, bool& intact) {
    curve* c = S_getcus(ws);
    nlib_test_fail_allocation(failAt);
    const short status = U_curchk(c, 3, 5, 9, "sizeCurve", ws);
    intact = U_curbre(c, nullptr, nullptr, nullptr, nullptr, nullptr) == NLIB_EMPTY;
    return status;
}

short translate(stacks* ws, long failAt, bool& intact) {
    rmatrix m;
    M_inirma(&m);
    const point a{0, 0, 0};
    const point b{1, 2, 3};
    nlib_test_fail_allocation(failAt);
    const short status = G_tratrl(&a, &b, &m, ws);
    // M_inirma leaves the matrix without storage, and M_isrman must still answer 1 for it after a
    // failure.
    intact = M_isrman(&m) == 1;
    return status;
}

short multiply(stacks* ws, long failAt, bool& intact) {
    rmatrix* a = S_getrma(3, 3, 0, 4, ws);
    rmatrix product;
    M_inirma(&product);
    nlib_test_fail_allocation(failAt);
    const short status = M_rmamul(a, a, &product, ws);
    intact = M_isrman(&product) == 1;
    return status;
}

// There is no earlier target to spoil here, so intact is simply true. A null pointer is turned
// into NLIB_NO_MEMORY to give the caller a status like those of the other routines.
short allocateMatrix(stacks* ws, long failAt, bool& intact) {
    nlib_test_fail_allocation(failAt);
    rmatrix* m = S_getrma(3, 3, 0, 4, ws);
    intact = true;
    return m != nullptr ? short{0} : short{NLIB_NO_MEMORY};
}

} // namespace

// SQLite-style: every allocation of each routine fails in turn; each failure
// gives the out-of-memory status and leaves the target as it was, and the
// routine succeeds once no allocation fails.
TEST(Workspace, EveryAllocationFailureIsReportedAndLeavesTargetsIntact) {
    struct Operation {
        const char* name;
        short (*run)(stacks*, long, bool&);
    } operations[] = {
        {"U_curcop", copyCurve},      {"U_surcop", copySurface}, {"U_swapuv", swapDirections},
        {"U_curchk", sizeCurve},      {"G_tratrl", translate},   {"M_rmamul", multiply},
        {"S_getrma", allocateMatrix},
    };
    for (const Operation& op : operations) {
        // A routine with two allocations fails at n = 1 and n = 2 and runs clean at n = 3, which
        // ends the loop. The bound of 10 stops a routine that would go on failing and leaves room
        // for eight allocations.
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 10) << op.name;
            // A new area for each pass makes the routine start from the same state, so that n
            // picks out the next allocation in turn.
            Workspace ws;
            bool intact = false;
            const short status = op.run(ws(), n, intact);
            const bool failed = nlib_test_allocation_failed() != 0;
            // The flag has to be read first, since this call clears it. It also disarms a failure
            // that the routine did not reach, which could otherwise strike in the next pass.
            nlib_test_fail_allocation(0);
            if (!failed) {
                EXPECT_EQ(status, 0) << op.name;
                // On success the target has been changed, so intact is not looked at.
                break;
            }
            EXPECT_EQ(status, NLIB_NO_MEMORY) << op.name << " allocation " << n;
            EXPECT_TRUE(intact) << op.name << " allocation " << n;
        }
    }
}
