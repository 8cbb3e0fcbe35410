#include "CvNlibIgesWriteEntity.h"

namespace {

// The DEPTH of a subfigure definition over members: 0 without instances among them, else one
// more than the deepest definition that a member instance places.
int SubfigureDepth(const CvIgesFile& file, const CvStdVector<unsigned>& members) {
    int depth = 0;
    for (unsigned i = 0; i < members.size(); ++i) {
        if (!file.ParametersPresent(members[i]))
            continue;
        const CvFreeFormattedData& instance = file.GetParameters(members[i]);
        if (instance.Size() < 2 || instance.GetTag(0) != CvFFDInteger ||
            instance.GetInteger(0) != 408 || instance.GetTag(1) != CvFFDInteger)
            continue;
        const int definition = instance.GetInteger(1);
        if (definition <= 0 || !file.ParametersPresent(static_cast<unsigned>(definition)))
            continue;
        const CvFreeFormattedData& values = file.GetParameters(static_cast<unsigned>(definition));
        if (values.Size() >= 2 && values.GetTag(1) == CvFFDInteger && values.GetInteger(1) >= depth)
            depth = values.GetInteger(1) + 1;
    }
    return depth;
}

} // namespace

long CvNlibIgesCreator::WriteSubfigureDefinition(const CvStdString& name,
                                                 const CvStdVector<unsigned>& members,
                                                 unsigned& de) {
    if (name.IsOkay() != 1000)
        return 1002;
    const int depth = SubfigureDepth(m_file, members);
    return WriteEntity(
        308, 0, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(depth);
            if (status == 1000)
                status = aid.AddString(name);
            if (status == 1000)
                status = aid.AddInteger(static_cast<int>(members.size()));
            for (unsigned i = 0; status == 1000 && i < members.size(); ++i)
                status = aid.AddPointer(static_cast<int>(members[i]));
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteSubfigureInstance(unsigned definitionDE, const point& translation,
                                               double scale, unsigned transformDE,
                                               unsigned subordinate, unsigned use,
                                               const CvNlibAttribute* attributes, unsigned& de) {
    return WriteEntity(
        408, 0, subordinate, use, attributes,
        [&](CvIgesWritingAid& aid) {
            if (transformDE != 0) {
                CvIgesDirectoryEntry& entry = aid.GetDirectory();
                const long status =
                    cv_assert2(entry.transformationMatrix == 0, kIgesWriteSource, __LINE__, 1005);
                if (status != 1000)
                    return status;
                entry.transformationMatrix = static_cast<int>(transformDE);
            }
            long status = aid.AddPointer(static_cast<int>(definitionDE));
            if (status == 1000)
                status = CvAddReals(aid, translation.x, translation.y, translation.z, scale);
            return status;
        },
        de);
}
