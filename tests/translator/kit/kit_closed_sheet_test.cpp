// A sheet whose faces close up, such as a whole sphere read as one trimmed surface: the kit holds
// it as a sheet whose one side bounds what it encloses, and it is written as a closed shell of its
// one face, to SAT and to IGES.

#include "kit_fixture_read.h"
#include "kit_write_back.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibStack.h"
#include "CvTSLibToNlibObject.h"

#include "IwBrep.h"

#include <memory>
#include <string>

namespace {

class KitClosedSheetTest : public KitFixtureReadTest {
protected:
    void SetUp() override {
        KitFixtureReadTest::SetUp();
        ReadOneBrep("iges_kit_whole_sphere.igs");
    }
};

TEST_F(KitClosedSheetTest, TheWholeSphereComesBackAsAClosedShellOfItsOneFace) {
    CvNlibStack workspace;
    CvTSLibToNlibObject converter(workspace(), read.breps[0]->GetTolerance());
    CvNlibAbstractSolid* made = nullptr;
    ASSERT_EQ(converter.ConvertIwBrep(read.breps[0], made), 1000);
    const std::unique_ptr<CvNlibAbstractSolid> solid(made);
    ASSERT_EQ(solid->GetMajorType(), CvNlibMajorBrep);
    const auto& brep = static_cast<const CvNlibBrep&>(*solid);
    EXPECT_FALSE(brep.IsOpenShell());
    ASSERT_EQ(brep.GetClosedShells().size(), 1u);
    EXPECT_TRUE(brep.GetClosedShells()[0].first->IsClosed());
    EXPECT_EQ(brep.CountFaces(), 1u);
}

TEST_F(KitClosedSheetTest, WritesToSatAndIgesAndReadsBackAsOneFace) {
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(sx::test::FacesWrittenAndReadBack("kit_whole_sphere", extension, logger, header,
                                                    read.breps),
                  1);
    }
}

} // namespace
