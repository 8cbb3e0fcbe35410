// The small navigation and ownership rules of the B-rep elements.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwSurface.h"
#include "IwVertex.h"

namespace {

// The negated comparison also turns away NaN, which compares false with everything. A refused
// value leaves field as it was, so an element keeps its last accepted tolerance.
long CheckedTolerance(double tolerance, double& field) {
    if (!(tolerance >= 0.0))
        return IW_ERR_GENERAL;
    field = tolerance;
    return IW_SUCCESS;
}

} // namespace

IwBrep* IwRegion::GetBrep() const {
    return nmtlib::ObjectAs<IwBrep>(GetOwner());
}

// Compares identity with the one region the B-rep names as infinite, so a region with no B-rep as
// owner gives false.
bool IwRegion::IsInfinite() const {
    const IwBrep* brep = GetBrep();
    return brep != nullptr && brep->GetInfiniteRegion() == this;
}

long IwRegion::GetShells(IwTA<IwShell*>& shells) const {
    return GetAll(shells);
}

bool IwRegion::CanOwn(const IwTopology& child) const {
    return child.IsKindOf(IW_SHELL_TYPE);
}

IwRegion* IwShell::GetRegion() const {
    return nmtlib::ObjectAs<IwRegion>(GetOwner());
}

long IwShell::GetFaceuses(IwTA<IwFaceuse*>& faceuses) const {
    return GetAll(faceuses);
}

long IwShell::GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const {
    return GetAll(edgeuses);
}

// The permitted child depends on the shell's type: face uses for a face-use shell, edge uses for a
// wire shell. A vertex shell, like any other type value, accepts no child here.
bool IwShell::CanOwn(const IwTopology& child) const {
    switch (m_type) {
    case IW_FACEUSE_SHELL:
        return child.IsKindOf(IW_FACEUSE_TYPE);
    case IW_WIRE_SHELL:
        return child.IsKindOf(IW_EDGEUSE_TYPE);
    case IW_VERTEX_SHELL:
        break;
    }
    return false;
}

// The face owns its surface and deletes it here, so the surface must not be deleted elsewhere
// while the face still points to it.
IwFace::~IwFace() {
    delete m_pSurface;
}

IwBrep* IwFace::GetBrep() const {
    return nmtlib::ObjectAs<IwBrep>(GetOwner());
}

long IwFace::SetTolerance(double tolerance) {
    return CheckedTolerance(tolerance, m_tolerance);
}

long IwFace::GetLoops(IwTA<IwLoop*>& loops) const {
    return GetAll(loops);
}

// Asks the upward use alone, not its mate. A face without an upward use reports success and leaves
// the array untouched.
long IwFace::GetUpwardLoopuses(IwTA<IwLoopuse*>& loopuses) const {
    return m_pUpward == nullptr ? IW_SUCCESS : m_pUpward->GetLoopuses(loopuses);
}

bool IwFace::CanOwn(const IwTopology& child) const {
    return child.IsKindOf(IW_LOOP_TYPE);
}

IwShell* IwFaceuse::GetShell() const {
    return nmtlib::ObjectAs<IwShell>(GetOwner());
}

long IwFaceuse::GetLoopuses(IwTA<IwLoopuse*>& loopuses) const {
    return GetAll(loopuses);
}

bool IwFaceuse::CanOwn(const IwTopology& child) const {
    return child.IsKindOf(IW_LOOPUSE_TYPE);
}

IwFace* IwLoop::GetFace() const {
    return nmtlib::ObjectAs<IwFace>(GetOwner());
}

// Gives at most two uses, the upward one first and then its mate. If adding the mate fails, the
// upward use is already in the array.
long IwLoop::GetLoopuses(IwTA<IwLoopuse*>& loopuses) const {
    if (m_pUpward == nullptr)
        return IW_SUCCESS;
    if (long status = loopuses.Add(m_pUpward); status != IW_SUCCESS)
        return status;
    return m_pUpward->GetMate() == nullptr ? IW_SUCCESS : loopuses.Add(m_pUpward->GetMate());
}

IwFaceuse* IwLoopuse::GetFaceuse() const {
    return nmtlib::ObjectAs<IwFaceuse>(GetOwner());
}

long IwLoopuse::GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const {
    return GetAll(edgeuses);
}

bool IwLoopuse::CanOwn(const IwTopology& child) const {
    return child.IsKindOf(IW_EDGEUSE_TYPE);
}

IwEdge::~IwEdge() {
    delete m_pCurve;
}

IwBrep* IwEdge::GetBrep() const {
    return nmtlib::ObjectAs<IwBrep>(GetOwner());
}

long IwEdge::SetTolerance(double tolerance) {
    return CheckedTolerance(tolerance, m_tolerance);
}

// Each use is appended once, after whatever the array already held. With two uses A and B that are
// each other's mate and radial, the walk adds A, steps by mate to B, adds it, steps by radial back
// to A and stops.
long IwEdge::GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses) const {
    // Mate and radial steps alternate round the edge until they come back to a use listed.
    const unsigned long first = edgeuses.GetSize();
    IwEdgeuse* use = m_pFirstUse;
    for (bool mateStep = true; use != nullptr; mateStep = !mateStep) {
        // The search starts at first, so entries the caller had before cannot end the walk early.
        // Comparing with each use added so far, not just the starting one, also ends a chain that
        // closes on a later use.
        for (unsigned long i = first; i < edgeuses.GetSize(); ++i)
            if (edgeuses[i] == use)
                return IW_SUCCESS;
        if (long status = edgeuses.Add(use); status != IW_SUCCESS)
            return status;
        // A null mate or radial ends the loop, and the uses gathered up to then are returned with
        // success.
        use = mateStep ? use->GetMate() : use->GetRadial();
    }
    return IW_SUCCESS;
}

IwEdgeuse::~IwEdgeuse() {
    delete m_pUVCurve;
}

IwLoopuse* IwEdgeuse::GetLoopuse() const {
    return nmtlib::ObjectAs<IwLoopuse>(GetOwner());
}

// A use without an edge stands at a single vertex, which is both its start and its end. Otherwise
// the orientation decides: on an edge from P to Q, an opposite use starts at Q and ends at P.
IwVertex* IwEdgeuse::GetStartVertex() const {
    if (m_pEdge == nullptr)
        return m_pVertex;
    return m_orientation == IW_OT_OPPOSITE ? m_pEdge->GetEndVertex() : m_pEdge->GetStartVertex();
}

IwVertex* IwEdgeuse::GetEndVertex() const {
    if (m_pEdge == nullptr)
        return m_pVertex;
    return m_orientation == IW_OT_OPPOSITE ? m_pEdge->GetStartVertex() : m_pEdge->GetEndVertex();
}

// On success the use takes ownership of the curve and deletes the one it held; null just clears
// it. On failure the old curve stays and the new one is still the caller's.
long IwEdgeuse::SetUVTrimCurve(IwCurve* curve) {
    // This test must come first: the curve already held is marked as owned and would otherwise be
    // refused below.
    if (curve == m_pUVCurve)
        return IW_SUCCESS;
    if (curve != nullptr && curve->IsOwned())
        return IW_ERR_GENERAL;
    delete m_pUVCurve;
    m_pUVCurve = curve;
    if (curve != nullptr)
        curve->SetOwned(true);
    return IW_SUCCESS;
}

IwBrep* IwVertex::GetBrep() const {
    return nmtlib::ObjectAs<IwBrep>(GetOwner());
}

long IwVertex::SetTolerance(double tolerance) {
    return CheckedTolerance(tolerance, m_tolerance);
}
