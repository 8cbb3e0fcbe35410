// Faces made from loops of curves, and points classified against them.

#include "face_fixture.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwVertex.h"
#include "alloc_failure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using FaceWithCurvesTest = FaceOnSurfaceTest;
using kittest::FunctionSurface;

// The corners of a square's boundary counterclockwise in the XY plane.
std::vector<IwVector3d> Square(double low, double high) {
    // The first corner is not repeated at the end; whoever uses the list closes it. The same
    // corners serve as points in space with z = 0 or as (u, v) pairs.
    return {IwVector3d(low, low, 0), IwVector3d(high, low, 0), IwVector3d(high, high, 0),
            IwVector3d(low, high, 0)};
}

// Builds the parallel arrays that MakeFaceWithCurves reads: curves and orientations have one entry
// per curve, and sizes tells how many consecutive curves form each loop. Two squares give sizes
// {4, 4} and eight curves. The object owns the curves until a successful make takes them.
class Loops {
public:
    // The context is held by reference and must outlive this object. The dimension is 3 for curves
    // in space and 2 for curves in the parameter plane.
    Loops(const IwContext& context, unsigned dim) : m_context(context), m_dim(dim) {}
    // A copy would hold the same curve pointers and delete them a second time.
    Loops(const Loops&) = delete;
    Loops& operator=(const Loops&) = delete;
    // A successful make sets the entries it takes to null, and deleting null does nothing; after a
    // refusal the curves are still here and are freed.
    ~Loops() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }

    // A loop of lines through the corners in the order given; backwards makes each line run
    // from its end corner to its start corner, used against its direction.
    void Add(const std::vector<IwVector3d>& corners, bool backwards = false) {
        const std::size_t n = corners.size();
        for (std::size_t i = 0; i < n; ++i) {
            IwVector3d from = corners[i];
            // The remainder closes the loop: with four corners, i = 3 leads back to corner 0.
            IwVector3d to = corners[(i + 1) % n];
            if (backwards)
                std::swap(from, to);
            // The direction is the whole side, so over [0, 1] the line runs from one corner
            // exactly to the next.
            curves.Add(new (m_context) IwLine(from, to - from, IwExtent1d(0, 1), 1.0, m_dim));
            orientations.Add(backwards ? IW_OT_OPPOSITE : IW_OT_SAME);
        }
        sizes.Add(n);
    }

    // Adds a loop made of a single closed curve and takes ownership of it.
    void AddCurve(IwCurve* curve) {
        curves.Add(curve);
        orientations.Add(IW_OT_SAME);
        sizes.Add(1);
    }

    IwTA<unsigned long> sizes;
    IwTA<IwCurve*> curves;
    IwTA<IwOrTy> orientations;
    IwTA<IwVector3d> noPoints;

private:
    const IwContext& m_context;
    unsigned m_dim;
};

class FaceMaker : public FaceWithCurvesTest {
protected:
    // Runs MakeFaceWithCurves on a heap copy of shape, passing the curves as parameter curves if
    // uv is set and as space curves otherwise. A nonzero failAllocation makes that allocation of
    // the call fail; zero lets all succeed.
    long Make(Loops& loops, bool uv, const FunctionSurface& shape, IwFace*& face,
              unsigned failAllocation = 0) {
        IwSurface* surface = new (m_context) FunctionSurface(shape);
        // Armed only after the surface has been allocated, so the count covers the make alone and
        // allocation 1 is its first.
        sx::test::AllocationFailure::FailNth(failAllocation);
        const long status = m_brep->MakeFaceWithCurves(
            m_brep->GetInfiniteRegion(), loops.sizes, uv ? nullptr : &loops.curves,
            uv ? &loops.curves : nullptr, loops.orientations, loops.noPoints, surface,
            surface->GetNaturalUVDomain(), IW_OT_SAME, face);
        // A successful make takes the surface over; after a refusal it still belongs to the caller
        // and would leak.
        if (status != IW_SUCCESS)
            delete surface;
        return status;
    }

    static std::vector<IwEdgeuse*> UpwardUses(const IwLoop& loop) {
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(loop.GetUpwardLoopuse()->GetEdgeuses(uses), IW_SUCCESS);
        // Taking the address of element 0 needs at least one use, which holds for the loops made
        // here.
        return std::vector<IwEdgeuse*>(&uses[0], &uses[0] + uses.GetSize());
    }

