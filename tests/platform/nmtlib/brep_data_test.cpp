#include "kit_lists.h"
#include "kit_test.h"
#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLongAttribute.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace kitlists;
using topotest::RecordWriter;

IwRegion* RegionOf(const IwFaceuse* faceuse) {
    return faceuse->GetShell()->GetRegion();
}

// The regions on the two sides of a face, the upward side's first.
std::pair<IwRegion*, IwRegion*> SidesOf(const IwFace& face) {
    const IwFaceuse* upward = face.GetUpwardFaceuse();
    return {RegionOf(upward), RegionOf(upward->GetOtherFaceuse())};
}

// Every use of every face's loops has a mate running the other way on the face's other side
// and a radial partner on the same edge, both pointing back; radial partners face one region.
void ExpectMatedEdgeuses(const IwBrep& brep) {
    for (const IwFace* face : Faces(brep)) {
        IwTA<IwLoopuse*> loopuses;
        ASSERT_EQ(face->GetUpwardLoopuses(loopuses), IW_SUCCESS);
        for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
            IwTA<IwEdgeuse*> uses;
            ASSERT_EQ(loopuses[l]->GetEdgeuses(uses), IW_SUCCESS);
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                const IwEdgeuse* use = uses[u];
                ASSERT_NE(use->GetMate(), nullptr);
                EXPECT_EQ(use->GetMate()->GetMate(), use);
                EXPECT_NE(use->GetMate()->GetOrientation(), use->GetOrientation());
                EXPECT_EQ(use->GetMate()->GetLoopuse()->GetFaceuse(),
                          face->GetUpwardFaceuse()->GetOtherFaceuse());
                EXPECT_EQ(use->GetRadial()->GetRadial(), use);
                EXPECT_EQ(use->GetRadial()->GetEdge(), use->GetEdge());
                EXPECT_EQ(RegionOf(use->GetRadial()->GetLoopuse()->GetFaceuse()),
                          RegionOf(use->GetLoopuse()->GetFaceuse()));
            }
        }
    }
}

// A long attribute that counts its destructions.
struct CountedAttribute : IwLongAttribute {
    CountedAttribute(unsigned long id, int& deleted)
        : IwLongAttribute(id, IW_AB_COPY, 0), m_deleted(deleted) {}
    ~CountedAttribute() override { ++m_deleted; }
    int& m_deleted;
};

class BrepDataTest : public KitTest {
protected:
    BrepDataTest() : m_writer(m_data, m_context) {}

    ~BrepDataTest() override { delete m_brep; }

    long Build() { return m_brep->MakeTopologyFromData(m_data, m_attributes, 0, 1); }

    IwBrepData m_data{true};
    RecordWriter m_writer;
    IwTA<IwAttribute*> m_attributes;
    IwBrep* m_brep = new (m_context) IwBrep();
};

TEST_F(BrepDataTest, CubeFromRecordsHasSixFacesTwelveEdgesEightVerticesAndMatedUses) {
    m_writer.Shell(m_writer.Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)), true);
    m_writer.Region(0, 1, false);
    m_data.solid = true;
    m_data.tolerance = 0.0005;
    m_writer.PairAsWritten();
    IwCurve* trim = topotest::NewSegment(m_context, IwVector3d(0, 0, 0), IwVector3d(0, 1, 0));
    m_data.edgeuses[0].uvCurve = m_data.curves.GetSize();
    m_data.curves.Add(trim);

    ASSERT_EQ(Build(), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    EXPECT_EQ(Faces(*m_brep).size(), 6u);
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    m_brep->GetEdges(edges);
    m_brep->GetVertices(vertices);
    EXPECT_EQ(edges.GetSize(), 12u);
    EXPECT_EQ(vertices.GetSize(), 8u);
    EXPECT_EQ(m_brep->GetTolerance(), 0.0005);
    ExpectMatedEdgeuses(*m_brep);
    for (unsigned long e = 0; e < edges.GetSize(); ++e)
        EXPECT_EQ(Edgeuses(*edges[e]).size(), 4u) << "two faces, two sides each";

    // The solid lies inside, the infinite region outside; the surfaces' normals point out of
    // the solid, so the uses outside run with their faces.
    const std::vector<IwRegion*> regions = Regions(*m_brep);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0], m_brep->GetInfiniteRegion());
    for (const IwFace* face : Faces(*m_brep))
        EXPECT_EQ(SidesOf(*face), std::make_pair(regions[0], regions[1]));
    for (const IwRegion* region : regions) {
        ASSERT_EQ(Shells(*region).size(), 1u);
        EXPECT_EQ(Faceuses(*Shells(*region)[0]).size(), 6u);
    }
    // The first record's use runs in the first face's upward loop use, with its trim curve.
    IwTA<IwLoopuse*> loopuses;
    Faces(*m_brep)[0]->GetUpwardLoopuses(loopuses);
    IwTA<IwEdgeuse*> uses;
    loopuses[0]->GetEdgeuses(uses);
    EXPECT_EQ(uses[0]->GetUVTrimCurvePointer(), trim);
    EXPECT_EQ(uses[0]->GetMate()->GetUVTrimCurvePointer(), nullptr);
    // The kit took the geometry over.
    for (unsigned long i = 0; i < m_data.curves.GetSize(); ++i)
        EXPECT_EQ(m_data.curves[i], nullptr);
    for (unsigned long i = 0; i < m_data.surfaces.GetSize(); ++i)
        EXPECT_EQ(m_data.surfaces[i], nullptr);
}

