// Faces turned into polygons: covering each face inside its loops within the drivers' bounds,
// meeting neighbouring faces along shared edges, facing the face's way, and stopping on the
// output's failure.

#include "face_fixture.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwPolygonOutputCallback.h"
#include "IwTess.h"
#include "IwVertex.h"
#include "face_of_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Triangle {
    std::array<IwVector3d, 3> points;
    std::array<IwVector3d, 3> normals;
    std::array<IwVector2d, 3> uvs;
    const IwFace* face;

    double Area() const { return 0.5 * Normal().Length(); }
    // The area vector: its direction is the one the corners' order turns round.
    IwVector3d Normal() const { return (points[1] - points[0]).Cross(points[2] - points[0]); }
};

// Keeps every polygon; answers stopStatus to the polygon numbered stopAt (from 1).
class Collector : public IwPolygonOutputCallback {
public:
    long OutputPolygon(const IwFace& face, const IwTA<IwVector3d>& points,
                       const IwTA<IwVector3d>& normals, const IwTA<IwVector2d>& uvs) override {
        EXPECT_EQ(points.GetSize(), 3u);
        EXPECT_EQ(normals.GetSize(), 3u);
        EXPECT_EQ(uvs.GetSize(), 3u);
        triangles.push_back({{points[0], points[1], points[2]},
                             {normals[0], normals[1], normals[2]},
                             {uvs[0], uvs[1], uvs[2]},
                             &face});
        return triangles.size() == stopAt ? stopStatus : IW_SUCCESS;
    }

    double Area() const {
        double area = 0.0;
        for (const Triangle& triangle : triangles)
            area += triangle.Area();
        return area;
    }

    std::vector<Triangle> triangles;
    std::size_t stopAt = 0;
    long stopStatus = IW_SUCCESS;
};

// The arc (r cos a, r sin a, z) whose angle a runs from `from` to `to` as t² over [0, 1]: an
// edge that does not run at the pace of a straight trim curve between its ends.
class SquaredPaceArc : public IwCurve {
public:
    SquaredPaceArc(double r, double z, double from, double to)
        : m_r(r), m_z(z), m_from(from), m_to(to) {}

