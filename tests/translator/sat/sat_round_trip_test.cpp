// Objects written as SAT and read back through the SAT reader: B-reps keep their topology,
// trimmed surfaces come back as one-face bodies, curves and surfaces keep their NURBS data.

#include "brep_topology.h"
#include "cv_temp_file.h"
#include "entry_point_objects.h"
#include "nurbs_builders.h"
#include "sat_processing.h"
#include "shell_samples.h"
#include "trim_loop_samples.h"

#include "generators/exchange_files.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibSat.h"
#include "CvNlibSatWrite.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntitySurface.h"
#include "CvSatSubtypeIntcur.h"
#include "CvTranslationOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// What CvNlibSatRead hands over from a file, owned until the end of the test.
struct ReadBack : EntryPointObjects {
    // gtest's ASSERT macros cannot be used in a constructor, so the result of the read is only
    // stored here, and the tests assert status before they look at the objects.
    explicit ReadBack(const std::string& path) { status = ReadSat(path); }

    long status = 0;
};

// The vectors the write entry point takes, filled by the test.
struct ToWrite {
    // Plain pointers to objects that the tests hold elsewhere, on the stack, in unique_ptr lists
    // or in a ReadBack; those holders must outlive the call to Write.
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;

    long Write(const std::string& path, int version) const {
        CvExportOptions options;
        options.satVersion = version;
        return CvNlibSatWrite(path.c_str(), 1e-6, options, points, curves, surfaces, trimmed, breps,
                              nullptr);
    }
};