TEST_F(BrepDataTest, SolidInAnothersVoidLiesInTheCavityItsRecordNames) {
    m_writer.Shell(m_writer.Box(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10)), true);
    const unsigned long cavity =
        m_writer.Shell(m_writer.Box(IwVector3d(2, 2, 2), IwVector3d(8, 8, 8)), false);
    const unsigned long inner =
        m_writer.Shell(m_writer.Box(IwVector3d(4, 4, 4), IwVector3d(6, 6, 6)), true);
    // The inner solid's record comes first: it may name a cavity of a later record.
    m_writer.Region(inner, 1, false, cavity);
    m_writer.Region(0, 2, false);
    m_writer.PairAsWritten();

    ASSERT_EQ(Build(), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    ExpectMatedEdgeuses(*m_brep);
    const std::vector<IwRegion*> regions = Regions(*m_brep);
    ASSERT_EQ(regions.size(), 4u);
    IwRegion* infinite = regions[0];
    IwRegion* innerSolid = regions[1];
    IwRegion* outerSolid = regions[2];
    IwRegion* hollow = regions[3];
    const std::vector<IwFace*> faces = Faces(*m_brep);
    ASSERT_EQ(faces.size(), 18u);
    std::set<std::pair<IwRegion*, IwRegion*>> sides;
    for (const IwFace* face : faces)
        sides.insert(SidesOf(*face));
    // Outer faces between the outer solid and space, void faces between the cavity and the
    // outer solid (their normals point into the solid), inner faces between it and the cavity.
    const std::set<std::pair<IwRegion*, IwRegion*>> expected{
        {infinite, outerSolid}, {outerSolid, hollow}, {hollow, innerSolid}};
    EXPECT_EQ(sides, expected);
    EXPECT_EQ(Shells(*infinite).size(), 1u);
    EXPECT_EQ(Shells(*outerSolid).size(), 2u);
    EXPECT_EQ(Shells(*hollow).size(), 2u);
    EXPECT_EQ(Shells(*innerSolid).size(), 1u);

    // Walking over the cavity's boundary from inside it reaches the outer solid only.
    for (const IwShell* shell : Shells(*hollow))
        for (const IwFaceuse* use : Faceuses(*shell)) {
            const IwRegion* beyond = RegionOf(use->GetOtherFaceuse());
            EXPECT_TRUE(beyond == outerSolid || beyond == innerSolid);
        }
}

// B shares A's face at x = 1: the face's records name it once from each solid, with opposite
// senses, and its edges have three faces round them. A's face uses run as its faces were
// written or the other way round, so that the faces' loops read an edge's uses in another
// order than their records give; the cycles round the edges come out the same.
class BrepDataOrderTest : public BrepDataTest, public testing::WithParamInterface<bool> {};

