/*
 * Estimates how many points, curves, surfaces, trimmed surfaces, breps and brep faces a file will
 * yield, from its directory entries and the records of container entities, without making an
 * object. CountAll starts from the independent geometry and assemblies, Count tallies an entity by
 * its type, and CountSubordinate reads the record of a container and sends its members back to one
 * of the two. One CvIgesEntityCounts gathers the totals through the whole recursion, while one
 * DESet holds the path being followed and so stops cycles. A status other than 1000 ends the walk.
 */
#include "CvNlibIgesProcessorContext.h"

namespace {

// Marks a DE as being counted for as long as it lives, so that an entity that contains itself,
// directly or through others, is counted once instead of forever.
class CvCountRecursionGuard {
public:
    CvCountRecursionGuard(CvStdMap<unsigned, unsigned>& counting, unsigned de)
        : m_counting(counting), m_de(de) {
        m_counting[de] = 1;
        m_status = CvMapIsOkay(m_counting);
    }
    CvCountRecursionGuard(const CvCountRecursionGuard&) = delete;
    CvCountRecursionGuard& operator=(const CvCountRecursionGuard&) = delete;
    ~CvCountRecursionGuard() {
        // A mark that could not be stored is not erased. CountSubordinate looks for the DE before
        // it makes a guard, so the entry erased here is this guard's own and not that of an outer
        // level.
        if (m_status == 1000) {
            m_counting.erase(m_de);
            CvMapIsOkay(m_counting);
        }
    }
    long IsOkay() const { return m_status; }

private:
    CvStdMap<unsigned, unsigned>& m_counting;
    unsigned m_de;
    long m_status;
};

// The count that begins a list of groups at it. 1001 when the record cannot hold that many
// groups of size values each (a damaged count would otherwise walk far past the record).
long ReadGroupCount(CvFFDIterator& it, unsigned size, unsigned remaining, unsigned& count) {
    count = it.GetUnsignedInteger(0);
    const long status = it++;
    if (status != 1000)
        return status;
    // The product is taken in 64 bits: a count of 2147483648 with size 2 would wrap to 0 in 32
    // bits and pass. The bound is the size of the whole record, so with 50 values 25 pairs pass
    // and 26 give 1001.
    return static_cast<unsigned long long>(count) * size > remaining ? 1001 : 1000;
}

// A pointer read as a DE number; a negative one names no entity.
unsigned ReadPointer(CvFFDIterator& it) {
    // The iterator is not advanced; the caller steps it. A value of -5 becomes 4294967291.
    return static_cast<unsigned>(it.GetPointer(0));
}

} // namespace

long CvNlibIges::CountAll(unsigned& points, unsigned& curves, unsigned& surfaces,
                          unsigned& trimmedSurfaces, unsigned& breps, unsigned& brepFaces) const {
    CvIgesEntityCounts counts;
    DESet counting;
    long status = 1000;
    for (const auto& pair : m_file.GetDirectorySection()) {
        const unsigned de = pair.first;
        const bool geometry = IndependentGeometryEntity(de) && !DefinitionEntity(de);
        // An assembly is taken whatever its use flag, while IndependentGeometryEntity accepts only
        // the flags 0 and 1.
        const bool assembly = pair.second->entityType == 184 && IndependentEntity(de);
        if ((geometry || assembly) && (status = Count(de, counting, counts)) != 1000)
            break;
    }
    // The totals are handed out on failure too, holding what was counted up to then.
    points = counts.points;
    curves = counts.curves;
    surfaces = counts.surfaces;
    trimmedSurfaces = counts.trimmedSurfaces;
    breps = counts.breps;
    brepFaces = counts.brepFaces;
    return status;
}

long CvNlibIges::Count(unsigned de, DESet& counting, CvIgesEntityCounts& counts) const {
    if (!DirectoryPresent(de))
        return 1000;
    const CvIgesDirectoryEntry& entry = GetDirectory(de);
    switch (entry.entityType) {
    case 100:
    case 102:
    case 104:
    case 110:
    case 112:
    case 126:
    case 130:
        ++counts.curves;
        return 1000;
    case 106:
        if (ParametersPresent(de))
            Count106(entry, GetParameters(de), counts);
        return 1000;
    case 108:
        counts.trimmedSurfaces += entry.formNumber == 1 ? 1 : 0;
        return 1000;
    case 143:
    case 144:
        ++counts.trimmedSurfaces;
        return 1000;
    case 116:
        ++counts.points;
        return 1000;
    case 186:
    case 514:
        ++counts.breps;
        // The brep is counted here and not in CountSubordinate, so that the shells of a solid add
        // faces but no further breps: a 186 with an outer shell of 6 faces and a void shell of 4
        // gives 1 brep and 10 faces.
        return CountSubordinate(de, entry, counting, counts);
    case 184:
    case 408:
        return CountSubordinate(de, entry, counting, counts);
    default:
        counts.surfaces += CvIsIgesSurfaceType(entry.entityType) ? 1 : 0;
        return 1000;
    }
}

