/*
 * Reads two counted groups of unsigned values from a parameter record, back pointers and then
 * property pointers, and keeps them by DE number. ScanParameterData reads into a local info, so a
 * record that fails midway never reaches the map in SetAITEPAInfo.
 */
#include "CvIgesAITEPA.h"

#include "CvIgesCountedGroup.h"

namespace {

long ReadGroup(CvFFDIterator& it, CvStdVector<unsigned>& values) {
    return ReadCountedGroup(it, values, [](CvFFDIterator& at) { return at.GetUnsignedInteger(0); });
}

} // namespace

bool CvIgesAITEPAInfo::IsEmpty() const {
    backPointers.IsOkay();
    propertyPointers.IsOkay();
    return backPointers.size() == 0 && propertyPointers.size() == 0;
}

long CvIgesAITEPAInfo::IsOkay() const {
    const long back = backPointers.IsOkay();
    const long properties = propertyPointers.IsOkay();
    return back == 1000 && properties == 1000 ? 1000 : 1002;
}

long CvIgesAITEPAInfo::CreateFromParameterData(CvFFDIterator& it) {
    const long status = ReadGroup(it, backPointers);
    return status != 1000 ? status : ReadGroup(it, propertyPointers);
}

long CvIgesAITEPAHandler::SetAITEPAInfo(unsigned de, const CvIgesAITEPAInfo& info) {
    // An info with both groups empty counts as success and takes no place in the map.
    if (info.IsEmpty())
        return 1000;
    // The first info stored under a DE number stays; a second one that is not empty gets 1001.
    if (m_infos.find(de) != m_infos.end())
        return 1001;
    CvIgesAITEPAInfo& slot = m_infos[de];
    const long status = CvMapIsOkay(m_infos);
    if (status != 1000)
        return status;
    slot = info;
    return slot.IsOkay();
}

long CvIgesAITEPAHandler::ScanParameterData(unsigned de, CvFFDIterator& it) {
    CvIgesAITEPAInfo info;
    const long status = info.CreateFromParameterData(it);
    return status != 1000 ? status : SetAITEPAInfo(de, info);
}
