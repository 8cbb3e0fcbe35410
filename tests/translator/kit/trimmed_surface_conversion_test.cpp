// Trimmed surfaces into one-face kit B-reps: the choice between trimming in parameter space and in
// model space, the shortcuts of a bounded plane and a rectangle of iso-lines, the second way after
// a failure of the first, faces across a seam and at a pole, and nothing left behind on failure.
#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kTrimmedSurface3dTolerance = 0.001;
constexpr double kUVTolerance = 1e-6;
// The attribute id under which a converted CvNlibColor is looked up.
constexpr unsigned long kTrimmedSurfaceColour = 100;

using UvCorners = std::vector<IwVector2d>;

// The closed polygon through corners as a composite of straights, in the plane z (parameter
// space when z is 0 and the corners are (u, v)).
CvNlibCurve* CompositePolygon(const UvCorners& corners, double z = 0.0) {
    // Returned as a raw pointer that the caller has to pass on or delete; the tests hand it to a
    // trim loop.
    auto* polygon = new CvNlibCompositeCurve;
    for (size_t i = 0; i < corners.size(); ++i) {
        const IwVector2d& a = corners[i];
        // The modulo closes the polygon: with four corners the last straight runs from corner 3
        // back to corner 0.
        const IwVector2d& b = corners[(i + 1) % corners.size()];
        EXPECT_EQ(polygon->AddCurve(new CvNlibStraight(a.x, a.y, z, b.x, b.y, z)), 1000);
    }
    return polygon;
}

// A rectangle counterclockwise from (u0, v0) to (u1, v1).
UvCorners Rectangle(double u0, double v0, double u1, double v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// The image of every use's UV trim curve on the face's surface keeps within tol of its edge.
void ExpectTrimCurvesOnEdges(const IwFace& face, double tol) {
    // An ASSERT that fails in here leaves this helper and not the test that called it, so the test
    // goes on to its next check.
    IwTA<IwLoop*> loops;
    face.GetLoops(loops);
    // Without this a face with no loops would pass, as the sampling below would have nothing to
    // look at.
    ASSERT_GT(loops.GetSize(), 0u);
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        loops[l]->GetUpwardLoopuse()->GetEdgeuses(uses);
        for (unsigned long i = 0; i < uses.GetSize(); ++i) {
            const IwCurve* uv = uses[i]->GetUVTrimCurvePointer();
            ASSERT_NE(uv, nullptr);
            const IwEdge* edge = uses[i]->GetEdge();
            const IwExtent1d interval = uv->GetNaturalInterval();
            // Both ends and three inner points, so a trim curve that meets its edge at the ends
            // but bulges away between them is caught.
            for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                IwVector3d at;
                ASSERT_EQ(uv->EvaluatePoint(interval.Evaluate(share), at), 1000);
                IwVector3d onSurface;
                // A UV trim curve is a space curve whose x and y are the surface's u and v.
                ASSERT_EQ(face.GetSurface()->EvaluatePoint(IwVector2d(at.x, at.y), onSurface),
                          1000);
                bool found = false;
                double t = 0.0;
                // Starts out huge, so that if no foot point is found and the value is left as it
                // is, the distance check fails as well.
                double distance = 1e30;
                // The search is held to the edge's own interval: a point that lies on the curve's
                // extension beyond the edge does not count as on the edge.
                ASSERT_EQ(edge->GetCurve()->DropPoint(edge->GetInterval(), onSurface, tol, found, t,
                                                      distance),
                          1000);
                EXPECT_TRUE(found) << "loop " << l << " use " << i << " at " << share;
                EXPECT_LT(distance, tol) << "loop " << l << " use " << i << " at " << share;
            }
        }
    }
}

// The model-space box of the face's surface over its natural domain, from a 5 x 5 grid.
IwExtent3d SurfaceBox(const IwSurface& surface) {
    // The box covers the surface and not the trimmed face, which is how the tests see whether the
    // surface itself was cut down. The grid includes the corners, so the box is exact for the flat
    // rectangles it is used on; a curved surface could bulge out between the samples.
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    IwExtent3d box;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            IwVector3d p;
            EXPECT_EQ(surface.EvaluatePoint(domain.Evaluate(i / 4.0, j / 4.0), p), 1000);
            box.AddPoint3d(p);
        }
    return box;
}

