#include "CvSatFile.h"

#include "CvLargePageHeap.h"
#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvStdString.h"

long CvSatFile::Read(CvSatAbstractInput& input, CvAbstractMessageLogger* logger) {
    // A large file becomes a great many small records, subtypes and lists.
    const CvLargePageHeap largePages;
    const long status = m_header.Read(input);
    if (status != 1000)
        return status;
    input.SetSubtypeTable(&m_subtypes);
    if (m_header.recordCount < 0)
        return 1001;
    return m_data.Read(input, static_cast<unsigned>(m_header.recordCount), logger);
}

long CvSatFile::Write(CvSatAbstractOutput& output) const {
    // Each subtype of the file gets its number as it is first written.
    long status = output.ReserveSubtypes(m_subtypes);
    if (status == 1000)
        status = m_header.Write(output);
    if (status == 1000)
        status = m_data.Write(output);
    if (status == 1000)
        status = output.WriteWord("End-of-ACIS-data");
    return status == 1000 ? output.WriteNewLine() : status;
}

long CvSatFile::ReportUnknownEntityTypes() const {
    const long status = m_data.ReportUnknownEntityTypes();
    return status == 1000 ? m_subtypes.ReportUnknownEntityTypes() : status;
}
