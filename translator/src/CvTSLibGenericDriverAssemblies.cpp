/*
 * Turns collections and assemblies of CvNlib objects into kit topology. A collection member is
 * copied, given an identifier and the collection's attributes, and sent through ConvertObject,
 * which appends the results to the caller's list. An assembly becomes one IwAssembly filled with
 * the results of its members, and since an instance converts the assembly it refers to, nested
 * structures are handled by recursion. m_assemblies lets several instances share one finished
 * IwAssembly, while m_keptAssemblies holds on to the ones made until the converter is destroyed. A
 * status of 1000 means that work may go on.
 */
#include "CvNlibToTSLib.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibObjectAttributes.h"
#include "CvStdAutoPtr.h"
#include "CvStdString.h"
#include "CvTSLibShared.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwAxis2Placement.h"

namespace {

// "Could not add object ", the name of member's identifier and a blank when it has one, then
// "to assembly".
long MemberFailureMessage(const CvNlibObject* member, CvStdString& message) {
    message = "Could not add object ";
    const auto* property = FindAttribute<CvNlibIdProperty>(member->GetFirstAttribute());
    if (property && property->GetId()) {
        message += property->GetId()->GetName();
        message += " ";
    }
    message += "to assembly";
    return message.IsOkay();
}

} // namespace

long CvNlibToTSLib::ConvertCollection(const CvNlibIgesCollection* collection, TopologyList& out) {
    return ConvertMembers(collection, out);
}

long CvNlibToTSLib::ConvertCollection(const CvNlibVdafsCollection* collection, TopologyList& out) {
    return ConvertMembers(collection, out);
}

// Works on copies, so the identifier and the collection's attributes are added to the copy and not
// to the source member. When a member fails, the objects of earlier members stay in out, and the
// owner of that list has to delete them.
template <typename Collection>
long CvNlibToTSLib::ConvertMembers(const Collection* collection, TopologyList& out) {
    if (const long status = collection->IsOkay(); status != 1000)
        return status;
    for (const auto* member = collection->Begin(); member != collection->End(); ++member) {
        if (!member->second)
            continue;
        CvNlibObject* made = nullptr;
        long status = member->second->MakeCopy(made);
        if (status != 1000)
            return status;
        CvStdAutoPtr<CvNlibObject> copy(made);
        // The member's own identifier is looked for before the merge, as an identifier on the
        // collection could otherwise be taken for the member's, and none would be made for it.
        if (!FindAttribute<CvNlibIdProperty>(copy->GetFirstAttribute())) {
            CvNlibIdProperty* property = nullptr;
            if (status = MakeMemberIdProperty(*member, *collection, property); status != 1000)
                return status;
            copy->AddAttribute(property);
        }
        CvNlibAttribute* merged = nullptr;
        status = MergeAttributeLists(collection->GetFirstAttribute(), copy->GetFirstAttribute(),
                                     true, merged);
        if (status != 1000)
            return status;
        copy->ResetAttributes(merged);
        if (status = ConvertObject(copy.get(), out); status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibToTSLib::ConvertAssembly(const CvNlibAssembly* assembly, IwAssembly*& out) {
    if (const long status = m_assemblies.IsOkay(); status != 1000)
        return status;
    // An assembly enters the map only after its last member has been handled, so a hit here is a
    // finished one and needs neither the walk nor the conversion.
    if (const auto* cached = m_assemblies.find(assembly); cached != m_assemblies.end()) {
        out = cached->second;
        return 1000;
    }
    // An assembly that holds an instance of itself would be converted without end.
    CvNlibAssembly::Walk walk(*assembly);
    if (const long status = walk.Status(); status != 1000)
        return status;
    auto* made = new (m_context) IwAssembly("TODO: Add name");
    if (!made)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    // Until the list has taken the assembly, it is deleted here directly. Afterwards it lives by
    // the reference from AddUser, which the destructor gives back, even when a member fails and
    // the assembly does not get into the map.
    if (const long status = m_keptAssemblies.Add(made); status != 1000) {
        delete made;
        return status;
    }
    made->AddUser();
    for (const CvNlibObject* const* member = assembly->Begin(); member != assembly->End();
         ++member) {
        if (const long status = AddMember(*member, *made); status != 1000)
            return status;
    }
    m_assemblies[assembly] = made;
    if (const long status = m_assemblies.IsOkay(); status != 1000)
        return status;
    out = made;
    return 1000;
}

// A failure is turned into a logged error, and the logger's status becomes the result: when that
// is 1000, the assembly goes on without the member.
long CvNlibToTSLib::AddMember(const CvNlibObject* member, IwAssembly& assembly) {
    TopologyList converted;
    long status = ConvertObject(member, converted);
    if (status == 1000)
        status = converted.IsOkay();
    if (status == 1000) {
        // Once one insertion fails, status stays bad and the rest are not tried. With three
        // objects and a failure on the second, the first belongs to the assembly and the second
        // and third are deleted.
        for (unsigned i = 0; i < converted.size(); ++i) {
            if (status == 1000)
                status = assembly.PostInsert(converted[i]);
            // Objects the assembly did not take stay here.
            if (status != 1000)
                delete converted[i];
        }
    } else if (converted.IsOkay() == 1000) {
        for (IwTopology* object : converted)
            delete object;
    }
    if (status == 1000)
        return 1000;
    CvStdString message;
    if (const long built = MemberFailureMessage(member, message); built != 1000)
        return built;
    return m_logger.SendWithReason(CvSeverityError, message, status);
}

long CvNlibToTSLib::ConvertAssemblyInstance(const CvNlibAssemblyInstance* instance,
                                            TopologyList& out) {
    IwAssembly* assembly = nullptr;
    long status = ConvertAssembly(instance->GetAssembly(), assembly);
    if (status != 1000)
        return status;
    IwAxis2Placement placement;
    bool mirrored = false;
    IwVector3d scale;
    // The placement is worked out before the instance is allocated, so a failure here leaves no
    // instance to delete.
    status = CvNlibObjectToTSLib::ConvertTransformation(*instance->GetTransform(), placement,
                                                        mirrored, scale);
    if (status != 1000)
        return status;
    const auto* name = FindAttribute<CvNlibNameProperty>(instance->GetFirstAttribute());
    auto* made = new (*assembly) IwAssemblyInstance(name ? name->GetName().c_str() : "", assembly,
                                                    placement, scale, mirrored);
    if (!made)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    if (status = m_converter.ConvertAttributes(instance, made); status != 1000) {
        delete made;
        return status;
    }
    return Append(made, out);
}
