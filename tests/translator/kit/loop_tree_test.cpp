// Nesting of XY loops by containment.

#include "kit_test.h"
#include "kit_trim_faces.h"
#include "recording_logger.h"

#include "CvTSLibContext.h"
#include "CvTSLibIwFaceAssembler.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop3d.h"
#include "CvTSLibTrimLoopTree.h"
#include "CvTSLibTrimmingTools.h"
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwLoop.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

class LoopTreeTest : public KitTest {
protected:
    ~LoopTreeTest() override {
        for (unsigned long i = 0; i < released.GetSize(); ++i)
            delete released[i];
    }

    // A loop node of straight pieces through the corners (closing back to the first), at
    // height z; first receives its first curve to recognise it by.
    CvLoopTree* Loop(const std::vector<IwVector2d>& corners, double z = 0.0) {
        IwTA<IwBSplineCurve*> curves;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const IwVector2d& a = corners[i];
            const IwVector2d& b = corners[(i + 1) % corners.size()];
            IwBSplineCurve* segment = nullptr;
            EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, IwVector3d(a.x, a.y, z),
                                                        IwVector3d(b.x, b.y, z), segment),
                      IW_SUCCESS);
            curves.Add(segment);
        }
        firstCurves.push_back(curves[0]);
        return new CvLoopTree(context, 1e-6, curves, 0, static_cast<unsigned>(curves.GetSize()));
    }

    static std::vector<IwVector2d> Square(double low, double high) {
        return {{low, low}, {high, low}, {high, high}, {low, high}};
    }

    // The tree's shape as PrintTree writes it, with the serial numbers made relative to the
    // root's.
    static std::string Shape(const CvLoopTree& root) {
        testing::internal::CaptureStdout();
        root.PrintTree(0);
        std::istringstream lines(testing::internal::GetCapturedStdout());
        std::string line;
        std::string shape;
        long base = -1;
        while (std::getline(lines, line)) {
            const std::size_t digits = line.find_first_not_of(' ');
            const long serial = std::stol(line.substr(digits));
            if (base < 0)
                base = serial;
            shape += line.substr(0, digits) + std::to_string(serial - base) + "\n";
        }
        return shape;
    }

    // Releases the tree's loops; each loop is named by the index of its node in the order made.
    void Release(CvLoopTree& node, unsigned kind) {
        const unsigned long start = released.GetSize();
        sizes.RemoveAll();
        kinds.RemoveAll();
        ASSERT_EQ(node.ReleaseLoops(released, sizes, kinds, kind), IW_SUCCESS);
        order.clear();
        for (unsigned long i = 0, first = start; i < sizes.GetSize(); first += sizes[i++]) {
            if (sizes[i] == 0) {
                order.push_back(-1);
                continue;
            }
            for (std::size_t k = 0; k < firstCurves.size(); ++k)
                if (firstCurves[k] == released[first])
                    order.push_back(static_cast<int>(k));
        }
    }

    std::vector<IwBSplineCurve*> firstCurves;
    IwTA<IwBSplineCurve*> released;
    IwTA<unsigned long> sizes;
    IwTA<unsigned long> kinds;
    std::vector<int> order;
};

TEST_F(LoopTreeTest, NestedSquaresEndUnderTheirInnermostContainer) {
    CvLoopTree root(context, 1e-6);
    for (const double half : {5.0, 3.0, 1.0})
        ASSERT_EQ(root.AddChild(Loop(Square(5 - half, 5 + half))), IW_SUCCESS);
    ASSERT_EQ(root.SortChildren(), IW_SUCCESS);
    EXPECT_EQ(Shape(root), "0\n  1\n    2\n      3\n");
    Release(root, 1);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(kinds.GetSize(), 4u);
    EXPECT_EQ(kinds[0], 1u);
    EXPECT_EQ(kinds[3], 2u);
    EXPECT_EQ(released.GetSize(), 12u);
}

TEST_F(LoopTreeTest, LoopsApartOrInAnotherPlaneAreOuterLoops) {
    CvLoopTree root(context, 1e-6);
    ASSERT_EQ(root.AddChild(Loop(Square(0, 4))), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop(Square(6, 8))), IW_SUCCESS);
    // Inside the first square's outline but well above its plane.
    ASSERT_EQ(root.AddChild(Loop(Square(1, 2), 5.0)), IW_SUCCESS);
    ASSERT_EQ(root.SortChildren(), IW_SUCCESS);
    // Sorting takes the root's children from last to first.
    EXPECT_EQ(Shape(root), "0\n  3\n  2\n  1\n");
}

