// The B-rep's copy constructor: every element, its geometry and its attributes, relinked.

#include "IwAttribute.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"
#include "topology_editor.h"

#include <unordered_map>

namespace {

// Copies the whole content of one B-rep into another that already has its infinite region. Run
// goes bottom up: attributes, vertices, edges, faces with their loops, then regions down through
// shells, faceuses, loopuses and edgeuses. Each stage enters its copies in m_map, where later
// stages look up the elements they refer to, so the order of stages is fixed. Link comes last
// because its links may join elements in either order. The first failing status stops the run with
// a partial copy in the target, which the IwBrep copy constructor then clears away.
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
    // Gives null for an original that was never entered, and also for a null original, since no
    // null is ever a key. The cast holds because each original is entered with a copy of its own
    // kind.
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
            // Until AddAttribute succeeds the copy belongs to this method, so a refusal has to
            // delete it here.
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
        // An element without geometry is no error: set is not called, so the copy gets no curve or
        // surface and no interval or domain either.
        if (original == nullptr)
            return IW_SUCCESS;
        Geometry* copy = nullptr;
        if (long status = original->Copy(m_context, copy); status != IW_SUCCESS)
            return status;
        set(copy);
        // The element has taken the copy over by now, so a failure here must not delete it.
        return CopyAttributes(*original, *copy);
    }

    long CloneVertices() {
        IwTA<IwVertex*> vertices;
        long status = m_from.GetVertices(vertices);
        for (unsigned long i = 0; status == IW_SUCCESS && i < vertices.GetSize(); ++i) {
            IwVertex* copy = nullptr;
            status = IwTopologyEditor::AddVertex(m_to, vertices[i]->GetPoint(), copy);
            if (status == IW_SUCCESS) {
                // Entered under the original's address so that CloneEdges, CloneShells and
                // CloneEdgeuses can find it.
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
            // Both ends come from m_map, so CloneVertices must have finished. A closed edge whose
            // two ends are the same vertex gets the same copy twice.
            status = IwTopologyEditor::AddEdge(m_to, Map(edge->GetStartVertex()),
                                               Map(edge->GetEndVertex()), copy);
            if (status != IW_SUCCESS)
                break;
            m_map[edge] = copy;
            copy->SetTolerance(edge->GetTolerance());
            // The curve and its interval are set together, since the interval is a range of that
            // curve's parameter. Capturing by reference is fine because CopyGeometry calls the
            // lambda before it returns.
            status = CopyGeometry(edge->GetCurve(), [&](IwCurve* curve) {
                IwTopologyEditor::SetCurve(*copy, curve, edge->GetInterval());
            });
            // These are the edge's own attributes; those of its curve were copied by CopyGeometry.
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

    // Loops get only their attributes and their entry in m_map here. Their edgeuses hang below
    // loopuses and are made later by CloneLoopuses.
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

    // Copies every child of kind T of from below to: make gives a child's copy, which then
    // takes the child's attributes, and descend copies what lies below the child.
    template <class T, class Make, class Descend>
    long CloneChildren(const IwOwningTopology& from, Make make, Descend descend) {
        IwTA<T*> children;
        long status = from.GetAll(children);
        for (unsigned long i = 0; status == IW_SUCCESS && i < children.GetSize(); ++i) {
            T* copy = nullptr;
            status = make(*children[i], copy);
            // Leaves before the copy is entered or used, since make may have failed without
            // setting it.
            if (status != IW_SUCCESS)
                break;
            m_map[children[i]] = copy;
            status = CopyAttributes(*children[i], *copy);
            if (status == IW_SUCCESS)
                status = descend(*children[i], *copy);
        }
        return status;
    }

    long CloneRegions() {
        return CloneChildren<IwRegion>(
            m_from,
            [this](const IwRegion& region, IwRegion*& copy) {
                // The target's infinite region already exists, so the original's is mapped onto it
                // instead of being added. For a finite region AddRegion replaces this value: an
                // original with one infinite and two finite regions leads to two AddRegion calls.
                copy = m_to.GetInfiniteRegion();
                return region.IsInfinite() ? IW_SUCCESS : IwTopologyEditor::AddRegion(m_to, copy);
            },
            [this](const IwRegion& region, IwRegion& copy) { return CloneShells(region, copy); });
    }

    long CloneShells(const IwRegion& region, IwRegion& to) {
        return CloneChildren<IwShell>(
            region,
            [this, &to](const IwShell& shell, IwShell*& copy) {
                long status = IwTopologyEditor::AddShell(to, shell.GetShellType(), copy);
                // A shell without a vertex passes null on, as Map returns null for null.
                if (status == IW_SUCCESS)
                    IwTopologyEditor::SetShellVertex(*copy, Map(shell.GetVertex()));
                return status;
            },
            [this](const IwShell& shell, IwShell& copy) {
                long status = CloneFaceuses(shell, copy);
                // Edgeuses may hang directly below a shell as well as below a loopuse, so the
                // shell's own are copied after its faceuses.
                return status == IW_SUCCESS ? CloneEdgeuses(shell, copy) : status;
            });
    }

    long CloneFaceuses(const IwShell& shell, IwShell& to) {
        return CloneChildren<IwFaceuse>(
            shell,
            [this, &to](const IwFaceuse& faceuse, IwFaceuse*& copy) {
                // The face must already be in m_map, because the result is dereferenced;
                // CloneFaces has to run before CloneRegions.
                return IwTopologyEditor::AddFaceuse(to, *Map(faceuse.GetFace()),
                                                    faceuse.GetOrientation(), copy);
            },
            [this](const IwFaceuse& faceuse, IwFaceuse& copy) {
                return CloneLoopuses(faceuse, copy);
            });
    }

    long CloneLoopuses(const IwFaceuse& faceuse, IwFaceuse& to) {
        return CloneChildren<IwLoopuse>(
            faceuse,
            [this, &to](const IwLoopuse& loopuse, IwLoopuse*& copy) {
                // Likewise relies on CloneLoops having entered each loop of the face.
                return IwTopologyEditor::AddLoopuse(to, *Map(loopuse.GetLoop()),
                                                    loopuse.GetOrientation(), copy);
            },
            [this](const IwLoopuse& loopuse, IwLoopuse& copy) {
                return CloneEdgeuses(loopuse, copy);
            });
    }

    long CloneEdgeuses(const IwOwningTopology& owner, IwOwningTopology& to) {
        return CloneChildren<IwEdgeuse>(
            owner,
            [this, &to](const IwEdgeuse& edgeuse, IwEdgeuse*& copy) {
                // Edge and vertex are passed as pointers, so an edgeuse whose edge is null hands
                // null on instead of failing in Map.
                long status = IwTopologyEditor::AddEdgeuse(to, Map(edgeuse.GetEdge()),
                                                           Map(edgeuse.GetStartVertex()),
                                                           edgeuse.GetOrientation(), copy);
                if (status != IW_SUCCESS)
                    return status;
                return CopyGeometry(edgeuse.GetUVTrimCurvePointer(), [copy](IwCurve* curve) {
                    IwTopologyEditor::SetUVCurve(*copy, curve);
                });
            },
            [](const IwEdgeuse&, IwEdgeuse&) { return IW_SUCCESS; });
    }

    // Mates, radial partners and first uses, once every element has its copy (links of an
    // original that lead out of it are left empty).
    void Link() {
        // The order of an unordered map does not matter here: every copy exists and the loop adds
        // no entries. Two originals that name each other are met twice, so A and B give a call for
        // (A, B) and one for (B, A).
        for (const auto& [original, copy] : m_map) {
            // The original's dynamic type picks the links to restore, and the copy, being of the
            // same kind, can then be cast statically. Vertices, faces, loops, shells and regions
            // match no branch.
            if (const auto* faceuse = dynamic_cast<const IwFaceuse*>(original)) {
                if (IwFaceuse* other = Map(faceuse->GetOtherFaceuse()))
                    IwTopologyEditor::PairFaceuses(*static_cast<IwFaceuse*>(copy), *other);
            } else if (const auto* loopuse = dynamic_cast<const IwLoopuse*>(original)) {
                if (IwLoopuse* mate = Map(loopuse->GetMate()))
                    IwTopologyEditor::PairLoopuses(*static_cast<IwLoopuse*>(copy), *mate);
            } else if (const auto* edgeuse = dynamic_cast<const IwEdgeuse*>(original)) {
                auto* use = static_cast<IwEdgeuse*>(copy);
                if (IwEdgeuse* mate = Map(edgeuse->GetMate()))
                    IwTopologyEditor::PairEdgeuses(*use, *mate);
                if (IwEdgeuse* radial = Map(edgeuse->GetRadial()))
                    IwTopologyEditor::SetRadial(*use, *radial);
            } else if (const auto* edge = dynamic_cast<const IwEdge*>(original)) {
                // Carries over which use comes first on the edge, so that it does not depend on
                // the order in which the edgeuses were added.
                IwTopologyEditor::SetFirstEdgeuse(*static_cast<IwEdge*>(copy),
                                                  Map(IwTopologyEditor::FirstEdgeuse(*edge)));
            }
        }
    }

    const IwBrep& m_from;
    IwBrep& m_to;
    const IwContext& m_context;
    // Keys belong to m_from and values to m_to; the map owns neither.
    std::unordered_map<const IwTopology*, IwTopology*> m_map;
};

} // namespace

// A constructor has no status to return, so a failure is reported through iwos_ErrorMessage and
// leaves an empty B-rep. The infinite region must exist before Run, because CloneRegions maps onto
// it.
IwBrep::IwBrep(const IwBrep& other) : IwSAGObject(other), m_tolerance(other.m_tolerance) {
    long status = IwTopologyEditor::EnsureInfiniteRegion(*this);
    if (status == IW_SUCCESS)
        status = BrepCloner(other, *this).Run();
    if (status == IW_SUCCESS)
        return;
    IwTopologyEditor::DeleteTopology(*this);
    IwTopologyEditor::EnsureInfiniteRegion(*this);
    // Run copies the B-rep's own attributes first, so some may be present whichever stage failed.
    // The list shrinks with each removal, hence index 0 every time.
    while (!GetAttributes().IsEmpty())
        RemoveAttribute(GetAttributes()[0]);
    iwos_ErrorMessage(status, __FILE__, __LINE__, "IwBrep copy left empty");
}
