/*
 * Translates the IGES global section between a free-format record, named fields and the header
 * information of the translator. The constructor reads the fields by position and CreateFFD writes
 * them in the same order, so a change to one needs the same change in the other. Units are kept as
 * a flag and a name, which SetUnits sets together from one table. The string fields carry their
 * own error state, which IsOkay gathers before they are written or passed on.
 */
#include "CvIgesGlobalSection.h"

#include "CvFFD.h"
#include "CvHeaderInfo.h"

#include <initializer_list>

namespace {

// The IGES units flag of each unit, in the order of CvUnits, and the name written with it.
struct UnitsEntry {
    CvUnits unit;
    int flag;
    const char* name;
};

// Flag 3 has no row, because in IGES it leaves the unit to the name field; GetUnits returns
// CvNoUnits for it, as for every other flag not listed.
constexpr UnitsEntry kUnits[] = {
    {CvInches, 1, "IN"},       {CvMillimeters, 2, "MM"},   {CvFeet, 4, "FT"},  {CvMiles, 5, "MI"},
    {CvMeters, 6, "M"},        {CvKilometers, 7, "KM"},    {CvMils, 8, "MIL"}, {CvMicrons, 9, "UM"},
    {CvCentimeters, 10, "CM"}, {CvMicroinches, 11, "UIN"},
};

// Reads the values in order, each with its default, ignoring advance statuses: a wrong kind
// simply leaves the default.
class GlobalValueReader {
public:
    // Each call reads one value and steps past it, so the order of the calls decides which value
    // lands in which field.
    explicit GlobalValueReader(const CvFreeFormattedData& values) : m_it(values) {}

    CvStdString String() {
        CvStdString value = m_it.GetString(CvStdString(""));
        // The step is taken even when the value was of the wrong kind, so one bad value does not
        // shift those after it.
        m_it++;
        return value;
    }
    int Integer() {
        const int value = m_it.GetInteger(0);
        m_it++;
        return value;
    }
    double Real() {
        const double value = m_it.GetReal(0.0);
        m_it++;
        return value;
    }

private:
    CvFFDIterator m_it;
};

// An empty delimiter field means the default one, which the caller passes as empty. The length
// test also keeps text[0] from being read in an empty string.
char DelimiterOf(const CvStdString& text, char empty) {
    return text.length() == 0 ? empty : text[0];
}

// A string in its error state is not reported as empty, so a caller that skips empty texts has to
// test for errors separately.
bool IsEmpty(const CvStdString& text) {
    return text.IsOkay() == 1000 && text.length() == 0;
}

} // namespace

// These 26 reads follow the positions of the record and must not be reordered. A record that ends
// early, say after the 24th value, leaves modelDate and applicationProtocol empty.
CvIgesGlobalSection::CvIgesGlobalSection(const CvFreeFormattedData& values) {
    GlobalValueReader read(values);
    parameterDelimiter = read.String();
    recordDelimiter = read.String();
    senderProductId = read.String();
    fileName = read.String();
    nativeSystemId = read.String();
    preprocessorVersion = read.String();
    integerBits = read.Integer();
    singleMagnitude = read.Integer();
    singleSignificance = read.Integer();
    doubleMagnitude = read.Integer();
    doubleSignificance = read.Integer();
    receiverProductId = read.String();
    modelSpaceScale = read.Real();
    unitsFlag = read.Integer();
    unitsName = read.String();
    lineWeightGradations = read.Integer();
    maxLineWidth = read.Real();
    fileDate = read.String();
    minResolution = read.Real();
    maxCoordinate = read.Real();
    author = read.String();
    organization = read.String();
    versionFlag = read.Integer();
    draftingStandard = read.Integer();
    modelDate = read.String();
    applicationProtocol = read.String();
}

