/*
 * Routes each object read by a translator to the importer call for its kind, and takes compound
 * objects apart on the way. PassObject is the entry: a transformed object is copied and
 * transformed first, a collection is passed member by member, and an assembly instance is
 * disassembled into placed entities that return through a receptacle. Unless an importer overrides
 * them, B-reps are reduced to trimmed surfaces and the other calls accept their input and ignore
 * it. An identifier accompanies each entity; on the assembly route one carried by the entity
 * itself takes precedence. A status other than 1000 stops the pass and is returned.
 */
#include "CvNlibImporterInterface.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibGenericShared.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibObjectAttributes.h"
#include "CvPointerVectorGuard.h"
#include "CvStdAutoPtr.h"

#include "iwos_ErrorMessage.h"
#include "nlib/matrix.h"

namespace {

// Passes each trimmed surface through the importer's PassTrimmedSurface, then deletes them all.
long PassAndDeleteTrimmedSurfaces(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id,
                                  CvStdVector<CvNlibTrimmedSurface*>& surfaces) {
    // The guard deletes the surfaces on every way out, so an importer that wants one after
    // PassTrimmedSurface returns has to copy it.
    CvPointerVectorGuard<CvNlibTrimmedSurface> guard(surfaces);
    // A list that could not grow is turned away here before any of its surfaces is passed.
    long status = surfaces.IsOkay();
    for (unsigned i = 0; status == 1000 && i < surfaces.size(); ++i)
        status = importer.PassTrimmedSurface(id, surfaces[i]);
    return status;
}

// The identifier of the last identifier property of chain that holds one, else fallback.
const CvAbstractIdentifier& CarriedIdentifier(const CvNlibAttribute* chain,
                                              const CvAbstractIdentifier& fallback) {
    // Later properties replace earlier ones: a chain with identifiers x, then an empty property,
    // then y gives y. The returned reference may point into the chain, so it is valid only while
    // the chain and fallback exist.
    const CvAbstractIdentifier* id = &fallback;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        if (a->GetType() != CvNlibIdProperty::kType)
            continue;
        if (const CvAbstractIdentifier* held = static_cast<const CvNlibIdProperty*>(a)->GetId())
            id = held;
    }
    return *id;
}

// Names a collection member after its key. The collection's own identifier serves as the factory,
// so the new one has the same type; a collection without an identifier gives 1001. The output
// property is set only on success.
template <class Key, class Collection>
long MakeKeyedIdProperty(const CvStdPair<Key, CvNlibObject*>& member, const Collection& collection,
                         CvNlibIdProperty*& property) {
    const auto* owner = FindAttribute<CvNlibIdProperty>(collection.GetFirstAttribute());
    if (!owner || !owner->GetId())
        return 1001;
    CvAbstractIdentifier* id = nullptr;
    const long status = owner->GetId()->MakeSameTypeNewId(member.first, id);
    if (status != 1000)
        return status;
    auto* made = new CvNlibIdProperty(id);
    if (!made) {
        // Nothing owns the identifier until the property exists, so this path has to delete it.
        delete id;
        iwos_ErrorMessage(1002, kGenericSourceFile, __LINE__, nullptr);
        return 1002;
    }
    property = made;
    return 1000;
}

// Hands the placed entities of an assembly instance to an importer.
class CvNIIAssemblyEntityReceptacle : public CvNlibAssemblyEntityReceptacle {
public:
    // Importer and identifier are held by reference and must outlive the receptacle.
    CvNIIAssemblyEntityReceptacle(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id)
        : m_importer(importer), m_id(id) {}

    bool KeepsEntities() const override { return false; }
    long ReceiveEntity(CvNlibObject* entity) override { return Pass(*entity); }

private:
    long Pass(const CvNlibObject& entity) {
        // The identifier of the instance is only the fallback for an entity that carries none.
        const CvAbstractIdentifier& id = CarriedIdentifier(entity.GetFirstAttribute(), m_id);
        switch (entity.GetMajorType()) {
        case CvNlibMajorPoint:
            return m_importer.PassPoint(id, static_cast<const CvNlibPoint*>(&entity));
        case CvNlibMajorCoordinateSystem:
            return m_importer.PassCoordinateSystem(
                id, static_cast<const CvNlibCoordinateSystem*>(&entity));
        case CvNlibMajorCurve:
            return m_importer.PassCurve(id, static_cast<const CvNlibCurve*>(&entity));
        case CvNlibMajorSurface:
            return m_importer.PassSurface(id, static_cast<const CvNlibSurface*>(&entity));
        case CvNlibMajorTrimmedSurface:
            return m_importer.PassTrimmedSurface(id,
                                                 static_cast<const CvNlibTrimmedSurface*>(&entity));
        case CvNlibMajorBrep:
            return m_importer.PassBrep(id, static_cast<const CvNlibBrep*>(&entity));
        case CvNlibMajorNMTBrep:
            return m_importer.PassNMTBrep(id, static_cast<const CvNlibNMTBrep*>(&entity));
        // Collections are split here instead of going through PassObject, because their members
        // still need names from their keys and the attributes of the collection.
        case CvNlibMajorIgesCollection:
            return PassMembers(static_cast<const CvNlibIgesCollection&>(entity));
        case CvNlibMajorVdafsCollection:
            return PassMembers(static_cast<const CvNlibVdafsCollection&>(entity));
        case CvNlibMajorAssemblyInstance:
            // The disassembly resolves nested instances itself and never hands one over.
            return cv_assert2(0, kGenericSourceFile, __LINE__, 1005);
        default:
            return 1001;
        }
    }

