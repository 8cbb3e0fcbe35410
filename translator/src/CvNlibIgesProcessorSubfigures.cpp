/*
 * Builds library objects for subfigure definitions and for the instances that place them. A
 * definition becomes an assembly holding copies of its members, wrapped in an assembly instance
 * and stored; an instance copies the definition's stored object, places that copy and stores it
 * under its own entry. The context processes a referenced entry before its object is looked up, so
 * both paths call Process first. Status 1000 means success, and other values travel back to the
 * caller.
 */
#include "CvAbstractMessageLogger.h"
#include "CvIgesCountedGroup.h"
#include "CvIgesParameterValues.h"
#include "CvMatrixFunctions.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"

#include "nlib/geometry.h"
#include "nlib/matrix.h"

#include <cstdio>

namespace {

// A copy of a definition's object that an instance can place: an assembly instance, a B-rep, a
// non-manifold B-rep or a shell copied whole, a collection as one referring to the same members.
// 1001 for any other kind.
long CopyForPlacement(const CvNlibObject& object, CvNlibObject*& copy) {
    // The switch works on the object's major type. `copy` is written for a collection only after
    // all members went in, so a failure part way deletes the half-filled collection and leaves the
    // caller's pointer as it was.
    switch (object.GetMajorType()) {
    case CvNlibMajorAssemblyInstance:
    case CvNlibMajorBrep:
    case CvNlibMajorNMTBrep:
    case CvNlibMajorShell:
        return object.MakeCopy(copy);
    case CvNlibMajorIgesCollection: {
        auto* collection = new CvNlibIgesCollection(false);
        if (!collection)
            return CvIgesMade(nullptr);
        const long status =
            CopyCollectionMembers(*collection, static_cast<const CvNlibIgesCollection&>(object));
        if (status != 1000) {
            delete collection;
            return status;
        }
        copy = collection;
        return 1000;
    }
    default:
        return 1001;
    }
}

} // namespace