TEST_F(LoopTreeTest, ReleaseListsOuterLoopsEachBeforeItsHoles) {
    CvLoopTree root(context, 1e-6);
    // Added out of order: a triangular hole of the first square, the second square (split into
    // five pieces), the first square, the second square's hole.
    ASSERT_EQ(root.AddChild(Loop({{1, 1}, {3, 1}, {2, 3}})), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop({{10, 0}, {12, 0}, {14, 0}, {14, 4}, {10, 4}})), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop(Square(0, 4))), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop({{11, 1}, {13, 1}, {13, 3}, {11, 3}})), IW_SUCCESS);
    ASSERT_EQ(root.SortChildren(), IW_SUCCESS);
    Release(root, 1);
    // The sort takes the loops last first: the second square's hole finds its square, the
    // squares stay outer loops (first square first), the triangle finds the first square.
    EXPECT_EQ(order, (std::vector<int>{-1, 2, 0, 1, 3}));
    const unsigned long expectedSizes[] = {0, 4, 3, 5, 4};
    const unsigned long expectedKinds[] = {1, 2, 2, 2, 2};
    ASSERT_EQ(sizes.GetSize(), 5u);
    for (unsigned long i = 0; i < 5; ++i) {
        EXPECT_EQ(sizes[i], expectedSizes[i]) << i;
        EXPECT_EQ(kinds[i], expectedKinds[i]) << i;
    }
}

TEST_F(LoopTreeTest, IslandsInHolesAreExtractedAsOuterLoops) {
    // Loops 0 ⊃ 1 ⊃ 2 ⊃ 3 ⊃ 4, nested by hand: 0 an outer loop, 1 its hole, 2 an island with
    // its hole 3, and 4 an island in that hole.
    std::vector<CvLoopTree*> nodes;
    for (const double half : {8.0, 6.0, 4.0, 2.0, 1.0})
        nodes.push_back(Loop(Square(10 - half, 10 + half)));
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        ASSERT_EQ(nodes[i]->AddChild(nodes[i + 1]), IW_SUCCESS);
    CvLoopTree outer(context, 1e-6);
    ASSERT_EQ(outer.AddChild(nodes[0]), IW_SUCCESS);

    CvStdVector<CvLoopTree*> extracted;
    ASSERT_EQ(nodes[0]->ExtractContainedOuterLoops(extracted), IW_SUCCESS);
    ASSERT_EQ(extracted.IsOkay(), IW_SUCCESS);
    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(extracted[0], nodes[4]);
    EXPECT_EQ(extracted[1], nodes[2]);
    Release(*nodes[0], 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    Release(*nodes[2], 1);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    for (CvLoopTree* island : extracted)
        delete island;
}

// Lifting an outer loop with its holes: the curves and loop sizes made, deleted at the end.
struct LiftedLoops {
    ~LiftedLoops() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }

    // The role orientation of loop i seen from above (1 counterclockwise).
    IwOrTy Orientation(unsigned long loop) const {
        unsigned long first = 0;
        for (unsigned long i = 0; i < loop; ++i)
            first += sizes[i];
        IwOrTy orientation = IW_OT_UNSET;
        EXPECT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientation(curves, IwTA<IwOrTy>(), first,
                                                               first + sizes[loop], orientation),
                  1000);
        return orientation;
    }

    IwTA<IwCurve*> curves;
    IwTA<unsigned long> sizes;
};