void ExpectBoxNear(const IwExtent3d& box, const IwVector3d& min, const IwVector3d& max,
                   double tol) {
    // The tolerance applies to the distance between whole corners, not to single coordinates.
    EXPECT_LT(box.GetMin().DistanceBetween(min), tol) << box.GetMin().x << " " << box.GetMin().y;
    EXPECT_LT(box.GetMax().DistanceBetween(max), tol) << box.GetMax().x << " " << box.GetMax().y;
}

class TrimmedSurfaceConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kTrimmedSurface3dTolerance);
        toKit.SetUVTolerance(kUVTolerance);
        // Last, so that calls recorded during the set-up cannot be mistaken for output of the
        // conversion.
        logger.calls.clear();
    }

    // S(u, v) = (u, v, 0) over [0, 1] x [0, 1], its parameters its NURBS form's.
    CvNlibSurface* UnitSquare() {
        // The control points are listed with v running fastest: (0,0), (0,1), (1,0), (1,1).
        // Swapping the middle two would exchange u and v and mirror every parameter-space loop in
        // the tests.
        return new CvNlibSURFACE(
            sx::test::BSplineRecord(workspace(), 1, 1, 2, 2,
                                    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}),
            workspace());
    }

    // An owning trimmed surface on base whose outer loop has the given curves (either null).
    static std::unique_ptr<CvNlibTrimmedSurface> Trimmed(CvNlibSurface* base, CvNlibCurve* model,
                                                         CvNlibCurve* uv) {
        // The base, the loop and its curves are handed over here, so a caller must not use one
        // base for two trimmed surfaces. Which of model and uv is null decides the ways open to
        // the conversion.
        auto trimmed = std::make_unique<CvNlibTrimmedSurface>(base, true);
        EXPECT_EQ(trimmed->AddOuterTrimLoop(new CvNlibTrimLoop(model, uv, 0, true), true), 1000);
        return trimmed;
    }

    // The single face of brep.
    static IwFace* OnlyFace(const IwBrep& brep) {
        // Gives null when the count is not one, so callers have to test the result. The face
        // belongs to the brep and is valid as long as that lives.
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), 1000);
        EXPECT_EQ(faces.GetSize(), 1u);
        return faces.GetSize() == 1 ? faces[0] : nullptr;
    }

    bool Logged(const std::string& line) const {
        return std::find(logger.calls.begin(), logger.calls.end(), line) != logger.calls.end();
    }
    bool LoggedStartingWith(const std::string& start) const {
        return std::any_of(logger.calls.begin(), logger.calls.end(),
                           [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    }

    // Records of NURBS surfaces come from this workspace. As a fixture member it outlives the
    // surfaces that the test bodies build on it, and logger has to precede toKit, which is
    // constructed with it.
    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(TrimmedSurfaceConversionTest, TheLoopsAndTheSurfaceChooseTheWay) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CvNlibTrimmedSurface>()> make;
        long status;
        // Lines that must be among the logged calls. Further lines are not looked at, so an empty
        // list demands nothing.
        std::vector<std::string> logged;
        // Not called when the expected status is a failure, which is why those cases can leave it
        // null.
        std::function<void(const IwFace&)> check;
    };
    const Case cases[] = {
        {"a plane with model-space loops alone is replaced by a plane bounded by their box",
         [&] {
             // The plane spans 20 x 20 while the loop covers 2 x 1, so an unreplaced plane would
             // miss the expected box by far.
             auto* plane = new CvNlibPlane;
             EXPECT_EQ(
                 plane->SetPlane(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, -10, 10, -10, 10),
                 1000);
             return Trimmed(plane, CompositePolygon(Rectangle(1, 1, 3, 2)), nullptr);
         },
         1000,
         {},
         [](const IwFace& face) {
             // The loop's box is widened by 0.001 on every side.
             ExpectBoxNear(SurfaceBox(*face.GetSurface()), {0.999, 0.999, 0}, {3.001, 2.001, 0},
                           1e-6);
         }},
        {"a single rectangle of iso-lines cuts the surface down",
         [&] {
             return Trimmed(UnitSquare(), nullptr, CompositePolygon(Rectangle(0.2, 0.3, 0.6, 0.7)));
         },
         1000,
         {"1 Outer loop was rectangle on iso curves, trimming back surface"},
         [](const IwFace& face) {
             // Here the surface ends exactly at the rectangle, without the widening of 0.001 that
             // the model-space cases show.
             ExpectBoxNear(SurfaceBox(*face.GetSurface()), {0.2, 0.3, 0}, {0.6, 0.7, 0}, 1e-9);
         }},
        {"a parameter-space loop crossing itself gives way to the model-space loop",
         [&] {
             // The straights (0.2, 0.2)-(0.8, 0.8) and (0.8, 0.2)-(0.2, 0.8) cross at (0.5, 0.5),
             // so the loop encloses no single region.
             const UvCorners bowTie = {{0.2, 0.2}, {0.8, 0.8}, {0.8, 0.2}, {0.2, 0.8}};
             return Trimmed(UnitSquare(), CompositePolygon(Rectangle(0.1, 0.1, 0.9, 0.9)),
                            CompositePolygon(bowTie));
         },
         1000,
         {"0 Trying model space trim"},
         [](const IwFace& face) {
             // The box is that of the model-space loop, 0.1 to 0.9, widened by 0.001. The bow tie
             // spans 0.2 to 0.8, so this also shows which of the two loops was used.
             ExpectBoxNear(SurfaceBox(*face.GetSurface()), {0.099, 0.099, 0}, {0.901, 0.901, 0},
                           1e-6);
         }},
        {"parameter-space loops on a surface that can neither correct them nor evaluate",
         [&] {
             return Trimmed(new CvNlibBlendSurface, nullptr,
                            CompositePolygon(Rectangle(0.2, 0.3, 0.6, 0.7)));
         },
         2313,
         {},
         nullptr},
        {"no loop and no natural outer loop",
         [&] { return std::make_unique<CvNlibTrimmedSurface>(UnitSquare(), true); },
         1005,
         {"0 Trying model space trim"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a line logged by an earlier case, such as the announcement of the model-space
        // trim, could satisfy this one.
        logger.calls.clear();
        const std::unique_ptr<CvNlibTrimmedSurface> trimmed = c.make();
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed.get(), out), c.status);
        // Takes ownership before the checks, so the brep is freed even when an ASSERT below leaves
        // the test.
        const std::unique_ptr<IwBrep> brep(out);
        for (const std::string& line : c.logged)
            EXPECT_TRUE(Logged(line)) << line;
        if (c.status != 1000) {
            // A failed conversion has to leave out null and no kit object alive. The count can be
            // compared with 0 because the brep of the previous case was destroyed at the end of
            // its turn.
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(context.GetObjectCount(), 0u);
            continue;
        }
        EXPECT_EQ(brep->ValidatePointers(), 1000);
        const IwFace* face = OnlyFace(*brep);
        ASSERT_NE(face, nullptr);
        c.check(*face);
        ExpectTrimCurvesOnEdges(*face, 10 * kTrimmedSurface3dTolerance);
    }
}

