// Reading into kit objects through the importer adapter: the receptacle's answers choose what is
// made and how it is reported and counted; objects that cannot be converted are reported and
// reading goes on; failed trims and B-reps hand on their pieces when asked; solids, assemblies and
// coordinate systems take the kit forms their receivers decode.
#include "curve_samples.h"
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"
#include "recording_receptacle.h"

#include "CvGTIgesIdentifier.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibToTSLib.h"
#include "CvTSLibAttributes.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwLongAttribute.h"
#include "IwVertex.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sx::test::P;
using sx::test::RefusedNurbsCurve;

// The recording receptacle, also answering the questions whose defaults it keeps, and keeping
// the six counts it is given.
class DriverReceptacle : public sx::test::RecordingReceptacle {
public:
    // When false, a manifold B-rep is converted whole, but a non-manifold one is still taken face
    // by face, as SolidsTakeTheFormTheReceptacleAsks shows.
    bool explodeSolids = false;
    bool facesOfFailedBrep = true;
    // Without a value the question is answered with false and the caller's factor is left as it
    // was.
    std::optional<double> scaleTolerance;

    bool ShouldAllSolidsBeExploded() const override {
        // The question is recorded under a name starting with "Should", the prefix by which
        // Passes() tells questions from passes. A new question needs the same prefix or it will
        // show up as a pass.
        calls.push_back("ShouldAllSolidsBeExploded");
        return explodeSolids;
    }
    bool ShouldMakeFacesOfFailedBrep() const override {
        calls.push_back("ShouldMakeFacesOfFailedBrep");
        return facesOfFailedBrep;
    }
    bool ShouldScale3DTolerance(double& factor) const override {
        calls.push_back("ShouldScale3DTolerance");
        // The factor is written only when there is one to give, so an answer of false leaves the
        // caller's number untouched.
        if (scaleTolerance)
            factor = *scaleTolerance;
        return scaleTolerance.has_value();
    }
    using RecordingReceptacle::PassEntityCounts;
    // Declaring this overload would hide the ones inherited under the same name, which is why the
    // using declaration above brings them in.
    long PassEntityCounts(unsigned p, unsigned c, unsigned s, unsigned t, unsigned b,
                          unsigned f) override {
        calls.push_back("counts");
        // The order is points, curves, surfaces, trimmed surfaces, B-reps, faces, the same as in
        // the file array and the expected counts of the options test.
        counts = {p, c, s, t, b, f};
        return 1000;
    }

    // Starts as six zeros, and assigning a new DriverReceptacle puts it back to that between
    // cases.
    std::array<unsigned, 6> counts{};
};

