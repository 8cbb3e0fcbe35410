/*
 * Converts kit assemblies and their instances into object-model ones, recursing through nested
 * instances and turning B-rep components into points, coordinate systems, curves or solids.
 * Converting an instance first converts the assembly it refers to, then places, scales, attributes
 * and names the new instance. Converted assemblies are cached by source pointer, so instances of
 * one assembly share one result, while a second set holds the assemblies still being converted so
 * that a cycle ends in an error. A status of 1000 means success, and other values are passed up to
 * the caller.
 */
#include "CvTSLibToNlibObject.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCurve.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibPassTopology.h"
#include "CvTSLibShared.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwVertex.h"

#include "nlib/matrix.h"

namespace {

point ToPoint(const IwVector3d& v) {
    return {v.x, v.y, v.z};
}

// Hands object (deleted on failure) to assembly once fill has given it what it carries.
template <class T, class Fill> long AddFilled(T* object, CvNlibAssembly& assembly, Fill&& fill) {
    if (!object)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // Filling comes before adding, so the assembly does not receive an object whose attributes or
    // geometry failed to convert.
    if (const long status = fill(*object); status != 1000) {
        delete object;
        return status;
    }
    return assembly.AddObject(object);
}

// Gives instance the name, replacing the text of a name it carries already.
long NameInstance(CvNlibAssemblyInstance& instance, const char* text) {
    const CvStdString name(text);
    long status = name.IsOkay();
    // An empty name is no error: status is 1000 here, and a name the instance already carries
    // stays as it is.
    if (status != 1000 || name.size() == 0)
        return status;
    if (auto* named = FindAttribute<CvNlibNameProperty>(instance.GetFirstAttribute()))
        return named->SetName(name);
    auto* property = new CvNlibNameProperty;
    if (!property)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    if ((status = property->SetName(name)) != 1000) {
        delete property;
        return status;
    }
    instance.AddAttribute(property);
    return 1000;
}

// Places instance as the kit placement does.
long PlaceInstance(CvNlibAssemblyInstance& instance, const IwAxis2Placement& placement) {
    // The matrix gets its storage through workspace, so workspace has to stay in scope until
    // Transform has run.
    CvNlibStack workspace;
    rmatrix matrix{};
    M_inirma(&matrix);
    // The loops below write row[0][0] to row[3][3], so the request must cover index 3 in both
    // directions.
    if (M_getrma(&matrix, 3, 3, 0, 4, workspace()) != 0)
        return 1001;
    double values[4][4];
    placement.GetMatrix(values);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            matrix.row[i][j] = values[i][j];
    return instance.Transform(&matrix);
}

} // namespace

// Gives back the use ConvertIwAssembly took for the cache. An assembly is deleted here only when
// that was its last use; one that still has instances elsewhere lives on.
CvTSLibToNlibObject::~CvTSLibToNlibObject() {
    for (const auto& cached : m_assemblies) {
        bool lastGone = false;
        cached.second->RemoveInstance(lastGone);
        if (lastGone)
            delete cached.second;
    }
}

// The result belongs to the cache and its instances, not to the caller. The lookup goes by
// address: two instances of one source assembly get the same object, and the second skips the
// conversion, but two equal assemblies at different addresses are converted separately.
long CvTSLibToNlibObject::ConvertIwAssembly(const IwAssembly* assembly, CvNlibAssembly*& out) {
    out = nullptr;
    if (!assembly)
        return 1001;
    if (const auto* cached = m_assemblies.find(assembly); cached != m_assemblies.end()) {
        out = cached->second;
        return 1000;
    }
    // An assembly met again while its own components are converted holds itself.
    if (m_assembliesInConversion.find(assembly) != m_assembliesInConversion.end())
        return 1001;
    m_assembliesInConversion.insert(assembly);
    long status = m_assembliesInConversion.IsOkay();
    if (status != 1000)
        return status;

    CvStdAutoPtr<CvNlibAssembly> made(new CvNlibAssembly);
    IwTA<IwSAGObject*> components;
    if (!made.get())
        status = ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    else if (assembly->GetComponents(components) != IW_SUCCESS)
        status = ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // A failed component ends the loop through its condition rather than a return, so the erase
    // below still runs. Without it, a later try at the same assembly would be taken for a cycle.
    for (unsigned long i = 0; status == 1000 && i < components.GetSize(); ++i)
        status = AddAssemblyComponent(components[i], made.get());
    m_assembliesInConversion.erase(assembly);
    // Erasing needs no memory: the check only clears the set's flags.
    m_assembliesInConversion.IsOkay();
    if (status != 1000)
        return status;

    // Only an assembly whose components all converted gets this far; made deletes a partly filled
    // one on the earlier returns.
    m_assemblies[assembly] = made.get();
    if ((status = m_assemblies.IsOkay()) != 1000)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // The cache's own use keeps the assembly alive for the converter's life, however many of
    // the instances made with it their owners delete.
    made->AddInstance();
    out = made.release();
    return 1000;
}

