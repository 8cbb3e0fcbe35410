/*
 * Runs polygon operations twice on the same generated outlines, once with the index threshold out
 * of reach and once at zero, and compares the two results bit by bit. Pairs supplies the operands
 * and Operations the calls; Flatten and FromPolygon bring list results and changed polygons into
 * one comparable Outcome. The threshold and the error code are global state reached through
 * IndexMinimum and GeoError. Both must therefore be set before an operation runs, and the error
 * must be read before another operation starts.
 */
#include "edge_index.h"
#include "generators/polygon_outlines.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/polygon.h"
#include "kernel_fixture.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The polygon operations give the same outlines, in the same vertex order and from the same
// start, and the same error codes, whether they scan every edge and every piece or find them
// through the indexes.

namespace {

using outlines::Outline;

struct Operands {
    // Names the pair in a failure message, next to the name of the operation.
    std::string kind;
    Outline a;
    Outline b;
};

// Every kind of pair at a size that the default threshold would scan, with the second operand
// moved so that the two overlap in many places.
std::vector<Operands> Pairs() {
    std::vector<Operands> pairs;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        // A fixed seed makes the outlines the same in every run, so a failure can be repeated.
        outlines::Random random(seed);
        // Gives 100, 140 and 180 for the three seeds, while dx grows through 0.15, 0.30 and 0.45.
        int n = 60 + 40 * static_cast<int>(seed);
        double dx = 0.15 * static_cast<double>(seed);
        // Both outlines draw from the same generator. Inside braces the arguments are evaluated
        // from left to right, so the first outline takes its numbers first whatever the compiler.
        pairs.push_back({"convex", outlines::Convex(n, 0, 0, 10, random),
                         outlines::Convex(n + 7, 3, 2, 9, random)});
        pairs.push_back(
            {"concave", outlines::Star(n, 0, 0, 10), outlines::Star(n + 2, 1.5 + dx, 1, 10)});
        pairs.push_back({"holes", outlines::Ring(n, 0, 0, 10), outlines::Ring(n, 4 + dx, 1, 8)});
        // The count is a whole-number division, giving 25, 35 and 45 squares.
        pairs.push_back({"self-touching", outlines::TouchingSquares(n / 4, 0, 0, 1),
                         outlines::TouchingSquares(n / 4, 0.5, -0.5, 1)});
        pairs.push_back({"spikes", outlines::Spikes(n, 0, 0, 10, random),
                         outlines::Spikes(n, 1.5 + dx, 1, 10, random)});
        pairs.push_back({"collinear", outlines::Skyline(n / 3, 0, 0, 6, random),
                         outlines::Skyline(n / 3, 3, 1, 6, random)});
        // Both outlines share centre and radius, which makes vertices coincide; the next pair
        // moves one star against its equal.
        pairs.push_back(
            {"shared vertices", outlines::Star(2 * n, 0, 0, 10), outlines::Regular(n, 0, 0, 10)});
        pairs.push_back({"shared vertices moved", outlines::Star(2 * n, 0, 0, 10),
                         outlines::Star(2 * n, 2.5, 0, 10)});
    }
    return pairs;
}

// Takes the outline by value, so that load receives the data of a local copy and the operands stay
// fit for the next operation. The vertex count must fit in a short.
polygon Load(Outline o) {
    polygon p;
    p.load(o.data(), static_cast<short>(outlines::Vertices(o)));
    return p;
}

// A result as cell kinds, the bits of every point and the error code.
struct Outcome {
    char error = 0;
    std::vector<int> types;
    std::vector<double> values;

    // Compares bits, not values: 0.0 and -0.0 count as different, which a comparison with == would
    // miss. The sizes are compared first so that memcmp stays within both arrays, and the empty
    // case is split off because data() may then be null.
    bool operator==(const Outcome& o) const {
        return error == o.error && types == o.types && values.size() == o.values.size() &&
               (values.empty() ||
                std::memcmp(values.data(), o.values.data(), values.size() * sizeof(double)) == 0);
    }
};

