// The B-rep's copy constructor: every element, its geometry and its attributes, relinked.

#include "IwAttribute.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"
#include "topology_editor.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

class BrepCloner {
public:
    BrepCloner(const IwBrep& from, IwBrep& to)
        : m_from(from), m_to(to), m_context(to.GetContext()) {}

    long Run() {
        long status = CopyAttributes(m_from, m_to);
        if (status == IW_SUCCESS)
            status = CloneVertices();
        if (status == IW_SUCCESS)
            status = CloneEdges();
        if (status == IW_SUCCESS)
            status = CloneFaces();
        if (status == IW_SUCCESS)
            status = CloneRegions();
        if (status == IW_SUCCESS)
            Link();
        return status;
    }

private:
    template <class T> T* Map(const T* original) const {
        const auto found = m_map.find(original);
        return found == m_map.end() ? nullptr : static_cast<T*>(found->second);
    }

    long CopyAttributes(const IwAObject& from, IwAObject& to) const {
        const IwTA<IwAttribute*>& attributes = from.GetAttributes();
        for (unsigned long i = 0; i < attributes.GetSize(); ++i) {
            IwAttribute* copy = attributes[i]->MakeCopy(m_context);
            if (copy == nullptr)
                return IW_ERR_OUT_OF_MEMORY;
            if (long status = to.AddAttribute(copy); status != IW_SUCCESS) {
                delete copy;
                return status;
            }
        }
        return IW_SUCCESS;
    }

    // Copies original with its attributes; the copy goes to set, which takes it over.
    template <class Geometry, class Set>
    long CopyGeometry(const Geometry* original, Set set) const {
        if (original == nullptr)
            return IW_SUCCESS;
        Geometry* copy = nullptr;
        if (long status = original->Copy(m_context, copy); status != IW_SUCCESS)
            return status;
        set(copy);
        return CopyAttributes(*original, *copy);
    }

    long CloneVertices() {
        IwTA<IwVertex*> vertices;
        long status = m_from.GetVertices(vertices);
        for (unsigned long i = 0; status == IW_SUCCESS && i < vertices.GetSize(); ++i) {
            IwVertex* copy = nullptr;
            status = IwTopologyEditor::AddVertex(m_to, vertices[i]->GetPoint(), copy);
            if (status == IW_SUCCESS) {
                m_map[vertices[i]] = copy;
                copy->SetTolerance(vertices[i]->GetTolerance());
                status = CopyAttributes(*vertices[i], *copy);
            }
        }
        return status;
    }

    long CloneEdges() {
        IwTA<IwEdge*> edges;
        long status = m_from.GetEdges(edges);
        for (unsigned long i = 0; status == IW_SUCCESS && i < edges.GetSize(); ++i) {
            const IwEdge* edge = edges[i];
            IwEdge* copy = nullptr;
            status = IwTopologyEditor::AddEdge(m_to, Map(edge->GetStartVertex()),
                                               Map(edge->GetEndVertex()), copy);
            if (status != IW_SUCCESS)
                break;
            m_map[edge] = copy;
            m_edges.emplace_back(edge, copy);
            copy->SetTolerance(edge->GetTolerance());
            status = CopyGeometry(edge->GetCurve(), [&](IwCurve* curve) {
                IwTopologyEditor::SetCurve(*copy, curve, edge->GetInterval());
            });
            if (status == IW_SUCCESS)
                status = CopyAttributes(*edge, *copy);
        }
        return status;
    }

    long CloneFaces() {
        IwTA<IwFace*> faces;
        long status = m_from.GetFaces(faces);
        for (unsigned long i = 0; status == IW_SUCCESS && i < faces.GetSize(); ++i) {
            const IwFace* face = faces[i];
            IwFace* copy = nullptr;
            status = IwTopologyEditor::AddFace(m_to, copy);
            if (status != IW_SUCCESS)
                break;
            m_map[face] = copy;
            copy->SetTolerance(face->GetTolerance());
            status = CopyGeometry(face->GetSurface(), [&](IwSurface* surface) {
                IwTopologyEditor::SetSurface(*copy, surface, face->GetUVDomain());
            });
            if (status == IW_SUCCESS)
                status = CopyAttributes(*face, *copy);
            if (status == IW_SUCCESS)
                status = CloneLoops(*face, *copy);
        }
        return status;
    }