// The unit square [0, 1]^2 at height z as a closed polygon of straights.
CvNlibCurve* SquareCurve(double z) {
    auto* polygon = new CvNlibCompositeCurve;
    // Five corners for four edges: the first corner is repeated at the end, so the straight for i
    // = 3 runs from (0, 1) back to (0, 0) and closes the polygon.
    const double corners[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(polygon->AddCurve(new CvNlibStraight(corners[i][0], corners[i][1], z,
                                                       corners[i + 1][0], corners[i + 1][1], z)),
                  1000);
    return polygon;
}

// A trimmed surface on a cylinder whose two loops, in model space only, lie far off it: neither
// way of trimming can use them.
std::unique_ptr<CvNlibTrimmedSurface> UntrimmableSurface() {
    // The loops sit at heights 10 and 20. There are two of them so that the test of failed trims
    // can expect two curves beside the one base surface.
    auto trimmed = std::make_unique<CvNlibTrimmedSurface>(ZCylinder(2, 1), true);
    EXPECT_EQ(
        trimmed->AddOuterTrimLoop(new CvNlibTrimLoop(SquareCurve(10), nullptr, 0, true), true),
        1000);
    EXPECT_EQ(trimmed->AddTrimLoop(new CvNlibTrimLoop(SquareCurve(20), nullptr, 0, true), true),
              1000);
    return trimmed;
}

// Hands the same pointer back, so calls can be nested around a new object, as in
// Identified(Named(box, "Block"), 7). It works on raw pointers, so callers holding a unique_ptr
// release it first and wrap the result again.
template <class T> T* Named(T* object, const char* name) {
    auto* property = new CvNlibNameProperty;
    EXPECT_EQ(property->SetName(name), 1000);
    object->AddAttribute(property);
    return object;
}

// Most callers pass 7, the number of the fixture's id, so that the object and the identifier
// passed beside it agree.
template <class T> T* Identified(T* object, unsigned de) {
    object->AddAttribute(new CvNlibIdProperty(new CvGTIgesIdentifier(de)));
    return object;
}

class ImporterAdapterTest : public KitTest {
protected:
    // An adapter at 3D tolerance 0.001 with nothing recorded yet.
    std::unique_ptr<CvNlibImporterToTSLibReceptacle> Adapter() {
        // Logger and receptacle are held beyond the constructor, so both must outlive the adapter.
        // A new adapter also starts its counts from zero, which lets tests expect "1 found" on
        // each round of a loop.
        auto adapter =
            std::make_unique<CvNlibImporterToTSLibReceptacle>(context, logger, receptacle);
        EXPECT_EQ(adapter->PassTolerance(0.001), 1000);
        // Construction logs the tolerances, and PassTolerance logs a line and puts questions to
        // the receptacle. Clearing both records here lets tests compare whole call lists exactly.
        logger.calls.clear();
        receptacle.calls.clear();
        return adapter;
    }

    // The passes the receptacle received, its questions left out.
    std::vector<std::string> Passes() const {
        // A call is dropped when "Should" stands at its very start: "ShouldScale3DTolerance" goes,
        // "brep 7 2" stays. The order of the remaining calls is kept, and tests compare it.
        std::vector<std::string> passes;
        for (const std::string& call : receptacle.calls)
            if (call.rfind("Should", 0) != 0)
                passes.push_back(call);
        return passes;
    }

    // Matches a whole line, not a part of one. Use LoggedStarting for lines whose end varies.
    bool Logged(const std::string& line) const {
        return std::find(logger.calls.begin(), logger.calls.end(), line) != logger.calls.end();
    }
    long LoggedCount(const std::string& line) const {
        return std::count(logger.calls.begin(), logger.calls.end(), line);
    }
    // rfind with position 0 can match only at the start of the string, so this is a prefix test
    // that does not search the rest of the line.
    long LoggedStarting(const std::string& start) const {
        return std::count_if(logger.calls.begin(), logger.calls.end(),
                             [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    }

    // The count report's line for a kind ("Curves:           ") after the adapter's report.
    std::string CountLine(CvNlibImporterToTSLibReceptacle& adapter, const std::string& kind) {
        // This throws away what was logged before, so checks on earlier lines, such as Logged or
        // LoggedCount, have to come before the call. A kind that no line starts with gives "",
        // which fails the comparison in the caller.
        logger.calls.clear();
        EXPECT_EQ(adapter.ReportCounts(), 1000);
        for (const std::string& call : logger.calls)
            if (call.rfind("0 " + kind, 0) == 0)
                return call;
        return "";
    }

    // Two unit squares meeting at a right angle along the x-axis; their indices.
    std::vector<unsigned> TwoFaces() {
        // The shared edge runs from (0, 0, 0) to (1, 0, 0) in the first face and the other way in
        // the second, so the two loops pass along it in opposite directions.
        return {AddPlanarFace(store, {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}),
                AddPlanarFace(store, {P(1, 0, 0), P(0, 0, 0), P(0, 0, 1), P(1, 0, 1)})};
    }

    // A box of six planar faces named "Block", identified as entity 7.
    std::unique_ptr<CvNlibBrep> Box() {
        // Ownership leaves the unique_ptr for the two helpers, which take raw pointers, and is
        // taken up again in the next statement.
        CvNlibBrep* box = Solid(store, AsStored(AddBox(store, P(0, 0, 0), P(1, 1, 1)))).release();
        return std::unique_ptr<CvNlibBrep>(Identified(Named(box, "Block"), 7));
    }

    // Passed beside nearly all objects in these tests; it is the 7 seen in recorded calls such as
    // "surface 7" and "begin 3 7".
    const CvGTIgesIdentifier id{7};
    // Adapters, drivers and solids are locals of the test bodies, so they are destroyed before
    // these members, which they refer to.
    sx::test::RecordingLogger logger;
    DriverReceptacle receptacle;
    CvNlibSolidComponents store;
};

// Each case sets the receptacle's answers, then checks three things in turn: the option lines, the
// 3D tolerance that results, and the entity counts passed on.
TEST_F(ImporterAdapterTest, OptionsTolerancesAndCountsFollowTheReceptacle) {
    struct Case {
        const char* name;
        std::function<void(DriverReceptacle&)> answer;
        // The tolerance the file is said to have, before any lower limit, scale or override is
        // applied.
        double fileTolerance;
        // The option lines followed by the tolerance line, which must stay last because the
        // expected tolerance is read back from it.
        std::vector<std::string> lines;
        std::array<unsigned, 6> counts;
    };
    // The file holds 2 points, 4 curves, 3 surfaces, 2 trimmed surfaces and 1 B-rep of 6 faces.
    const std::array<unsigned, 6> file = {2, 4, 3, 2, 1, 6};
    // Tolerances: 0 gives 0.001, 1e-9 is raised to 1e-06, 0.01 scaled by 25.4 gives 0.254, and the
    // override 0.05 is used unscaled. Counts: surfaces as B-reps join the trimmed surfaces (2 + 3
    // = 5), and solids as faces give 6 in the B-rep place, one per face. With surfaces switched
    // off they go to zero and are not added to the trimmed ones, even when wanted as B-reps.
    const Case cases[] = {
        {"everything, surfaces as B-reps, solids as faces",
         [](DriverReceptacle& r) {
             r.surfacesAsBreps = true;
             r.solidsAsSolids = false;
             r.extendedCurves = true;
         },
         0.0,
         {"0 CvNlibToTSLib options selected:", "0     Points: On", "0     Curves: On",
          "0     Surfaces: On", "0     BReps: On",
          "0     Create IwAssembly/IwAssemblyInstance objects",
          "0     Making untrimmed surfaces into BReps",
          "0     Making solid faces into unconnected BReps",
          "0     Make components of failed trims", "0     Make faces of failed B-reps",
          "0     Extended curve interface on", "0 Using 3D tolerance 0.001"},
         {2, 4, 0, 5, 6, 6}},
        {"nothing made",
         [](DriverReceptacle& r) {
             r.makePoints = r.makeCurves = r.makeSurfaces = r.makeBreps = false;
             r.componentsOfFailedTrim = r.facesOfFailedBrep = false;
         },
         1e-9,
         {"0 CvNlibToTSLib options selected:", "0     Points: Off", "0     Curves: Off",
          "0     Surfaces: Off", "0     BReps: Off",
          "0     Create IwAssembly/IwAssemblyInstance objects",
          "0     Making solids into single BReps", "0 Using 3D tolerance 1e-06"},
         {0, 0, 0, 0, 0, 0}},
        {"surfaces not made but B-reps, as B-reps; scaled tolerance",
         [](DriverReceptacle& r) {
             r.makeSurfaces = false;
             r.surfacesAsBreps = true;
             r.componentsOfFailedTrim = false;
             r.scaleTolerance = 25.4;
         },
         0.01,
         {"0 CvNlibToTSLib options selected:", "0     Points: On", "0     Curves: On",
          "0     Surfaces: Off", "0     BReps: On",
          "0     Create IwAssembly/IwAssemblyInstance objects",
          "0     Making untrimmed surfaces into BReps", "0     Making solids into single BReps",
          "0     Make faces of failed B-reps", "0 Using 3D tolerance 0.254"},
         {2, 4, 0, 2, 1, 6}},
        {"an override wins over a scale",
         [](DriverReceptacle& r) {
             r.overrideTolerance = 0.05;
             r.scaleTolerance = 25.4;
         },
         0.01,
         {"0 CvNlibToTSLib options selected:", "0     Points: On", "0     Curves: On",
          "0     Surfaces: On", "0     BReps: On",
          "0     Create IwAssembly/IwAssemblyInstance objects",
          "0     Making solids into single BReps", "0     Make components of failed trims",
          "0     Make faces of failed B-reps", "0 Using 3D tolerance 0.05"},
         {2, 4, 3, 2, 1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from default answers again, so a case lists only what it changes and nothing
        // carries over from the one before.
        receptacle = DriverReceptacle();
        logger.calls.clear();
        c.answer(receptacle);
        {
            // The block ends the adapter's life before the next case replaces the receptacle it
            // refers to.
            CvNlibImporterToTSLibReceptacle adapter(context, logger, receptacle);
            // The driver and the adapter each set the parameter-space tolerance.
            EXPECT_EQ(logger.calls, std::vector<std::string>(2, "0 Using UV tolerance 1e-06"));
            logger.calls.clear();
            // The options are reported before the tolerance is passed, because the expected lines
            // end with the tolerance.
            EXPECT_EQ(adapter.ReportOptions(), 1000);
            EXPECT_EQ(adapter.PassTolerance(c.fileTolerance), 1000);
            EXPECT_EQ(logger.calls, c.lines);
            EXPECT_EQ(
                adapter.PassEntityCounts(file[0], file[1], file[2], file[3], file[4], file[5]),
                1000);
            EXPECT_EQ(receptacle.counts, c.counts);
            // Offset 20 is just past "0 Using 3D tolerance"; stod skips the blank there and reads
            // the number. The driver must really hold the tolerance that was logged, for example
            // 0.254.
            EXPECT_DOUBLE_EQ(adapter.GetDriver().Get3DTolerance(),
                             std::stod(c.lines.back().substr(20)));
        }
    }
}

// A status from the logger has to come back unchanged from both reports, with no further line
// tried after it.
TEST_F(ImporterAdapterTest, ARefusedReportLineEndsTheReport) {
    const auto adapter = Adapter();
    // The refused third line is itself recorded, which is why three calls are expected and not
    // two.
    logger.FailCall(3, 4242);
    EXPECT_EQ(adapter->ReportOptions(), 4242);
    EXPECT_EQ(logger.calls.size(), 3u) << "the options stop at the refused line";
    logger.calls.clear();
    // The count starts afresh here: the points line passes, the coordinate systems line is
    // refused, and the report returns 4343.
    logger.FailCall(2, 4343);
    EXPECT_EQ(adapter->ReportCounts(), 4343);
    EXPECT_EQ(logger.calls,
              (std::vector<std::string>{
                  "0 Points:                 0 found       0 created       0 failed",
                  "0 Coordinate Systems      0 found       0 created       0 failed"}));
}

TEST_F(ImporterAdapterTest, PlacedObjectsAndCurvesArriveAndAreCounted) {
    const auto adapter = Adapter();
    const CvNlibPoint point(1, 2, 3);
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetSystem(P(1, 2, 3), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)), 1000);
    const CvNlibStraight straight(0, 0, 0, 2, 0, 0);
    // The name is an attribute of the point, so the receptacle records "1 attributes", against 0
    // for the unnamed coordinate system.
    const std::unique_ptr<CvNlibPoint> named(Named(new CvNlibPoint(1, 2, 3), "p"));
    EXPECT_EQ(adapter->PassPoint(id, named.get()), 1000);
    EXPECT_EQ(adapter->PassCoordinateSystem(id, &system), 1000);
    EXPECT_EQ(adapter->PassCurve(id, &straight), 1000);
    EXPECT_EQ(Passes(),
              (std::vector<std::string>{"point 7 (1, 2, 3) 1 attributes",
                                        "coordinate system 7 0 attributes", "curves 7 1"}));
    // The number after "begin" tells the kinds apart: 1 for the point, 2 for the coordinate
    // system, 3 for the curve. The 7 after it is the identifier. Each "begin" is closed by an
    // "end" before the next object starts.
    EXPECT_EQ(logger.calls,
              (std::vector<std::string>{"begin 1 7", "created", "end", "begin 2 7", "created",
                                        "end", "begin 3 7", "created", "end"}));
    EXPECT_EQ(CountLine(*adapter, "Curves:"),
              "0 Curves:                 1 found       1 created       0 failed");
    EXPECT_EQ(CountLine(*adapter, "Points:"),
              "0 Points:                 1 found       1 created       0 failed");
    EXPECT_EQ(CountLine(*adapter, "Coordinate"),
              "0 Coordinate Systems      1 found       1 created       0 failed");
    // Changed after the adapter was made, and still obeyed: the answers for points and curves are
    // asked for at the time of the pass, not stored at construction.
    receptacle.makePoints = receptacle.makeCurves = false;
    receptacle.calls.clear();
    EXPECT_EQ(adapter->PassPoint(id, &point), 1000);
    EXPECT_EQ(adapter->PassCurve(id, &straight), 1000);
    EXPECT_TRUE(Passes().empty()) << "kinds the receptacle does not want are neither made nor "
                                     "counted";
    // Still 1 found after two passes, so the unwanted point did not reach the counter.
    EXPECT_EQ(CountLine(*adapter, "Points:"),
              "0 Points:                 1 found       1 created       0 failed");
}

TEST_F(ImporterAdapterTest, SurfacesAsTheReceptacleWantsThemAndInfinitePlanesLeftOut) {
    CvNlibPlane bounded;
    ASSERT_EQ(bounded.SetPlane(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), 0, 1, 0, 1), 1000);
    CvNlibPlane infinite;
    ASSERT_EQ(infinite.SetPlane(P(0, 0, 0), P(0, 0, 1)), 1000);
    // Guards the setup: were this plane bounded, the check that nothing is recorded for it would
    // test the wrong thing.
    ASSERT_TRUE(infinite.IsInfinite());
    for (const bool asBreps : {false, true}) {
        SCOPED_TRACE(asBreps);
        // The flag is set before the adapter is made, and the rest of the receptacle keeps its
        // defaults in both rounds.
        receptacle.surfacesAsBreps = asBreps;
        const auto adapter = Adapter();
        // Turned away before anything else happens: the receptacle is not even asked a question
        // and the log gets no "begin". The pass still succeeds, so reading continues.
        EXPECT_EQ(adapter->PassSurface(id, &infinite), 1000);
        EXPECT_TRUE(receptacle.calls.empty());
        EXPECT_TRUE(logger.calls.empty());
        EXPECT_EQ(adapter->PassSurface(id, &bounded), 1000);
        // As a B-rep the plane arrives through the trimmed surface pass, with one face, yet it is
        // counted under "Surfaces:" below. That count of 1 also shows that the infinite plane was
        // not counted.
        EXPECT_EQ(Passes(),
                  std::vector<std::string>{asBreps ? "trimmed surface 7 1" : "surface 7"});
        EXPECT_EQ(CountLine(*adapter, "Surfaces:"),
                  "0 Surfaces:               1 found       1 created       0 failed");
    }
}

// Three kinds of failure take the same path: the pass returns 1000, the receptacle gets one
// exception with identifier, kind and status, the log gets "not created" with the same status, and
// the count shows one failure.
TEST_F(ImporterAdapterTest, AnObjectThatCannotBeConvertedIsReportedAndReadingGoesOn) {
    struct Case {
        const char* name;
        std::function<long(CvNlibImporterInterface&)> pass;
        // Compared as a prefix. The trimmed surface entry stops before the status, so it holds
        // whichever status the failed trim gives.
        std::string exception;
        std::string countLine;
    };
    const RefusedNurbsCurve refusedCurve;
    const auto untrimmable = UntrimmableSurface();
    const auto box = Box();
    const Case cases[] = {
        {"curve", [&](CvNlibImporterInterface& a) { return a.PassCurve(id, &refusedCurve); },
         "exception 7 3 1001", "0 Curves:                 1 found       0 created       1 failed"},
        {"trimmed surface",
         [&](CvNlibImporterInterface& a) { return a.PassTrimmedSurface(id, untrimmable.get()); },
         "exception 7 5 ", "0 Trimmed Surfaces:       1 found       0 created       1 failed"},
        {"B-rep",
         [&](CvNlibImporterInterface& a) {
             // Armed inside the lambda, just before the pass, so that the refused call is one made
             // by this conversion and not by an earlier case.
             nmtlib::FailCall("IwBrep::MakeTopologyFromData", 1, 4242);
             return a.PassBrep(id, box.get());
         },
         "exception 7 6 4242", "0 Breps:                  1 found       0 created       1 failed"},
    };
    // With both fallbacks off no pieces follow the exception, so exactly one pass is expected.
    receptacle.componentsOfFailedTrim = false;
    receptacle.facesOfFailedBrep = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto adapter = Adapter();
        EXPECT_EQ(c.pass(*adapter), 1000);
        const std::vector<std::string> passes = Passes();
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(passes[0].rfind(c.exception, 0), 0u) << passes[0];
        // The status is what follows the last blank: "exception 7 3 1001" gives "1001", and the
        // log must then hold "not created 1001".
        const std::string status = passes[0].substr(passes[0].rfind(' ') + 1);
        EXPECT_TRUE(Logged("not created " + status));
        // Skips the leading "0 " and takes eight characters, for example "Trimmed ", which is
        // enough to find the line because CountLine puts the "0 " back in front.
        EXPECT_EQ(CountLine(*adapter, c.countLine.substr(2, 8)), c.countLine);
        EXPECT_EQ(context.GetObjectCount(), 0u) << "nothing is left of the failed conversion";
    }
}

TEST_F(ImporterAdapterTest, ComponentsOfAFailedTrimArriveWhenAsked) {
    const auto untrimmable = UntrimmableSurface();
    for (const bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        receptacle = DriverReceptacle();
        receptacle.componentsOfFailedTrim = wanted;
        const auto adapter = Adapter();
        EXPECT_EQ(adapter->PassTrimmedSurface(id, untrimmable.get()), 1000);
        const std::vector<std::string> passes = Passes();
        // When wanted, four passes: the exception comes first as it does without the pieces, then
        // one surface and two curves.
        ASSERT_EQ(passes.size(), wanted ? 4u : 1u);
        if (!wanted)
            continue;
        // The base surface, then a curve per loop, each under the trimmed surface's identifier.
        EXPECT_EQ(
            std::vector<std::string>(passes.begin() + 1, passes.end()),
            (std::vector<std::string>{"surface No name available", "curves No name available 1",
                                      "curves No name available 1"}));
        // The log names the pieces by the trimmed surface's number 7, although the receptacle is
        // given them without a name. These lines must be checked before CountLine clears the log.
        EXPECT_EQ(LoggedCount("begin 3 7"), 2);
        EXPECT_EQ(LoggedCount("begin 4 7"), 1);
        // Pieces of a failed trim count as found, never as created.
        EXPECT_EQ(CountLine(*adapter, "Curves:"),
                  "0 Curves:                 2 found       0 created       2 failed");
        EXPECT_EQ(CountLine(*adapter, "Surfaces:"),
                  "0 Surfaces:               1 found       0 created       1 failed");
    }
}

TEST_F(ImporterAdapterTest, FacesOfAFailedBrepArriveAsOneBrepWhenAsked) {
    // Both the name and the number matter here: "Block" appears in the log line for a face, and 7
    // in the recorded passes.
    const std::unique_ptr<CvNlibBrep> sheet(
        Identified(Named(Sheet(store, TwoFaces()).release(), "Block"), 7));
    for (const bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        receptacle = DriverReceptacle();
        receptacle.facesOfFailedBrep = wanted;
        const auto adapter = Adapter();
        // Only the first call is refused. That fails the sheet as a whole, and the face-by-face
        // fallback afterwards is not hit by it.
        nmtlib::FailCall("IwBrep::MakeTopologyFromData", 1, 4242);
        EXPECT_EQ(adapter->PassBrep(id, sheet.get()), 1000);
        const std::vector<std::string> failed = {"exception 7 6 4242"};
        // The exception is passed on even when the fallback works; the faces then arrive together
        // as one B-rep of two faces.
        const std::vector<std::string> withFaces = {"exception 7 6 4242", "brep 7 2"};
        EXPECT_EQ(Passes(), wanted ? withFaces : failed);
        EXPECT_EQ(LoggedCount("0 In fallback path: Trying to create B-rep face (Block)"),
                  wanted ? 2 : 0);
        // A B-rep rescued by its faces counts as created and not as failed, although an exception
        // was reported for it.
        EXPECT_EQ(CountLine(*adapter, "Breps:"),
                  wanted ? "0 Breps:                  1 found       1 created       0 failed"
                         : "0 Breps:                  1 found       0 created       1 failed");
    }
}

TEST_F(ImporterAdapterTest, AFaceThatCannotBeMadeIsLoggedAndLeftOut) {
    const std::unique_ptr<CvNlibBrep> sheet(
        Identified(Named(Sheet(store, TwoFaces()).release(), "Block"), 7));
    // Takes the face-by-face path directly, so no conversion of the whole sheet is tried and no
    // exception is passed.
    receptacle.explodeSolids = true;
    const auto adapter = Adapter();
    // The first face made is the one refused, and the second goes through, leaving a B-rep of one
    // face.
    nmtlib::FailCall("IwBrep::ValidatePointers", 1, 4242);
    EXPECT_EQ(adapter->PassBrep(id, sheet.get()), 1000);
    EXPECT_EQ(Passes(), std::vector<std::string>{"brep 7 1"});
    std::vector<std::string> faceLines;
    // Searches inside the line, since the lines about faces start differently: "0 Trying" and "5
    // Unable".
    for (const std::string& call : logger.calls)
        if (call.find("B-rep face") != std::string::npos)
            faceLines.push_back(call);
    // The order shows that the failure is logged before the next face is tried, and that the loop
    // does not stop at it.
    EXPECT_EQ(faceLines, (std::vector<std::string>{"0 Trying to create B-rep face (Block)",
                                                   "5 Unable to create B-rep face (Block)",
                                                   "0 Trying to create B-rep face (Block)"}));
    // One lost face does not make the B-rep a failure: it is counted as created as long as another
    // face could be made.
    EXPECT_EQ(CountLine(*adapter, "Breps:"),
              "0 Breps:                  1 found       1 created       0 failed");
}

TEST_F(ImporterAdapterTest, SolidsTakeTheFormTheReceptacleAsks) {
    // Small solids keep the face-by-face conversions few: a sheet of two faces, as a B-rep, as
    // the one member of a non-manifold B-rep and as a bare shell.
    const std::vector<unsigned> faces = TwoFaces();
    const std::unique_ptr<CvNlibBrep> sheet(Identified(Sheet(store, faces).release(), 7));
    CvNlibNMTBrep body(store);
    CvStdVector<CvNlibBrep*> members;
    members.push_back(sheet.get());
    // The vector keeps its own status, which is asked for here because push_back is not checked.
    ASSERT_EQ(members.IsOkay(), 1000);
    ASSERT_EQ(body.Create(members, CvNlibShellPairs()), 1000);
    // The body lives on the stack, so the returned pointer is not kept and must not be given to a
    // unique_ptr.
    Identified(&body, 7);
    auto* open = new CvNlibShell(store);
    // Both faces go into one shell with no B-rep around it, the form that cannot be converted
    // whole.
    ASSERT_EQ(open->SetFaces(AsStored(faces), true, false), 1000);
    const std::unique_ptr<CvNlibShell> shell(Identified(open, 7));
    const auto box = Box();
    struct Case {
        const char* name;
        const CvNlibAbstractSolid* solid;
        bool solidsAsSolids;
        bool explode;
        // What CreateSolid itself returns. It differs from 1000 only for the bare shell asked for
        // whole.
        long status;
        std::vector<std::string> passes;
        // True when faces are converted one at a time and joined into one B-rep, whether the
        // receptacle asked for it or not.
        bool exploded;
    };
    // With solids as faces, the two faces arrive as separate trimmed surfaces of one face, both
    // under the solid's identifier.
    const std::vector<std::string> twoFaces(2, "trimmed surface 7 1");
    // Two rows are easy to get wrong. A non-manifold body is exploded even when explode is false.
    // A bare shell is refused with 1001 when asked for whole, and yields its two faces once
    // exploding or solids as faces is chosen.
    const Case cases[] = {
        {"B-rep whole", box.get(), true, false, 1000, {"brep 7 6"}, false},
        {"B-rep exploded", sheet.get(), true, true, 1000, {"brep 7 2"}, true},
        {"B-rep as faces", sheet.get(), false, false, 1000, twoFaces, false},
        {"non-manifold, not asked to explode", &body, true, false, 1000, {"brep 7 2"}, true},
        {"bare shell whole", shell.get(), true, false, 1001, {}, false},
        {"bare shell exploded", shell.get(), true, true, 1000, {"brep 7 2"}, true},
        {"bare shell as faces", shell.get(), false, false, 1000, twoFaces, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receptacle = DriverReceptacle();
        receptacle.solidsAsSolids = c.solidsAsSolids;
        receptacle.explodeSolids = c.explode;
        {
            // The driver is used without the adapter so that the status and the counts of
            // CreateSolid can be read directly.
            CvNlibToTSLib driver(context, logger, receptacle);
            ASSERT_EQ(driver.Set3DTolerance(0.001), 1000);
            logger.calls.clear();
            receptacle.calls.clear();
            EXPECT_EQ(driver.CreateSolid(id, c.solid), c.status);
            EXPECT_EQ(Passes(), c.passes);
            EXPECT_EQ(LoggedStarting("0 Trying to create B-rep face") > 0, c.exploded);
            if (c.exploded) {
                // Stops the test here if nothing arrived, because back() on an empty list is
                // undefined.
                ASSERT_FALSE(receptacle.breps.empty());
                // The attribute marks the result as put together from exploded faces, so a
                // receiver can tell it from a B-rep converted whole.
                EXPECT_NE(receptacle.breps.back()->FindAttribute(CvTSLibExplodedId), nullptr);
            }
            const CvNlibToTSLib::Counts& counts = driver.GetCounts();
            // Solids given as faces are not counted as B-reps at all, but as two trimmed surfaces.
            // The refused shell counts as found and not created.
            EXPECT_EQ(counts.brepsFound, c.solidsAsSolids ? 1 : 0);
            EXPECT_EQ(counts.brepsCreated, c.solidsAsSolids && c.status == 1000 ? 1 : 0);
            EXPECT_EQ(counts.trimmedCreated, c.solidsAsSolids ? 0 : 2);
        }
        // Nothing outlives what the receptacle was given, not even the pieces merged away.
        receptacle = DriverReceptacle();
        EXPECT_EQ(context.GetObjectCount(), 0u);
    }
}

// Three routes lead to the face-by-face conversion: asked for, forced by a non-manifold body, and
// as the fallback of a failed B-rep. With no faces, none of them may pass an empty B-rep to the
// receptacle.
TEST_F(ImporterAdapterTest, ASolidWithoutAFaceThatCanBeMadeIsNotCreated) {
    const CvNlibBrep emptyBrep(store);
    const CvNlibNMTBrep emptyBody(store);
    struct Case {
        const char* name;
        const CvNlibAbstractSolid* solid;
        bool explode;
    };
    for (const Case& c :
         {Case{"exploded B-rep", &emptyBrep, true}, Case{"non-manifold B-rep", &emptyBody, false},
          Case{"faces of a failed B-rep", &emptyBrep, false}}) {
        SCOPED_TRACE(c.name);
        receptacle = DriverReceptacle();
        receptacle.explodeSolids = c.explode;
        CvNlibToTSLib driver(context, logger, receptacle);
        ASSERT_EQ(driver.Set3DTolerance(0.001), 1000);
        logger.calls.clear();
        receptacle.calls.clear();
        // Unlike the bare shell asked for whole, an empty solid returns 1000; the failure shows
        // only in the log and in the counts.
        EXPECT_EQ(driver.CreateSolid(id, c.solid), 1000);
        EXPECT_TRUE(receptacle.breps.empty());
        EXPECT_EQ(LoggedCount("created"), 0);
        // Exactly one "not created" line is expected, also on the fallback route, where two ways
        // of making the solid are tried.
        EXPECT_EQ(std::count_if(
                      logger.calls.begin(), logger.calls.end(),
                      [](const std::string& call) { return call.rfind("not created ", 0) == 0; }),
                  1);
        EXPECT_EQ(driver.GetCounts().brepsFound, 1);
        EXPECT_EQ(driver.GetCounts().brepsCreated, 0);
    }
}

TEST_F(ImporterAdapterTest, InstancesOfOneAssemblyShareOneKitAssembly) {
    // Both instances below are given this same pointer, which is what lets the adapter recognise
    // the assembly when it comes a second time.
    auto* assembly = new CvNlibAssembly;
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetSystem(P(1, 2, 3), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibCoordinateSystem(system.GetSystem())), 1000);
    const auto first = std::make_unique<CvNlibAssemblyInstance>(assembly);
    const auto second =
        std::unique_ptr<CvNlibAssemblyInstance>(Named(new CvNlibAssemblyInstance(assembly), "B"));
    // Only the second instance is scaled, so the scale has to end up on the instance and not in
    // the assembly they share.
    ASSERT_EQ(second->Scale(2.0), 1000);
    {
        // The adapter is destroyed before the checks, so the instances and their assembly must
        // live on through what the receptacle holds.
        const auto adapter = Adapter();
        EXPECT_EQ(adapter->PassAssemblyInstance(id, first.get()), 1000);
        EXPECT_EQ(adapter->PassAssemblyInstance(id, second.get()), 1000);
    }
    EXPECT_EQ(Passes(), (std::vector<std::string>{"assembly instance 7", "assembly instance 7"}));
    ASSERT_EQ(receptacle.instances.size(), 2u);
    IwAssembly* kitAssembly = receptacle.instances[0]->GetAssembly();
    // The same address, not just equal content: the second pass reuses the converted assembly.
    EXPECT_EQ(receptacle.instances[1]->GetAssembly(), kitAssembly);
    EXPECT_STREQ(receptacle.instances[1]->GetName(), "B");
    EXPECT_DOUBLE_EQ(receptacle.instances[1]->GetScale().x, 2.0);
    // The coordinate system as four shell vertices: the origin, then the tips of twice the x
    // axis, the y axis and the z axis.
    IwTA<IwSAGObject*> components;
    ASSERT_EQ(kitAssembly->GetComponents(components), 1000);
    ASSERT_EQ(components.GetSize(), 1u);
    // A coordinate system travels as an IwBrep, and the object kind attribute tells a receiver
    // what it stands for. The value 2 checked below is also the number the log gives coordinate
    // systems in "begin 2 7".
    auto* carrier = dynamic_cast<IwBrep*>(components[0]);
    ASSERT_NE(carrier, nullptr);
    const auto* kind =
        dynamic_cast<const IwLongAttribute*>(carrier->FindAttribute(CvTSLibObjectKindId));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->GetValue(), 2);
    IwTA<IwVertex*> vertices;
    ASSERT_EQ(carrier->GetShellVertices(vertices), 1000);
    // Worked from origin (1, 2, 3): adding twice the x axis gives (3, 2, 3), the y axis (1, 3, 3)
    // and the z axis (1, 2, 4). The comparison goes by index, so the order of the vertices is part
    // of what receivers rely on.
    const IwVector3d expected[] = {{1, 2, 3}, {3, 2, 3}, {1, 3, 3}, {1, 2, 4}};
    ASSERT_EQ(vertices.GetSize(), 4u);
    for (unsigned long i = 0; i < 4; ++i)
        EXPECT_LT(vertices[i]->GetPoint().DistanceBetween(expected[i]), 1e-12) << i;
}

