#include "alloc_failure.h"
#include "iges_creator_fixture.h"
#include "shell_samples.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurveWrappers.h"

#include <memory>
#include <numbers>

namespace {

class IgesCreatorBrepsTest : public IgesCreatorTest {
protected:
    // A closed B-rep of the cube at x over store, its faces first to first + 5.
    static std::unique_ptr<CvNlibBrep> NewCube(CvNlibSolidComponents& store, unsigned first) {
        auto brep = std::make_unique<CvNlibBrep>(store);
        EXPECT_EQ(brep->Create(NewShell(store, FaceRange(first, 6)), true, false), 1000);
        return brep;
    }

    // Types of the entities from DE first on, in order.
    std::vector<int> TypesFrom(unsigned first) const {
        std::vector<int> types;
        for (auto* pair = file.BeginDirectory(); pair != file.EndDirectory(); ++pair)
            if (pair->first >= first)
                types.push_back(pair->second->entityType);
        return types;
    }

    unsigned Pointer(unsigned de, unsigned i) const {
        return static_cast<unsigned>(file.GetParameters(de).GetInteger(i));
    }
};

TEST_F(IgesCreatorBrepsTest, CubeIsWrittenAsListsFacesShellAndSolid) {
    CvNlibSolidComponents store;
    AddCube(store);
    const auto cube = NewCube(store, 0);
    ASSERT_EQ(creator.WriteBrep(cube.get()), 1000);

    std::vector<int> expected{502};
    expected.insert(expected.end(), 12, 110);
    expected.push_back(504);
    for (unsigned face = 0; face < 6; ++face)
        expected.insert(expected.end(), {116, 123, 190, 508, 510});
    expected.insert(expected.end(), {514, 186});
    EXPECT_EQ(TypesFrom(1), expected);

    const std::vector<std::pair<int, int>> entities = Entities();
    const unsigned solid = 2 * static_cast<unsigned>(entities.size()) - 1;
    const unsigned shell = solid - 2;
    EXPECT_EQ(Values(solid), (std::vector<double>{186, double(shell), 1, 0}));
    EXPECT_EQ(Entry(shell).formNumber, 1);
    EXPECT_EQ(Entry(shell).subordinateEntitySwitch, 1);
    EXPECT_EQ(Entry(1).formNumber, 1);
    EXPECT_EQ(Values(1).size(), 2u + 3 * 8);
    const unsigned edges = 2 * 14 - 1;
    EXPECT_EQ(Values(edges)[1], 12);
    // Each edge: curve, vertex list, start + 1, vertex list, end + 1.
    EXPECT_EQ(Values(edges)[3], 1);
    const CvNlibSolidEdge& first = store.GetEdge(0);
    EXPECT_EQ(Values(edges)[4], first.startVertex + 1);
    EXPECT_EQ(Values(edges)[6], first.endVertex + 1);

    // The first face: surface, one loop, first loop outer; its loop uses the edge list.
    const unsigned face = edges + 10;
    ASSERT_EQ(Entry(face).entityType, 510);
    EXPECT_EQ(Values(face), (std::vector<double>{510, double(face - 4), 1, 1, double(face - 2)}));
    const std::vector<double> loop = Values(face - 2);
    ASSERT_EQ(loop.size(), 2u + 4 * 5);
    EXPECT_EQ(loop[1], 4);
    const CvNlibSolidEdgeUse* use = (*store.GetLoop(0))[0];
    EXPECT_EQ(std::vector<double>(loop.begin() + 2, loop.begin() + 7),
              (std::vector<double>{0, double(edges), double(use->m_index + 1),
                                   use->m_forward ? 1.0 : 0.0, 0}));
}

TEST_F(IgesCreatorBrepsTest, BrepsOfOneStoreShareTheirListsAndFacesAreWrittenOnce) {
    CvNlibSolidComponents store;
    AddCube(store, 0);
    AddCube(store, 2);
    const auto left = NewCube(store, 0);
    const auto right = NewCube(store, 6);
    unsigned leftDE = 0;
    unsigned rightDE = 0;
    ASSERT_EQ(creator.WriteBrep(left.get(), 0, 0, leftDE), 1000);
    ASSERT_EQ(creator.WriteBrep(right.get(), 0, 0, rightDE), 1000);
    unsigned lists = 0;
    for (const auto& [type, form] : Entities())
        lists += type == 502 || type == 504 ? 1 : 0;
    EXPECT_EQ(lists, 2u);
    // The right cube's first loop refers to the one edge list.
    const unsigned rightFace = Pointer(Pointer(rightDE, 1), 2);
    EXPECT_EQ(Pointer(Pointer(rightFace, 4), 3),
              Pointer(Pointer(Pointer(Pointer(leftDE, 1), 2), 4), 3));

    // A shell naming one face twice, the second time reversed, writes the face once.
    CvNlibShell twice(store);
    ASSERT_EQ(twice.SetFaces(SensedFaces({{0, false}, {0, true}}), true, false), 1000);
    unsigned shellDE = 0;
    ASSERT_EQ(creator.WriteShell(&twice, 0, 0, shellDE), 1000);
    EXPECT_EQ(Entry(shellDE).formNumber, 2);
    const std::vector<double> shell = Values(shellDE);
    ASSERT_EQ(shell.size(), 6u);
    EXPECT_EQ(shell[1], 2);
    EXPECT_EQ(shell[2], shell[4]);
    EXPECT_EQ(shell[3], 1);
    EXPECT_EQ(shell[5], 1);
    // Reversed: the plane's normal is negated and the loop runs backwards with flipped uses.
    const unsigned face = static_cast<unsigned>(shell[2]);
    const unsigned plane = Pointer(face, 1);
    ASSERT_EQ(Entry(plane).entityType, 190);
    const point normal =
        static_cast<const CvNlibPlane*>(store.GetFace(0)->m_surface)->GetSystem().GetZAxis();
    EXPECT_NEAR(Values(Pointer(plane, 2))[3], -normal.z, 1e-12);
    const std::vector<double> loop = Values(Pointer(face, 4));
    const CvNlibSolidLoop& stored = *store.GetLoop(0);
    for (unsigned i = 0; i < 4; ++i) {
        const CvNlibSolidEdgeUse* use = stored[3 - i];
        EXPECT_EQ(loop[2 + 5 * i + 2], use->m_index + 1);
        EXPECT_EQ(loop[2 + 5 * i + 3], use->m_forward ? 0 : 1);
    }
}

TEST_F(IgesCreatorBrepsTest, VertexUsesAndRefusedBreps) {
    CvNlibSolidComponents store;
    AddCube(store);
    // A vertex use refers to the vertex list.
    unsigned loop = 0;
    ASSERT_EQ(store.AddLoop(loop), 1000);
    ASSERT_EQ(store.AddLoopEdge(loop, false, 3, true), 1000);
    CvStdVector<unsigned> loops;
    loops.push_back(0);
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    ASSERT_EQ(store.AddNewFace(PlaneThrough(CubeFaces()[0]), true, true, loops, 1e-6, face), 1000);
    CvNlibShell shell(store);
    ASSERT_EQ(shell.SetFaces(SensedFaces({{face, true}}), true, false), 1000);
    unsigned shellDE = 0;
    ASSERT_EQ(creator.WriteShell(&shell, 0, 0, shellDE), 1000);
    const unsigned faceDE = Pointer(shellDE, 2);
    EXPECT_EQ(Values(Pointer(faceDE, 5)), (std::vector<double>{508, 1, 1, 1, 4, 1, 0}));

    // Shells not marked with an outer one first: 1001 after the lists (already written here).
    CvNlibShellPairs pairs;
    pairs.push_back(CvStdPair<CvNlibShell*, bool>(NewShell(store, FaceRange(0, 6)), true));
    ASSERT_EQ(pairs.IsOkay(), 1000);
    CvNlibBrep unmarked(store);
    ASSERT_EQ(unmarked.Create(pairs, false), 1000);
    delete pairs[0].first;
    const unsigned before = static_cast<unsigned>(Entities().size());
    unsigned de = 0;
    EXPECT_EQ(creator.WriteBrep(&unmarked, 0, 0, de), 1001);
    EXPECT_EQ(Entities().size(), before);
    CvNlibBrep empty(store);
    EXPECT_EQ(creator.WriteBrep(&empty, 0, 0, de), 1001);
}

TEST_F(IgesCreatorBrepsTest, OpenAndNonManifoldBrepsBecomeLabelledSubfigures) {
    CvNlibSolidComponents store;
    AddCube(store);
    AddTwoTriangles(store, 5);
    CvNlibBrep open(store);
    ASSERT_EQ(open.AddOpenShell(NewShell(store, FaceRange(6, 1)), false), 1000);
    ASSERT_EQ(open.AddOpenShell(NewShell(store, FaceRange(7, 1)), false), 1000);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteBrep(&open, 0, 0, de), 1000);
    EXPECT_EQ(Entry(de).entityType, 408);
    const unsigned definition = Pointer(de, 1);
    EXPECT_EQ(Text(definition, 2), "CV Open Shells Brep");
    EXPECT_EQ(Values(definition)[1], 0);
    EXPECT_EQ(Values(definition)[3], 2);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(Entry(Pointer(definition, 4 + i)).formNumber, 2);

