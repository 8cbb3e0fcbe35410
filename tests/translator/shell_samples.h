#pragma once

// Shells for the shell and B-rep tests: two triangles sharing an edge, the unit cube closed or
// open, built in a store with the face helpers of solid_samples.h, and the closed cube as a B-rep.

#include "solid_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShell.h"

#include <memory>
#include <utility>
#include <vector>

// The faces with their senses.
inline CvNlibShellFaces SensedFaces(const std::vector<std::pair<unsigned, bool>>& faces) {
    CvNlibShellFaces list;
    for (const auto& [face, sense] : faces)
        list.push_back(CvStdPair<unsigned, bool>(face, sense));
    EXPECT_EQ(list.IsOkay(), 1000);
    return list;
}

// The faces first to first + count - 1, all as stored.
inline CvNlibShellFaces FaceRange(unsigned first, unsigned count) {
    std::vector<std::pair<unsigned, bool>> faces;
    for (unsigned i = 0; i < count; ++i)
        faces.emplace_back(first + i, true);
    return SensedFaces(faces);
}

// Two triangles of the plane at height z running their shared edge from (1, 0) to (0, 1)
// oppositely; faces 0 and 1 of a new store.
inline void AddTwoTriangles(CvNlibSolidComponents& store, double z = 0) {
    AddPolygonFace(store, {CvMakePoint(0, 0, z), CvMakePoint(1, 0, z), CvMakePoint(0, 1, z)});
    AddPolygonFace(store, {CvMakePoint(1, 0, z), CvMakePoint(1, 1, z), CvMakePoint(0, 1, z)});
}

// A new shell over store with faces, flags computed.
inline CvNlibShell* NewShell(const CvNlibSolidComponents& store, const CvNlibShellFaces& faces) {
    auto* shell = new CvNlibShell(store);
    EXPECT_EQ(shell->SetFaces(faces), 1000);
    return shell;
}

// The unit cube as a closed B-rep of one shell with the given orientation flag.
inline std::unique_ptr<CvNlibBrep> NewCubeBrep(bool orientation = true) {
    CvNlibSolidComponents store;
    AddCube(store);
    auto brep = std::make_unique<CvNlibBrep>(store);
    EXPECT_EQ(brep->Create(NewShell(store, FaceRange(0, 6)), orientation, false), 1000);
    return brep;
}