void CvNlibIges::Count106(const CvIgesDirectoryEntry& entry, const CvFreeFormattedData& parameters,
                          CvIgesEntityCounts& counts) const {
    switch (entry.formNumber) {
    case 1:
    case 2:
    case 3: {
        CvFFDIterator it(parameters);
        // The first step passes the type number, the second the value that stands before the
        // number of points.
        it++;
        it++;
        counts.points += it.GetUnsignedInteger(0);
        return;
    }
    case 11:
    case 12:
    case 13:
    case 63:
        ++counts.curves;
        return;
    default:
        return;
    }
}

long CvNlibIges::CountSubordinate(unsigned de, DESet& counting, CvIgesEntityCounts& counts) const {
    return DirectoryPresent(de) ? CountSubordinate(de, GetDirectory(de), counting, counts) : 1000;
}

long CvNlibIges::CountSubordinate(unsigned de, const CvIgesDirectoryEntry& entry, DESet& counting,
                                  CvIgesEntityCounts& counts) const {
    // counting holds the entities of the current path, so its size is the depth.
    if (!ParametersPresent(de) || counting.find(de) != counting.end() ||
        counting.size() >= kMaxNesting)
        return 1000;
    // The mark lasts only as long as this call, so an entity reached by separate paths is counted
    // for each: a subfigure definition with three instances adds its contents three times.
    CvCountRecursionGuard guard(counting, de);
    long status = guard.IsOkay();
    if (status != 1000)
        return status;
    const CvFreeFormattedData& parameters = GetParameters(de);
    const unsigned remaining = parameters.Size();
    CvFFDIterator it(parameters);
    it++;
    unsigned count = 0;
    switch (entry.entityType) {
    case 184:
        status = ReadGroupCount(it, 1, remaining, count);
        for (unsigned i = 0; i < count && status == 1000; ++i) {
            const unsigned member = ReadPointer(it);
            if ((status = it++) == 1000)
                status = Count(member, counting, counts);
        }
        return status;
    case 186: {
        const unsigned shell = ReadPointer(it);
        it++;
        it.GetLogical(true);
        if ((status = it++) != 1000 || (status = CountSubordinate(shell, counting, counts)) != 1000)
            return status;
        status = ReadGroupCount(it, 2, remaining, count);
        for (unsigned i = 0; i < count && status == 1000; ++i) {
            const unsigned voidShell = ReadPointer(it);
            it++;
            it.GetLogical(true);
            if ((status = it++) == 1000)
                status = CountSubordinate(voidShell, counting, counts);
        }
        return status;
    }
    case 308: {
        it.GetInteger(0);
        it++;
        const CvStdString name = it.GetString(CvStdString());
        if ((status = it++) != 1000 || (status = name.IsOkay()) != 1000)
            return status;
        // A definition of this name is one brep made of several shells. It adds a single brep, and
        // its members go to CountSubordinate, which adds their faces without the brep that Count
        // would add for each 514.
        const bool openShells = name == "CV Open Shells Brep";
        if ((status = ReadGroupCount(it, 1, remaining, count)) != 1000)
            return status;
        counts.breps += openShells ? 1 : 0;
        for (unsigned i = 0; i < count && status == 1000; ++i) {
            const unsigned member = ReadPointer(it);
            if ((status = it++) == 1000)
                status = openShells ? CountSubordinate(member, counting, counts)
                                    : Count(member, counting, counts);
        }
        return status;
    }
    case 408: {
        const unsigned subfigure = ReadPointer(it);
        status = it++;
        return status != 1000 ? status : CountSubordinate(subfigure, counting, counts);
    }
    case 514:
        status = ReadGroupCount(it, 2, remaining, count);
        for (unsigned i = 0; i < count && status == 1000; ++i) {
            ReadPointer(it);
            it++;
            it.GetLogical(true);
            status = it++;
        }
        // The faces are not followed; their pairs are walked to make sure that the record holds
        // them all, and a record that breaks off adds none.
        counts.brepFaces += status == 1000 ? count : 0;
        return status;
    default:
        return 1000;
    }
}
