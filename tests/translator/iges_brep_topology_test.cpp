#include "iges_entity_fixture.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using sx::test::IgesFileBuilder;
using sx::test::IgesValue;
using sx::test::RecordingLogger;
using ::testing::Contains;

// The unit cube as IGES topology: vertex list DE 1, lines DE 3 to 25, edge list DE 27, planes
// DE 29 to 39, loops DE 41 to 51, faces DE 53 to 63 (bottom, top, front, right, back, left).
constexpr unsigned kVertices = 1;
constexpr unsigned kEdges = 27;
constexpr unsigned kFirstFace = 53;

unsigned FaceDe(unsigned face) {
    return kFirstFace + 2 * face;
}

void AddCubeEntities(IgesFileBuilder& builder) {
    const double v[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::vector<IgesValue> vertexValues{8};
    for (const auto& p : v)
        vertexValues.insert(vertexValues.end(), {p[0], p[1], p[2]});
    builder.EntityFrom(kVertices, 502, vertexValues);
    // Edges as (start, end) vertex positions, from 1.
    const int e[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                          {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    std::vector<IgesValue> edgeValues{12};
    for (int i = 0; i < 12; ++i) {
        const double* a = v[e[i][0] - 1];
        const double* b = v[e[i][1] - 1];
        builder.Entity(3 + 2 * i, 110, {a[0], a[1], a[2], b[0], b[1], b[2]});
        edgeValues.insert(edgeValues.end(),
                          {3 + 2 * i, int(kVertices), e[i][0], int(kVertices), e[i][1]});
    }
    builder.EntityFrom(kEdges, 504, edgeValues);
    // Planes: a x + b y + c z = d, with a point on each.
    const double planes[6][7] = {{0, 0, -1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 1},
                                 {0, -1, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 1, 0, 0},
                                 {0, 1, 0, 1, 0, 1, 0},  {-1, 0, 0, 0, 0, 0, 0}};
    // Loops as (edge position, forward), counter-clockwise seen from outside.
    const int loops[6][4][2] = {
        {{4, 0}, {3, 0}, {2, 0}, {1, 0}},   {{5, 1}, {6, 1}, {7, 1}, {8, 1}},
        {{1, 1}, {10, 1}, {5, 0}, {9, 0}},  {{2, 1}, {11, 1}, {6, 0}, {10, 0}},
        {{3, 1}, {12, 1}, {7, 0}, {11, 0}}, {{4, 1}, {9, 1}, {8, 0}, {12, 0}}};
    for (int f = 0; f < 6; ++f) {
        const double* p = planes[f];
        builder.Entity(29 + 2 * f, 108, {p[0], p[1], p[2], p[3], 0, p[4], p[5], p[6], 0.0});
        std::vector<IgesValue> uses{4};
        for (const auto& use : loops[f])
            uses.insert(uses.end(), {0, int(kEdges), use[0], use[1], 0});
        builder.EntityFrom(41 + 2 * f, 508, uses);
        builder.Entity(FaceDe(f), 510, {29 + 2 * f, 1, 1, 41 + 2 * f});
    }
}

// A shell entity of the faces given by number, all used as stored.
void AddShell(IgesFileBuilder& builder, unsigned de, const std::vector<unsigned>& faces) {
    std::vector<IgesValue> values{static_cast<int>(faces.size())};
    for (unsigned face : faces)
        values.insert(values.end(), {static_cast<int>(FaceDe(face)), 1});
    builder.EntityFrom(de, 514, values);
}

class IgesBrepTopologyTest : public IgesEntityTest {
protected:
    const CvNlibObject* At(unsigned de) const {
        const CvNlibObject* shell = ObjectAt(de, CvNlibMajorShell);
        return shell ? shell : ObjectAt(de, CvNlibMajorBrep);
    }

    // The B-rep under de and whether it is an exploded open-shell one.
    const CvNlibBrep* BrepAt(unsigned de, bool& exploded) const {
        const CvNlibObject* object = ObjectAt(de, CvNlibMajorBrep);
        if (!object)
            return nullptr;
        exploded = FindAttribute<CvNlibExplodedProperty>(object->GetFirstAttribute()) != nullptr;
        return static_cast<const CvNlibBrep*>(object);
    }
};

TEST_F(IgesBrepTopologyTest, ClosedCubeBecomesAClosedManifoldBrep) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 1, 2, 3, 4, 5});
    builder.Entity(67, 186, {65, 1, 0});
    Process();
    const CvNlibObject* shell = At(65);
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(shell->GetMajorType(), CvNlibMajorShell);
    EXPECT_TRUE(static_cast<const CvNlibShell*>(shell)->IsClosed());
    EXPECT_TRUE(static_cast<const CvNlibShell*>(shell)->IsManifold());
    bool exploded = true;
    const CvNlibBrep* brep = BrepAt(67, exploded);
    ASSERT_NE(brep, nullptr);
    EXPECT_FALSE(exploded);
    EXPECT_FALSE(brep->IsOpenShell());
    EXPECT_EQ(brep->CountFaces(), 6u);
}