TEST_F(TrimmedSurfaceConversionTest, AFailedPreferredWayIsLoggedWithItsReason) {
    const UvCorners bowTie = {{0.2, 0.2}, {0.8, 0.8}, {0.8, 0.2}, {0.2, 0.8}};
    const std::unique_ptr<CvNlibTrimmedSurface> trimmed = Trimmed(
        UnitSquare(), CompositePolygon(Rectangle(0.1, 0.1, 0.9, 0.9)), CompositePolygon(bowTie));
    IwBrep* out = nullptr;
    ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed.get(), out), 1000);
    // Just the log matters in this test; deleting is enough to clean up.
    delete out;
    const auto failed =
        std::find_if(logger.calls.begin(), logger.calls.end(), [](const std::string& call) {
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // this tests a prefix; the rest of the line varies with the reason.
            return call.rfind("0 Parameter space trim failed", 0) == 0;
        });
    ASSERT_NE(failed, logger.calls.end());
    // The search begins at the failure line and not at the start of the log, which is what proves
    // the order of the two messages.
    const auto trying = std::find(failed, logger.calls.end(), "0 Trying model space trim");
    EXPECT_NE(trying, logger.calls.end()) << "the second way is announced after the failure";
}

TEST_F(TrimmedSurfaceConversionTest, TheFaceCarriesTheTrimmedSurfacesAttributes) {
    const std::unique_ptr<CvNlibTrimmedSurface> trimmed =
        Trimmed(UnitSquare(), nullptr, CompositePolygon(Rectangle(0.1, 0.1, 0.7, 0.5)));
    trimmed->AddAttribute(new CvNlibColor(10, 20, 30));
    IwBrep* out = nullptr;
    ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed.get(), out), 1000);
    const std::unique_ptr<IwBrep> brep(out);
    // The colour was added to the trimmed surface and is looked up on the B-rep as a whole.
    EXPECT_NE(brep->FindAttribute(kTrimmedSurfaceColour), nullptr);
}