TEST_F(ImporterAdapterTest, FailedAssemblyMembersAndInstancesAreLoggedAndReadingGoesOn) {
    auto* assembly = new CvNlibAssembly;
    // Two refused curves stand around a good point. The one with an identifier is logged by its
    // number 9, the other without a number.
    ASSERT_EQ(assembly->AddObject(Identified(new RefusedNurbsCurve, 9)), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibPoint(1, 1, 1)), 1000);
    ASSERT_EQ(assembly->AddObject(new RefusedNurbsCurve), 1000);
    const auto placed = std::make_unique<CvNlibAssemblyInstance>(assembly);
    const auto projected = std::make_unique<CvNlibAssemblyInstance>(assembly);
    // A perspective part: no placement can give it.
    std::array<std::array<double, 4>, 4> perspective = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0.5, 1}}};
    // These pointers lead into the array above, which must stay alive and in place until Transform
    // has read the matrix.
    std::array<double*, 4> rows = {perspective[0].data(), perspective[1].data(),
                                   perspective[2].data(), perspective[3].data()};
    const rmatrix matrix{3, 3, rows.data()};
    ASSERT_EQ(projected->Transform(&matrix), 1000);
    const auto adapter = Adapter();
    // Failed members do not fail the instance: it still arrives, holding the members that could be
    // converted.
    EXPECT_EQ(adapter->PassAssemblyInstance(id, placed.get()), 1000);
    EXPECT_TRUE(Logged("5 Could not add object 9 to assembly"));
    EXPECT_TRUE(Logged("5 Could not add object to assembly"));
    ASSERT_EQ(receptacle.instances.size(), 1u);
    IwTA<IwSAGObject*> components;
    ASSERT_EQ(receptacle.instances[0]->GetAssembly()->GetComponents(components), 1000);
    EXPECT_EQ(components.GetSize(), 1u) << "the point is still added";
    logger.calls.clear();
    // The assembly is the one already converted, so what fails here is the placement. The pass
    // still returns 1000, and the number of instances stays at 1.
    EXPECT_EQ(adapter->PassAssemblyInstance(id, projected.get()), 1000);
    EXPECT_EQ(receptacle.instances.size(), 1u) << "the instance that cannot be placed is dropped";
    ASSERT_FALSE(logger.calls.empty());
    EXPECT_EQ(logger.calls[0], "5 Could not create assembly instance");
}

} // namespace

