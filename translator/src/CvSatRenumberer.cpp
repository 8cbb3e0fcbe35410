#include "CvSatRenumberer.h"

#include "CvSatIndexLookup.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

long CvSatRenumberer::EstablishMap(int oldIndex, int newIndex) {
    long status = cv_assert2(oldIndex >= 0, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = cv_assert2(newIndex >= 0, kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    m_map[static_cast<unsigned>(oldIndex)] = static_cast<unsigned>(newIndex);
    return m_map.IsOkay();
}

bool CvSatRenumberer::MappingPresent(int oldIndex) const {
    return oldIndex >= 0 && CvSatFindIndex(m_map, static_cast<unsigned>(oldIndex));
}

long CvSatRenumberer::LookupMapping(int oldIndex, int& newIndex) const {
    if (oldIndex < 0)
        return 1001;
    // One search serves both the test and the value: renumbering looks up every pointer.
    const auto* mapping = CvSatFindIndex(m_map, static_cast<unsigned>(oldIndex));
    if (!mapping)
        return 1001;
    newIndex = static_cast<int>(mapping->second);
    return 1000;
}

long CvSatRenumberer::Renumber(int& pointer) const {
    return pointer < 0 ? 1000 : LookupMapping(pointer, pointer);
}
