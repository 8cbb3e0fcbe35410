// B-rep options, secondary marks and edge tolerances.
#include "face_fixture.h"

#include "IwEdge.h"
#include "IwLoop.h"

namespace {

// Tests options, marks and edge tolerances on the fixture's own m_brep, which holds the square
// faces made here.
class BrepOptionsMarksTest : public FaceOnSurfaceTest {
protected:
    // Each call makes another face, so a test that needs the same face twice has to keep the
    // pointer.
    IwFace* Square() { return FaceOver(kittest::UnitSquare()); }
};

TEST_F(BrepOptionsMarksTest, OptionsHoldWhatTheyAreGiven) {
    EXPECT_EQ(m_brep->GetLocalEdits(), 0);
    EXPECT_EQ(m_brep->GetMakeComposites(), 0);
    m_brep->SetLocalEdits(1);
    EXPECT_EQ(m_brep->GetLocalEdits(), 1);
    EXPECT_EQ(m_brep->GetMakeComposites(), 0);
    // The two options now swap values, so a setter that wrote to both of them would be caught in
    // either direction.
    m_brep->SetMakeComposites(1);
    m_brep->SetLocalEdits(0);
    EXPECT_EQ(m_brep->GetLocalEdits(), 0);
    EXPECT_EQ(m_brep->GetMakeComposites(), 1);
}

TEST_F(BrepOptionsMarksTest, ANewSecondaryMarkClearsEveryEarlierOne) {
    IwFace* face = Square();
    IwTA<IwLoop*> loops;
    ASSERT_EQ(face->GetLoops(loops), IW_SUCCESS);
    face->NewMark2();
    EXPECT_FALSE(loops[0]->IsMarked2());
    // Marks the loop alone: the face it belongs to stays unmarked.
    loops[0]->Mark2();
    EXPECT_TRUE(loops[0]->IsMarked2());
    EXPECT_FALSE(face->IsMarked2());
    // A mark started anywhere, here on another face, ends this one.
    Square()->NewMark2();
    EXPECT_FALSE(loops[0]->IsMarked2());
    EXPECT_FALSE(Square()->IsMarked2());
}

TEST_F(BrepOptionsMarksTest, EdgeToleranceIsSetOutrightOrOnlyRaised) {
    Square();
    IwTA<IwEdge*> edges;
    ASSERT_EQ(m_brep->GetEdges(edges), IW_SUCCESS);
    IwEdge& edge = *edges[0];
    // The second argument chooses the rule. With 1 the value is taken as given; with 0 it can only
    // grow, so 0.1 leaves 0.5 standing while 0.7 replaces it.
    ASSERT_EQ(edge.SetTolerance(0.5, 1), IW_SUCCESS);
    EXPECT_EQ(edge.GetTolerance(), 0.5);
    ASSERT_EQ(edge.SetTolerance(0.1, 0), IW_SUCCESS);
    EXPECT_EQ(edge.GetTolerance(), 0.5);
    ASSERT_EQ(edge.SetTolerance(0.7, 0), IW_SUCCESS);
    EXPECT_EQ(edge.GetTolerance(), 0.7);
    ASSERT_EQ(edge.SetTolerance(0.1, 1), IW_SUCCESS);
    EXPECT_EQ(edge.GetTolerance(), 0.1);
    // A negative tolerance is refused under both rules, and the last value, 0.1, stays.
    EXPECT_EQ(edge.SetTolerance(-1.0, 1), IW_ERR_GENERAL);
    EXPECT_EQ(edge.SetTolerance(-1.0, 0), IW_ERR_GENERAL);
    EXPECT_EQ(edge.GetTolerance(), 0.1);
}

} // namespace
