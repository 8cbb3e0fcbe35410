/*
 * Runs NormalizeWeightsIfOutOfRange over flat arrays and over arrays of rows, and checks both the
 * status and what is left in the memory passed in. The function works in place: 1000 comes with
 * weights between 0.01 and 10, 1001 with the weights as they were, and 1005 with an error report
 * filed. The reports are shared state, so the tests also look at how many there are.
 */
#include "cv_test.h"

#include "CvNurbsWeights.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using NurbsWeightsTest = CvTest;

TEST_F(NurbsWeightsTest, CurveWeightsAreBroughtIntoRangeOrRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> weights;
        long status;
        std::vector<double> expected;
    };
    // One factor scales the whole array: 0.001 is lifted to 0.01, so 0.5 becomes 5, while 20 is
    // cut to 10, so 1 becomes 0.5. The limits lie a factor of 1000 apart, so 0.001 with 1 still
    // fits but 0.001 with 2 does not.
    const Case cases[] = {
        {"small weight", {0.001, 0.5}, 1000, {0.01, 5}},
        {"large weight", {1, 20}, 1000, {0.5, 10}},
        {"in range", {0.5, 2}, 1000, {0.5, 2}},
        {"on both limits", {0.01, 10}, 1000, {0.01, 10}},
        {"ratio of 1000", {0.001, 1}, 1000, {0.01, 10}},
        {"one weight", {100}, 1000, {10}},
        {"rounding", {0.007, 0.07}, 1000, {0.01, 0.1}},
        {"ratio above 1000", {0.001, 2}, 1001, {0.001, 2}},
        {"zero weight", {0, 1}, 1001, {0, 1}},
        {"weights of both signs", {-1, 1}, 1001, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> weights = c.weights;
        EXPECT_EQ(NormalizeWeightsIfOutOfRange(weights.data(), unsigned(weights.size())), c.status);
        for (std::size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-15 * std::abs(c.expected[i])) << i;
    }
    // The weight that sets the scale lands on the limit exactly.
    std::vector<double> weights = {0.5, 0.007};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(weights.data(), 2), 1000);
    EXPECT_EQ(weights[1], 0.01);

    // NaN never equals itself, so only the weight beside it is compared.
    weights = {1, nan};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(weights.data(), 2), 1001);
    EXPECT_EQ(weights[0], 1);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(NurbsWeightsTest, NoWeightsIsABrokenPrecondition) {
    double weight = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(&weight, 0), 1005);
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(static_cast<double*>(nullptr), 3), 1005);
    double* rows[] = {&weight};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(rows, 1, 0), 1005);
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(rows, 0, 1), 1005);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(nmtlib::ErrorReports().size(), 4u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvNurbsWeights");
}

TEST_F(NurbsWeightsTest, SurfaceWeightsAreScaledAsOne) {
    double first[] = {0.007, 0.5, 1};
    double second[] = {0.1, 2, 0.2};
    // The smallest weight of both rows, 0.007, sets the factor 1 / 0.7, which must reach the
    // second row too.
    double* rows[] = {first, second};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(rows, 2, 3), 1000);
    EXPECT_EQ(first[0], 0.01);
    EXPECT_NEAR(second[1], 2 / 0.7, 1e-14);
    EXPECT_NEAR(first[2], 1 / 0.7, 1e-14);

    double low[] = {0.0001, 1};
    double high[] = {1, 1};
    double* wide[] = {low, high};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(wide, 2, 2), 1001);
    EXPECT_EQ(low[0], 0.0001);

    // The factor 0.25 is exact in binary, which allows exact comparison.
    double big[] = {40, 4};
    double* one[] = {big};
    EXPECT_EQ(NormalizeWeightsIfOutOfRange(one, 1, 2), 1000);
    EXPECT_EQ(big[0], 10);
    EXPECT_EQ(big[1], 1);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

} // namespace
