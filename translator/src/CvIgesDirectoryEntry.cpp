/*
 * Converts a directory entry between its two fixed-column lines and separate fields. Reading goes
 * through DataColumns, which gives the column constructor full-length text whatever the length of
 * the line. Writing goes from CreateStrings to CreateColumns, which refuses an entry in error or
 * with a value too wide before it puts down the first character. Numbers are read leniently, while
 * the text fields keep their blanks.
 */
#include "CvIgesDirectoryEntry.h"

#include "CvFixedFields.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned kFieldWidth = 8;
constexpr unsigned kStatusWidth = 2;
// A minus sign uses up one column, so the ranges are lopsided: -9999999 and 99999999 both fill 8
// columns, just as -9 and 99 both fill 2.
constexpr int kFieldMinimum = -9999999;
constexpr int kFieldMaximum = 99999999;
constexpr int kStatusMinimum = -9;
constexpr int kStatusMaximum = 99;

// The 8-column field of the data columns line starting at 0-based column start.
int IntegerField(const char* line, unsigned start) {
    // A blank field reads as 0, and leading blanks are skipped, so five blanks and 116 give 116.
    return FieldToInt(line, CvIgesDirectoryEntry::kDataColumns, start, kFieldWidth);
}

int StatusField(const char* line, unsigned start) {
    return FieldToInt(line, CvIgesDirectoryEntry::kDataColumns, start, kStatusWidth);
}

// The field keeps its 8 columns exactly, blanks included.
CvStdString TextField(const char* line, unsigned start) {
    return CvStdString(line + start, kFieldWidth);
}

// The data columns of a line, columns the line lacks as blanks.
struct DataColumns {
    explicit DataColumns(const CvStdString& line) {
        // The blanks go in first because the copy below may cover just part of the array. A line
        // in its error state stays all blanks and so reads as zeros; a longer line is cut off at
        // kDataColumns.
        std::fill(text, text + CvIgesDirectoryEntry::kDataColumns, ' ');
        if (line.IsOkay() == 1000)
            std::copy_n(line.begin(), std::min(CvIgesDirectoryEntry::kDataColumns, line.length()),
                        text);
    }
    char text[CvIgesDirectoryEntry::kDataColumns];
};

bool FitsField(int value) {
    return value >= kFieldMinimum && value <= kFieldMaximum;
}

bool FitsStatus(int value) {
    return value >= kStatusMinimum && value <= kStatusMaximum;
}

// A text in its error state passes here, because this test is about width alone. CreateColumns
// calls IsOkay first, so such a text is reported as 1002 and not as 1001.
bool FitsText(const CvStdString& text) {
    return text.IsOkay() != 1000 || text.length() <= kFieldWidth;
}

// A text field in 8 columns, blank-filled after the text or (right) before it.
char* PutTextField(char* field, const CvStdString& text, bool right) {
    // The text must already have passed FitsText: PutPadded takes the unsigned difference of width
    // and length, which would wrap around for a text of 9 characters.
    return PutPadded(field, text.begin(), text.length(), kFieldWidth, right, ' ');
}

} // namespace

// Both DataColumns temporaries live until the delegated constructor has returned, so their text
// pointers are valid while the fields are read, but not in the body below.
CvIgesDirectoryEntry::CvIgesDirectoryEntry(const CvStdString& firstLine,
                                           const CvStdString& secondLine)
    : CvIgesDirectoryEntry(DataColumns(firstLine).text, DataColumns(secondLine).text) {
    // A second line in its error state leaves the text fields in theirs.
    if (secondLine.IsOkay() != 1000) {
        // Without these marks the blanks that DataColumns supplies would pass for proper text
        // fields, and IsOkay would return 1000 for a line that was never read.
        reserved1.MarkInError();
        reserved2.MarkInError();
        entityLabel.MarkInError();
    }
}

// Both pointers must give kDataColumns readable characters; no terminator is looked for. The
// numbers are 0-based columns: the first line has eight fields of 8 from 0 to 63 and then four
// status fields of 2 from 64 to 71, the second has nine fields of 8.
CvIgesDirectoryEntry::CvIgesDirectoryEntry(const char* firstLine, const char* secondLine)
    : entityType(IntegerField(firstLine, 0)), parameterData(IntegerField(firstLine, 8)),
      structure(IntegerField(firstLine, 16)), lineFontPattern(IntegerField(firstLine, 24)),
      level(IntegerField(firstLine, 32)), view(IntegerField(firstLine, 40)),
      transformationMatrix(IntegerField(firstLine, 48)),
      labelDisplayAssociativity(IntegerField(firstLine, 56)),
      blankStatus(StatusField(firstLine, 64)), subordinateEntitySwitch(StatusField(firstLine, 66)),
      entityUseFlag(StatusField(firstLine, 68)), hierarchy(StatusField(firstLine, 70)),
      entityTypeRepeat(IntegerField(secondLine, 0)), lineWeightNumber(IntegerField(secondLine, 8)),
      colorNumber(IntegerField(secondLine, 16)), parameterLineCount(IntegerField(secondLine, 24)),
      formNumber(IntegerField(secondLine, 32)), reserved1(TextField(secondLine, 40)),
      reserved2(TextField(secondLine, 48)), entityLabel(TextField(secondLine, 56)),
      entitySubscriptNumber(IntegerField(secondLine, 64)) {}

