/*
 * Works out values that a directory entry refers to instead of holding itself: display attributes
 * taken over from an owner, levels listed in another record, and a colour defined in another
 * record. Each lookup tests that the number is present before fetching it, since the file's
 * getters assert on a missing one.
 */
#include "CvIgesDirectoryAttributes.h"

#include "CvIgesCountedGroup.h"
#include "CvIgesFile.h"

#include <climits>
#include <initializer_list>

long CvIgesEffectiveDirectoryCalculator::Calculate(const CvGTIgesIdentifier& id,
                                                   CvIgesDirectoryEntry& out) const {
    if (!m_file.DirectoryPresent(id.GetDE()))
        return 2315;
    out = m_file.GetDirectory(id.GetDE());
    long status = out.IsOkay();
    if (status != 1000)
        return status;
    const CvStdVector<unsigned>& owners = id.GetOwningDEs();
    if ((status = owners.IsOkay()) != 1000)
        return status;
    // The first owner with hierarchy 0 decides and ends the search. With owner hierarchies 1, 0, 0
    // the second owner's attributes are used and the third is not looked at. If none has 0, out
    // keeps the entity's own values.
    for (unsigned owner : owners) {
        if (!m_file.DirectoryPresent(owner))
            return 2315;
        const CvIgesDirectoryEntry& entry = m_file.GetDirectory(owner);
        if (entry.hierarchy != 0)
            continue;
        out.lineFontPattern = entry.lineFontPattern;
        out.view = entry.view;
        out.level = entry.level;
        out.blankStatus = entry.blankStatus;
        out.lineWeightNumber = entry.lineWeightNumber;
        out.colorNumber = entry.colorNumber;
        return 1000;
    }
    return 1000;
}

long CvIgesLookupLevel(const CvIgesFile& file, int level, CvStdVector<int>& levels) {
    if (level >= 0) {
        levels.push_back(level);
        return levels.IsOkay();
    }
    // The negation of INT_MIN is no DE number.
    if (level == INT_MIN)
        return 1001;
    // A negative level points to a record: -7 reads the level list under DE 7.
    const unsigned de = static_cast<unsigned>(-level);
    if (!file.ParametersPresent(de))
        return 1001;
    CvFFDIterator it(file.GetParameters(de));
    // Steps over the record's first value, so that the count is read from the second.
    const long status = it++;
    if (status != 1000)
        return status;
    return ReadCountedGroup(it, levels, [](CvFFDIterator& at) { return at.GetInteger(0); });
}

long CvIgesLookupColorDefinition(const CvIgesFile& file, int de, CvStdString& name, double& first,
                                 double& second, double& third) {
    if (de < 0 || !file.ParametersPresent(static_cast<unsigned>(de)))
        return 1001;
    CvFFDIterator it(file.GetParameters(static_cast<unsigned>(de)));
    long status = it++;
    // Each component is written as soon as it is read, so a later failure leaves the earlier ones
    // changed.
    for (double* component : {&first, &second, &third}) {
        if (status != 1000)
            return status;
        *component = it.GetReal(0.0);
        status = it++;
    }
    if (status != 1000)
        return status;
    name = it.GetString(CvStdString(""));
    if ((status = it++) != 1000)
        return status;
    return name.IsOkay();
}
