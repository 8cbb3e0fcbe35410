#include "cv_test.h"
#include "sat_processing.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCurve.h"
#include "CvSatEntityAttribBase.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityFace.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using SatProcessorTopologyTest = CvTest;

bool Near(const point& p, double x, double y, double z) {
    return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9 && std::fabs(p.z - z) < 1e-9;
}

// Every edge of the store runs from its start vertex to its end vertex.
void ExpectEdgesJoinTheirVertices(const CvNlibSolidComponents& store) {
    for (unsigned i = 0; i < store.GetNumberEdges(); ++i) {
        const CvNlibSolidEdge& edge = store.GetEdge(i);
        point start{};
        point end{};
        ASSERT_EQ(edge.curve->GetEndPoints(start, end), 1000);
        const point a = store.GetVertex(edge.startVertex);
        const point b = store.GetVertex(edge.endVertex);
        EXPECT_TRUE(Near(start, a.x, a.y, a.z)) << "edge " << i;
        EXPECT_TRUE(Near(end, b.x, b.y, b.z)) << "edge " << i;
    }
}

TEST_F(SatProcessorTopologyTest, CubeBecomesOneClosedBrepWithSharedEdgesAndAttributes) {
    SatProcessing sat(SatFixtureText("sat_cube_v700.sat"));
    ASSERT_EQ(sat.readStatus, 1000);
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(0, result), 1000);
    ASSERT_NE(result.get(), nullptr);
    ASSERT_EQ(result->GetMajorType(), CvNlibMajorBrep);
    const auto* brep = static_cast<const CvNlibBrep*>(result.get());
    EXPECT_FALSE(brep->IsOpenShell());
    ASSERT_EQ(brep->GetClosedShells().size(), 1u);
    EXPECT_EQ(brep->CountFaces(), 6u);
    // Each vertex and edge record is converted once, however many coedges use it.
    const CvNlibSolidComponents& store = brep->GetComponents();
    EXPECT_EQ(store.GetNumberVertices(), 8u);
    EXPECT_EQ(store.GetNumberEdges(), 12u);
    EXPECT_EQ(store.GetNumberFaces(), 6u);
    ExpectEdgesJoinTheirVertices(store);
    minmaxbox box{};
    ASSERT_EQ(brep->GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.xmin, 0.0, 0.01);
    EXPECT_NEAR(box.xmax, 10.0, 0.01);
    EXPECT_NEAR(box.zmax, 10.0, 0.01);

    // The body's chain in file order, then its identifier.
    const CvNlibAttribute* chain = brep->GetFirstAttribute();
    EXPECT_THAT(AttributeTypes(chain), ElementsAre(CvNlibCommentProperty::kType, CvNlibColor::kType,
                                                   CvNlibIdProperty::kType));
    const CvStdString& comment = static_cast<const CvNlibCommentProperty*>(chain)->GetComment();
    EXPECT_EQ(std::string(comment.begin(), comment.end()), "cube~one @ home");
    const auto* colour = FindAttribute<CvNlibColor>(chain);
    EXPECT_EQ(colour->GetRed(), 100.0);
    EXPECT_EQ(colour->GetGreen(), 50.0);
    EXPECT_EQ(colour->GetBlue(), 0.0);
    EXPECT_THAT(SatIdentifiers(chain), ElementsAre(0u));

    // The top face carries its indexed colour and its layer.
    const CvNlibAttribute* top = store.GetFace(1)->m_attributes;
    EXPECT_THAT(AttributeTypes(top), ElementsAre(CvNlibColor::kType, CvNlibLevel::kType));
    const auto* indexed = static_cast<const CvNlibColor*>(top);
    EXPECT_EQ(indexed->GetRed(), 100.0);
    EXPECT_EQ(indexed->GetGreen(), 50.7936507936507);
    const CvStdVector<std::uint32_t>& levels = FindAttribute<CvNlibLevel>(top)->GetLevels();
    EXPECT_THAT(std::vector<std::uint32_t>(levels.begin(), levels.end()), ElementsAre(3u, 7u));
    EXPECT_EQ(store.GetFace(0)->m_attributes, nullptr);
}

