// Reading SAT files straight into kit objects: solids, sheets and voids with the object-model
// read's faces, appended to the caller's arrays; the caller's file model; the receptacle's
// refusal.
#include "answering_receptacle.h"
#include "converted_brep.h"
#include "kit_read.h"
#include "kit_test.h"
#include "recording_receptacle.h"

#include "CvHeaderInfo.h"
#include "CvSatFile.h"
#include "CvTSLibSatRead.h"

#include "IwEdge.h"
#include "IwVertex.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using sx::test::FixturePath;
using sx::test::KitReadArrays;
using sx::test::RecordingLogger;
using sx::test::RecordingReceptacle;

namespace {

class SatKitReadTest : public KitTest {
protected:
    RecordingLogger logger;
    CvHeaderInfo header;
    const std::string cube = FixturePath("sat_cube_v700.sat");
};

TEST_F(SatKitReadTest, SolidsSheetsAndVoidsKeepTheObjectModelReadsFaces) {
    struct Case {
        const char* file;
        // For each B-rep, the face-use shells of each region, the infinite region first.
        std::vector<std::vector<unsigned long>> shells;
    };
    const Case cases[] = {
        {"sat_cube_v700.sat", {{1, 1}}},
        {"sat_cube_open_v700.sat", {{1, 1}, {1}}},
        {"sat_cube_void_v700.sat", {{1, 2, 1}}},
        // Solids once made face by face: an arc running past its vertex across a seam, a tolerant
        // edge off its second face, a fillet on a torus whose seams are imprinted in turn.
        {"sat_cylinder_arc_past_seam_vertex_v700.sat", {{1, 1}}},
        {"sat_slab_tolerant_edge_off_neighbour_v700.sat", {{1, 1}}},
        {"sat_shaft_flange_fillet_torus_v700.sat", {{1, 1}}},
    };
    // Without an instance array, a body placed as an instance arrives as its placed B-reps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const sx::test::ModelObjects model = sx::test::ReadModel(c.file, true);
        KitReadArrays arrays;
        ASSERT_EQ(CvTSLibSatRead(context, FixturePath(c.file).c_str(), logger, CvImportOptions(),
                                 header, &arrays.points, &arrays.curves, &arrays.surfaces,
                                 &arrays.breps, nullptr, nullptr),
                  1000);
        ASSERT_EQ(arrays.breps.GetSize(), model.faceCounts.size());
        ASSERT_EQ(arrays.breps.GetSize(), c.shells.size());
        for (unsigned long i = 0; i < arrays.breps.GetSize(); ++i) {
            const BrepCounts counts = Count(*arrays.breps[i]);
            EXPECT_EQ(counts.faces, model.faceCounts[i]);
            EXPECT_EQ(counts.shells, c.shells[i])
                << "B-rep " << i << " of " << counts.faces << " faces";
            ExpectHealed(*arrays.breps[i]);
        }
    }
}

// The edges of brep held to more than the slab's working tolerance.
std::vector<const IwEdge*> TolerantEdges(const IwBrep& brep) {
    IwTA<IwEdge*> edges;
    std::vector<const IwEdge*> tolerant;
    EXPECT_EQ(brep.GetEdges(edges), IW_SUCCESS);
    for (unsigned long e = 0; e < edges.GetSize(); ++e)
        if (edges[e]->GetTolerance() > 1e-5)
            tolerant.push_back(edges[e]);
    return tolerant;
}

