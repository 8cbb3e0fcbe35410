#include "CvNlibIgesCollection.h"

#include "CvBoxFunctions.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibObject";

} // namespace

CvNlibIgesCollection::~CvNlibIgesCollection() {
    if (!m_ownsMembers)
        return;
    for (const auto& pair : m_members)
        delete pair.second;
}

long CvNlibIgesCollection::AddObject(unsigned de, CvNlibObject* object) {
    m_members[de] = object;
    return CvMapIsOkay(m_members);
}

long CvNlibIgesCollection::GetObject(unsigned de, CvNlibObject*& object) const {
    const auto* found = m_members.find(de);
    if (found == m_members.end() || !found->second)
        return 1001;
    object = found->second;
    return 1000;
}

bool CvNlibIgesCollection::IsObjectPresent(unsigned de) const {
    CvNlibObject* object = nullptr;
    return GetObject(de, object) == 1000;
}

long CvNlibIgesCollection::MakeCopy(CvNlibIgesCollection*& copy) const {
    copy = nullptr;
    auto* made = new CvNlibIgesCollection(true);
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    for (const auto& pair : m_members) {
        CvNlibObject* member = nullptr;
        long status = pair.second ? pair.second->MakeCopy(member) : 1000;
        if (status == 1000 && (status = made->AddObject(pair.first, member)) != 1000)
            delete member;
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy(made, copy);
}

long CvNlibIgesCollection::GetMinMaxBox(minmaxbox& box) const {
    bool first = true;
    for (const auto& pair : m_members) {
        if (!pair.second)
            continue;
        minmaxbox member{};
        const long status = pair.second->GetMinMaxBox(member);
        if (status != 1000)
            return status;
        if (first)
            box = member;
        else
            AccumlateBoxes(box, member);
        first = false;
    }
    return first ? 1001 : 1000;
}

long CvNlibIgesCollection::Transform(const rmatrix* m) {
    long result = 1000;
    for (const auto& pair : m_members) {
        const long status = pair.second ? pair.second->Transform(m) : 1000;
        if (result == 1000)
            result = status;
    }
    return result;
}