    // Each member, copied, named after its key when it carries no identifier of its own and
    // carrying the collection's attributes, goes through Pass.
    template <class Collection> long PassMembers(const Collection& collection) {
        for (auto member = collection.Begin(); member != collection.End(); ++member) {
            // An empty slot in a collection is no error and is passed over.
            if (!member->second)
                continue;
            const long status = PassMember(collection, *member);
            if (status != 1000)
                return status;
        }
        return 1000;
    }

    // The work is done on a copy, since naming and merging change the attributes and the
    // collection is const.
    template <class Collection, class Member>
    long PassMember(const Collection& collection, const Member& member) {
        CvNlibObject* copy = nullptr;
        long status = member.second->MakeCopy(copy);
        if (status != 1000)
            return status;
        // The copy is deleted on each return from here on, also after a successful Pass, so the
        // importer must not keep the pointer it receives.
        CvStdAutoPtr<CvNlibObject> owned(copy);
        // The name has to be in place before the merge. Afterwards the copy could also show the
        // identifier of the collection, and a missing name would no longer be noticed.
        if (!FindAttribute<CvNlibIdProperty>(copy->GetFirstAttribute())) {
            CvNlibIdProperty* property = nullptr;
            status = MakeMemberIdProperty(member, collection, property);
            if (status != 1000)
                return status;
            // The copy takes over the property, which is why nothing deletes it here.
            copy->AddAttribute(property);
        }
        CvNlibAttribute* merged = nullptr;
        // The collection's list goes in first and the member's second. Pass uses the last
        // identifier of the chain, so the order of the merged list decides which name wins.
        status = MergeAttributeLists(collection.GetFirstAttribute(), copy->GetFirstAttribute(),
                                     true, merged);
        // Comes before the status test, so whatever the merge left is attached to the copy on
        // failure as well.
        copy->ResetAttributes(merged);
        if (status != 1000)
            return status;
        // A member that is itself a collection runs through the same steps again, with the
        // attributes merged so far.
        return Pass(*copy);
    }

    CvNlibImporterInterface& m_importer;
    const CvAbstractIdentifier& m_id;
};

} // namespace

// This and the following calls up to PassTrimmedSurface succeed without doing anything, so an
// importer overrides only the kinds it wants and the others pass by without an error.
long CvNlibImporterInterface::PassHeader(const CvHeaderInfo&) {
    return 1000;
}

long CvNlibImporterInterface::PassTolerance(double) {
    return 1000;
}

long CvNlibImporterInterface::PassEntityCounts(unsigned, unsigned, unsigned, unsigned, unsigned,
                                               unsigned) {
    return 1000;
}

long CvNlibImporterInterface::PassStartGroup(const CvAbstractIdentifier&) {
    return 1000;
}

long CvNlibImporterInterface::PassEndGroup(const CvAbstractIdentifier&) {
    return 1000;
}

long CvNlibImporterInterface::PassPoint(const CvAbstractIdentifier&, const CvNlibPoint*) {
    return 1000;
}

long CvNlibImporterInterface::PassCoordinateSystem(const CvAbstractIdentifier&,
                                                   const CvNlibCoordinateSystem*) {
    return 1000;
}

long CvNlibImporterInterface::PassCurve(const CvAbstractIdentifier&, const CvNlibCurve*) {
    return 1000;
}

long CvNlibImporterInterface::PassSurface(const CvAbstractIdentifier&, const CvNlibSurface*) {
    return 1000;
}

long CvNlibImporterInterface::PassTrimmedSurface(const CvAbstractIdentifier&,
                                                 const CvNlibTrimmedSurface*) {
    return 1000;
}

// The faces reach PassTrimmedSurface one after another, all under the identifier of the B-rep.
long CvNlibImporterInterface::PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) {
    CvStdVector<CvNlibTrimmedSurface*> faces;
    const long status = brep->MakeTrimmedSurfaces(faces);
    if (status != 1000) {
        // A failed conversion may leave some surfaces in the list, and the guard frees them.
        CvPointerVectorGuard<CvNlibTrimmedSurface> guard(faces);
        return status;
    }
    return PassAndDeleteTrimmedSurfaces(*this, id, faces);
}