// A tolerant edge whose curve is the parameter-space curve of one of its faces lies within the
// edge's tolerance of the edge's own course, and so within twice the tolerance of its other face:
// the kit edge takes twice the tolerance, and its vertices with it. The slab's edge of tolerance
// 1e-4 between its two top patches bows 1.5e-4 off the second.
TEST_F(SatKitReadTest, TolerantEdgeOnOneFacesCurveTakesTwiceItsTolerance) {
    KitReadArrays arrays;
    ASSERT_EQ(CvTSLibSatRead(context,
                             FixturePath("sat_slab_tolerant_edge_off_neighbour_v700.sat").c_str(),
                             logger, CvImportOptions(), header, &arrays.points, &arrays.curves,
                             &arrays.surfaces, &arrays.breps, nullptr, nullptr),
              1000);
    ASSERT_EQ(arrays.breps.GetSize(), 1u);
    const std::vector<const IwEdge*> tolerant = TolerantEdges(*arrays.breps[0]);
    ASSERT_EQ(tolerant.size(), 1u);
    EXPECT_DOUBLE_EQ(tolerant[0]->GetTolerance(), 2e-4);
    EXPECT_GE(tolerant[0]->GetStartVertex()->GetTolerance(), 2e-4);
    EXPECT_GE(tolerant[0]->GetEndVertex()->GetTolerance(), 2e-4);
}

// The same slab with its tolerant edge bowing farther off the second patch. The file gives 2e-4
// there (the edge's 1e-4, twice over its first patch's curve): the kit takes the edge with its
// tolerance raised at most 20 times that (twice ten of the file's tolerances, as a sender closes
// its loops), to 0.0032 in the kit's steps of 4, the vertices keeping theirs, and the read says so
// once; an edge bowing past 0.0032 is refused as the kit refuses any edge it cannot drop, and the
// slab is made face by face.
TEST_F(SatKitReadTest, EdgeToleranceIsRaisedWithinABoundOfTheFilesOwnAndTold) {
    struct Case {
        const char* file;
        bool raised;
    };
    for (const Case& c :
         {Case{"sat_slab_tolerant_edge_bowing_0.0025_off_neighbour_v700.sat", true},
          Case{"sat_slab_tolerant_edge_bowing_0.003_off_neighbour_v700.sat", true},
          Case{"sat_slab_tolerant_edge_bowing_0.0033_off_neighbour_v700.sat", false}}) {
        SCOPED_TRACE(c.file);
        RecordingLogger log;
        KitReadArrays arrays;
        ASSERT_EQ(CvTSLibSatRead(context, FixturePath(c.file).c_str(), log, CvImportOptions(),
                                 header, &arrays.points, &arrays.curves, &arrays.surfaces,
                                 &arrays.breps, nullptr, nullptr),
                  1000);
        const auto sent = [&](const std::string& line) {
            return std::count(log.calls.begin(), log.calls.end(), line);
        };
        EXPECT_EQ(sent("4 Edge tolerances raised for the B-rep to hold together: 1 edge, the "
                       "largest to 0.0032, 16 times what the file gives there"),
                  c.raised ? 1 : 0);
        EXPECT_EQ(sent("not created 2323"), c.raised ? 0 : 1);
        ASSERT_EQ(arrays.breps.GetSize(), 1u);
        if (!c.raised)
            continue;
        EXPECT_EQ(Count(*arrays.breps[0]).shells, (std::vector<unsigned long>{1, 1}));
        const std::vector<const IwEdge*> tolerant = TolerantEdges(*arrays.breps[0]);
        ASSERT_EQ(tolerant.size(), 1u);
        EXPECT_NEAR(tolerant[0]->GetTolerance(), 0.0032, 1e-15);
        EXPECT_DOUBLE_EQ(tolerant[0]->GetStartVertex()->GetTolerance(), 2e-4);
        EXPECT_DOUBLE_EQ(tolerant[0]->GetEndVertex()->GetTolerance(), 2e-4);
    }
}

