/*
 * Hands one-face sheets to a simple receptacle and checks what ends up in the caller's arrays: how
 * many B-reps, in which order, with which tolerance and attributes. Pieces are described as data,
 * built and passed by the fixture, and the resulting B-rep array is turned into lines of text that
 * are compared with the expected layout. Other tests cover failures while merging, refusal without
 * a B-rep array, the answers drawn from the options, and the passing of points, curves, surfaces
 * and assembly instances. Ownership runs through all of it: passed objects belong to the
 * receptacle or its arrays, and the context's object count shows whether any are left over.
 */
#include "attribute_text.h"
#include "kit_shapes.h"
#include "kit_test.h"

#include "CvHeaderInfo.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibReceptacle.h"
#include "CvTranslationOptions.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwFace.h"
#include "IwSurface.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// One trimmed surface or B-rep handed to the receptacle: a sheet of one face.
struct HandedPiece {
    // Decides between PassBrep and PassTrimmedSurface; the sheet itself is built the same way for
    // both.
    bool isBrep;
    bool blanked;
    double tolerance;
    // A name attribute of the B-rep, and one its face already carries ("" for none).
    const char* name;
    const char* faceName;
};

constexpr HandedPiece kSurfacePiece{false, false, 0.001, "", ""};
constexpr HandedPiece kBrepPiece{true, false, 0.001, "", ""};
constexpr HandedPiece kBlankedSurfacePiece{false, true, 0.001, "", ""};

// One row of the merge test: the pieces are passed in the order listed, and the array must match
// expected in number and order.
struct MergeCase {
    const char* what;
    bool mergeTrimmedSurfaces;
    bool mergeBreps;
    std::vector<HandedPiece> pieces;
    // Per B-rep of the array: "<faces> faces[ blanked] <tolerance>[ names <face names>]".
    std::vector<std::string> expected;
};

// The arrays hold plain pointers that the receptacle fills. The fixture deletes the B-reps; tests
// that collect curves, surfaces or instances must dispose of those themselves.
class SimpleReceptacleTest : public KitTest {
protected:
    // Runs before the base class is destroyed, so B-reps left by a test that stopped early are
    // deleted while the base fixture still exists.
    ~SimpleReceptacleTest() override { DeleteAll(); }

    void DeleteAll() {
        for (unsigned long i = 0; i < breps.GetSize(); ++i)
            delete breps[i];
        // Empties the array after the deletions, so that a second call, such as the one from the
        // destructor, finds no stale pointers.
        breps.RemoveAll();
    }

    // A receptacle over the test's arrays with the two merge switches.
    CvTSLibSimpleReceptacle Receptacle(bool mergeTrimmedSurfaces, bool mergeBreps) {
        // The switches are written into the fixture's options and stay there for receptacles made
        // later in the same test.
        options.mergeTrimmedSurfaces = mergeTrimmedSurfaces;
        options.mergeBreps = mergeBreps;
        // The last argument is the array for assembly instances; null makes the receptacle take
        // instances apart instead of keeping them.
        return CvTSLibSimpleReceptacle(options, header, &points, &curves, &surfaces, &breps,
                                       nullptr);
    }

    IwBrep* Make(const HandedPiece& piece, unsigned index) {
        // The index sets the position: pieces 0, 1 and 2 start at 0, 2 and 4, so sheets merged
        // into one B-rep do not coincide.
        IwBrep* brep = sx::test::Sheet(context, 2.0 * index, 0.0, 1.0, 0.0, piece.tolerance);
        // Presence alone marks a piece as blanked: Describe looks for the attribute and does not
        // read its value.
        if (piece.blanked)
            brep->AddAttribute(new (context) IwLongAttribute(CvTSLibBlankedId, IW_AB_COPY, 0));
        if (*piece.name)
            Name(*brep, piece.name);
        if (*piece.faceName) {
            IwTA<IwFace*> faces;
            brep->GetFaces(faces);
            Name(*faces[0], piece.faceName);
        }
        return brep;
    }

    void Name(IwAObject& object, const char* text) {
        auto* name = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
        name->SetValue(text);
        object.AddAttribute(name);
    }

