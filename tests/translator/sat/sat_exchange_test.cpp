// Constructs of other senders between the formats through the read and write entry points: what
// one reader makes, the other format's writer writes and its reader gives back.

#include "brep_topology.h"
#include "cv_temp_file.h"
#include "entry_point_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFixtures = SX_FIXTURES_DIR "/";

// Reads the fixture with the reader of its format, writes what that gives with the other
// format's writer and reads the written file back into back.
void ThereAndBack(const std::string& fixture, EntryPointObjects& back) {
    const bool sat = fixture.ends_with(".sat");
    EntryPointObjects read;
    ASSERT_EQ(sat ? read.ReadSat(kFixtures + fixture) : read.ReadIges(kFixtures + fixture), 1000);
    const std::string path = CvTempPath(fixture + (sat ? ".igs" : ".sat"));
    ASSERT_EQ(sat ? read.WriteIges(path) : read.WriteSat(path), 1000);
    ASSERT_EQ(sat ? back.ReadIges(path) : back.ReadSat(path), 1000);
}

// A closed edge curve whose ends meet within the file's resolution, its vertex at a C0 joint of
// its degree 5 spans, is written as IGES and read back whole.
TEST(SatExchange, ClosedC0EdgeCurveIsWrittenAsIges) {
    EntryPointObjects back;
    ThereAndBack("sat_closed_c0_edge_v700.sat", back);
    ASSERT_EQ(back.breps.size(), 1u);
    EXPECT_EQ(back.breps[0]->CountFaces(), 1u);
    ExpectBox(EdgeBox(*back.breps[0]), {0, 10, 0, 10, 0, 0}, 1e-6);
}

// A loop that prefers its parameter-space curve gives its face that curve on the cone patch, not
// its wrong model-space square.
TEST(SatExchange, PreferredParameterSpaceLoopShapesTheSatFace) {
    EntryPointObjects back;
    ThereAndBack("iges_preferred_parameter_loop.igs", back);
    ASSERT_EQ(back.breps.size(), 1u);
    EXPECT_EQ(back.breps[0]->CountFaces(), 1u);
    const minmaxbox box = EdgeBox(*back.breps[0]);
    EXPECT_NEAR(box.zmin, 2.5, 1e-3);
    EXPECT_NEAR(box.zmax, 7.5, 1e-3);
}

// Free surfaces and points written as SAT come back: the surface as a one-face sheet body on its
// whole domain, each point as a point.
TEST(SatExchange, FreeSurfacesAndPointsComeBackFromSat) {
    EntryPointObjects back;
    ThereAndBack("iges_free_surface_and_points.igs", back);
    ASSERT_EQ(back.points.size(), 2u);
    EXPECT_EQ(back.points[0]->GetPoint().z, 3.0);
    EXPECT_EQ(back.points[1]->GetPoint().z, 6.0);
    EXPECT_EQ(back.surfaces.size(), 0u);
    ASSERT_EQ(back.breps.size(), 1u);
    EXPECT_TRUE(back.breps[0]->IsOpenShell());
    EXPECT_EQ(back.breps[0]->CountFaces(), 1u);
    ExpectBox(EdgeBox(*back.breps[0]), {0, 10, 0, 10, 0, 2}, 1e-6);
}

} // namespace
