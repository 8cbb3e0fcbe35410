#pragma once

// The kit hands out its topology lists as arrays filled by a getter; these helpers turn them
// into vectors that tests compare and walk, expecting every getter to succeed.

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwRegion.h"
#include "IwShell.h"

#include <gtest/gtest.h>

#include <vector>

namespace kitlists {

template <class T> std::vector<T*> AsVector(const IwTA<T*>& list) {
    return std::vector<T*>(list.GetData(), list.GetData() + list.GetSize());
}

// What owner.get fills in.
template <class T, class Owner>
std::vector<T*> Listed(const Owner& owner, long (Owner::*get)(IwTA<T*>&) const) {
    IwTA<T*> list;
    EXPECT_EQ((owner.*get)(list), IW_SUCCESS);
    return AsVector(list);
}

inline std::vector<IwRegion*> Regions(const IwBrep& brep) {
    return Listed(brep, &IwBrep::GetRegions);
}
inline std::vector<IwFace*> Faces(const IwBrep& brep) {
    return Listed(brep, &IwBrep::GetFaces);
}
inline std::vector<IwEdge*> Edges(const IwBrep& brep) {
    return Listed(brep, &IwBrep::GetEdges);
}
inline std::vector<IwVertex*> Vertices(const IwBrep& brep) {
    return Listed(brep, &IwBrep::GetVertices);
}
inline std::vector<IwShell*> Shells(const IwRegion& region) {
    return Listed(region, &IwRegion::GetShells);
}
inline std::vector<IwFaceuse*> Faceuses(const IwShell& shell) {
    return Listed(shell, &IwShell::GetFaceuses);
}
inline std::vector<IwEdgeuse*> Edgeuses(const IwEdge& edge) {
    return Listed(edge, &IwEdge::GetEdgeuses);
}

} // namespace kitlists
