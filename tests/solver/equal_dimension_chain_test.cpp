/*
 * Checks how dimensions set equal to one another form a chain, and how that chain supplies values
 * for its members to try. SetValue with another dimension joins, merges or moves members, and the
 * model finds the chain from a member. The first two tests then go through
 * CreateImplementationDim, UpdateImplementationDim and RemoveImplementationDim in that order, with
 * and without an enabled member that drives the rest. The others follow the membership, condition
 * and equal dimension of members as chains split, as members are destroyed and as members take
 * values of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model_doubles.h"
#include "qsl/QslEqualDimCondition.h"

namespace {

// Chains of dimensions whose measured values the test sets. Members are created in the order of
// the vector, which is the order of their chain.
class EqualChainTest : public testing::Test {
protected:
    // The returned pointer survives later calls, since growing the vector moves the owning
    // pointers and not the dimensions. It ends with Destroy or with clearing the vector.
    MeasuredDimension* Add(double measured) {
        dimensions.push_back(std::make_unique<MeasuredDimension>(model, measured));
        return dimensions.back().get();
    }
    QslEqualDimCondition* ChainOf(QslDimension* d) { return model.GetEqualDimensionChain(d); }
    std::vector<QslDimension*> Members(QslDimension* d) {
        QslEqualDimCondition* chain = ChainOf(d);
        // A dimension in no chain gives an empty list, so a comparison fails instead of reading
        // through null.
        if (chain == nullptr)
            return {};
        return {chain->GetDimensions().begin(), chain->GetDimensions().end()};
    }
    void Destroy(QslDimension* d) {
        std::erase_if(dimensions, [d](const auto& owned) { return owned.get() == d; });
    }

    // Declared before the dimensions and therefore destroyed after them: each dimension is
    // constructed with this model and must go while it still exists.
    QslModel model;
    std::vector<std::unique_ptr<MeasuredDimension>> dimensions;
};

TEST_F(EqualChainTest, WithoutADriverTheMeanThenEachRecordedValue) {
    MeasuredDimension* a = Add(10);
    MeasuredDimension* b = Add(11);
    MeasuredDimension* c = Add(12);
    ASSERT_TRUE(b->SetValue(a));
    ASSERT_TRUE(c->SetValue(b));
    QslEqualDimCondition* chain = ChainOf(a);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Members(a), (std::vector<QslDimension*>{a, b, c}));
    // The measured values 10, 11 and 12 differ. Once all three measure 4, further down, the same
    // condition counts as implemented.
    EXPECT_FALSE(chain->IsConditionImplemented());

    bool more = false;
    // With no member enabled, the first one is returned and all three get the mean, (10 + 11 + 12)
    // / 3 = 11.
    EXPECT_EQ(chain->CreateImplementationDim(&more), a);
    EXPECT_TRUE(more);
    for (QslDimension* d : {a, b, c}) {
        EXPECT_DOUBLE_EQ(d->GetValue(nullptr), 11);
        EXPECT_EQ(d->GetPrimaryType(), QSL_EQUIVALENT);
        EXPECT_TRUE(d->IsEnabled());
    }
    // Each update puts the next member's measured value on the chain, in chain order. Reading it
    // through c shows that the value reaches a member other than the one returned.
    for (double expected : {10.0, 11.0, 12.0}) {
        EXPECT_EQ(chain->UpdateImplementationDim(), a);
        EXPECT_DOUBLE_EQ(c->GetValue(nullptr), expected);
    }
    EXPECT_EQ(chain->UpdateImplementationDim(), nullptr) << "every value was tried";

    chain->RemoveImplementationDim();
    EXPECT_FALSE(a->IsEnabled() || b->IsEnabled() || c->IsEnabled());
    a->measured = b->measured = c->measured = 4;
    EXPECT_TRUE(chain->IsConditionImplemented());
}

TEST_F(EqualChainTest, OneEnabledMemberDrivesTheOthersTwoDriveNothing) {
    MeasuredDimension* a = Add(7);
    MeasuredDimension* b = Add(3);
    // Enabling a before b joins makes it the driver, so b takes 7 and not the mean of 7 and 3,
    // which is 5.
    a->SetValue(7, QSL_EQUAL);
    b->SetValue(a);
    QslEqualDimCondition* chain = ChainOf(a);
    // Starts as true so that the false expected below must come from the call.
    bool more = true;
    EXPECT_EQ(chain->CreateImplementationDim(&more), a);
    EXPECT_FALSE(more) << "a chain of two";
    EXPECT_DOUBLE_EQ(b->GetValue(nullptr), 7);
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(chain->UpdateImplementationDim(), nullptr) << "a driven chain has nothing to try";
    chain->RemoveImplementationDim();
    EXPECT_TRUE(a->IsEnabled()) << "the driver stays on";
    EXPECT_FALSE(b->IsEnabled());

    MeasuredDimension* c = Add(5);
    c->SetValue(b);
    // The chain pointer from before c joined is used again: joining extends the same chain object.
    EXPECT_EQ(chain->CreateImplementationDim(&more), a);
    EXPECT_TRUE(more) << "a chain of three";
    chain->RemoveImplementationDim();

    c->SetValue(5, QSL_EQUAL);
    EXPECT_EQ(ChainOf(c), nullptr) << "another relation takes the member out first";
    c->SetValue(b);
    // Now a and b are both enabled, so no single member can drive the chain.
    b->SetEnabled(true);
    EXPECT_EQ(chain->CreateImplementationDim(&more), nullptr) << "two enabled members";
}

TEST_F(EqualChainTest, ChainsJoinMergeAndSplit) {
    MeasuredDimension* a = Add(1);
    MeasuredDimension* b = Add(2);
    MeasuredDimension* c = Add(3);
    MeasuredDimension* d = Add(4);
    MeasuredDimension* e = Add(5);
    b->SetValue(a);
    c->SetValue(b);
    e->SetValue(d);
    ASSERT_NE(ChainOf(a), ChainOf(d));
    // Whole chains merge here, and the members of a's chain come first although d is the dimension
    // named as the target.
    a->SetValue(d);
    EXPECT_EQ(Members(a), (std::vector<QslDimension*>{a, b, c, d, e}));
    EXPECT_EQ(e->GetCondition(), ChainOf(a)) << "a merged member refers to the chain it is in";

    // b leaves as a reference; c, made equal to b, goes with it into a chain of their own.
    b->SetValue(0, QSL_REFERENCE);
    EXPECT_EQ(Members(b), (std::vector<QslDimension*>{b, c}));
    EXPECT_EQ(c->GetEqualDim(), b);
    EXPECT_EQ(b->GetPrimaryType(), QSL_REFERENCE);
    // The equal dimension of both a and e is d, so b's departure takes neither of them along.
    EXPECT_EQ(Members(a), (std::vector<QslDimension*>{a, d, e}));

    // A member made equal to a dimension of another chain moves there alone.
    e->SetValue(c);
    EXPECT_EQ(Members(b), (std::vector<QslDimension*>{b, c, e}));
    EXPECT_EQ(Members(a), (std::vector<QslDimension*>{a, d}));
}

TEST_F(EqualChainTest, DestroyedMembersLeaveAndTheRestArePointedElsewhere) {
    MeasuredDimension* a = Add(1);
    MeasuredDimension* b = Add(2);
    MeasuredDimension* c = Add(3);
    b->SetValue(a);
    c->SetValue(a);
    Destroy(a);
    EXPECT_EQ(Members(b), (std::vector<QslDimension*>{b, c})) << "equal to no other, yet it left";
    // The destroyed a had no equal dimension to hand on, so the two survivors are pointed at each
    // other.
    EXPECT_EQ(b->GetEqualDim(), c);
    EXPECT_EQ(c->GetEqualDim(), b);

    Destroy(b);
    EXPECT_EQ(ChainOf(c), nullptr) << "a chain below two members dissolves";
    EXPECT_EQ(c->GetEqualDim(), nullptr);
    EXPECT_EQ(c->GetCondition(), nullptr);
    EXPECT_EQ(c->GetPrimaryType(), QSL_REFERENCE);

    MeasuredDimension* d = Add(4);
    MeasuredDimension* e = Add(5);
    MeasuredDimension* f = Add(6);
    e->SetValue(d);
    f->SetValue(e);
    // Removes the middle of d, e, f, where e does have an equal dimension that f can take over.
    Destroy(e);
    EXPECT_EQ(f->GetEqualDim(), d) << "to the destroyed member's own equal dimension";
    EXPECT_EQ(Members(d), (std::vector<QslDimension*>{d, f}));
    // Destroys c, d and f while the model is alive, the last two still sharing a chain.
    dimensions.clear();
}

TEST_F(EqualChainTest, ValuesByTildeAndBrackets) {
    MeasuredDimension* a = Add(1);
    a->SetValue(5, QSL_GREATER);
    ASSERT_NE(a->GetCondition(), nullptr);
    a->SetValue(6, QSL_EQUIVALENT);
    EXPECT_EQ(a->GetCondition(), nullptr) << "\"~\" by value drops the bracket condition";
    EXPECT_TRUE(a->IsEnabled());

    MeasuredDimension* b = Add(1);
    b->SetValue(a);
    // Kept for comparing addresses only. After b leaves, a is alone and has no chain, so nothing
    // may be read through this pointer then.
    QslCondition* chain = b->GetCondition();
    b->SetValue(9, QSL_EQUIVALENT);
    EXPECT_EQ(b->GetCondition(), chain) << "the chain's own value keeps the member in it";
    b->SetValue(3, QSL_LESS);
    EXPECT_EQ(ChainOf(a), nullptr);
    EXPECT_NE(b->GetCondition(), nullptr);
    EXPECT_NE(b->GetCondition(), chain);
}

} // namespace
