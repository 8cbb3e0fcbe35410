/*
 * Fills the SAT header, keeps the list of top-level entities and turns NLib attributes into SAT
 * attribute records. Prelude sets the version, resolutions and texts before the geometry, and
 * Postlude, once the top-level list is complete, adds the body count and the date and moves those
 * entities up. In between, StoreEntity puts a record in the file and walks its attribute chain,
 * writing and linking a record for each kind it knows. The date comes from a replaceable clock
 * shared by the whole process.
 */
#include "CvNlibSatCreator.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibSatWriteShared.h"
#include "CvSatEntityColorAttribs.h"
#include "CvSatEntityGSSLAttrib.h"
#include "CvSatEntitySTAttrib.h"
#include "CvSatFile.h"
#include "CvSatSubtype.h"
#include "CvStdAutoPtr.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

std::time_t SystemTime() {
    return std::time(nullptr);
}

// Is not null: CvSetSatWallClock puts SystemTime in place of a null clock, so Postlude calls it
// without a test.
CvSatWallClock g_wallClock = SystemTime;

// The replacement of each character that SAT text reserves.
const char* CommentEscape(char c) {
    switch (c) {
    case '~':
        return "~0";
    case '}':
        return "~1";
    case '{':
        return "~2";
    case '$':
        return "~3";
    case '#':
        return "~4";
    case '@':
        return "~5";
    default:
        return nullptr;
    }
}

long CopyHeaderText(const CvStdString& from, CvStdString& to) {
    const long status = from.IsOkay();
    if (status != 1000)
        return status;
    to = from;
    // The copy can fail although the source is sound, so both are checked.
    return to.IsOkay();
}

} // namespace

long CvSatNoMemory(unsigned line) {
    iwos_ErrorMessage(1002, "CvNlibSatWrite", line, nullptr);
    return 1002;
}

CvSatWallClock CvSetSatWallClock(CvSatWallClock clock) {
    const CvSatWallClock previous = g_wallClock;
    // Null brings the system clock back; the clock returned lets a caller restore the one it
    // replaced.
    g_wallClock = clock ? clock : SystemTime;
    return previous;
}