// Closed and collapsing surfaces, as the NURBS forms of the object model's cylinder (radius 2,
// heights -1 to 1) and sphere (radius 2) about z.
TEST_F(TrimmedSurfaceConversionTest, FacesAlongASeamAndAtAPole) {
    CvCoordinateSystem axes;
    ASSERT_EQ(axes.SetSystem(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}), 1000);
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(axes, 2.0, 1.0, 1.0), 1000);
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(axes, 2.0), 1000);
    // The height of y at the band's start: 288 degrees is 72 short of a full turn, 72 degrees is
    // 0.4 pi, and 2 * sin(72) = 1.902, so the band starts at y = -1.902.
    const double seamSide = 2 * std::sin(0.4 * std::acos(-1.0));
    struct Case {
        const char* name;
        const CvNlibSurface* analytic;
        // The loop's straight pieces in parameter space, their ends as shares of the parameter
        // rectangle.
        std::vector<std::pair<IwVector2d, IwVector2d>> pieces;
        std::function<void(const IwExtent3d&)> checkEdgeBox;
    };
    // The shares 0.8 to 1.0 in u are 288 to 360 degrees if the parameter grows evenly with the
    // angle. The second loop has its corner at v = 1.0, where all values of u fall on one point of
    // the sphere.
    const Case cases[] = {
        {"a band of the cylinder from 288 degrees up to its seam",
         &cylinder,
         {{{0.8, 0.25}, {1.0, 0.25}},
          {{1.0, 0.25}, {1.0, 0.75}},
          {{1.0, 0.75}, {0.8, 0.75}},
          {{0.8, 0.75}, {0.8, 0.25}}},
         [&](const IwExtent3d& box) {
             // From y = -1.902 the band rises to y = 0 at the seam, where x reaches the radius 2.
             // The margin of 0.01 leaves room for a form whose parameter does not grow quite
             // evenly with the angle.
             EXPECT_NEAR(box.GetMin().y, -seamSide, 0.01);
             EXPECT_NEAR(box.GetMax().y, 0.0, 0.01);
             EXPECT_NEAR(box.GetMax().x, 2.0, 0.01);
         }},
        {"a triangle of the sphere with a corner at its pole",
         &sphere,
         {{{0.2, 0.5}, {0.4, 0.5}}, {{0.4, 0.5}, {0.3, 1.0}}, {{0.3, 1.0}, {0.2, 0.5}}},
         [](const IwExtent3d& box) {
             // Takes the larger reach in either direction, so the check does not depend on which
             // pole lies at v = 1.
             EXPECT_NEAR(std::max(-box.GetMin().z, box.GetMax().z), 2.0, 1e-3) << "the pole";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface* record = nullptr;
        ASSERT_EQ(c.analytic->MakeNurbs(workspace(), 1e-6, record), 1000);
        auto* nurbs = new CvNlibSURFACE(record, workspace());
        // The pieces are given as shares, so the loops do not depend on the parameter range that
        // the NURBS form happens to have.
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_EQ(nurbs->GetParameterRange(u0, u1, v0, v1), 1000);
        auto* loop = new CvNlibCompositeCurve;
        for (const auto& [a, b] : c.pieces)
            ASSERT_EQ(
                loop->AddCurve(new CvNlibStraight(u0 + a.x * (u1 - u0), v0 + a.y * (v1 - v0), 0,
                                                  u0 + b.x * (u1 - u0), v0 + b.y * (v1 - v0), 0)),
                1000);
        const std::unique_ptr<CvNlibTrimmedSurface> trimmed = Trimmed(nurbs, nullptr, loop);
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed.get(), out), 1000);
        const std::unique_ptr<IwBrep> brep(out);
        EXPECT_EQ(brep->ValidatePointers(), 1000);
        const IwFace* face = OnlyFace(*brep);
        ASSERT_NE(face, nullptr);
        ExpectTrimCurvesOnEdges(*face, 10 * kTrimmedSurface3dTolerance);
        IwTA<IwEdge*> edges;
        ASSERT_EQ(face->GetEdges(edges), 1000);
        // Built from the edges and not from the surface: it tells which part the face keeps,
        // whereas the surface may reach further. Each curve is measured over its edge's interval
        // alone for the same reason.
        IwExtent3d box;
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            IwExtent3d edgeBox;
            ASSERT_EQ(edges[i]->GetCurve()->CalculateBoundingBox(edges[i]->GetInterval(), edgeBox),
                      1000);
            box = box.Union(edgeBox);
        }
        c.checkEdgeBox(box);
    }
}

