// B-reps passed to the polygon-exporting receptacle: polygons covering their faces, scaled into
// the target units, blanked B-reps skipped, failing faces reported and passed over, and a polygon
// output that cannot be written ending the read.

#include "kit_shapes.h"
#include "kit_solids.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvGTIgesIdentifier.h"
#include "CvHeaderInfo.h"
#include "CvPolygonExport.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibIgesRead.h"

#include "IwEllipse.h"
#include "IwLine.h"
#include "IwLongAttribute.h"
#include "IwPolygonOutputCallback.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the polygon-exporting receptacle with hand-made B-reps and with IGES files, and compares
// what arrives in three places: polygons in AreaOutput, progress reports as text lines in
// RecordingClient, and messages in the logger. Receptacle() builds a new receptacle for each pass
// while client and logger live on in the fixture, so tests that loop over cases clear the recorded
// state they look at. Failures come from an armed kit call, from the output's or the client's own
// answer, or from the n-th allocation. The final totals are read after the receptacle has been
// destroyed.
constexpr double kChord = 0.001;

// Sums the polygons' areas and checks each faces away from centre (when given); answers
// failStatus to the polygon numbered failAt (from 1).
class AreaOutput : public IwPolygonOutputCallback {
public:
    long OutputPolygon(const IwFace&, const IwTA<IwVector3d>& points, const IwTA<IwVector3d>&,
                       const IwTA<IwVector2d>&) override {
        ++polygons;
        // Only the first three points are used, so the sum is the full area for triangles. The
        // cross product's length is twice the triangle's area, hence the half below.
        const IwVector3d normal = (points[1] - points[0]).Cross(points[2] - points[0]);
        area += 0.5 * normal.Length();
        if (centre) {
            const IwVector3d middle = (points[0] + points[1] + points[2]) * (1.0 / 3);
            // A polygon of no area has a zero normal and counts as inward too. The test suits a
            // convex body with centre inside it, such as the boxes used here.
            if (normal.Dot(middle - *centre) <= 0)
                ++inward;
        }
        // The count is already raised, so the first polygon is number 1 and a failAt of 0 matches
        // none.
        return polygons == failAt ? failStatus : IW_SUCCESS;
    }
    long CompletedPolygonOutput() override {
        ++completed;
        return IW_SUCCESS;
    }
    // Drops centre and disarms failAt as well, so a test that wants either must set it after the
    // reset.
    void Reset() {
        area = 0.0;
        polygons = inward = completed = failAt = 0;
        centre.reset();
        failStatus = IW_SUCCESS;
    }

    double area = 0.0;
    unsigned polygons = 0;
    unsigned inward = 0;
    unsigned completed = 0;
    std::optional<IwVector3d> centre;
    unsigned failAt = 0;
    long failStatus = IW_SUCCESS;
};

// Keeps every report as a line; ContinueProcessing answers false after stopAfter questions.
class RecordingClient : public CvPolygonExportWrapper {
public:
    // Bases are constructed before members, so output does not exist yet when it is handed over;
    // the base constructor must not call into it.
    RecordingClient() : CvPolygonExportWrapper(output) {}

