/*
 * Writes geometry to IGES files in temporary paths, reads it back and compares the two sides.
 * Objects are written either as vectors by kind with CvNlibIgesWrite or one by one through a
 * CvNlibIgesCreator, whose CvIgesFile is then written out. They are read back either into a
 * KeepingImporter, which keeps copies in the order passed, or into the vectors of a ReadVectors.
 * Since vertices may be numbered differently after a round trip, breps are compared by counts,
 * sorted vertices and faces turned into trimmed surfaces. Some tests also count the entities in
 * the file itself, to see that shared data is written once.
 */
#include "cv_temp_file.h"
#include "geometry_comparison.h"
#include "read_objects.h"
#include "shell_samples.h"

#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvIgesWriter.h"
#include "CvMessageLogger.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Given to both ways of writing. Points are compared to 1e-9, so a result that is merely within
// this tolerance still fails.
constexpr double kTolerance = 0.001;

// Keeps a copy of every object it is passed, in order.
class KeepingImporter : public CvNlibImporterInterface {
public:
    // The Pass methods ignore the identifier and return the status of Keep to the reader; the
    // tests find an object by its position alone.
    long PassPoint(const CvAbstractIdentifier&, const CvNlibPoint* p) override { return Keep(p); }
    long PassCoordinateSystem(const CvAbstractIdentifier&,
                              const CvNlibCoordinateSystem* s) override {
        return Keep(s);
    }
    long PassCurve(const CvAbstractIdentifier&, const CvNlibCurve* c) override { return Keep(c); }
    long PassSurface(const CvAbstractIdentifier&, const CvNlibSurface* s) override {
        return Keep(s);
    }
    long PassTrimmedSurface(const CvAbstractIdentifier&, const CvNlibTrimmedSurface* s) override {
        return Keep(s);
    }
    long PassBrep(const CvAbstractIdentifier&, const CvNlibBrep* b) override { return Keep(b); }
    long PassNMTBrep(const CvAbstractIdentifier&, const CvNlibNMTBrep* b) override {
        return Keep(b);
    }
    long PassAssemblyInstance(const CvAbstractIdentifier&,
                              const CvNlibAssemblyInstance* i) override {
        return Keep(i);
    }

    // A position out of range and an object of another type both throw, so a wrong kind of object
    // ends the test instead of being read as something it is not.
    template <class T> const T& At(unsigned i) const {
        return dynamic_cast<const T&>(*objects.at(i));
    }

    // Owns the copies, so references from At are valid only as long as the importer lives.
    std::vector<std::unique_ptr<CvNlibObject>> objects;

private:
    // The reader lends a const pointer for the call; the copy is what lets a test look at the
    // object after the read has returned. The object must not be null.
    long Keep(const CvNlibObject* object) {
        CvNlibObject* copy = nullptr;
        const long status = object->MakeCopy(copy);
        // A failed copy adds no entry, and its status goes back to the reader.
        if (status == 1000)
            objects.emplace_back(copy);
        return status;
    }
};

long ReadObjects(const std::string& path, KeepingImporter& importer) {
    // Messages are dropped, so the returned status and the importer's contents are all that tell
    // how the read went.
    CvNullLogger logger;
    return CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false, importer, logger,
                          nullptr);
}

// Writes objects through the creator's object writer into path.
void WriteObjects(const std::string& path, const std::vector<const CvNlibObject*>& objects) {
    CvIgesFile file;
    CvNlibIgesCreator creator(file, kTolerance);
    // The order matters: Prelude, then the objects, then Postlude complete the file in memory, and
    // only then does the writer put it on disk. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    ASSERT_EQ(creator.Prelude(CvStdString(path.c_str())), 1000);
    for (const CvNlibObject* object : objects) {
        unsigned de = 0;
        ASSERT_EQ(creator.WriteObject(object, 0, 0, de), 1000);
    }
    ASSERT_EQ(creator.Postlude(), 1000);
    CvNullLogger logger;
    CvIgesFileWriter writer(file, logger);
    ASSERT_EQ(writer.SetFile(CvStdString(path.c_str())), 1000);
    ASSERT_EQ(writer.Write(), 1000);
}

// The number of entities of type in the file at path.
unsigned CountEntities(const std::string& path, int type) {
    CvIgesFile file;
    CvNullLogger logger;
    const CvStdString name(path.c_str());
    // Reads the file's entities without making geometry from them, so the count shows what was
    // really written, including lists that never appear as objects of their own.
    CvIgesFileReader reader(file, name, logger, nullptr);
    EXPECT_EQ(reader.Read(), 1000);
    unsigned count = 0;
    for (auto* pair = file.BeginDirectory(); pair != file.EndDirectory(); ++pair)
        count += pair->second->entityType == type ? 1 : 0;
    return count;
}