// The share (u, v) of the parameter rectangle of surface.
IwVector2d AtShare(const CvNlibSurface& surface, double u, double v) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    EXPECT_EQ(surface.GetParameterRange(u0, u1, v0, v1), 1000);
    // Shares are not clamped. On a closed direction 1.25 gives a point a quarter of the period
    // past the end, which the band test below relies on.
    return {u0 + u * (u1 - u0), v0 + v * (v1 - v0)};
}

// The parameter-space loop of straight pieces between shares of surface's parameter rectangle.
CvNlibCurve* ParameterPieces(const CvNlibSurface& surface,
                             const std::vector<std::pair<IwVector2d, IwVector2d>>& pieces) {
    // The pieces are added as given, with no check that one starts where the last ended; this lets
    // a caller describe a loop that jumps by a period.
    auto* loop = new CvNlibCompositeCurve;
    for (const auto& [a, b] : pieces) {
        const IwVector2d from = AtShare(surface, a.x, a.y);
        const IwVector2d to = AtShare(surface, b.x, b.y);
        EXPECT_EQ(loop->AddCurve(new CvNlibStraight(from.x, from.y, 0, to.x, to.y, 0)), 1000);
    }
    return loop;
}

// The middle of the box of the face's UV trim curves, on its surface.
IwVector3d MiddleOfTrimBox(const IwFace& face) {
    IwTA<IwEdgeuse*> uses;
    IwTA<IwLoop*> loops;
    EXPECT_EQ(face.GetLoops(loops), 1000);
    IwExtent3d box;
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        loops[l]->GetUpwardLoopuse()->GetEdgeuses(uses);
        for (unsigned long i = 0; i < uses.GetSize(); ++i) {
            const IwCurve* uv = uses[i]->GetUVTrimCurvePointer();
            IwExtent3d curveBox;
            // Uses without a UV curve, or whose box cannot be computed, are passed over and do not
            // widen the box.
            if (uv && uv->CalculateBoundingBox(uv->GetNaturalInterval(), curveBox) == 1000)
                box = box.Union(curveBox);
        }
    }
    // The middle lies inside the face when its trim is a rectangle in u and v, as for pieces of
    // the band; for a loop with a deep notch it could fall outside.
    const IwVector3d middle = (box.GetMin() + box.GetMax()) * 0.5;
    IwVector3d p;
    EXPECT_EQ(face.GetSurface()->EvaluatePoint(IwVector2d(middle.x, middle.y), p), 1000);
    return p;
}