    static std::vector<IwLoop*> LoopsOf(const IwFace& face) {
        IwTA<IwLoop*> loops;
        EXPECT_EQ(face.GetLoops(loops), IW_SUCCESS);
        return std::vector<IwLoop*>(&loops[0], &loops[0] + loops.GetSize());
    }

    // Passes 1 as the last argument for the thorough reading; the whole-circle test compares it
    // with the quick one, which passes 0.
    static IwOrTy Orientation(const IwFace& face, const IwLoop& loop) {
        IwOrTy orientation = IW_OT_UNSET;
        EXPECT_EQ(face.ComputeLoopOrientation(loop, orientation, nullptr, 1), IW_SUCCESS);
        return orientation;
    }
};

TEST_F(FaceMaker, ModelSpaceLoopsBecomeEdgesWithDroppedTrimCurves) {
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards curves" : "forward curves");
        Loops loops(m_context, 3);
        loops.Add(Square(0.2, 0.8), backwards);
        // These corners go up, right, then down, which is clockwise, so this loop is a hole in the
        // square and must read as opposite.
        loops.Add({IwVector3d(0.4, 0.4, 0), IwVector3d(0.4, 0.6, 0), IwVector3d(0.6, 0.6, 0),
                   IwVector3d(0.6, 0.4, 0)});
        IwFace* face = nullptr;
        ASSERT_EQ(Make(loops, false, kittest::UnitSquare(), face), IW_SUCCESS);
        for (unsigned long i = 0; i < loops.curves.GetSize(); ++i)
            EXPECT_EQ(loops.curves[i], nullptr);
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        const std::vector<IwLoop*> made = LoopsOf(*face);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(Orientation(*face, *made[0]), IW_OT_SAME);
        EXPECT_EQ(Orientation(*face, *made[1]), IW_OT_OPPOSITE);
        const std::vector<IwEdgeuse*> uses = UpwardUses(*made[0]);
        ASSERT_EQ(uses.size(), 4u);
        // The first use starts at the first corner whichever way its line runs.
        const IwEdge* edge = uses[0]->GetEdge();
        // A backwards first line runs from (0.8, 0.2) to (0.2, 0.2) and is used against its
        // direction, so the use starts at the edge's end vertex.
        const IwVertex* start = uses[0]->GetOrientation() == IW_OT_SAME
                                    ? edge->GetStartVertex()
                                    : edge->GetOtherVertex(edge->GetStartVertex());
        EXPECT_LE(start->GetPoint().DistanceBetween(IwVector3d(0.2, 0.2, 0)), 1e-12);
        for (const IwEdgeuse* use : uses)
            EXPECT_NE(use->GetUVTrimCurvePointer(), nullptr);
        delete m_brep;
        // The second pass needs an empty brep, and the member must point at a live one for the
        // code that follows.
        m_brep = new (m_context) IwBrep(1e-6);
    }
}

