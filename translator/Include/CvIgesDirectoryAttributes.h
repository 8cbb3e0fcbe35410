#pragma once

// The display attributes an IGES entity shows: those inherited through the entities that own it,
// the level list behind a definition levels property, and the colour of a colour definition.

#include "CvGTIgesIdentifier.h"
#include "CvIgesDirectoryEntry.h"

class CvIgesFile;

class CvIgesEffectiveDirectoryCalculator : public CvNewDelete {
public:
    explicit CvIgesEffectiveDirectoryCalculator(const CvIgesFile& file) : m_file(file) {}

    // The entity's entry, with line font, view, level, blank status, line weight and colour taken
    // from the first owner (outermost first) whose hierarchy is 0, when there is one. 2315 when
    // the entity (out unchanged) or an owner visited (out holds the entity's own entry) has no
    // entry.
    long Calculate(const CvGTIgesIdentifier& id, CvIgesDirectoryEntry& out) const;

private:
    const CvIgesFile& m_file;
};

// Appends the levels of a level field: the level itself when 0 or more, otherwise the list of
// the definition levels property at DE -level. 1001 when that has no parameters or its count
// runs past the record, 2021 for a value of the wrong kind, 1002 when levels cannot grow.
long CvIgesLookupLevel(const CvIgesFile& file, int level, CvStdVector<int>& levels);

// The name and the three components (red, green, blue in percent) of the colour definition at
// de. 1001 for a negative de or one without parameters, 2021 for a value of the wrong kind, 1002
// when the name fails.
long CvIgesLookupColorDefinition(const CvIgesFile& file, int de, CvStdString& name, double& first,
                                 double& second, double& third);