TEST(SatRoundTrip, BoxSolidReadsBackClosedWithPartneredCoedges) {
    CvNlibSolidComponents store;
    AddCube(store);
    CvNlibBrep cube(store);
    ASSERT_EQ(cube.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    ToWrite objects;
    objects.breps.push_back(&cube);
    ASSERT_EQ(objects.breps.IsOkay(), 1000);

    for (const int version : {400, 700, 1100, 1900}) {
        const std::string path = CvTempPath("round_trip_box_" + std::to_string(version) + ".sat");
        ASSERT_EQ(objects.Write(path, version), 1000);
        ReadBack back(path);
        ASSERT_EQ(back.status, 1000) << version;
        ASSERT_EQ(back.breps.size(), 1u) << version;
        // A cube has 6 faces, 12 edges and 8 vertices. If neighbouring faces did not share their
        // edges, 24 edges would come back.
        EXPECT_EQ(TopologyOf(*back.breps[0]), (BrepTopology{true, 1, 6, 12, 8})) << version;

        // The read entry point hands over finished B-reps and no records, so the same file is
        // parsed a second time to see how its coedges and curves were written.
        SatProcessing records(CvReadWholeFile(path), version);
        ASSERT_EQ(records.readStatus, 1000);
        unsigned coedges = 0;
        for (const CvSatData::Entry* e = records.file.BeginData(); e != records.file.EndData();
             ++e) {
            // The curves carry their exact ranges as fields at every version written here.
            if (e->second->GetType() == CvSatTagEntityIntcurve) {
                const auto* curve = static_cast<const CvSatEntityIntcurve*>(e->second);
                // static_cast checks nothing at run time, so the tag is asked first; ASSERT stops
                // the test before a record of another class is read as an exactcur.
                ASSERT_TRUE(curve->intcurve.subtype->CanSafelyCastToType(CvSatTagSubtypeExactcur));
                const auto* exact =
                    static_cast<const CvSatSubtypeExactcur*>(curve->intcurve.subtype);
                EXPECT_TRUE(exact->exactRange.end.IsDataPresent()) << version;
            }
            if (e->second->GetType() != CvSatTagEntityCoedge)
                continue;
            ++coedges;
            const auto* coedge = static_cast<const CvSatEntityCoedge*>(e->second);
            ASSERT_TRUE(records.file.EntityPresent(coedge->partner));
            const auto* partner =
                static_cast<const CvSatEntityCoedge*>(records.file.GetEntity(coedge->partner));
            // The entry's key is the record's number, which is what partner links hold, so two
            // steps along the link must lead back to this coedge. If coedge 10 names 14 as its
            // partner, record 14 must name 10, and both must name the same edge.
            EXPECT_EQ(partner->partner, static_cast<int>(e->first));
            EXPECT_EQ(partner->edge, coedge->edge);
        }
        // 6 faces with 4 sides each make 24 coedges, two for each of the 12 edges. The count also
        // shows that the loop met coedges at all, since its checks say nothing when none is found.
        EXPECT_EQ(coedges, 24u);
    }
}

TEST(SatRoundTrip, BrepsReadFromFilesWriteBackWithTheSameTopology) {
    std::vector<std::string> paths;
    for (const char* fixture : {"sat_cube_v700.sat", "sat_cube_open_v700.sat",
                                "sat_cube_void_v700.sat", "sat_cube_missing_edge_v700.sat"})
        paths.push_back(std::string(SX_FIXTURES_DIR "/") + fixture);
    paths.push_back(CvWriteTempFile("round_trip_body.sat", sx::bench::GenerateSatBody(150)));
    for (const std::string& path : paths) {
        ReadBack original(path);
        ASSERT_EQ(original.status, 1000) << path;
        // Without this, a file that yielded no B-rep would agree with an equally empty result and
        // pass.
        ASSERT_GT(original.breps.size(), 0u) << path;
        ToWrite objects;
        // Only the pointers are pushed; original keeps the B-reps and has to live until the
        // comparison at the end of the loop body.
        for (CvNlibBrep* brep : original.breps)
            objects.breps.push_back(brep);
        ASSERT_EQ(objects.breps.IsOkay(), 1000);
        // One name serves all the inputs; that works because the file is written and read back
        // before the next input overwrites it.
        const std::string written = CvTempPath("round_trip_written.sat");
        ASSERT_EQ(objects.Write(written, 700), 1000) << path;

        ReadBack back(written);
        ASSERT_EQ(back.status, 1000) << path;
        ASSERT_EQ(back.breps.size(), original.breps.size()) << path;
        for (unsigned i = 0; i < back.breps.size(); ++i)
            EXPECT_EQ(TopologyOf(*back.breps[i]), TopologyOf(*original.breps[i])) << path;
    }
}

TEST(SatRoundTrip, TrimmedSurfacesBecomeOneFaceBodies) {
    // An outer loop and a hole, both in model space only.
    CvNlibTrimmedSurface holed(PlaneOverRectangle(), true);
    // The square runs from x 0.5 to 3.5 and y 0.5 to 1.5 at z 1, and the hole added next, x 1 to 2
    // and y 0.75 to 1.25, lies inside it. The null stands in the place of the parameter-space
    // curve.
    ASSERT_EQ(holed.AddOuterTrimLoop(new CvNlibTrimLoop(Square(0.5, 3.5, 0.5, 1.5, 1), nullptr,
                                                        CvNlibTrimLoopPreferenceModelSpace, true),
                                     true),
              1000);
    ASSERT_EQ(holed.AddTrimLoop(new CvNlibTrimLoop(Square(1, 2, 0.75, 1.25, 1), nullptr,
                                                   CvNlibTrimLoopPreferenceModelSpace, true),
                                true),
              1000);
    // The surface's own boundary around a hole given in parameter space only.
    CvNlibTrimmedSurface natural(PlaneOverRectangle(), true);
    ASSERT_EQ(natural.AddTrimLoop(new CvNlibTrimLoop(nullptr, Square(1, 2, 0.5, 1),
                                                     CvNlibTrimLoopPreferenceParameterSpace, true),
                                  true),
              1000);
    // No outer loop was added to this surface, so its own boundary is asked for as one; together
    // with the hole this gives the two loops expected below.
    ASSERT_EQ(natural.NaturalOuterTrimLoop(), 1000);
    ToWrite objects;
    // The order counts: the corner check below takes the second body to be the one made from
    // natural.
    objects.trimmed.push_back(&holed);
    objects.trimmed.push_back(&natural);
    ASSERT_EQ(objects.trimmed.IsOkay(), 1000);

    const std::string path = CvTempPath("round_trip_trimmed.sat");
    ASSERT_EQ(objects.Write(path, 700), 1000);
    ReadBack back(path);
    ASSERT_EQ(back.status, 1000);
    ASSERT_EQ(back.breps.size(), 2u);
    for (const CvNlibBrep* brep : back.breps) {
        // One face with two loops, where a loop is a single closed curve and so comes back as one
        // edge with one vertex: 2 edges and 2 vertices, and no closed shell.
        EXPECT_EQ(TopologyOf(*brep), (BrepTopology{false, 1, 1, 2, 2}));
        const CvNlibSolidFace* face = brep->GetComponents().GetFace(0);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->m_loops.size(), 2u);
    }
    // The hole given in parameter space lies on the plane where its (u, v) say.
    const CvNlibSolidComponents& store = back.breps[1]->GetComponents();
    std::vector<point> corners;
    for (unsigned v = 0; v < store.GetNumberVertices(); ++v)
        corners.push_back(store.GetVertex(v));
    // The hole's corner at u 1, v 0.5 falls on the point (1, 0.5, 1) of this plane. Any vertex may
    // match, as the order of the vertices is not part of what is checked.
    EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [](const point& p) {
        return Distance(p, CvMakePoint(1, 0.5, 1)) < 1e-6;
    }));

    // A loop with no curve at all cannot become an edge.
    CvNlibTrimmedSurface empty(PlaneOverRectangle(), true);
    ASSERT_EQ(
        empty.AddTrimLoop(
            new CvNlibTrimLoop(nullptr, nullptr, CvNlibTrimLoopPreferenceUnstated, true), true),
        1000);
    ToWrite failing;
    failing.trimmed.push_back(&empty);
    ASSERT_EQ(failing.trimmed.IsOkay(), 1000);
    const std::string refused = CvTempPath("round_trip_refused.sat");
    EXPECT_EQ(failing.Write(refused, 700), 1001);
    // A refused write must not leave a partial file under the path.
    EXPECT_FALSE(std::filesystem::exists(refused));
}

