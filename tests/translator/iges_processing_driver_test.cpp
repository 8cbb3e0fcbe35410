/*
 * Exercises the loop that processes a file entity by entity, together with the services it relies
 * on: requests between entities, their states, messages, progress ticks, counting and
 * transformations. Many tests run ProcessAll and then compare the complete log and the state of
 * the entities. Others place a processor on one DE number and call a single method, which needs a
 * context made first. The statuses recur throughout: 1000 is success, 1001 a failure or nothing
 * found, 1002 out of memory and 2021 a value that is not of the kind expected.
 */
#include "cv_test.h"
#include "iges_entity_builder.h"
#include "progress_tracker_double.h"
#include "recording_logger.h"

#include "CvNlibCurve.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using sx::test::IgesFileBuilder;
using sx::test::IgesValue;
using sx::test::RecordingLogger;
using sx::test::RecordingProgressTracker;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class IgesProcessingDriverTest : public CvTest {
protected:
    // Drops the context of an earlier call, so a reference taken from that call must not be used
    // any more.
    CvNlibIges& Context(bool storeTransforms = false,
                        CvProgressTrackerInterface* tracker = nullptr) {
        m_context = std::make_unique<CvNlibIges>(builder.file, workspace(), nullptr, logger,
                                                 storeTransforms, tracker);
        return *m_context;
    }
    // Dereferences m_context, so Context() has to be called first.
    CvNlibIgesProcessor Processor(unsigned de) {
        return CvNlibIgesProcessor(*m_context, de, builder.file.GetGlobalSection(),
                                   builder.file.GetDirectory(de), builder.file.GetParameters(de));
    }
    // A translation by (x, y, z) recorded for the transformation entity at de.
    CvNlibStack workspace;
    IgesFileBuilder builder;
    RecordingLogger logger;

private:
    // Declared last and so destroyed first, before the workspace, file and logger the context was
    // made with.
    std::unique_ptr<CvNlibIges> m_context;
};

// The closing line of a run that returns 1000. A test that expects this line alone also checks
// that nothing was reported on the way.
const char* const kDone = "0 IGES/Nlib processing done";

TEST_F(IgesProcessingDriverTest, EveryEntityIsProcessedOnceWithTicksAndTheClosingMessage) {
    builder.Entity(1, 110, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0});
    builder.Entity(3, 212, {0});
    builder.Entity(5, 0, {});
    RecordingProgressTracker tracker;
    CvNlibIges& context = Context(false, &tracker);
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls, ElementsAre(kDone));
    // The total is announced first and each entity adds one tick, including the two of types 212
    // and 0, which make no object.
    EXPECT_THAT(tracker.calls, ElementsAre("start 3", "tick", "tick", "tick", "end"));
    for (unsigned de : {1u, 3u, 5u})
        EXPECT_EQ(context.GetState(de), CvNlibIges::kDone);
    // Being processed by the loop does not count as being used by another entity.
    EXPECT_FALSE(context.EntityUsedAsComponent(1));
}

TEST_F(IgesProcessingDriverTest, MissingParametersAreReportedAndProcessingGoesOn) {
    // An entry without parameters fails alone; the point after it is still processed and the run
    // returns 1000.
    builder.DirectoryOnly(1, 110);
    builder.Entity(3, 116, {1.0, 2.0, 3.0});
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls, ElementsAre("5 Error creating entity 1 (type 110, form 0):",
                                          "6 Parameters not present", kDone));
    EXPECT_EQ(context.GetState(1), CvNlibIges::kFailed);
    EXPECT_EQ(context.GetState(3), CvNlibIges::kDone);
    // Requests for a failed entity find no object and are not reported again.
    CvNlibObject* object = nullptr;
    EXPECT_EQ(context.GetObject(1, object), 1001);
    // Still the same three lines: two for entity 1 and the closing one.
    EXPECT_EQ(logger.calls.size(), 3u);
}

