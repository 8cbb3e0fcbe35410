/*
 * Exercises QslNamesManager, which binds objects to numeric handles and gives the handles
 * printable names. The counters for handles and names are shared between managers, while bindings
 * and kept names belong to one manager. Removing an object ends its binding but not the name of
 * its handle; init drops both and restarts the name counters, and the handle counter too if no
 * other manager still holds an object. Script names work the other way, from a text to a handle.
 */
#include <gtest/gtest.h>

#include <string>

#include "qsl/QslNamesManager.h"
#include "qsl/QslObject.h"

namespace {

// The smallest object a manager can number: it only reports a fixed type, from which the automatic
// name is built.
class Kind : public QslObject {
public:
    explicit Kind(QSLEntityType type) : mType(type) {}
    QSLEntityType GetType() const override { return mType; }

private:
    QSLEntityType mType;
};

// Starts every test from fresh handle and name numbering.
class NamesManagerTest : public testing::Test {
protected:
    void SetUp() override { names.init(); }

    QslNamesManager names;
    Kind node{QSL_NODE};
    Kind otherNode{QSL_NODE};
};

TEST_F(NamesManagerTest, IssuesHandlesFromOneCounterAcrossManagers) {
    QslNamesManager second;
    Kind segment(QSL_SEGMENT);

    EXPECT_EQ(names.CreateObject(&node), 1u);
    // The second manager continues both sequences, giving handle 2 and "Nod2", yet each manager
    // finds only its own objects.
    EXPECT_EQ(second.CreateObject(&otherNode), 2u);
    EXPECT_EQ(names.CreateObject(&segment), 3u);

    EXPECT_EQ(names.GetName(1), "Nod1");
    EXPECT_EQ(second.GetName(2), "Nod2");
    EXPECT_EQ(names.GetName(3), "Seg1");
    EXPECT_EQ(names.GetObjectAddress(1), &node);
    EXPECT_EQ(names.GetObjectHandle(&segment), 3u);
    EXPECT_EQ(second.GetObjectAddress(1), nullptr);
    // An object still held by another manager keeps init from restarting the handle counter, so
    // this binding is given up before the test ends.
    second.init();
}

TEST_F(NamesManagerTest, NamesTakeOneLetterForTheMeasuringKindsAndThreeOtherwise) {
    const struct {
        QSLEntityType type;
        const char* name;
    } cases[] = {
        {QSL_DISTANCE, "D1"},
        {QSL_NS_DISTANCE, "N1"},
        {QSL_SS_DISTANCE, "S1"},
        {QSL_VERTICAL_DISTANCE, "V1"},
        {QSL_HORIZONATL_DISTANCE, "H1"},
        {QSL_RADIUS, "R1"},
        {QSL_ANGLE, "A1"},
        {QSL_UNMOVABLE, "Unm1"},
        {QSL_COINCIDENT, "Coi1"},
        {QSL_COLINEAR, "Col1"},
        {QSL_PARALLEL, "Par1"},
        {QSL_TANGENT, "Tan1"},
        {QSL_SYMMETRY, "Sym1"},
        {QSL_NORMAL, "Nor1"},
        {QSL_CIRCLE, "Cir1"},
        {QSL_CIRCULAR_TRACKER, "Cir1"},
        {QSL_ARC, "Arc1"},
        {QSL_CONCENTRIC, "Con1"},
    };
    // Each type has its own counter even where the letters agree, so circle and circular tracker
    // both give "Cir1". The second distance becomes "D2" however many other kinds were named in
    // between.
    for (const auto& c : cases) {
        EXPECT_EQ(names.newName(c.type), c.name) << c.type;
    }
    EXPECT_EQ(names.newName(QSL_DISTANCE), "D2");
}

TEST_F(NamesManagerTest, TypePatternsHoldTheKindNamesAsWritten) {
    EXPECT_STREQ(QslNamesManager::TypePatterns[QSL_COLINEAR], "Colinear");
    EXPECT_STREQ(QslNamesManager::TypePatterns[QSL_HORIZONATL_DISTANCE], "HorizonatlDistance");
    EXPECT_STREQ(QslNamesManager::TypePatterns[QSL_WEIGHT], "Weight");
    // The table is indexed by type and has a null gap at 28. GetName turns that gap, and values
    // outside the table such as -1 and 400, into an empty string.
    EXPECT_EQ(QslNamesManager::TypePatterns[28], nullptr);
    EXPECT_EQ(names.GetName(QSL_CIRCULAR_TRACKER), "CircularTracker");
    EXPECT_EQ(names.GetName(static_cast<QSLEntityType>(28)), "");
    EXPECT_EQ(names.GetName(static_cast<QSLEntityType>(-1)), "");
    EXPECT_EQ(names.GetName(static_cast<QSLEntityType>(400)), "");
}

TEST_F(NamesManagerTest, AHandleKeepsItsNameAfterRemovalUntilInit) {
    const unsigned long h = names.CreateObject(&node);

    EXPECT_TRUE(names.RemoveObject(h));
    // The first removal already ended the binding, so the second finds nothing and reports false.
    EXPECT_FALSE(names.RemoveObject(h));
    EXPECT_EQ(names.GetObjectAddress(h), nullptr);
    EXPECT_EQ(names.GetName(h), "Nod1");

    names.init();
    EXPECT_EQ(names.GetName(h), "Unknown");
}

TEST_F(NamesManagerTest, RemoveAddressUnbindsOnlyABoundObject) {
    EXPECT_FALSE(names.RemoveAddress(&node));
    const unsigned long h = names.CreateObject(&node);
    EXPECT_TRUE(names.RemoveAddress(&node));
    EXPECT_EQ(names.GetObjectHandle(&node), 0u);
    EXPECT_EQ(names.GetObjectAddress(h), nullptr);
    EXPECT_FALSE(names.RemoveAddress(&node));
}

// The model passes over dimensions never bound when it removes one, so a binding once made
// must still count however its handle was removed.
TEST_F(NamesManagerTest, AnObjectOnceBoundStaysBoundAfterItsRemoval) {
    EXPECT_FALSE(QslNamesManager::WasBound(&node));
    EXPECT_FALSE(QslNamesManager::WasBound(&otherNode));
    // One object is released through its handle and the other through its address, since either
    // way must leave the mark that it was once bound.
    names.RemoveObject(names.CreateObject(&node));
    names.CreateObject(&otherNode);
    names.RemoveAddress(&otherNode);
    EXPECT_TRUE(QslNamesManager::WasBound(&node));
    EXPECT_TRUE(QslNamesManager::WasBound(&otherNode));
}

TEST_F(NamesManagerTest, ANamedHandleKeepsItsNameAndTheCounterStays) {
    const unsigned long h = names.CreateObject(&node);
    EXPECT_EQ(names.GetName(h, QSL_NODE), "Nod1");
    // A handle that has a name ignores the type passed in. No number is used up by asking, so the
    // next node name is "Nod2" and not "Nod3".
    EXPECT_EQ(names.GetName(h, QSL_SEGMENT), "Nod1");
    EXPECT_EQ(names.newName(QSL_NODE), "Nod2");
}

TEST_F(NamesManagerTest, ScriptNamesRebindAndLeaveTheHandlesTheirNames) {
    std::string p = "P";
    names.CreateObject(&node);      // 1
    names.CreateObject(&otherNode); // 2

    // A nonzero second argument binds the text to that handle; 0 only asks. The text moves from 1
    // to 2, while handle 1 goes on being called "Nod1".
    EXPECT_EQ(names.GetObjectHandle(p, 1), 1u);
    EXPECT_EQ(names.GetObjectHandle(p, 0), 1u);
    EXPECT_EQ(names.GetObjectHandle(p, 2), 2u);
    EXPECT_EQ(names.GetObjectHandle(p, 0), 2u);
    EXPECT_EQ(names.GetName(1), "Nod1");

    std::string never = "Q";
    EXPECT_EQ(names.GetObjectHandle(never, 0), 0u);

    // A script name for a handle that has none becomes the handle's name.
    std::string fresh = "Corner";
    // Handle 9 was never issued and has no object, yet it can be given a name.
    names.GetObjectHandle(fresh, 9);
    EXPECT_EQ(names.GetName(9), "Corner");
}

TEST_F(NamesManagerTest, AnAutomaticNameLeavesAnEarlierScriptBindingAlone) {
    std::string taken = "Nod1";
    names.GetObjectHandle(taken, 40);

    // Two handles now go with one text: the new handle is named "Nod1", but looking the text up
    // still gives 40.
    const unsigned long h = names.CreateObject(&node);
    EXPECT_EQ(names.GetName(h), "Nod1");
    EXPECT_EQ(names.GetObjectHandle(taken, 0), 40u);
}

// An automatic name is found by its text; after the other manager restarted the numbering under
// a kept name, a new handle below the kept one gets the same name, and the first one made keeps
// answering to it until a script name takes it over.
TEST_F(NamesManagerTest, AutomaticNamesAreLookedUpAfterTheNumberingRestarted) {
    QslNamesManager second;
    Kind segments[4] = {Kind(QSL_SEGMENT), Kind(QSL_SEGMENT), Kind(QSL_SEGMENT), Kind(QSL_SEGMENT)};
    // These take handles 1 to 4, so the node below gets 5 and a later restart can issue a number
    // smaller than a kept one.
    for (Kind& segment : segments)
        second.CreateObject(&segment); // 1 to 4
    const unsigned long kept = names.CreateObject(&node);
    ASSERT_EQ(kept, 5u);
    std::string first = "Nod1";
    EXPECT_EQ(names.GetObjectHandle(first, 0), kept);

    names.RemoveObject(kept);
    // The removal above and this init leave no object bound anywhere, so both counters restart.
    // The first manager was not reset itself, so its handle 5 keeps the name "Nod1" while the new
    // handle 1 receives the same one.
    second.init();
    const unsigned long low = names.CreateObject(&otherNode);
    ASSERT_EQ(low, 1u);
    EXPECT_EQ(names.GetName(low), "Nod1");
    EXPECT_EQ(names.GetName(kept), "Nod1");
    EXPECT_EQ(names.GetObjectHandle(first, 0), kept) << "the first one made keeps the name";
    Kind segment(QSL_SEGMENT);
    const unsigned long next = names.CreateObject(&segment);
    EXPECT_EQ(names.GetName(next), "Seg1");
    std::string seg = "Seg1";
    EXPECT_EQ(names.GetObjectHandle(seg, 0), next);

    names.GetObjectHandle(first, low);
    EXPECT_EQ(names.GetObjectHandle(first, 0), low) << "a script name wins";
}

TEST_F(NamesManagerTest, OrdinalsAreSetOnceUntilCleaned) {
    EXPECT_EQ(names.GetOrdinal(3), 0);
    EXPECT_TRUE(names.CreateOrdinal(3, 7));
    EXPECT_FALSE(names.CreateOrdinal(3, 8));
    EXPECT_EQ(names.GetOrdinal(3), 7);

    EXPECT_TRUE(names.CreateSeg2LineEntry(3, 11));
    // The first value stays and the refused call changes nothing. Both tables use key 3 without
    // disturbing each other, and 0 stands for no entry.
    EXPECT_FALSE(names.CreateSeg2LineEntry(3, 12));
    EXPECT_EQ(names.GetLineOrdinal(3), 11);

    names.CleanOrdinals();
    EXPECT_EQ(names.GetOrdinal(3), 0);
    EXPECT_EQ(names.GetLineOrdinal(3), 0);
}

TEST_F(NamesManagerTest, InitRestartsNumberingWhenNoOtherManagerHoldsObjects) {
    QslNamesManager second;
    Kind held(QSL_NODE);
    names.CreateObject(&node);                             // 1
    const unsigned long kept = second.CreateObject(&held); // 2

    names.init();
    EXPECT_EQ(names.CreateObject(&otherNode), 3u) << "handle 2 is still held by the other model";
    EXPECT_EQ(names.GetName(3), "Nod1") << "name counters restart";
    EXPECT_EQ(second.GetObjectAddress(kept), &held);

    // The order matters: the second manager must let go of handle 2 before the first one is reset,
    // or numbering would again go on from where it was.
    second.init();
    names.init();
    EXPECT_EQ(names.CreateObject(&node), 1u);
}

} // namespace
