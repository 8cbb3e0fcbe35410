/*
 * Writes named groups of IGES entities as a subfigure definition (308) plus instances (408) that
 * place it, and maps assemblies and their instances onto that pair. Control runs from
 * WriteAssemblyInstance to WriteAssembly, which writes the members, then the definition, and hands
 * its directory entry back for the instance to point at. Members must be in m_file before their
 * definition, because the nesting depth is read from their stored parameters. m_assemblyEntries
 * remembers written assemblies, so a repeated one shares a single definition.
 */
#include "CvMatrixFunctions.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibStack.h"

#include "nlib/matrix.h"

#include <cmath>

namespace {

// The DEPTH of a subfigure definition over members: 0 without instances among them, else one
// more than the deepest definition that a member instance places.
int SubfigureDepth(const CvIgesFile& file, const CvStdVector<unsigned>& members) {
    int depth = 0;
    for (unsigned i = 0; i < members.size(); ++i) {
        if (!file.ParametersPresent(members[i]))
            continue;
        const CvFreeFormattedData& instance = file.GetParameters(members[i]);
        // Parameter 0 holds the entity type and parameter 1 of a 408 the pointer to its
        // definition. Members of another type add nothing to the depth.
        if (instance.Size() < 2 || instance.GetTag(0) != CvFFDInteger ||
            instance.GetInteger(0) != 408 || instance.GetTag(1) != CvFFDInteger)
            continue;
        const int definition = instance.GetInteger(1);
        if (definition <= 0 || !file.ParametersPresent(static_cast<unsigned>(definition)))
            continue;
        const CvFreeFormattedData& values = file.GetParameters(static_cast<unsigned>(definition));
        // Parameter 1 of a definition is its own depth. Placing definitions of depth 0, 2 and 1 in
        // turn moves the result to 1, then 3, and leaves it at 3.
        if (values.Size() >= 2 && values.GetTag(1) == CvFFDInteger && values.GetInteger(1) >= depth)
            depth = values.GetInteger(1) + 1;
    }
    return depth;
}

} // namespace

long CvNlibIgesCreator::WriteSubfigureDefinition(const CvStdString& name,
                                                 const CvStdVector<unsigned>& members,
                                                 unsigned& de) {
    if (name.IsOkay() != 1000)
        return 1002;
    // Taken before the entity is started, from members that are already written.
    const int depth = SubfigureDepth(m_file, members);
    return WriteEntity(
        308, 0, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(depth);
            if (status == 1000)
                status = aid.AddString(name);
            if (status == 1000)
                status = aid.AddInteger(static_cast<int>(members.size()));
            for (unsigned i = 0; status == 1000 && i < members.size(); ++i)
                status = aid.AddPointer(static_cast<int>(members[i]));
            return status;
        },
        de);
}

// Scale and translation go into the parameters, while a rotation can only be given through the
// matrix that the directory entry points at. A transformDE of 0 means no matrix.
long CvNlibIgesCreator::WriteSubfigureInstance(unsigned definitionDE, const point& translation,
                                               double scale, unsigned transformDE,
                                               unsigned subordinate, unsigned use,
                                               const CvNlibAttribute* attributes, unsigned& de) {
    return WriteEntity(
        408, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            if (transformDE != 0) {
                CvIgesDirectoryEntry& entry = aid.GetDirectory();
                // The slot must still be empty, otherwise a matrix set earlier for this entry
                // would be overwritten.
                const long status =
                    cv_assert2(entry.transformationMatrix == 0, kIgesWriteSource, __LINE__, 1005);
                if (status != 1000)
                    return status;
                entry.transformationMatrix = static_cast<int>(transformDE);
            }
            long status = aid.AddPointer(static_cast<int>(definitionDE));
            if (status == 1000)
                status = CvAddReals(aid, translation.x, translation.y, translation.z, scale);
            return status;
        },
        de);
}

