/*
 * Writes a box with divided sides as one closed IGES solid, taking the topology from DividedBox
 * and adding an entity for each piece of it. Entities are added from the bottom up, because each
 * refers to earlier ones by the numbers that Add returned: vertices, lines, edges, planes, loops
 * and faces, shell, solid. The same routine serves a file of one body at the origin and an
 * assembly that puts many bodies into one builder.
 */
#include "iges_body.h"

#include "divided_box.h"
#include "exchange_files.h"

namespace sx::bench {

// The face count is rounded up to 6 n n, so 10 asks for n = 2 and gives 24 faces. Only the solid
// takes the given status; everything below it is marked dependent.
unsigned AddIgesBody(IgesBuilder& builder, unsigned faceCount, const Lattice& origin, int status) {
    const int n = DividedBox::DivisionsFor(faceCount);
    const DividedBox box(n);
    const int dependent = IgesBuilder::kDependent;

    std::vector<IgesValue> vertexList = {static_cast<int>(box.vertices.size())};
    vertexList.reserve(1 + 3 * box.vertices.size());
    for (const Lattice& at : box.vertices) {
        vertexList.insert(vertexList.end(), {double(origin[0] + at[0]), double(origin[1] + at[1]),
                                             double(origin[2] + at[2])});
    }
    const int vertices = static_cast<int>(builder.Add(502, 1, vertexList, dependent));

    std::vector<int> lines;
    for (const auto& [from, to] : box.edges) {
        Lattice a = box.vertices[from];
        Lattice b = box.vertices[to];
        // The lines carry coordinates of their own, so they need the same shift as the vertex
        // list.
        for (int axis = 0; axis < 3; ++axis) {
            a[axis] += origin[axis];
            b[axis] += origin[axis];
        }
        lines.push_back(static_cast<int>(builder.Add(
            110, 0,
            {double(a[0]), double(a[1]), double(a[2]), double(b[0]), double(b[1]), double(b[2])},
            dependent)));
    }
    std::vector<IgesValue> edgeList = {static_cast<int>(box.edges.size())};
    edgeList.reserve(1 + 5 * box.edges.size());
    // List positions count from 1 in the file: an edge joining vertices 0 and 3 is written with 1
    // and 4.
    for (std::size_t e = 0; e < box.edges.size(); ++e)
        edgeList.insert(edgeList.end(), {lines[e], vertices, box.edges[e].first + 1, vertices,
                                         box.edges[e].second + 1});
    const int edges = static_cast<int>(builder.Add(504, 1, edgeList, dependent));

    // One unbounded plane a x + b y + c z = d per side, its normal pointing out of the box.
    int planes[6] = {};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            double normal[3] = {0, 0, 0};
            normal[axis] = side == 0 ? -1 : 1;
            // With origin 3 and n = 2 along x, the two planes are -x = -3 and x = 5.
            const int distance = side == 0 ? -origin[axis] : origin[axis] + n;
            planes[2 * axis + side] = static_cast<int>(builder.Add(
                108, 0, {normal[0], normal[1], normal[2], double(distance), 0, 0.0, 0.0, 0.0, 0.0},
                dependent));
        }
    }

    std::vector<IgesValue> shell = {static_cast<int>(box.faces.size())};
    shell.reserve(1 + 2 * box.faces.size());
    for (std::size_t f = 0; f < box.faces.size(); ++f) {
        std::vector<IgesValue> loop = {4};
        for (std::size_t k = 0; k < 4; ++k) {
            const int edge = box.faceEdges[4 * f + k];
            // Edges are stored from lower to higher vertex, so a side running from 3 to 2 uses
            // edge (2, 3) backwards and gets 0. The face across the edge gets 1.
            const bool forward = box.faces[f][k] == box.edges[edge].first;
            loop.insert(loop.end(), {0, edges, edge + 1, forward ? 1 : 0, 0});
        }
        const int loopDe = static_cast<int>(builder.Add(508, 1, loop, dependent));
        const int face = static_cast<int>(
            builder.Add(510, 1, {planes[box.faceSide[f]], 1, 1, loopDe}, dependent));
        shell.insert(shell.end(), {face, 1});
    }
    const int shellDe = static_cast<int>(builder.Add(514, 1, shell, dependent));
    return builder.Add(186, 0, {shellDe, 1, 0}, status);
}

std::string GenerateIgesBody(unsigned faceCount) {
    IgesBuilder builder(faceCount, nullptr);
    AddIgesBody(builder, faceCount, Lattice{}, 0);
    return builder.File();
}

std::size_t WriteIgesBody(const std::string& path, unsigned faceCount) {
    IgesBuilder builder(faceCount, path);
    AddIgesBody(builder, faceCount, Lattice{}, 0);
    return builder.Finish();
}

} // namespace sx::bench
