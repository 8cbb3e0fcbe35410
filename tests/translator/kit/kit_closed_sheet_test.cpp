// A sheet whose faces close up, such as a whole sphere read as one trimmed surface: the kit holds
// it as a sheet, and it is written as one, to SAT and to IGES.

#include "../cv_temp_file.h"
#include "../read_objects.h"
#include "kit_fixture_read.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibSatWrite.h"
#include "CvTSLibToNlibObject.h"
#include "CvTranslationOptions.h"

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

TEST_F(KitClosedSheetTest, TheWholeSphereComesBackAsAnOpenShellOfItsOneFace) {
    CvNlibStack workspace;
    CvTSLibToNlibObject converter(workspace(), read.breps[0]->GetTolerance());
    CvNlibAbstractSolid* made = nullptr;
    ASSERT_EQ(converter.ConvertIwBrep(read.breps[0], made), 1000);
    const std::unique_ptr<CvNlibAbstractSolid> solid(made);
    ASSERT_EQ(solid->GetMajorType(), CvNlibMajorBrep);
    const auto& brep = static_cast<const CvNlibBrep&>(*solid);
    EXPECT_TRUE(brep.IsOpenShell());
    ASSERT_EQ(brep.GetOpenShells().size(), 1u);
    EXPECT_FALSE(brep.GetOpenShells()[0]->IsClosed());
    EXPECT_EQ(brep.CountFaces(), 1u);
}

TEST_F(KitClosedSheetTest, WritesToSatAndIgesAndReadsBackAsOneFace) {
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        const std::string path = CvTempPath(std::string("kit_whole_sphere") + extension);
        const bool sat = std::string(extension) == ".sat";
        const long written =
            sat ? CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                                  nullptr, nullptr, &read.breps, nullptr, nullptr)
                : CvTSLibIgesWrite(path.c_str(), logger, CvExportOptions(), header, nullptr,
                                   nullptr, nullptr, nullptr, &read.breps, nullptr, nullptr);
        ASSERT_EQ(written, 1000);
        CvNlibStack workspace;
        CvReadObjects back;
        double tolerance = 0.0;
        const long status =
            sat ? CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance,
                                back.points, back.curves, back.surfaces, back.trimmed, back.breps,
                                nullptr)
                : CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, back.points,
                                 back.curves, back.surfaces, back.trimmed, back.breps, nullptr);
        ASSERT_EQ(status, 1000);
        unsigned faces = static_cast<unsigned>(back.trimmed.size());
        for (const CvNlibBrep* brep : back.breps)
            faces += brep->CountFaces();
        EXPECT_EQ(faces, 1u);
    }
}

} // namespace
