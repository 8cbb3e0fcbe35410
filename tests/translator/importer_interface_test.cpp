/*
 * Checks how PassObject hands an object to an importer, whole or taken apart into members, B-reps
 * or faces, and under which identifier each piece arrives. RecordingImporter notes its calls as
 * text, and its reduce flags make it receive compound objects in pieces. The later tests use the
 * ready importers, which keep copies, count objects or collect NURBS data in a workspace of the
 * caller. Status 1000 means success, and the first failure ends a pass.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "nlib_matrices.h"
#include "nlib_object_samples.h"
#include "recording_importer.h"
#include "shell_samples.h"
#include "test_identifier.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointerVectorGuard.h"

#include "nlib/testing.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using sx::test::RecordingImporter;

// The cube as faces 0 to 5 and two triangles that meet badly as faces 6 and 7.
class SolidStore {
public:
    // The order matters: the cube has to come first to get faces 0 to 5, because the methods below
    // pick faces by fixed numbers.
    SolidStore() {
        AddCube(m_store);
        AddTwoTriangles(m_store);
    }

    // The closed cube, or the cube without its last face as an open B-rep.
    CvNlibBrep* Cube(bool closed) const {
        // The caller owns the result. The checks are EXPECT and not ASSERT, since a failing ASSERT
        // returns without a value and so cannot stand in a function that returns one.
        auto* brep = new CvNlibBrep(m_store);
        if (closed)
            EXPECT_EQ(brep->Create(NewShell(m_store, FaceRange(0, 6)), true, false), 1000);
        else
            EXPECT_EQ(brep->AddOpenShell(NewShell(m_store, FaceRange(0, 5)), false), 1000);
        return brep;
    }

    // The closed and the open cube as B-reps and the two triangles as a further shell.
    CvNlibNMTBrep* Body() const {
        // The three parts stay owned by these pointers and are freed on return, so the finished
        // body must not refer to them.
        std::unique_ptr<CvNlibBrep> closed(Cube(true));
        std::unique_ptr<CvNlibBrep> open(Cube(false));
        std::unique_ptr<CvNlibShell> triangles(
            NewShell(m_store, SensedFaces({{6, true}, {7, false}})));
        CvStdVector<CvNlibBrep*> breps;
        breps.push_back(closed.get());
        breps.push_back(open.get());
        CvNlibShellPairs shells;
        shells.push_back(CvStdPair<CvNlibShell*, bool>(triangles.get(), true));
        // Both statuses are tested at once: 1000 + 1000 = 2000.
        EXPECT_EQ(breps.IsOkay() + shells.IsOkay(), 2000);
        auto* body = new CvNlibNMTBrep(m_store);
        EXPECT_EQ(body->Create(breps, shells), 1000);
        return body;
    }

private:
    CvNlibSolidComponents m_store;
};

// Nothing is deleted here: the property takes over the identifier, and the object takes over the
// property.
void GiveId(CvNlibObject& object, unsigned number) {
    object.AddAttribute(new CvNlibIdProperty(new TestIdentifier(number)));
}

class ImporterInterfaceTest : public CvTest {
protected:
    // This number appears in the recorded calls wherever an object arrives under the identifier of
    // the pass.
    TestIdentifier m_id{7};
    RecordingImporter m_importer;
};

TEST_F(ImporterInterfaceTest, NonManifoldBrepArrivesAsItsBrepsThenItsLooseFaces) {
    SolidStore store;
    std::unique_ptr<CvNlibNMTBrep> body(store.Body());
    m_importer.reduceNMTBreps = true;
    EXPECT_EQ(PassObject(m_importer, m_id, body.get()), 1000);
    // The body itself is recorded first, then the closed cube with 6 faces and the open one with
    // 5. The two triangles belong to no B-rep and arrive as single faces.
    EXPECT_EQ(m_importer.calls, (Calls{"nmt brep 7", "brep 7 6", "brep 7 5", "trimmed surface 7",
                                       "trimmed surface 7"}));
}

TEST_F(ImporterInterfaceTest, BrepArrivesAsItsFacesAndAFailureStopsThePass) {
    SolidStore store;
    std::unique_ptr<CvNlibBrep> cube(store.Cube(true));
    m_importer.reduceBreps = true;
    // The B-rep's own call counts as the first, so the fourth call is the third face. It is
    // recorded although it fails, and the remaining three faces do not follow.
    m_importer.FailCall(4, 2001);
    EXPECT_EQ(PassObject(m_importer, m_id, cube.get()), 2001);
    EXPECT_EQ(m_importer.calls,
              (Calls{"brep 7 6", "trimmed surface 7", "trimmed surface 7", "trimmed surface 7"}));
}

TEST_F(ImporterInterfaceTest, PartsOfObjectsArePassedNever) {
    // The braces are needed: with parentheses the line would declare a function and not an object.
    const CvNlibShell shell{CvNlibSolidComponents()};
    CvNlibTrimLoop loop(new CvNlibStraight(0, 0, 0, 1, 0, 0), nullptr, 0, true);
    for (const CvNlibObject* part :
         {static_cast<const CvNlibObject*>(&shell), static_cast<const CvNlibObject*>(&loop)}) {
        // The reports are cleared for each part, so the count of one below belongs to that pass
        // alone.
        nmtlib::ClearErrorReports();
        EXPECT_EQ(PassObject(m_importer, m_id, part), 1005);
        ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
        EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);
    }
    EXPECT_TRUE(m_importer.calls.empty());
}

TEST_F(ImporterInterfaceTest, CollectionPassesItsMembersInKeyOrderUnderItsIdentifier) {
    CvNlibPoint p(1, 2, 3);
    CvNlibStraight c(0, 0, 0, 1, 0, 0);
    CvNlibIgesCollection collection;
    // The keys are added as 9, 4, 6 and passed as 4, 6, 9, so the point comes before the curve.
    // The null member under 6 is skipped without an error.
    ASSERT_EQ(collection.AddObject(9, &c), 1000);
    ASSERT_EQ(collection.AddObject(4, &p), 1000);
    ASSERT_EQ(collection.AddObject(6, nullptr), 1000);
    EXPECT_EQ(PassObject(m_importer, m_id, &collection), 1000);
    EXPECT_EQ(m_importer.calls, (Calls{"point 7 (1, 2, 3)", "curve 7"}));
}

TEST_F(ImporterInterfaceTest, TransformedObjectPassesAMovedCopy) {
    CvNlibStack ws;
    CvNlibPoint p(1, 2, 3);
    CvNlibTransformedObject shown(&p);
    // The shift turns x = 1 into 11 in what is passed, while the point itself has to keep its
    // exact coordinates.
    ASSERT_EQ(shown.Transform(MakeTranslation(ws(), 10, 0, 0)), 1000);
    EXPECT_EQ(PassObject(m_importer, m_id, &shown), 1000);
    EXPECT_EQ(m_importer.calls, (Calls{"point 7 (11, 2, 3)"}));
    ExpectPointNear(p.GetPoint(), {1, 2, 3}, 0);
}

// An assembly of a point carrying its own identifier, a curve without one and a collection: the
// collection's members are named after their keys, the curve after the instance.
TEST_F(ImporterInterfaceTest, AssemblyEntitiesArePassedUnderTheirOwnIdentifiers) {
    CvNlibStack ws;
    auto* assembly = new CvNlibAssembly;
    auto* p = new CvNlibPoint(1, 0, 0);
    GiveId(*p, 21);
    ASSERT_EQ(assembly->AddObject(p), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibStraight(0, 0, 0, 1, 0, 0)), 1000);
    // The members of this collection are on the heap and are not deleted by the test, unlike the
    // stack objects in the collection of the earlier test.
    auto* collection = new CvNlibIgesCollection(true);
    GiveId(*collection, 30);
    ASSERT_EQ(collection->AddObject(31, new CvNlibPoint(0, 1, 0)), 1000);
    auto* named = new CvNlibPoint(0, 2, 0);
    GiveId(*named, 40);
    ASSERT_EQ(collection->AddObject(32, named), 1000);
    ASSERT_EQ(assembly->AddObject(collection), 1000);
    CvNlibAssemblyInstance instance(assembly);
    // The shift by 5 in z shows up in the recorded points, so the instance's transformation must
    // reach the collection's members too.
    ASSERT_EQ(instance.Transform(MakeTranslation(ws(), 0, 0, 5)), 1000);

    m_importer.reduceAssemblies = true;
    EXPECT_EQ(PassObject(m_importer, m_id, &instance), 1000);
    // The point keeps its own 21, and the curve falls back to the instance's 7. In the collection,
    // 31 is a key and 30 the collection's identifier, while the member with its own identifier
    // arrives as 40 and not under its key 32.
    EXPECT_EQ(m_importer.calls, (Calls{"assembly instance 7", "point 21 (1, 0, 5)", "curve 7",
                                       "point 31 (30) (0, 1, 5)", "point 40 (30) (0, 2, 5)"}));

    // A collection without an identifier cannot name its members.
    collection->ResetAttributes(nullptr);
    m_importer.calls.clear();
    EXPECT_EQ(PassObject(m_importer, m_id, &instance), 1001);
}

TEST_F(ImporterInterfaceTest, MemberIdPropertyIsMadeFromTheCollectionsIdentifier) {
    CvNlibPoint p(0, 0, 0);
    CvNlibIgesCollection collection;
    ASSERT_EQ(collection.AddObject(12, &p), 1000);
    // Starting from null shows that a failed call leaves no property behind.
    CvNlibIdProperty* property = nullptr;
    EXPECT_EQ(MakeMemberIdProperty(*collection.Begin(), collection, property), 1001);
    EXPECT_EQ(property, nullptr);

    GiveId(collection, 3);
    ASSERT_EQ(MakeMemberIdProperty(*collection.Begin(), collection, property), 1000);
    // After success the caller owns the property.
    std::unique_ptr<CvNlibIdProperty> owned(property);
    const CvStdString name = property->GetId()->GetName();
    ASSERT_EQ(name.IsOkay(), 1000);
    EXPECT_STREQ(name.c_str(), "12");

    // Numbered identifiers cannot be named by strings.
    CvNlibVdafsCollection named;
    ASSERT_EQ(named.AddObject("a", &p), 1000);
    GiveId(named, 3);
    CvNlibIdProperty* none = nullptr;
    EXPECT_EQ(MakeMemberIdProperty(*named.Begin(), named, none), 1001);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ImporterInterfaceTest, SimpleImporterKeepsCopiesAndBrepsOrTheirFaces) {
    SolidStore store;
    std::unique_ptr<CvNlibBrep> cube(store.Cube(true));
    CvNlibPoint p(1, 2, 3);
    CvNlibStraight c(0, 0, 0, 1, 0, 0);
    std::unique_ptr<CvNlibPlane> s(NewPlane());
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
    // The importer's copies belong to the caller. The guards delete them when the test ends, also
    // after a failed ASSERT, and being declared after the vectors they run before these are
    // destroyed.
    CvPointerVectorGuard<CvNlibPoint> g1(points);
    CvPointerVectorGuard<CvNlibCurve> g2(curves);
    CvPointerVectorGuard<CvNlibSurface> g3(surfaces);
    CvPointerVectorGuard<CvNlibTrimmedSurface> g4(trimmed);
    CvPointerVectorGuard<CvNlibBrep> g5(breps);

    double tolerance = 0;
    // This form has a tolerance to fill but no list for B-reps, so the cube has to arrive as six
    // trimmed surfaces.
    CvNlibSimpleImporter faces(tolerance, points, curves, surfaces, trimmed);
    EXPECT_EQ(faces.PassTolerance(0.25), 1000);
    EXPECT_EQ(tolerance, 0.25);
    for (const CvNlibObject* object :
         {static_cast<const CvNlibObject*>(&p), static_cast<const CvNlibObject*>(&c),
          static_cast<const CvNlibObject*>(s.get()), static_cast<const CvNlibObject*>(cube.get())})
        EXPECT_EQ(PassObject(faces, m_id, object), 1000);
    ASSERT_EQ(points.size(), 1u);
    // A different address shows that a copy was kept and not the object passed in.
    EXPECT_NE(points[0], &p);
    ExpectPointNear(points[0]->GetPoint(), {1, 2, 3}, 0);
    EXPECT_EQ(curves.size(), 1u);
    EXPECT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(trimmed.size(), 6u);

    // This form has a list for B-reps and no place for a tolerance, yet PassTolerance still
    // succeeds. The cube is kept whole, so the trimmed surfaces stay at six.
    CvNlibSimpleImporter whole(points, curves, surfaces, trimmed, breps);
    EXPECT_EQ(whole.PassTolerance(0.5), 1000);
    EXPECT_EQ(PassObject(whole, m_id, cube.get()), 1000);
    ASSERT_EQ(breps.size(), 1u);
    EXPECT_NE(breps[0], cube.get());
    EXPECT_EQ(breps[0]->CountFaces(), 6u);
    EXPECT_EQ(trimmed.size(), 6u);
}

TEST_F(ImporterInterfaceTest, CounterCountsBrepsWithTheirFacesAndNeverResets) {
    SolidStore store;
    std::unique_ptr<CvNlibBrep> cube(store.Cube(true));
    CvNlibPoint p(1, 2, 3);
    // Starting from 1 and not 0 makes a reset visible. The point and the cube each raise a count
    // to 2, and the cube's faces bring the last one to 1 + 6 = 7. The count of trimmed surfaces
    // does not change.
    unsigned counts[6] = {1, 1, 1, 1, 1, 1};
    CvNlibImporterCounter counter(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
    EXPECT_EQ(PassObject(counter, m_id, cube.get()), 1000);
    EXPECT_EQ(PassObject(counter, m_id, &p), 1000);
    EXPECT_EQ(std::vector<unsigned>(counts, counts + 6), (std::vector<unsigned>{2, 1, 1, 1, 2, 7}));
}

TEST_F(ImporterInterfaceTest, NlibImporterKeepsNurbsInTheCallersWorkspace) {
    CvNlibStack ws;
    CvStdVector<point> points;
    CvStdVector<curve*> curves;
    CvStdVector<surface*> surfaces;
    double used = 0;
    // This line stores in used the tolerance it is converted with, so the test can see what the
    // importer asked for.
    ToleranceRecordingStraight line(used, point{1, 0, 0});
    CvNlibBaseNlibImporter importer(ws(), points, curves, surfaces);
    EXPECT_EQ(importer.PassTolerance(0.5), 1000);
    EXPECT_EQ(PassObject(importer, m_id, &line), 1000);
    // Built without a tolerance variable, the importer converts with 0.001, although 0.5 was
    // passed to it.
    EXPECT_EQ(used, 0.001);

    double tolerance = 0.01;
    // This importer works with the caller's variable: PassTolerance overwrites 0.01, and the next
    // conversion uses 0.02. It appends to the same vectors as the first one.
    CvNlibBaseNlibImporter tolerant(ws(), tolerance, points, curves, surfaces);
    EXPECT_EQ(tolerant.PassTolerance(0.02), 1000);
    EXPECT_EQ(tolerance, 0.02);
    EXPECT_EQ(PassObject(tolerant, m_id, &line), 1000);
    EXPECT_EQ(used, 0.02);

    CvNlibPoint p(1, 2, 3);
    EXPECT_EQ(PassObject(tolerant, m_id, &p), 1000);
    auto* square = new CvNlibPlane;
    ASSERT_EQ(square->SetPlane(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, 0, 1, 0, 1), 1000);
    CvNlibTrimmedSurface face(square, true);
    // Each loop gets just one of its two curves, the first loop in one position and the second
    // loop in the other.
    ASSERT_EQ(face.AddTrimLoop(
                  new CvNlibTrimLoop(new CvNlibStraight(0, 0, 0, 1, 0, 0), nullptr, 0, true), true),
              1000);
    ASSERT_EQ(face.AddTrimLoop(
                  new CvNlibTrimLoop(nullptr, new CvNlibStraight(0, 0, 0, 1, 0, 0), 1, true), true),
              1000);
    EXPECT_EQ(PassObject(tolerant, m_id, &face), 1000);

    long pointCount = 0;
    long curveCount = 0;
    long surfaceCount = 0;
    point* pointArray = nullptr;
    curve** curveArray = nullptr;
    surface** surfaceArray = nullptr;
    ASSERT_EQ(tolerant.GetNlibStructures(pointCount, pointArray, curveCount, curveArray,
                                         surfaceCount, surfaceArray),
              1000);
    ASSERT_EQ(pointCount, 1);
    ExpectPointNear(pointArray[0], {1, 2, 3}, 0);
    // The straight line was converted once by each importer, and the face's two loops add just one
    // curve, which makes three.
    ASSERT_EQ(curveCount, 3);
    EXPECT_EQ(curveArray[2], curves[2]);
    ASSERT_EQ(surfaceCount, 1);
    EXPECT_EQ(surfaceArray[0], surfaces[0]);

    // A workspace that cannot give the curve array.
    nlib_test_fail_allocation(2);
    EXPECT_EQ(tolerant.GetNlibStructures(pointCount, pointArray, curveCount, curveArray,
                                         surfaceCount, surfaceArray),
              1002);
    // Zero switches the injected failure off again, so later allocations are not affected.
    nlib_test_fail_allocation(0);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
}

} // namespace