// The max fields are the highest indices and not counts, hence the inclusive loops: the cubic
// below has 4 points and 8 knots, so maxPoint is 3 and maxKnot is 7. The sizes are asserted first
// because the loops index both curves by the limits of a. A failed ASSERT leaves only this
// function, and the caller goes on.
void ExpectSameNurbsCurve(const curve* a, const curve* b) {
    ASSERT_EQ(a->degree, b->degree);
    ASSERT_EQ(a->maxPoint, b->maxPoint);
    ASSERT_EQ(a->maxKnot, b->maxKnot);
    for (long i = 0; i <= a->maxKnot; ++i)
        EXPECT_NEAR(a->knots[i], b->knots[i], 1e-9) << i;
    for (long i = 0; i <= a->maxPoint; ++i) {
        EXPECT_NEAR(a->points[i].x, b->points[i].x, 1e-9) << i;
        EXPECT_NEAR(a->points[i].y, b->points[i].y, 1e-9) << i;
        EXPECT_NEAR(a->points[i].z, b->points[i].z, 1e-9) << i;
        EXPECT_NEAR(a->points[i].w, b->points[i].w, 1e-9) << i;
    }
}

// The net is indexed by U first and V second, each up to its own highest index. As for curves,
// degrees and sizes must agree before an element of b is touched.
void ExpectSameNurbsSurface(const surface* a, const surface* b) {
    ASSERT_EQ(a->degreeU, b->degreeU);
    ASSERT_EQ(a->degreeV, b->degreeV);
    ASSERT_EQ(a->maxPointU, b->maxPointU);
    ASSERT_EQ(a->maxPointV, b->maxPointV);
    ASSERT_EQ(a->maxKnotU, b->maxKnotU);
    ASSERT_EQ(a->maxKnotV, b->maxKnotV);
    for (long i = 0; i <= a->maxKnotU; ++i)
        EXPECT_NEAR(a->knotsU[i], b->knotsU[i], 1e-9) << i;
    for (long i = 0; i <= a->maxKnotV; ++i)
        EXPECT_NEAR(a->knotsV[i], b->knotsV[i], 1e-9) << i;
    for (long i = 0; i <= a->maxPointU; ++i) {
        for (long j = 0; j <= a->maxPointV; ++j) {
            const hpoint& p = a->net[i][j];
            const hpoint& q = b->net[i][j];
            EXPECT_NEAR(p.x, q.x, 1e-9) << i << " " << j;
            EXPECT_NEAR(p.y, q.y, 1e-9) << i << " " << j;
            EXPECT_NEAR(p.z, q.z, 1e-9) << i << " " << j;
            EXPECT_NEAR(p.w, q.w, 1e-9) << i << " " << j;
        }
    }
}