std::vector<point> Vertices(const CvNlibSolidComponents& store) {
    std::vector<point> vertices;
    for (unsigned i = 0; i < store.GetNumberVertices(); ++i)
        vertices.push_back(store.GetVertex(i));
    // Breps that are equal may number their vertices differently, so both sides are sorted before
    // they are compared by index. Ordering by x, then y, then z is the strict order std::sort
    // needs.
    std::sort(vertices.begin(), vertices.end(), [](const point& a, const point& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    return vertices;
}

void ExpectSamePoints(const std::vector<point>& a, const std::vector<point>& b) {
    // The points are compared pairwise, so both lists must come in the same order. The ASSERT also
    // keeps b[i] within range.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-9);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-9);
        EXPECT_NEAR(a[i].z, b[i].z, 1e-9);
    }
}

TEST(IgesWriteRoundTrip, BoxSolidReadsBackAsAnEqualClosedBrep) {
    CvNlibSolidComponents store;
    AddCube(store);
    CvNlibBrep box(store);
    ASSERT_EQ(box.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    CvStdVector<CvNlibBrep*> breps;
    // The vector holds the address of a local brep, so its elements must not be deleted; it gets
    // no pointer guard, unlike the vectors of faces in the fixtures test.
    breps.push_back(&box);
    ASSERT_EQ(breps.IsOkay(), 1000);
    const std::string path = CvTempPath("round_trip_box.igs");
    ASSERT_EQ(CvNlibIgesWrite(path.c_str(), kTolerance, CvStdVector<CvNlibPoint*>(),
                              CvStdVector<CvNlibCurve*>(), CvStdVector<CvNlibSurface*>(),
                              CvStdVector<CvNlibTrimmedSurface*>(), breps, nullptr),
              1000);

    KeepingImporter read;
    ASSERT_EQ(ReadObjects(path, read), 1000);
    // Only the solid arrives: its six faces are not passed as surfaces of their own.
    ASSERT_EQ(read.objects.size(), 1u);
    const auto& back = read.At<CvNlibBrep>(0);
    EXPECT_FALSE(back.IsOpenShell());
    ASSERT_EQ(back.GetClosedShells().size(), 1u);
    EXPECT_TRUE(back.GetClosedShells()[0].first->IsClosed());
    EXPECT_EQ(back.CountFaces(), 6u);
    const CvNlibSolidComponents& components = back.GetComponents();
    // Six faces with four sides each make 24 uses of edges; 12 edges mean that neighbouring faces
    // still share theirs after the read.
    EXPECT_EQ(components.GetNumberEdges(), 12u);
    ExpectSamePoints(Vertices(components), Vertices(store));
    for (unsigned face = 0; face < components.GetNumberFaces(); ++face)
        EXPECT_EQ(components.GetFace(face)->m_surface->GetMinorType(), CvNlibSurfaceMinorPlane);
}

TEST(IgesWriteRoundTrip, BrepKindsAndSharedListsSurviveTheRoundTrip) {
    CvNlibSolidComponents store;
    // All the shapes go into one store, and FaceRange takes a first face and a count: faces 0 to 5
    // are the first cube, 6 to 11 the second, 12 and 13 the two triangles.
    AddCube(store, 0);
    AddCube(store, 2);
    AddTwoTriangles(store, 5);
    CvNlibBrep left(store);
    ASSERT_EQ(left.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    CvNlibBrep right(store);
    ASSERT_EQ(right.Create(NewShell(store, FaceRange(6, 6)), true, false), 1000);
    CvNlibBrep open(store);
    // CreateOpenShell takes the shell by reference, so the temporary unique_ptr goes on owning it
    // and deletes it when this statement ends.
    ASSERT_EQ(
        open.CreateOpenShell(*std::unique_ptr<CvNlibShell>(NewShell(store, FaceRange(12, 2)))),
        1000);
    CvNlibShell fan(store);
    // Three faces of the first cube, which the brep left uses too, make a shell that is not
    // closed.
    ASSERT_EQ(fan.SetFaces(FaceRange(0, 3), false, false), 1000);
    CvNlibShellPairs shells;
    shells.push_back(CvStdPair<CvNlibShell*, bool>(&fan, false));
    ASSERT_EQ(shells.IsOkay(), 1000);
    CvStdVector<CvNlibBrep*> members;
    members.push_back(&left);
    ASSERT_EQ(members.IsOkay(), 1000);
    CvNlibNMTBrep body(store);
    ASSERT_EQ(body.Create(members, shells), 1000);

    const std::string path = CvTempPath("round_trip_kinds.igs");
    WriteObjects(path, {&left, &right, &open, &body});
    // Four objects but one vertex list (502) and one edge list (504), because all of them are
    // built on the same store.
    EXPECT_EQ(CountEntities(path, 502), 1u);
    EXPECT_EQ(CountEntities(path, 504), 1u);

    KeepingImporter read;
    ASSERT_EQ(ReadObjects(path, read), 1000);
    // The objects come back in the order written. The brep inside the last one is reached only
    // through it and is not passed a second time.
    ASSERT_EQ(read.objects.size(), 4u);
    EXPECT_EQ(read.At<CvNlibBrep>(0).CountFaces(), 6u);
    EXPECT_EQ(read.At<CvNlibBrep>(1).CountFaces(), 6u);
    EXPECT_FALSE(read.At<CvNlibBrep>(1).IsOpenShell());
    EXPECT_TRUE(read.At<CvNlibBrep>(2).IsOpenShell());
    EXPECT_EQ(read.At<CvNlibBrep>(2).CountFaces(), 2u);
    const auto& nmt = read.At<CvNlibNMTBrep>(3);
    ASSERT_EQ(nmt.GetBreps().size(), 1u);
    EXPECT_EQ(nmt.GetBreps()[0]->CountFaces(), 6u);
    ASSERT_EQ(nmt.GetNMTShells().size(), 1u);
    EXPECT_EQ(nmt.GetNMTShells()[0].first->CountFaces(), 3u);
    EXPECT_FALSE(nmt.GetNMTShells()[0].second);
}

// The objects of a file as the vector read gives them, owned.
struct ReadVectors : CvReadObjects {
    explicit ReadVectors(const std::string& path) {
        // The default values of the members below are set before this body runs, so they don't
        // overwrite the status and tolerance it stores.
        status = CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves,
                                surfaces, trimmed, breps, nullptr);
    }

    CvNlibStack workspace;
    long status = 0;
    double tolerance = 0;
};

void ExpectSameTrimmedSurface(const CvNlibTrimmedSurface& expected,
                              const CvNlibTrimmedSurface& actual) {
    ExpectSameSurface(*expected.GetSurface(), *actual.GetSurface());
    ASSERT_EQ(expected.GetTrimLoops().size(), actual.GetTrimLoops().size());
    for (unsigned i = 0; i < expected.GetTrimLoops().size(); ++i) {
        const CvNlibCurve* loop = expected.GetTrimLoops()[i]->GetModelSpaceLoop();
        // A loop may have no model-space curve; then only its presence is compared, through the
        // number of loops.
        if (loop)
            ExpectSameCurve(*loop, *actual.GetTrimLoops()[i]->GetModelSpaceLoop());
    }
}

// Our fixtures read, written with CvNlibIgesWrite and read again give the same objects.
TEST(IgesWriteRoundTrip, FixturesReadWrittenAndReadAgainGiveTheSameObjects) {
    for (const char* name :
         {"iges_cube_solid.igs", "iges_read_surfaces.igs", "iges_read_objects.igs",
          "iges_small_part.igs", "iges_nearly_clamped_spline.igs"}) {
        SCOPED_TRACE(name);
        const ReadVectors first(std::string(SX_FIXTURES_DIR) + "/" + name);
        ASSERT_EQ(first.status, 1000);
        const std::string path = CvTempPath(std::string("again_") + name);
        ASSERT_EQ(CvNlibIgesWrite(path.c_str(), first.tolerance, first.points, first.curves,
                                  first.surfaces, first.trimmed, first.breps, nullptr),
                  1000);
        const ReadVectors second(path);
        ASSERT_EQ(second.status, 1000);
        // Compared exactly: the number written to the file must read back as the same double.
        EXPECT_EQ(second.tolerance, first.tolerance);
        // The sizes are asserted first because the loops below index both sides by the counts of
        // the first. A failed ASSERT here ends the test, so later fixtures are not tried.
        ASSERT_EQ(second.points.size(), first.points.size());
        ASSERT_EQ(second.curves.size(), first.curves.size());
        ASSERT_EQ(second.surfaces.size(), first.surfaces.size());
        ASSERT_EQ(second.trimmed.size(), first.trimmed.size());
        ASSERT_EQ(second.breps.size(), first.breps.size());
        for (unsigned i = 0; i < first.points.size(); ++i)
            ExpectNear(first.points[i]->GetPoint(), second.points[i]->GetPoint(), 1e-9);
        for (unsigned i = 0; i < first.curves.size(); ++i)
            ExpectSameCurve(*first.curves[i], *second.curves[i]);
        for (unsigned i = 0; i < first.surfaces.size(); ++i)
            ExpectSameSurface(*first.surfaces[i], *second.surfaces[i]);
        for (unsigned i = 0; i < first.trimmed.size(); ++i)
            ExpectSameTrimmedSurface(*first.trimmed[i], *second.trimmed[i]);
        for (unsigned i = 0; i < first.breps.size(); ++i) {
            const CvNlibBrep& a = *first.breps[i];
            const CvNlibBrep& b = *second.breps[i];
            EXPECT_EQ(b.IsOpenShell(), a.IsOpenShell());
            EXPECT_EQ(b.CountFaces(), a.CountFaces());
            ExpectSamePoints(Vertices(b.GetComponents()), Vertices(a.GetComponents()));
            CvStdVector<CvNlibTrimmedSurface*> facesA;
            CvStdVector<CvNlibTrimmedSurface*> facesB;
            // The guards are declared before the calls that fill the vectors, so an ASSERT that
            // returns early still runs their destructors, and after the vectors, so they are
            // destroyed while the vectors still exist.
            const CvPointerVectorGuard<CvNlibTrimmedSurface> guardA(facesA);
            const CvPointerVectorGuard<CvNlibTrimmedSurface> guardB(facesB);
            ASSERT_EQ(a.MakeTrimmedSurfaces(facesA), 1000);
            ASSERT_EQ(b.MakeTrimmedSurfaces(facesB), 1000);
            ASSERT_EQ(facesA.size(), facesB.size());
            // Face f of one brep is compared with face f of the other, so the order of the faces
            // must survive the round trip, not only their number.
            for (unsigned f = 0; f < facesA.size(); ++f)
                ExpectSameTrimmedSurface(*facesA[f], *facesB[f]);
        }
    }
}

// Receives the placed points of an instance.
class PlacedPointReceptacle : public CvNlibAssemblyEntityReceptacle {
public:
    // Only coordinates are copied out of an entity and no pointer to it is kept, in line with the
    // answer false.
    bool KeepsEntities() const override { return false; }
    long ReceiveEntity(CvNlibObject* entity) override {
        const auto* p = dynamic_cast<const CvNlibPoint*>(entity);
        // The cast gives null for anything but a point, and such an entity is answered with 1001
        // instead of 1000, so this receptacle suits only instances made of points.
        if (!p)
            return 1001;
        points.push_back(p->GetPoint());
        return 1000;
    }
    std::vector<point> points;
};

std::vector<point> PlacedPoints(const CvNlibAssemblyInstance& instance) {
    PlacedPointReceptacle receptacle;
    EXPECT_EQ(DisassembleAssemblyInstance(instance, receptacle), 1000);
    return receptacle.points;
}

// Instances of one assembly, one moved and scaled, read back as instances of one assembly
// placing their members where they were.
TEST(IgesWriteRoundTrip, AssemblyInstancesKeepTheirDefinitionAndPlacement) {
    KeepingImporter fixture;
    ASSERT_EQ(ReadObjects(std::string(SX_FIXTURES_DIR) + "/iges_read_surfaces.igs", fixture), 1000);
    const CvNlibAssemblyInstance* placed = nullptr;
    // Picks the first instance among the fixture's objects. The pointer refers to an object that
    // the importer fixture owns, so fixture must outlive its use.
    for (const auto& object : fixture.objects)
        if (!placed)
            placed = dynamic_cast<const CvNlibAssemblyInstance*>(object.get());
    ASSERT_NE(placed, nullptr);
    // A second instance of the same assembly, made without giving it a placement, to stand beside
    // the placed one.
    CvNlibAssemblyInstance plain(placed->GetAssembly());

    const std::string path = CvTempPath("round_trip_instances.igs");
    WriteObjects(path, {placed, &plain});
    // The two instances must share a single subfigure definition (308) in the file.
    EXPECT_EQ(CountEntities(path, 308), 1u);
    KeepingImporter read;
    ASSERT_EQ(ReadObjects(path, read), 1000);
    ASSERT_EQ(read.objects.size(), 2u);
    const auto& first = read.At<CvNlibAssemblyInstance>(0);
    const auto& second = read.At<CvNlibAssemblyInstance>(1);
    // Both instances are copies made by the importer, so the assembly must stay the same through
    // MakeCopy as well as through the file.
    EXPECT_EQ(first.GetAssembly(), second.GetAssembly());
    // The points are compared where they end up, not by the matrices, so a placement may be stored
    // differently as long as it moves the members to the same positions.
    ExpectSamePoints(PlacedPoints(first), PlacedPoints(*placed));
    ExpectSamePoints(PlacedPoints(second), PlacedPoints(plain));
}

} // namespace