TEST_F(IgesProcessingDriverTest, RequestsForAbsentEntitiesAreReportedAndAnswerNoObject) {
    CvNlibIges& context = Context();
    CvNlibObject* object = nullptr;
    // The file is empty, so even the directory entry is lacking. The request reports this itself
    // and leaves the output pointer null.
    EXPECT_EQ(context.GetObject(99, object), 1001);
    EXPECT_THAT(logger.calls,
                ElementsAre("5 Error creating entity 99 (no directory info available):",
                            "6 Directory not present"));
    EXPECT_EQ(object, nullptr);
}

// A 1001 marks the entity as failed while ProcessIwStatus itself answers 1000, so that the failure
// of one entity does not stop the run. Asked again, the line gives back its old failure. The
// instance is processed a second time and now succeeds, using the definition at 5.
TEST_F(IgesProcessingDriverTest, OnlyAFailedSubfigureInstanceIsTriedAgain) {
    builder.Entity(1, 110, {0.0});
    builder.Entity(3, 408, {5});
    builder.Entity(5, 308, {0, "S", 0});
    CvNlibIges& context = Context();
    for (unsigned de : {1u, 3u})
        ASSERT_EQ(context.ProcessIwStatus(de, 1001), 1000);
    EXPECT_EQ(context.ProcessInternal(1), 1001);
    EXPECT_EQ(context.ProcessInternal(3), 1000);
}

TEST_F(IgesProcessingDriverTest, OutOfMemoryEndsTheWalk) {
    builder.Entity(1, 110, {0.0});
    CvNlibIges& context = Context();
    // In contrast to 1001, which is turned into 1000, this status is passed back so that the
    // caller stops.
    EXPECT_EQ(context.ProcessIwStatus(1, 1002), 1002);
    EXPECT_THAT(logger.calls,
                ElementsAre("5 Error creating entity 1 (type 110, form 0):", "6 Out of memory",
                            "5 Cannot continue when out of memory.  Aborting processing"));
}

TEST_F(IgesProcessingDriverTest, TrackerAndLoggerRefusalsEndProcessing) {
    builder.Entity(1, 110, {0.0});
    builder.Entity(3, 110, {0.0});
    struct Case {
        // The number of the call that is to fail, counted from 1. Zero leaves the tracker or the
        // logger working.
        unsigned failingTrackerCall;
        unsigned failingLoggerCall;
        std::vector<std::string> trackerCalls;
    };
    // Refusing call 1 stops the run before the first tick, and call 3 is the second tick. In the
    // last case the first logger call is the closing message, so both ticks have been made by
    // then. "end" is sent in all three cases, so a tracker that was started is also finished when
    // the run breaks off.
    const Case cases[] = {
        {1, 0, {"start 2", "end"}},
        {3, 0, {"start 2", "tick", "tick", "end"}},
        {0, 1, {"start 2", "tick", "tick", "end"}},
    };
    for (const Case& c : cases) {
        RecordingProgressTracker tracker;
        RecordingLogger messages;
        if (c.failingTrackerCall)
            tracker.FailCall(c.failingTrackerCall, 1001);
        if (c.failingLoggerCall)
            messages.FailCall(c.failingLoggerCall, 1001);
        CvNlibIges context(builder.file, workspace(), nullptr, messages, false, &tracker);
        EXPECT_EQ(context.ProcessAll(), 1001);
        EXPECT_EQ(tracker.calls, c.trackerCalls);
    }
}