long CvIgesGlobalSection::SetDefaults() {
    // The clock is read once, so fileDate and modelDate hold the same moment, in local time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const CvStdString date = TimeToString(&local);

    parameterDelimiter = ",";
    recordDelimiter = ";";
    senderProductId = "";
    fileName = "";
    nativeSystemId = "Corvane IGES Translator";
    preprocessorVersion = "v1.5.3-dev";
    integerBits = 32;
    // These four are the decimal exponent limits and digit counts of IEEE single and double
    // precision: 38 and 6, 308 and 15.
    singleMagnitude = 38;
    singleSignificance = 6;
    doubleMagnitude = 308;
    doubleSignificance = 15;
    receiverProductId = "";
    modelSpaceScale = 1.0;
    // Flag and name have to agree with one row of kUnits, here the one for inches.
    unitsFlag = 1;
    unitsName = "IN";
    lineWeightGradations = 1;
    maxLineWidth = 1.0;
    fileDate = date;
    minResolution = 0.001;
    maxCoordinate = 10000.0;
    author = "";
    organization = "";
    versionFlag = 11;
    draftingStandard = 0;
    modelDate = date;
    applicationProtocol = "";
    return IsOkay();
}

// Values are appended to whatever out already holds, so the caller passes an empty record to get
// the section alone. A failure partway leaves the values added so far in out.
long CvIgesGlobalSection::CreateFFD(CvFreeFormattedData& out) const {
    long status = IsOkay();
    if (status != 1000)
        return status;
    const CvStdString* leadingStrings[] = {&parameterDelimiter, &recordDelimiter,
                                           &senderProductId,    &fileName,
                                           &nativeSystemId,     &preprocessorVersion};
    for (const CvStdString* text : leadingStrings) {
        if ((status = out.AddString(*text)) != 1000)
            return status;
    }
    for (int value :
         {integerBits, singleMagnitude, singleSignificance, doubleMagnitude, doubleSignificance}) {
        if ((status = out.AddInteger(value)) != 1000)
            return status;
    }
    if ((status = out.AddString(receiverProductId)) != 1000 ||
        (status = out.AddReal(modelSpaceScale)) != 1000 ||
        (status = out.AddInteger(unitsFlag)) != 1000 ||
        (status = out.AddString(unitsName)) != 1000 ||
        (status = out.AddInteger(lineWeightGradations)) != 1000 ||
        (status = out.AddReal(maxLineWidth)) != 1000 ||
        (status = out.AddString(fileDate)) != 1000 ||
        (status = out.AddReal(minResolution)) != 1000 ||
        (status = out.AddReal(maxCoordinate)) != 1000 || (status = out.AddString(author)) != 1000 ||
        (status = out.AddString(organization)) != 1000 ||
        (status = out.AddInteger(versionFlag)) != 1000 ||
        (status = out.AddInteger(draftingStandard)) != 1000)
        return status;
    // The last two values are optional and found by position. With both empty the record ends
    // after 24 values, and a date alone makes 25. A protocol alone still makes 26, with an empty
    // date written before it, since otherwise the protocol would be read back as the date.
    const bool withProtocol = applicationProtocol.length() != 0;
    if (withProtocol || modelDate.length() != 0) {
        if ((status = out.AddString(modelDate)) != 1000)
            return status;
    }
    if (withProtocol) {
        if ((status = out.AddString(applicationProtocol)) != 1000)
            return status;
    }
    return out.IsOkay();
}

CvUnits CvIgesGlobalSection::GetUnits() const {
    for (const UnitsEntry& entry : kUnits) {
        if (entry.flag == unitsFlag)
            return entry.unit;
    }
    return CvNoUnits;
}

// A unit without a row in the table, CvNoUnits among them, gives 1001 and leaves flag and name as
// they were.
long CvIgesGlobalSection::SetUnits(CvUnits unit) {
    for (const UnitsEntry& entry : kUnits) {
        if (entry.unit != unit)
            continue;
        unitsFlag = entry.flag;
        unitsName = entry.name;
        return unitsName.IsOkay();
    }
    return 1001;
}

