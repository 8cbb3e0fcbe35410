/*
 * Builds one entity's directory entry and parameter values, and stores both in the file under one
 * directory number. The entry starts as a copy of a template with some fields replaced, and
 * WriteData hands it over with the values.
 */
#include "CvIgesWritingAid.h"

#include "CvIgesFile.h"

CvIgesWritingAid::CvIgesWritingAid(CvIgesFile& file, const CvIgesDirectoryEntry& templateEntry,
                                   int entityType, int formNumber, int subordinateEntitySwitch,
                                   int entityUseFlag, unsigned& nextDE)
    : m_file(file), m_entry(templateEntry), m_assembler(m_values), m_nextDE(nextDE) {
    m_entry.entityType = entityType;
    m_entry.formNumber = formNumber;
    m_entry.subordinateEntitySwitch = subordinateEntitySwitch;
    m_entry.entityUseFlag = entityUseFlag;
}

CvIgesWritingAid::CvIgesWritingAid(CvIgesFile& file, const CvIgesDirectoryEntry& templateEntry,
                                   int entityType, int formNumber, int subordinateEntitySwitch,
                                   int entityUseFlag, const CvStdString& label, unsigned subscript,
                                   unsigned& nextDE)
    : CvIgesWritingAid(file, templateEntry, entityType, formNumber, subordinateEntitySwitch,
                       entityUseFlag, nextDE) {
    m_entry.entityLabel = label;
    m_entry.entitySubscriptNumber = static_cast<int>(subscript);
}

// The assembler is built on this object's own m_values, not copied from the other aid, whose
// assembler was given the other list.
CvIgesWritingAid::CvIgesWritingAid(const CvIgesWritingAid& other)
    : m_file(other.m_file), m_entry(other.m_entry), m_values(other.m_values), m_assembler(m_values),
      m_nextDE(other.m_nextDE) {}

long CvIgesWritingAid::WriteData(unsigned& de) {
    long status = m_entry.IsOkay();
    if (status != 1000)
        return status;
    de = m_nextDE;
    if ((status = m_file.SetDirectoryData(de, m_entry)) != 1000 ||
        (status = m_file.SetParameterData(de, m_values)) != 1000)
        return status;
    // An entry takes two directory lines, so numbers run 1, 3, 5. After a failure the number is
    // not used up.
    m_nextDE += 2;
    return 1000;
}
