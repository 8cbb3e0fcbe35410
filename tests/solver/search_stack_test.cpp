/*
 * Solves a chain of two fake dimensions over three nodes, where the second can only be solved by
 * turning the first one's single solution into half of a double. Taking the top solution off must
 * then bring the single back. The lock dimension of the first node shows which of the two states
 * the stack is in.
 */
#include <gtest/gtest.h>

#include "model_doubles.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"

namespace {

// Opens the search's stack operations to the test.
class SearchModel : public QslModel {
public:
    using QslModel::ClearSolutions;
    using QslModel::Solve;
};

// A dimension with one solution that moves nothing.
class OneWay : public FakeDimension {
public:
    OneWay(QslModel& model, QslEntity* start, QslEntity* end)
        : FakeDimension(model, QSL_DISTANCE, start, end) {}
    QslDimSolution* Solve(QslDF* df) override {
        return df == nullptr ? new QslDimSolution(&mDF, nullptr, QSL_OP_SHIFT_GROUP) : nullptr;
    }

private:
    QslDF mDF{nullptr, nullptr, nullptr};
};

// A dimension that can only be solved together with the solution on top of the stack.
class Together : public OneWay {
public:
    using OneWay::OneWay;
    QslDimSolution* Solve(QslDF* df) override {
        // As in the base, an answer comes only for a null df.
        if (df != nullptr)
            return nullptr;
        auto* first = new QslDimSolution(&mDF, nullptr, QSL_OP_DOUBLE);
        auto* second = new QslDimSolution(&mDF, nullptr, QSL_OP_DOUBLE);
        // The return value carries the second half alone, so the model learns of the first one
        // here.
        mpModel->SetDoubleSolution(first, second, this);
        return second;
    }

private:
    // The base's own mDF is private, so both halves point to this one.
    QslDF mDF{nullptr, nullptr, nullptr};
};

TEST(SearchStack, PoppingTheSecondHalfOfADoubleSolutionPutsTheSingleBack) {
    SearchModel model;
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    auto* single = new OneWay(model, a, b);
    model.AddDimension(single);
    model.AddDimension(new Together(model, b, c));

    // Two solutions, not three: the first half replaces the single one and the second lies above
    // it.
    ASSERT_TRUE(model.Solve(-1));
    ASSERT_EQ(model.GetNumOfSolutions(), 2);
    EXPECT_EQ(model.GetLockDim(a), nullptr) << "the top is half of a double solution";

    model.ClearSolutions(1);
    ASSERT_EQ(model.GetNumOfSolutions(), 1);
    EXPECT_EQ(model.GetLockDim(a), single) << "the single solution is back below";
    model.Clear();
}

} // namespace