// Stops at the first failure, and what was set before it stays set in info.
long CvIgesGlobalSection::GlobalsToHeaderInfo(CvHeaderInfo& info) const {
    long status = info.SetGlobalTolerance(minResolution);
    if (status != 1000)
        return status;
    const CvUnits units = GetUnits();
    // An unknown flag is no error: the units in info are simply left alone.
    if (units != CvNoUnits && (status = info.SetGlobalUnits(units, 1.0)) != 1000)
        return status;
    // The strings are tested only now, so a bad one gives 1002 after the tolerance and units have
    // been passed on. The test must come before the IsEmpty calls, which let strings in error
    // through.
    if (IsOkay() != 1000)
        return 1002;
    if (!IsEmpty(nativeSystemId) && (status = info.SetSoftwareName(nativeSystemId)) != 1000)
        return status;
    if (!IsEmpty(preprocessorVersion) &&
        (status = info.SetPreprocessorName(preprocessorVersion)) != 1000)
        return status;
    if (!IsEmpty(author) && (status = info.SetAuthor(author)) != 1000)
        return status;
    if (!IsEmpty(organization) && (status = info.SetOrganization(organization)) != 1000)
        return status;
    return 1000;
}

// Gives eight digits, a point and six digits for a four-digit year, 15 characters in all, which
// fit easily in the buffer.
CvStdString CvIgesGlobalSection::TimeToString(const std::tm* time) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d.%H%M%S", time);
    return CvStdString(text, static_cast<unsigned>(length));
}

long CvIgesGlobalSection::IsOkay() const {
    // Every string is tested, so that each one's unchecked flag is cleared.
    long status = 1000;
    for (const CvStdString* text :
         {&parameterDelimiter, &recordDelimiter, &senderProductId, &fileName, &nativeSystemId,
          &preprocessorVersion, &receiverProductId, &unitsName, &fileDate, &author, &organization,
          &modelDate, &applicationProtocol}) {
        const long own = text->IsOkay();
        // The first status other than 1000 is kept, while the loop runs on through the remaining
        // strings.
        if (status == 1000)
            status = own;
    }
    return status;
}

// Delimiters are compared by their first character, with an empty one taken as the default, so an
// empty parameterDelimiter equals a comma. Real values must match exactly, without a tolerance.
bool CvIgesGlobalSection::operator==(const CvIgesGlobalSection& other) const {
    // The results are dropped on purpose: the calls are there to clear the unchecked flags before
    // the strings are compared.
    IsOkay();
    other.IsOkay();
    return DelimiterOf(parameterDelimiter, ',') == DelimiterOf(other.parameterDelimiter, ',') &&
           DelimiterOf(recordDelimiter, ';') == DelimiterOf(other.recordDelimiter, ';') &&
           senderProductId == other.senderProductId && fileName == other.fileName &&
           nativeSystemId == other.nativeSystemId &&
           preprocessorVersion == other.preprocessorVersion && integerBits == other.integerBits &&
           singleMagnitude == other.singleMagnitude &&
           singleSignificance == other.singleSignificance &&
           doubleMagnitude == other.doubleMagnitude &&
           doubleSignificance == other.doubleSignificance &&
           receiverProductId == other.receiverProductId &&
           modelSpaceScale == other.modelSpaceScale && unitsFlag == other.unitsFlag &&
           unitsName == other.unitsName && lineWeightGradations == other.lineWeightGradations &&
           maxLineWidth == other.maxLineWidth && fileDate == other.fileDate &&
           minResolution == other.minResolution && maxCoordinate == other.maxCoordinate &&
           author == other.author && organization == other.organization &&
           versionFlag == other.versionFlag && draftingStandard == other.draftingStandard &&
           modelDate == other.modelDate && applicationProtocol == other.applicationProtocol;
}
