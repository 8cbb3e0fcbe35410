/*
 * Drives one dimension through SetValue, with text or with a number and a relation, and checks
 * what it then reports: relation, target, enabled flag, bracket condition and written text. The
 * measured field sets what the dimension measures, so a test can meet or break a bound without any
 * geometry. A first bound is the primary, a compatible further one becomes the secondary, and
 * SwitchToEqualence picks a single target from them. Calls build on each other, so each
 * expectation depends on the values set before it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "geo/tolerance.h"
#include "model_doubles.h"
#include "qsl/QslCondition.h"

namespace {

class DimensionValueTest : public testing::Test {
protected:
    // Declared before the dimension, which is constructed from it; members are built in this order
    // and destroyed in reverse.
    QslModel model;
    MeasuredDimension dimension{model};
};

// A value string, what it reads as, and what the dimension writes back; refused texts read as
// nothing and leave the dimension as it was ("=" 7).
struct TextCase {
    const char* text;
    bool accepted;
    QSLDimensionType primary;
    double primaryValue;
    QSLDimensionType secondary;
    // Compared only when the secondary relation is not QSL_REFERENCE; the other rows leave it at
    // 0.
    double secondaryValue;
    const char* written;
};

// Uses WithParamInterface because the fixture already derives from testing::Test, which
// TestWithParam would bring in a second time.
class ValueStringTest : public DimensionValueTest, public testing::WithParamInterface<TextCase> {};

TEST_P(ValueStringTest, ReadsAndWritesBack) {
    const TextCase& c = GetParam();
    // A known start of 7 shows whether a refused text changed anything.
    ASSERT_TRUE(dimension.SetValue(7.0, QSL_EQUAL));
    std::string text = c.text;
    EXPECT_EQ(dimension.SetValue(text), c.accepted);
    EXPECT_EQ(dimension.GetPrimaryType(), c.primary);
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), c.primaryValue);
    EXPECT_EQ(dimension.GetSecondaryType(), c.secondary);
    if (c.secondary != QSL_REFERENCE) {
        EXPECT_DOUBLE_EQ(dimension.GetSecondaryValue(), c.secondaryValue);
    }
    const std::string written = dimension.GetValueString();
    EXPECT_EQ(written, c.written);

    std::string again = written;
    MeasuredDimension copy(model);
    // A reference writes an empty string, and empty text is refused, so there is nothing to read
    // back for it.
    if (c.accepted && !again.empty()) {
        EXPECT_TRUE(copy.SetValue(again)) << "what is written reads back";
        EXPECT_EQ(copy.GetValueString(), written);
    }
}

// Spaces are ignored, and of several points the last one counts, so ">1.2.3" reads as 12.3. A
// second bound that adds nothing is dropped without refusing the text: ">5&&>7" stays at 5. With
// the first half empty, "&&<=8" makes its bound the primary. In ">=10&&<=5" the first bound has
// already taken hold when the second is refused, so the result is ">=10.00" and not the earlier 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueStringTest,
    testing::Values(
        TextCase{"12.5", true, QSL_EQUAL, 12.5, QSL_REFERENCE, 0, "12.50"},
        TextCase{">=5&&<=10", true, QSL_GREATER_OR_EQUAL, 5, QSL_LESS_OR_EQUAL, 10,
                 ">=5.00&&<=10.00"},
        TextCase{"<5&&>=2", true, QSL_LESS, 5, QSL_GREATER_OR_EQUAL, 2, "<5.00&&>=2.00"},
        TextCase{"==4", true, QSL_EQUAL, 4, QSL_REFERENCE, 0, "4.00"},
        TextCase{"~3", true, QSL_EQUIVALENT, 3, QSL_REFERENCE, 0, "~3.00"},
        TextCase{" >  12.50 ", true, QSL_GREATER, 12.5, QSL_REFERENCE, 0, ">12.50"},
        TextCase{">1.2.3", true, QSL_GREATER, 12.3, QSL_REFERENCE, 0, ">12.30"},
        TextCase{">0x5", true, QSL_GREATER, 5, QSL_REFERENCE, 0, ">5.00"},
        TextCase{">5&&>7", true, QSL_GREATER, 5, QSL_REFERENCE, 0, ">5.00"},
        TextCase{"&&<=8", true, QSL_LESS_OR_EQUAL, 8, QSL_REFERENCE, 0, "<=8.00"},
        TextCase{">=-5&&<=-1", true, QSL_GREATER_OR_EQUAL, -5, QSL_LESS_OR_EQUAL, -1,
                 ">=-5.00&&<=-1.00"},
        TextCase{"-7.25", true, QSL_EQUAL, -7.25, QSL_REFERENCE, 0, "-7.25"},
        TextCase{"//", true, QSL_REFERENCE, 0, QSL_REFERENCE, 0, ""},
        TextCase{">=10&&<=5", false, QSL_GREATER_OR_EQUAL, 10, QSL_REFERENCE, 0, ">=10.00"},
        TextCase{">5x", false, QSL_EQUAL, 7, QSL_REFERENCE, 0, "7.00"},
        TextCase{"", false, QSL_EQUAL, 7, QSL_REFERENCE, 0, "7.00"},
        TextCase{"width", false, QSL_EQUAL, 7, QSL_REFERENCE, 0, "7.00"}));

TEST_F(DimensionValueTest, TextsDoNotDependOnTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text this pointer
    // refers to.
    const std::string saved = previous == nullptr ? "C" : previous;
    // The second locale is tried only if the first is not installed. A failed setlocale changes
    // nothing, so skipping here needs no restoring.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma";
    std::string text = "2.5";
    // The checks from here on are non-fatal so that the last line is reached: the locale belongs
    // to the whole process and would otherwise leak into later tests.
    EXPECT_TRUE(dimension.SetValue(text));
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), 2.5);
    EXPECT_EQ(dimension.GetValueString(), "2.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(DimensionValueTest, ANameOfAnObjectIsNotReadAsANumber) {
    QslNode* node = NewNode(model, 0, 0);
    // Taken from the model, so the test does not depend on how names are formed.
    std::string name = model.GetEntityName(model.GetHandle(node));
    ASSERT_TRUE(dimension.SetValue(3.0, QSL_EQUAL));
    EXPECT_FALSE(dimension.SetValue(name));
    EXPECT_EQ(dimension.GetValueString(), "3.00");
}

// Each relation from a reference: enabled or not, a bracket condition or none, and for bounds
// the target SwitchToEqualence takes from an unmet measure.
struct RelationCase {
    QSLDimensionType type;
    bool enabled;
    bool condition;
    // The measures that satisfy and break the relation, both against a target of 5.
    double met;
    double unmet;
    // Stays 0 and unread for relations without a condition, since the test returns before
    // switching.
    double switchedTarget;
};

class RelationTest : public DimensionValueTest, public testing::WithParamInterface<RelationCase> {};

TEST_P(RelationTest, SetsTheFlagsTheConditionAndTheTest) {
    const RelationCase& c = GetParam();
    ASSERT_TRUE(dimension.SetValue(5.0, c.type));
    EXPECT_EQ(dimension.IsEnabled(), c.enabled);
    EXPECT_EQ(dimension.GetCondition() != nullptr, c.condition);
    if (c.condition) {
        EXPECT_EQ(dimension.GetCondition()->GetOwner(), &dimension);
    }
    dimension.measured = c.met;
    EXPECT_TRUE(dimension.IsImplemented()) << c.met;
    dimension.measured = c.unmet;
    EXPECT_FALSE(dimension.IsImplemented()) << c.unmet;
    if (!c.condition)
        return;
    // The measure is still the unmet one here, and the switch chooses its target from that.
    dimension.SwitchToEqualence();
    EXPECT_TRUE(dimension.IsEnabled());
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), c.switchedTarget);
    // A second switch must not move a strict bound's target by another step.
    dimension.SwitchToEqualence();
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), c.switchedTarget) << "however often";
    EXPECT_EQ(dimension.GetPrimaryType(), c.type) << "the relation stays";
}

// The float nearest to 0.01, written out as a double; plain 0.01 would differ by more than
// EXPECT_DOUBLE_EQ allows.
const double snap = 0.009999999776482582;

// An equality is met at 0.005 from the target but not at 0.02. Strict bounds fail at exactly 5 and
// switch to a target two snaps inside, about 5.02 for greater and 4.98 for less; inclusive bounds
// hold at 5 and switch to 5 itself.
INSTANTIATE_TEST_SUITE_P(
    Relations, RelationTest,
    testing::Values(RelationCase{QSL_EQUAL, true, false, 5.005, 5.02, 0},
                    RelationCase{QSL_EQUIVALENT, true, false, 4.995, 4.98, 0},
                    RelationCase{QSL_GREATER, false, true, 5.02, 5.0, 5 + 2 * snap},
                    RelationCase{QSL_GREATER_OR_EQUAL, false, true, 5.0, 4.98, 5},
                    RelationCase{QSL_LESS, false, true, 4.98, 5.0, 5 - 2 * snap},
                    RelationCase{QSL_LESS_OR_EQUAL, false, true, 5.0, 5.02, 5}));

TEST_F(DimensionValueTest, ReferencesAndConditionEqualitiesAreNeverImplemented) {
    // Equal to the target set next, so the unmet answer comes from the relation and not from a
    // difference in value.
    dimension.measured = 4;
    ASSERT_TRUE(dimension.SetValue(4.0, QSL_EQUAL_BY_CONDITION));
    EXPECT_FALSE(dimension.IsEnabled());
    ASSERT_NE(dimension.GetCondition(), nullptr);
    EXPECT_FALSE(dimension.IsImplemented());
    dimension.SwitchToEqualence();
    EXPECT_TRUE(dimension.IsEnabled());
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), 4);

    // Undoes the enabling by the switch above; the 9 is not reported, as the measure of 4 takes
    // its place.
    ASSERT_TRUE(dimension.SetValue(9.0, QSL_REFERENCE));
    EXPECT_FALSE(dimension.IsEnabled());
    EXPECT_FALSE(dimension.IsImplemented());
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), 4) << "a reference reports the measure";
    EXPECT_EQ(dimension.GetValueString(), "");
}

TEST_F(DimensionValueTest, ABracketSwitchesToItsMiddleWhenTheSecondBoundFails) {
    ASSERT_TRUE(dimension.SetValue(5.0, QSL_GREATER));
    ASSERT_TRUE(dimension.SetValue(9.0, QSL_LESS));
    dimension.measured = 7;
    EXPECT_TRUE(dimension.IsConditionImplemented());
    dimension.measured = 10;
    EXPECT_FALSE(dimension.IsConditionImplemented()) << "only the second bound fails";
    // The target is (5 + 9) / 2 = 7, which cannot be mistaken for the current measure of 10.
    dimension.SwitchToEqualence();
    EXPECT_DOUBLE_EQ(dimension.GetValue(nullptr), 7);

    MeasuredDimension both(model);
    ASSERT_TRUE(both.SetValue(5.0, QSL_GREATER));
    // A bound in the same direction is accepted as the second when it is looser than the first;
    // the switch then gives (5 + 4) / 2 = 4.5.
    ASSERT_TRUE(both.SetValue(4.0, QSL_GREATER_OR_EQUAL)) << "a lower second bound below";
    both.measured = 3;
    both.SwitchToEqualence();
    EXPECT_DOUBLE_EQ(both.GetValue(nullptr), 4.5) << "both bounds fail";
}

TEST_F(DimensionValueTest, AnInconsistentSecondBoundIsRefusedAndLeavesTheFirst) {
    ASSERT_TRUE(dimension.SetValue(5.0, QSL_GREATER));
    // Nothing lies above 5 and below 3. The next call is refused too, because a second bound of at
    // least 7 would be tighter than the first.
    EXPECT_FALSE(dimension.SetValue(3.0, QSL_LESS));
    EXPECT_FALSE(dimension.SetValue(7.0, QSL_GREATER_OR_EQUAL));
    EXPECT_EQ(dimension.GetValueString(), ">5.00");
    ASSERT_TRUE(dimension.SetValue(20.0, QSL_LESS_OR_EQUAL));

    // Repeating the primary's own relation replaces the primary, provided it still fits the second
    // bound: 25 is beyond 20, while 8 takes the place of 5.
    EXPECT_FALSE(dimension.SetValue(25.0, QSL_GREATER)) << "a lower primary above the second";
    EXPECT_TRUE(dimension.SetValue(8.0, QSL_GREATER));
    EXPECT_EQ(dimension.GetValueString(), ">8.00&&<=20.00");

    // The mirrored case, with the upper bound as primary and the lower one as second.
    MeasuredDimension upper(model);
    ASSERT_TRUE(upper.SetValue(10.0, QSL_LESS));
    ASSERT_TRUE(upper.SetValue(2.0, QSL_GREATER));
    EXPECT_FALSE(upper.SetValue(1.0, QSL_LESS)) << "an upper primary below the second";
    EXPECT_EQ(upper.GetValueString(), "<10.00&&>2.00");
}

TEST_F(DimensionValueTest, AnEqualityDropsTheBracketCondition) {
    ASSERT_TRUE(dimension.SetValue(5.0, QSL_GREATER));
    QslCondition* bracket = dimension.GetCondition();
    ASSERT_NE(bracket, nullptr);
    EXPECT_TRUE(model.RemoveCondition(bracket)) << "the model lists the condition";
    // Put back because the removal above served only to prove the condition was listed; the
    // equality must start from the usual state.
    model.AddCondition(bracket);
    ASSERT_TRUE(dimension.SetValue(6.0, QSL_EQUAL));
    EXPECT_EQ(dimension.GetCondition(), nullptr);
    EXPECT_TRUE(dimension.IsEnabled());
    EXPECT_EQ(dimension.GetSecondaryType(), QSL_REFERENCE);
}

} // namespace
