/*
 * Maps old record indices to new ones and applies the map to pointers. Indices that keep their
 * number from 0 upwards are held as a single bound, m_keptBelow, and the rest go into m_map. An
 * index is in one of the two, and lookups try the bound first.
 */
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
    const auto from = static_cast<unsigned>(oldIndex);
    const auto to = static_cast<unsigned>(newIndex);
    // Mapping 0, 1 and 2 to themselves in turn just raises the bound to 3. An index already in the
    // map is updated there instead.
    if (from == to && from == m_keptBelow && !CvSatFindIndex(m_map, from)) {
        ++m_keptBelow;
        return 1000;
    }
    if (from < m_keptBelow) {
        if (from == to)
            return 1000;
        // With the bound at 3, mapping 1 to 5 first moves 1 and 2 into the map and lowers the
        // bound to 1; otherwise the bound would hide the new entry.
        if ((status = ReleaseKeptFrom(from)) != 1000)
            return status;
    }
    m_map[from] = to;
    return m_map.IsOkay();
}

long CvSatRenumberer::ReleaseKeptFrom(unsigned first) {
    for (unsigned index = first; index < m_keptBelow; ++index) {
        m_map[index] = index;
        const long status = m_map.IsOkay();
        if (status != 1000)
            return status;
    }
    // The bound drops only after every index has its entry, so none is lost on the way.
    m_keptBelow = first;
    return 1000;
}

bool CvSatRenumberer::MappingPresent(int oldIndex) const {
    int newIndex = 0;
    return LookupMapping(oldIndex, newIndex) == 1000;
}

long CvSatRenumberer::LookupMapping(int oldIndex, int& newIndex) const {
    if (oldIndex < 0)
        return 1001;
    if (static_cast<unsigned>(oldIndex) < m_keptBelow) {
        newIndex = oldIndex;
        return 1000;
    }
    // One search serves both the test and the value: renumbering looks up every pointer.
    const auto* mapping = CvSatFindIndex(m_map, static_cast<unsigned>(oldIndex));
    if (!mapping)
        return 1001;
    newIndex = static_cast<int>(mapping->second);
    return 1000;
}

long CvSatRenumberer::Renumber(int& pointer) const {
    // A negative pointer refers to no record and stays as it is; one without a mapping gives 1001
    // and is also left unchanged.
    return pointer < 0 ? 1000 : LookupMapping(pointer, pointer);
}