TEST(SatRoundTrip, CurvesAndSurfacesKeepTheirNurbsData) {
    nlib_test::Workspace ws;
    // A closed rational circle and an open cubic; a sphere with its two poles and a wavy patch.
    curve* nurbsCurves[] = {
        nlib_test::makeCircle(ws(), 3.0, 1, 2, 3),
        nlib_test::makeCurve(ws(), 3,
                             {nlib_test::weighted(0, 0, 0, 1), nlib_test::weighted(1, 2, 0, 1),
                              nlib_test::weighted(2, -1, 1, 1), nlib_test::weighted(4, 0, 2, 1)},
                             {0, 0, 0, 0, 1, 1, 1, 1})};
    surface* nurbsSurfaces[] = {nlib_test::makeSphere(ws(), 2.0), nlib_test::makeWavySurface(ws())};
    std::vector<std::unique_ptr<CvNlibCURVE>> curveObjects;
    std::vector<std::unique_ptr<CvNlibSURFACE>> surfaceObjects;
    ToWrite objects;
    for (curve* c : nurbsCurves) {
        curveObjects.push_back(std::make_unique<CvNlibCURVE>(c, ws()));
        objects.curves.push_back(curveObjects.back().get());
    }
    for (surface* s : nurbsSurfaces) {
        surfaceObjects.push_back(std::make_unique<CvNlibSURFACE>(s, ws()));
        objects.surfaces.push_back(surfaceObjects.back().get());
    }
    ASSERT_EQ(objects.curves.IsOkay(), 1000);
    ASSERT_EQ(objects.surfaces.IsOkay(), 1000);

    for (const int version : {400, 700, 1100}) {
        const std::string path = CvTempPath("round_trip_nurbs_" + std::to_string(version) + ".sat");
        ASSERT_EQ(objects.Write(path, version), 1000);
        // The wire bodies come back as curves through the read entry point.
        ReadBack back(path);
        ASSERT_EQ(back.status, 1000) << version;
        ASSERT_EQ(back.curves.size(), 2u) << version;
        for (unsigned i = 0; i < 2; ++i) {
            // A failure inside the comparison helper names only the helper's line; the trace adds
            // the version.
            SCOPED_TRACE(version);
            curve* read = nullptr;
            ASSERT_EQ(back.curves[i]->MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, read),
                      1000);
            // Relies on the curves coming back in the order in which they were pushed.
            ExpectSameNurbsCurve(read, nurbsCurves[i]);
        }
        // Free surface records follow the bodies, where the reader does not look: the reader's
        // processor converts them.
        SatProcessing records(CvReadWholeFile(path), version);
        ASSERT_EQ(records.readStatus, 1000);
        unsigned found = 0;
        for (const CvSatData::Entry* e = records.file.BeginData(); e != records.file.EndData();
             ++e) {
            if (e->second->GetType() != CvSatTagEntitySpline)
                continue;
            CvStdAutoPtr<CvNlibObject> object;
            ASSERT_EQ(records.Convert(static_cast<int>(e->first), object), 1000);
            ASSERT_EQ(object->GetMajorType(), CvNlibMajorSurface);
            surface* read = nullptr;
            ASSERT_EQ(static_cast<CvNlibSurface*>(object.get())->MakeNurbs(ws(), 1e-6, read), 1000);
            SCOPED_TRACE(version);
            // nurbsSurfaces has 2 entries, so a third spline record must stop the test before
            // found is used as an index.
            ASSERT_LT(found, 2u);
            ExpectSameNurbsSurface(read, nurbsSurfaces[found++]);
        }
        EXPECT_EQ(found, 2u) << version;
    }
}

} // namespace
