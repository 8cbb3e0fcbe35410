// UV trim curve upkeep: curves made with the kit's failures mapped and reported, cleared with
// every curve deleted once, and their presence read per loop, face and B-rep.

#include "CvTSLibTrimmingTools.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwLine.h"

namespace {

using sx::test::Tools;

// A straight UV curve that counts its deletions.
class CountedLine : public IwLine {
public:
    explicit CountedLine(int& deletions)
        : IwLine(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 2),
          m_deletions(deletions) {}
    ~CountedLine() override { ++m_deletions; }

private:
    // The counter belongs to the caller, so each curve must be destroyed before that counter goes
    // out of scope, or the destructor would write through a dangling reference.
    int& m_deletions;
};

class UVTrimCurvesTest : public KitTest {
protected:
    // Runs before the KitTest base is destroyed, so the B-rep is freed while the base it was built
    // with still exists.
    ~UVTrimCurvesTest() override { delete m_brep; }

    // Must stay declared above m_face: members are initialized in declaration order, and the
    // initializer of m_face dereferences this pointer.
    IwBrep* m_brep = new (context) IwBrep(1e-6);
    IwFace* m_face = sx::test::FaceWithTrimCurves(*m_brep, sx::test::UnitSquare(context));
};

TEST_F(UVTrimCurvesTest, KitFailuresAreMappedReportedAndReturned) {
    struct Case {
        long injected;
        long expected;
    };
    // A kit answer of 1001 is turned into 2323, while 1002 comes through with its own number. In
    // both cases the returned status is also the one reported.
    for (const Case& c : {Case{1001, 2323}, Case{1002, 1002}}) {
        nmtlib::ClearErrorReports();
        nmtlib::FailCall("IwFace::CreateTrimCurves", 1, c.injected);
        EXPECT_EQ(Tools::CreateUVTrimCurves(m_face), c.expected);
        EXPECT_TRUE(Reported(c.expected)) << c.injected;
    }
    // The same failure entered through the B-rep overload. Exactly one report is expected, so the
    // B-rep level must not add its own to the one for the face.
    nmtlib::ClearErrorReports();
    nmtlib::FailCall("IwFace::CreateTrimCurves", 1, 1001);
    EXPECT_EQ(Tools::CreateUVTrimCurves(m_brep), 2323);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].text,
              std::optional<std::string>("Could not project model space curves onto surface"));
    // The injected failure was used up by the call above, so repeating the call succeeds and
    // leaves the emptied report list empty.
    nmtlib::ClearErrorReports();
    EXPECT_EQ(Tools::CreateUVTrimCurves(m_brep), 1000);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(UVTrimCurvesTest, ClearingDeletesEachCurveOnceMatesIncluded) {
    IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*m_face);
    int deletions = 0;
    // A use and its mate each holding a curve, and a use holding none whose mate holds one.
    ASSERT_EQ(uses[0]->SetUVTrimCurve(new (context) CountedLine(deletions)), 1000);
    ASSERT_EQ(uses[0]->GetMate()->SetUVTrimCurve(new (context) CountedLine(deletions)), 1000);
    // Emptying this side leaves its curve on the mate alone, which a clear that looked at the uses
    // only would miss.
    ASSERT_EQ(uses[1]->SetUVTrimCurve(nullptr), 1000);
    ASSERT_EQ(uses[1]->GetMate()->SetUVTrimCurve(new (context) CountedLine(deletions)), 1000);
    Tools::ClearUVTrimCurves(m_face);
    // Three curves were made: two on the first edge's sides and one on the second's mate. A lower
    // count means one was skipped, a higher one that a destructor ran twice.
    EXPECT_EQ(deletions, 3);
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        EXPECT_EQ(uses[i]->GetUVTrimCurvePointer(), nullptr);
        EXPECT_EQ(uses[i]->GetMate()->GetUVTrimCurvePointer(), nullptr);
    }
    EXPECT_EQ(Tools::AreUVCurvesPresent(m_brep), 0);
    // Redropping has to work from a state with no curves at all, which the line above has just
    // confirmed.
    EXPECT_EQ(Tools::RedropUVTrimCurves(m_brep), 1000);
    EXPECT_EQ(Tools::AreUVCurvesPresent(m_brep), 1);
}

TEST_F(UVTrimCurvesTest, CurvesArePresentWhenEachUseOrItsMateHoldsOne) {
    IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*m_face);
    const IwLoop* loop = sx::test::OuterLoop(*m_face);
    // Reads all three overloads afresh on each call, in the order loop, face, B-rep, so a mismatch
    // shows at which level the answer went wrong.
    const auto present = [&] {
        return std::vector<int>{Tools::AreUVCurvesPresent(loop), Tools::AreUVCurvesPresent(m_face),
                                Tools::AreUVCurvesPresent(m_brep)};
    };
    EXPECT_EQ(present(), (std::vector<int>{1, 1, 1}));
    int deletions = 0;
    // The mate gains a curve and the use then loses its own, so presence on this edge rests on the
    // mate alone.
    ASSERT_EQ(uses[2]->GetMate()->SetUVTrimCurve(new (context) CountedLine(deletions)), 1000);
    ASSERT_EQ(uses[2]->SetUVTrimCurve(nullptr), 1000);
    EXPECT_EQ(present(), (std::vector<int>{1, 1, 1})) << "the mate's curve serves";
    ASSERT_EQ(uses[2]->GetMate()->SetUVTrimCurve(nullptr), 1000);
    // One edge with both sides empty is enough to turn the answer to 0 at every level.
    EXPECT_EQ(present(), (std::vector<int>{0, 0, 0}));
    // The cast picks the loop overload, since a bare nullptr would fit the face and B-rep
    // overloads equally well. A null loop counts as having no curves.
    EXPECT_EQ(Tools::AreUVCurvesPresent(static_cast<const IwLoop*>(nullptr)), 0);
}

TEST_F(UVTrimCurvesTest, OnlyFacesLackingACurveAreDroppedAgain) {
    IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*m_face);
    const IwCurve* kept = uses[0]->GetUVTrimCurvePointer();
    // A face with all its curves is not handed to the kit: its failure does not come up.
    nmtlib::FailCall("IwFace::CreateTrimCurves", 1, 1001);
    EXPECT_EQ(Tools::CreateMissingUVTrimCurves(m_brep), 1000);
    EXPECT_EQ(uses[0]->GetUVTrimCurvePointer(), kept);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
    // The failure armed above was not reached and would still be pending, so it is removed before
    // the next stage arms its own.
    nmtlib::ClearFailures();
    // Both sides have to be emptied, because a curve left on either one would still count as
    // present and the face would be passed over.
    ASSERT_EQ(uses[1]->SetUVTrimCurve(nullptr), 1000);
    ASSERT_EQ(uses[1]->GetMate()->SetUVTrimCurve(nullptr), 1000);
    nmtlib::FailCall("IwFace::CreateTrimCurves", 1, 1001);
    // Now the face does reach the kit: the injected 1001 comes back as 2323, which proves the call
    // was made.
    EXPECT_EQ(Tools::CreateMissingUVTrimCurves(m_brep), 2323);
    nmtlib::ClearFailures();
    EXPECT_EQ(Tools::CreateMissingUVTrimCurves(m_face), 1000);
    EXPECT_EQ(Tools::AreUVCurvesPresent(m_face), 1);
    // Compares addresses, so replacing the curve with an equal new one would fail here too.
    EXPECT_EQ(uses[0]->GetUVTrimCurvePointer(), kept) << "the curves the face had stay";
}

} // namespace
