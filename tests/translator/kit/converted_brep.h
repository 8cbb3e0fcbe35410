#pragma once

// What the B-rep conversion tests read of a kit B-rep: its counts region by region, and the
// checks every healed B-rep must pass.

#include "CvTSLibTrimmingTools.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"

#include <gtest/gtest.h>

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
