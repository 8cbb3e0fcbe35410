#pragma once

// One directory entry of an IGES file: the two 80-column D lines that give an entity's type, the
// pointer to its parameter data and its display attributes. The DE number is not part of it: it
// is the key under which the file model keeps the entry.

#include "CvCommon.h"
#include "CvStdString.h"

class CvIgesDirectoryEntry : public CvNewDelete {
public:
    static constexpr unsigned kDataColumns = 72;

    CvIgesDirectoryEntry() = default;
    // Reads the 72 data columns of both lines; integer fields without digits read 0, and the
    // three text fields keep their 8 columns exactly, blanks included. Missing columns read as
    // blanks.
    CvIgesDirectoryEntry(const CvStdString& firstLine, const CvStdString& secondLine);
    // The same from the 72 data columns of each line, read in place.
    CvIgesDirectoryEntry(const char* firstLine, const char* secondLine);
    CvIgesDirectoryEntry(const CvIgesDirectoryEntry&) = default;
    CvIgesDirectoryEntry& operator=(const CvIgesDirectoryEntry&) = default;

    // 1002 when a text field is in its error state, else 1000.
    long IsOkay() const;
    // Every field but entityTypeRepeat.
    bool operator==(const CvIgesDirectoryEntry& other) const;
    // By entity type alone.
    bool operator<(const CvIgesDirectoryEntry& other) const {
        return entityType < other.entityType;
    }

    // The 72 data columns of both lines. 1001 when a value does not fit its columns (an integer
    // outside -9999999..99999999, a status outside -9..99, a text longer than 8 characters),
    // 1002 when a line cannot be built, else 1000.
    long CreateStrings(CvStdString& firstLine, CvStdString& secondLine) const;
    // The same columns laid out into first and second, kDataColumns characters each, with the
    // same statuses; nothing is made when a value does not fit.
    long CreateColumns(char* first, char* second) const;

    int entityType = 0;
    int parameterData = 0;
    int structure = 0;
    int lineFontPattern = 0;
    int level = 0;
    int view = 0;
    int transformationMatrix = 0;
    int labelDisplayAssociativity = 0;
    int blankStatus = 0;
    int subordinateEntitySwitch = 0;
    int entityUseFlag = 0;
    int hierarchy = 0;
    int entityTypeRepeat = 0;
    int lineWeightNumber = 0;
    int colorNumber = 0;
    int parameterLineCount = 0;
    int formNumber = 0;
    CvStdString reserved1;
    CvStdString reserved2;
    CvStdString entityLabel;
    int entitySubscriptNumber = 0;

private:
    bool FitsColumns() const;
};
