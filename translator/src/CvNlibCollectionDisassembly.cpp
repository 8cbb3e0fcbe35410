/*
 * Walks the tree of assembly instances and hands each leaf member to a visitor with the transform
 * and attributes gathered on the way down. Disassembly uses a visitor that makes a placed copy of
 * each leaf for a receptacle, and counting is a disassembly into a counting receptacle. Dumping
 * does not use the visitor: it prints an instance and then its members one level deeper.
 */
#include "CvNlibCollectionAssembly.h"

#include "CvNlibCollectionDumps.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"

#include "nlib/matrix.h"

#include <iostream>

namespace {

long VisitPlacedInstance(const CvNlibAssemblyInstance& instance, CvNlibPlacedMemberVisitor& visitor,
                         const rmatrix& inherited, const CvNlibAttribute* attributes) {
    // Lives until the members are done, so an assembly that contains itself is met as already
    // walked and ends with a status instead of endless recursion.
    const CvNlibAssembly::Walk walk(*instance.GetAssembly());
    if (walk.Status() != 1000)
        return walk.Status();
    CvNlibStack scratch;
    const rmatrix* own = instance.GetTransform();
    rmatrix product{};
    M_inirma(&product);
    const rmatrix* combined = &inherited;
    // Multiplies only when neither matrix is the identity; otherwise the other one is used as it
    // is. An outer shift of 10 in x and an inner one of 5 combine to 15. combined may point at
    // product, so product and scratch must outlive the loop below.
    if (!M_isrman(&inherited) && !M_isrman(own)) {
        if (M_rmamul(&inherited, own, &product, scratch()) != 0)
            return 1001;
        combined = &product;
    } else if (M_isrman(&inherited)) {
        combined = own;
    }
    CvNlibAttribute* merged = nullptr;
    long status = MergeAttributeLists(attributes, instance.GetFirstAttribute(), true, merged);
    // Owns the merged list for the whole loop; members and nested instances only borrow it, and a
    // visitor that wants to keep it must copy or merge it.
    const CvStdAutoPtr<CvNlibAttribute> mergedOwner(merged);
    if (status != 1000)
        return status;
    for (auto member = instance.Begin(); status == 1000 && member != instance.End(); ++member) {
        status = (*member)->GetMajorType() == CvNlibMajorAssemblyInstance
                     ? VisitPlacedInstance(static_cast<const CvNlibAssemblyInstance&>(**member),
                                           visitor, *combined, merged)
                     : visitor.VisitMember(**member, *combined, merged);
    }
    return status;
}

// Hands each leaf member to a receptacle as a placed copy carrying the merged attributes.
class PlacedCopies : public CvNlibPlacedMemberVisitor {
public:
    explicit PlacedCopies(CvNlibAssemblyEntityReceptacle& receptacle) : m_receptacle(receptacle) {}

    long VisitMember(const CvNlibObject& member, const rmatrix& transform,
                     const CvNlibAttribute* attributes) override {
        CvNlibObject* made = nullptr;
        long status = member.MakeCopy(made);
        if (status != 1000)
            return status;
        CvStdAutoPtr<CvNlibObject> copy(made);
        if (!M_isrman(&transform)) {
            status = copy->Transform(&transform);
            if (status != 1000)
                return status;
        }
        CvNlibAttribute* merged = nullptr;
        status = MergeAttributeLists(attributes, member.GetFirstAttribute(), true, merged);
        // Done before the status is tested, so that the copy owns whatever the merge produced and
        // takes it along if the method returns early.
        copy->ResetAttributes(merged);
        if (status != 1000)
            return status;
        status = m_receptacle.ReceiveEntity(made);
        // The copy is given up only when the receptacle accepted it and keeps its entities. In the
        // other cases it is deleted on return, so a receptacle that fails, or does not keep
        // entities, must not hold on to the pointer.
        if (status == 1000 && m_receptacle.KeepsEntities())
            copy.release();
        return status;
    }

private:
    CvNlibAssemblyEntityReceptacle& m_receptacle;
};

} // namespace

long VisitPlacedMembers(const CvNlibAssemblyInstance& instance,
                        CvNlibPlacedMemberVisitor& visitor) {
    // The root starts from the identity and no attributes, so its own transform is used without a
    // multiplication.
    rmatrix none{};
    M_inirma(&none);
    return VisitPlacedInstance(instance, visitor, none, nullptr);
}

long DisassembleAssemblyInstance(const CvNlibAssemblyInstance& instance,
                                 CvNlibAssemblyEntityReceptacle& receptacle) {
    PlacedCopies copies(receptacle);
    return VisitPlacedMembers(instance, copies);
}

// Every leaf is really copied and transformed to be counted, so the cost and the possible errors
// are those of a disassembly. On failure count is left unchanged.
long CountAssemblyInstanceEntities(const CvNlibAssemblyInstance& instance, unsigned& count) {
    CvAssemblyInstanceEntitiesCounter counter;
    const long status = DisassembleAssemblyInstance(instance, counter);
    if (status == 1000)
        count = counter.GetCount();
    return status;
}

long DumpAssemblyInstance(const CvNlibAssemblyInstance& instance, unsigned level) {
    const CvNlibAssembly::Walk walk(*instance.GetAssembly());
    if (walk.Status() != 1000)
        return walk.Status();
    PrintIndent(level);
    std::cout << "Assembly Instance";
    long status = DumpObjectAttributes(level, instance.GetFirstAttribute());
    for (auto member = instance.Begin(); status == 1000 && member != instance.End(); ++member)
        status = DumpObject(*member, level + 1);
    return status;
}