    // One member cube and a non-manifold shell of three faces.
    CvNlibShell fan(store);
    ASSERT_EQ(fan.SetFaces(FaceRange(0, 3), false, false), 1000);
    CvNlibShellPairs shells;
    shells.push_back(CvStdPair<CvNlibShell*, bool>(&fan, true));
    ASSERT_EQ(shells.IsOkay(), 1000);
    CvStdVector<CvNlibBrep*> members;
    const auto cube = NewCube(store, 0);
    members.push_back(cube.get());
    ASSERT_EQ(members.IsOkay(), 1000);
    CvNlibNMTBrep body(store);
    ASSERT_EQ(body.Create(members, shells), 1000);
    const unsigned first = 2 * static_cast<unsigned>(Entities().size()) + 1;
    ASSERT_EQ(creator.WriteNMTBrep(&body, 1, 2, de), 1000);
    const std::vector<int> types = TypesFrom(first);
    const std::vector<int> tail(types.end() - 8, types.end());
    EXPECT_EQ(tail, (std::vector<int>{186, 514, 514, 514, 308, 408, 308, 408}));
    EXPECT_EQ(Entry(de).subordinateEntitySwitch, 1);
    EXPECT_EQ(Entry(de).entityUseFlag, 2);
    const unsigned outer = Pointer(de, 1);
    EXPECT_EQ(Text(outer, 2), "CV NMT Brep");
    EXPECT_EQ(Values(outer)[1], 1);
    const unsigned shellInstance = Pointer(outer, 5);
    EXPECT_EQ(Text(Pointer(shellInstance, 1), 2), "CV NMT Shell");
    // The one-face shells refer to the faces the member cube wrote.
    const unsigned cubeShell = Pointer(Pointer(outer, 4), 1);
    EXPECT_EQ(Pointer(Pointer(Pointer(shellInstance, 1), 4), 2), Pointer(cubeShell, 2));
}