namespace {

// The name of the identifier a carrier carries, or "" without one.
std::string CarriedName(const IwAObject& carrier) {
    // An absent attribute and one of another type both end as null here, since dynamic_cast of a
    // null pointer gives null.
    const auto* attribute =
        dynamic_cast<const CvTSLibIdAttribute*>(carrier.FindAttribute(CvTSLibIdentifierId));
    if (!attribute || !attribute->GetId())
        return "";
    const CvStdString name = attribute->GetId()->GetName();
    // "<error>" keeps a name that could not be built apart from a missing identifier, which gives
    // "".
    return name.IsOkay() == 1000 ? std::string(name.begin(), name.end()) : "<error>";
}

// Returns "" when the attribute is absent, so a missing text and an empty one look alike to the
// caller.
std::string CarriedText(const IwAObject& carrier, unsigned long id) {
    const IwAttribute* attribute = carrier.FindAttribute(id);
    if (!attribute)
        return "";
    // The length is given explicitly, so the text need not end in a null character.
    return std::string(attribute->GetCharacterElementsAddress(),
                       attribute->GetNumCharacterElements());
}

TEST_F(ImporterAdapterTest, CollectionMembersTakeTheCollectionsIdentifierAndAttributes) {
    // The number 40 and the name "Set" sit on the collection, not on its members, and are expected
    // on the converted members below.
    auto* identified = Identified(Named(new CvNlibIgesCollection(true), "Set"), 40);
    ASSERT_EQ(identified->AddObject(3, new CvNlibPoint(1, 1, 1)), 1000);
    ASSERT_EQ(identified->AddObject(5, Named(new CvNlibStraight(0, 0, 0, 1, 0, 0), "Own")), 1000);
    // Has neither identifier nor name, so its one point is left out of the assembly.
    auto* anonymous = new CvNlibIgesCollection(true);
    ASSERT_EQ(anonymous->AddObject(1, new CvNlibPoint(2, 2, 2)), 1000);
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(identified), 1000);
    ASSERT_EQ(assembly->AddObject(anonymous), 1000);
    const auto instance = std::make_unique<CvNlibAssemblyInstance>(assembly);
    const auto adapter = Adapter();
    EXPECT_EQ(adapter->PassAssemblyInstance(id, instance.get()), 1000);
    // A collection without an identifier cannot name its members.
    EXPECT_TRUE(Logged("5 Could not add object to assembly"));
    ASSERT_EQ(receptacle.instances.size(), 1u);
    IwTA<IwSAGObject*> components;
    ASSERT_EQ(receptacle.instances[0]->GetAssembly()->GetComponents(components), 1000);
    // Three members were put in, and two arrive: the point of the anonymous collection is missing.
    ASSERT_EQ(components.GetSize(), 2u);
    // Member key first, then the collection's identifier in brackets: key 3 in collection 40 gives
    // "3 (40)".
    EXPECT_EQ(CarriedName(*components[0]), "3 (40)");
    EXPECT_EQ(CarriedText(*components[0], CvTSLibNameId), "Set");
    EXPECT_EQ(CarriedName(*components[1]), "5 (40)");
    // A member with its own name gets the collection's name in front, "Set" and "Own" giving "Set:
    // Own". The unnamed point above takes "Set" alone.
    EXPECT_EQ(CarriedText(*components[1], CvTSLibNameId), "Set: Own");
    // The curve met inside the collection counts as found, never as created.
    EXPECT_EQ(CountLine(*adapter, "Curves:"),
              "0 Curves:                 1 found       0 created       1 failed");
}