    long CloneLoops(const IwFace& face, IwFace& copy) {
        IwTA<IwLoop*> loops;
        long status = face.GetLoops(loops);
        for (unsigned long i = 0; status == IW_SUCCESS && i < loops.GetSize(); ++i) {
            IwLoop* loop = nullptr;
            status = IwTopologyEditor::AddLoop(copy, loop);
            if (status == IW_SUCCESS) {
                m_map[loops[i]] = loop;
                status = CopyAttributes(*loops[i], *loop);
            }
        }
        return status;
    }

    long CloneRegions() {
        IwTA<IwRegion*> regions;
        long status = m_from.GetRegions(regions);
        for (unsigned long i = 0; status == IW_SUCCESS && i < regions.GetSize(); ++i) {
            IwRegion* copy = m_to.GetInfiniteRegion();
            if (!regions[i]->IsInfinite())
                status = IwTopologyEditor::AddRegion(m_to, copy);
            if (status == IW_SUCCESS)
                status = CopyAttributes(*regions[i], *copy);
            if (status == IW_SUCCESS)
                status = CloneShells(*regions[i], *copy);
        }
        return status;
    }

    long CloneShells(const IwRegion& region, IwRegion& copy) {
        IwTA<IwShell*> shells;
        long status = region.GetShells(shells);
        for (unsigned long i = 0; status == IW_SUCCESS && i < shells.GetSize(); ++i) {
            const IwShell* shell = shells[i];
            IwShell* shellCopy = nullptr;
            status = IwTopologyEditor::AddShell(copy, shell->GetShellType(), shellCopy);
            if (status != IW_SUCCESS)
                break;
            IwTopologyEditor::SetShellVertex(*shellCopy, Map(shell->GetVertex()));
            status = CopyAttributes(*shell, *shellCopy);
            if (status == IW_SUCCESS)
                status = CloneFaceuses(*shell, *shellCopy);
            if (status == IW_SUCCESS)
                status = CloneEdgeuses(*shell, *shellCopy);
        }
        return status;
    }

    long CloneFaceuses(const IwShell& shell, IwShell& copy) {
        IwTA<IwFaceuse*> faceuses;
        long status = shell.GetFaceuses(faceuses);
        for (unsigned long i = 0; status == IW_SUCCESS && i < faceuses.GetSize(); ++i) {
            const IwFaceuse* faceuse = faceuses[i];
            IwFaceuse* faceuseCopy = nullptr;
            status = IwTopologyEditor::AddFaceuse(copy, *Map(faceuse->GetFace()),
                                                  faceuse->GetOrientation(), faceuseCopy);
            if (status != IW_SUCCESS)
                break;
            m_map[faceuse] = faceuseCopy;
            m_faceuses.emplace_back(faceuse, faceuseCopy);
            status = CopyAttributes(*faceuse, *faceuseCopy);
            if (status == IW_SUCCESS)
                status = CloneLoopuses(*faceuse, *faceuseCopy);
        }
        return status;
    }

    long CloneLoopuses(const IwFaceuse& faceuse, IwFaceuse& copy) {
        IwTA<IwLoopuse*> loopuses;
        long status = faceuse.GetLoopuses(loopuses);
        for (unsigned long i = 0; status == IW_SUCCESS && i < loopuses.GetSize(); ++i) {
            const IwLoopuse* loopuse = loopuses[i];
            IwLoopuse* loopuseCopy = nullptr;
            status = IwTopologyEditor::AddLoopuse(copy, *Map(loopuse->GetLoop()),
                                                  loopuse->GetOrientation(), loopuseCopy);
            if (status != IW_SUCCESS)
                break;
            m_map[loopuse] = loopuseCopy;
            m_loopuses.emplace_back(loopuse, loopuseCopy);
            status = CopyAttributes(*loopuse, *loopuseCopy);
            if (status == IW_SUCCESS)
                status = CloneEdgeuses(*loopuse, *loopuseCopy);
        }
        return status;
    }

