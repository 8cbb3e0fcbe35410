/*
 * Exercises points, coordinate systems and transformed objects through their common root: boxes,
 * transformations, copies and the attribute chains they own, and also the creation of raw NLib
 * records. Counted attributes add to a counter owned by the test when they are deleted, which
 * makes ownership and leaks visible. Failing allocations are provoked in two ways, through
 * AllocationFailure for object copies and through nlib_test_fail_allocation for NLib records. Both
 * must end in status 1002 and an entry in the shared list of error reports, which some tests clear
 * or count.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"

#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/matrix.h"
#include "nlib/testing.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using NlibObjectTest = CvTest;
using ::testing::EndsWith;
using ::testing::ExitedWithCode;

// An object with a chosen box and soundness, to be shown through a transformed object.
class BoxObject : public CvNlibObject {
public:
    // The one status answers both IsOkay and GetMinMaxBox, so a single argument makes the object
    // unsound in both.
    BoxObject(const minmaxbox& box, long status = 1000) : m_box(box), m_status(status) {}

    long IsOkay() const override { return m_status; }
    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorSurface; }
    long MakeCopy(CvNlibObject*&) const override { return 1001; }
    // The box is filled in even when the status is a failure, so a caller has to go by the status.
    long GetMinMaxBox(minmaxbox& box) const override {
        box = m_box;
        return m_status;
    }
    // Refuses, so a transformed object that passed its matrix on to the shown object instead of
    // keeping it would give 1001.
    long Transform(const rmatrix*) override { return 1001; }

    // The root's own definitions, which only end the process.
    void CallRootGetMajorType() const { CvNlibObject::GetMajorType(); }
    // The qualified name bypasses the override above, which would return 1001 without reaching the
    // root.
    void CallRootMakeCopy() const {
        CvNlibObject* copy = nullptr;
        CvNlibObject::MakeCopy(copy);
    }
    void CallRootTransform() { CvNlibObject::Transform(nullptr); }

private:
    minmaxbox m_box;
    long m_status;
};

// A point carrying three counted attributes 1, 2, 3.
void AddThreeAttributes(CvNlibObject& object, int& deletions) {
    // The object takes over the attributes and keeps them in the order added, so its deletion
    // raises deletions by three.
    for (int value = 1; value <= 3; ++value)
        object.AddAttribute(new CountedAttribute(deletions, value));
}

TEST_F(NlibObjectTest, DeletingAnObjectDeletesItsWholeChain) {
    int deletions = 0;
    CvNlibPoint* p = new CvNlibPoint(1, 2, 3);
    AddThreeAttributes(*p, deletions);
    delete p;
    EXPECT_EQ(deletions, 3);

    // A long chain goes link by link.
    deletions = 0;
    p = new CvNlibPoint(0, 0, 0);
    CvNlibAttribute* chain = new CountedAttribute(deletions);
    CvNlibAttribute* last = chain;
    // Starts at 1 because the head already exists, giving 200000 links in all. Appending at the
    // last link avoids going through the chain from its head each time. At this length, a
    // destructor that recursed once per link could exhaust the call stack.
    for (int i = 1; i < 200000; ++i) {
        CvNlibAttribute* next = new CountedAttribute(deletions);
        last->AddAttribute(next);
        last = next;
    }
    p->ResetAttributes(chain);
    delete p;
    EXPECT_EQ(deletions, 200000);
}

TEST_F(NlibObjectTest, ReleasedAttributesOutliveTheObject) {
    int deletions = 0;
    CvNlibPoint* p = new CvNlibPoint(1, 2, 3);
    AddThreeAttributes(*p, deletions);
    // Ownership passes to the caller: the point's deletion must then count nothing, and deleting
    // the head takes the two links after it along.
    CvNlibAttribute* chain = p->ReleaseAttributes();
    EXPECT_EQ(p->GetFirstAttribute(), nullptr);
    delete p;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(ChainValues(chain), (std::vector<int>{1, 2, 3}));
    delete chain;
    EXPECT_EQ(deletions, 3);
}

TEST_F(NlibObjectTest, PointsAndSystemsHaveDegenerateBoxes) {
    const CvNlibPoint p(1, -2, 3);
    CvCoordinateSystem frame;
    ASSERT_EQ(frame.SetStandardSystem(CvMakePoint(4, 5, -6)), 1000);
    const CvNlibCoordinateSystem s(frame);
    EXPECT_EQ(p.GetMajorType(), CvNlibMajorPoint);
    EXPECT_EQ(s.GetMajorType(), CvNlibMajorCoordinateSystem);

    minmaxbox box{};
    EXPECT_EQ(p.GetMinMaxBox(box), 1000);
    ExpectBox(box, {1, 1, -2, -2, 3, 3});
    // A system's box is its origin alone; the axes add no extent.
    EXPECT_EQ(s.GetMinMaxBox(box), 1000);
    ExpectBox(box, {4, 4, 5, 5, -6, -6});
}

TEST_F(NlibObjectTest, PointTransformMovesThePosition) {
    CvNlibStack ws;
    CvNlibPoint p(1, 0, 0);
    // The turn comes first and takes (1, 0, 0) to (0, 1, 0); the translation then lifts it to z =
    // 5.
    EXPECT_EQ(p.Transform(MakeTurnAboutZ(ws(), 90, 0, 0, 5)), 1000);
    ExpectPointNear(p.GetPoint(), CvMakePoint(0, 1, 5));

    // A matrix that gives the point no image leaves it where it is.
    const MatrixRows vanishing = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}};
    // The last row (1, 0, 0, 0) makes the homogeneous weight equal to x. For the origin that is 0,
    // and there is nothing to divide by.
    CvNlibPoint origin(0, 0, 0);
    EXPECT_EQ(origin.Transform(MakeMatrix(ws(), vanishing)), 1001);
    ExpectPointNear(origin.GetPoint(), CvMakePoint(0, 0, 0));
}

TEST_F(NlibObjectTest, CoordinateSystemTransformForgetsScaling) {
    CvNlibStack ws;
    CvNlibCoordinateSystem s;
    ASSERT_EQ(s.SetStandardGlobalSystem(), 1000);
    // The columns send X to (0, 3, 0), Y to (-3, 0, 0) and Z to (0, 0, 3). The axes must come out
    // with length one, while the origin takes the full translation (1, 2, 3).
    const MatrixRows scaledTurn = {{0, -3, 0, 1}, {3, 0, 0, 2}, {0, 0, 3, 3}, {0, 0, 0, 1}};
    EXPECT_EQ(s.Transform(MakeMatrix(ws(), scaledTurn)), 1000);
    ExpectPointNear(s.GetOrigin(), CvMakePoint(1, 2, 3));
    ExpectPointNear(s.GetXAxis(), CvMakeVector(0, 1, 0));
    ExpectPointNear(s.GetYAxis(), CvMakeVector(-1, 0, 0));
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));

    // Flattened along Z the system is rebuilt from X and Y; with X gone it cannot be.
    EXPECT_EQ(s.Transform(MakeScale(ws(), 1, 1, 0)), 1000);
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));
    // Scaling y by zero wipes out X, because the earlier turn left X pointing along y.
    EXPECT_EQ(s.Transform(MakeScale(ws(), 1, 0, 1)), 1001);
    // Nor can axes that make no system be set.
    EXPECT_EQ(s.SetSystem(CvMakePoint(0, 0, 0), CvMakeVector(1, 0, 0), CvMakeVector(1, 0, 0),
                          CvMakeVector(0, 0, 1)),
              1001);
}

TEST_F(NlibObjectTest, CopiesAreIndependentAndCarryTheAttributes) {
    int deletions = 0;
    CvNlibPoint p(1, 2, 3);
    AddThreeAttributes(p, deletions);
    CvNlibObject* copy = nullptr;
    ASSERT_EQ(p.MakeCopy(copy), 1000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMajorType(), CvNlibMajorPoint);
    ExpectPointNear(static_cast<CvNlibPoint*>(copy)->GetPoint(), CvMakePoint(1, 2, 3));
    EXPECT_EQ(ChainValues(copy->GetFirstAttribute()), (std::vector<int>{1, 2, 3}));
    EXPECT_NE(copy->GetFirstAttribute(), p.GetFirstAttribute());
    delete copy;
    // Copied attributes count into the same variable as their originals, so three means that the
    // copy's chain went and the point's own is still whole.
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{1, 2, 3}));

    CvCoordinateSystem frame;
    ASSERT_EQ(frame.SetStandardSystem(CvMakePoint(7, 8, 9)), 1000);
    CvNlibCoordinateSystem s(frame);
    s.AddAttribute(new CountedAttribute(deletions, 4));
    // The overload taking the concrete type needs no cast, unlike the virtual form used above.
    CvNlibCoordinateSystem* systemCopy = nullptr;
    ASSERT_EQ(s.MakeCopy(systemCopy), 1000);
    ExpectPointNear(systemCopy->GetOrigin(), CvMakePoint(7, 8, 9));
    EXPECT_EQ(ChainValues(systemCopy->GetFirstAttribute()), (std::vector<int>{4}));
    delete systemCopy;
}

TEST_F(NlibObjectTest, FailedCopiesLeaveNothingBehind) {
    int deletions = 0;
    CvNlibPoint p(1, 2, 3);
    AddThreeAttributes(p, deletions);
    CvNlibCoordinateSystem s;
    s.AddAttribute(new CountedAttribute(deletions));
    const CvNlibObject* objects[] = {&p, &s};
    for (const CvNlibObject* object : objects) {
        // Repeats the copy with the n-th allocation failing, so each allocation on the way gets
        // its turn. A run in which the failure did not fire had fewer allocations than n, and
        // there the copy must succeed.
        sx::test::ForEachAllocationFailure([&](unsigned n) {
            // Reports are cleared per run, so that the count below belongs to this failure alone.
            nmtlib::ClearErrorReports();
            // The address 1 is a marker that is compared but not dereferenced; a null pointer
            // could not show whether the argument had been written.
            CvNlibObject* copy = reinterpret_cast<CvNlibObject*>(1);
            const long status = object->MakeCopy(copy);
            if (!sx::test::AllocationFailure::Fired()) {
                EXPECT_EQ(status, 1000);
                delete copy;
                return;
            }
            SCOPED_TRACE(n);
            EXPECT_EQ(status, 1002);
            // The out argument of the virtual form is left as it was.
            EXPECT_EQ(copy, reinterpret_cast<CvNlibObject*>(1));
            // Only the object's own allocation is reported; the counted attribute reports
            // nothing.
            EXPECT_EQ(nmtlib::ErrorReports().size(), n == 1 ? 1u : 0u);
        });
    }
    // Every attribute copied on the way was deleted again.
    CvNlibPoint* typed = reinterpret_cast<CvNlibPoint*>(1);
    sx::test::AllocationFailure::FailNth(1);
    // In contrast to the virtual form, the typed one sets its out argument to null on failure.
    EXPECT_EQ(p.MakeCopy(typed), 1002);
    EXPECT_EQ(typed, nullptr);
    // The loop's last run cleared the reports and succeeded, so the single entry comes from this
    // copy.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvNlibObject");
    EXPECT_FALSE(nmtlib::ErrorReports()[0].text.has_value());
}

TEST_F(NlibObjectTest, TransformedObjectBoxesTheCornersOfTheShownBox) {
    CvNlibStack ws;
    // The box of a diagonal from (0, 0, 0) to (1, 1, 0).
    BoxObject shown({0, 1, 0, 1, 0, 0});
    // A new transformed object starts with the identity, for which M_isrman gives 1.
    CvNlibTransformedObject seen(&shown);
    EXPECT_EQ(seen.GetMajorType(), CvNlibMajorTransformedObject);
    EXPECT_EQ(seen.GetObject(), &shown);
    EXPECT_EQ(M_isrman(seen.GetTransform()), 1);

    minmaxbox box{};
    EXPECT_EQ(seen.GetMinMaxBox(box), 1000);
    ExpectBox(box, {0, 1, 0, 1, 0, 0});

    // Turned by 45 degrees the diagonal would lie on the y axis, but the corners of its box
    // spread to either side.
    EXPECT_EQ(seen.Transform(MakeTurnAboutZ(ws(), 45)), 1000);
    EXPECT_EQ(seen.GetMinMaxBox(box), 1000);
    // h is about 0.7071. The corner (1, 0) goes to (h, h), (0, 1) to (-h, h) and (1, 1) to (0,
    // 2h), hence x in [-h, h] and y in [0, 2h].
    const double h = std::sqrt(0.5);
    ExpectBox(box, {-h, h, 0, 2 * h, 0, 0}, 1e-12);

    // A second transformation is composed after the first.
    EXPECT_EQ(seen.Transform(MakeTranslation(ws(), 10, 0, 1)), 1000);
    EXPECT_EQ(seen.GetMinMaxBox(box), 1000);
    ExpectBox(box, {10 - h, 10 + h, 0, 2 * h, 1, 1}, 1e-12);
}

TEST_F(NlibObjectTest, TransformedObjectAnswersForTheShownObject) {
    BoxObject broken({0, 1, 0, 1, 0, 1}, 1001);
    CvNlibTransformedObject seen(&broken);
    minmaxbox box{};
    EXPECT_EQ(seen.IsOkay(), 1001);
    EXPECT_EQ(seen.GetMinMaxBox(box), 1001);
}

TEST_F(NlibObjectTest, TransformedCopyShowsTheSameObjectWithoutAttributes) {
    CvNlibStack ws;
    int deletions = 0;
    CvNlibPoint shown(1, 0, 0);
    // The shown point lives on the stack and is shared by both wrappers and their copies, so
    // deleting a copy must leave it alone.
    CvNlibTransformedObject plain(&shown);
    CvNlibTransformedObject moved(&shown);
    moved.AddAttribute(new CountedAttribute(deletions));
    ASSERT_EQ(moved.Transform(MakeTranslation(ws(), 0, 2, 0)), 1000);

    CvNlibObject* copy = nullptr;
    ASSERT_EQ(plain.MakeCopy(copy), 1000);
    CvNlibTransformedObject* plainCopy = static_cast<CvNlibTransformedObject*>(copy);
    EXPECT_EQ(plainCopy->GetObject(), &shown);
    EXPECT_EQ(M_isrman(plainCopy->GetTransform()), 1);
    delete copy;

    ASSERT_EQ(moved.MakeCopy(copy), 1000);
    EXPECT_EQ(copy->GetMajorType(), CvNlibMajorTransformedObject);
    EXPECT_EQ(static_cast<CvNlibTransformedObject*>(copy)->GetObject(), &shown);
    // The transformation is copied but the attributes are not, so deletions is still 0 once the
    // copy is gone.
    EXPECT_EQ(copy->GetFirstAttribute(), nullptr);
    minmaxbox box{};
    EXPECT_EQ(copy->GetMinMaxBox(box), 1000);
    // The point (1, 0, 0) moved by (0, 2, 0) has the degenerate box at (1, 2, 0).
    ExpectBox(box, {1, 1, 2, 2, 0, 0}, 1e-12);
    delete copy;
    EXPECT_EQ(deletions, 0);

    sx::test::AllocationFailure::FailNth(1);
    // The pointer still holds the address of the deleted copy and is reset, so that the null check
    // below means something.
    copy = nullptr;
    EXPECT_EQ(moved.MakeCopy(copy), 1002);
    EXPECT_EQ(copy, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
}

TEST_F(NlibObjectTest, RawRecordsAreEmptyAndSized) {
    CvNlibStack ws;
    curve* c = nullptr;
    surface* s = nullptr;
    rmatrix* m = nullptr;
    ASSERT_EQ(MakeRawCurve(ws(), c), 1000);
    ASSERT_EQ(MakeRawSurface(ws(), s), 1000);
    ASSERT_EQ(MakeRawTransform(ws(), m), 1000);
    // The fields hold the highest index and not a count: -1 stands for no points, and 3 for the
    // four rows and columns of the matrix.
    EXPECT_EQ(c->maxPoint, -1);
    EXPECT_EQ(s->maxPointU, -1);
    EXPECT_EQ(m->maxRow, 3);
    EXPECT_EQ(m->maxCol, 3);
    // The raw matrix is not the identity, so its entries have to be filled in before it is used as
    // a transformation.
    EXPECT_EQ(M_isrman(m), 0);
}

TEST_F(NlibObjectTest, RawRecordAllocationFailuresAreReported) {
    CvNlibStack ws;
    curve* c = reinterpret_cast<curve*>(1);
    surface* s = reinterpret_cast<surface*>(1);
    rmatrix* m = reinterpret_cast<rmatrix*>(1);
    // The failure is armed again before each call, so that each of the three records meets its
    // own.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(MakeRawCurve(ws(), c), 1002);
    nlib_test_fail_allocation(1);
    EXPECT_EQ(MakeRawSurface(ws(), s), 1002);
    nlib_test_fail_allocation(1);
    EXPECT_EQ(MakeRawTransform(ws(), m), 1002);
    // The pointers began at the marker address 1, so null shows that the failing calls reset them.
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(m, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 3u);
    for (const nmtlib::ErrorReport& report : nmtlib::ErrorReports()) {
        EXPECT_EQ(report.code, 1002);
        EXPECT_EQ(report.file, ".\\src\\CvNlibObject");
    }
}

TEST_F(NlibObjectTest, RootOperationsEndTheProcess) {
    BoxObject object({0, 0, 0, 0, 0, 0});
    const char* message = "    Abstract base function should never be called\n";
    // Each call runs in a child process, which must exit with code 1. EndsWith compares just the
    // tail of the error output, so text may come before the message.
    EXPECT_EXIT(object.CallRootGetMajorType(), ExitedWithCode(1), EndsWith(message));
    EXPECT_EXIT(object.CallRootMakeCopy(), ExitedWithCode(1), EndsWith(message));
    EXPECT_EXIT(object.CallRootTransform(), ExitedWithCode(1), EndsWith(message));
}

} // namespace