TEST_F(ImporterAdapterTest, AnAssemblyOutlivesTheInstancesAReceptacleTakesApart) {
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(new CvNlibPoint(1, 2, 3)), 1000);
    const auto first = std::make_unique<CvNlibAssemblyInstance>(assembly);
    const auto second = std::make_unique<CvNlibAssemblyInstance>(assembly);
    ASSERT_EQ(second->Scale(2.0), 1000);
    // The receptacle now breaks instances into their members, and the first one is taken apart
    // while the driver still needs the shared assembly for the second.
    receptacle.disassembleInstances = true;
    {
        const auto adapter = Adapter();
        EXPECT_EQ(adapter->PassAssemblyInstance(id, first.get()), 1000);
        EXPECT_EQ(adapter->PassAssemblyInstance(id, second.get()), 1000);
    }
    ASSERT_EQ(receptacle.points.size(), 2u);
    EXPECT_LT(receptacle.points[0].DistanceBetween(IwVector3d(1, 2, 3)), 1e-12);
    // The second instance's scale of 2 turns (1, 2, 3) into (2, 4, 6), so the placement is applied
    // to the point when the instance is taken apart.
    EXPECT_LT(receptacle.points[1].DistanceBetween(IwVector3d(2, 4, 6)), 1e-12);
    // Whatever the receptacle still holds is dropped first, so the count that follows covers what
    // the ended adapter might have left behind.
    receptacle = DriverReceptacle();
    EXPECT_EQ(context.GetObjectCount(), 0u) << "the driver gives up its use of the assembly";
}

