/*
 * Writes a subtype in full the first time it is met and as "ref" with its number from then on.
 * WriteSubtype and NumberSubtype both go through Number, which gives out numbers from the shared
 * m_count, so the order of these calls fixes the numbering. Subtypes of a reserved table keep
 * their number in a slot at their table position, and others are looked up by pointer in
 * m_otherNumbers. Reserve sets up those slots and has to come before numbering for them to be
 * used.
 */
#include "CvSatSubtypeDataExporter.h"

#include "CvSatAbstractOutput.h"
#include "CvSatSubtype.h"
#include "CvSatSubtypeData.h"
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
    unsigned number = 0;
    bool first = false;
    if ((status = Number(subtype, number, first)) != 1000)
        return status;
    if (!first) {
        status = output.WriteWord("ref");
        if (status == 1000)
            status = output.WriteInt(number);
    } else {
        // Numbered before its fields, so that subtypes nested in it come after it.
        status = output.WriteWord(subtype->GetTypeName());
        // Older versions get no number in the text, though Number has counted the subtype all the
        // same and a later "ref" still names it.
        if (status == 1000 && output.GetVersion() >= kCvSatSubtypeNumberVersion)
            status = output.WriteInt(number);
        if (status == 1000)
            status = subtype->Write(output);
    }
    return status == 1000 ? output.WriteSubtypeEnd() : status;
}

long CvSatSubtypeDataExporter::NumberSubtype(const CvSatSubtype* subtype) {
    unsigned number = 0;
    bool first = false;
    return Number(subtype, number, first);
}

// Fills a local vector and swaps it in once its allocation is known to be good, so a 1002 leaves
// the former slots and table in place. The running count is not reset.
long CvSatSubtypeDataExporter::Reserve(const CvSatSubtypeData& table) {
    CvStdVector<unsigned> numbers;
    numbers.reserve_exactly(table.GetNumberSubtypes());
    numbers.resize(table.GetNumberSubtypes());
    if (numbers.IsOkay() != 1000)
        return 1002;
    for (unsigned& number : numbers)
        number = kUnnumbered;
    m_tableNumbers.CvSwap(numbers);
    m_table = &table;
    return 1000;
}

long CvSatSubtypeDataExporter::Number(const CvSatSubtype* subtype, unsigned& number, bool& first) {
    const unsigned position = subtype->GetTablePosition();
    // A position in range is not enough, since a subtype from elsewhere can carry the same one;
    // the pointer must match too. With no slots the size test fails first and m_table is not
    // touched.
    if (position < m_tableNumbers.size() && m_table->GetSubtype(position) == subtype) {
        unsigned& held = m_tableNumbers[position];
        first = held == kUnnumbered;
        if (first)
            held = m_count++;
        number = held;
        return 1000;
    }
    // Growth of the map marks a new entry, and the count advances just then: with m_count at 3 a
    // new subtype takes 3 and the next new one takes 4.
    const unsigned before = m_otherNumbers.size();
    number = m_count;
    const long status = m_otherNumbers.Add(subtype, number);
    if (status != 1000)
        return status;
    first = m_otherNumbers.size() != before;
    if (first)
        ++m_count;
    return 1000;
}