    template <class Owner> long CloneEdgeuses(const Owner& owner, Owner& copy) {
        IwTA<IwEdgeuse*> edgeuses;
        long status = owner.GetEdgeuses(edgeuses);
        for (unsigned long i = 0; status == IW_SUCCESS && i < edgeuses.GetSize(); ++i) {
            const IwEdgeuse* edgeuse = edgeuses[i];
            IwEdgeuse* edgeuseCopy = nullptr;
            status = IwTopologyEditor::AddEdgeuse(copy, Map(edgeuse->GetEdge()),
                                                  Map(edgeuse->GetStartVertex()),
                                                  edgeuse->GetOrientation(), edgeuseCopy);
            if (status != IW_SUCCESS)
                break;
            m_map[edgeuse] = edgeuseCopy;
            m_edgeuses.emplace_back(edgeuse, edgeuseCopy);
            status = CopyGeometry(edgeuse->GetUVTrimCurvePointer(), [&](IwCurve* curve) {
                IwTopologyEditor::SetUVCurve(*edgeuseCopy, curve);
            });
            if (status == IW_SUCCESS)
                status = CopyAttributes(*edgeuse, *edgeuseCopy);
        }
        return status;
    }

    // Mates, radial partners and first uses, once every element has its copy.
    void Link() {
        for (auto& [original, copy] : m_faceuses)
            if (original->GetOtherFaceuse() != nullptr)
                IwTopologyEditor::PairFaceuses(*copy, *Map(original->GetOtherFaceuse()));
        for (auto& [original, copy] : m_loopuses)
            if (original->GetMate() != nullptr)
                IwTopologyEditor::PairLoopuses(*copy, *Map(original->GetMate()));
        for (auto& [original, copy] : m_edgeuses) {
            if (IwEdgeuse* mate = Map(original->GetMate()); mate != nullptr)
                IwTopologyEditor::PairEdgeuses(*copy, *mate);
            if (IwEdgeuse* radial = Map(original->GetRadial()); radial != nullptr)
                IwTopologyEditor::SetRadial(*copy, *radial);
        }
        for (auto& [original, copy] : m_edges)
            IwTopologyEditor::SetFirstEdgeuse(*copy,
                                              Map(IwTopologyEditor::FirstEdgeuse(*original)));
    }

    const IwBrep& m_from;
    IwBrep& m_to;
    const IwContext& m_context;
    std::unordered_map<const IwTopology*, IwTopology*> m_map;
    std::vector<std::pair<const IwEdge*, IwEdge*>> m_edges;
    std::vector<std::pair<const IwFaceuse*, IwFaceuse*>> m_faceuses;
    std::vector<std::pair<const IwLoopuse*, IwLoopuse*>> m_loopuses;
    std::vector<std::pair<const IwEdgeuse*, IwEdgeuse*>> m_edgeuses;
};

} // namespace

IwBrep::IwBrep(const IwBrep& other) : IwSAGObject(other), m_tolerance(other.m_tolerance) {
    long status = IwTopologyEditor::EnsureInfiniteRegion(*this);
    if (status == IW_SUCCESS)
        status = BrepCloner(other, *this).Run();
    if (status == IW_SUCCESS)
        return;
    IwTopologyEditor::DeleteTopology(*this);
    IwTopologyEditor::EnsureInfiniteRegion(*this);
    while (!GetAttributes().IsEmpty())
        RemoveAttribute(GetAttributes()[0]);
    iwos_ErrorMessage(status, __FILE__, __LINE__, "IwBrep copy left empty");
}
