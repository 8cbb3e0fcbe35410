#include "CvTSLibAssemblyDisassembly.h"

#include "CvStdVector.h"
#include "CvTSLibAttributeMerge.h"
#include "CvTSLibPassTopology.h"
#include "CvTSLibShared.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"

namespace {

using InstancePath = CvStdVector<const IwAssemblyInstance*>;

// Deletes the attributes of list.
void DeleteAttributes(IwTA<IwAttribute*>& list) {
    for (unsigned long i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}

// A level's merged attribute list, deleted with the level.
class LevelAttributes {
public:
    LevelAttributes() = default;
    LevelAttributes(const LevelAttributes&) = delete;
    LevelAttributes& operator=(const LevelAttributes&) = delete;
    ~LevelAttributes() { DeleteAttributes(list); }

    IwTA<IwAttribute*> list;
};

// The instance's entry at the end of the path, taken off again on every way out.
class PathEntry {
public:
    explicit PathEntry(InstancePath& path) : m_path(path) {}
    PathEntry(const PathEntry&) = delete;
    PathEntry& operator=(const PathEntry&) = delete;
    ~PathEntry() {
        if (m_pushed)
            PopInstancePath();
    }

    long Push(const IwAssemblyInstance* instance) {
        m_path.push_back(instance);
        m_pushed = m_path.IsOkay() == 1000;
        return m_pushed ? 1000 : 1002;
    }

private:
    void PopInstancePath() { m_path.pop_back(); }

    InstancePath& m_path;
    bool m_pushed = false;
};

// The number of faces, edges and vertices of brep: a copy of it must have as many.
unsigned long CountElements(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    if (brep.GetFaces(faces) != 1000 || brep.GetEdges(edges) != 1000 ||
        brep.GetVertices(vertices) != 1000)
        return static_cast<unsigned long>(-1);
    return faces.GetSize() + edges.GetSize() + vertices.GetSize();
}

// A copy of brep in its context. The kit's copy leaves out what it cannot allocate, so a copy
// that lacks elements counts as out of memory too.
long CopyBrep(const IwBrep& brep, IwBrep*& copy) {
    copy = new (brep.GetContext()) IwBrep(brep);
    if (copy && CountElements(*copy) == CountElements(brep))
        return 1000;
    delete copy;
    copy = nullptr;
    return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
}

// Moves brep by each instance of path, the innermost first: its placement, then the mirror in
// that placement, then its scale.
long ApplyInstancePath(const InstancePath& path, IwBrep* brep) {
    const IwAxis2Placement identity;
    for (unsigned i = path.size(); i-- > 0;) {
        const IwAssemblyInstance* instance = path[i];
        long status = brep->Transform(instance->GetPlacement(), nullptr);
        if (status == 1000 && instance->IsMirrored())
            status = brep->Mirror(instance->GetPlacement());
        if (status == 1000)
            status = brep->Transform(identity, &instance->GetScale());
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Replaces the attributes of brep by those of list, which it takes over (list is emptied).
long ReplaceAttributes(IwBrep* brep, IwTA<IwAttribute*>& list) {
    while (!brep->GetAttributes().IsEmpty())
        brep->RemoveAttribute(brep->GetAttributes()[0]);
    while (!list.IsEmpty()) {
        const long status = brep->AddAttribute(list[0]);
        if (status != 1000)
            return status;
        list.RemoveAt(0);
    }
    return 1000;
}

long DisassembleInstance(const IwAssemblyInstance* instance,
                         CvTSLibAssemblyEntityReceptacle& receptacle, InstancePath& path,
                         const IwTA<IwAttribute*>& inherited);

long DisassembleComponent(const IwSAGObject* component, CvTSLibAssemblyEntityReceptacle& receptacle,
                          InstancePath& path, const IwTA<IwAttribute*>& inherited) {
    if (component->IsKindOf(IW_ASSEMBLY_INSTANCE_TYPE))
        return DisassembleInstance(static_cast<const IwAssemblyInstance*>(component), receptacle,
                                   path, inherited);
    if (!component->IsKindOf(IW_BREP_TYPE))
        return 1001;
    const auto* brep = static_cast<const IwBrep*>(component);
    IwBrep* copy = nullptr;
    long status = CopyBrep(*brep, copy);
    if (status != 1000)
        return status;
    LevelAttributes own;
    status = ApplyInstancePath(path, copy);
    if (status == 1000)
        status = MergeIwAttributeLists(inherited, brep->GetAttributes(), true, own.list);
    if (status == 1000)
        status = ReplaceAttributes(copy, own.list);
    if (status != 1000) {
        delete copy;
        return status;
    }
    status = receptacle.PassObject(copy);
    if (!receptacle.KeepsPassedObjects())
        delete copy;
    return status;
}

long DisassembleInstance(const IwAssemblyInstance* instance,
                         CvTSLibAssemblyEntityReceptacle& receptacle, InstancePath& path,
                         const IwTA<IwAttribute*>& inherited) {
    PathEntry entry(path);
    long status = entry.Push(instance);
    if (status != 1000)
        return status;
    LevelAttributes level;
    status = MergeIwAttributeLists(inherited, instance->GetAttributes(), true, level.list);
    if (status != 1000)
        return status;
    const IwAssembly* assembly = instance->GetAssembly();
    if (!assembly || !assembly->IsKindOf(IW_ASSEMBLY_TYPE))
        return 1000;
    IwTA<IwSAGObject*> components;
    status = assembly->GetComponents(components);
    for (unsigned long i = 0; status == 1000 && i < components.GetSize(); ++i)
        status = DisassembleComponent(components[i], receptacle, path, level.list);
    return status;
}

} // namespace

long CvTSLibReceptacleInterfaceReceptacle::PassObject(IwTopology* object) {
    return PassTopologyObject(m_receptacle, object);
}

long DisassembleAssemblyInstance(const IwAssemblyInstance* instance,
                                 CvTSLibAssemblyEntityReceptacle& receptacle) {
    InstancePath path;
    const IwTA<IwAttribute*> nothingInherited;
    return DisassembleInstance(instance, receptacle, path, nothingInherited);
}
