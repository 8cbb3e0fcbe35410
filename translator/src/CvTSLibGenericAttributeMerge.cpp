#include "CvTSLibAttributeMerge.h"

#include "CvStdMap.h"
#include "CvStdSet.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibShared.h"

namespace {

using AttributeIndex = CvStdMap<unsigned long, const IwAttribute*>;

// Enters every attribute of list under its identifier, a later one replacing an earlier one, and
// every identifier into ids. 1000, or 1002 when a container fails.
long IndexList(const IwTA<IwAttribute*>& list, AttributeIndex& index,
               CvStdSet<unsigned long>& ids) {
    for (unsigned long i = 0; i < list.GetSize(); ++i) {
        const unsigned long id = list[i]->GetAttributeID();
        index[id] = list[i];
        if (index.IsOkay() != 1000)
            return 1002;
        ids.insert(id);
        if (ids.IsOkay() != 1000)
            return 1002;
    }
    return 1000;
}

const IwAttribute* Lookup(const AttributeIndex& index, unsigned long id) {
    const auto* found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// An attribute's text: its character elements.
CvStdString TextOf(const IwAttribute* attribute) {
    return CvStdString(attribute->GetCharacterElementsAddress(),
                       static_cast<unsigned>(attribute->GetNumCharacterElements()));
}

// A name "inherited: own", in the inherited attribute's context.
long MergeNames(const IwAttribute* inherited, const IwAttribute* own, IwAttribute*& made) {
    CvStdString text = TextOf(inherited);
    text += ": ";
    text += TextOf(own);
    if (text.IsOkay() != 1000)
        return 1002;
    return CvTSLibMakeAttribute<CvTSLibStringAttribute>(
        inherited->GetContext(), made,
        [&](CvTSLibStringAttribute& name) { return name.SetValue(text); }, CvTSLibNameId,
        IW_AB_COPY);
}

// A copy of the own identifier, owned by the inherited identifier's entity.
long MergeIdentifiers(const IwAttribute* inherited, const IwAttribute* own, IwAttribute*& made) {
    auto* copy = static_cast<CvTSLibIdAttribute*>(own->MakeCopy(own->GetContext()));
    if (!copy)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    const long status = copy->SetAsOwner(static_cast<const CvTSLibIdAttribute*>(inherited));
    if (status != 1000) {
        delete copy;
        return status;
    }
    made = copy;
    return 1000;
}

bool BothAre(IwType type, const IwAttribute* a, const IwAttribute* b) {
    return a->IsKindOf(type) && b->IsKindOf(type);
}

// The one attribute of id that the merged list receives from the two candidates (at least one
// present).
long MergeOne(unsigned long id, const IwAttribute* inherited, const IwAttribute* own,
              bool preferInherited, IwAttribute*& made) {
    if (inherited && own) {
        if (id == CvTSLibNameId)
            return MergeNames(inherited, own, made);
        if (id == CvTSLibIdentifierId && BothAre(CvTSLibIdAttribute::kType, inherited, own))
            return MergeIdentifiers(inherited, own, made);
    }
    const IwAttribute* chosen =
        preferInherited ? (inherited ? inherited : own) : (own ? own : inherited);
    made = chosen->MakeCopy(chosen->GetContext());
    return made ? 1000 : ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
}

// Deletes the attributes of out from position first on and shortens out to first.
void DropFrom(IwTA<IwAttribute*>& out, unsigned long first) {
    for (unsigned long i = first; i < out.GetSize(); ++i)
        delete out[i];
    out.ReSize(first);
}

} // namespace

long MergeIwAttributeLists(const IwTA<IwAttribute*>& inherited, const IwTA<IwAttribute*>& own,
                           bool preferInherited, IwTA<IwAttribute*>& out) {
    AttributeIndex inheritedIndex;
    AttributeIndex ownIndex;
    CvStdSet<unsigned long> ids;
    long status = IndexList(inherited, inheritedIndex, ids);
    if (status == 1000)
        status = IndexList(own, ownIndex, ids);
    if (status != 1000)
        return status;

    const unsigned long first = out.GetSize();
    for (unsigned long id : ids) {
        IwAttribute* made = nullptr;
        status =
            MergeOne(id, Lookup(inheritedIndex, id), Lookup(ownIndex, id), preferInherited, made);
        if (status == 1000) {
            status = out.Add(made);
            if (status != 1000)
                delete made;
        }
        if (status != 1000) {
            DropFrom(out, first);
            return status;
        }
    }
    return 1000;
}