    long ReportCounts(unsigned trimmedSurfaces, unsigned breps) override {
        return Record("counts " + std::to_string(trimmedSurfaces) + " " + std::to_string(breps));
    }
    long SetCurrentEntity(const CvStdString& kind, unsigned number) override {
        return Record("entity " + std::string(kind.begin(), kind.end()) + " " +
                      std::to_string(number));
    }
    long ReportSkippingBlanked() override { return Record("skipped blanked"); }
    long ReportFaceting(unsigned faceCount) override {
        return Record("faceting " + std::to_string(faceCount));
    }
    long ReportDoneFaceting() override { return Record("done"); }
    long ReportFailedFaceting() override { return Record("failed"); }
    long ReportFailedFaceFaceting(unsigned faceCount, unsigned faceIndex) override {
        return Record("failed face " + std::to_string(faceCount) + " " + std::to_string(faceIndex));
    }
    // The four Start and End reports return nothing, so the status from Record is dropped and
    // failOn cannot end a pass at one of these lines.
    void Start(const IwFace*) override { Record("start face"); }
    void Start(const IwBrep*) override { Record("start B-rep"); }
    void End(const IwFace*) override { Record("end face"); }
    void End(const IwBrep*) override { Record("end B-rep"); }
    // Only the question numbered stopAfter is answered with false: with 2, the first answer is
    // true, the second false and a third would be true again. The count starts at 1, so 0 never
    // stops.
    bool ContinueProcessing() override { return ++questions != stopAfter; }
    void FatalExportingError() override { Record("fatal"); }
    void ReportResults(unsigned expectedTrimmedSurfaces, unsigned passedTrimmedSurfaces,
                       unsigned expectedBreps, unsigned passedBreps) override {
        results = {expectedTrimmedSurfaces, passedTrimmedSurfaces, expectedBreps, passedBreps};
    }

    // The lines that start with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const {
        // The match is on the start of the line, so "failed" finds both the B-rep's "failed" and a
        // face's "failed face 3 1".
        std::vector<std::string> found;
        for (const std::string& line : calls)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

    AreaOutput output;
    std::vector<std::string> calls;
    std::vector<unsigned> results;
    unsigned questions = 0;
    unsigned stopAfter = 0;
    // The report whose line starts with failOn answers failStatus.
    std::string failOn;
    long failStatus = 1000;

private:
    long Record(const std::string& line) {
        calls.push_back(line);
        // The line is kept before the status is chosen, so a report that answers with failure
        // still shows in calls. The check for an empty failOn is needed because an empty prefix
        // matches every line.
        return !failOn.empty() && line.rfind(failOn, 0) == 0 ? failStatus : 1000;
    }
};

class PolygonExportTest : public KitTest {
protected:
    CvPolygonExportingReceptacle& Receptacle(int exportBlanked = 0, int keepSolidsWhole = 1,
                                             CvUnits targetUnits = CvNoUnits) {
        // emplace destroys the receptacle of an earlier call first, which sends that one's totals
        // to the client and leaves references to it dangling. Read client.results before calling
        // this again.
        receptacle.emplace(context, client, logger, kChord, 0.0, 0.0, 0.0, exportBlanked,
                           keepSolidsWhole, targetUnits);
        return *receptacle;
    }