// A reader of the file knows no tolerance of an edge's own, only the file's resolution (the
// creator's tolerance, 0.001): a curve whose end lies off its vertex by more than that but within
// the edge's tolerance is written drawn onto the vertex, a straight that runs past it as a
// straight, an arc that stops short of it as a NURBS curve; a curve whose form runs on past a
// vertex that lies on it, however far, is written cut back there. A curve off by no more than the
// resolution, or by more than the edge's tolerance, is written as it is.
TEST_F(IgesCreatorBrepsTest, EdgeCurvesAreWrittenEndingOnTheirVertices) {
    CvNlibSolidComponents store;
    AddPolygonFace(store, {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0)});
    // Straights from (0, y) towards the vertex at (1, y), running past it by overrun.
    struct Case {
        double overrun;
        double tolerance;
        double writtenEnd;
    };
    const Case cases[] = {{0.005, 0.01, 1}, {0.0005, 0.01, 1.0005}, {0.02, 0.01, 1.02}};
    std::vector<unsigned> straights;
    for (const Case& k : cases) {
        const double y = 2.0 + static_cast<double>(straights.size());
        unsigned start = 0;
        unsigned end = 0;
        unsigned edge = 0;
        ASSERT_EQ(store.AddVertex(CvMakePoint(0, y, 0), start), 1000);
        ASSERT_EQ(store.AddVertex(CvMakePoint(1, y, 0), end), 1000);
        ASSERT_EQ(store.AddEdge(
                      start,
                      new CvNlibStraight(CvMakePoint(0, y, 0), CvMakePoint(1 + k.overrun, y, 0)),
                      true, end, k.tolerance, edge),
                  1000);
        straights.push_back(edge);
    }
    // Quarter circles of radius 1 about (0, 0, z) that stop 0.005 radians short of their end
    // vertex: the first as it is, the second a curve trimmed at its vertices whose base starts 0.05
    // radians before its start vertex, which a reader would see as the curve running on past it.
    struct Arc {
        double z;
        double before;
    };
    const Arc arcCases[] = {{5, 0}, {6, 0.05}};
    std::vector<unsigned> arcs;
    for (const Arc& k : arcCases) {
        CvNlibCircle circle;
        ASSERT_EQ(circle.SetCircle(CvMakePoint(0, 0, k.z), CvMakeVector(1, 0, 0),
                                   CvMakeVector(0, 1, 0), 1, -k.before,
                                   std::numbers::pi / 2 - 0.005),
                  1000);
        CvNlibCurve* arc = nullptr;
        if (k.before > 0) {
            auto* trimmed = new CvNlib3DTrimmedCurve;
            arc = trimmed;
            ASSERT_EQ(
                trimmed->SetBaseCurve(&circle, CvMakePoint(1, 0, k.z), CvMakePoint(0, 1, k.z)),
                1000);
        } else {
            ASSERT_EQ(circle.MakeCopy(arc), 1000);
        }
        unsigned start = 0;
        unsigned end = 0;
        unsigned edge = 0;
        ASSERT_EQ(store.AddVertex(CvMakePoint(1, 0, k.z), start), 1000);
        ASSERT_EQ(store.AddVertex(CvMakePoint(0, 1, k.z), end), 1000);
        ASSERT_EQ(store.AddEdge(start, arc, true, end, 0.01, edge), 1000);
        arcs.push_back(edge);
    }

    CvNlibShell shell(store);
    ASSERT_EQ(shell.SetFaces(SensedFaces({{0, true}}), true, false), 1000);
    unsigned shellDE = 0;
    ASSERT_EQ(creator.WriteShell(&shell, 0, 0, shellDE), 1000);
    const unsigned edgeList = Pointer(Pointer(Pointer(shellDE, 2), 4), 3);
    ASSERT_EQ(Entry(edgeList).entityType, 504);
    const auto curveOf = [&](unsigned edge) { return Pointer(edgeList, 2 + 5 * edge); };
    for (unsigned i = 0; i < straights.size(); ++i) {
        SCOPED_TRACE(i);
        const double y = 2.0 + i;
        ExpectValuesNear(Values(curveOf(straights[i])), {110, 0, y, 0, cases[i].writtenEnd, y, 0});
    }
    for (unsigned i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        const double z = arcCases[i].z;
        const unsigned written = curveOf(arcs[i]);
        ASSERT_EQ(Entry(written).entityType, 126);
        const std::vector<double> nurbs = Values(written);
        // Upper index, degree, four flags, the knots and the weights come before the poles.
        const std::size_t poles = static_cast<std::size_t>(nurbs[1]) + 1;
        const std::size_t first = 7 + poles + static_cast<std::size_t>(nurbs[2]) + 1 + poles;
        ASSERT_LT(first + 3 * poles, nurbs.size());
        ExpectValuesNear({nurbs[first], nurbs[first + 1], nurbs[first + 2]}, {1, 0, z});
        const std::size_t last = first + 3 * (poles - 1);
        ExpectValuesNear({nurbs[last], nurbs[last + 1], nurbs[last + 2]}, {0, 1, z});
    }
}

TEST_F(IgesCreatorBrepsTest, EveryFailedAllocationIsReportedAsAFailure) {
    // An open-shell B-rep of one reversed triangle placed by an assembly instance: fifteen
    // entities, as many as the file model holds before its lists must grow (a list that fails to
    // grow loses the entities it held).
    CvNlibSolidComponents store;
    AddPolygonFace(store, {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0)});
    auto* sheet = new CvNlibBrep(store);
    ASSERT_EQ(sheet->AddOpenFace(0, false), 1000);
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(sheet), 1000);
    CvNlibAssemblyInstance instance(assembly);

    const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned n) {
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        const CvStdString fileName("memory.igs");
        sx::test::AllocationFailure::FailNth(n);
        long status = writer.Prelude(fileName);
        if (status == 1000)
            status = writer.WriteAssemblyInstance(&instance);
        EXPECT_LE(model.CountDirectoryEntities(), 15u);
        // The file model reports a string it could not copy as 1001, all else as 1002.
        if (sx::test::AllocationFailure::Fired())
            EXPECT_TRUE(status == 1002 || status == 1001) << "run " << n << ": " << status;
        else
            EXPECT_EQ(status, 1000);
    });
    EXPECT_GT(runs, 30u);
}

} // namespace
