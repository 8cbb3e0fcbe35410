#include "exchange_files.h"
#include "iges_builder.h"

#include <array>
#include <cmath>

namespace sx::bench {
namespace {

constexpr int kDependent = IgesBuilder::kDependent;
// The solid: x in [0, kLength], y in [-kHalfWidth, kHalfWidth], from z = 0 up to the cylinder of
// radius kRadius about the x axis.
constexpr double kLength = 100.0;
constexpr double kHalfWidth = 25.0;
constexpr double kRadius = 50.0;

using Vec = std::array<double, 3>;

// A plane as a bilinear B-spline surface (128) from origin along u and v; its normal u x v.
unsigned AddPlane(IgesBuilder& builder, const Vec& origin, const Vec& u, const Vec& v) {
    std::vector<IgesValue> p = {1,   1,   1,   1,   0,   0,   1,   0,   0,   0.0, 0.0,
                                1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 3; ++c)
                p.emplace_back(origin[c] + i * u[c] + j * v[c]);
    p.insert(p.end(), {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(128, 0, p, kDependent);
}

// The arc of the cylinder's section at x from (x, -w, h) over the top to (x, w, h), one rational
// quadratic piece.
unsigned AddArc(IgesBuilder& builder, double x, double height) {
    const double weight = height / kRadius;
    std::vector<IgesValue> p = {2,   2,          1,           0,      0,   0,   0.0,
                                0.0, 0.0,        1.0,         1.0,    1.0, 1.0, weight,
                                1.0, x,          -kHalfWidth, height, x,   0.0, kRadius / weight,
                                x,   kHalfWidth, height,      0.0,    1.0, 1.0, 0.0,
                                0.0};
    return builder.Add(126, 0, p, kDependent);
}

void AddSolid(IgesBuilder& builder) {
    const double h = std::sqrt(kRadius * kRadius - kHalfWidth * kHalfWidth);
    const double w = kHalfWidth;
    const double l = kLength;
    const Vec corners[8] = {{0, -w, 0}, {l, -w, 0}, {l, w, 0}, {0, w, 0},
                            {0, -w, h}, {l, -w, h}, {l, w, h}, {0, w, h}};
    std::vector<IgesValue> vertexList = {8};
    for (const Vec& at : corners)
        vertexList.insert(vertexList.end(), at.begin(), at.end());
    const int vertices = static_cast<int>(builder.Add(502, 1, vertexList, kDependent));

    // Edges by their end corners (counted from 1); the last two are the arcs.
    const int ends[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 6},
                             {3, 7}, {4, 8}, {5, 6}, {8, 7}, {5, 8}, {6, 7}};
    std::vector<IgesValue> edgeList = {12};
    for (int e = 0; e < 12; ++e) {
        const Vec& a = corners[ends[e][0] - 1];
        const Vec& b = corners[ends[e][1] - 1];
        const unsigned curve =
            e >= 10 ? AddArc(builder, a[0], h)
                    : builder.Add(110, 0, {a[0], a[1], a[2], b[0], b[1], b[2]}, kDependent);
        edgeList.insert(edgeList.end(),
                        {static_cast<int>(curve), vertices, ends[e][0], vertices, ends[e][1]});
    }
    const int edges = static_cast<int>(builder.Add(504, 1, edgeList, kDependent));

    const int location = static_cast<int>(builder.Add(116, 0, {0.0, 0.0, 0.0, 0}, kDependent));
    const int axis = static_cast<int>(builder.Add(123, 0, {1.0, 0.0, 0.0}, kDependent));
    // Each face's surface, its normal pointing out of the solid, and its loop counterclockwise
    // seen from outside: edge numbers from 1, negative where the loop runs the edge backwards.
    struct Face {
        int surface;
        int loop[4];
    };
    const Face faces[6] = {
        {static_cast<int>(AddPlane(builder, {0, -w, 0}, {0, 2 * w, 0}, {l, 0, 0})),
         {-4, -3, -2, -1}},
        {static_cast<int>(AddPlane(builder, {0, -w, 0}, {l, 0, 0}, {0, 0, h})), {1, 6, -9, -5}},
        {static_cast<int>(AddPlane(builder, {0, w, 0}, {0, 0, h}, {l, 0, 0})), {3, 8, 10, -7}},
        {static_cast<int>(AddPlane(builder, {0, -w, 0}, {0, 0, kRadius}, {0, 2 * w, 0})),
         {4, 5, 11, -8}},
        {static_cast<int>(AddPlane(builder, {l, -w, 0}, {0, 2 * w, 0}, {0, 0, kRadius})),
         {2, 7, -12, -6}},
        {static_cast<int>(builder.Add(192, 0, {location, axis, kRadius}, kDependent)),
         {9, 12, -10, -11}},
    };
    std::vector<IgesValue> shell = {6};
    for (const Face& face : faces) {
        std::vector<IgesValue> loop = {4};
        for (const int edge : face.loop)
            loop.insert(loop.end(), {0, edges, std::abs(edge), edge > 0 ? 1 : 0, 0});
        const int loopDe = static_cast<int>(builder.Add(508, 1, loop, kDependent));
        shell.insert(
            shell.end(),
            {static_cast<int>(builder.Add(510, 1, {face.surface, 1, 1, loopDe}, kDependent)), 1});
    }
    builder.Add(186, 0, {static_cast<int>(builder.Add(514, 1, shell, kDependent)), 1, 0});
}

} // namespace

std::string GenerateIgesKernelSolid() {
    IgesBuilder builder(1, nullptr);
    AddSolid(builder);
    return builder.File();
}

} // namespace sx::bench