// A band of the cylinder of radius 2 about z from 270 degrees across its seam (at 0 degrees) to
// 90 degrees, between the heights -0.6 and 0.6, given three ways: one parameter-space loop
// running past the parameter rectangle, the same loop in pieces that jump by a period where they
// meet the seam, and the model-space loop. Every way keeps the whole band: faces on the band's
// side of the cylinder that together reach both its ends. (A quarter of the NURBS form's
// parameter range is a quarter turn; v runs from the height -1.2 to 1.2.)
TEST_F(TrimmedSurfaceConversionTest, ABandAcrossTheSeamIsKeptWhole) {
    CvCoordinateSystem axes;
    ASSERT_EQ(axes.SetSystem(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}), 1000);
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(axes, 2.0, 1.0, 1.0), 1000);
    surface* record = nullptr;
    ASSERT_EQ(cylinder.MakeNurbs(workspace(), 1e-6, record), 1000);
    // Stays with the test; each case gets its own copy, since a trimmed surface built by Trimmed
    // owns its base.
    const CvNlibSURFACE nurbs(record, workspace());
    const auto modelBand = [] {
        auto* loop = new CvNlibCompositeCurve;
        CvNlibCircle arcs[2];
        // With the axes -y and +x a half turn starts at (0, -2), passes (2, 0) on the seam and
        // ends at (0, 2). The index puts the arcs at z = -0.6 and z = 0.6.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(arcs[i].SetCircle(point{0, 0, 1.2 * i - 0.6}, point{0, -1, 0}, point{1, 0, 0},
                                        2.0, 0.0, std::acos(-1.0)),
                      1000);
        // The arcs are locals and go in as copies, while the straights are new objects handed
        // over. The order closes the loop: lower arc, up at y = 2, upper arc reversed, down at y =
        // -2.
        EXPECT_EQ(loop->AddCopyOfCurve(&arcs[0]), 1000);
        EXPECT_EQ(loop->AddCurve(new CvNlibStraight(0, 2, -0.6, 0, 2, 0.6)), 1000);
        EXPECT_EQ(loop->AddReversedCopyOfCurve(&arcs[1]), 1000);
        EXPECT_EQ(loop->AddCurve(new CvNlibStraight(0, -2, 0.6, 0, -2, -0.6)), 1000);
        return loop;
    };
    struct Case {
        const char* name;
        std::function<CvNlibCurve*()> model;
        std::function<CvNlibCurve*()> uv;
    };
    const Case cases[] = {
        {"a parameter-space loop running past the seam", nullptr,
         [&] {
             // In u 0.75 to 1.25 is 270 to 450 degrees, that is across the seam to 90. In v 0.25
             // is -1.2 + 0.25 * 2.4 = -0.6, and 0.75 is 0.6.
             return ParameterPieces(nurbs, {{{0.75, 0.25}, {1.25, 0.25}},
                                            {{1.25, 0.25}, {1.25, 0.75}},
                                            {{1.25, 0.75}, {0.75, 0.75}},
                                            {{0.75, 0.75}, {0.75, 0.25}}});
         }},
        {"a parameter-space loop jumping by a period at the seam", nullptr,
         [&] {
             // The first piece ends at u = 1.0 and the second starts at u = 0.0, the same point of
             // the cylinder. The way back jumps once more, from 0.0 to 1.0 at v = 0.75.
             return ParameterPieces(nurbs, {{{0.75, 0.25}, {1.0, 0.25}},
                                            {{0.0, 0.25}, {0.25, 0.25}},
                                            {{0.25, 0.25}, {0.25, 0.75}},
                                            {{0.25, 0.75}, {0.0, 0.75}},
                                            {{1.0, 0.75}, {0.75, 0.75}},
                                            {{0.75, 0.75}, {0.75, 0.25}}});
         }},
        {"a model-space loop across the seam", modelBand, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvNlibSurface* base = nullptr;
        ASSERT_EQ(nurbs.MakeCopy(base), 1000);
        // An empty std::function is false and must not be called, so it is turned into a null
        // curve.
        const std::unique_ptr<CvNlibTrimmedSurface> trimmed =
            Trimmed(base, c.model ? c.model() : nullptr, c.uv ? c.uv() : nullptr);
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed.get(), out), 1000);
        const std::unique_ptr<IwBrep> brep(out);
        EXPECT_EQ(brep->ValidatePointers(), 1000);
        IwTA<IwFace*> faces;
        // The number of faces is left open, as the band may be kept in one piece or split at the
        // seam; the checks below apply to the faces one by one and then to all together.
        ASSERT_EQ(brep->GetFaces(faces), 1000);
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, kTrimmedSurface3dTolerance), 1000);
        IwExtent3d box;
        for (unsigned long f = 0; f < faces.GetSize(); ++f) {
            ExpectTrimCurvesOnEdges(*faces[f], 10 * kTrimmedSurface3dTolerance);
            // Tells the band from its complement: a face over the whole band has its middle near
            // (2, 0), a quarter on one side of the seam has x = 1.41, while faces on the far side
            // of the cylinder would have a negative x.
            EXPECT_GT(MiddleOfTrimBox(*faces[f]).x, 0.5) << "face " << f << " off the band";
            IwTA<IwEdge*> edges;
            ASSERT_EQ(faces[f]->GetEdges(edges), 1000);
            for (unsigned long i = 0; i < edges.GetSize(); ++i) {
                IwExtent3d edgeBox;
                ASSERT_EQ(
                    edges[i]->GetCurve()->CalculateBoundingBox(edges[i]->GetInterval(), edgeBox),
                    1000);
                box = box.Union(edgeBox);
            }
        }
        // The ends of the band lie at (0, -2) and (0, 2) and the arcs reach x = 2 between them, so
        // a lost part would pull in a side of this box.
        ExpectBoxNear(box, {0, -2, -0.6}, {2, 2, 0.6}, 1e-3);
    }
}