// The same entities under three numberings: odd numbers close together (found through the
// directory index), odd numbers far apart and even numbers (both left to the maps).
TEST_F(IgesProcessingDriverTest, ProcessingDoesNotDependOnHowTheDirectoryIsNumbered) {
    struct Layout {
        const char* what;
        unsigned point, line, composite, missing, broken;
    };
    const Layout layouts[] = {
        {"close together", 1, 3, 5, 7, 9},
        {"far apart", 1, 3, 5, 7, 400001},
        {"even", 2, 4, 6, 8, 10},
    };
    // The log of the first layout, which the other two have to reproduce.
    std::vector<std::string> first;
    for (const Layout& l : layouts) {
        IgesFileBuilder file;
        file.Entity(l.point, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
        file.Entity(l.line, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
        // The composite requests both dependent entities, so they count as used and are not
        // reported as left over.
        file.Entity(l.composite, 102, {2, int(l.point), int(l.line)});
        file.DirectoryOnly(l.missing, 110);
        // 99999 exists in none of the layouts, so this composite fails with its only member.
        file.Entity(l.broken, 102, {1, 99999});
        RecordingLogger messages;
        CvNlibIges context(file.file, workspace(), nullptr, messages, false, nullptr);
        ASSERT_EQ(context.ProcessAll(), 1000) << l.what;
        for (unsigned de : {l.point, l.line, l.composite})
            EXPECT_EQ(context.GetState(de), CvNlibIges::kDone) << l.what << " " << de;
        // An absent entity is given the failed state too, once something has requested it.
        for (unsigned de : {l.missing, l.broken, 99999u})
            EXPECT_EQ(context.GetState(de), CvNlibIges::kFailed) << l.what << " " << de;
        EXPECT_TRUE(context.EntityUsedAsComponent(l.point)) << l.what;
        EXPECT_TRUE(context.EntityUsedAsComponent(l.line)) << l.what;
        EXPECT_FALSE(context.EntityUsedAsComponent(l.composite)) << l.what;
        EXPECT_TRUE(context.DirectoryPresent(l.missing)) << l.what;
        EXPECT_FALSE(context.ParametersPresent(l.missing)) << l.what;
        EXPECT_EQ(context.GetDirectory(l.line).entityType, 110) << l.what;
        // Parameter 1 is the number of members, so parameter 2 is the first of them.
        EXPECT_EQ(context.GetParameters(l.composite).GetInteger(2), int(l.point)) << l.what;
        CvNlibObject* object = nullptr;
        EXPECT_EQ(context.GetObject(l.composite, object), 1000) << l.what;

        // The messages, each DE number replaced by the entity's part.
        std::vector<std::string> named = messages.calls;
        const std::pair<unsigned, const char*> parts[] = {
            {l.point, "point"},     {l.line, "line"},     {l.composite, "composite"},
            {l.missing, "missing"}, {l.broken, "broken"},
        };
        for (std::string& text : named) {
            for (const auto& [de, part] : parts) {
                // The blank at the end keeps a number from matching the start of a longer one,
                // such as 1 in 10.
                const std::string number = "entity " + std::to_string(de) + " ";
                const std::size_t at = text.find(number);
                if (at != std::string::npos)
                    text.replace(at, number.size(), std::string("entity ") + part + " ");
            }
        }
        // An empty reference means that this is the first layout. Checking that it holds a real
        // error message keeps the later comparisons from being between two empty lists.
        if (first.empty()) {
            first = named;
            EXPECT_THAT(first, testing::Contains("5 Error creating entity missing (type 110, "
                                                 "form 0):"));
        } else {
            EXPECT_EQ(named, first) << l.what;
        }
    }
}

TEST_F(IgesProcessingDriverTest, EachAllocationFailureEndsProcessingWithItsStatus) {
    builder.Entity(1, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    builder.Entity(3, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    builder.Entity(5, 102, {2, 1, 3});
    EXPECT_GT(ExpectEachAllocationFailureReported([&](unsigned n) {
                  RecordingLogger messages;
                  CvNlibIges context(builder.file, workspace(), nullptr, messages, false, nullptr);
                  // Armed after the context has been made, so n counts the allocations within
                  // ProcessAll.
                  sx::test::AllocationFailure::FailNth(n);
                  return context.ProcessAll();
              }),
              0u);
}

// A record given back, by the file's owner before processing or by a first run that releases
// records, is absent to every later run: its entity fails as one without a record.
TEST_F(IgesProcessingDriverTest, ARecordGivenBackIsAbsentToLaterRuns) {
    for (const bool byFirstRun : {false, true}) {
        // A lone line: a second run makes no object to replace the first run's.
        IgesFileBuilder file;
        file.Entity(3, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
        RecordingLogger messages;
        CvNlibIges context(file.file, workspace(), nullptr, messages, false, nullptr);
        if (byFirstRun) {
            context.ReleaseRecordsOnceProcessed();
            ASSERT_EQ(context.ProcessAll(), 1000);
            ASSERT_EQ(context.GetState(3), CvNlibIges::kDone);
        } else {
            file.file.ReleaseParameters(3);
        }
        // Both ways of giving the record back leave the file in the same state, so the rest of the
        // loop serves both.
        EXPECT_FALSE(file.file.ParametersPresent(3)) << byFirstRun;
        // Removes the lines of the first run, so that the checks below speak of the later run
        // alone.
        messages.calls.clear();
        ASSERT_EQ(context.ProcessAll(), 1000) << byFirstRun;
        EXPECT_FALSE(context.ParametersPresent(3)) << byFirstRun;
        // After a first run the state goes from done back to failed: a new run judges the entity
        // afresh and does not keep the earlier result.
        EXPECT_EQ(context.GetState(3), CvNlibIges::kFailed) << byFirstRun;
        EXPECT_THAT(messages.calls,
                    testing::Contains(testing::StartsWith("5 Error creating entity 3 (type 110")))
            << byFirstRun;
    }
}

TEST_F(IgesProcessingDriverTest, UnusedDependentGeometryIsMarkedIndependentWhenNothingElseIs) {
    // None of the entities in this file is independent, which is the condition for marking the
    // unused ones.
    builder.Entity(1, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    builder.Entity(3, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 3;
    builder.Entity(5, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    // A dependent composite requests the point at 5 and a line.
    builder.Entity(7, 102, {2, 5, 9}).subordinateEntitySwitch = 1;
    builder.Entity(9, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls,
                ElementsAre("0 Marking unused dependent entity 1 (type 116) independent",
                            "0 Marking unused dependent entity 3 (type 116) independent",
                            "0 Marking unused dependent entity 7 (type 102) independent", kDone));
    EXPECT_EQ(builder.file.GetDirectory(1).subordinateEntitySwitch, 0);
    // Marking takes away the physical dependence and leaves the logical one: 1 becomes 0, but 3
    // becomes 2.
    EXPECT_EQ(builder.file.GetDirectory(3).subordinateEntitySwitch, 2);
    // Requested by the composite, so it stays dependent. The line at 9 is missing from the log for
    // the same reason.
    EXPECT_EQ(builder.file.GetDirectory(5).subordinateEntitySwitch, 1);
}

TEST_F(IgesProcessingDriverTest, OneIndependentObjectLeavesDependentGeometryAlone) {
    builder.Entity(1, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    // Keeps the default switch of 0. This one independent point is enough to leave the unused
    // point at 1 unchanged and unreported.
    builder.Entity(3, 116, {0.0, 0.0, 0.0});
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls, ElementsAre(kDone));
    EXPECT_EQ(builder.file.GetDirectory(1).subordinateEntitySwitch, 1);
}

TEST_F(IgesProcessingDriverTest, EntityClassesFollowSwitchUseAndType) {
    struct Case {
        int type, subordinate, use;
        bool independent, geometry, definition;
    };
    // Switches 0 and 2 count as independent, 1 and 3 as dependent. Use 2 turns the line into a
    // definition and takes it out of the geometry. An assembly (184) with use 2 is neither of the
    // two, and neither is a line with use 5.
    const Case cases[] = {
        {110, 0, 0, true, true, false},   {110, 2, 1, true, true, false},
        {110, 1, 0, false, false, false}, {110, 3, 0, false, false, false},
        {110, 0, 2, true, false, true},   {184, 0, 2, true, false, false},
        {110, 0, 5, true, false, false},
    };
    // The cases sit at the odd DE numbers 1, 3, 5 and so on, and the second loop walks the same
    // numbers to find them again.
    unsigned de = 1;
    for (const Case& c : cases) {
        CvIgesDirectoryEntry& entry = builder.Entity(de, c.type, {});
        entry.subordinateEntitySwitch = c.subordinate;
        entry.entityUseFlag = c.use;
        de += 2;
    }
    CvNlibIges& context = Context();
    de = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(de);
        EXPECT_EQ(context.IndependentEntity(de), c.independent);
        EXPECT_EQ(context.IndependentGeometryEntity(de), c.geometry);
        EXPECT_EQ(context.DefinitionEntity(de), c.definition);
        de += 2;
    }
    // An entity without a directory entry is answered like one with switch 0 and use 0:
    // independent geometry and no definition.
    EXPECT_TRUE(context.IndependentEntity(999));
    EXPECT_TRUE(context.IndependentGeometryEntity(999));
    EXPECT_FALSE(context.DefinitionEntity(999));
}

// One total for each kind that CountAll reports. The defaulted comparison lets a test check all
// six at once.
struct Counts {
    unsigned points = 0, curves = 0, surfaces = 0, trimmed = 0, breps = 0, faces = 0;
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failed comparison would show
// the raw bytes of the struct.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << c.points << " " << c.curves << " " << c.surfaces << " " << c.trimmed << " " << c.breps
        << " " << c.faces;
}

// Checks the status against the expected one and returns the totals, so a test can compare them in
// a single line.
Counts CountAll(const CvNlibIges& context, long expected = 1000) {
    Counts c;
    EXPECT_EQ(context.CountAll(c.points, c.curves, c.surfaces, c.trimmed, c.breps, c.faces),
              expected);
    return c;
}

TEST_F(IgesProcessingDriverTest, CountsByEntityType) {
    builder.Entity(1, 106, {1, 5}, 2);
    builder.Entity(3, 106, {1, 5}, 12);
    builder.Entity(5, 106, {1, 5}, 40);
    builder.Entity(7, 110, {});
    builder.Entity(9, 108, {}, 1);
    builder.Entity(11, 108, {}, 0);
    builder.Entity(13, 144, {});
    builder.Entity(15, 128, {});
    builder.Entity(17, 116, {});
    builder.Entity(19, 124, {});
    builder.Entity(21, 110, {}).entityUseFlag = 2; // a definition
    builder.Entity(23, 110, {}).subordinateEntitySwitch = 1;
    CvNlibIges& context = Context();
    // The points are the 5 that the record at 1 gives as its second value and the one at 17. Of
    // the three lines only the one at 7 counts: 21 is a definition and 23 is dependent.
    EXPECT_EQ(CountAll(context), (Counts{5 + 1, 2, 1, 2, 0, 0}));
}

TEST_F(IgesProcessingDriverTest, BrepsCountTheFacesOfTheirShells) {
    // 186: outer shell 3 (orientation 1), one void shell 5.
    builder.Entity(1, 186, {3, 1, 1, 5, 0});
    // A shell gives its number of faces and then a face and an orientation for each. The faces
    // named here are not in the file, which does not matter, since counting takes just the number.
    builder.Entity(3, 514, {2, 11, 1, 13, 1}).subordinateEntitySwitch = 1;
    builder.Entity(5, 514, {1, 15, 0}).subordinateEntitySwitch = 1;
    // A shell of its own, and a dependent one nobody uses.
    builder.Entity(7, 514, {1, 17, 1});
    builder.Entity(9, 514, {4, 1, 1, 1, 1, 1, 1, 1, 1}).subordinateEntitySwitch = 1;
    CvNlibIges& context = Context();
    // Two B-reps: the solid at 1 and the independent shell at 7. Their faces are 2 from shell 3, 1
    // from shell 5 and 1 from shell 7, which makes 4. The four faces of the unused shell at 9 are
    // left out.
    EXPECT_EQ(CountAll(context), (Counts{0, 0, 0, 0, 2, 4}));
}

TEST_F(IgesProcessingDriverTest, AssembliesAndSubfiguresCountTheirMembersOnce) {
    // A solid assembly holding a curve, itself and a subfigure instance of an open-shell B-rep.
    builder.Entity(1, 184, {3, 3, 1, 5}).entityUseFlag = 2;
    // Dependent, so it is counted only because the assembly lists it.
    builder.Entity(3, 110, {}).subordinateEntitySwitch = 1;
    builder.Entity(5, 408, {7}).subordinateEntitySwitch = 1;
    builder.Entity(7, 308, {0, "CV Open Shells Brep", 1, 9}).subordinateEntitySwitch = 1;
    builder.Entity(9, 514, {1, 11, 1}).subordinateEntitySwitch = 1;
    // A subfigure that contains itself through an instance, placed by another instance (the one
    // it lists is passed only through it).
    builder.Entity(11, 408, {13});
    builder.Entity(13, 308, {0, "other", 2, 15, 11}).subordinateEntitySwitch = 1;
    builder.Entity(15, 116, {}).subordinateEntitySwitch = 1;
    builder.Entity(17, 408, {13});
    CvNlibIges& context = Context();
    // One point (15), one curve (3), and one B-rep with one face, the shell at 9 that is reached
    // through 5 and 7. The assembly that lists itself and the subfigure at 13 that comes back to
    // itself through 11 both end the descent without counting a member twice.
    EXPECT_EQ(CountAll(context), (Counts{1, 1, 0, 0, 1, 1}));
}

TEST_F(IgesProcessingDriverTest, DamagedSubordinateRecordsEndCountingWithAStatus) {
    struct Case {
        const char* name;
        int type;
        std::initializer_list<IgesValue> values;
        long status;
    };
    // A proper count with too few values after it gives 1001. A count that is no count at all,
    // being a real or negative, gives 2021.
    const Case cases[] = {
        {"count past the record", 184, {2000000000, 3}, 1001},
        {"face count past the record", 514, {3, 1, 1}, 1001},
        {"real where a count belongs", 184, {1.5, 3}, 2021},
        {"negative count", 514, {-1}, 2021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IgesFileBuilder local;
        local.Entity(1, c.type, c.values);
        CvNlibIges context(local.file, workspace(), nullptr, logger, false, nullptr);
        // The totals are of no interest here; the helper itself compares the status.
        CountAll(context, c.status);
    }
}

TEST_F(IgesProcessingDriverTest, TransformationsAreAppliedOrStoredAsProperties) {
    // A translation by (1, 2, 3).
    builder.Entity(1, 124, {1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 2.0, 0.0, 0.0, 1.0, 3.0});
    builder.Entity(3, 116, {}).transformationMatrix = 1;
    builder.Entity(5, 116, {}).transformationMatrix = 1;
    // The same transformation on a dependent entity, to set it apart from the independent point at
    // 3.
    builder.file.GetDirectory(5).subordinateEntitySwitch = 1;
    for (bool store : {false, true}) {
        SCOPED_TRACE(store);
        CvNlibIges& context = Context(store);
        for (unsigned de : {3u, 5u}) {
            auto* point = new CvNlibPoint(1, 1, 1);
            ASSERT_EQ(Processor(de).TransformAndStore(point), 1000);
            // The matrix is kept as a property only when storing is switched on and the entity is
            // independent. The dependent point at 5 is transformed in both rounds.
            const bool stored = store && de == 3;
            // Applying the translation moves (1, 1, 1) to x = 1 + 1 = 2 and z = 1 + 3 = 4. When
            // the matrix is stored instead, the coordinates stay at 1.
            EXPECT_EQ(point->GetPoint().x, stored ? 1 : 2);
            EXPECT_EQ(point->GetPoint().z, stored ? 1 : 4);
            const auto* property =
                FindAttribute<CvNlibTransformProperty>(point->GetFirstAttribute());
            ASSERT_EQ(property != nullptr, stored);
            if (property) {
                EXPECT_EQ(property->GetPosition(2), 3);
            }
            // The point now belongs to the context, so the test does not delete it.
            EXPECT_TRUE(context.IsObjectPresent(de));
        }
    }
}

TEST_F(IgesProcessingDriverTest, MissingTransformationsFailTheEntity) {
    // Text where the first matrix element belongs, so no matrix can be made from this record.
    builder.Entity(1, 124, {"x"});
    builder.Entity(3, 116, {}).transformationMatrix = 1;  // made no matrix
    builder.Entity(5, 116, {}).transformationMatrix = -7; // points nowhere
    builder.Entity(7, 116, {}).transformationMatrix = 7;  // points at itself
    CvNlibIges& context = Context();
    for (unsigned de : {3u, 5u, 7u}) {
        SCOPED_TRACE(de);
        // The point is handed over even though the call fails: it is not stored, and the test does
        // not delete it.
        EXPECT_EQ(Processor(de).TransformAndStore(new CvNlibPoint(0, 0, 0)), 1001);
        EXPECT_FALSE(context.IsObjectPresent(de));
    }
    rmatrix target{};
    // Applying the transformation to a matrix gives the same failure, so a missing matrix is not
    // silently treated as no transformation.
    EXPECT_EQ(Processor(3).ApplyTransformation(&target), 1001);
}

TEST_F(IgesProcessingDriverTest, TransformationsComposeIntoMatrices) {
    builder.Entity(1, 124, {1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 2.0, 0.0, 0.0, 1.0, 3.0});
    builder.Entity(3, 402, {}).transformationMatrix = 1;
    Context();
    rmatrix* target = nullptr;
    ASSERT_EQ(MakeRawTransform(workspace(), target), 1000);
    // The shift of 10 set here and the 1 from the entity add up to 11 in x, while z has just the
    // entity's 3. Translations add up in either order, so the result does not show which matrix is
    // multiplied from which side.
    target->row[0][3] = 10;
    ASSERT_EQ(Processor(3).ApplyTransformation(target), 1000);
    EXPECT_EQ(target->row[0][3], 11);
    EXPECT_EQ(target->row[2][3], 3);
}

TEST_F(IgesProcessingDriverTest, DirectionsAndReferenceAxes) {
    builder.Entity(1, 123, {1.0, 1.0, 5.0});
    // The integer 4 is accepted as a coordinate, and the lack of a third value does not make the
    // call fail.
    builder.Entity(3, 123, {1.0, 4});
    // Text for a coordinate gives 2021, while the entry at 7, which has no record at all, gives
    // 1001.
    builder.Entity(5, 123, {1.0, "x", 1.0});
    builder.DirectoryOnly(7, 123);
    Context();
    CvNlibIgesProcessor processor = Processor(1);
    point d{};
    EXPECT_EQ(processor.GetDirection(3, d), 1000);
    EXPECT_EQ(d.y, 4);
    EXPECT_EQ(processor.GetDirection(5, d), 2021);
    EXPECT_EQ(processor.GetDirection(7, d), 1001);

    point x{}, y{};
    // With r = (1, 1, 5) the product r . a is 10, and 10 * 2 = 20 is taken from z. The axis goes
    // into the formula with the length it is passed with.
    ASSERT_EQ(processor.GetAxesFromReference(1, point{0, 0, 2}, x, y), 1000);
    // r - (r . a) a with a = (0, 0, 2): (1, 1, 5 - 20); then a x that.
    EXPECT_EQ(x.x, 1);
    EXPECT_EQ(x.z, -15);
    // (0, 0, 2) x (1, 1, -15) = (0 * -15 - 2 * 1, 2 * 1 - 0 * -15, 0) = (-2, 2, 0).
    EXPECT_EQ(y.x, -2);
    EXPECT_EQ(y.y, 2);
}

TEST_F(IgesProcessingDriverTest, TypedGettersRefuseOtherKinds) {
    builder.Entity(1, 116, {1.0, 2.0, 3.0});
    // Entities that make no object.
    builder.Entity(3, 0, {});
    builder.Entity(5, 212, {});
    CvNlibIges& context = Context();
    CvNlibCurve* curve = nullptr;
    // Starts as true, so the false checked below must have been set by the call.
    bool isPoint = true;
    EXPECT_EQ(context.GetCurve(3, curve, isPoint), 1001);
    EXPECT_FALSE(isPoint);
    // A point is a success for GetCurve, with isPoint set and the curve left null. Callers have to
    // look at the flag before they use the curve.
    EXPECT_EQ(context.GetCurve(1, curve, isPoint), 1000);
    EXPECT_TRUE(isPoint);
    EXPECT_EQ(curve, nullptr);
    CvNlibPoint* point = nullptr;
    EXPECT_EQ(context.GetPoint(1, point), 1000);
    EXPECT_EQ(point->GetPoint().y, 2);
    EXPECT_EQ(context.GetPoint(5, point), 1001);
    // The request counts as a use although it found no point.
    EXPECT_TRUE(context.EntityUsedAsComponent(5));
    // Asking for the wrong kind is answered by status alone and leaves no line in the log.
    EXPECT_THAT(logger.calls, IsEmpty());
}

} // namespace
