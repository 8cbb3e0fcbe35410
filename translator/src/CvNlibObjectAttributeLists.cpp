#include "CvNlibObjectAttributes.h"

#include "CvStdMap.h"
#include "CvStdSet.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibObject";

using AttributeIndex = CvStdMap<unsigned, const CvNlibAttribute*>;

// Enters every attribute of chain under its type code, a later one replacing an earlier one of
// the same type, and every code into codes. 1000, or 1002 when a container fails.
long IndexChain(const CvNlibAttribute* chain, AttributeIndex& index, CvStdSet<unsigned>& codes) {
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        const unsigned type = a->GetType();
        index[type] = a;
        if (index.IsOkay() != 1000)
            return 1002;
        codes.insert(type);
        if (codes.IsOkay() != 1000)
            return 1002;
    }
    return 1000;
}

const CvNlibAttribute* Lookup(const AttributeIndex& index, unsigned type) {
    const auto* found = index.find(type);
    return found == index.end() ? nullptr : found->second;
}

// The second identifier, recording the first's entity as its owner.
long MergeIds(const CvNlibAttribute* first, const CvNlibAttribute* second, CvNlibAttribute*& made) {
    CvNlibAttribute* copy = nullptr;
    long status = second->MakeCopySingle(copy);
    if (status != 1000)
        return status;
    status = static_cast<CvNlibIdProperty*>(copy)->SetAsOwner(
        static_cast<const CvNlibIdProperty*>(first));
    if (status != 1000) {
        delete copy;
        return status;
    }
    made = copy;
    return 1000;
}

// A name "first: second".
long MergeNames(const CvNlibAttribute* first, const CvNlibAttribute* second,
                CvNlibAttribute*& made) {
    CvStdString text(static_cast<const CvNlibNameProperty*>(first)->GetName());
    if (text.IsOkay() != 1000)
        return 1002;
    text += ": ";
    if (text.IsOkay() != 1000)
        return 1002;
    text += static_cast<const CvNlibNameProperty*>(second)->GetName();
    if (text.IsOkay() != 1000)
        return 1002;
    CvNlibNameProperty* name = new CvNlibNameProperty;
    if (!name) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = name->SetName(text);
    if (status != 1000) {
        delete name;
        return status;
    }
    made = name;
    return 1000;
}

// The one attribute of type that the merged chain receives from the two candidates (at least one
// present).
long MergeOne(unsigned type, const CvNlibAttribute* first, const CvNlibAttribute* second,
              bool preferFirst, CvNlibAttribute*& made) {
    if (first && second) {
        if (type == CvNlibIdProperty::kType)
            return MergeIds(first, second, made);
        if (type == CvNlibNameProperty::kType)
            return MergeNames(first, second, made);
    }
    const CvNlibAttribute* chosen =
        preferFirst ? (first ? first : second) : (second ? second : first);
    return chosen->MakeCopySingle(made);
}

} // namespace

long AttributeListToArray(CvNlibAttribute* chain, CvStdVector<CvNlibAttribute*>& out) {
    // Every attribute is appended before any link is cut, so that a failing vector leaves the
    // chain whole rather than a set of attributes that nobody holds.
    for (CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        out.push_back(a);
        if (out.IsOkay() != 1000)
            return 1002;
    }
    while (chain) {
        CvNlibAttribute* next = chain->GetNextAttribute();
        chain->Unlink();
        chain = next;
    }
    return 1000;
}

long MergeAttributeLists(const CvNlibAttribute* first, const CvNlibAttribute* second,
                         bool preferFirst, CvNlibAttribute*& merged) {
    merged = nullptr;
    AttributeIndex firstIndex;
    AttributeIndex secondIndex;
    CvStdSet<unsigned> codes;
    long status = IndexChain(first, firstIndex, codes);
    if (status == 1000)
        status = IndexChain(second, secondIndex, codes);
    if (status != 1000)
        return status;

    CvNlibAttribute* head = nullptr;
    CvNlibAttribute* tail = nullptr;
    for (unsigned type : codes) {
        CvNlibAttribute* made = nullptr;
        status =
            MergeOne(type, Lookup(firstIndex, type), Lookup(secondIndex, type), preferFirst, made);
        if (status != 1000) {
            delete head;
            return status;
        }
        if (tail)
            tail->AddAttribute(made);
        else
            head = made;
        tail = made;
    }
    merged = head;
    return 1000;
}