    // The unit square of the plane z = 0 less the disc of radius 0.25 about its middle, its
    // loops given in the plane's parameters (which run along x and y over the square).
    IwBrep* SquareWithRoundHole() {
        IwBrep* sheet = sx::test::Sheet(context, 0, 0, 1, 0);
        IwTA<IwFace*> faces;
        sheet->GetFaces(faces);
        IwSurface* plane = nullptr;
        // The surface is copied because the sheet that owns the original is deleted next, while
        // the new face still needs a plane.
        EXPECT_EQ(faces[0]->GetSurface()->Copy(context, plane), IW_SUCCESS);
        delete sheet;
        const std::vector<IwVector3d> corners = {IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                                 IwVector3d(1, 1, 0), IwVector3d(0, 1, 0)};
        IwTA<IwCurve*> curves;
        IwTA<IwOrTy> orientations;
        IwTA<unsigned long> sizes;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const IwVector3d& next = corners[(i + 1) % corners.size()];
            // The direction is the whole step to the next corner, so the extent 0 to 1 spans
            // exactly one side; the modulo leads the last side from (0, 1) back to (0, 0).
            curves.Add(new (context)
                           IwLine(corners[i], next - corners[i], IwExtent1d(0, 1), 1.0, 2));
            orientations.Add(IW_OT_SAME);
        }
        // The sizes cut the flat curve list into loops: the first four curves bound the square and
        // the fifth, alone, is the hole.
        sizes.Add(corners.size());
        // The second axis points along -y, so the circle runs clockwise, opposite to the square's
        // counterclockwise sides, as a hole's loop should.
        curves.Add(new (context)
                       IwEllipse(IwVector3d(0.5, 0.5, 0), IwVector3d(1, 0, 0), IwVector3d(0, -1, 0),
                                 IwExtent1d(0, 2 * std::numbers::pi), 0.25, 0.25, 2));
        orientations.Add(IW_OT_SAME);
        sizes.Add(1);
        auto* brep = new (context) IwBrep(1e-6);
        IwFace* face = nullptr;
        EXPECT_EQ(brep->MakeFaceWithCurves(brep->GetInfiniteRegion(), sizes, nullptr, &curves,
                                           orientations, IwTA<IwVector3d>(), plane,
                                           plane->GetNaturalUVDomain(), IW_OT_SAME, face),
                  IW_SUCCESS);
        return brep;
    }

    // Three unit squares side by side in one B-rep; the second face named name (none when
    // empty).
    IwBrep* ThreeSquares(const char* name = "") {
        IwBrep* brep = sx::test::Sheet(context, 0, 0, 1, 0);
        // Unit squares starting at x = 0, 2 and 4 leave gaps of 1, so they share no edges and
        // their areas add up to 3.
        for (const double x : {2.0, 4.0}) {
            IwBrep* other = sx::test::Sheet(context, x, 0, 1, 0);
            EXPECT_EQ(brep->MergeBrep(other, 0), IW_SUCCESS);
            delete other;
        }
        if (*name != '\0') {
            IwTA<IwFace*> faces;
            brep->GetFaces(faces);
            auto* attribute = new (context) CvTSLibStringAttribute(CvTSLibNameId, IW_AB_COPY);
            EXPECT_EQ(attribute->SetValue(name), 1000);
            // The named face is the one at index 1, the same that the tessellation test hits by
            // failing the second per-face call.
            EXPECT_EQ(faces[1]->AddAttribute(attribute), IW_SUCCESS);
        }
        return brep;
    }

    // Returns the B-rep it was given, so the call can be nested in the argument of a pass.
    static IwBrep* Blanked(IwBrep* brep) {
        brep->AddAttribute(new (brep->GetContext())
                               IwLongAttribute(CvTSLibBlankedId, IW_AB_COPY, 1));
        return brep;
    }

    // Members are destroyed in reverse order, so client and logger must stay above receptacle: its
    // destructor still reports the totals to the client.
    RecordingClient client;
    sx::test::RecordingLogger logger;
    std::optional<CvPolygonExportingReceptacle> receptacle;
    // The number turns up in the logged messages as "(17)".
    CvGTIgesIdentifier id{17};
};