TEST_P(BrepDataOrderTest, TwoSolidsSharingAFaceHaveItBetweenThem) {
    std::vector<unsigned long> a = m_writer.Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    const IwVector3d o(1, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const std::vector<unsigned long> b{m_writer.Face(o, y, x), m_writer.Face(o + z, x, y),
                                       m_writer.Face(o, x, z), m_writer.Face(o + y, z, x),
                                       m_writer.Face(o + x, y, z)};
    const unsigned long shared = a[5];
    if (GetParam())
        std::reverse(a.begin(), a.end());
    m_writer.Shell(a, true);
    const unsigned long shellB = m_writer.Shell(b, true);
    m_data.faceuses.Add(IwFaceuseData{shared, false});
    ++m_data.shells[shellB].numFaceuses;
    m_writer.Region(0, 1, false);
    m_writer.Region(1, 1, false);
    m_writer.LinkRoundEdges();

    ASSERT_EQ(Build(), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    ExpectMatedEdgeuses(*m_brep);
    const std::vector<IwRegion*> regions = Regions(*m_brep);
    ASSERT_EQ(regions.size(), 3u);
    const std::vector<IwFace*> faces = Faces(*m_brep);
    ASSERT_EQ(faces.size(), 11u);
    int between = 0;
    for (const IwFace* face : faces) {
        const auto [up, down] = SidesOf(*face);
        EXPECT_NE(up, down);
        if (up != regions[0] && down != regions[0])
            ++between;
    }
    EXPECT_EQ(between, 1);
    // Outside, the two solids' faces make one connected shell.
    ASSERT_EQ(Shells(*regions[0]).size(), 1u);
    EXPECT_EQ(Faceuses(*Shells(*regions[0])[0]).size(), 10u);
    EXPECT_EQ(Faceuses(*Shells(*regions[1])[0]).size(), 6u);
    EXPECT_EQ(Faceuses(*Shells(*regions[2])[0]).size(), 6u);
    IwTA<IwEdge*> edges;
    m_brep->GetEdges(edges);
    ASSERT_EQ(edges.GetSize(), 20u);
    int threeFaced = 0;
    for (unsigned long e = 0; e < edges.GetSize(); ++e)
        threeFaced += Edgeuses(*edges[e]).size() == 6;
    EXPECT_EQ(threeFaced, 4);
}

INSTANTIATE_TEST_SUITE_P(FaceuseOrders, BrepDataOrderTest, testing::Bool());

TEST_F(BrepDataTest, OpenRecordMakesASheetInTheInfiniteRegionAndAttributesGoToTheirElements) {
    const unsigned long face =
        m_writer.Face(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    m_data.faceuses.Add(IwFaceuseData{face, true});
    m_data.faceuses.Add(IwFaceuseData{face, false});
    m_data.shells.Add(IwShellData{{}, 0, 2, 1});
    m_writer.Region(0, 1, true);
    m_writer.PairAsWritten();
    int deleted = 0;
    for (unsigned long id : {9509, 9501, 9502, 9503, 9504})
        m_attributes.Add(new (m_context) CountedAttribute(id, deleted));
    IwAttributeData* records[4] = {&m_data.vertices[2], &m_data.edges[1], &m_data.faces[0],
                                   &m_data.shells[0]};
    for (unsigned long i = 0; i < 4; ++i) {
        records[i]->attributeIndices = new (m_context) IwTA<unsigned long>();
        records[i]->attributeIndices->Add(i);
    }

    ASSERT_EQ(Build(), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    const std::vector<IwShell*> shells = Shells(*m_brep->GetInfiniteRegion());
    ASSERT_EQ(shells.size(), 1u);
    ASSERT_EQ(Faceuses(*shells[0]).size(), 2u) << "both sides of the sheet in one shell";
    const IwFace* made = Faces(*m_brep)[0];
    EXPECT_EQ(SidesOf(*made),
              std::make_pair(m_brep->GetInfiniteRegion(), m_brep->GetInfiniteRegion()));

    IwTA<IwVertex*> vertices;
    IwTA<IwEdge*> edges;
    m_brep->GetVertices(vertices);
    m_brep->GetEdges(edges);
    EXPECT_NE(vertices[2]->FindAttribute(9509), nullptr);
    EXPECT_NE(edges[1]->FindAttribute(9501), nullptr);
    EXPECT_NE(made->FindAttribute(9502), nullptr);
    EXPECT_NE(shells[0]->FindAttribute(9503), nullptr);
    EXPECT_EQ(edges[1]->GetAttributes().GetSize(), 1u);
    // The attribute no record named was deleted, and the array holds none.
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(m_attributes.IsEmpty());
}

} // namespace
