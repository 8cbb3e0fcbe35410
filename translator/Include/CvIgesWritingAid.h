#pragma once

// Builds one new entity of an IGES file: its directory entry, made from a template, and its
// parameter values, then stores both under the next DE number of the caller's counter.

#include "CvFFD.h"
#include "CvIgesDirectoryEntry.h"

#include <initializer_list>

class CvIgesFile;

class CvIgesWritingAid : public CvNewDelete {
public:
    // The entry is a copy of templateEntry with the given type, form, subordinate entity switch
    // and entity use flag; nextDE is the number the next written entity receives.
    CvIgesWritingAid(CvIgesFile& file, const CvIgesDirectoryEntry& templateEntry, int entityType,
                     int formNumber, int subordinateEntitySwitch, int entityUseFlag,
                     unsigned& nextDE);
    // The same, with an entity label and subscript.
    CvIgesWritingAid(CvIgesFile& file, const CvIgesDirectoryEntry& templateEntry, int entityType,
                     int formNumber, int subordinateEntitySwitch, int entityUseFlag,
                     const CvStdString& label, unsigned subscript, unsigned& nextDE);
    CvIgesWritingAid(const CvIgesWritingAid& other);
    CvIgesWritingAid& operator=(const CvIgesWritingAid&) = delete;

    // The entity's entry, for changes before WriteData.
    CvIgesDirectoryEntry& GetDirectory() { return m_entry; }

    // Each appends one parameter value: 1000, or 1002 when the list cannot grow.
    long AddDefault() { return m_assembler.AddDefault(); }
    long AddLogical(bool value) { return m_assembler.AddLogical(value); }
    long AddInteger(int value) { return m_assembler.AddInteger(value); }
    long AddPointer(int value) { return m_assembler.AddPointer(value); }
    long AddReal(double value) { return m_assembler.AddReal(value); }
    long AddString(const CvStdString& value) { return m_assembler.AddString(value); }
    // Appends the integers in order, stopping at the first failure.
    long AddIntegers(std::initializer_list<int> values) {
        long status = 1000;
        for (const int value : values)
            if (status == 1000)
                status = AddInteger(value);
        return status;
    }

    // Stores the entry and the values under the counter's number, given back in de, and advances
    // the counter by 2. The first failing status; the counter then stays.
    long WriteData(unsigned& de);

private:
    CvIgesFile& m_file;
    CvIgesDirectoryEntry m_entry;
    CvFreeFormattedData m_values;
    CvFFDAssembler m_assembler;
    unsigned& m_nextDE;
};