    // The new B-rep belongs to the receptacle from here on, even when the status is an error;
    // callers must not delete it.
    long Pass(CvTSLibSimpleReceptacle& receptacle, const HandedPiece& piece, unsigned index) {
        const CvNoIdentifier& id = CvNoIdentifier::Shared();
        IwBrep* brep = Make(piece, index);
        return piece.isBrep ? receptacle.PassBrep(id, brep)
                            : receptacle.PassTrimmedSurface(id, brep);
    }

    // Gives, for example, "2 faces 0.001 names plate own". Names follow the order of the faces,
    // and faces without one are skipped, so the text shows which names exist but not which face
    // lacks one.
    std::string Describe(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        char text[64];
        std::snprintf(text, sizeof text, "%lu faces%s %g", faces.GetSize(),
                      brep.FindAttribute(CvTSLibBlankedId) ? " blanked" : "", brep.GetTolerance());
        std::string line = text;
        std::string names;
        for (unsigned long i = 0; i < faces.GetSize(); ++i) {
            if (const IwAttribute* name = faces[i]->FindAttribute(CvTSLibNameId))
                names += " " + sx::test::Text(
                                   static_cast<const CvTSLibStringAttribute*>(name)->GetValue());
        }
        if (!names.empty())
            line += " names" + names;
        // The blanked mark may stay on the B-rep; any further attribute adds this suffix. Expected
        // lines without it therefore also prove that names have left the B-rep for its faces.
        if (brep.GetAttributes().GetSize() > (brep.FindAttribute(CvTSLibBlankedId) ? 1u : 0u))
            line += " with B-rep attributes";
        return line;
    }

    std::vector<std::string> Layout() {
        std::vector<std::string> layout;
        for (unsigned long i = 0; i < breps.GetSize(); ++i)
            layout.push_back(Describe(*breps[i]));
        return layout;
    }

    // The receptacles are given the addresses of these arrays, so the arrays must outlive them.
    CvImportOptions options;
    CvHeaderInfo header;
    IwTA<IwVector3d> points;
    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    IwTA<IwBrep*> breps;
};

