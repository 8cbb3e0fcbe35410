// A tracker answers as a line or as a circle by its own kind only.
#include <gtest/gtest.h>

#include "QslLocus.h"
#include "model_doubles.h"
#include "qsl/QslCircle.h"
#include "qsl/QslSegment.h"

namespace {

TEST(LocusKindTest, EachTrackerAnswersForItsOwnKindAndNoneForNothing) {
    QslModel model;
    auto* segment = new QslSegment;
    // Creation yields 0 on refusal, so the assertion ends the test before a tracker is fetched
    // from a segment that was never built.
    ASSERT_NE(segment->Create(&model, NewNode(model, 0, 0), NewNode(model, 10, 5), nullptr), 0u);
    auto* round = new QslCircle;
    ASSERT_NE(round->Create(&model, NewNode(model, 20, 0), NewNode(model, 23, 4)), 0u);
    // The downcasts are unchecked: they rely on a segment carrying a linear tracker and a circle a
    // circular one.
    auto* through = static_cast<QslLinTracker*>(segment->GetTracker());
    auto* ring = static_cast<QslCirTracker*>(round->GetTracker());

    struct Case {
        QslTracker* tracker;
        QslLinTracker* linear;
        QslCirTracker* circular;
        line* asLine;
        circle* asCircle;
    };
    // Each row pairs a tracker with the four answers expected of it; the null row expects null
    // from all four.
    const Case cases[] = {
        {through, through, nullptr, &through->GetLine(), nullptr},
        {ring, nullptr, ring, nullptr, &ring->GetCircle()},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracker == nullptr ? "none" : c.tracker == ring ? "circular" : "linear");
        EXPECT_EQ(QslLinearOf(c.tracker), c.linear);
        EXPECT_EQ(QslCircularOf(c.tracker), c.circular);
        // Addresses are compared, so the answer must be the tracker's own line, and an equal copy
        // would fail.
        EXPECT_EQ(QslLineOf(c.tracker), c.asLine);
        EXPECT_EQ(QslCircleOf(c.tracker), c.asCircle);
    }
}

} // namespace