TEST_F(PolygonExportTest, PolygonsCoverEachFaceWithinTheChordHeight) {
    struct Case {
        const char* name;
        unsigned faces;
        double exact;
        // How far the polygons' area may lie above the exact one (a hole's polygon lies
        // inside its circle).
        double excess;
    };
    const std::vector<Case> cases = {
        {"square sheet", 1, 1.0, 0.0},
        {"square with a round hole", 1, 1.0 - std::numbers::pi / 16,
         kChord * 2 * std::numbers::pi * 0.25},
        {"box solid", 6, 6 * 4.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.calls.clear();
        client.output.Reset();
        const std::string name = c.name;
        IwBrep* brep = nullptr;
        if (name == "square sheet") {
            brep = sx::test::Sheet(context, 0, 0, 1, 0);
        } else if (name == "square with a round hole") {
            brep = SquareWithRoundHole();
        } else {
            sx::test::KitSolidWriter writer(context);
            writer.Solid(IwVector3d(0, 0, 0), IwVector3d(2, 2, 2));
            brep = writer.Build();
            // Set after the Reset above, which would clear it. The sheets leave it empty, since
            // they have no inside to face away from.
            client.output.centre = IwVector3d(1, 1, 1);
        }
        ASSERT_NE(brep, nullptr);
        EXPECT_EQ(Receptacle().PassBrep(id, brep), 1000);
        EXPECT_GE(client.output.area, c.exact - 1e-9);
        // The hole's inscribed polygon removes less than the disc, so the area may exceed the
        // exact one by at most chord height times circumference: 0.001 x 2 pi x 0.25, about 0.0016
        // on 0.8037. Flat faces with straight edges get no excess.
        EXPECT_LE(client.output.area, c.exact + c.excess + 1e-9);
        EXPECT_EQ(client.output.inward, 0u) << "polygons face out of the solid";
        std::vector<std::string> expected = {"entity B-rep 1",
                                             "faceting " + std::to_string(c.faces), "start B-rep"};
        // Each face adds a start and end pair with nothing between them, as a failure line would
        // be.
        for (unsigned f = 0; f < c.faces; ++f) {
            expected.push_back("start face");
            expected.push_back("end face");
        }
        expected.insert(expected.end(), {"end B-rep", "done"});
        EXPECT_EQ(client.calls, expected);
        EXPECT_EQ(client.output.completed, 0u) << "the caller completes the output";
    }
    EXPECT_TRUE(logger.calls.empty());
}

TEST_F(PolygonExportTest, LengthsAreScaledFromTheHeadersUnitsIntoTheTargetUnits) {
    struct Case {
        const char* name;
        std::optional<std::pair<CvUnits, double>> headerUnits;
        CvUnits target;
        double scale;
    };
    const std::vector<Case> cases = {
        {"millimetres into inches", std::make_pair(CvMillimeters, 1.0), CvInches, 1 / 25.4},
        {"with the header's factor", std::make_pair(CvMillimeters, 2.0), CvInches, 2 / 25.4},
        {"inches into millimetres", std::make_pair(CvInches, 1.0), CvMillimeters, 25.4},
        {"no target units", std::make_pair(CvMillimeters, 1.0), CvNoUnits, 1.0},
        {"no header units", std::nullopt, CvInches, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.output.Reset();
        CvHeaderInfo header;
        // Without units the header is passed as constructed, and lengths must then stay as they
        // are even though a target unit is set.
        if (c.headerUnits) {
            ASSERT_EQ(header.SetGlobalUnits(c.headerUnits->first, c.headerUnits->second), 1000);
        }
        CvPolygonExportingReceptacle& polygons = Receptacle(0, 1, c.target);
        // The header goes in before the B-rep, since the scale applied to the B-rep comes from its
        // units.
        ASSERT_EQ(polygons.PassHeader(header), 1000);
        ASSERT_EQ(polygons.PassBrep(id, sx::test::Sheet(context, 0, 0, 10, 0)), 1000);
        // Area follows the square of the scale. With a header factor of 2 in millimetres, the 10
        // by 10 sheet becomes 100 x (2 / 25.4)^2, about 0.62 square inches; the tolerance shrinks
        // in the same proportion.
        EXPECT_NEAR(client.output.area, 100 * c.scale * c.scale, 1e-9 * c.scale * c.scale);
    }
}

TEST_F(PolygonExportTest, BlankedBrepsAreSkippedWithAMessageAndStillCounted) {
    CvPolygonExportingReceptacle& polygons = Receptacle();
    // The 1 and the 2 are the expected trimmed surfaces and B-reps; they come back in the totals
    // below.
    ASSERT_EQ(polygons.PassEntityCounts(0, 0, 0, 1, 2, 7), 1000);
    EXPECT_EQ(polygons.PassBrep(id, Blanked(sx::test::Sheet(context, 0, 0, 1, 0))), 1000);
    EXPECT_EQ(polygons.PassTrimmedSurface(id, Blanked(sx::test::Sheet(context, 0, 0, 1, 0))), 1000);
    EXPECT_EQ(polygons.PassBrep(id, sx::test::Sheet(context, 0, 0, 1, 0)), 1000);
    EXPECT_EQ(logger.calls,
              (std::vector<std::string>{"0 Skipped blanked B-rep", "0 Skipped blanked surface"}));
    // Surfaces and B-reps are numbered separately, and a blanked one uses up its number: the
    // visible sheet is B-rep 2.
    EXPECT_EQ(client.Lines("entity"),
              (std::vector<std::string>{"entity B-rep 1", "entity surface 1", "entity B-rep 2"}));
    EXPECT_EQ(client.Lines("skipped"), std::vector<std::string>(2, "skipped blanked"));
    EXPECT_EQ(client.Lines("faceting"), std::vector<std::string>{"faceting 1"});
    EXPECT_NEAR(client.output.area, 1.0, 1e-12);
    // Destroying the receptacle makes it report its totals. Expected and passed agree, 1 and 1 for
    // surfaces and 2 and 2 for B-reps, because the skipped ones count as passed.
    receptacle.reset();
    EXPECT_EQ(client.results, (std::vector<unsigned>{1, 1, 2, 2}));

    // Told to export blanked B-reps, the receptacle tessellates them too.
    client.output.Reset();
    EXPECT_EQ(Receptacle(1).PassBrep(id, Blanked(sx::test::Sheet(context, 0, 0, 1, 0))), 1000);
    EXPECT_NEAR(client.output.area, 1.0, 1e-12);
}

TEST_F(PolygonExportTest, AFaceThatCannotBeTessellatedIsReportedAndPassedOver) {
    struct Case {
        const char* faceName;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "5 Unable to tesselate B-rep (17)"},
        {"lid", "5 Unable to tesselate B-rep (17, lid)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        client.calls.clear();
        client.output.Reset();
        logger.calls.clear();
        IwBrep* brep = ThreeSquares(c.faceName);
        // Fails the second per-face call only, so the middle square loses its polygons and the
        // faces on both sides of it must still come out.
        nmtlib::FailCall("IwTess::Phase2CreateFacePolygons", 2, 1001);
        EXPECT_EQ(Receptacle().PassBrep(id, brep), 1000);
        EXPECT_NEAR(client.output.area, 2.0, 1e-12) << "the other two faces";
        ASSERT_FALSE(logger.calls.empty());
        EXPECT_EQ(logger.calls.front(), c.message);
        // Exactly one line may start with "5 ", so the failure is not logged again for the whole
        // B-rep; lines with another prefix are allowed.
        EXPECT_EQ(std::count_if(logger.calls.begin(), logger.calls.end(),
                                [](const std::string& line) { return line.rfind("5 ", 0) == 0; }),
                  1);
        // The failure is reported inside the face's start and end pair, with the face count and an
        // index from 0: "failed face 3 1" is the second of three. The B-rep still ends with
        // "done".
        EXPECT_EQ(client.calls, (std::vector<std::string>{
                                    "entity B-rep 1", "faceting 3", "start B-rep", "start face",
                                    "end face", "start face", "failed face 3 1", "end face",
                                    "start face", "end face", "end B-rep", "done"}));
    }
}

TEST_F(PolygonExportTest, ABrepWhoseTessellationCannotBeSetUpIsReportedAndPassedOver) {
    // Setup fails before any face is begun, so the reports hold no "start face" and the failure is
    // one of the whole B-rep. The pass still answers 1000 so that a read can go on.
    nmtlib::FailCall("IwTess::Phase1SetupBrep", 1, 1001);
    EXPECT_EQ(Receptacle().PassBrep(id, ThreeSquares()), 1000);
    EXPECT_EQ(client.output.area, 0.0);
    ASSERT_EQ(logger.calls.size(), 1u);
    // Only the start of the message is compared; text after the entity number is left open.
    EXPECT_EQ(logger.calls.front().rfind("5 Unable to tesselate B-rep (17)", 0), 0u)
        << logger.calls.front();
    EXPECT_EQ(client.calls, (std::vector<std::string>{"entity B-rep 1", "faceting 3", "start B-rep",
                                                      "end B-rep", "failed", "done"}));
}

TEST_F(PolygonExportTest, AnOutputThatCannotBeWrittenEndsTheReadWith2004) {
    // The very first polygon is refused. Unlike the 1001 from a failing face, which is passed
    // over, 2004 comes back from the pass itself, and the other two squares are never started.
    client.output.failAt = 1;
    client.output.failStatus = 2004;
    EXPECT_EQ(Receptacle().PassBrep(id, ThreeSquares()), 2004);
    // The open face and B-rep are still closed with their end reports before "fatal", which takes
    // the place of "done".
    EXPECT_EQ(client.calls,
              (std::vector<std::string>{"entity B-rep 1", "faceting 3", "start B-rep", "start face",
                                        "failed face 3 0", "end face", "end B-rep", "fatal"}));
    EXPECT_EQ(logger.calls, (std::vector<std::string>{"5 Unable to tesselate B-rep (17):",
                                                      "6 Error writing file to disk"}));
}

TEST_F(PolygonExportTest, TheClientsFailingAnswerEndsThePassWithItsStatus) {
    struct Case {
        const char* report;
        bool blanked;
        const char* failFace;
    };
    // Each report that returns a status is refused in turn. The two failure reports occur only
    // when something goes wrong, so those cases also name the kit call to break; without it the
    // refusal would never be reached.
    const std::vector<Case> cases = {
        {"entity", false, nullptr},
        {"skipped blanked", true, nullptr},
        {"faceting", false, nullptr},
        {"failed face", false, "IwTess::Phase2CreateFacePolygons"},
        {"failed", false, "IwTess::Phase1SetupBrep"},
        {"done", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        client.calls.clear();
        client.failOn = c.report;
        client.failStatus = 1234;
        IwBrep* brep = sx::test::Sheet(context, 0, 0, 1, 0);
        if (c.failFace)
            nmtlib::FailCall(c.failFace, 1, 1001);
        EXPECT_EQ(Receptacle().PassBrep(id, c.blanked ? Blanked(brep) : brep), 1234);
        // "done" is recorded only in the case that refuses it, since the line is kept before the
        // answer is given; each earlier refusal must end the pass before that report.
        EXPECT_EQ(client.Lines("done").empty(), std::string(c.report) != "done");
    }
}

TEST_F(PolygonExportTest, TheClientStopsTheReadBetweenFacesOrAfterABrep) {
    // Asked after each face and after the B-rep, the client says stop at its second answer.
    for (const bool threeFaces : {true, false}) {
        SCOPED_TRACE(threeFaces ? "between faces" : "after the B-rep");
        client.calls.clear();
        // The client outlives the first case, so its count has to start again for the second
        // question to be the one that stops.
        client.questions = 0;
        client.stopAfter = 2;
        IwBrep* brep = threeFaces ? ThreeSquares() : sx::test::Sheet(context, 0, 0, 1, 0);
        EXPECT_EQ(Receptacle().PassBrep(id, brep), 2319);
        // With three squares the second question follows the second face, so two faces start and
        // "done" is missing. With one square it follows the B-rep, which has already reported
        // "done". Both return 2319.
        EXPECT_EQ(client.Lines("start face").size(), threeFaces ? 2u : 1u);
        EXPECT_EQ(client.Lines("done").empty(), threeFaces);
    }
}

TEST_F(PolygonExportTest, CountsAndQuestions) {
    CvPolygonExportingReceptacle& whole = Receptacle();
    // A nonzero third count is refused, and the client must not be told of any counts; the same
    // call with 0 there goes through.
    EXPECT_EQ(whole.PassEntityCounts(5, 6, 1, 2, 3, 4), 1005) << "surfaces are never asked for";
    EXPECT_TRUE(Reported(1005));
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(whole.PassEntityCounts(5, 6, 0, 2, 3, 4), 1000);
    EXPECT_EQ(client.calls, std::vector<std::string>{"counts 2 3"});
    EXPECT_FALSE(whole.ShouldMakePoints() || whole.ShouldMakeCoordinateSystems() ||
                 whole.ShouldMakeCurves() || whole.ShouldMakeComponentsOfFailedTrim() ||
                 whole.ShouldPassExtendedCurves());
    EXPECT_TRUE(whole.ShouldMakeSurfaces() && whole.ShouldMakeBreps() &&
                whole.ShouldAllSurfacesBeBreps() && whole.ShouldAllSolidsBeSolids() &&
                whole.ShouldMakeFacesOfFailedBrep());
    // An arbitrary value that must come back unchanged, as the receptacle declines both tolerance
    // questions.
    double tolerance = 7.0;
    EXPECT_FALSE(whole.ShouldOverride3DTolerance(tolerance));
    EXPECT_FALSE(whole.ShouldScale3DTolerance(tolerance));
    EXPECT_EQ(tolerance, 7.0);
    EXPECT_EQ(whole.GetReceptacleType(), 0);
    EXPECT_FALSE(whole.ShouldAllSolidsBeExploded());
    receptacle.reset();
    // The expected totals are those of the accepted call, 2 and 3, and the passed ones are 0
    // because nothing was passed.
    EXPECT_EQ(client.results, (std::vector<unsigned>{2, 0, 3, 0}));
    // Only a keepSolidsWhole of 1, the helper's default, was seen above to leave solids whole; 0
    // and 2 both ask for them to be exploded.
    for (const int keep : {0, 2})
        EXPECT_TRUE(Receptacle(0, keep).ShouldAllSolidsBeExploded()) << keep;
}

TEST_F(PolygonExportTest, EachAllocationFailureEndsThePassOrIsReportedAndPassedOver) {
    // Each round fails one allocation later than the last. The loop has no bound of its own and
    // ends at the first n that the pass never reaches.
    for (unsigned n = 1;; ++n) {
        SCOPED_TRACE(n);
        IwBrep* brep = ThreeSquares();
        client.calls.clear();
        client.output.Reset();
        Receptacle();
        // Armed only after the B-rep and the receptacle are built, so n counts the allocations
        // made within the pass and not those of the setup.
        sx::test::AllocationFailure::FailNth(n);
        const long status = receptacle->PassBrep(id, brep);
        // Read before disarming, and disarmed before the receptacle is destroyed and the checks
        // run, so that no later allocation can be the one that fails.
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        receptacle.reset();
        if (!fired) {
            EXPECT_EQ(status, 1000);
            EXPECT_NEAR(client.output.area, 3.0, 1e-12);
            // Ending at n above 5 means at least five allocations were failed on the way, so the
            // loop cannot succeed by testing nothing.
            EXPECT_GT(n, 5u) << "the pass allocates";
            break;
        }
        if (status == 1002)
            continue;
        // The read goes on: a B-rep or face that lost polygons was reported.
        EXPECT_EQ(status, 1000);
        // If neither a face nor the B-rep was reported as failed, the allocation failure must have
        // cost no polygons: all three squares have to be there.
        if (client.Lines("failed").empty()) {
            EXPECT_NEAR(client.output.area, 3.0, 1e-12);
        }
        EXPECT_EQ(client.Lines("done").size(), 1u);
    }
}

TEST_F(PolygonExportTest, ASolidReadFromIgesArrivesAsPolygonsInTheTargetUnits) {
    // The unit cube of the fixture is in millimetres.
    Receptacle(0, 1, CvInches);
    // Polygons arrive already scaled, so the middle of the cube has to be given in inches as well
    // for the outward check to hold.
    client.output.centre = IwVector3d(0.5, 0.5, 0.5) * (1 / 25.4);
    const std::string path = std::string(SX_FIXTURES_DIR) + "/iges_cube_solid.igs";
    EXPECT_EQ(cviges_ReadIges(context, path.c_str(), 0, logger, *receptacle, nullptr), 1000);
    EXPECT_NEAR(client.output.area, 6 / (25.4 * 25.4), 1e-12);
    // Two triangles for each of the six square faces.
    EXPECT_EQ(client.output.polygons, 12u);
    EXPECT_EQ(client.output.inward, 0u) << "polygons face out of the solid";
    EXPECT_EQ(client.Lines("counts"), std::vector<std::string>{"counts 0 1"});
    EXPECT_EQ(client.Lines("faceting"), std::vector<std::string>{"faceting 6"});
    receptacle.reset();
    EXPECT_EQ(client.results, (std::vector<unsigned>{0, 0, 1, 1}));
}

// The cone of the fixture (radius 50 mm, height 100 mm, in two halves meeting at its apex, and
// its base disc) in polygons: every face tessellated, the area that of the cone. With the chord
// height a share of each B-rep's size, the same polygons come out in millimetres, inches and
// metres.
TEST_F(PolygonExportTest, ATrimmedConeGivesTheSamePolygonsInAnyUnit) {
    // Lateral surface plus base, pi r (slant + r): the slant is about 111.8, which gives about
    // 25416 square millimetres.
    const double exact = std::numbers::pi * 50 * (std::sqrt(50.0 * 50 + 100 * 100) + 50);
    const std::string path = std::string(SX_FIXTURES_DIR) + "/iges_trimmed_cone.igs";
    const std::pair<CvUnits, double> units[] = {
        {CvMillimeters, 1.0}, {CvInches, 1 / 25.4}, {CvMeters, 0.001}};
    std::vector<unsigned> counts;
    for (const auto& [unit, scale] : units) {
        SCOPED_TRACE(unit);
        client.calls.clear();
        client.output.Reset();
        // The share is set on the new receptacle before the read, which tessellates each surface
        // as it arrives.
        Receptacle(0, 1, unit).SetChordHeightShare(0.001);
        ASSERT_EQ(cviges_ReadIges(context, path.c_str(), 0, logger, *receptacle, nullptr), 1000);
        EXPECT_EQ(client.Lines("faceting").size(), 3u) << "each trimmed surface arrives";
        EXPECT_TRUE(client.Lines("failed").empty());
        // Dividing by the squared scale brings each area back to square millimetres, so one exact
        // value serves all three units. The half percent leaves room for flat polygons on a curved
        // surface.
        EXPECT_NEAR(client.output.area / (scale * scale), exact, 0.005 * exact);
        counts.push_back(client.output.polygons);
    }
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

// Sphere faces round their poles, read straight into polygons, each tessellated within its loop:
// a face of a sphere of radius 10 whose seam edge lies at the end of the turn, cut off by a
// tilted plane (its area integrated over the quarter turn by hand); a cap of radius 0.2 mm over
// a quarter turn down to 60 degrees from the pole, in a file of resolution 0.001 mm, whose
// trim curves run at another pace than their edges.
TEST_F(PolygonExportTest, SphereFacesByTheirPolesArriveAsPolygonsCoveringTheirArea) {
    const struct {
        const char* file;
        double area;
    } faces[] = {
        {"iges_kit_sphere_pole_seam.igs", 41.367},
        {"iges_kit_small_sphere_cap.igs", 0.2 * 0.2 * std::numbers::pi / 2 * (1 - 0.5)},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        client.calls.clear();
        client.output.Reset();
        Receptacle(0, 1, CvMillimeters).SetChordHeightShare(0.001);
        const std::string path = std::string(SX_FIXTURES_DIR) + "/" + face.file;
        ASSERT_EQ(cviges_ReadIges(context, path.c_str(), 0, logger, *receptacle, nullptr), 1000);
        EXPECT_EQ(client.Lines("faceting"), std::vector<std::string>{"faceting 1"});
        EXPECT_TRUE(client.Lines("failed").empty());
        EXPECT_NEAR(client.output.area, face.area, 0.005 * face.area);
    }
}

} // namespace
