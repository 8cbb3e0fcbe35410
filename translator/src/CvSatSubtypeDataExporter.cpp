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
    const auto* known = m_numbers.find(subtype);
    if (known != m_numbers.end()) {
        const unsigned number = known->second;
        status = output.WriteWord("ref");
        if (status == 1000)
            status = output.WriteInt(number);
    } else {
        // Numbered before its fields, so that subtypes nested in it come after it.
        status = NumberSubtype(subtype);
        if (status == 1000)
            status = output.WriteWord(subtype->GetTypeName());
        if (status == 1000)
            status = subtype->Write(output);
    }
    return status == 1000 ? output.WriteSubtypeEnd() : status;
}

long CvSatSubtypeDataExporter::NumberSubtype(const CvSatSubtype* subtype) {
    if (m_numbers.find(subtype) != m_numbers.end())
        return 1000;
    const unsigned number = m_numbers.size();
    m_numbers[subtype] = number;
    return m_numbers.IsOkay();
}
