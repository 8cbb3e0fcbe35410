#pragma once

// What round trips through a file compare of a B-rep: whether it is closed, its shells, the
// faces, edges and vertices its shells use (a store may hold more than one B-rep uses), and the
// box of its edges.

#include "nlib_matrices.h"

#include "CvBoxFunctions.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

struct BrepTopology {
    bool closed = false;
    unsigned shells = 0;
    unsigned faces = 0;
    unsigned edges = 0;
    unsigned vertices = 0;
    bool operator==(const BrepTopology&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BrepTopology& t) {
    return out << (t.closed ? "closed, " : "open, ") << t.shells << " shells, " << t.faces
               << " faces, " << t.edges << " edges, " << t.vertices << " vertices";
}

inline BrepTopology TopologyOf(const CvNlibBrep& brep) {
    const CvNlibSolidComponents& store = brep.GetComponents();
    CvStdVector<const CvNlibShell*> shells;
    EXPECT_EQ(brep.GetShells(shells), 1000);
    EXPECT_EQ(shells.IsOkay(), 1000);
    BrepTopology topology{!brep.IsOpenShell(), shells.size(), 0, 0, 0};
    std::set<unsigned> edges, vertices;
    for (const CvNlibShell* shell : shells) {
        const CvNlibShellFaces& faces = shell->GetFaces();
        EXPECT_EQ(faces.IsOkay(), 1000);
        topology.faces += faces.size();
        for (const auto& face : faces) {
            for (const std::uint32_t loop : store.GetFace(face.first)->m_loops) {
                for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
                    if (!use->m_isEdge) {
                        vertices.insert(use->m_index);
                        continue;
                    }
                    edges.insert(use->m_index);
                    vertices.insert(store.GetEdge(use->m_index).startVertex);
                    vertices.insert(store.GetEdge(use->m_index).endVertex);
                }
            }
        }
    }
    topology.edges = static_cast<unsigned>(edges.size());
    topology.vertices = static_cast<unsigned>(vertices.size());
    return topology;
}

// Widens box by points sampled along c, member by member for a composite curve.
inline void AddCurveToBox(const CvNlibCurve& c, minmaxbox& box) {
    if (c.GetMinorType() == CvNlibCurveMinorComposite) {
        const auto& composite = static_cast<const CvNlibCompositeCurve&>(c);
        for (const CvNlibCurve* const* member = composite.Begin(); member != composite.End();
             ++member)
            AddCurveToBox(**member, box);
        return;
    }
    // A curve trimmed between points has no range of its own: its base is sampled.
    if (c.GetMinorType() == CvNlibCurveMinor3DTrimmed) {
        AddCurveToBox(*static_cast<const CvNlib3DTrimmedCurve&>(c).GetBaseCurve(), box);
        return;
    }
    double t0 = 0, t1 = 0;
    EXPECT_EQ(c.GetParameterRange(t0, t1), 1000);
    for (int k = 0; k <= 200; ++k) {
        point p{};
        EXPECT_EQ(c.Evaluate(t0 + k * (t1 - t0) / 200, p), 1000);
        AddPointToBox(p, box);
    }
}

// The box of the points of the B-rep's edge curves.
inline minmaxbox EdgeBox(const CvNlibBrep& brep) {
    const CvNlibSolidComponents& store = brep.GetComponents();
    minmaxbox box{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
    for (unsigned i = 0; i < store.GetNumberEdges(); ++i)
        AddCurveToBox(*store.GetEdge(i).curve, box);
    return box;
}