// On success the caller owns out; on failure out is null.
long CvTSLibToNlibObject::ConvertIwAssemblyInstance(const IwAssemblyInstance* instance,
                                                    CvNlibAssemblyInstance*& out) {
    out = nullptr;
    if (!instance)
        return 1001;
    CvNlibAssembly* assembly = nullptr;
    long status = ConvertIwAssembly(instance->GetAssembly(), assembly);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibAssemblyInstance> made(new CvNlibAssemblyInstance(assembly));
    if (!made.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    // The steps stop at the first failure. Naming must follow the attributes: they may bring a
    // name property, which NameInstance then overwrites with the instance's own name instead of
    // adding a second one.
    if ((status = PlaceInstance(*made, instance->GetPlacement())) != 1000 ||
        (status = made->Scale(instance->GetScale().x)) != 1000 ||
        (status = ConvertIwAttributes(instance, made.get())) != 1000 ||
        (status = NameInstance(*made, instance->GetName())) != 1000)
        return status;
    out = made.release();
    return 1000;
}

// Nested instances recurse through ConvertIwAssemblyInstance. Any other component has to be a
// B-rep, or the result is 1001, which fails the whole assembly.
long CvTSLibToNlibObject::AddAssemblyComponent(const IwSAGObject* component,
                                               CvNlibAssembly* assembly) {
    if (component->GetType() == IW_ASSEMBLY_INSTANCE_TYPE) {
        CvNlibAssemblyInstance* instance = nullptr;
        const long status =
            ConvertIwAssemblyInstance(static_cast<const IwAssemblyInstance*>(component), instance);
        return status == 1000 ? assembly->AddObject(instance) : status;
    }
    if (!component->IsKindOf(IW_BREP_TYPE))
        return 1001;
    const auto* brep = static_cast<const IwBrep*>(component);
    // A kind other than point, coordinate system or curve falls through to the solid conversion at
    // the end.
    long kind = 0;
    FindObjectKind(*brep, kind);

    if (kind == CvNlibMajorPoint || kind == CvNlibMajorCoordinateSystem) {
        IwTA<IwVertex*> vertices;
        if (brep->GetShellVertices(vertices) != IW_SUCCESS)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        const auto carryAttributes = [&](CvNlibObject& object) {
            return ConvertIwAttributes(brep, &object);
        };
        if (kind == CvNlibMajorPoint) {
            // The point is taken from the first vertex, so an empty list has to be refused before
            // indexing.
            if (vertices.GetSize() == 0)
                return 1001;
            return AddFilled(new CvNlibPoint(ToPoint(vertices[0]->GetPoint())), *assembly,
                             carryAttributes);
        }
        IwVector3d origin, x, y, z;
        if (const long status = ConvertVerticesToSystem(vertices, origin, x, y, z); status != 1000)
            return status;
        return AddFilled(
            new CvNlibCoordinateSystem, *assembly, [&](CvNlibCoordinateSystem& system) {
                const long status =
                    system.SetSystem(ToPoint(origin), ToPoint(x), ToPoint(y), ToPoint(z));
                return status == 1000 ? carryAttributes(system) : status;
            });
    }
    if (kind == CvNlibMajorCurve) {
        IwTA<IwEdge*> edges;
        if (brep->GetWireEdges(edges) != IW_SUCCESS)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        // Every wire edge becomes a curve object of its own: three edges add three curves, and no
        // edges add nothing and still succeed.
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            CvNlibCurve* curve = nullptr;
            long status = ConvertIwCurve(edges[i]->GetCurve(), curve);
            if (status == 1000)
                status = assembly->AddObject(curve);
            if (status != 1000)
                return status;
        }
        return 1000;
    }
    CvNlibAbstractSolid* solid = nullptr;
    const long status = ConvertIwBrep(brep, solid);
    return status == 1000 ? assembly->AddObject(solid) : status;
}
