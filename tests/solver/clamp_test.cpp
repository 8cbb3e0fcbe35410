// A clamp keeps its kind and its direction-only flag beside the pointer in one word: each of the
// four combinations gives back the pointer of its kind untouched, null for the other kind, and
// its own flag.
#include <gtest/gtest.h>

#include "model_doubles.h"
#include "qsl/QslClamp.h"

namespace {

TEST(ClampTest, KindFlagAndPointerComeBackApart) {
    QslModel model;
    QslNode* node = NewNode(model, 1, 2);
    FakeDimension dimension(model, QSL_PARALLEL, nullptr, nullptr);
    static_assert(sizeof(QslClamp) == sizeof(void*));
    for (const bool directionOnly : {false, true}) {
        const QslClamp byNode(node, directionOnly);
        EXPECT_EQ(byNode.Node(), node) << directionOnly;
        EXPECT_EQ(byNode.Dimension(), nullptr) << directionOnly;
        EXPECT_EQ(byNode.DirectionOnly(), directionOnly);
        const QslClamp byDimension(&dimension, directionOnly);
        EXPECT_EQ(byDimension.Dimension(), &dimension) << directionOnly;
        EXPECT_EQ(byDimension.Node(), nullptr) << directionOnly;
        EXPECT_EQ(byDimension.DirectionOnly(), directionOnly);
    }
}

} // namespace