TEST_F(IgesBrepTopologyTest, ShellInTwoPiecesFallsBackToOneShellPerFace) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 1});
    Process();
    bool exploded = false;
    const CvNlibBrep* brep = BrepAt(65, exploded);
    ASSERT_NE(brep, nullptr);
    EXPECT_TRUE(exploded);
    EXPECT_TRUE(brep->IsOpenShell());
    EXPECT_EQ(brep->GetOpenShells().size(), 2u);
    EXPECT_THAT(logger.calls, Contains("not created 2334"));
    EXPECT_THAT(logger.calls,
                Contains("0 Creating open shell B-rep using as many of its faces as possible"));
}

TEST_F(IgesBrepTopologyTest, SolidWithAnOpenOuterShellFallsBackToItsFaces) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 1, 2, 3, 4});
    builder.Entity(67, 186, {65, 1, 0});
    Process();
    bool exploded = false;
    const CvNlibBrep* brep = BrepAt(67, exploded);
    ASSERT_NE(brep, nullptr);
    EXPECT_TRUE(exploded);
    EXPECT_EQ(brep->CountFaces(), 5u);
    EXPECT_THAT(logger.calls, Contains("not created 2332"));
}

// Opens no entity scopes: the recording logger names the entity of a scope
// with memory whose failure a scope has no way to report.
class ScopelessLogger : public RecordingLogger {
public:
    void SendBeginEntity(CvMessageEntityType, const CvAbstractIdentifier&) override {}
};

// Each allocation failing in turn while a shell or a solid falls back to one
// shell per face: every run ends with the out-of-memory status, and what a run
// made before the failure is released (the leak checker watches).
TEST_F(IgesBrepTopologyTest, EachAllocationFailureOfAFallbackIsReported) {
    const std::pair<const char*, std::vector<unsigned>> cases[] = {
        {"shell in two pieces", {0, 1}},
        {"solid with an open outer shell", {0, 1, 2, 3, 4}},
    };
    for (const auto& [what, faces] : cases) {
        SCOPED_TRACE(what);
        IgesFileBuilder file;
        AddCubeEntities(file);
        AddShell(file, 65, faces);
        if (faces.size() > 2)
            file.Entity(67, 186, {65, 1, 0});
        EXPECT_GT(ExpectEachAllocationFailureReported([&](unsigned n) {
                      ScopelessLogger messages;
                      CvNlibIges context(file.file, workspace(), nullptr, messages, false, nullptr);
                      sx::test::AllocationFailure::FailNth(n);
                      return context.ProcessAll();
                  }),
                  0u);
    }
}

TEST_F(IgesBrepTopologyTest, OpenVoidShellIsSkippedWithTwoWarnings) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 1, 2, 3, 4, 5});
    AddShell(builder, 69, {0, 1, 2});
    builder.Entity(67, 186, {65, 1, 1, 69, 1});
    Process();
    bool exploded = true;
    const CvNlibBrep* brep = BrepAt(67, exploded);
    ASSERT_NE(brep, nullptr);
    EXPECT_FALSE(exploded);
    EXPECT_EQ(brep->CountFaces(), 6u);
    EXPECT_THAT(logger.calls,
                Contains("4 Shell 69 is not closed, and so cannot be used in a manifold B-rep."));
    EXPECT_THAT(logger.calls, Contains("4 Skipping open shell 69."));
}

