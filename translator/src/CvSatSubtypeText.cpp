/*
 * Writes back a subtype kept as plain text, in which each "{" marks the place of a nested subtype
 * held in a separate list.
 */
#include "CvSatSubtypeText.h"

#include "CvSatAbstractOutput.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSatSubtypeText";

} // namespace

long CvSatSubtypeText::Write(CvSatAbstractOutput& output) const {
    if (text.IsOkay() != 1000)
        return 1002;
    const char* characters = text.begin();
    const unsigned length = text.length();
    unsigned segment = 0;
    unsigned next = 0;
    // Runs one step past the last character so that the closing segment is written too. With one
    // nested entry, "ab{cd" gives "ab", the nested subtype and "cd"; empty text gives one empty
    // segment.
    for (unsigned i = 0; i <= length; ++i) {
        if (i < length && characters[i] != '{')
            continue;
        long status =
            output.WriteUnknownSubtypeData(CvStdString(characters + segment, i - segment));
        if (status == 1000 && i < length) {
            // The text must not have more braces than there are nested entries; one too many is
            // caught here before the list is read.
            status = cv_assert2(next < nested.size(), kSourceFile, __LINE__, 1005);
            if (status == 1000)
                status = output.WriteSubtype(nested[next++]);
        }
        if (status != 1000)
            return status;
        segment = i + 1;
    }
    return 1000;
}

long CvSatSubtypeText::CopiedFieldsOkay() const {
    const long status = text.IsOkay();
    return status == 1000 ? nested.IsOkay() : status;
}