// On a surface with a tangent break the loops are cut along the break: a face per smooth
// piece, each on one side of it; a smooth surface keeps one face. The loop is the rectangle
// over [0.2, 0.8] x [0.2, 0.8] on the surface, its sides across the ridge bent over it.
TEST_F(FaceMaker, FacesWithCurvesAreCutAtTangentBreaks) {
    // The height function repeats the shape's z as a function of u, so that the test can place its
    // curves on the surface; faces is the number of faces expected.
    struct Case {
        const char* name;
        FunctionSurface shape;
        double (*height)(double u);
        unsigned long faces;
    };
    const Case cases[] = {
        {"roof with a ridge at u = 0.5", kittest::Roof(),
         [](double u) { return std::fabs(u - 0.5); }, 2},
        {"flat square", kittest::UnitSquare(), [](double) { return 0.0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = [&](double u, double v) { return IwVector3d(u, v, c.height(u)); };
        // A side across the ridge needs a corner at u = 0.5. On the roof a straight line from u =
        // 0.2 to 0.8 would stay at height 0.3, while the surface comes down to 0 in the middle.
        const auto across = [&](double v, bool forward) {
            const double from = forward ? 0.2 : 0.8;
            const double to = forward ? 0.8 : 0.2;
            return new (m_context)
                kittest::PiecewiseLinear({{at(from, v), at(0.5, v)}, {at(0.5, v), at(to, v)}});
        };
        Loops loops(m_context, 3);
        loops.sizes.Add(4);
        // The order is bottom, right, top, left. The top runs from 0.8 back to 0.2 and the left
        // side downwards, so the loop is counterclockwise with every curve used in its own
        // direction.
        for (IwCurve* side :
             {static_cast<IwCurve*>(across(0.2, true)),
              static_cast<IwCurve*>(new (m_context) IwLine(at(0.8, 0.2), IwVector3d(0, 0.6, 0),
                                                           IwExtent1d(0, 1), 1.0, 3)),
              static_cast<IwCurve*>(across(0.8, false)),
              static_cast<IwCurve*>(new (m_context) IwLine(at(0.2, 0.8), IwVector3d(0, -0.6, 0),
                                                           IwExtent1d(0, 1), 1.0, 3))}) {
            loops.curves.Add(side);
            loops.orientations.Add(IW_OT_SAME);
        }
        IwSurface* surface = new (m_context) kittest::CopyableSurface(c.shape);
        IwTA<IwFace*> faces;
        const long status = m_brep->MakeFacesWithCurves(
            m_brep->GetInfiniteRegion(), loops.sizes, &loops.curves, nullptr, loops.orientations,
            loops.noPoints, surface, surface->GetNaturalUVDomain(), IW_OT_SAME, faces);
        // As in Make, the surface passes to the brep only on success, and it must be freed before
        // the assertion below can leave the test.
        if (status != IW_SUCCESS)
            delete surface;
        ASSERT_EQ(status, IW_SUCCESS);
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        ASSERT_EQ(faces.GetSize(), c.faces);
        for (unsigned long i = 0; i < faces.GetSize(); ++i) {
            IwTA<IwVertex*> vertices;
            ASSERT_EQ(faces[i]->GetVertices(vertices), IW_SUCCESS);
            // Vertices on the ridge count for both sides. A face that crosses it ends with both
            // flags false, and one with every vertex on it with both true, so left != right
            // accepts only faces lying on one side.
            bool left = true;
            bool right = true;
            for (unsigned long k = 0; k < vertices.GetSize(); ++k) {
                left = left && vertices[k]->GetPoint().x <= 0.5 + 1e-9;
                right = right && vertices[k]->GetPoint().x >= 0.5 - 1e-9;
            }
            EXPECT_TRUE(c.faces == 1 || left != right) << "face " << i;
        }
        delete m_brep;
        m_brep = new (m_context) IwBrep(1e-6);
    }
}

TEST_F(FaceMaker, ParameterSpaceLoopsAreLiftedIntoEdgeCurves) {
    Loops loops(m_context, 2);
    // Here the corners are parameters: u from 0.25 to 0.75 radians round the cylinder and v from
    // 0.25 to 0.75 up it.
    loops.Add(Square(0.25, 0.75));
    IwFace* face = nullptr;
    ASSERT_EQ(Make(loops, true, kittest::Cylinder(2, 1), face), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    const std::vector<IwLoop*> made = LoopsOf(*face);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Orientation(*face, *made[0]), IW_OT_SAME);
    for (const IwEdgeuse* use : UpwardUses(*made[0])) {
        const IwEdge* edge = use->GetEdge();
        IwVector3d onEdge;
        IwVector3d uv;
        IwVector3d onSurface;
        // The edge and its trim curve are read at the same t, so this checks that the lifted curve
        // keeps the trim curve's parameter as well as its shape.
        const double t = edge->GetInterval().Evaluate(0.3);
        ASSERT_EQ(edge->GetCurve()->EvaluatePoint(t, onEdge), IW_SUCCESS);
        ASSERT_EQ(use->GetUVTrimCurvePointer()->EvaluatePoint(t, uv), IW_SUCCESS);
        ASSERT_EQ(face->GetSurface()->EvaluatePoint(IwVector2d(uv.x, uv.y), onSurface), IW_SUCCESS);
        EXPECT_LE(onEdge.DistanceBetween(onSurface), 1e-6);
    }
}

TEST_F(FaceMaker, CircleAcrossTheSeamBecomesAnEdgePerPiece) {
    Loops loops(m_context, 3);
    // Starting at a quarter turn, the circle crosses the seam at u = 0 once.
    for (const double z : {0.5, 1.5})
        loops.AddCurve(new (m_context)
                           IwEllipse(IwVector3d(0, 0, z), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0),
                                     IwExtent1d(0, 2 * std::numbers::pi), 1, 1, 3));
    IwFace* face = nullptr;
    ASSERT_EQ(Make(loops, false, kittest::Cylinder(1, 2), face), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    for (const IwLoop* loop : LoopsOf(*face)) {
        const std::vector<IwEdgeuse*> uses = UpwardUses(*loop);
        // Each circle starts at u = pi / 2 and is split where u reaches 2 pi, giving one piece
        // over [pi / 2, 2 pi] and one over [0, pi / 2].
        ASSERT_EQ(uses.size(), 2u);
        // The two pieces meet at the seam and close the circle.
        EXPECT_EQ(uses[0]->GetEdge()->GetOtherVertex(uses[0]->GetEdge()->GetStartVertex()),
                  uses[1]->GetEdge()->GetStartVertex());
    }
    IwTA<IwEdge*> edges;
    ASSERT_EQ(m_brep->GetEdges(edges), IW_SUCCESS);
    // Two circles of two pieces each make four edges, so no edge is added along the seam between
    // them.
    EXPECT_EQ(edges.GetSize(), 4u);
}

TEST_F(FaceMaker, LoopOfOneWholeCircleReadsTheSameQuicklyAndThoroughly) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "clockwise" : "counterclockwise");
        Loops loops(m_context, 3);
        // Negating the second axis makes the same circle run clockwise. With radius 0.3 round
        // (0.5, 0.5) it stays within [0.2, 0.8] and clear of the square's border.
        loops.AddCurve(new (m_context) IwEllipse(IwVector3d(0.5, 0.5, 0), IwVector3d(1, 0, 0),
                                                 IwVector3d(0, turned ? -1 : 1, 0),
                                                 IwExtent1d(0, 2 * std::numbers::pi), 0.3, 0.3, 3));
        IwFace* face = nullptr;
        ASSERT_EQ(Make(loops, false, kittest::UnitSquare(), face), IW_SUCCESS);
        const std::vector<IwLoop*> made = LoopsOf(*face);
        ASSERT_EQ(made.size(), 1u);
        // The loop is one edge that starts and ends at the same vertex, so its direction cannot be
        // told from its vertices and has to come from the curve.
        ASSERT_EQ(UpwardUses(*made[0]).size(), 1u);
        IwOrTy quick = IW_OT_UNSET;
        ASSERT_EQ(face->ComputeLoopOrientation(*made[0], quick, nullptr, 0), IW_SUCCESS);
        EXPECT_EQ(quick, turned ? IW_OT_OPPOSITE : IW_OT_SAME);
        EXPECT_EQ(Orientation(*face, *made[0]), quick);
    }
}