TEST_F(SatProcessorTopologyTest, VoidShellStaysInsideTheBrep) {
    SatProcessing sat(SatFixtureText("sat_cube_void_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(0, result), 1000);
    ASSERT_EQ(result->GetMajorType(), CvNlibMajorBrep);
    const auto* brep = static_cast<const CvNlibBrep*>(result.get());
    EXPECT_FALSE(brep->IsOpenShell());
    ASSERT_EQ(brep->GetClosedShells().size(), 2u);
    EXPECT_EQ(brep->CountFaces(), 12u);
    EXPECT_EQ(brep->GetComponents().GetNumberEdges(), 24u);
    // The shell around the other is known to be the outer one and comes first.
    EXPECT_TRUE(brep->IsFirstShellOuter());
    minmaxbox outer{}, inner{};
    ASSERT_EQ(brep->GetClosedShells()[0].first->GetMinMaxBox(outer), 1000);
    ASSERT_EQ(brep->GetClosedShells()[1].first->GetMinMaxBox(inner), 1000);
    EXPECT_LT(outer.xmin, inner.xmin);
    EXPECT_GT(outer.xmax, inner.xmax);
}

TEST_F(SatProcessorTopologyTest, MissingEdgeGivesAnExplodedOpenShellBrep) {
    SatProcessing sat(SatFixtureText("sat_cube_missing_edge_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(0, result), 1000);
    ASSERT_EQ(result->GetMajorType(), CvNlibMajorBrep);
    const auto* brep = static_cast<const CvNlibBrep*>(result.get());
    EXPECT_TRUE(brep->IsOpenShell());
    EXPECT_EQ(brep->GetOpenShells().size(), 5u);
    EXPECT_THAT(AttributeTypes(brep->GetFirstAttribute()),
                ElementsAre(CvNlibExplodedProperty::kType, CvNlibIdProperty::kType));
    EXPECT_THAT(sat.Messages(),
                ElementsAre("5 Unable to make face #4: the edge of coedge #21 is missing",
                            "5 Unable to create brep",
                            "0 Creating exploded open shell B-rep from working faces"));
}

// A face whose edge curve could not be read names the record and the reason; its body, of
// which nothing could be made, is not created.
TEST_F(SatProcessorTopologyTest, FaceOnAnUnreadableCurveSaysWhichRecordFailedIt) {
    std::string text = SatFixtureText("sat_intcurve_tails_v2400.sat");
    // Below version 2000 the curves' tails do not fit their layout.
    text.replace(0, 4, "1200");
    SatProcessing sat(text);
    ASSERT_EQ(sat.readStatus, 1000);
    CvStdAutoPtr<CvNlibObject> result;
    EXPECT_EQ(sat.Convert(0, result), 1001);
    EXPECT_THAT(sat.Messages(),
                ElementsAre("5 Unable to make face #3: the curve of edge #9, record #18 "
                            "(intcurve-curve), could not be read",
                            "5 Unable to create brep", "0 No faces successfully created"));
}

// A body of which nothing could be made is not created: the reader counts it as such.
TEST_F(SatProcessorTopologyTest, FaceOnAnUnsupportedSubtypeMakesNothing) {
    SatProcessing sat(SatFixtureText("sat_unsupported_face_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    EXPECT_EQ(sat.Convert(0, result), 1001);
    EXPECT_EQ(result.get(), nullptr);
    EXPECT_THAT(sat.Messages(),
                ElementsAre("5 Do not know how to create entity of type mysur (unknown)",
                            "5 Unable to make face #3", "5 Unable to create brep",
                            "0 No faces successfully created"));
}

TEST_F(SatProcessorTopologyTest, SingleWireCoedgeIsTheCurveItself) {
    SatProcessing sat(SatFixtureText("sat_wires_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(0, result), 1000);
    ASSERT_EQ(result->GetMajorType(), CvNlibMajorCurve);
    point start{};
    point end{};
    ASSERT_EQ(static_cast<const CvNlibCurve*>(result.get())->GetEndPoints(start, end), 1000);
    EXPECT_TRUE(Near(start, 0, 0, 0));
    EXPECT_TRUE(Near(end, 5, 0, 0));
    // The wire's record, then the body's.
    EXPECT_THAT(SatIdentifiers(result->GetFirstAttribute()), ElementsAre(2u, 0u));
}

// Coedge senses come from the integer below version 202 and from the word from 202 on: a file
// whose right field holds them gives the closed cube, one whose other field holds them gives a
// shell whose edges are used twice the same way.
TEST_F(SatProcessorTopologyTest, CoedgeSenseFieldFollowsTheVersion) {
    struct Case {
        int version;
        bool sensesInWord;
        CvNlibObjectMajorType expected;
    };
    for (const Case& c : {Case{201, false, CvNlibMajorBrep}, Case{201, true, CvNlibMajorNMTBrep},
                          Case{202, true, CvNlibMajorBrep}, Case{202, false, CvNlibMajorNMTBrep}}) {
        SatProcessing sat(SatFixtureText("sat_cube_v700.sat"));
        sat.file.GetHeader().version = c.version;
        for (unsigned i = 0; i < sat.file.GetNumberEntities(); ++i) {
            CvSatEntityBase* record = sat.file.GetEntity(static_cast<int>(i));
            if (record->GetType() != CvSatTagEntityCoedge)
                continue;
            auto* coedge = static_cast<CvSatEntityCoedge*>(record);
            const bool reversed = coedge->reversed;
            coedge->legacySense = c.sensesInWord ? 0 : (reversed ? 1 : 0);
            coedge->reversed = c.sensesInWord && reversed;
        }
        CvStdAutoPtr<CvNlibObject> result;
        ASSERT_EQ(sat.Convert(0, result), 1000) << c.version;
        ASSERT_NE(result.get(), nullptr);
        EXPECT_EQ(result->GetMajorType(), c.expected) << c.version << " " << c.sensesInWord;
    }
}

// A square face on a NURBS surface of the file's own data whose parameters are x and y: of its
// four coedges the two tolerant ones carry pcurves, one on an intcurve, one explicit and running
// against its data. Each pcurve goes with its edge use, running as the use does; none goes where
// the face lies on a plane, whose parameters are the reader's own, or where the pcurve's data
// reaches past its coedge or falls short of it; the body's one warning says how many were left
// out for that and by how much.
TEST_F(SatProcessorTopologyTest, CoedgePcurvesOnNurbsFacesGoWithTheirUses) {
    const std::string fixture = SatFixtureText("sat_tolerant_edge_pcurves_v700.sat");
    const std::size_t from = fixture.find("-5 spline-surface");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = fixture.find("#\n", from) + 2;
    const std::string onPlane =
        fixture.substr(0, from) +
        "-5 plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n" + fixture.substr(to);
    std::string pastCoedge = fixture;
    const std::size_t data = pastCoedge.find("\t0 10\n\t10 10\n\t0.0001");
    ASSERT_NE(data, std::string::npos);
    pastCoedge.replace(data, 5, "\t-5 10");
    std::string shortOfCoedge = fixture;
    shortOfCoedge.replace(data, 5, "\t5 10");
    const struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> pcurves;
        std::vector<std::string> warnings;
    } cases[] = {
        {"NURBS surface", fixture, {0, 1, 1, 0}, {}},
        {"plane", onPlane, {0, 0, 0, 0}, {}},
        {"data past the coedge",
         pastCoedge,
         {0, 1, 0, 0},
         {"4 A B-rep is read without 1 parameter-space curve that ends off its coedge's ends: 0 "
          "by up to 0, 1 beyond the surface's domain; its edge on the surface stands for it"}},
        {"data short of the coedge",
         shortOfCoedge,
         {0, 1, 0, 0},
         {"4 A B-rep is read without 1 parameter-space curve that ends off its coedge's ends: 1 "
          "by up to 5, 0 beyond the surface's domain; its edge on the surface stands for it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SatProcessing sat(c.text);
        ASSERT_EQ(sat.readStatus, 1000);
        CvStdAutoPtr<CvNlibObject> result;
        ASSERT_EQ(sat.Convert(0, result), 1000);
        ASSERT_NE(result.get(), nullptr);
        ASSERT_EQ(result->GetMajorType(), CvNlibMajorBrep);
        EXPECT_EQ(sat.Messages(), c.warnings);
        const CvNlibSolidComponents& store =
            static_cast<const CvNlibBrep*>(result.get())->GetComponents();
        ASSERT_EQ(store.GetNumberFaces(), 1u);
        const CvNlibSolidFace& face = *store.GetFace(0);
        ASSERT_EQ(face.m_loops.size(), 1u);
        const CvNlibSolidLoop& loop = *store.GetLoop(face.m_loops[0]);
        ASSERT_EQ(loop.size(), c.pcurves.size());
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const CvNlibSolidEdgeUse& use = *loop[static_cast<unsigned>(i)];
            ASSERT_EQ(use.m_parameterCurves.size(), c.pcurves[i]) << "use " << i;
            if (use.m_parameterCurves.size() == 0)
                continue;
            const CvNlibSolidEdge& edge = store.GetEdge(use.m_index);
            const point start = store.GetVertex(use.m_forward ? edge.startVertex : edge.endVertex);
            const point end = store.GetVertex(use.m_forward ? edge.endVertex : edge.startVertex);
            point uvStart{}, uvEnd{};
            ASSERT_EQ(use.m_parameterCurves[0]->GetEndPoints(uvStart, uvEnd), 1000);
            EXPECT_TRUE(Near(uvStart, start.x, start.y, 0.0)) << "use " << i;
            EXPECT_TRUE(Near(uvEnd, end.x, end.y, 0.0)) << "use " << i;
        }
    }
}

// Chains that run into a loop not through their first record end with 1001 where they are
// walked, never looping for ever.
TEST_F(SatProcessorTopologyTest, CyclicChainsEndWith1001) {
    const auto next = [](CvSatFile& file, int index) -> int& {
        CvSatEntityBase* record = file.GetEntity(index);
        switch (record->GetType()) {
        case CvSatTagEntityFace:
            return static_cast<CvSatEntityFace*>(record)->nextFace;
        case CvSatTagEntityCoedge:
            return static_cast<CvSatEntityCoedge*>(record)->nextCoedge;
        default:
            return static_cast<CvSatEntityAttribBase*>(record)->nextAttribute;
        }
    };
    struct Case {
        const char* what;
        int record;
        int newNext;
        long status;
        unsigned faces;
    };
    // Faces 5 to 10, the top face's loop runs over coedges 21 to 24, the body's attributes are
    // records 1 and 2.
    for (const Case& c : {Case{"faces", 8, 6, 1001, 0}, Case{"coedges", 23, 22, 1000, 5},
                          Case{"attributes", 2, 2, 1001, 0}}) {
        SatProcessing sat(SatFixtureText("sat_cube_v700.sat"));
        next(sat.file, c.record) = c.newNext;
        CvStdAutoPtr<CvNlibObject> result;
        EXPECT_EQ(sat.Convert(0, result), c.status) << c.what;
        const auto* brep = static_cast<const CvNlibBrep*>(result.get());
        EXPECT_EQ(brep ? brep->CountFaces() : 0u, c.faces) << c.what;
    }
}

// The members of an assembly instance, in order.
std::vector<const CvNlibObject*> Members(const CvNlibObject* object) {
    EXPECT_EQ(object->GetMajorType(), CvNlibMajorAssemblyInstance);
    const auto* instance = static_cast<const CvNlibAssemblyInstance*>(object);
    return std::vector<const CvNlibObject*>(instance->Begin(), instance->End());
}

TEST_F(SatProcessorTopologyTest, ClosedAndOpenShellBecomeAnAssembly) {
    SatProcessing sat(SatFixtureText("sat_cube_open_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(0, result), 1000);
    ASSERT_EQ(result->GetMajorType(), CvNlibMajorAssemblyInstance);
    EXPECT_THAT(SatIdentifiers(result->GetFirstAttribute()), ElementsAre(0u));
    const std::vector<const CvNlibObject*> members = Members(result.get());
    ASSERT_EQ(members.size(), 2u);
    const auto* closed = static_cast<const CvNlibBrep*>(members[0]);
    const auto* open = static_cast<const CvNlibBrep*>(members[1]);
    EXPECT_FALSE(closed->IsOpenShell());
    EXPECT_EQ(closed->CountFaces(), 6u);
    EXPECT_TRUE(open->IsOpenShell());
    EXPECT_EQ(open->CountFaces(), 1u);
    EXPECT_THAT(SatIdentifiers(closed->GetFirstAttribute()), ElementsAre(1u));
    EXPECT_THAT(SatIdentifiers(open->GetFirstAttribute()), ElementsAre(2u));
    // The processor keeps a copy of every instance it made.
    EXPECT_EQ(sat.processor.GetAssemblyInstances().size(), 1u);
}

TEST_F(SatProcessorTopologyTest, TwoWiresBecomeAnAssemblyOfNumberedCurves) {
    SatProcessing sat(SatFixtureText("sat_wires_v700.sat"));
    CvStdAutoPtr<CvNlibObject> result;
    ASSERT_EQ(sat.Convert(1, result), 1000);
    const std::vector<const CvNlibObject*> members = Members(result.get());
    ASSERT_EQ(members.size(), 6u);
    for (unsigned i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i]->GetMajorType(), CvNlibMajorCurve);
        // The wire's record (10 and 28), then the running member number.
        EXPECT_THAT(SatIdentifiers(members[i]->GetFirstAttribute()),
                    ElementsAre(i < 3 ? 10u : 28u, i + 1));
    }
    // The middle coedge of each wire runs against its edge.
    point start{};
    point end{};
    ASSERT_EQ(static_cast<const CvNlibCurve*>(members[1])->GetEndPoints(start, end), 1000);
    EXPECT_TRUE(Near(start, 1, 1, 0));
    EXPECT_TRUE(Near(end, 1, 0, 0));
}

} // namespace