// Loops drawn the wrong way round (the outline clockwise, its hole counterclockwise) are turned
// to run as their roles demand on the surface: seen from above counterclockwise for the outline
// on a surface facing up, clockwise on one facing down; the hole the other way.
TEST_F(LoopTreeTest, LiftedLoopsRunAsTheirRolesDemandOnTheSurface) {
    struct Case {
        const char* name;
        IwBSplineSurface* (*surface)(const IwContext&);
        bool farthest;
        IwOrTy outline;
    };
    const Case cases[] = {
        {"tilted plane facing up", TiltedPlane, false, IW_OT_SAME},
        {"trough's lower sheet facing down", Trough, false, IW_OT_OPPOSITE},
        {"trough's upper sheet facing up", Trough, true, IW_OT_SAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvLoopTree root(context, 1e-6);
        CvLoopTree* outline = Loop({{0.5, -0.3}, {0.5, 0.8}, {3.5, 0.8}, {3.5, -0.3}});
        ASSERT_EQ(root.AddChild(outline), IW_SUCCESS);
        ASSERT_EQ(root.AddChild(Loop({{1, 0}, {2, 0}, {2, 0.5}, {1, 0.5}})), IW_SUCCESS);
        ASSERT_EQ(root.SortChildren(), IW_SUCCESS);
        ASSERT_EQ(Shape(root), "0\n  1\n    2\n");
        Owned<IwBSplineSurface> surface(c.surface(context));
        LiftedLoops lifted;
        ASSERT_EQ(outline->XYProjectLoopsToSurface(surface.get(), c.farthest, lifted.curves,
                                                   lifted.sizes),
                  IW_SUCCESS);
        ASSERT_EQ(lifted.sizes.GetSize(), 2u);
        EXPECT_EQ(lifted.Orientation(0), c.outline);
        EXPECT_EQ(lifted.Orientation(1), c.outline == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME);
    }
}

// Hands the lifted loops of an outline (ordered and oriented) with the surface to the face
// assembler and makes and checks the face: the first status that is not 1000, else 1000 with
// faces made.
long AssembleFace(const IwContext& context, LiftedLoops& lifted, IwBSplineSurface* surface,
                  unsigned long& faces, unsigned long& loopsOfFirst) {
    RecordingLogger logger;
    CvTSLibContext trimming(context, logger, 1e-4, 1e-6);
    auto* wrapper = new CvTSLibSurface(trimming);
    CvTSLibIwFaceAssembler assembler(trimming);
    assembler.SetSurface(wrapper);
    if (long status = wrapper->SetupSurface(surface); status != 1000) {
        delete surface;
        return status;
    }
    std::vector<std::unique_ptr<CvTSLibTrimLoop3d>> owner;
    CvStdVector<CvTSLibTrimLoop3d*> loops;
    for (unsigned long loop = 0, first = 0; loop < lifted.sizes.GetSize(); ++loop) {
        CvStdVector<IwBSplineCurve*> curves;
        for (unsigned long i = 0; i < lifted.sizes[loop]; ++i, ++first) {
            curves.push_back(static_cast<IwBSplineCurve*>(lifted.curves[first]));
            lifted.curves[first] = nullptr;
        }
        EXPECT_EQ(curves.IsOkay(), 1000);
        owner.push_back(std::make_unique<CvTSLibTrimLoop3d>(trimming, wrapper));
        if (long status = owner.back()->SetupTrimLoop(curves); status != 1000)
            return status;
        loops.push_back(owner.back().get());
    }
    EXPECT_EQ(loops.IsOkay(), 1000);
    long status = assembler.SetLoops(loops, true, true);
    if (status == 1000)
        status = assembler.MakeFace();
    if (status == 1000)
        status = assembler.CheckFace();
    IwTA<IwFace*> made;
    if (status == 1000)
        status = assembler.GetBrep()->GetFaces(made);
    IwTA<IwLoop*> madeLoops;
    if (status == 1000 && made.GetSize() > 0)
        status = made[0]->GetLoops(madeLoops);
    faces = made.GetSize();
    loopsOfFirst = madeLoops.GetSize();
    return status;
}

// A plan outline with two holes, nested by the tree, lifted onto a tilted plane and made a face
// by the face assembler: one face with two inner loops that passes the face check.
TEST_F(LoopTreeTest, PlanOutlineWithTwoHolesBecomesOneFaceOnATiltedPlane) {
    CvLoopTree root(context, 1e-6);
    CvLoopTree* outline = Loop({{0, 0}, {10, 0}, {10, 6}, {4, 6}, {4, 9}, {0, 9}});
    ASSERT_EQ(root.AddChild(Loop(Square(1, 3))), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(outline), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop({{6, 1}, {9, 1}, {7.5, 4}})), IW_SUCCESS);
    ASSERT_EQ(root.SortChildren(), IW_SUCCESS);
    Owned<IwBSplineSurface> plane(TiltedPlane(context));
    LiftedLoops lifted;
    ASSERT_EQ(outline->XYProjectLoopsToSurface(plane.get(), false, lifted.curves, lifted.sizes),
              IW_SUCCESS);
    ASSERT_EQ(lifted.sizes.GetSize(), 3u);
    unsigned long faces = 0;
    unsigned long loops = 0;
    ASSERT_EQ(AssembleFace(context, lifted, plane.release(), faces, loops), 1000);
    EXPECT_EQ(faces, 1u);
    EXPECT_EQ(loops, 3u);
}

// Outlines that cross each other are neither nested nor apart: sorting them gives a status, and
// every loop keeps an owner (the sanitizers would report a leak).
TEST_F(LoopTreeTest, CrossingOutlinesGiveAStatus) {
    CvLoopTree root(context, 1e-6);
    ASSERT_EQ(root.AddChild(Loop(Square(0, 4))), IW_SUCCESS);
    ASSERT_EQ(root.AddChild(Loop(Square(2, 6))), IW_SUCCESS);
    EXPECT_EQ(root.SortChildren(), 1001);
}

} // namespace