TEST_F(TrimmedSurfaceConversionTest, AnNSidedSurfaceTrimmedByItsBoundaryIsTakenWhole) {
    // The boundary of the octant x y z > 0 of the sphere of radius 2: three quarter circles.
    const point axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CvNlibNSidedSurface nsided;
    auto* boundary = new CvNlibCompositeCurve;
    for (int i = 0; i < 3; ++i) {
        CvNlibCircle side;
        ASSERT_EQ(
            side.SetCircle(point{0, 0, 0}, axes[i], axes[(i + 1) % 3], 2.0, 0, std::acos(-1.0) / 2),
            1000);
        ASSERT_EQ(nsided.AddSide(&side, nullptr, nullptr), 1000);
        // The circle is gone at the end of each turn, so the composite is given a copy.
        ASSERT_EQ(boundary->AddCopyOfCurve(&side), 1000);
    }
    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(nsided.MakeCopy(copy), 1000);
    auto natural = std::make_unique<CvNlibTrimmedSurface>(copy, true);
    ASSERT_EQ(natural->NaturalOuterTrimLoop(), 1000);
    // A second copy, since the first now belongs to natural and the two trimmed surfaces must not
    // share a base.
    ASSERT_EQ(nsided.MakeCopy(copy), 1000);
    const std::unique_ptr<CvNlibTrimmedSurface> alongBoundary = Trimmed(copy, boundary, nullptr);
    for (const CvNlibTrimmedSurface* trimmed : {natural.get(), alongBoundary.get()}) {
        SCOPED_TRACE(trimmed == natural.get() ? "natural outer loop" : "loop along the boundary");
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertTrimmedSurface(trimmed, out), 1000);
        const std::unique_ptr<IwBrep> brep(out);
        IwTA<IwFace*> faces;
        ASSERT_EQ(brep->GetFaces(faces), 1000);
        // Both loops must give the faces of the untrimmed surface, one corner blend for each of
        // the three sides, and not a single trimmed face.
        EXPECT_EQ(faces.GetSize(), 3u) << "the corner blends of the whole surface";
    }
}