TEST_F(SimpleReceptacleTest, MergingKeepsTheMergedBrepsInFront) {
    // Pieces 3 and 7 of the ten are blanked, which must give one B-rep of eight faces and a
    // separate one of two.
    std::vector<HandedPiece> tenWithTwoBlanked(10, kSurfacePiece);
    tenWithTwoBlanked[3] = kBlankedSurfacePiece;
    tenWithTwoBlanked[7] = kBlankedSurfacePiece;
    // The rows fix these rules: visible and blanked pieces merge separately, with the visible
    // result in front even when a blanked piece came first; merging B-reps takes in trimmed
    // surfaces as well, while merging trimmed surfaces leaves B-reps alone and moves them behind
    // the merged one; of 0.001, 0.01 and 0.002 the largest remains. In the last row "plate" moves
    // to a face without a name, while "bolt" gives way to the name its face already has.
    const std::vector<MergeCase> cases = {
        {"no merging",
         false,
         false,
         {kSurfacePiece, kBrepPiece, kSurfacePiece},
         {"1 faces 0.001", "1 faces 0.001", "1 faces 0.001"}},
        {"ten trimmed surfaces, two of them blanked",
         true,
         false,
         tenWithTwoBlanked,
         {"8 faces 0.001", "2 faces blanked 0.001"}},
        {"a blanked one first",
         true,
         false,
         {kBlankedSurfacePiece, kSurfacePiece, kSurfacePiece},
         {"2 faces 0.001", "1 faces blanked 0.001"}},
        {"B-reps merged too",
         false,
         true,
         {kSurfacePiece, kBrepPiece, kBlankedSurfacePiece, kBrepPiece},
         {"3 faces 0.001", "1 faces blanked 0.001"}},
        {"only trimmed surfaces merged",
         true,
         false,
         {kBrepPiece, kSurfacePiece, kBrepPiece, kSurfacePiece},
         {"2 faces 0.001", "1 faces 0.001", "1 faces 0.001"}},
        {"the larger tolerance wins",
         true,
         false,
         {{false, false, 0.001, "", ""},
          {false, false, 0.01, "", ""},
          {false, false, 0.002, "", ""}},
         {"3 faces 0.01"}},
        {"B-rep attributes move to faces without one",
         true,
         false,
         {{false, false, 0.001, "plate", ""}, {false, false, 0.001, "bolt", "own"}},
         {"2 faces 0.001 names plate own"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CvTSLibSimpleReceptacle receptacle = Receptacle(c.mergeTrimmedSurfaces, c.mergeBreps);
        for (unsigned i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(Pass(receptacle, c.pieces[i], i), 1000);
        EXPECT_THAT(Layout(), ElementsAreArray(c.expected));
        for (unsigned long i = 0; i < breps.GetSize(); ++i)
            EXPECT_EQ(breps[i]->ValidatePointers(), 1000);
        // Each row starts from an empty array; otherwise its layout would include the B-reps of
        // the row before.
        DeleteAll();
    }
    // With the arrays emptied, any object still counted would be a piece that was merged into
    // another and then not deleted.
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(SimpleReceptacleTest, ABrepThatCannotBeMergedIsKeptUnmerged) {
    CvTSLibSimpleReceptacle receptacle = Receptacle(true, false);
    EXPECT_EQ(Pass(receptacle, kSurfacePiece, 0), 1000);
    // Makes the next merge fail with 1001. The second piece must then stand alone, and the third
    // must still merge with the first, which gives B-reps of two faces and one.
    nmtlib::FailCall("IwBrep::MergeBrep", 1, 1001);
    EXPECT_EQ(Pass(receptacle, kSurfacePiece, 1), 1001);
    EXPECT_EQ(Pass(receptacle, kSurfacePiece, 2), 1000);
    EXPECT_THAT(Layout(), ElementsAre("2 faces 0.001", "1 faces 0.001"));
}

TEST_F(SimpleReceptacleTest, RunningOutOfMemoryLosesNoBrep) {
    const std::vector<HandedPiece> pieces = {{false, false, 0.001, "plate", ""},
                                             kBlankedSurfacePiece,
                                             kSurfacePiece,
                                             kBlankedSurfacePiece};
    ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            CvTSLibSimpleReceptacle receptacle = Receptacle(true, false);
            std::vector<IwBrep*> made;
            // The pieces are built before the failure is armed, so that it strikes while they are
            // being passed and not while they are being made.
            for (unsigned i = 0; i < pieces.size(); ++i)
                made.push_back(Make(pieces[i], i));
            sx::test::AllocationFailure::FailNth(n);
            long status = 1000;
            // Passing goes on after a failure, because the remaining pieces must arrive too. The
            // first error is the one returned; later successes do not hide it.
            for (IwBrep* brep : made) {
                const long passed = receptacle.PassTrimmedSurface(CvNoIdentifier::Shared(), brep);
                if (status == 1000)
                    status = passed;
            }
            return status;
        },
        [&](unsigned n, long) {
            // Where a merge failed decides how the pieces are spread over B-reps, so the layout is
            // not compared. The sum is: four pieces of one face must give four faces however they
            // are grouped.
            unsigned long faces = 0;
            for (unsigned long i = 0; i < breps.GetSize(); ++i) {
                faces += sx::test::FaceCount(*breps[i]);
                EXPECT_EQ(breps[i]->ValidatePointers(), 1000);
            }
            EXPECT_EQ(faces, pieces.size()) << "allocation " << n;
            // The next run fills the same array and must count its own faces alone.
            DeleteAll();
        });
}

TEST_F(SimpleReceptacleTest, WithoutABrepArrayBrepsAreRefused) {
    // The null in the last place is the B-rep array. Both kinds of piece need it, so both are
    // refused with 1005, and the final object count shows that the refused B-reps were deleted.
    CvTSLibSimpleReceptacle receptacle(nullptr, true, false, &points, &curves, &surfaces, nullptr);
    EXPECT_FALSE(receptacle.ShouldMakeBreps());
    EXPECT_EQ(Pass(receptacle, kBrepPiece, 0), 1005);
    EXPECT_EQ(Pass(receptacle, kSurfacePiece, 0), 1005);
    EXPECT_TRUE(Reported(1005));
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(SimpleReceptacleTest, QuestionsAreAnsweredFromTheOptionsAndArrays) {
    CvTSLibSimpleReceptacle defaults(options, header, &points, nullptr, &surfaces, nullptr,
                                     nullptr);
    // A value no answer would give: the two tolerance questions must leave it untouched when they
    // answer no, which is checked after both calls.
    double value = -1.0;
    EXPECT_TRUE(defaults.ShouldMakePoints());
    EXPECT_FALSE(defaults.ShouldMakeCurves());
    EXPECT_TRUE(defaults.ShouldMakeSurfaces());
    EXPECT_FALSE(defaults.ShouldMakeBreps());
    EXPECT_TRUE(defaults.ShouldMakeCoordinateSystems());
    EXPECT_TRUE(defaults.ShouldAllSurfacesBeBreps());
    EXPECT_TRUE(defaults.ShouldAllSolidsBeSolids());
    EXPECT_FALSE(defaults.ShouldAllSolidsBeExploded());
    EXPECT_TRUE(defaults.ShouldMakeComponentsOfFailedTrim());
    EXPECT_TRUE(defaults.ShouldMakeFacesOfFailedBrep());
    EXPECT_FALSE(defaults.ShouldPassExtendedCurves());
    EXPECT_FALSE(defaults.ShouldAlwaysPassTopology());
    EXPECT_FALSE(defaults.ShouldOverride3DTolerance(value));
    EXPECT_FALSE(defaults.ShouldScale3DTolerance(value));
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(defaults.GetReceptacleType(), CvTranslatorNone);

    // Set after the first receptacle has been questioned and before the next is built, so the
    // answers above show the defaults.
    options.toleranceOverride = 0.05;
    options.toleranceScale = 2.0;
    options.allSurfacesAsBreps = false;
    options.explodeSolids = true;
    options.makeComponentsOfFailedTrim = false;
    options.makeFacesOfFailedBrep = false;
    CvTSLibSimpleReceptacle chosen(options, header, &points, &curves, &surfaces, &breps, nullptr);
    EXPECT_TRUE(chosen.ShouldOverride3DTolerance(value));
    EXPECT_EQ(value, 0.05);
    EXPECT_TRUE(chosen.ShouldScale3DTolerance(value));
    EXPECT_EQ(value, 2.0);
    EXPECT_FALSE(chosen.ShouldAllSurfacesBeBreps());
    // Turns from true to false although no option of that name was set; explodeSolids is the one
    // option changed here that concerns solids.
    EXPECT_FALSE(chosen.ShouldAllSolidsBeSolids());
    EXPECT_FALSE(chosen.ShouldMakeComponentsOfFailedTrim());
    EXPECT_FALSE(chosen.ShouldMakeFacesOfFailedBrep());

    const double tolerance = 0.2;
    // This constructor takes a tolerance by pointer and a few switches instead of the options. The
    // override then answers 0.2, while no scale can be given and that question answers no.
    CvTSLibSimpleReceptacle fromArguments(&tolerance, false, true, &points, &curves, &surfaces,
                                          &breps);
    EXPECT_TRUE(fromArguments.ShouldOverride3DTolerance(value));
    EXPECT_EQ(value, 0.2);
    EXPECT_FALSE(fromArguments.ShouldAllSurfacesBeBreps());
    EXPECT_FALSE(fromArguments.ShouldScale3DTolerance(value));

    // Assignment must carry over the arrays as well as the options: defaults had no curve array
    // before. The value still holds 0.2 at this point, so reading 0.05 shows that it was written
    // anew.
    defaults = chosen;
    EXPECT_TRUE(defaults.ShouldMakeCurves());
    EXPECT_TRUE(defaults.ShouldOverride3DTolerance(value));
    EXPECT_EQ(value, 0.05);
}

TEST_F(SimpleReceptacleTest, PassesFillTheCallersArrays) {
    CvTSLibSimpleReceptacle receptacle = Receptacle(false, false);
    const CvNoIdentifier& id = CvNoIdentifier::Shared();
    EXPECT_EQ(receptacle.PassPoint(id, IwVector3d(1, 2, 3)), 1000);
    CvStdVector<IwAttribute*> attributes;
    attributes.push_back(new (context) IwLongAttribute(CvTSLibLineFontId, IW_AB_COPY, 2));
    attributes.IsOkay();
    EXPECT_EQ(receptacle.PassPoint(id, IwVector3d(4, 5, 6), attributes), 1000);
    // The cleared slot shows that the receptacle took the attribute over; the caller must not
    // delete it. The point array has no place for attributes, and the object count at the end
    // shows that none remains.
    EXPECT_EQ(attributes[0], nullptr);
    ASSERT_EQ(points.GetSize(), 2u);
    EXPECT_EQ(points[1], IwVector3d(4, 5, 6));

    CvStdVector<IwBSplineCurve*> passed;
    passed.push_back(sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
    passed.push_back(sx::test::Line(context, IwVector3d(1, 0, 0), IwVector3d(1, 1, 0)));
    passed.IsOkay();
    // Remembered before the call, since the vector need not keep its pointers afterwards. The
    // comparison shows that the curve itself is stored and not a copy.
    IwBSplineCurve* first = passed[0];
    EXPECT_EQ(receptacle.PassCurve(id, passed), 1000);
    ASSERT_EQ(curves.GetSize(), 2u);
    EXPECT_EQ(curves[0], first);

    IwBrep* sheet = sx::test::Sheet(context, 0, 0, 1, 0);
    IwTA<IwFace*> faces;
    sheet->GetFaces(faces);
    IwSurface* surface = nullptr;
    // The face's surface goes with the sheet when that is deleted, so a copy is made that can be
    // handed over on its own.
    ASSERT_EQ(faces[0]->GetSurface()->Copy(context, surface), 1000);
    delete sheet;
    EXPECT_EQ(receptacle.PassSurface(id, surface), 1000);
    ASSERT_EQ(surfaces.GetSize(), 1u);

    CvHeaderInfo passedHeader;
    EXPECT_EQ(receptacle.PassHeader(passedHeader), 1000);

    // The fixture disposes of B-reps alone, so the collected curves and the surface are deleted
    // here before the objects are counted.
    for (unsigned long i = 0; i < curves.GetSize(); ++i)
        delete curves[i];
    delete surfaces[0];
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(SimpleReceptacleTest, InstancesAreKeptOrTakenApart) {
    IwTA<IwAssemblyInstance*> instances;
    CvTSLibSimpleReceptacle keeping(options, header, &points, &curves, &surfaces, &breps,
                                    &instances);
    auto* assembly = new (context) IwAssembly("part");
    assembly->PostInsert(sx::test::PointBrep(context, IwVector3d(1, 2, 3)));
    auto* instance = new (context)
        IwAssemblyInstance("one", assembly, IwAxis2Placement(), IwVector3d(1, 1, 1), false);
    // With an instance array the instance is stored as it is, and no B-rep is taken out of its
    // assembly.
    EXPECT_EQ(keeping.PassAssemblyInstance(CvNoIdentifier::Shared(), instance), 1000);
    ASSERT_EQ(instances.GetSize(), 1u);
    EXPECT_EQ(breps.GetSize(), 0u);

    CvTSLibSimpleReceptacle noInstances = Receptacle(false, false);
    // Without an instance array the contents go to the B-rep array. The single part is a point and
    // has no face, hence "0 faces". The instance is used up by this call, as the final count
    // confirms, so the pointer left in instances must not be used again.
    EXPECT_EQ(noInstances.PassAssemblyInstance(CvNoIdentifier::Shared(), instances[0]), 1000);
    EXPECT_THAT(Layout(), ElementsAre("0 faces 0.001"));
    DeleteAll();
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(SimpleReceptacleTest, BrepAttributesMoveToTheFacesThatLackThem) {
    IwBrep* brep = sx::test::Sheet(context, 0, 0, 1, 0);
    IwBrep* other = sx::test::Sheet(context, 2, 0, 1, 0);
    ASSERT_EQ(brep->MergeBrep(other, 0), 1000);
    // The faces now belong to the first B-rep; what is left of the second is still the caller's to
    // delete.
    delete other;
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    // One face gets a name and the B-rep gets a name and a line font, so the two kinds of
    // attribute are told apart: the second face must keep its own name and still receive the font.
    Name(*faces[1], "own");
    Name(*brep, "shared");
    brep->AddAttribute(new (context) IwLongAttribute(CvTSLibLineFontId, IW_AB_COPY, 4));

    EXPECT_EQ(MoveBrepAttributesToFaces(brep), 1000);
    EXPECT_EQ(brep->GetAttributes().GetSize(), 0u);
    EXPECT_EQ(Describe(*brep), "2 faces 0.001 names shared own");
    // One attribute of the B-rep has to reach two faces, so both are checked for the font with its
    // value.
    for (IwFace* face : {faces[0], faces[1]}) {
        const IwAttribute* font = face->FindAttribute(CvTSLibLineFontId);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(static_cast<const IwLongAttribute*>(font)->GetValue(), 4);
    }
    delete brep;
}

} // namespace
