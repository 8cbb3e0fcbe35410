// Constructs of other senders between the formats through the read and write entry points: what
// one reader makes, the other format's writer writes and its reader gives back.

#include "brep_topology.h"
#include "cv_temp_file.h"
#include "entry_point_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFixtures = SX_FIXTURES_DIR "/";

// A closed edge curve whose ends meet within the file's resolution, its vertex at a C0 joint of
// its degree 5 spans, is written as IGES and read back whole.
TEST(SatExchange, ClosedC0EdgeCurveIsWrittenAsIges) {
    EntryPointObjects read;
    ASSERT_EQ(read.ReadSat(kFixtures + "sat_closed_c0_edge_v700.sat"), 1000);
    ASSERT_EQ(read.breps.size(), 1u);
    const std::string path = CvTempPath("closed_c0_edge.igs");
    ASSERT_EQ(read.WriteIges(path), 1000);
    EntryPointObjects back;
    ASSERT_EQ(back.ReadIges(path), 1000);
    ASSERT_EQ(back.breps.size(), 1u);
    EXPECT_EQ(back.breps[0]->CountFaces(), 1u);
    ExpectBox(EdgeBox(*back.breps[0]), {0, 10, 0, 10, 0, 0}, 1e-6);
}

// A loop that prefers its parameter-space curve gives its face that curve on the cone patch, not
// its wrong model-space square.
TEST(SatExchange, PreferredParameterSpaceLoopShapesTheSatFace) {
    EntryPointObjects read;
    ASSERT_EQ(read.ReadIges(kFixtures + "iges_preferred_parameter_loop.igs"), 1000);
    ASSERT_EQ(read.trimmed.size(), 1u);
    const std::string path = CvTempPath("preferred_loop.sat");
    ASSERT_EQ(read.WriteSat(path), 1000);
    EntryPointObjects back;
    ASSERT_EQ(back.ReadSat(path), 1000);
    ASSERT_EQ(back.breps.size(), 1u);
    EXPECT_EQ(back.breps[0]->CountFaces(), 1u);
    const minmaxbox box = EdgeBox(*back.breps[0]);
    EXPECT_NEAR(box.zmin, 2.5, 1e-3);
    EXPECT_NEAR(box.zmax, 7.5, 1e-3);
}

// Free surfaces and points written as SAT come back: the surface as a one-face sheet body on its
// whole domain, each point as a point.
TEST(SatExchange, FreeSurfacesAndPointsComeBackFromSat) {
    EntryPointObjects read;
    ASSERT_EQ(read.ReadIges(kFixtures + "iges_free_surface_and_points.igs"), 1000);
    ASSERT_EQ(read.surfaces.size(), 1u);
    ASSERT_EQ(read.points.size(), 2u);
    const std::string path = CvTempPath("free_surface_and_points.sat");
    ASSERT_EQ(read.WriteSat(path), 1000);
    EntryPointObjects back;
    ASSERT_EQ(back.ReadSat(path), 1000);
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
