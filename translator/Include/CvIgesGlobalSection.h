#pragma once

// The global section of an IGES file: the 26 parameters that describe the file (delimiters,
// sender, number precision, units, dates, resolution, version), read from and turned back into a
// free-formatted value list.

#include "CvStdString.h"
#include "CvUnits.h"

#include <ctime>

class CvFreeFormattedData;
class CvHeaderInfo;

class CvIgesGlobalSection {
public:
    // Empty strings and zeros.
    CvIgesGlobalSection() = default;
    // Takes the parameters in file order; a missing value, an empty field or a value of the wrong
    // kind leaves that parameter's empty string or zero. An integer is accepted for a real.
    explicit CvIgesGlobalSection(const CvFreeFormattedData& values);
    CvIgesGlobalSection(const CvIgesGlobalSection&) = default;
    CvIgesGlobalSection& operator=(const CvIgesGlobalSection&) = default;

    // The values this translator writes: its own name and version, inches, 32-bit integers,
    // double precision, both dates the current local time. Returns IsOkay().
    long SetDefaults();
    // Appends parameters 1-24, then 25 and 26 when the later ones are not empty. 1000 or the
    // first failing status.
    long CreateFFD(CvFreeFormattedData& out) const;

    // The unit of the units flag; the units name is not consulted.
    CvUnits GetUnits() const;
    // Stores the flag and name of unit: 1000, 1002 when the name fails, 1001 (nothing changed)
    // for CvNoUnits or any value that is not a unit.
    long SetUnits(CvUnits unit);

    // The tolerance always; the unit when the flag names one (factor 1.0); the sender, version,
    // author and organization when not empty. The first failing setter status, else 1000.
    long GlobalsToHeaderInfo(CvHeaderInfo& info) const;

    // time as "%Y%m%d.%H%M%S".
    static CvStdString TimeToString(const std::tm* time);

    // 1002 when a string is in its error state, else 1000.
    long IsOkay() const;
    // Delimiters by their first character, empty meaning "," and ";"; the rest exactly.
    bool operator==(const CvIgesGlobalSection& other) const;

    CvStdString parameterDelimiter;
    CvStdString recordDelimiter;
    CvStdString senderProductId;
    CvStdString fileName;
    CvStdString nativeSystemId;
    CvStdString preprocessorVersion;
    int integerBits = 0;
    int singleMagnitude = 0;
    int singleSignificance = 0;
    int doubleMagnitude = 0;
    int doubleSignificance = 0;
    CvStdString receiverProductId;
    double modelSpaceScale = 0.0;
    int unitsFlag = 0;
    CvStdString unitsName;
    int lineWeightGradations = 0;
    double maxLineWidth = 0.0;
    CvStdString fileDate;
    double minResolution = 0.0;
    double maxCoordinate = 0.0;
    CvStdString author;
    CvStdString organization;
    int versionFlag = 0;
    int draftingStandard = 0;
    CvStdString modelDate;
    CvStdString applicationProtocol;
};
