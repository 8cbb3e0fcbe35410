#include <gtest/gtest.h>

#include "model_doubles.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"

namespace {

// One switch that two conditions want in different positions.
struct Switch {
    int position = 0;
};

// The implementation of a switch condition: its one solution turns the switch to the position.
class Turn : public FakeDimension {
public:
    Turn(QslModel& model, Switch& flip, int position)
        : FakeDimension(model, QSL_DISTANCE, nullptr, nullptr), mFlip(flip), mPosition(position) {}

    QslDimSolution* Solve(QslDF* df) override {
        return df == nullptr ? new QslDimSolution(&mDF, nullptr, QSL_OP_SHIFT_GROUP) : nullptr;
    }
    bool Adjust(QslDimSolution*) override {
        mFlip.position = mPosition;
        ++turns;
        return true;
    }

    int turns = 0;

private:
    Switch& mFlip;
    int mPosition;
    QslDF mDF{nullptr, nullptr, nullptr};
};

// Holds while the switch is in its position; implemented on the spot by its turn.
class SwitchCondition : public QslCondition {
public:
    SwitchCondition(Switch& flip, Turn& turn, int position)
        : mFlip(flip), mTurn(turn), mPosition(position) {}

    bool IsConditionImplemented() override { return mFlip.position == mPosition; }
    QslDimension* CreateImplementationDim(bool* needsSearch) override {
        *needsSearch = false;
        return &mTurn;
    }

private:
    Switch& mFlip;
    Turn& mTurn;
    int mPosition;
};

TEST(ConditionPass, TwoConditionsThatKeepBreakingEachOtherEndWithError16) {
    QslModel model;
    Switch flip;
    Turn toOne(model, flip, 1);
    Turn toTwo(model, flip, 2);
    auto* held = new FakeCondition;
    model.AddCondition(held);
    model.AddCondition(new SwitchCondition(flip, toOne, 1));
    model.AddCondition(new SwitchCondition(flip, toTwo, 2));

    EXPECT_FALSE(model.Resolve());
    EXPECT_EQ(model.GetError(), QSL_SOLUTION_INCOMPLETE);
    // Every pass turns the switch twice; the passes stop after twice the number of conditions.
    EXPECT_EQ(toOne.turns, 6);
    EXPECT_EQ(toTwo.turns, 6);
    model.Clear();
}

TEST(ConditionPass, AConditionMendedOnTheSpotEndsThePass) {
    QslModel model;
    Switch flip;
    Turn toOne(model, flip, 1);
    model.AddCondition(new FakeCondition);
    model.AddCondition(new SwitchCondition(flip, toOne, 1));

    EXPECT_TRUE(model.Resolve()) << "error " << model.GetError();
    EXPECT_EQ(flip.position, 1);
    EXPECT_EQ(toOne.turns, 1);
    model.Clear();
}

} // namespace