long CvIgesDirectoryEntry::IsOkay() const {
    // Every field is tested, so that each one's unchecked flag is cleared.
    const long first = reserved1.IsOkay();
    const long second = reserved2.IsOkay();
    const long label = entityLabel.IsOkay();
    return first == 1000 && second == 1000 && label == 1000 ? 1000 : 1002;
}

// entityTypeRepeat takes no part in the comparison, so entries that differ in nothing else are
// equal.
bool CvIgesDirectoryEntry::operator==(const CvIgesDirectoryEntry& other) const {
    // The text fields are compared by content; a field in its error state compares as empty.
    IsOkay();
    other.IsOkay();
    return entityType == other.entityType && parameterData == other.parameterData &&
           structure == other.structure && lineFontPattern == other.lineFontPattern &&
           level == other.level && view == other.view &&
           transformationMatrix == other.transformationMatrix &&
           labelDisplayAssociativity == other.labelDisplayAssociativity &&
           blankStatus == other.blankStatus &&
           subordinateEntitySwitch == other.subordinateEntitySwitch &&
           entityUseFlag == other.entityUseFlag && hierarchy == other.hierarchy &&
           lineWeightNumber == other.lineWeightNumber && colorNumber == other.colorNumber &&
           parameterLineCount == other.parameterLineCount && formNumber == other.formNumber &&
           reserved1 == other.reserved1 && reserved2 == other.reserved2 &&
           entityLabel == other.entityLabel && entitySubscriptNumber == other.entitySubscriptNumber;
}

// entityTypeRepeat is not tested, since CreateColumns writes entityType on both lines and never
// the repeat.
bool CvIgesDirectoryEntry::FitsColumns() const {
    for (int value : {entityType, parameterData, structure, lineFontPattern, level, view,
                      transformationMatrix, labelDisplayAssociativity, lineWeightNumber,
                      colorNumber, parameterLineCount, formNumber, entitySubscriptNumber}) {
        if (!FitsField(value))
            return false;
    }
    for (int value : {blankStatus, subordinateEntitySwitch, entityUseFlag, hierarchy}) {
        if (!FitsStatus(value))
            return false;
    }
    return FitsText(reserved1) && FitsText(reserved2) && FitsText(entityLabel);
}

// Writes no terminator. Both tests come before the first write, so on 1001 or 1002 the two buffers
// are untouched.
long CvIgesDirectoryEntry::CreateColumns(char* first, char* second) const {
    if (IsOkay() != 1000)
        return 1002;
    if (!FitsColumns())
        return 1001;
    // Each Put call returns the position after its field, so the order of the values is the column
    // layout. It has to match the offsets in the column constructor: 8 * 8 + 4 * 2 = 72 characters
    // here, and 9 * 8 = 72 on the second line.
    char* at = first;
    for (int value : {entityType, parameterData, structure, lineFontPattern, level, view,
                      transformationMatrix, labelDisplayAssociativity})
        at = PutFixedInt(at, value, kFieldWidth, false);
    // Status fields are filled with zeros, not blanks: the values 0, 1, 0, 2 come out as 00010002.
    for (int value : {blankStatus, subordinateEntitySwitch, entityUseFlag, hierarchy})
        at = PutFixedInt(at, value, kStatusWidth, true);

    at = second;
    for (int value : {entityType, lineWeightNumber, colorNumber, parameterLineCount, formNumber})
        at = PutFixedInt(at, value, kFieldWidth, false);
    at = PutTextField(at, reserved1, false);
    at = PutTextField(at, reserved2, false);
    // The label is set against the right edge, unlike the two reserved texts: a label of BOLT is
    // written as four blanks and BOLT. Reading it back gives all 8 characters, blanks included.
    at = PutTextField(at, entityLabel, true);
    PutFixedInt(at, entitySubscriptNumber, kFieldWidth, false);
    return 1000;
}

long CvIgesDirectoryEntry::CreateStrings(CvStdString& firstLine, CvStdString& secondLine) const {
    // Each line is laid out in place and made into a string once.
    char first[kDataColumns + 1];
    char second[kDataColumns + 1];
    const long status = CreateColumns(first, second);
    if (status != 1000)
        return status;
    // Assigned as terminated texts, the lines keep the room they have; a text field holding a
    // zero byte makes the second line at its length instead.
    first[kDataColumns] = '\0';
    second[kDataColumns] = '\0';
    firstLine = first;
    if (std::memchr(second, '\0', kDataColumns))
        secondLine = CvStdString(second, kDataColumns);
    else
        secondLine = second;
    return firstLine.IsOkay() == 1000 && secondLine.IsOkay() == 1000 ? 1000 : 1002;
}
