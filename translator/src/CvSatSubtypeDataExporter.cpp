#include "CvSatSubtypeDataExporter.h"

#include "CvSatAbstractOutput.h"
#include "CvSatSubtype.h"
#include "CvStdString.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

} // namespace

long CvSatSubtypeDataExporter::WriteSubtype(CvSatAbstractOutput& output,
                                            const CvSatSubtype* subtype) {
    long status = cv_assert2(subtype != nullptr, kSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = output.WriteSubtypeStart();
    if (status != 1000)
        return status;
    const unsigned before = m_numbers.size();
    unsigned number = before;
    if ((status = m_numbers.Add(subtype, number)) != 1000)
        return status;
    if (m_numbers.size() == before) {
        status = output.WriteWord("ref");
        if (status == 1000)
            status = output.WriteInt(number);
    } else {
        // Numbered before its fields, so that subtypes nested in it come after it.
        status = output.WriteWord(subtype->GetTypeName());
        if (status == 1000)
            status = subtype->Write(output);
    }
    return status == 1000 ? output.WriteSubtypeEnd() : status;
}

long CvSatSubtypeDataExporter::NumberSubtype(const CvSatSubtype* subtype) {
    unsigned number = m_numbers.size();
    return m_numbers.Add(subtype, number);
}
