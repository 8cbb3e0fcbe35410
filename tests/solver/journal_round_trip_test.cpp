/*
 * Builds models through the public functions, writes them out as a live journal, a dump or a
 * flight record, and plays the result into another model that must give the same picture. A live
 * journal or flight record carries the resolve with it, while a dump lists the objects as they
 * stand and has to be resolved after the play. The fixture owns two models, original and played; a
 * test that needs a third creates and deletes it itself. The last test compares the text of a dump
 * instead of a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "geo/tolerance.h"
#include "model_picture.h"
#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

// Two segments held parallel at a distance, a node at a distance from a segment (asked for
// segment first), distances along the axes (one on a segment alone), and symmetries of nodes
// about a node and of segments about a segment, one asked for with a weight.
void BuildLociModel(unsigned long m) {
    auto node = [m](double x, double y) { return qslAddNode(m, x, y, nullptr); };
    const unsigned long a = node(0, 0);
    const unsigned long b = node(20, 0);
    // Both ends of the base are fixed, so the skewed segment and the loose node have to move to
    // meet their rules.
    qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0);
    qslAddConstraint(m, b, 0, 0, QSL_UNMOVABLE, 0);
    const unsigned long base = qslAddSegment(m, a, b);
    const unsigned long skewed = qslAddSegment(m, node(1, 6), node(19, 9));
    qslAddConstraint(m, base, skewed, 0, QSL_PARALLEL, 0);
    qslSetDimensionValue(m, qslAddDistance(m, base, skewed, QSL_DISTANCE, 0), 10, QSL_EQUAL);
    const unsigned long loose = node(8, -3);
    // The node starts 3 below the base and 4 is asked for, so the resolve has a real change to
    // make.
    qslSetDimensionValue(m, qslAddDistance(m, base, loose, QSL_DISTANCE, 0), 4, QSL_EQUAL);

    const unsigned long p = node(30, 0);
    const unsigned long q = node(34, 5);
    qslSetDimensionValue(m, qslAddDistance(m, p, q, QSL_VERTICAL_DISTANCE, 0), 6, QSL_EQUAL);
    const unsigned long span = qslAddSegment(m, node(40, 0), node(47, 2));
    // A second entity of 0 measures the segment itself: it spans 7 along x and has to shrink to 5.
    // The weight 2 is what the dump test later looks for.
    qslSetDimensionValue(m, qslAddDistance(m, span, 0, QSL_HORIZONATL_DISTANCE, 2), 5, QSL_EQUAL);

    const unsigned long centre = node(60, 0);
    qslAddConstraint(m, centre, 0, 0, QSL_UNMOVABLE, 0);
    // The mirror image of (57,1) about (60,0) is (63,-1), so the pair starts out of symmetry. The
    // weight 3 asked for here is not kept.
    qslAddConstraint(m, node(57, 1), node(64, -2), centre, QSL_SYMMETRY, 3);
    const unsigned long axis = qslAddSegment(m, node(80, -10), node(80, 10));
    qslAddConstraint(m, qslAddSegment(m, node(72, 1), node(76, 3)),
                     qslAddSegment(m, node(85, 1), node(88, 4)), axis, QSL_SYMMETRY, 0);
}

// Angles between segments (one with its apex at a crossing away from the ends), an arc's sweep,
// and a circle tangent to a fixed circle and to a fixed segment.
void BuildAngleModel(unsigned long m) {
    auto node = [m](double x, double y) { return qslAddNode(m, x, y, nullptr); };
    // Gives a node that the solver may not move, so in each figure below only the nodes made with
    // the plain helper are free.
    auto fixed = [m, node](double x, double y) {
        const unsigned long n = node(x, y);
        qslAddConstraint(m, n, 0, 0, QSL_UNMOVABLE, 0);
        return n;
    };
    const unsigned long apex = fixed(0, 0);
    const unsigned long base = qslAddSegment(m, apex, fixed(10, 0));
    const unsigned long leg = qslAddSegment(m, apex, node(8, 5));
    // The leg starts at about 32 degrees to the base and has to turn to 45.
    qslSetDimensionValue(m, qslAddAngular(m, base, leg, 0, 0, 0), 45, QSL_EQUAL);
    // The line of this segment crosses the base at (3,0), which is an end of neither segment.
    const unsigned long apart = qslAddSegment(m, node(3, 10), node(3, 20));
    qslAddAngular(m, base, apart, 0, 0, 2);
    const unsigned long centre = fixed(30, 0);
    const unsigned long arc = qslAddArc(m, centre, fixed(35, 0), node(30, 5));
    // Centre and start are fixed and the sweep begins at 90 degrees, so only the arc's end can
    // move to reach 60.
    qslSetDimensionValue(m, qslAddAngular(m, arc, 0, 0, 0, 0), 60, QSL_EQUAL);
    const unsigned long floor = qslAddSegment(m, fixed(40, 0), fixed(60, 0));
    const unsigned long ring = qslAddCircle(m, fixed(50, 8), fixed(53, 8));
    // Its radius is 2, but its centre lies 4 above the floor and about 7.2 from the ring's centre,
    // whose radius is 3, so neither tangency holds before the resolve.
    const unsigned long loose = qslAddCircle(m, node(56, 4), node(58, 4));
    qslAddConstraint(m, loose, floor, 0, QSL_TANGENT, 0);
    qslAddConstraint(m, loose, ring, 0, QSL_TANGENT, 0);
}

class RoundTripTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        original = qslCreateModel();
        played = qslCreateModel();
        qslClear(original);
    }
    void TearDown() override {
        // The models go before the base class tears down the scratch folder.
        qslDeleteModel(original);
        qslDeleteModel(played);
        ScratchFolderTest::TearDown();
    }

    unsigned long original = 0;
    unsigned long played = 0;
};

TEST_F(RoundTripTest, ALiveJournalRebuildsTheModelAndItsResolves) {
    // Capture has to start before the model is built, since the journal records the calls as they
    // are made.
    ASSERT_TRUE(qslStartCapture(original, "live.txt"));
    BuildModel(original);
    ASSERT_TRUE(qslResolve(original));
    ASSERT_TRUE(qslEndCapture(original));

    ASSERT_TRUE(qslStartPlayback(played, "live.txt"));
    // No resolve is called on the played model: the journal's own resolve line has already solved
    // it.
    ExpectSamePicture(PictureOf(played), PictureOf(original), 1e-9);
}

TEST_F(RoundTripTest, ADumpRebuildsTheModelFromAFileAndFromAString) {
    BuildModel(original);
    ASSERT_TRUE(qslResolve(original));
    std::string dump;
    ASSERT_GT(qslDump2String(original, &dump), 0);
    ASSERT_TRUE(qslDump2ScriptFile(original, "dump.txt"));
    // The file differs from the string by one line feed at its end.
    EXPECT_EQ(ReadFile("dump.txt"), dump + "\n");

    ASSERT_TRUE(qslStartPlayback(played, "dump.txt"));
    // The dump already holds the solved positions, rounded to six decimals, which is why the
    // tolerance is wider than for the live journal. The resolve that follows must leave them where
    // they are.
    ExpectSamePicture(PictureOf(played), PictureOf(original), 1e-5);
    ASSERT_TRUE(qslResolve(played));
    ExpectSamePicture(PictureOf(played), PictureOf(original), 1e-5);

    const unsigned long fromString = qslCreateModel();
    ASSERT_TRUE(qslStartPlaybackFromString(fromString, dump));
    ASSERT_TRUE(qslResolve(fromString));
    ExpectSamePicture(PictureOf(fromString), PictureOf(original), 1e-5);
    qslDeleteModel(fromString);
}

// The record carries the handles the session issued, so it replays onto a fresh model of a
// process that holds no other objects: the original goes first.
TEST_F(RoundTripTest, AFlightRecordRebuildsTheModelAndItsResolves) {
    qslDeleteModel(played);
    ASSERT_TRUE(qslStartFlightRecorder("session.qfl"));
    BuildModel(original);
    ASSERT_TRUE(qslResolve(original));
    // Recording stops before the picture is taken and the original deleted, so neither can add to
    // the record.
    qslStopFlightRecorder();
    const Picture before = PictureOf(original);
    qslDeleteModel(original);

    played = qslCreateModel();
    ASSERT_TRUE(qslFlightRecordPlayback(played, "session.qfl"));
    // The resolve is part of the record, so the model counts as resolved without a call here.
    EXPECT_TRUE(qslIsResolved(played));
    ExpectSamePicture(PictureOf(played), before, GeoSnap());
}

TEST_F(RoundTripTest, LociAndSymmetriesReplayFromTheJournalAndFromTheDump) {
    ASSERT_TRUE(qslStartCapture(original, "loci.txt"));
    BuildLociModel(original);
    ASSERT_TRUE(qslResolve(original)) << qslGetLastError(original);
    ASSERT_TRUE(qslEndCapture(original));
    // Taken once and used for both replays, so the journal and the dump are held to the same
    // result.
    const Picture picture = PictureOf(original);

    ASSERT_TRUE(qslStartPlayback(played, "loci.txt"));
    ExpectSamePicture(PictureOf(played), picture, 1e-9);

    std::string dump;
    ASSERT_GT(qslDump2String(original, &dump), 0);
    // The weight of the segment's own distance has to survive, as it is not zero.
    EXPECT_NE(dump.find("Weight(2)"), std::string::npos);
    EXPECT_EQ(dump.find("Weight(3)"), std::string::npos) << "a symmetry keeps weight 0";
    const unsigned long fromDump = qslCreateModel();
    ASSERT_TRUE(qslStartPlaybackFromString(fromDump, dump));
    ASSERT_TRUE(qslResolve(fromDump));
    ExpectSamePicture(PictureOf(fromDump), picture, 1e-5);
    qslDeleteModel(fromDump);
}

TEST_F(RoundTripTest, AnglesAndTangenciesReplayFromTheJournalAndFromTheDump) {
    ASSERT_TRUE(qslStartCapture(original, "angles.txt"));
    BuildAngleModel(original);
    ASSERT_TRUE(qslResolve(original)) << qslGetLastError(original);
    ASSERT_TRUE(qslEndCapture(original));
    const Picture picture = PictureOf(original);

    ASSERT_TRUE(qslStartPlayback(played, "angles.txt"));
    ExpectSamePicture(PictureOf(played), picture, 1e-9);

    // The model files each new angle before the angles it has, so a dump, written in the
    // model's order, replays the angles in the reverse order.
    std::string dump;
    ASSERT_GT(qslDump2String(original, &dump), 0);
    const unsigned long fromDump = qslCreateModel();
    ASSERT_TRUE(qslStartPlaybackFromString(fromDump, dump));
    ASSERT_TRUE(qslResolve(fromDump)) << qslGetLastError(fromDump);
    Picture replayed = PictureOf(fromDump);
    Picture sorted = picture;
    // Both lists are sorted so that the pictures are compared by content and not by the order in
    // which the angles were made.
    std::sort(replayed.objects.begin(), replayed.objects.end());
    std::sort(sorted.objects.begin(), sorted.objects.end());
    ExpectSamePicture(replayed, sorted, 1e-5);
    qslDeleteModel(fromDump);
}

TEST_F(RoundTripTest, TheDumpListsTheModelInItsOrder) {
    // The dump is added to what the string already holds, and the return value is the length of
    // the whole string, so an empty model gives 4.
    std::string dump = "kept";
    EXPECT_EQ(qslDump2String(original, &dump), 4);
    EXPECT_EQ(dump, "kept");

    const unsigned long a = qslAddNode(original, 0, 0, nullptr);
    const unsigned long b = qslAddNode(original, 10, 1, nullptr);
    const unsigned long c = qslAddNode(original, 10.5, 1, nullptr);
    const unsigned long bottom = Side(original, a, b, QSL_HORIZONTAL);
    qslAddConstraint(original, a, 0, 0, QSL_UNMOVABLE, 2);
    // Asked for on the segment alone, yet the dump writes it as a distance between the segment's
    // two end nodes.
    const unsigned long width = qslAddDistance(original, bottom, 0, QSL_DISTANCE, 3);
    qslSetDimensionValue(original, width, 10, QSL_EQUAL);
    // The dump names these two nodes the other way round, Nod3 before Nod2.
    qslAddConstraint(original, b, c, 0, QSL_COINCIDENT, 0);
    qslAddDistance(original, a, c, QSL_DISTANCE, 0);

    // Objects come first, then the values, then the weights. D2 was given no value, so its value
    // line is empty, and its weight of 0 writes no line at all. The string form has CR LF only,
    // without the extra feed of a journal file.
    const std::string expected = "Nod1=Node(0.000000,0.000000)\r\n"
                                 "Nod2=Node(10.000000,1.000000)\r\n"
                                 "Nod3=Node(10.500000,1.000000)\r\n"
                                 "Seg1=Segment(Nod1,Nod2)\r\n"
                                 "Hor1=Horizontal(Seg1)\r\n"
                                 "Unm1=Unmovable(Nod1)\r\n"
                                 "D1=Distance(Nod1,Nod2)\r\n"
                                 "Coi1=Coincident(Nod3,Nod2)\r\n"
                                 "D2=Distance(Nod1,Nod3)\r\n"
                                 "D1=Value(10.00)\r\n"
                                 "D2=Value()\r\n"
                                 "Unm1=Weight(2)\r\n"
                                 "D1=Weight(3)\r\n";
    EXPECT_EQ(qslDump2String(original, &dump), static_cast<int>(4 + expected.size()));
    EXPECT_EQ(dump, "kept" + expected);
    // A handle that belongs to no model gives 0 and not the length 4 of an empty dump, so the two
    // cases can be told apart; a null target gives 0 as well.
    EXPECT_EQ(qslDump2String(original + 8, &dump), 0);
    EXPECT_EQ(qslDump2String(original, nullptr), 0);
}

} // namespace