TEST_F(FaceMaker, BadArgumentsAndCurvesOffTheSurfaceChangeNothing) {
    // Each row spoils one argument and leaves the others valid, so a refusal can be traced to that
    // argument.
    struct Case {
        const char* name;
        bool uvAndModel;
        unsigned long extraSize;
        IwOrTy orientation;
        double offset;
    };
    const Case cases[] = {
        {"both kinds of curve", true, 0, IW_OT_SAME, 0.0},
        {"sizes beyond the curves", false, 1, IW_OT_SAME, 0.0},
        {"no orientation", false, 0, IW_OT_UNSET, 0.0},
        {"beyond the domain", false, 0, IW_OT_SAME, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loops loops(m_context, 3);
        // An offset of 2 puts the square at [2.2, 2.8], wholly beyond the unit square's domain.
        loops.Add(Square(0.2 + c.offset, 0.8 + c.offset));
        loops.orientations[0] = c.orientation;
        // The size becomes 5 while only four curves and orientations exist, which must be noticed
        // before the arrays are read past their end.
        if (c.extraSize != 0)
            loops.sizes[0] += c.extraSize;
        IwSurface* surface = new (m_context) FunctionSurface(kittest::UnitSquare());
        IwFace* face = nullptr;
        // Called directly because Make passes only one of the two curve arrays, while the first
        // case needs both.
        EXPECT_EQ(m_brep->MakeFaceWithCurves(m_brep->GetInfiniteRegion(), loops.sizes,
                                             &loops.curves, c.uvAndModel ? &loops.curves : nullptr,
                                             loops.orientations, loops.noPoints, surface,
                                             surface->GetNaturalUVDomain(), IW_OT_SAME, face),
                  IW_ERR_GENERAL);
        EXPECT_EQ(face, nullptr);
        // The curve must still be in the array, where the destructor of loops will free it.
        EXPECT_NE(loops.curves[0], nullptr);
        IwTA<IwFace*> faces;
        ASSERT_EQ(m_brep->GetFaces(faces), IW_SUCCESS);
        EXPECT_EQ(faces.GetSize(), 0u);
        delete surface;
    }
}

// The drops make most of the allocations and fail alike, so every failure of the topology
// build and hand-over (the last allocations) is tried and the drops' failures are sampled.
TEST_F(FaceMaker, RunningOutOfMemoryLeavesTheBrepAndTheCurvesAlone) {
    // The loops are built afresh for each run and before the failure is armed, so their own
    // allocations are neither counted nor refused.
    auto run = [&](unsigned failAllocation, IwFace*& face) {
        Loops loops(m_context, 3);
        loops.Add(Square(0.2, 0.8));
        return Make(loops, false, kittest::UnitSquare(), face, failAllocation);
    };
    IwFace* face = nullptr;
    ASSERT_EQ(run(0, face), IW_SUCCESS);
    // The run without a failure measures how many allocations a complete make takes, which sets
    // the range of the loop below.
    const unsigned total = sx::test::AllocationFailure::Count();
    // The brep must be empty again, because the checks below count its faces.
    ASSERT_EQ(m_brep->DeleteFace(face), IW_SUCCESS);
    unsigned refused = 0;
    // Steps of 97 through the drops, never past the start of the last 80.
    for (unsigned n = 1; n <= total; n += n + 80 >= total ? 1 : std::min(97u, total - 80 - n)) {
        // With a total of 300, n takes the values 1, 98, 195 and 220, then each number up to 300:
        // the last long step is cut to 25 so that it lands on 300 - 80.
        SCOPED_TRACE(n);
        // A failure the kit can work round still makes the face; any other is refused whole.
        const long status = run(n, face);
        // Disarmed before the checks, so that a failure not yet reached cannot strike the
        // allocations of GetFaces or DeleteFace.
        sx::test::AllocationFailure::Disarm();
        IwTA<IwFace*> faces;
        ASSERT_EQ(m_brep->GetFaces(faces), IW_SUCCESS);
        if (status == IW_SUCCESS) {
            EXPECT_EQ(faces.GetSize(), 1u);
            // The made face is removed so that the next run starts from an empty brep.
            EXPECT_EQ(m_brep->DeleteFace(face), IW_SUCCESS);
            continue;
        }
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY);
        EXPECT_EQ(faces.GetSize(), 0u);
        ++refused;
    }
    // Guards against a loop in which nearly every failure was worked round or never reached, which
    // would leave the refusal checks almost unused.
    EXPECT_GT(refused, 40u);
}

