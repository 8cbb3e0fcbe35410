#pragma once

// What the B-rep conversion tests read of a kit B-rep: its counts region by region, and the
// checks every healed B-rep must pass.

#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwSurface.h"
#include "IwVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

struct BrepCounts {
    unsigned long faces = 0;
    unsigned long edges = 0;
    unsigned long vertices = 0;
    // The face-use shells of each region, the infinite region first.
    std::vector<unsigned long> shells;
};

inline BrepCounts Count(const IwBrep& brep) {
    BrepCounts counts;
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    IwTA<IwRegion*> regions;
    EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
    EXPECT_EQ(brep.GetEdges(edges), IW_SUCCESS);
    EXPECT_EQ(brep.GetVertices(vertices), IW_SUCCESS);
    EXPECT_EQ(brep.GetRegions(regions), IW_SUCCESS);
    counts.faces = faces.GetSize();
    counts.edges = edges.GetSize();
    counts.vertices = vertices.GetSize();
    for (unsigned long r = 0; r < regions.GetSize(); ++r) {
        IwTA<IwShell*> shells;
        EXPECT_EQ(regions[r]->GetShells(shells), IW_SUCCESS);
        unsigned long faceuseShells = 0;
        for (unsigned long s = 0; s < shells.GetSize(); ++s)
            faceuseShells += shells[s]->IsFaceuseShell() ? 1 : 0;
        counts.shells.push_back(faceuseShells);
    }
    return counts;
}

// Every face passes the face checks at the B-rep's tolerance and every pointer is consistent.
inline void ExpectHealed(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    ASSERT_EQ(brep.GetFaces(faces), IW_SUCCESS);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, brep.GetTolerance()), 1000);
    EXPECT_EQ(brep.ValidatePointers(), IW_SUCCESS);
    EXPECT_EQ(CvTSLibTrimmingTools::AreUVCurvesPresent(&brep), 1);
}

// The largest distance between the surface images of points along every edge use's UV trim
// curve (its own or its mate's) and the use's edge.
inline double LargestTrimCurveDeviation(const IwBrep& brep) {
    double largest = 0;
    IwTA<IwFace*> faces;
    EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        IwTA<IwLoopuse*> loopuses;
        EXPECT_EQ(faces[f]->GetUpwardLoopuses(loopuses), IW_SUCCESS);
        for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
            IwTA<IwEdgeuse*> uses;
            EXPECT_EQ(loopuses[l]->GetEdgeuses(uses), IW_SUCCESS);
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                const IwEdge* edge = uses[u]->GetEdge();
                if (!edge)
                    continue;
                const IwCurve* uv = uses[u]->GetUVTrimCurvePointer();
                if (!uv && uses[u]->GetMate())
                    uv = uses[u]->GetMate()->GetUVTrimCurvePointer();
                if (!uv) {
                    ADD_FAILURE() << "edge use without a trim curve";
                    continue;
                }
                const IwExtent1d interval = uv->GetNaturalInterval();
                for (int i = 0; i <= 8; ++i) {
                    IwVector3d p2;
                    EXPECT_EQ(uv->EvaluatePoint(interval.Evaluate(i / 8.0), p2), IW_SUCCESS);
                    IwVector3d p;
                    EXPECT_EQ(faces[f]->GetSurface()->EvaluatePoint(IwVector2d(p2.x, p2.y), p),
                              IW_SUCCESS);
                    bool found = false;
                    double t = 0;
                    double distance = 0;
                    EXPECT_EQ(edge->GetCurve()->DropPoint(edge->GetInterval(), p, 1e-9, found, t,
                                                          distance),
                              IW_SUCCESS);
                    EXPECT_TRUE(found);
                    largest = std::max(largest, distance);
                }
            }
        }
    }
    return largest;
}

// Whether every point has a vertex of brep within tolerance.
inline bool VerticesStayAt(const IwBrep& brep, const std::vector<IwVector3d>& points,
                           double tolerance) {
    IwTA<IwVertex*> vertices;
    EXPECT_EQ(brep.GetVertices(vertices), IW_SUCCESS);
    for (const IwVector3d& p : points) {
        bool near = false;
        for (unsigned long v = 0; v < vertices.GetSize() && !near; ++v)
            near = vertices[v]->GetPoint().DistanceBetween(p) <= tolerance;
        if (!near)
            return false;
    }
    return true;
}