long CvNlibImporterInterface::PassNMTBrep(const CvAbstractIdentifier& id,
                                          const CvNlibNMTBrep* brep) {
    // The B-reps go through PassBrep, so an importer that takes whole B-reps receives these
    // undivided.
    for (const CvNlibBrep* member : brep->GetBreps()) {
        const long status = PassBrep(id, member);
        if (status != 1000)
            return status;
    }
    // One list gathers the faces of all further shells and is passed only when each shell has been
    // converted. If the second of three shells fails, no shell face is passed, though the B-reps
    // above already were.
    CvStdVector<CvNlibTrimmedSurface*> faces;
    for (const CvStdPair<CvNlibShell*, bool>& shell : brep->GetNMTShells()) {
        const long status = shell.first->MakeTrimmedSurfaces(faces);
        if (status != 1000) {
            // Frees the surfaces of the earlier shells too, as they share the list.
            CvPointerVectorGuard<CvNlibTrimmedSurface> guard(faces);
            return status;
        }
    }
    return PassAndDeleteTrimmedSurfaces(*this, id, faces);
}

// The receptacle refers to id and to this importer only while the disassembly runs, so both
// outlive it.
long CvNlibImporterInterface::PassAssemblyInstance(const CvAbstractIdentifier& id,
                                                   const CvNlibAssemblyInstance* instance) {
    CvNIIAssemblyEntityReceptacle receptacle(*this, id);
    return DisassembleAssemblyInstance(*instance, receptacle);
}

namespace {

// Unlike the route inside an assembly, members are passed as they are, without a copy or a name
// from their key, and all share the given identifier. Empty slots count as success.
template <class Collection>
long PassCollection(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id,
                    const Collection& collection) {
    for (auto member = collection.Begin(); member != collection.End(); ++member) {
        const long status = member->second ? PassObject(importer, id, member->second) : 1000;
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Transform changes an object in place, so it is applied to a copy and the source stays as it was.
// The copy is deleted after the pass.
long PassTransformed(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id,
                     const CvNlibTransformedObject& object) {
    CvNlibObject* copy = nullptr;
    long status = object.GetObject()->MakeCopy(copy);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibObject> owned(copy);
    if (!M_isrman(object.GetTransform()))
        status = copy->Transform(object.GetTransform());
    // Going back through PassObject lets the wrapped object be of any kind it handles, including a
    // collection or another transformed object.
    return status == 1000 ? PassObject(importer, id, copy) : status;
}

} // namespace

long PassObject(CvNlibImporterInterface& importer, const CvAbstractIdentifier& id,
                const CvNlibObject* object) {
    // A missing object is an error here, whereas PassCollection filters out empty members before
    // calling.
    if (!object)
        return 1001;
    switch (object->GetMajorType()) {
    case CvNlibMajorTransformedObject:
        return PassTransformed(importer, id, static_cast<const CvNlibTransformedObject&>(*object));
    case CvNlibMajorPoint:
        return importer.PassPoint(id, static_cast<const CvNlibPoint*>(object));
    case CvNlibMajorCoordinateSystem:
        return importer.PassCoordinateSystem(id,
                                             static_cast<const CvNlibCoordinateSystem*>(object));
    case CvNlibMajorCurve:
        return importer.PassCurve(id, static_cast<const CvNlibCurve*>(object));
    case CvNlibMajorSurface:
        return importer.PassSurface(id, static_cast<const CvNlibSurface*>(object));
    case CvNlibMajorTrimmedSurface:
        return importer.PassTrimmedSurface(id, static_cast<const CvNlibTrimmedSurface*>(object));
    case CvNlibMajorBrep:
        return importer.PassBrep(id, static_cast<const CvNlibBrep*>(object));
    case CvNlibMajorNMTBrep:
        return importer.PassNMTBrep(id, static_cast<const CvNlibNMTBrep*>(object));
    case CvNlibMajorIgesCollection:
        return PassCollection(importer, id, static_cast<const CvNlibIgesCollection&>(*object));
    case CvNlibMajorVdafsCollection:
        return PassCollection(importer, id, static_cast<const CvNlibVdafsCollection&>(*object));
    case CvNlibMajorAssemblyInstance:
        return importer.PassAssemblyInstance(id,
                                             static_cast<const CvNlibAssemblyInstance*>(object));
    default:
        // Trim loops and shells are parts of other objects and are never passed alone.
        return cv_assert2(0, kGenericSourceFile, __LINE__, 1005);
    }
}

// The two overloads differ in the key, a number for IGES and a string for VDAFS, so PassMember can
// call one name for both collections.
long MakeMemberIdProperty(const CvStdPair<unsigned, CvNlibObject*>& member,
                          const CvNlibIgesCollection& collection, CvNlibIdProperty*& property) {
    return MakeKeyedIdProperty(member, collection, property);
}

long MakeMemberIdProperty(const CvStdPair<CvStdString, CvNlibObject*>& member,
                          const CvNlibVdafsCollection& collection, CvNlibIdProperty*& property) {
    return MakeKeyedIdProperty(member, collection, property);
}
