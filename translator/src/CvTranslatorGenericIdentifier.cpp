/*
 * Implements two kinds of identifier: one made of a number plus the numbers of its owners, and one
 * that stands for having no name. New identifiers are made through MakeSameType, so a copy keeps
 * the kind of its source, and they are handed to the caller as raw pointers.
 */
#include "CvIdentifier.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTranslatorGeneric";

} // namespace

// Puts the owner's whole chain in front, outermost first and direct owner last. With owner 3,
// itself owned by 1, the list becomes 1, 3.
long CvIdentifierNumbers::SetAsOwner(const CvAbstractIdentifier* owner) {
    const auto* numbers = dynamic_cast<const CvIdentifierNumbers*>(owner);
    const long precondition =
        cv_assert2(numbers != nullptr && numbers != this, kSourceFile, __LINE__, 1005);
    if (precondition != 1000)
        return precondition;
    if (m_owners.IsOkay() != 1000 || numbers->m_owners.IsOkay() != 1000)
        return 1002;
    m_owners.insert(m_owners.begin(), numbers->m_number);
    if (m_owners.IsOkay() != 1000)
        return 1002;
    m_owners.insert(m_owners.begin(), numbers->m_owners.begin(), numbers->m_owners.end());
    return m_owners.IsOkay();
}

long CvIdentifierNumbers::MakeSameNumbers(CvIdentifierNumbers*& id) const {
    CvAbstractIdentifier* made = nullptr;
    const long status = MakeSameType(made);
    if (status != 1000)
        return status;
    id = dynamic_cast<CvIdentifierNumbers*>(made);
    const long kind = cv_assert2(id != nullptr, kSourceFile, __LINE__, 1005);
    // After a failed cast id is null, so the object is deleted through made.
    if (kind != 1000)
        delete made;
    return kind;
}

long CvIdentifierNumbers::MakeCopy(CvAbstractIdentifier*& copy) const {
    CvIdentifierNumbers* made = nullptr;
    const long status = MakeSameNumbers(made);
    if (status != 1000)
        return status;
    made->m_number = m_number;
    made->m_owners = m_owners;
    if (made->IsOkay() != 1000) {
        delete made;
        return 1002;
    }
    copy = made;
    return 1000;
}

// A numbered identifier cannot be made from a string, so this refuses and leaves the output alone.
long CvIdentifierNumbers::MakeSameTypeNewId(const CvStdString&, CvAbstractIdentifier*&) const {
    return 1001;
}

// Takes over the kind but not the owners.
long CvIdentifierNumbers::MakeSameTypeNewId(unsigned number, CvAbstractIdentifier*& id) const {
    CvIdentifierNumbers* made = nullptr;
    const long status = MakeSameNumbers(made);
    if (status != 1000)
        return status;
    made->m_number = number;
    id = made;
    return 1000;
}

CvStdString CvIdentifierNumbers::GetName() const {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", m_number);
    CvStdString name(digits);
    if (m_owners.IsOkay() != 1000) {
        name.MarkInError();
        return name;
    }
    const unsigned count = m_owners.size();
    if (count == 0)
        return name;
    name += " (";
    // Walks backwards, so the direct owner comes first: number 5 with owners 1, 3 reads "5 (3 1)".
    for (unsigned i = count; i-- > 0;) {
        std::snprintf(digits, sizeof digits, i + 1 == count ? "%u" : " %u", m_owners[i]);
        name += digits;
    }
    name += ")";
    return name;
}

// One instance, created on first use and shared by all callers, who must not delete it.
const CvNoIdentifier& CvNoIdentifier::Shared() {
    static const CvNoIdentifier shared;
    return shared;
}

long CvNoIdentifier::MakeSameType(CvAbstractIdentifier*& id) const {
    CvNoIdentifier* made = new CvNoIdentifier;
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    id = made;
    return 1000;
}

// There is no state to carry over, so a new object is a full copy.
long CvNoIdentifier::MakeCopy(CvAbstractIdentifier*& copy) const {
    return MakeSameType(copy);
}

long CvNoIdentifier::MakeSameTypeNewId(const CvStdString&, CvAbstractIdentifier*& id) const {
    return MakeSameType(id);
}

long CvNoIdentifier::MakeSameTypeNewId(unsigned, CvAbstractIdentifier*& id) const {
    return MakeSameType(id);
}

CvStdString CvNoIdentifier::GetName() const {
    return CvStdString("No name available");
}