CvStdString CvSatDateText(std::time_t time) {
    // The names come from these tables and not from the C library's locale, so the text does not
    // change with the user's language.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    // The two fields index the tables, hence the range tests. A time that cannot be converted
    // gives an empty text, which Postlude reports as 1005.
    if (!localtime_r(&time, &local) || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 ||
        local.tm_mon > 11)
        return CvStdString();
    char text[64];
    // Day 5 is padded with a space, " 5", but hour 9 with a zero, "09"; tm_year counts from 1900,
    // so 100 is written as 2000.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday],
                  kMonths[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return CvStdString(text);
}

CvNlibSatCreator::CvNlibSatCreator(CvSatFile& file, double tolerance, unsigned satVersion)
    : CvNlibExporterInterface(tolerance), m_file(file), m_tolerance(tolerance),
      m_satVersion(satVersion) {}

long CvNlibSatCreator::Prelude(const CvStdString& fileName) {
    long status = fileName.IsOkay();
    if (status != 1000)
        return status;
    CvSatHeader& header = m_file.GetHeader();
    header.version = static_cast<int>(m_satVersion);
    // The value -1.0 says that no unit is known; it stays unless SetUnits replaces it, and
    // SetUnits gives the same value for CvNoUnits.
    header.millimetresPerUnit = -1.0;
    header.resabs = 1e-6;
    header.resnor = 1e-10;
    header.recordCount = 0;
    header.flags = 0;
    // The first setter that fails ends the chain. Only the software and preprocessor names reach
    // the header; the other setters accept their text and leave the header as it is.
    if ((status = SetProductName(fileName)) != 1000 || (status = SetFileName(fileName)) != 1000 ||
        (status = SetAuthor(CvStdString("Unknown"))) != 1000 ||
        (status = SetOrganization(CvStdString("Unknown"))) != 1000 ||
        (status = SetSoftwareName(CvStdString("Corvane Translators"))) != 1000)
        return status;
    return SetPreprocessorName(CvStdString("Corvane SAT v1.0.6"));
}

long CvNlibSatCreator::Postlude() {
    CvSatHeader& header = m_file.GetHeader();
    header.recordCount = 0;
    long status = m_topLevel.IsOkay();
    if (status != 1000)
        return status;
    // Each top-level entity counts as a body here, a bare point as well as a B-rep.
    header.bodyCount = static_cast<int>(m_topLevel.size());
    header.date = CvSatDateText(g_wallClock());
    if ((status = header.date.IsOkay()) != 1000)
        return status;
    // An empty date passes the memory check above, so a failed conversion needs this test of its
    // own.
    if ((status = cv_assert2(header.date.size() > 0, kSatWriteSourceFile, __LINE__, 1005)) != 1000)
        return status;
    // The move comes last, after the indices in m_topLevel have been counted and no more are
    // added.
    return m_file.MoveEntitiesUp(m_topLevel);
}

long CvNlibSatCreator::AddTopLevel(int index) {
    // Callers come here only after a successful write, so index is not the -1 they start with.
    m_topLevel.insert(static_cast<unsigned>(index));
    return m_topLevel.IsOkay();
}

long CvNlibSatCreator::SetProductName(const CvStdString&) {
    return 1000;
}

long CvNlibSatCreator::SetFileName(const CvStdString&) {
    return 1000;
}

long CvNlibSatCreator::SetAuthor(const CvStdString&) {
    return 1000;
}

long CvNlibSatCreator::SetOrganization(const CvStdString&) {
    return 1000;
}

long CvNlibSatCreator::SetSoftwareName(const CvStdString& name) {
    // The software name is stored as the product id, and SetPreprocessorName stores its text as
    // the ACIS version.
    return CopyHeaderText(name, m_file.GetHeader().productId);
}

long CvNlibSatCreator::SetPreprocessorName(const CvStdString& name) {
    return CopyHeaderText(name, m_file.GetHeader().acisVersion);
}

long CvNlibSatCreator::SetUnits(CvUnits units) {
    m_file.GetHeader().millimetresPerUnit =
        units == CvNoUnits ? -1.0 : ConversionFactor(CvMillimeters, units);
    return 1000;
}

long CvNlibSatCreator::StoreEntity(CvSatEntityBase* record, const CvNlibAttribute* attributes,
                                   int& index) {
    // The record goes in first because its attributes name it as owner by this index. The
    // attribute records come through here too, but with a null chain, so the nesting ends after
    // one level.
    const long status = m_file.AddEntity(record, index);
    if (status != 1000)
        return status;
    return WriteAttributes(attributes, static_cast<unsigned>(index), record->attribute);
}

long CvNlibSatCreator::AddSubtype(CvStdAutoPtr<CvSatSubtype>& subtype, CvSatSubtype*& added) {
    // The pointer is noted before release() empties its owner.
    added = subtype.get();
    // The table takes the subtype whatever the outcome.
    return m_file.AddSubtype(subtype.release());
}

long CvNlibSatCreator::WriteAttributes(const CvNlibAttribute* attributes, unsigned owner,
                                       int& first) {
    // Stays -1 when the chain yields no record, so the owner has no attribute. A chain of color,
    // unknown kind and layer, stored at 8 and 9, gives first = 8, the color a next of 9 and the
    // layer a previous of 8.
    first = -1;
    CvSatEntityAttribBase* previous = nullptr;
    int previousIndex = -1;
    for (const CvNlibAttribute* a = attributes; a; a = a->GetNextAttribute()) {
        CvSatEntityAttribBase* record = nullptr;
        int index = -1;
        const long status = WriteAttribute(a, owner, record, index);
        if (status != 1000)
            return status;
        // A kind that SAT output does not carry leaves no record; previous is kept, so the links
        // close over the gap.
        if (!record)
            continue;
        record->previousAttribute = previousIndex;
        if (previous)
            previous->nextAttribute = index;
        else
            first = index;
        previous = record;
        previousIndex = index;
    }
    return 1000;
}

long CvNlibSatCreator::WriteAttribute(const CvNlibAttribute* attribute, unsigned owner,
                                      CvSatEntityAttribBase*& record, int& index) {
    // Null with a status of 1000 is how an attribute of another kind tells WriteAttributes to pass
    // it over.
    record = nullptr;
    long status = 1000;
    switch (attribute->GetType()) {
    case CvNlibColor::kType:
        status = WriteColor(static_cast<const CvNlibColor*>(attribute), record, index);
        break;
    case CvNlibCommentProperty::kType:
        status = WriteComment(static_cast<const CvNlibCommentProperty*>(attribute), record, index);
        break;
    case CvNlibLevel::kType:
        status = WriteLayer(static_cast<const CvNlibLevel*>(attribute), record, index);
        break;
    case CvNlibBlankedProperty::kType:
        status = WriteBlanked(static_cast<const CvNlibBlankedProperty*>(attribute), record, index);
        break;
    default:
        return 1000;
    }
    // The owner is set here once for the four kinds, whose writers know only their own data.
    if (status == 1000 && record)
        record->owner = static_cast<int>(owner);
    return status;
}

long CvNlibSatCreator::WriteColor(const CvNlibColor* color, CvSatEntityAttribBase*& record,
                                  int& index) {
    CvSatEntityColor* made = nullptr;
    const long status = AddRecord(nullptr, made, index);
    if (status != 1000)
        return status;
    // The components are scaled from percent to a fraction: 50 becomes 0.5.
    made->red = color->GetRed() * 0.01;
    made->green = color->GetGreen() * 0.01;
    made->blue = color->GetBlue() * 0.01;
    record = made;
    return 1000;
}

long CvNlibSatCreator::WriteComment(const CvNlibCommentProperty* comment,
                                    CvSatEntityAttribBase*& record, int& index) {
    CvSatEntityCVComment* made = nullptr;
    const long status = AddRecord(nullptr, made, index);
    if (status != 1000)
        return status;
    record = made;
    const CvStdString& text = comment->GetComment();
    // One pass over the source, so the tildes of the escapes are not escaped again: "a{b}" becomes
    // "a~2b~1". A tilde in the source becomes "~0", or a literal "~1" would read as a closing
    // brace.
    for (const char* c = text.c_str(); *c; ++c) {
        if (const char* escape = CommentEscape(*c))
            made->comment += escape;
        else
            made->comment += *c;
    }
    return made->comment.IsOkay();
}

long CvNlibSatCreator::WriteBlanked(const CvNlibBlankedProperty*, CvSatEntityAttribBase*& record,
                                    int& index) {
    CvSatEntityDisplayAttrib* made = nullptr;
    const long status = AddRecord(nullptr, made, index);
    if (status != 1000)
        return status;
    // The presence of the property is enough to hide the entity; nothing is read from it.
    made->visibility = 0;
    record = made;
    return 1000;
}

long CvNlibSatCreator::WriteLayer(const CvNlibLevel* level, CvSatEntityAttribBase*& record,
                                  int& index) {
    CvSatEntityGSSLLayer* made = nullptr;
    const long status = AddRecord(nullptr, made, index);
    if (status != 1000)
        return status;
    record = made;
    const CvStdVector<std::uint32_t>& levels = level->GetLevels();
    // The count is taken from the source list, and the loop below appends one value per level to
    // match it; a failed append shows in the status of the list at the end.
    made->levelCount = static_cast<int>(levels.size());
    made->levelFlag = 1;
    for (const std::uint32_t l : levels)
        made->levels.push_back(static_cast<int>(l));
    return made->levels.IsOkay();
}