// Members keep their keys from the source. The first failure ends the loop without removing what
// was already added, so the caller must discard the target, as CopyForPlacement does.
long CopyCollectionMembers(CvNlibIgesCollection& target, const CvNlibIgesCollection& source) {
    for (auto member = source.Begin(); member != source.End(); ++member) {
        // A null member counts as success and is left out, so the target may end up with fewer
        // entries than the source.
        const long status = member->second ? target.AddObject(member->first, member->second) : 1000;
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibIgesProcessor::Process308() {
    CvFFDIterator it = ParameterIterator();
    long status = SkipValues(it, 1);
    const CvStdString name = it.GetString(CvStdString());
    CvStdVector<unsigned> members;
    // The name is taken before `it++` moves past it, and its own status is checked before the
    // member group is read. The order must match the order of the values in the entry.
    if (status != 1000 || (status = it++) != 1000 || (status = name.IsOkay()) != 1000 ||
        (status = ReadCountedGroup(it, members, PointerValue)) != 1000)
        return status;
    // Our own writer's B-rep forms, when the members fit them.
    CvNlibObject* labelled = nullptr;
    // Three outcomes: a failure ends the entry, an object in `labelled` is stored as the result,
    // and a null `labelled` with status 1000 falls through to the plain assembly.
    if ((status = TrialProcessLabelled(name, members, labelled)) != 1000)
        return status;
    if (labelled)
        return FinishAndStore(labelled, it);
    CvStdAutoPtr<CvNlibAssembly> assembly(new CvNlibAssembly);
    if (!assembly.get())
        return CvIgesMade(nullptr);
    if ((status = assembly->SetName(name)) != 1000)
        return status;
    // Counts the members that really reached the assembly. For members 0, 15 and 21, where 15 has
    // no object, two warnings are sent and `usable` ends at 1.
    unsigned usable = 0;
    for (unsigned member : members) {
        if ((status = AddAssemblyMember(*assembly, member, 0, usable)) != 1000)
            return status;
    }
    return StoreAssembly(assembly, usable, it);
}

long CvNlibIgesProcessor::StoreAssembly(CvStdAutoPtr<CvNlibAssembly>& assembly, unsigned usable,
                                        CvFFDIterator& it) {
    // An assembly without usable members is still stored; the warning only reports it. If the
    // logger itself returns a failure, the entry stops here.
    if (usable == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "No usable entities in subfigure DE %u", m_de);
        const long status = m_context->GetLogger().Send(CvSeverityWarning, text);
        if (status != 1000)
            return status;
    }
    auto* instance = new CvNlibAssemblyInstance(assembly.get());
    if (!instance)
        return CvIgesMade(nullptr);
    // The smart pointer lets go only once the instance exists and holds the assembly. Releasing
    // earlier would leave nobody to delete it on the return above.
    assembly.release();
    return FinishAndStore(instance, it);
}

// A member whose processing fails ends the whole definition, while one that merely has no object
// costs a warning and is left out. `matrixDe` 0 means no extra matrix is applied to the member.
long CvNlibIgesProcessor::AddAssemblyMember(CvNlibAssembly& assembly, unsigned member,
                                            unsigned matrixDe, unsigned& usable) {
    long status = member != 0 ? m_context->Process(member) : 1000;
    if (status != 1000)
        return status;
    CvNlibObject* object = nullptr;
    if (member == 0 || m_context->GetObjectNoProcess(member, object) != 1000) {
        char text[96];
        // The entity type is read from the directory only when the entry is present; otherwise the
        // message gives just the number.
        if (m_context->DirectoryPresent(member))
            std::snprintf(text, sizeof text,
                          "Unable to add object (DE %u, type %d) to subfigure definition", member,
                          m_context->GetDirectory(member).entityType);
        else
            std::snprintf(text, sizeof text, "Unable to add object (DE %u) to subfigure definition",
                          member);
        return m_context->GetLogger().Send(CvSeverityWarning, text);
    }
    CvNlibObject* copy = nullptr;
    // The assembly gets its own copy, so the matrix and the id attribute below do not change the
    // object stored for the member, which other entries may refer to.
    if ((status = object->MakeCopy(copy)) != 1000)
        return status;
    CvNlibAttribute* id = nullptr;
    // Until the copy is handed to the assembly this method owns it, so a failure of the matrix or
    // of the id attribute must delete it here.
    if ((matrixDe != 0 && (status = ApplyMatrixOf(matrixDe, copy)) != 1000) ||
        (status = MakeIdAttribute(member, id)) != 1000) {
        delete copy;
        return status;
    }
    copy->AddAttribute(id);
    if ((status = assembly.AddObject(copy)) != 1000)
        return status;
    ++usable;
    // Sets only the lowest bit of the switch and keeps the others: 0 becomes 1, and 2 becomes 3.
    // Members that were skipped never get here.
    if (m_context->EnsureSubfigureComponentsArePhysicallyDependent() &&
        m_context->DirectoryPresent(member))
        m_context->GetDirectory(member).subordinateEntitySwitch |= 1;
    return 1000;
}

// The definition is resolved and copied before the translation and scale are read. The stored
// definition stays unchanged, so further instances can start from it.
long CvNlibIgesProcessor::Process408() {
    CvFFDIterator it = ParameterIterator();
    unsigned definition = 0;
    long status = ReadPointer(it, definition);
    if (status != 1000)
        return status;
    if (definition == 0)
        return Refuse("Subfigure instance refused: it names no definition");
    if ((status = m_context->Process(definition)) != 1000)
        return status;
    CvNlibObject* object = nullptr;
    if (m_context->GetObjectNoProcess(definition, object) != 1000)
        return Refuse("Subfigure instance refused: its definition has no object");
    CvNlibObject* made = nullptr;
    if ((status = CopyForPlacement(*object, made)) != 1000)
        return RefuseIfRefused(status,
                               "Subfigure instance refused: its definition cannot be placed");
    // `made` keeps the same address as the smart pointer, because it is needed again after the
    // release below.
    CvStdAutoPtr<CvNlibObject> copy(made);
    point translation{};
    if ((status = ReadPoint(it, translation)) != 1000)
        return status;
    const double scale = it.GetReal(1.0);
    if ((status = it++) != 1000 || (status = Place(*copy, scale, translation)) != 1000)
        return status;
    // On failure the attachment has deleted the copy.
    status = AttachAttributes(copy.release(), it);
    // `made` is used only when attaching succeeded; after a failure it points to a deleted object.
    return status != 1000 ? status : m_context->AddObject(m_de, made);
}

// The order is scale, then the entry's own transformation, then translation. With no entry
// transformation, scale 2 and translation (5,0,0) take the point (1,0,0) to (7,0,0); translating
// first would give (12,0,0).
long CvNlibIgesProcessor::Place(CvNlibObject& copy, double scale, const point& translation) {
    CvNlibStack scratch;
    long status = 1000;
    // The exact comparison is enough to skip the work for 1.0, which is also the default
    // Process408 passes when reading the scale.
    if (scale != 1.0) {
        rmatrix scaling{};
        if ((status = MakeUniformScaleMatrix(scale, scratch(), scaling)) != 1000 ||
            (status = copy.Transform(&scaling)) != 1000)
            return RefuseIfRefused(status, "Subfigure instance refused: it cannot be scaled");
    }
    if ((status = ApplyTransformation(&copy)) != 1000)
        return status;
    const point origin{};
    double distance = 0;
    // A translation no longer than 1e-15 counts as none, so no shift matrix is built from a vector
    // without usable length.
    if (G_dispop(&origin, &translation, &distance) != 0 || distance <= 1e-15)
        return 1000;
    rmatrix shift{};
    M_inirma(&shift);
    if (G_tratrl(&origin, &translation, &shift, scratch()) != 0)
        return Refuse("Subfigure instance refused: its translation cannot be made");
    return copy.Transform(&shift);
}