TEST_F(IgesBrepTopologyTest, MissingPiecesFailOnlyWhatUsesThem) {
    AddCubeEntities(builder);
    // The curve of edge 3 fails; the loop of the last face names an edge the list lacks.
    builder.Entity(7, 110, {"x"});
    builder.Entity(51, 508, {1, 0, int(kEdges), 13, 1, 0});
    CvNlibIges& context = Process();
    EXPECT_THAT(logger.calls, Contains(::testing::StartsWith("5 Could not create 27 curve 3")));
    for (unsigned face = 0; face < 6; ++face) {
        unsigned index = 0;
        const long found = context.LookupSolidComponent(FaceDe(face), 0, index);
        // Bottom and back use edge 3, the left face the bad loop.
        const bool usable = face == 1 || face == 2 || face == 3;
        EXPECT_EQ(found == 1000, usable) << "face " << face;
    }
}

// A loop use names its list by kind: an edge use (type 0) an edge list, a vertex use a vertex
// list. A use naming the other kind fails its loop instead of taking an edge for a vertex.
TEST_F(IgesBrepTopologyTest, LoopUsesNamingTheOtherKindOfListFailTheirLoops) {
    AddCubeEntities(builder);
    // The top face's loop with its first use a vertex of the edge list; the front face's with its
    // first use an edge of the vertex list.
    builder.Entity(43, 508,
                   {4, 1,           int(kEdges), 5, 1, 0, 0,           int(kEdges), 6, 1, 0,
                    0, int(kEdges), 7,           1, 0, 0, int(kEdges), 8,           1, 0});
    builder.Entity(45, 508,
                   {4, 0, int(kVertices), 1, 1, 0, 0, int(kEdges), 10, 1, 0, 0, int(kEdges), 5, 0,
                    0, 0, int(kEdges),    9, 0, 0});
    // A loop of one vertex of the vertex list.
    builder.Entity(69, 508, {1, 1, int(kVertices), 3, 1, 0});
    CvNlibIges& context = Process();
    unsigned index = 0;
    EXPECT_NE(context.LookupSolidComponent(43, 0, index), 1000);
    EXPECT_NE(context.LookupSolidComponent(45, 0, index), 1000);
    EXPECT_EQ(context.LookupSolidComponent(FaceDe(0), 0, index), 1000);
    ASSERT_EQ(context.LookupSolidComponent(69, 0, index), 1000);
}

TEST_F(IgesBrepTopologyTest, OpenShellsBrepSubfigureIsABrepOfItsShells) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 2});
    AddShell(builder, 69, {1, 3});
    builder.Entity(71, 308, {0, "CV Open Shells Brep", 2, 65, 69});
    builder.Entity(73, 116, {0.0, 0.0, 0.0});
    builder.Entity(75, 308, {0, "CV Open Shells Brep", 2, 65, 73});
    Process();
    bool exploded = true;
    const CvNlibBrep* brep = BrepAt(71, exploded);
    ASSERT_NE(brep, nullptr);
    EXPECT_FALSE(exploded);
    EXPECT_EQ(brep->GetOpenShells().size(), 2u);
    EXPECT_EQ(brep->CountFaces(), 4u);
    // A member that is not a shell: an ordinary subfigure.
    EXPECT_NE(ObjectAt(75, CvNlibMajorAssemblyInstance), nullptr);
}

TEST_F(IgesBrepTopologyTest, NonManifoldSubfiguresJoinShellsAndBreps) {
    AddCubeEntities(builder);
    AddShell(builder, 65, {0, 1, 2, 3, 4, 5});
    builder.Entity(67, 186, {65, 1, 0});
    AddShell(builder, 69, {0, 2});
    AddShell(builder, 71, {1});
    builder.Entity(73, 308, {0, "CV NMT Shell reversed", 2, 69, 71});
    builder.Entity(75, 408, {73});
    builder.Entity(77, 308, {0, "CV NMT Brep", 2, 67, 75});
    Process();
    const auto* shell = static_cast<const CvNlibShell*>(ObjectAt(73, CvNlibMajorShell));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetFaces().size(), 3u);
    EXPECT_FALSE(shell->IsManifold());
    EXPECT_FALSE(shell->IsClosed());
    const auto* body = static_cast<const CvNlibNMTBrep*>(ObjectAt(77, CvNlibMajorNMTBrep));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBreps().size(), 1u);
    ASSERT_EQ(body->GetNMTShells().size(), 1u);
    EXPECT_FALSE(body->GetNMTShells()[0].second);
}

} // namespace