    long Evaluate(double t, unsigned long derivatives, int, IwVector3d* out) const override {
        if (derivatives > 2)
            return IW_ERR_GENERAL;
        const double angle = m_from + (m_to - m_from) * t * t;
        const double pace = 2 * (m_to - m_from) * t;
        out[0] = kittest::TurnedCosSin(angle, 0) * m_r + IwVector3d(0, 0, m_z);
        if (derivatives >= 1)
            out[1] = kittest::TurnedCosSin(angle, 1) * (m_r * pace);
        if (derivatives >= 2)
            out[2] = kittest::TurnedCosSin(angle, 2) * (m_r * pace * pace) +
                     kittest::TurnedCosSin(angle, 1) * (m_r * 2 * (m_to - m_from));
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override { return {0.0, 1.0}; }
    unsigned long GetDegree() const override { return 2; }
    long Copy(const IwContext& context, IwCurve*& copy) const override {
        copy = new (context) SquaredPaceArc(*this);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }

private:
    double m_r, m_z, m_from, m_to;
};

struct Bounds {
    double chord;
    double angle;
    double length;
};

class TessTest : public FaceOnSurfaceTest {
protected:
    // Tessellates every face of the B-rep into collector; the first failing status, and the
    // tessellator's reason for it in failure when given.
    long TessellateAll(const Bounds& bounds, Collector& collector, std::string* failure = nullptr) {
        IwTess tess(m_context,
                    IwCurveTessDriver(0, bounds.chord, bounds.angle, bounds.length, 0.00001, 0),
                    IwSurfaceTessDriver(bounds.chord, bounds.angle, bounds.length, 0.0, 0.001, 0));
        const auto failed = [&](long status) {
            if (failure && tess.GetFailureReason())
                *failure = tess.GetFailureReason();
            return status;
        };
        if (const long status = tess.Phase1SetupBrep(m_brep); status != IW_SUCCESS)
            return failed(status);
        IwTA<IwFace*> faces;
        m_brep->GetFaces(faces);
        for (unsigned long f = 0; f < faces.GetSize(); ++f) {
            if (const long status = tess.Phase2CreateFacePolygons(faces[f]); status != IW_SUCCESS)
                return failed(status);
            if (const long status = tess.OutputFacePolygons(faces[f], collector);
                status != IW_SUCCESS)
                return status;
            if (const long status = tess.Phase3DeleteFacePolygons(faces[f]); status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // Gives the use a straight trim curve from `from` to `to` in its direction.
    void Straighten(IwEdgeuse& use, IwVector3d from, IwVector3d to) {
        if (use.GetOrientation() == IW_OT_OPPOSITE)
            std::swap(from, to);
        IwTA<IwVector3d> poles;
        poles.Add(from);
        poles.Add(to);
        IwTA<double> knots;
        knots.Add(0.0);
        knots.Add(1.0);
        IwTA<unsigned long> multiplicities;
        multiplicities.Add(2);
        multiplicities.Add(2);
        IwBSplineCurve* line = nullptr;
        ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 2, 1, poles, knots, multiplicities,
                                                  nullptr, line),
                  IW_SUCCESS);
        ASSERT_EQ(use.SetUVTrimCurve(line), IW_SUCCESS);
    }

    // The plane z = 0 over the square [low, high]^2 of its parameters, (u, v) lying at (u, v, 0).
    IwSurface* Plane(double low, double high) {
        return new (m_context) kittest::FunctionSurface(
            IwExtent2d(IwVector2d(low, low), IwVector2d(high, high)),
            [](double u, double v, unsigned long i, unsigned long j, bool) {
                if (i + j == 0)
                    return IwVector3d(u, v, 0);
                return i + j == 1 ? IwVector3d(i, j, 0) : IwVector3d();
            });
    }

    IwCurve* Line(const IwVector3d& from, const IwVector3d& to) {
        return new (m_context) IwLine(from, to - from, IwExtent1d(0, 1), 1.0, 3);
    }

    IwCurve* Circle(const IwVector3d& centre, double radius, bool clockwise) {
        return new (m_context)
            IwEllipse(centre, IwVector3d(1, 0, 0), IwVector3d(0, clockwise ? -1 : 1, 0),
                      IwExtent1d(0, 2 * std::numbers::pi), radius, radius, 3);
    }

    // The square [low, high]² of the plane z = 0 as a loop of lines, counterclockwise or not.
    std::vector<IwCurve*> Square(double low, double high, bool clockwise) {
        std::vector<IwVector3d> corners = {IwVector3d(low, low, 0), IwVector3d(high, low, 0),
                                           IwVector3d(high, high, 0), IwVector3d(low, high, 0)};
        if (clockwise)
            std::reverse(corners.begin(), corners.end());
        std::vector<IwCurve*> lines;
        for (std::size_t i = 0; i < corners.size(); ++i)
            lines.push_back(Line(corners[i], corners[(i + 1) % corners.size()]));
        return lines;
    }

    // A face of the unit square bounded by loops of model curves; orientation 2 turns it over.
    IwFace* PlaneFace(const std::vector<std::vector<IwCurve*>>& loops,
                      IwOrTy orientation = IW_OT_SAME) {
        IwTA<unsigned long> sizes;
        IwTA<IwCurve*> curves;
        IwTA<IwOrTy> orientations;
        for (const auto& loop : loops) {
            sizes.Add(loop.size());
            for (IwCurve* curve : loop) {
                curves.Add(curve);
                orientations.Add(IW_OT_SAME);
            }
        }
        IwSurface* plane = new (m_context) kittest::FunctionSurface(kittest::UnitSquare());
        IwFace* face = nullptr;
        EXPECT_EQ(m_brep->MakeFaceWithCurves(m_brep->GetInfiniteRegion(), sizes, &curves, nullptr,
                                             orientations, IwTA<IwVector3d>(), plane,
                                             plane->GetNaturalUVDomain(), orientation, face),
                  IW_SUCCESS);
        return face;
    }
};

TEST_F(TessTest, PolygonsCoverFacesInsideTheirLoopsWithinTheChordHeight) {
    struct Case {
        const char* name;
        double exact;
        // How far below the exact area polygons inscribed within the chord height may stay,
        // per unit of chord height.
        double deficitPerChord;
    };
    const double chord = 0.002;
    const std::vector<Case> cases = {
        {"square", 1.0, 0.0},
        {"square with a square hole", 0.36 - 0.04, 0.0},
        // The hole's polygon lies inside its circle: the ring comes out larger.
        {"square with a round hole", 1.0 - std::numbers::pi * 0.09, -2 * std::numbers::pi * 0.3},
        {"cylinder band", 2 * std::numbers::pi * 2 * 3, 2 * std::numbers::pi * 3},
        {"cone up to its apex", std::numbers::pi * std::sqrt(2.0),
         2 * std::numbers::pi * std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete m_brep;
        m_brep = new (m_context) IwBrep(1e-6);
        const std::string name = c.name;
        if (name == "square")
            ASSERT_NE(PlaneFace({Square(0, 1, false)}), nullptr);
        else if (name == "square with a square hole")
            ASSERT_NE(PlaneFace({Square(0.2, 0.8, false), Square(0.4, 0.6, true)}), nullptr);
        else if (name == "square with a round hole")
            ASSERT_NE(
                PlaneFace({Square(0, 1, false), {Circle(IwVector3d(0.5, 0.5, 0), 0.3, true)}}),
                nullptr);
        else if (name == "cylinder band")
            ASSERT_NE(FaceOver(kittest::Cylinder(2, 3)), nullptr);
        else
            ASSERT_NE(FaceOver(kittest::Cone()), nullptr);
        Collector collector;
        ASSERT_EQ(TessellateAll({chord, 0, 0}, collector), IW_SUCCESS);
        const double deficit = c.exact - collector.Area();
        if (c.deficitPerChord >= 0) {
            EXPECT_GE(deficit, -1e-9);
            EXPECT_LE(deficit, c.deficitPerChord * chord + 1e-9);
        } else {
            EXPECT_LE(deficit, 1e-9);
            EXPECT_GE(deficit, c.deficitPerChord * chord - 1e-9);
        }
        for (const Triangle& triangle : collector.triangles)
            for (const IwVector3d& normal : triangle.normals)
                EXPECT_GT(normal.Dot(triangle.Normal()), 0.0);
    }
}

TEST_F(TessTest, EveryTriangleKeepsToTheSurfaceDriversBounds) {
    struct Case {
        const char* name;
        Bounds bounds;
    };
    const std::vector<Case> cases = {
        {"chord height", {0.01, 0, 0}},
        {"normal angle", {0, 10, 0}},
        {"side length", {0, 0, 0.4}},
        {"all three", {0.05, 20, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete m_brep;
        m_brep = new (m_context) IwBrep(1e-6);
        const kittest::FunctionSurface cylinder = kittest::Cylinder(2, 3);
        ASSERT_NE(FaceOver(cylinder), nullptr);
        Collector collector;
        ASSERT_EQ(TessellateAll(c.bounds, collector), IW_SUCCESS);
        ASSERT_FALSE(collector.triangles.empty());
        const double cosine = std::cos(c.bounds.angle * std::numbers::pi / 180) - 1e-12;
        for (const Triangle& t : collector.triangles) {
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3;
                if (c.bounds.length > 0) {
                    EXPECT_LE(t.points[i].DistanceBetween(t.points[j]), c.bounds.length + 1e-12);
                }
                if (c.bounds.angle > 0) {
                    EXPECT_GE(t.normals[i].Dot(t.normals[j]), cosine);
                }
            }
            if (c.bounds.chord > 0) {
                IwVector3d onSurface;
                cylinder.EvaluatePoint((t.uvs[0] + t.uvs[1] + t.uvs[2]) * (1.0 / 3), onSurface);
                const IwVector3d flat = (t.points[0] + t.points[1] + t.points[2]) * (1.0 / 3);
                EXPECT_LE(onSurface.DistanceBetween(flat), c.bounds.chord + 1e-12);
            }
        }
    }
}

TEST_F(TessTest, TrianglesOfARefinedFaceMeetSideToSide) {
    // Refinement splits and flips sides shared by two triangles: each must see the other across
    // them, or a split leaves a corner in the middle of its neighbour's side.
    const std::vector<Bounds> cases = {{0.01, 0, 0}, {0, 10, 0}, {0.05, 20, 0.7}};
    for (const Bounds& bounds : cases) {
        SCOPED_TRACE(testing::Message()
                     << bounds.chord << " " << bounds.angle << " " << bounds.length);
        delete m_brep;
        m_brep = new (m_context) IwBrep(1e-6);
        const kittest::FunctionSurface cylinder = kittest::Cylinder(2, 3);
        ASSERT_NE(FaceOver(cylinder), nullptr);
        Collector collector;
        ASSERT_EQ(TessellateAll(bounds, collector), IW_SUCCESS);
        ASSERT_GT(collector.triangles.size(), 8u);
        const IwExtent2d domain = cylinder.GetNaturalUVDomain();
        const auto onBorder = [&](const IwVector2d& uv) {
            const double slack = 1e-9;
            return std::abs(uv.x - domain.GetMin().x) < slack ||
                   std::abs(uv.x - domain.GetMax().x) < slack ||
                   std::abs(uv.y - domain.GetMin().y) < slack ||
                   std::abs(uv.y - domain.GetMax().y) < slack;
        };
        using Side = std::pair<std::pair<double, double>, std::pair<double, double>>;
        std::map<Side, int> sides;
        std::vector<IwVector2d> corners;
        for (const Triangle& t : collector.triangles)
            for (int i = 0; i < 3; ++i) {
                const IwVector2d& a = t.uvs[i];
                const IwVector2d& b = t.uvs[(i + 1) % 3];
                ++sides[{{a.x, a.y}, {b.x, b.y}}];
                corners.push_back(a);
            }
        for (const auto& [side, count] : sides) {
            EXPECT_EQ(count, 1) << "a side made twice the same way";
            const IwVector2d a(side.first.first, side.first.second);
            const IwVector2d b(side.second.first, side.second.second);
            if (!sides.count({side.second, side.first})) {
                EXPECT_TRUE(onBorder(a) && onBorder(b)) << "an inner side with one triangle";
            }
            for (const IwVector2d& c : corners) {
                const double along = (c - a).Dot(b - a) / (b - a).Dot(b - a);
                const IwVector2d foot = a + (b - a) * along;
                EXPECT_FALSE(along > 1e-9 && along < 1 - 1e-9 && c.DistanceBetween(foot) < 1e-12)
                    << "a corner inside a side";
            }
        }
    }
}

TEST_F(TessTest, NeighbouringFacesShareTheirCornersAlongSharedEdges) {
    // The cylinder band cut along u = pi: two faces meeting along the cut and along the seam.
    IwFace* band = FaceOver(kittest::Cylinder(2, 3), true);
    ASSERT_NE(band, nullptr);
    IwBSplineCurve* cut = nullptr;
    ASSERT_EQ(band->GetSurface()->CreateIsoParametricCurve(m_context, IW_SP_U, std::numbers::pi,
                                                           1e-8, cut),
              IW_SUCCESS);
    IwTA<IwCurve*> curves;
    curves.Add(cut);
    IwTA<IwFace*> newFaces;
    IwTA<IwEdge*> newEdges;
    ASSERT_EQ(m_brep->MergeCurvesOnSurface(band->GetSurface(), 1e-6, curves, newFaces, newEdges, 0),
              IW_SUCCESS);
    delete cut;
    IwTA<IwFace*> faces;
    m_brep->GetFaces(faces);
    ASSERT_EQ(faces.GetSize(), 2u);

    Collector collector;
    ASSERT_EQ(TessellateAll({0.01, 15, 0}, collector), IW_SUCCESS);
    // Every triangle side is met by a side of another triangle running the other way, except
    // along the band's free rims: a corner of one face lying inside a side of the other would
    // leave a side unmatched.
    using Key = std::array<double, 6>;
    std::map<Key, int> sides;
    const auto key = [](const IwVector3d& a, const IwVector3d& b) {
        return Key{a.x, a.y, a.z, b.x, b.y, b.z};
    };
    for (const Triangle& t : collector.triangles)
        for (int i = 0; i < 3; ++i)
            ++sides[key(t.points[i], t.points[(i + 1) % 3])];
    std::map<const IwFace*, int> acrossFaces;
    for (const Triangle& t : collector.triangles)
        for (int i = 0; i < 3; ++i) {
            const IwVector3d& a = t.points[i];
            const IwVector3d& b = t.points[(i + 1) % 3];
            const bool onRim = (a.z == 0 && b.z == 0) || (a.z == 3 && b.z == 3);
            EXPECT_EQ(sides[key(b, a)], onRim ? 0 : 1) << a.x << " " << a.y << " " << a.z;
        }
    // Both faces were turned into polygons.
    for (const Triangle& t : collector.triangles)
        ++acrossFaces[t.face];
    EXPECT_EQ(acrossFaces.size(), 2u);
}

TEST_F(TessTest, CornersAlongAnEdgeLieWhereItsTrimCurvePassesThem) {
    // A patch of the cylinder (2 cos u, 2 sin u, v) over u in [0.5, 2.5], v in [1, 2], whose
    // lower edge turns as t² while its trim curve runs straight and evenly from (0.5, 1) to
    // (2.5, 1), as a curve on a surface read from a file may. The edge's share of its interval
    // put its samples up to a radian beside their places in the plane.
    IwSurface* cylinder = new (m_context) kittest::FunctionSurface(kittest::Cylinder(2, 3));
    const auto point = [](double u, double v) {
        return IwVector3d(2 * std::cos(u), 2 * std::sin(u), v);
    };
    IwCurve* lower = new (m_context) SquaredPaceArc(2, 1, 0.5, 2.5);
    IwCurve* upper = new (m_context) IwEllipse(IwVector3d(0, 0, 2), IwVector3d(1, 0, 0),
                                               IwVector3d(0, 1, 0), IwExtent1d(0.5, 2.5), 2, 2, 3);
    IwFace* face = sx::test::FaceOfLoops(*m_brep, cylinder,
                                         {{{lower, true},
                                           {Line(point(2.5, 1), point(2.5, 2)), true},
                                           {upper, false},
                                           {Line(point(0.5, 2), point(0.5, 1)), true}}});
    ASSERT_NE(face, nullptr);
    IwTA<IwLoopuse*> loopuses;
    ASSERT_EQ(face->GetUpwardLoopuses(loopuses), IW_SUCCESS);
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
    IwEdgeuse* const* lowerUse =
        std::find_if(uses.GetData(), uses.GetData() + uses.GetSize(),
                     [lower](const IwEdgeuse* use) { return use->GetEdge()->GetCurve() == lower; });
    ASSERT_NE(lowerUse, uses.GetData() + uses.GetSize());
    ASSERT_EQ((*lowerUse)->SetUVTrimCurve(new (m_context) IwLine(
                  IwVector3d(0.5, 1, 0), IwVector3d(2, 0, 0), IwExtent1d(0, 1), 1.0, 2)),
              IW_SUCCESS);

    Collector collector;
    ASSERT_EQ(TessellateAll({0.01, 0, 0}, collector), IW_SUCCESS);
    for (const Triangle& t : collector.triangles)
        for (int i = 0; i < 3; ++i) {
            IwVector3d onSurface;
            ASSERT_EQ(cylinder->EvaluatePoint(t.uvs[i], onSurface), IW_SUCCESS);
            EXPECT_LE(onSurface.DistanceBetween(t.points[i]), 1e-6)
                << t.uvs[i].x << " " << t.uvs[i].y;
        }
    // The patch's area is 2 x 2 x 1; the polygons lie within the chord height inside it.
    EXPECT_NEAR(collector.Area(), 4.0, 0.01 * 2 * 2);
}

TEST_F(TessTest, PolygonsFaceTheWayTheFaceFaces) {
    for (const IwOrTy orientation : {IW_OT_SAME, IW_OT_OPPOSITE}) {
        SCOPED_TRACE(orientation);
        delete m_brep;
        m_brep = new (m_context) IwBrep(1e-6);
        ASSERT_NE(PlaneFace({Square(0, 1, false)}, orientation), nullptr);
        Collector collector;
        ASSERT_EQ(TessellateAll({0.01, 0, 0.3}, collector), IW_SUCCESS);
        const double up = orientation == IW_OT_SAME ? 1.0 : -1.0;
        EXPECT_NEAR(collector.Area(), 1.0, 1e-12);
        for (const Triangle& t : collector.triangles) {
            EXPECT_GT(t.Normal().z * up, 0.0);
            for (const IwVector3d& normal : t.normals)
                EXPECT_NEAR(normal.z, up, 1e-12);
        }
    }
}

TEST_F(TessTest, EdgesCrossingJustBeforeACornerAreCutThere) {
    // A face of the plane z = 0 bounded by the side along x = 0 and a side that runs into the
    // corner (0, 1) almost along it, crossing it at (0, 0.6 + 0.3 x 0.02 / 0.022) and coming
    // back to the corner from x = -0.002, as trims exact only to a tolerance may. The loop then
    // wrapped a sliver beyond x = 0 and its polygons covered it.
    IwSurface* plane = Plane(-1, 2);
    const IwVector3d turn(0.02, 0.6, 0);
    const IwVector3d beyond(-0.002, 0.9, 0);
    IwCurve* slant = new (m_context) kittest::PiecewiseLinear(
        {{IwVector3d(1, 0, 0), turn}, {turn, beyond}, {beyond, IwVector3d(0, 1, 0)}});
    ASSERT_NE(sx::test::FaceOfLoops(*m_brep, plane,
                                    {{{Line(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)), true},
                                      {slant, true},
                                      {Line(IwVector3d(0, 1, 0), IwVector3d(0, 0, 0)), true}}}),
              nullptr);
    Collector collector;
    ASSERT_EQ(TessellateAll({0.01, 0, 0}, collector), IW_SUCCESS);
    for (const Triangle& t : collector.triangles)
        for (const IwVector3d& point : t.points)
            EXPECT_GE(point.x, -1e-12) << point.y;
    // The quadrilateral (0, 0), (1, 0), (0.02, 0.6), (0, y) up to the crossing at y.
    const double y = 0.6 + 0.3 * 0.02 / 0.022;
    EXPECT_NEAR(collector.Area(), 0.5 * (1.0 * 0.6 + 0.02 * y), 1e-9);
}

TEST_F(TessTest, AHoleOfTwoEdgesIsCutOnlyWhereItsEdgesCross) {
    // The square [0, 10]^2 of the plane z = 0 less a hole of radius 2 about (5, 5), drawn as two
    // half circles of 16 straight pieces each, running clockwise. The lower half comes back to
    // the joint at (3, 5) past the upper half's first piece, crossing it just above the joint:
    // there the two are cut. A loop of two edges has its other joint at the far ends of both:
    // looked for along the whole of each, the same crossing cut the hole down to a sliver at the
    // joint at (7, 5), and the hole was tessellated over.
    IwSurface* plane = Plane(-1, 11);
    const auto onCircle = [](double angle) {
        return IwVector3d(5 + 2 * std::cos(angle), 5 + 2 * std::sin(angle), 0);
    };
    // Straight pieces through the circle's points at angles from `from` to `to` in 16 steps.
    const auto half = [&](double from, double to) {
        std::vector<std::pair<IwVector3d, IwVector3d>> pieces;
        for (int k = 0; k < 16; ++k)
            pieces.emplace_back(onCircle(from + (to - from) * k / 16),
                                onCircle(from + (to - from) * (k + 1) / 16));
        return pieces;
    };
    const auto upper = half(std::numbers::pi, 0);
    auto lower = half(0, -std::numbers::pi);
    // The last piece runs up past the joint to (3, 5.25) and then down to it.
    const IwVector3d past(3, 5.25, 0);
    lower.back().second = past;
    lower.emplace_back(past, IwVector3d(3, 5, 0));
    std::vector<sx::test::LoopEdge> outer;
    for (IwCurve* side : Square(0, 10, false))
        outer.push_back({side, true});
    ASSERT_NE(sx::test::FaceOfLoops(*m_brep, plane,
                                    {outer,
                                     {{new (m_context) kittest::PiecewiseLinear(upper), true},
                                      {new (m_context) kittest::PiecewiseLinear(lower), true}}}),
              nullptr);
    Collector collector;
    ASSERT_EQ(TessellateAll({0.01, 0, 0}, collector), IW_SUCCESS);
    // The hole is the 32-gon of radius 2, but for the sliver beyond the crossing.
    const double hole = 64 * std::sin(std::numbers::pi / 16);
    EXPECT_NEAR(collector.Area(), 100 - hole, 0.01);
}

TEST_F(TessTest, AFailingOutputStopsTheFaceWithItsStatus) {
    ASSERT_NE(FaceOver(kittest::Cylinder(2, 3)), nullptr);
    Collector collector;
    collector.stopAt = 3;
    collector.stopStatus = 2004;
    EXPECT_EQ(TessellateAll({0.01, 0, 0}, collector), 2004);
    EXPECT_EQ(collector.triangles.size(), 3u);
}

TEST_F(TessTest, PhasesRefuseFacesTheyWereNotSetUpFor) {
    IwFace* face = FaceOver(kittest::UnitSquare());
    ASSERT_NE(face, nullptr);
    IwBrep* other = new (m_context) IwBrep(1e-6);
    IwSurface* otherSurface = new (m_context) kittest::FunctionSurface(kittest::UnitSquare());
    IwFace* otherFace = nullptr;
    ASSERT_EQ(
        other->CreateFaceFromSurface(otherSurface, otherSurface->GetNaturalUVDomain(), otherFace),
        IW_SUCCESS);
    IwTess tess(m_context, IwCurveTessDriver(0, 0.01, 0, 0, 0.00001, 0),
                IwSurfaceTessDriver(0.01, 0, 0, 0.0, 0.001, 0));
    Collector collector;
    EXPECT_EQ(tess.Phase2CreateFacePolygons(face), IW_ERR_GENERAL) << "before the set-up";
    EXPECT_EQ(tess.Phase1SetupBrep(nullptr), IW_ERR_GENERAL);
    ASSERT_EQ(tess.Phase1SetupBrep(m_brep), IW_SUCCESS);
    EXPECT_EQ(tess.Phase2CreateFacePolygons(otherFace), IW_ERR_GENERAL) << "another B-rep";
    EXPECT_STREQ(tess.GetFailureReason(), "the face is not one of the set-up B-rep's");
    EXPECT_EQ(tess.Phase2CreateFacePolygons(nullptr), IW_ERR_GENERAL);
    EXPECT_EQ(tess.OutputFacePolygons(face, collector), IW_ERR_GENERAL) << "no polygons yet";
    ASSERT_EQ(tess.Phase2CreateFacePolygons(face), IW_SUCCESS);
    EXPECT_EQ(tess.GetFailureReason(), nullptr);
    EXPECT_EQ(tess.Phase3DeleteFacePolygons(face), IW_SUCCESS);
    EXPECT_EQ(tess.Phase3DeleteFacePolygons(face), IW_ERR_GENERAL) << "already released";
    EXPECT_EQ(tess.OutputFacePolygons(face, collector), IW_ERR_GENERAL) << "released";
    EXPECT_TRUE(collector.triangles.empty());
    delete other;

    nmtlib::FailCall("IwCurve::Tessellate", 2, 1234);
    EXPECT_EQ(tess.Phase1SetupBrep(m_brep), 1234);
    EXPECT_STREQ(tess.GetFailureReason(), "an edge could not be sampled");
    EXPECT_EQ(tess.Phase2CreateFacePolygons(face), IW_ERR_GENERAL) << "set-up failed";
}

TEST_F(TessTest, LoopsRunningRoundAClosedSurfaceAreRefused) {
    // A band bounded by two circles only: its loops do not close in the parameter plane.
    IwSurface* cylinder = new (m_context) kittest::FunctionSurface(kittest::Cylinder(2, 3));
    const auto circle = [this](double z) {
        return new (m_context)
            IwEllipse(IwVector3d(0, 0, z), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                      IwExtent1d(0, 2 * std::numbers::pi), 2, 2, 3);
    };
    ASSERT_NE(
        sx::test::FaceOfLoops(*m_brep, cylinder, {{{circle(0.5), true}}, {{circle(2.5), false}}}),
        nullptr);
    Collector collector;
    std::string failure;
    EXPECT_EQ(TessellateAll({0.01, 0, 0}, collector, &failure), IW_ERR_GENERAL);
    EXPECT_EQ(failure, "its loops do not close in the parameter plane");
    EXPECT_TRUE(collector.triangles.empty());
}

TEST_F(TessTest, RunsOfALoopMayMeetAnywhereWithinTheirTolerantVertex) {
    // The unit square's first two edge uses meet at their corner in model space, but their trim
    // curves end 4e-4 short of it along the first edge, and a tenth of a micrometre apart, as a
    // tolerant edge whose curve stops off its vertex leaves them. The vertex's tolerance takes
    // the joint in; without it the loop does not close.
    IwFace* square = FaceOver(kittest::UnitSquare());
    ASSERT_NE(square, nullptr);
    IwTA<IwLoop*> loops;
    ASSERT_EQ(square->GetLoops(loops), IW_SUCCESS);
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(loops[0]->GetUpwardLoopuse()->GetEdgeuses(uses), IW_SUCCESS);
    ASSERT_GE(uses.GetSize(), 2u);
    // The ends of a use's trim curve in the use's direction.
    const auto ends = [](const IwEdgeuse& use) {
        const IwCurve& curve = *use.GetUVTrimCurvePointer();
        IwVector3d a;
        IwVector3d b;
        EXPECT_EQ(curve.EvaluatePoint(curve.GetNaturalInterval().GetMin(), a), IW_SUCCESS);
        EXPECT_EQ(curve.EvaluatePoint(curve.GetNaturalInterval().GetMax(), b), IW_SUCCESS);
        return use.GetOrientation() == IW_OT_OPPOSITE ? std::array{b, a} : std::array{a, b};
    };
    const std::array<IwVector3d, 2> first = ends(*uses[0]);
    const std::array<IwVector3d, 2> second = ends(*uses[1]);
    IwVector3d along = first[1] - first[0];
    along.Unitize();
    IwVector3d onward = second[1] - second[0];
    onward.Unitize();
    const IwVector3d stop = first[1] - along * 4e-4;
    Straighten(*uses[0], first[0], stop);
    Straighten(*uses[1], stop + onward * 1e-7, second[1]);

    Collector collector;
    std::string failure;
    EXPECT_EQ(TessellateAll({0.01, 0, 0}, collector, &failure), IW_ERR_GENERAL);
    EXPECT_EQ(failure, "its loops do not close in the parameter plane");

    ASSERT_EQ(uses[1]->GetStartVertex()->SetTolerance(5e-4), IW_SUCCESS);
    collector.triangles.clear();
    ASSERT_EQ(TessellateAll({0.01, 0, 0}, collector), IW_SUCCESS);
    EXPECT_NEAR(collector.Area(), 1.0, 1e-3);
}

TEST_F(TessTest, RunsOfAnEdgeEndingOffTheSurfaceStillMeet) {
    // The unit square of the plane z = 0 whose first edge rises to end 0.002 above the plane, at
    // the vertex it shares with the second: tolerant edges read from a file may end so. The trim
    // curves of the two uses there end a tenth of a micrometre apart in the plane, below the
    // vertex. The joint was held against the vertex above the plane, and the loop was taken not
    // to close.
    IwSurface* plane = new (m_context) kittest::FunctionSurface(kittest::UnitSquare());
    const IwVector3d raised(1, 0, 0.002);
    IwFace* face =
        sx::test::FaceOfLoops(*m_brep, plane,
                              {{{Line(IwVector3d(0, 0, 0), raised), true},
                                {Line(raised, IwVector3d(1, 1, 0)), true},
                                {Line(IwVector3d(1, 1, 0), IwVector3d(0, 1, 0)), true},
                                {Line(IwVector3d(0, 1, 0), IwVector3d(0, 0, 0)), true}}});
    ASSERT_NE(face, nullptr);
    IwTA<IwLoop*> loops;
    ASSERT_EQ(face->GetLoops(loops), IW_SUCCESS);
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(loops[0]->GetUpwardLoopuse()->GetEdgeuses(uses), IW_SUCCESS);
    ASSERT_EQ(uses.GetSize(), 4u);
    const IwVector3d corners[] = {IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0),
                                  IwVector3d(0, 1, 0)};
    for (unsigned long i = 0; i < 4; ++i)
        Straighten(*uses[i], corners[i] + IwVector3d(0, i == 1 ? 1e-7 : 0, 0),
                   corners[(i + 1) % 4]);
    Collector collector;
    std::string failure;
    ASSERT_EQ(TessellateAll({0.01, 0, 0}, collector, &failure), IW_SUCCESS) << failure;
    EXPECT_NEAR(collector.Area(), 1.0, 1e-3);
}

} // namespace