TEST_F(FaceMaker, PointsAreClassifiedAgainstTheFace) {
    Loops loops(m_context, 3);
    loops.Add(Square(0.2, 0.8));
    // The inner square is given clockwise, so it cuts a hole and its middle (0.5, 0.5) counts as
    // outside.
    loops.Add({IwVector3d(0.4, 0.4, 0), IwVector3d(0.4, 0.6, 0), IwVector3d(0.6, 0.6, 0),
               IwVector3d(0.6, 0.4, 0)});
    IwFace* face = nullptr;
    ASSERT_EQ(Make(loops, false, kittest::UnitSquare(), face), IW_SUCCESS);
    struct Case {
        IwVector3d point;
        long expected;
    };
    // The tolerance is 1e-6: heights of 1e-8 and 1e-7 still count as on the surface, while 0.1 is
    // outside although its foot lies in the face. The corner (0.8, 0.8) is also on two edges, and
    // the vertex takes precedence. The border of the hole is classified like the outer one.
    const Case cases[] = {
        {IwVector3d(0.3, 0.3, 0), IW_PC_FREE},       {IwVector3d(0.3, 0.7, 1e-8), IW_PC_FREE},
        {IwVector3d(0.1, 0.5, 0), IW_PC_OUTSIDE},    {IwVector3d(0.5, 0.5, 0), IW_PC_OUTSIDE},
        {IwVector3d(0.3, 0.3, 0.1), IW_PC_OUTSIDE},  {IwVector3d(0.5, 0.2, 0), IW_PC_ON_EDGE},
        {IwVector3d(0.5, 0.4, 1e-7), IW_PC_ON_EDGE}, {IwVector3d(0.8, 0.8, 0), IW_PC_ON_VERTEX},
        {IwVector3d(0.6, 0.4, 0), IW_PC_ON_VERTEX},
    };
    for (const Case& c : cases) {
        long code = 0;
        ASSERT_EQ(face->Point3DClassify(c.point, 1e-6, 0, code), IW_SUCCESS);
        EXPECT_EQ(code, c.expected) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

} // namespace
