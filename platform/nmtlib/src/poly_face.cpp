/*
 * Sets up a face inside its brep, opens its loops and works out its normal. A failure in the
 * constructor is kept in m_status, which StartEdgeLoop and GetNormal return before doing any work.
 * The face owns its loops and opens them one at a time, a new one only after the latest is
 * finished.
 */
#include "IwFaultInjection.h"
#include "IwPolyBrep.h"
#include "IwPolyEdge.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyShell.h"
#include "IwPolyVertex.h"
#include "iwos_ErrorMessage.h"

IwPolyFace::IwPolyFace(double tolerance, IwPolyBrep* brep, IwPolyRegion* region, IwPolyShell* shell)
    : m_tolerance(tolerance), m_pBrep(brep) {
    if (brep == nullptr) {
        m_status = IW_ERR_GENERAL;
        return;
    }
    // The face joins the brep before the other arguments are checked, so a face that fails below
    // is still in the brep's list and is deleted with it. Such a face has no shell. With a null
    // brep nothing adopts the face.
    brep->AdoptFace(*this);
    if (region != nullptr || tolerance < 0.0 ||
        (shell != nullptr && &shell->GetPolyBrep() != brep)) {
        m_status = IW_ERR_GENERAL;
        return;
    }
    // Without a given shell the face gets one of its own; Sew later merges shells whose faces
    // share an edge.
    m_pShell = shell != nullptr ? shell : brep->NewShell();
    if (m_pShell == nullptr) {
        m_status = IW_ERR_OUT_OF_MEMORY;
        iwos_ErrorMessage(m_status, __FILE__, __LINE__, "poly face without a shell");
    }
}

IwPolyFace::~IwPolyFace() {
    for (unsigned long i = 0; i < m_loops.GetSize(); ++i)
        delete m_loops[i];
}

long IwPolyFace::GetPolyLoops(IwTA<IwPolyLoop*>& loops) const {
    for (unsigned long i = 0; i < m_loops.GetSize(); ++i)
        if (long status = loops.Add(m_loops[i]); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

long IwPolyFace::StartEdgeLoop(IwPolyLoop*& loop) {
    if (long status = nmtlib::InjectedStatus("IwPolyFace::StartEdgeLoop"); status != IW_SUCCESS)
        return status;
    if (m_status != IW_SUCCESS)
        return m_status;
    if (!m_loops.IsEmpty() && !m_loops[m_loops.GetSize() - 1]->IsFinished())
        return IW_ERR_GENERAL;
    // Room is taken before the loop is made, because the status of the Add below is not looked at.
    if (long status = m_loops.SetCapacity(m_loops.GetSize() + 1); status != IW_SUCCESS)
        return status;
    IwPolyLoop* made = new (GetContext()) IwPolyLoop(*this);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    m_loops.Add(made);
    loop = made;
    return IW_SUCCESS;
}

long IwPolyFace::GetNormal(int compute, int unitLength, IwVector3d* normal) {
    if (long status = nmtlib::InjectedStatus("IwPolyFace::GetNormal"); status != IW_SUCCESS)
        return status;
    if (m_status != IW_SUCCESS)
        return m_status;
    // A stored normal is reused until compute is nonzero, even if the loop has gained edges since.
    if (compute != 0 || !m_hasNormal) {
        // Cleared first, so a failed computation does not leave the earlier normal marked as
        // valid.
        m_hasNormal = false;
        // The first loop that has edges stands for the face; later loops do not change the normal.
        const IwPolyLoop* outer = nullptr;
        for (unsigned long i = 0; outer == nullptr && i < m_loops.GetSize(); ++i)
            if (m_loops[i]->GetNumEdges() > 0)
                outer = m_loops[i];
        if (outer == nullptr)
            return IW_ERR_GENERAL;
        // Newell's method: twice the area vector, summed edge by edge.
        IwVector3d area;
        // For the unit square (0,0), (1,0), (1,1), (0,1) the z parts are 0, 1, 1, 0. Their sum 2
        // is halved to (0, 0, 1), so the length is the area and the direction is the side from
        // which the loop runs counterclockwise.
        for (unsigned long i = 0; i < outer->m_uses.GetSize(); ++i) {
            const IwPolyLoop::Use& use = outer->m_uses[i];
            area += outer->StartOf(use)->GetPoint().Cross(outer->EndOf(use)->GetPoint());
        }
        area *= 0.5;
        if (area.Length() == 0.0)
            return IW_ERR_GENERAL;
        m_normal = area;
        m_hasNormal = true;
    }
    // m_normal keeps the area as its length and only the answer is scaled to unit length. The zero
    // test above keeps this division defined.
    const IwVector3d answer = unitLength != 0 ? m_normal * (1.0 / m_normal.Length()) : m_normal;
    if (normal != nullptr)
        *normal = answer;
    return IW_SUCCESS;
}
