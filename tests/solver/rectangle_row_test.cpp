#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"

namespace {

constexpr double kSpacing = 40;

// A row of askew rectangles of width 10 and height 7, each with its lower-left corner fixed:
// long enough that the passes over the nodes, trackers and dimensions look far ahead of where
// they are, and that the last objects of each list lie past every look-ahead distance.
class RectangleRowTest : public QslApiTest {
protected:
    struct Corners {
        unsigned long a, b, c, d;
    };

    void Build(int count) {
        for (int i = 0; i < count; ++i) {
            const double x = kSpacing * i;
            Corners r{Node(x, 0), Node(x + 11, 1.5), Node(x + 9.5, 8.7), Node(x + 1.2, 6.9)};
            Set(Length(Side(r.a, r.b, QSL_HORIZONTAL)), 10);
            Set(Length(Side(r.b, r.c, QSL_VERTICAL)), 7);
            Side(r.c, r.d, QSL_HORIZONTAL);
            Side(r.d, r.a, QSL_VERTICAL);
            Fix(r.a);
            row.push_back(r);
        }
    }

    unsigned long Side(unsigned long from, unsigned long to, QSLEntityType direction) {
        const unsigned long segment = qslAddSegment(model, from, to);
        qslAddConstraint(model, segment, 0, 0, direction, 0);
        return segment;
    }

    void ExpectCorner(unsigned long node, double x, double y, std::size_t rectangle) {
        const Point p = At(node);
        EXPECT_NEAR(p.x, x, 1e-9) << "rectangle " << rectangle;
        EXPECT_NEAR(p.y, y, 1e-9) << "rectangle " << rectangle;
    }

    void ExpectEveryRectangleOnItsValues() {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const double x = kSpacing * static_cast<double>(i);
            ExpectCorner(row[i].a, x, 0, i);
            ExpectCorner(row[i].b, x + 10, 0, i);
            ExpectCorner(row[i].c, x + 10, 7, i);
            ExpectCorner(row[i].d, x, 7, i);
        }
    }

    std::vector<Corners> row;
};

class RectangleRowLengthTest : public RectangleRowTest, public testing::WithParamInterface<int> {};

// Every rectangle lands on its values, the last ones too, and a drag step on the last rectangle
// keeps the others where they are.
TEST_P(RectangleRowLengthTest, EveryRectangleLandsOnItsValues) {
    Build(GetParam());
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    ExpectEveryRectangleOnItsValues();

    const Corners& last = row.back();
    const double x = kSpacing * static_cast<double>(row.size() - 1);
    qslSetDrag(model, true);
    qslSetNodePosition(model, last.c, x + 10.5, 7.5);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    qslSetDrag(model, false);
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        const double left = kSpacing * static_cast<double>(i);
        ExpectCorner(row[i].c, left + 10, 7, i);
    }
    ExpectCorner(last.a, x, 0, row.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, RectangleRowLengthTest, testing::Values(1, 9, 40, 70));

// Counts the solutions the search pushes.
class RowPushCounter : public QslSearchObserver {
public:
    void Pushed(const QslDimSolution&) override { ++pushes; }
    void Popped(const QslDimSolution&) override {}
    void Applied(const QslDimSolution&, bool) override {}
    int pushes = 0;
};

struct EndDistance {
    std::string name;
    double extra; // added to the distance the two fixed corners are apart
    bool resolves;
};

void PrintTo(const EndDistance& end, std::ostream* out) {
    *out << end.name;
}

class RectangleRowEndTest : public RectangleRowTest,
                            public testing::WithParamInterface<EndDistance> {};

// A distance between the fixed corners of the first and the last rectangle, listed last, cannot
// be met by moving anything: the solved row takes it when it holds and refuses it when it does
// not, either way at once, without a search, and leaves every rectangle where it was.
TEST_P(RectangleRowEndTest, ADistanceBetweenTheFixedEndsIsWeighed) {
    const EndDistance& end = GetParam();
    Build(40);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    const unsigned long span = qslAddDistance(model, row.front().a, row.back().a, QSL_DISTANCE, 0);
    Set(span, kSpacing * static_cast<double>(row.size() - 1) + end.extra);
    RowPushCounter counter;
    Inside().SetSearchObserver(&counter);
    EXPECT_EQ(qslResolve(model), end.resolves);
    Inside().SetSearchObserver(nullptr);
    EXPECT_EQ(counter.pushes, 0);
    EXPECT_EQ(qslGetLastError(model), end.resolves ? QSL_NO_ERROR : QSL_NO_SOLUTION);
    ExpectEveryRectangleOnItsValues();
}

INSTANTIATE_TEST_SUITE_P(Ends, RectangleRowEndTest,
                         testing::Values(EndDistance{"Holds", 0, true},
                                         EndDistance{"TooLong", 1, false},
                                         EndDistance{"TooShort", -1, false}),
                         [](const testing::TestParamInfo<EndDistance>& info) {
                             return info.param.name;
                         });

} // namespace
