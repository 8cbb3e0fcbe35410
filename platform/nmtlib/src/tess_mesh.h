#pragma once

// The triangles of a face in its surface's parameter plane, kept with their neighbours so that
// they can be refined: triangles that stray from the surface beyond the driver's bounds get a
// new corner (an inner side split at its middle, or a point inside them), and sides are flipped
// to keep the triangles well shaped (Delaunay in a plane scaled like the surface). Sides along
// the face's boundary are never split or flipped, so neighbouring faces keep meeting there.

#include "tess_state.h"

#include <array>
#include <initializer_list>
#include <vector>

class IwSurface;

namespace nmtlib {

class TessMesh {
public:
    // minLength: sides no longer than this are not split.
    TessMesh(const IwSurface& surface, const IwSurfaceTessDriver& driver, double minLength);

    // Takes the vertices (parameters and model points; normals are computed here) and the
    // triangles (counterclockwise in the plane) of an ear clipping; sides with no neighbour are
    // the boundary. The surface's failure is passed on.
    long Build(std::vector<TessVertex> vertices, const std::vector<std::array<int, 3>>& triangles);
    // Refines until every triangle keeps to the bounds or is too small to split. 1001 when the
    // face would need more corners than a face may have; the surface's failure is passed on.
    // failure receives which of the two it was, in words.
    long Refine(const char*& failure);
    // The vertices and triangles made.
    void Take(FacePolygons& polygons);

private:
    struct Triangle {
        std::array<int, 3> v;
        std::array<int, 3> n;
        // The side of neighbour n[i] that side i meets.
        std::array<int, 3> across;
        std::array<bool, 3> fixed;
        bool dirty;
    };
    // The neighbour across a side, seen from it: its triangle and side, and whether the side is
    // boundary.
    struct Across {
        int triangle;
        int side;
        bool fixed;
    };

    // The two triangles on either side of an inner side of t, as the quadrilateral a d b c:
    // side i of t runs a to b with c opposite, triangle w lies across it with d opposite, and
    // the four outer sides' neighbours.
    struct Diamond {
        int a, b, c, d, w;
        Across bc, ca, ad, db;
    };

    long Corner(const IwVector2d& uv, TessVertex& vertex) const;
    Across AcrossSide(int t, int i) const;
    void Attach(int t, int i, const Across& across);
    void Link(int t, int i, int u, int j);
    int NewTriangle();
    Diamond DiamondAround(int t, int i) const;
    bool ShouldFlip(int t, int i) const;
    void Flip(int t, int i);
    // Flips the sides given, and those a flip leaves to be judged again, until none should be.
    void Legalize(std::initializer_list<std::array<int, 2>> sides);
    void Legalize();
    void SplitSide(int t, int i, int m);
    void SplitInside(int t, int m);
    // Whether t strays beyond a bound; side receives the side to split, -1 for a point inside.
    long NeedsSplit(int t, bool& split, int& side) const;

    const IwSurface& m_surface;
    const IwSurfaceTessDriver& m_driver;
    double m_minLength;
    IwVector2d m_scale{1.0, 1.0};
    std::vector<TessVertex> m_vertices;
    // Each vertex's parameters in the scaled plane.
    std::vector<IwVector2d> m_plane;
    // The surface's point at each vertex's parameters (a loop's corner may lie off it).
    std::vector<IwVector3d> m_onSurface;
    std::vector<Triangle> m_triangles;
    std::vector<int> m_work;
    // The sides still to be judged by Legalize.
    std::vector<std::array<int, 2>> m_sides;
};

} // namespace nmtlib