TEST_F(SatKitReadTest, ArrayFormsAppendToWhatTheArraysHold) {
    const std::unique_ptr<IwBrep> earlier(new (context) IwBrep());
    KitReadArrays arrays;
    arrays.points.Add(IwVector3d(9, 9, 9));
    arrays.breps.Add(earlier.get());
    ASSERT_EQ(CvTSLibSatRead(context, cube.c_str(), logger, CvImportOptions(), header,
                             &arrays.points, &arrays.curves, &arrays.surfaces, &arrays.breps,
                             &arrays.instances, nullptr),
              1000);
    CvSatFile file;
    ASSERT_EQ(CvTSLibSatRead(context, cube.c_str(), logger, CvImportOptions(), file, header,
                             &arrays.points, &arrays.curves, &arrays.surfaces, &arrays.breps,
                             nullptr),
              1000);
    ASSERT_EQ(CvTSLibSatRead(context, cube.c_str(), header, &arrays.points, &arrays.curves,
                             &arrays.surfaces, &arrays.breps, 1, 0, nullptr),
              1000);
    EXPECT_EQ(arrays.points.GetSize(), 1u);
    ASSERT_EQ(arrays.breps.GetSize(), 4u);
    EXPECT_EQ(arrays.breps[0], earlier.get());
    arrays.breps.RemoveAt(0);
    for (unsigned long i = 0; i < arrays.breps.GetSize(); ++i)
        EXPECT_EQ(sx::test::FaceCount(*arrays.breps[i]), 6u);
    EXPECT_EQ(file.GetVersion(), 700) << "the caller's file model holds the parsed file";
    EXPECT_GT(file.GetNumberEntities(), 0u);
}

// A receptacle that keeps the parsed file for itself.
class SatFileKeepingReceptacle
    : public sx::test::AnsweringReceptacle<CvTSLibSatReceptacleInterface> {
public:
    CvSatFile* ShouldFillThisSatFile() const override { return &file; }
    mutable CvSatFile file;
};

TEST_F(SatKitReadTest, OnlyARealSatReceptacleIsAskedForTheFileModel) {
    SatFileKeepingReceptacle keeping;
    ASSERT_EQ(CvTSLibSatRead(context, cube.c_str(), logger, CvImportOptions(), keeping, nullptr),
              1000);
    EXPECT_EQ(keeping.file.GetVersion(), 700);
    EXPECT_GT(keeping.file.GetNumberEntities(), 0u);

    sx::test::ClaimingReceptacle<CvTranslatorSat> claiming;
    ASSERT_EQ(CvTSLibSatRead(context, cube.c_str(), logger, CvImportOptions(), claiming, nullptr),
              1000);
    ASSERT_EQ(claiming.breps.size(), 1u);
    EXPECT_EQ(sx::test::FaceCount(*claiming.breps[0]), 6u);
}

TEST_F(SatKitReadTest, ReceptaclesRefusalEndsTheReadWithItsStatus) {
    RecordingReceptacle receptacle;
    // The counts, the header, the counts again, then the B-rep.
    receptacle.FailCall(4, 2311);
    EXPECT_EQ(CvTSLibSatRead(context, cube.c_str(), logger, CvImportOptions(), receptacle, nullptr),
              2311);
    EXPECT_TRUE(receptacle.calls.back().starts_with("brep ")) << receptacle.calls.back();
}

TEST_F(SatKitReadTest, NameThatCannotBeCopiedGives1002) {
    RecordingReceptacle receptacle;
    KitReadArrays arrays;
    CvSatFile file;
    EXPECT_EQ(CvTSLibSatRead(context, nullptr, logger, CvImportOptions(), receptacle, nullptr),
              1002);
    EXPECT_EQ(CvTSLibSatRead(context, nullptr, logger, CvImportOptions(), header, nullptr, nullptr,
                             nullptr, &arrays.breps, nullptr, nullptr),
              1002);
    EXPECT_EQ(CvTSLibSatRead(context, nullptr, logger, CvImportOptions(), file, header, nullptr,
                             nullptr, nullptr, &arrays.breps, nullptr),
              1002);
    EXPECT_EQ(CvTSLibSatRead(context, nullptr, header, nullptr, nullptr, nullptr, &arrays.breps, 1,
                             0, nullptr),
              1002);
    EXPECT_EQ(arrays.breps.GetSize(), 0u);
}

} // namespace
