#include "CvNlibCollectionAssembly.h"

#include "CvNlibCollectionDumps.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"

#include "nlib/matrix.h"

#include <iostream>

namespace {

long DisassemblePlacedInstance(const CvNlibAssemblyInstance& instance,
                               CvNlibAssemblyEntityReceptacle& receptacle, const rmatrix& inherited,
                               const CvNlibAttribute* attributes);

long DisassembleAssemblyMember(const CvNlibObject& member,
                               CvNlibAssemblyEntityReceptacle& receptacle, const rmatrix& transform,
                               const CvNlibAttribute* attributes) {
    if (member.GetMajorType() == CvNlibMajorAssemblyInstance)
        return DisassemblePlacedInstance(static_cast<const CvNlibAssemblyInstance&>(member),
                                         receptacle, transform, attributes);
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
    copy->ResetAttributes(merged);
    if (status != 1000)
        return status;
    status = receptacle.ReceiveEntity(made);
    if (status == 1000 && receptacle.KeepsEntities())
        copy.release();
    return status;
}

long DisassemblePlacedInstance(const CvNlibAssemblyInstance& instance,
                               CvNlibAssemblyEntityReceptacle& receptacle, const rmatrix& inherited,
                               const CvNlibAttribute* attributes) {
    const CvNlibAssembly::Walk walk(*instance.GetAssembly());
    if (walk.Status() != 1000)
        return walk.Status();
    CvNlibStack scratch;
    const rmatrix* own = instance.GetTransform();
    rmatrix product{};
    M_inirma(&product);
    const rmatrix* combined = &inherited;
    if (!M_isrman(&inherited) && !M_isrman(own)) {
        if (M_rmamul(&inherited, own, &product, scratch()) != 0)
            return 1001;
        combined = &product;
    } else if (M_isrman(&inherited)) {
        combined = own;
    }
    CvNlibAttribute* merged = nullptr;
    long status = MergeAttributeLists(attributes, instance.GetFirstAttribute(), true, merged);
    const CvStdAutoPtr<CvNlibAttribute> mergedOwner(merged);
    if (status != 1000)
        return status;
    for (auto member = instance.Begin(); status == 1000 && member != instance.End(); ++member)
        status = DisassembleAssemblyMember(**member, receptacle, *combined, merged);
    return status;
}

} // namespace

long DisassembleAssemblyInstance(const CvNlibAssemblyInstance& instance,
                                 CvNlibAssemblyEntityReceptacle& receptacle) {
    rmatrix none{};
    M_inirma(&none);
    return DisassemblePlacedInstance(instance, receptacle, none, nullptr);
}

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
