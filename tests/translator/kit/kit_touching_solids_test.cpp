// Two cubes touching along one edge, written in one IGES shell: the object-model reader finds
// the shell not manifold and keeps its faces as sheets that share their edges; the kit reads
// them as the two closed solids they are, and keeps them through cleaning and the way back.

#include "converted_brep.h"
#include "kit_fixture_read.h"

#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibStack.h"
#include "CvTSLibClean.h"
#include "CvTSLibToNlibObject.h"

#include "IwBrep.h"

#include <memory>

namespace {

class KitTouchingSolidsTest : public KitFixtureReadTest {
protected:
    void SetUp() override {
        KitFixtureReadTest::SetUp();
        ReadOneBrep("iges_cubes_touching_edge.igs");
    }
};

// The outsides of both cubes are one shell of the infinite region, joined at the edge; each
// cube's inside bounds its own region. Cleaning keeps that, and the way back gives two closed
// solids of six faces.
TEST_F(KitTouchingSolidsTest, CubesStayTwoClosedSolidsThroughCleaningAndBack) {
    const BrepCounts counts = Count(*read.breps[0]);
    EXPECT_EQ(counts.faces, 12u);
    EXPECT_EQ(counts.edges, 23u);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1, 1}));
    ExpectHealed(*read.breps[0]);

    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, read.breps[0], read.breps[0]->GetTolerance(), out), 1000);
    const std::unique_ptr<IwBrep> cleaned(out);
    const BrepCounts after = Count(*cleaned);
    EXPECT_EQ(after.faces, 12u);
    EXPECT_EQ(after.edges, 23u);
    EXPECT_EQ(after.shells, counts.shells);

    CvNlibStack workspace;
    CvTSLibToNlibObject converter(workspace(), cleaned->GetTolerance());
    CvNlibAbstractSolid* made = nullptr;
    ASSERT_EQ(converter.ConvertIwBrep(cleaned.get(), made), 1000);
    const std::unique_ptr<CvNlibAbstractSolid> solid(made);
    ASSERT_EQ(solid->GetMajorType(), CvNlibMajorNMTBrep);
    const auto& body = static_cast<const CvNlibNMTBrep&>(*solid);
    ASSERT_EQ(body.GetBreps().size(), 2u);
    EXPECT_EQ(body.GetNMTShells().size(), 0u);
    for (const CvNlibBrep* cube : body.GetBreps()) {
        ASSERT_EQ(cube->GetClosedShells().size(), 1u);
        EXPECT_TRUE(cube->GetClosedShells()[0].first->IsClosed());
        EXPECT_EQ(cube->GetClosedShells()[0].first->CountFaces(), 6u);
    }
}

} // namespace