TEST_F(ImporterAdapterTest, RunningOutOfMemoryGivesAStatusAndLeavesNothingBehind) {
    auto* assembly = new CvNlibAssembly;
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetSystem(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibCoordinateSystem(system.GetSystem())), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibStraight(0, 0, 0, 1, 0, 0)), 1000);
    const auto instance = std::make_unique<CvNlibAssemblyInstance>(assembly);
    const CvNlibPoint point(1, 2, 3);
    // The assembly, the instance and the point are built before the runs, so the allocations made
    // in a run belong to the conversion and its receptacle, not to the input.
    const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned n) {
        receptacle = DriverReceptacle();
        {
            CvNlibImporterToTSLibReceptacle adapter(context, logger, receptacle);
            adapter.PassTolerance(0.001);
            const long status = adapter.PassAssemblyInstance(id, instance.get());
            // Either status is right: 1002 when the failure reaches the caller, 1000 when the pass
            // could go on in spite of it or the failure fell elsewhere.
            EXPECT_TRUE(status == 1000 || status == 1002) << n << " " << status;
            // The same adapter is used again after a pass that may have failed, so a failure must
            // leave it in a usable state.
            const long pointStatus = adapter.PassPoint(id, &point);
            EXPECT_TRUE(pointStatus == 1000 || pointStatus == 1002) << n << " " << pointStatus;
        }
        receptacle = DriverReceptacle();
        // Checked after every run, with adapter and receptacle both emptied, so an object leaked
        // at a single point of failure is found along with its n.
        EXPECT_EQ(context.GetObjectCount(), 0u) << n;
    });
    // Makes sure the loop ran at all; without a run the checks inside it would pass unseen.
    EXPECT_GT(runs, 0u);
    const auto reported = [](const nmtlib::ErrorReport& report) {
        return report.code == 1002 && report.file == ".\\src\\CvTSLibGeneric";
    };
    // One matching report from all the runs is enough, as not all failed allocations are for kit
    // objects.
    EXPECT_TRUE(std::any_of(nmtlib::ErrorReports().begin(), nmtlib::ErrorReports().end(), reported))
        << "kit objects that cannot be allocated are reported to the kit's error hook";
}

} // namespace
