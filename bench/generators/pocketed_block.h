#pragma once

// An object-model solid for the B-rep conversion: a block whose top is divided into n by n
// square tiles, each with a round blind pocket. Every pocket brings a cylindrical wall (a seam
// to split) and a flat bottom; every other tile lists its pocket's loop before its outer loop.
// The block has 3 n^2 + 5 faces.

#include "CvNlibCollectionBrep.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceAnalytic.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace sx::bench {

class PocketedBlock {
public:
    // The tiles per side that give at least faceCount faces.
    static int TilesFor(unsigned faceCount) {
        return static_cast<int>(std::ceil(std::sqrt(faceCount / 3.0)));
    }

    // The block [0, n] x [0, n] x [0, 1] with n x n pockets; null when the store refuses.
    static std::unique_ptr<CvNlibBrep> Make(int n) {
        PocketedBlock block(n);
        if (!block.Build())
            return nullptr;
        auto brep = std::make_unique<CvNlibBrep>(block.m_store);
        auto* shell = new CvNlibShell(block.m_store);
        if (shell->SetFaces(block.m_faces, true, true) != 1000 ||
            brep->Create(shell, true, false) != 1000)
            return nullptr;
        return brep;
    }

private:
    static constexpr double kHeight = 1.0;
    static constexpr double kRadius = 0.25;
    static constexpr double kDepth = 0.5;
    static constexpr double kTolerance = 1e-7;

    explicit PocketedBlock(int n) : m_n(n) {}

    bool Build() {
        for (int i = 0; i < m_n; ++i) {
            for (int j = 0; j < m_n; ++j) {
                if (!AddTile(i, j))
                    return false;
            }
        }
        const double n = m_n;
        return AddBottom() && AddSide({0, 0, 0}, {1, 0, 0}) && AddSide({n, 0, 0}, {0, 1, 0}) &&
               AddSide({n, n, 0}, {-1, 0, 0}) && AddSide({0, n, 0}, {0, -1, 0});
    }

    unsigned Vertex(const point& p) {
        unsigned v = 0;
        m_ok = m_ok && m_store.FindOrAddVertex(p, kTolerance, v) == 1000;
        return v;
    }

    // A loop through the points, its straight edges shared with the faces already there.
    unsigned PolygonLoop(const std::vector<point>& points) {
        unsigned loop = 0;
        m_ok = m_ok && m_store.AddLoop(loop) == 1000;
        std::vector<unsigned> v;
        for (const point& p : points)
            v.push_back(Vertex(p));
        for (std::size_t i = 0; m_ok && i < v.size(); ++i) {
            unsigned edge = 0;
            bool forward = true;
            m_ok = m_store.FindOrAddStraightEdge(v[i], v[(i + 1) % v.size()], kTolerance, edge,
                                                 forward) == 1000 &&
                   m_store.AddLoopEdge(loop, true, edge, forward) == 1000;
        }
        return loop;
    }

    // A loop of one use of edge.
    unsigned EdgeLoop(unsigned edge, bool forward) {
        unsigned loop = 0;
        m_ok = m_ok && m_store.AddLoop(loop) == 1000 &&
               m_store.AddLoopEdge(loop, true, edge, forward) == 1000;
        return loop;
    }

    // A whole circle round (cx, cy) at height z, counterclockwise round +z, as a closed edge.
    unsigned Circle(double cx, double cy, double z) {
        auto* circle = new CvNlibCircle;
        unsigned edge = 0;
        m_ok = m_ok &&
               circle->SetCircle(point{cx, cy, z}, point{1, 0, 0}, point{0, 1, 0}, kRadius, 0,
                                 2 * std::numbers::pi) == 1000 &&
               m_store.AddEdge(Vertex(point{cx + kRadius, cy, z}), circle, true,
                               Vertex(point{cx + kRadius, cy, z}), kTolerance, edge) == 1000;
        return edge;
    }

    void Face(CvNlibSurface* surface, const std::vector<unsigned>& loopList, bool firstIsOuter,
              bool sense) {
        CvStdVector<unsigned> loops;
        for (const unsigned loop : loopList)
            loops.push_back(loop);
        unsigned face = 0;
        m_ok = m_ok && loops.IsOkay() == 1000 &&
               m_store.AddNewFace(surface, true, firstIsOuter, loops, kTolerance, face) == 1000;
        m_faces.push_back(CvStdPair<unsigned, bool>(face, sense));
        m_ok = m_ok && m_faces.IsOkay() == 1000;
    }

    // The plane through origin along the unit axes x and y over [0, a] x [0, b].
    static CvNlibPlane* Plane(const point& origin, const point& x, const point& y, double a,
                              double b) {
        auto* plane = new CvNlibPlane;
        plane->SetPlane(origin, x, y, 0, a, 0, b);
        return plane;
    }

    // Tile (i, j) of the top with its pocket: the tile, the wall (an outward cylinder used
    // reversed) and the pocket's bottom.
    bool AddTile(int i, int j) {
        const double cx = i + 0.5;
        const double cy = j + 0.5;
        const unsigned outer = PolygonLoop({{double(i), double(j), kHeight},
                                            {i + 1.0, double(j), kHeight},
                                            {i + 1.0, j + 1.0, kHeight},
                                            {double(i), j + 1.0, kHeight}});
        const unsigned rim = Circle(cx, cy, kHeight);
        const unsigned floor = Circle(cx, cy, kHeight - kDepth);
        const unsigned hole = EdgeLoop(rim, false);
        const bool holeFirst = (i + j) % 2 == 1;
        Face(Plane({double(i), double(j), kHeight}, {1, 0, 0}, {0, 1, 0}, 1, 1),
             holeFirst ? std::vector<unsigned>{hole, outer} : std::vector<unsigned>{outer, hole},
             !holeFirst, true);
        auto* wall = new CvNlibCylinder;
        m_ok = m_ok &&
               wall->SetCylinder(point{cx, cy, kHeight - kDepth / 2}, point{1, 0, 0},
                                 point{0, 1, 0}, point{0, 0, 1}, kRadius, kDepth / 2, 1.0) == 1000;
        Face(wall, {EdgeLoop(floor, true), EdgeLoop(rim, false)}, true, false);
        Face(Plane({cx - kRadius, cy - kRadius, kHeight - kDepth}, {1, 0, 0}, {0, 1, 0},
                   2 * kRadius, 2 * kRadius),
             {EdgeLoop(floor, true)}, true, true);
        return m_ok;
    }

    bool AddBottom() {
        const double n = m_n;
        Face(Plane({0, n, 0}, {1, 0, 0}, {0, -1, 0}, n, n),
             {PolygonLoop({{0, 0, 0}, {0, n, 0}, {n, n, 0}, {n, 0, 0}})}, true, true);
        return m_ok;
    }

    // The side from corner along the bottom edge (direction along, the block on its left seen
    // from above): up its far end, back along the top through every tile corner, down again.
    bool AddSide(const point& corner, const point& along) {
        const auto at = [&](double s, double z) {
            return point{corner.x + s * along.x, corner.y + s * along.y, z};
        };
        std::vector<point> points = {at(0, 0), at(m_n, 0)};
        for (int k = m_n; k >= 0; --k)
            points.push_back(at(k, kHeight));
        Face(Plane(corner, along, {0, 0, 1}, m_n, kHeight), {PolygonLoop(points)}, true, true);
        return m_ok;
    }

    int m_n;
    bool m_ok = true;
    CvNlibSolidComponents m_store;
    CvNlibShellFaces m_faces;
};

} // namespace sx::bench
