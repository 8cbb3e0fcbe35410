#pragma once

// The topology of a box whose sides are divided into equal squares, shared by the generators of
// closed bodies in each file format.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace sx::bench {

using Lattice = std::array<int, 3>;

// The topology of a box whose six sides are divided into n by n square faces: every face lists
// its four corners counter-clockwise seen from outside, and every edge joins two lattice points
// and is used by two faces, once each way.
struct DividedBox {
    // The divisions of a side that give at least faceCount faces in all.
    static int DivisionsFor(unsigned faceCount) {
        return static_cast<int>(std::ceil(std::sqrt(faceCount / 6.0)));
    }

    explicit DividedBox(int n) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = 0; side < 2; ++side)
                AddSide(n, axis, side);
        }
    }

    int Vertex(const Lattice& at) {
        const auto [entry, added] = vertexIndex.emplace(at, static_cast<int>(vertices.size()));
        if (added)
            vertices.push_back(at);
        return entry->second;
    }

    void AddSide(int n, int axis, int side) {
        const int b = (axis + 1) % 3;
        const int c = (axis + 2) % 3;
        const auto corner = [&](int u, int v) {
            Lattice at{};
            at[axis] = side * n;
            at[b] = u;
            at[c] = v;
            return Vertex(at);
        };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                std::array<int, 4> quad = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                           corner(i, j + 1)};
                // The side at 0 faces the other way.
                if (side == 0)
                    std::swap(quad[1], quad[3]);
                faces.push_back(quad);
                faceSide.push_back(axis * 2 + side);
                for (int k = 0; k < 4; ++k) {
                    const int from = quad[k];
                    const int to = quad[(k + 1) % 4];
                    const std::pair<int, int> key(std::min(from, to), std::max(from, to));
                    const auto [entry, added] =
                        edgeIndex.emplace(key, static_cast<int>(edges.size()));
                    if (added) {
                        edges.push_back(key);
                        edgeUses.emplace_back();
                    }
                    edgeUses[entry->second].push_back(static_cast<int>(faces.size() - 1) * 4 + k);
                    faceEdges.push_back(entry->second);
                }
            }
        }
    }

    std::vector<Lattice> vertices;
    std::map<Lattice, int> vertexIndex;
    std::vector<std::array<int, 4>> faces;
    std::vector<int> faceSide;
    // Per face use k of face f, at 4 f + k: the edge it runs along.
    std::vector<int> faceEdges;
    std::vector<std::pair<int, int>> edges;
    std::map<std::pair<int, int>, int> edgeIndex;
    // The face uses of each edge.
    std::vector<std::vector<int>> edgeUses;
};

} // namespace sx::bench