TEST_F(TrimmedSurfaceConversionTest, FailuresLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CvNlibTrimmedSurface>()> make;
    };
    // Triangles, because a single rectangle of iso-lines would take the shortcut and bypass part
    // of the trimming in parameter space.
    const Case cases[] = {
        {"parameter space",
         [&] {
             return Trimmed(UnitSquare(), nullptr,
                            CompositePolygon({{0.1, 0.1}, {0.7, 0.2}, {0.3, 0.6}}));
         }},
        {"model space",
         [&] {
             return Trimmed(UnitSquare(), CompositePolygon({{0.1, 0.1}, {0.7, 0.2}, {0.3, 0.6}}),
                            nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* operation :
             {"IwBrep::ValidatePointers", "IwBrep::MakeFaceWithCurves", "IwFace::CreateTrimCurves",
              "IwCurve::Copy", "IwBSplineCurve::CreateLineSegment", "IwAObject::AddAttribute"}) {
            SCOPED_TRACE(operation);
            const std::unique_ptr<CvNlibTrimmedSurface> trimmed = c.make();
            // Gives the conversion an attribute to carry over, so that the AddAttribute entry of
            // the list comes into play.
            trimmed->AddAttribute(new CvNlibColor(10, 20, 30));
            // Clears what the previous operation may have left armed, so that one failure at a
            // time is in force.
            nmtlib::ClearFailures();
            nmtlib::FailCall(operation, 1, 1001);
            IwBrep* out = nullptr;
            const long status = toKit.ConvertTrimmedSurface(trimmed.get(), out);
            // Success is allowed here, as a failed step may be made good by another way or not be
            // reached at all. What must hold is that the status and the presence of a brep agree.
            EXPECT_EQ(status == 1000, out != nullptr) << status;
            delete out;
            // The trimmed surface is still alive at this point; the context counts the kit's
            // objects and not those of the object model.
            EXPECT_EQ(context.GetObjectCount(), 0u);
        }
        nmtlib::ClearFailures();
        // The paths' own objects run out of memory in turn; the kit's trimming inside them has
        // its own tests.
        const nmtlib::AllocationGate kitGate = nmtlib::SetAllocationGate(nullptr);
        unsigned failures = 0;
        // Has no upper bound. If a conversion makes 40 allocations, n = 1 to 40 fail one of them
        // in turn, and n = 41 does not fire, must succeed and ends the loop.
        for (unsigned n = 1;; ++n) {
            // Built before the failure is armed, so that its own allocations are not counted.
            const std::unique_ptr<CvNlibTrimmedSurface> trimmed = c.make();
            IwBrep* out = nullptr;
            sx::test::AllocationFailure::FailNth(n);
            const long status = toKit.ConvertTrimmedSurface(trimmed.get(), out);
            const bool fired = sx::test::AllocationFailure::Fired();
            // Fired is read first, and the switch goes off before the checks, whose messages may
            // allocate as well.
            sx::test::AllocationFailure::Disarm();
            EXPECT_EQ(status == 1000, out != nullptr) << n << " " << status;
            delete out;
            EXPECT_EQ(context.GetObjectCount(), 0u) << n;
            if (!fired) {
                EXPECT_EQ(status, 1000);
                break;
            }
            // Adds 1 for a failed conversion. An allocation failure may also be survived, so not
            // every n has to count.
            failures += status != 1000;
        }
        nmtlib::SetAllocationGate(kitGate);
        // Guards against an empty pass: at least one of the failed allocations must have reached
        // the caller as an error status.
        EXPECT_GT(failures, 0u);
    }
}

// End to end: the trimmed surfaces the IGES reader hands over.
TEST_F(TrimmedSurfaceConversionTest, EveryTrimmedSurfaceReadBecomesOneFace) {
    for (const char* file : {"iges_read_trimmed.igs", "iges_read_surfaces.igs"}) {
        SCOPED_TRACE(file);
        const std::string path = std::string(SX_FIXTURES_DIR) + "/" + file;
        CvStdVector<CvNlibPoint*> points;
        CvStdVector<CvNlibCurve*> curves;
        CvStdVector<CvNlibSurface*> surfaces;
        CvStdVector<CvNlibTrimmedSurface*> trimmed;
        double tolerance = 0.0;
        ASSERT_EQ(CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves,
                                 surfaces, trimmed, nullptr),
                  1000);
        // A converter of its own, because the tolerance comes from the file that was read and not
        // from the fixture.
        CvNlibObjectToTSLib reader(context, logger);
        reader.Set3DTolerance(tolerance);
        reader.SetUVTolerance(kUVTolerance);
        trimmed.IsOkay();
        // Ensures that the loop below really has something to convert.
        EXPECT_GT(trimmed.size(), 0u);
        for (const CvNlibTrimmedSurface* t : trimmed) {
            IwBrep* out = nullptr;
            // EXPECT and not ASSERT, so that one bad surface neither hides the others nor skips
            // the deletes at the end of the turn.
            EXPECT_EQ(reader.ConvertTrimmedSurface(t, out), 1000);
            const std::unique_ptr<IwBrep> brep(out);
            if (!brep)
                continue;
            EXPECT_EQ(brep->ValidatePointers(), 1000);
            const IwFace* face = OnlyFace(*brep);
            if (face)
                ExpectTrimCurvesOnEdges(*face, 10 * tolerance);
        }
        points.IsOkay();
        curves.IsOkay();
        surfaces.IsOkay();
        // The vectors hold raw pointers, and deleting what they point to is left to this test.
        for (CvNlibPoint* p : points)
            delete p;
        for (CvNlibCurve* c : curves)
            delete c;
        for (CvNlibSurface* s : surfaces)
            delete s;
        for (CvNlibTrimmedSurface* t : trimmed)
            delete t;
    }
    // The breps were destroyed one by one inside the loop, so after both files no kit object may
    // remain.
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

} // namespace