// Places the new definition once, at the origin with scale 1 and no matrix. The attributes,
// subordinate and use values go to the instance; the definition gets none of them.
long CvNlibIgesCreator::WriteSubfigure(const CvStdString& name,
                                       const CvStdVector<unsigned>& members, unsigned subordinate,
                                       unsigned use, const CvNlibAttribute* attributes,
                                       unsigned& de) {
    unsigned definition = 0;
    const long status = WriteSubfigureDefinition(name, members, definition);
    if (status != 1000)
        return status;
    return WriteSubfigureInstance(definition, point{0.0, 0.0, 0.0}, 1.0, 0, subordinate, use,
                                  attributes, de);
}

// Entry for an instance that no other entity owns: subordinate and use are 0, and the resulting
// directory entry is dropped.
long CvNlibIgesCreator::WriteAssemblyInstance(const CvNlibAssemblyInstance* instance) {
    unsigned de = 0;
    return WriteAssemblyInstance(instance, 0, 0, de);
}

// The first call writes the definition and later calls return its entry, so the use value of the
// first call is the one its members keep.
long CvNlibIgesCreator::WriteAssembly(const CvNlibAssembly* assembly, unsigned use, unsigned& de) {
    auto* key = const_cast<CvNlibAssembly*>(assembly);
    if (const auto* known = m_assemblyEntries.find(key); known != m_assemblyEntries.end()) {
        de = known->second;
        return 1000;
    }
    // An assembly that holds an instance of itself would be written without end.
    const CvNlibAssembly::Walk walk(*assembly);
    long status = walk.Status();
    if (status != 1000)
        return status;
    CvStdVector<unsigned> members;
    for (CvNlibObject* const* member = assembly->Begin(); member != assembly->End(); ++member) {
        // Members are written with subordinate 1 because the definition owns them. A member that
        // is itself an assembly instance can lead back into this method.
        unsigned memberDE = 0;
        if ((status = WriteObject(*member, 1, use, memberDE)) != 1000 ||
            (status = CvAppendDE(members, memberDE)) != 1000)
            return status;
    }
    if ((status = WriteSubfigureDefinition(assembly->GetName(), members, de)) != 1000)
        return status;
    // Stored only once the definition exists, so a failed write leaves no entry behind for a later
    // call to find.
    m_assemblyEntries[key] = de;
    if ((status = m_assemblyEntries.IsOkay()) != 1000)
        return status;
    key->AddInstance();
    return 1000;
}

long CvNlibIgesCreator::WriteAssemblyInstance(const CvNlibAssemblyInstance* instance,
                                              unsigned subordinate, unsigned use, unsigned& de) {
    unsigned definitionDE = 0;
    long status = WriteAssembly(instance->GetAssembly(), use, definitionDE);
    if (status != 1000)
        return status;
    double scale = 1.0;
    unsigned transformDE = 0;
    const rmatrix* placement = instance->GetTransform();
    double** rows = nullptr;
    // Without matrix rows the instance keeps scale 1 and gets no transform.
    if (M_rmarmp(placement, &rows) == 0 && rows) {
        // maxRow and maxCol are highest indices, so 3 stands for a 4 by 4 matrix, which the access
        // to rows[3][3] relies on.
        if (placement->maxRow != 3 || placement->maxCol != 3)
            return 1001;
        // The homogeneous divisor becomes the instance's scale, the matrix is written without it.
        const double w = rows[3][3];
        // A divisor this close to zero has no usable reciprocal.
        if (std::fabs(w) < 1e-12)
            return 1001;
        scale = 1.0 / w;
        CvNlibStack ws;
        rmatrix divisor{};
        rmatrix product{};
        if (M_inirma(&divisor) != 0 || M_getrma(&divisor, 3, 3, 0, 4, ws()) != 0 ||
            M_inirma(&product) != 0)
            return 1001;
        IdentityMatrix(divisor);
        // With w = 0.5 the scale becomes 2, and the product's last diagonal element is 0.5 * 2 =
        // 1.
        divisor.row[3][3] = scale;
        if (M_rmamul(placement, &divisor, &product, ws()) != 0)
            return 1001;
        if ((status = WriteTransform(&product, nullptr, transformDE)) != 1000)
            return status;
    }
    // The translation stays zero because the matrix already carries the placement; giving it here
    // too would apply it twice.
    return WriteSubfigureInstance(definitionDE, point{0.0, 0.0, 0.0}, scale, transformDE,
                                  subordinate, use, instance->GetFirstAttribute(), de);
}
