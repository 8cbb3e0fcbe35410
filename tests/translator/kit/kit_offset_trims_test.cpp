// Trimmed surfaces on offset surfaces, bounded by model-space curves alone: a square on an
// offset plane and a quarter cylinder on an offset surface of revolution. The kit reads both and
// writes both, to SAT and to IGES, and the object-model readers give both faces back.

#include "converted_brep.h"
#include "kit_read.h"
#include "kit_test.h"
#include "kit_write_back.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwOffsetSurface.h"

namespace {

using sx::test::FixturePath;
using sx::test::KitReadArrays;

class KitOffsetTrimsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_EQ(CvTSLibIgesRead(context, FixturePath("iges_kit_offset_trims.igs").c_str(), logger,
                                  CvImportOptions(), header, &read.points, &read.curves,
                                  &read.surfaces, &read.breps, &read.instances, nullptr),
                  1000);
    }

    sx::test::RecordingLogger logger;
    CvHeaderInfo header;
    KitReadArrays read;
};

TEST_F(KitOffsetTrimsTest, BothFacesAreReadOnTheirOffsetSurfaces) {
    ASSERT_EQ(read.breps.GetSize(), 2u);
    for (unsigned long i = 0; i < read.breps.GetSize(); ++i) {
        SCOPED_TRACE(i);
        IwTA<IwFace*> faces;
        ASSERT_EQ(read.breps[i]->GetFaces(faces), IW_SUCCESS);
        ASSERT_EQ(faces.GetSize(), 1u);
        EXPECT_TRUE(faces[0]->GetSurface()->IsKindOf(IW_OFFSET_SURFACE_TYPE));
        ExpectHealed(*read.breps[i]);
    }
}

TEST_F(KitOffsetTrimsTest, WritesToSatAndIgesAndReadsBackBothFaces) {
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(sx::test::FacesWrittenAndReadBack("kit_offset_trims", extension, logger, header,
                                                    read.breps),
                  2);
    }
}

} // namespace