void Append(Outcome& out, const G_POINT* v, int n) {
    for (int i = 0; i < n; ++i) {
        out.values.push_back(v[i].x);
        out.values.push_back(v[i].y);
    }
}

Outcome Flatten(const geolist_ref& r) {
    Outcome out;
    // Taken first, before the list is walked, so that it is the code the operation left.
    out.error = GeoError();
    for (short i = 0; i < r.count(); ++i) {
        const list_item& cell = *r[i].cell;
        out.types.push_back(cell.type);
        // Cell types are stored negated. A segment has two points in its pool and a point one; a
        // polygon keeps its vertex count in pool[0].x and its vertices from pool[1] on. A cell of
        // another type adds its type but no points.
        if (cell.type == -GEO_SEGMENT)
            Append(out, cell.data.pool, 2);
        else if (cell.type == -GEO_POINT)
            Append(out, cell.data.pool, 1);
        else if (cell.type == -GEO_POLYGON)
            Append(out, cell.data.pool + 1, static_cast<int>(cell.data.pool[0].x));
    }
    return out;
}

// Used for operations that change a polygon in place. The answer goes into types as a single
// entry, so the comparison covers it as well as the vertices.
Outcome FromPolygon(char answer, polygon& p) {
    Outcome out;
    out.error = GeoError();
    out.types.push_back(answer);
    Append(out, p.body->poly.vertices, p.count());
    return out;
}

using Operation = std::function<Outcome(const Operands&)>;

// Each operation on fresh polygons, so that one that changes its operand changes no other.
const std::vector<std::pair<std::string, Operation>>& Operations() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, Operation>> operations = {
        {"common part",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a && b);
         }},
        {"union",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a || b);
         }},
        {"difference",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a - b);
         }},
        {"reverse difference",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(b - a);
         }},
        {"inside",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a << b);
         }},
        {"outside",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a >> b);
         }},
        {"crossings",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             return Flatten(a % b);
         }},
        {"unite",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             // The call changes a itself, so the answer is stored first and the polygon is read
             // afterwards. The flag 1 unites; the next entry passes 0 to cut b away.
             char answer = a.modify(&b, 1);
             return FromPolygon(answer, a);
         }},
        {"cut away",
         [](const Operands& o) {
             polygon a = Load(o.a), b = Load(o.b);
             char answer = a.modify(&b, 0);
             return FromPolygon(answer, a);
         }},
        {"offset",
         [](const Operands& o) {
             polygon a = Load(o.a);
             a.offset(0.25);
             // This operation uses no answer and no second operand; the constant 0 fills the place
             // of the answer.
             return FromPolygon(0, a);
         }},
    };
    return operations;
}

class IndexedPolygonSets : public KernelTest {
protected:
    void TearDown() override {
        // The threshold is global, so without this later tests would run with the last value set
        // here.
        IndexMinimum() = saved_;
        KernelTest::TearDown();
    }

    Outcome Run(const Operation& op, const Operands& operands, int minimum) {
        IndexMinimum() = minimum;
        // Clears what an earlier operation may have left, so the code in the outcome belongs to
        // this run.
        GeoError() = 0;
        return op(operands);
    }

    // Initialised while the fixture is constructed, before the test body can change the threshold.
    int saved_ = IndexMinimum();
};

TEST_F(IndexedPolygonSets, GiveTheResultsOfTheScanOnEveryKindOfInput) {
    int outlines_seen = 0;
    for (const Operands& operands : Pairs()) {
        for (const auto& [name, op] : Operations()) {
            Outcome scanned = Run(op, operands, INT_MAX);
            Outcome indexed = Run(op, operands, 0);
            EXPECT_TRUE(scanned == indexed) << name << " of " << operands.kind;
            // Counts entries of the scanned run. The three operations that go through FromPolygon
            // add one each whatever happens, 72 over the 24 pairs, so passing 500 needs real cells
            // from the list operations.
            outlines_seen += static_cast<int>(scanned.types.size());
        }
    }
    // The inputs overlap: the comparison covers real outlines, not empty results.
    EXPECT_GT(outlines_seen, 500);
}

} // namespace
