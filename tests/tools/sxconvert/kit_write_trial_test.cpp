// The trial write of the kit conversion: what the writer of the output's format takes passes,
// what it refuses comes back with the writer's status and the reason it noted.

#include "SxKitModel.h"
#include "SxKitWriteTrial.h"

#include "recording_logger.h"

#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The trimmed surfaces of the offset fixture as kit B-reps: a square on an offset plane, then a
// quarter cylinder on an offset surface of revolution.
class SxKitWriteTrialTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(SX_FIXTURES_DIR) + "/iges_kit_offset_trims.igs";
        ASSERT_EQ(CvTSLibIgesRead(context, path.c_str(), logger, CvImportOptions(), read.header,
                                  &read.points, &read.curves, &read.surfaces, &read.breps,
                                  &read.instances, nullptr),
                  1000);
        ASSERT_EQ(read.breps.GetSize(), 2u);
    }

    const IwContext context{1000, 200, 200, 200};
    sx::test::RecordingLogger logger;
    // Declared after the context, so that the objects go before it.
    SxKitModel read;
    IwTA<IwBrep*>& breps = read.breps;
};

TEST_F(SxKitWriteTrialTest, WrittenFacesPassAndARefusedOneIsNamedWithTheWritersReason) {
    for (const SxFormat format : {SxFormat::Sat, SxFormat::Iges}) {
        SCOPED_TRACE(format == SxFormat::Sat ? "SAT" : "IGES");
        const SxKitWriteTrial trial(format, 0.001, 700);
        for (unsigned long i = 0; i < breps.GetSize(); ++i) {
            CvStdString reason;
            EXPECT_EQ(trial.Brep(breps[i], reason), 1000) << i;
            ASSERT_EQ(reason.IsOkay(), 1000);
            EXPECT_EQ(reason.length(), 0u);
        }
    }
    // Written to a billionth, the offset cylinder's NURBS form would take more memory than the
    // SAT writer allows.
    breps[1]->SetTolerance(1e-9);
    const SxKitWriteTrial trial(SxFormat::Sat, 0.001, 700);
    CvStdString reason;
    EXPECT_EQ(trial.Brep(breps[1], reason), 2324);
    ASSERT_EQ(reason.IsOkay(), 1000);
    EXPECT_EQ(std::string(reason.c_str()), "its offset surface could not be converted");
}

} // namespace
