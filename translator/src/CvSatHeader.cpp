/*
 * Reads and writes the header that precedes the records of a SAT file: four integers, then from
 * version 200 three strings and three reals, and from kTextLineVersion an optional line of text.
 * The version is itself the first field read, so it selects what follows within the header. It is
 * handed to the input or output only at the end, and the records that come afterwards depend on it
 * being set there.
 */
#include "CvSatHeader.h"

#include "CvNumberText.h"
#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"

long CvSatHeader::Read(CvSatAbstractInput& input) {
    long status = 1000;
    // The order of this list is the order in the file, and the first failure stops further reads
    // while keeping its status.
    for (int* field : {&version, &recordCount, &bodyCount, &flags}) {
        if (status == 1000)
            status = input.ReadInt(*field);
    }
    if (status != 1000)
        return status;
    if (version >= 200) {
        for (CvStdString* field : {&productId, &acisVersion, &date}) {
            if (status == 1000)
                status = input.ReadString(*field);
        }
        for (double* field : {&millimetresPerUnit, &resabs, &resnor}) {
            if (status == 1000)
                status = input.ReadReal(*field);
        }
        if (status == 1000 && version >= kTextLineVersion)
            status = ReadTextLine(input);
        if (status != 1000)
            return status;
    } else {
        // An older header lacks these fields, so they go back to their defaults; otherwise a
        // header object read twice would keep values of the earlier file.
        const CvSatHeader defaults;
        productId = defaults.productId;
        acisVersion = defaults.acisVersion;
        date = defaults.date;
        millimetresPerUnit = defaults.millimetresPerUnit;
        resabs = defaults.resabs;
        resnor = defaults.resnor;
        // Copying a string can fail for want of memory, which shows only in the string's own
        // state.
        if (productId.IsOkay() != 1000 || acisVersion.IsOkay() != 1000 || date.IsOkay() != 1000)
            return 1002;
    }
    // A negative version takes the branch below 200 and is refused here, before the cast would
    // turn it into a huge unsigned one.
    if (version < 0)
        return 1001;
    input.SetVersion(static_cast<unsigned>(version));
    return 1000;
}

long CvSatHeader::Write(CvSatAbstractOutput& output) const {
    long status = 1000;
    for (int field : {version, recordCount, bodyCount, flags}) {
        if (status == 1000)
            status = output.WriteInt(field);
    }
    if (status == 1000)
        status = output.WriteNewLine();
    if (status == 1000 && version >= 200) {
        for (const CvStdString* field : {&productId, &acisVersion, &date}) {
            if (status == 1000)
                status = output.WriteString(*field);
        }
        if (status == 1000)
            status = output.WriteNewLine();
        for (double field : {millimetresPerUnit, resabs, resnor}) {
            if (status == 1000)
                status = output.WriteReal(field);
        }
        if (status == 1000)
            status = output.WriteNewLine();
        if (status == 1000 && version >= kTextLineVersion && hasTextLine)
            status = WriteTextLine(output);
    }
    if (status != 1000)
        return status;
    if (version < 0)
        return 1001;
    output.SetVersion(static_cast<unsigned>(version));
    return 1000;
}

// The line is told from the first record by its form: the word "T" and then "@", which no record
// starts with.
long CvSatHeader::ReadTextLine(CvSatAbstractInput& input) {
    hasTextLine = false;
    CvStdString word;
    long status = input.PeekWord(word);
    // The line is optional, so another word, or a failed peek other than 1002, means that it is
    // absent and leaves the input where it was.
    if (status != 1000 || word != "T")
        return status == 1002 ? status : 1000;
    // Reading consumes the "T", but the count is only peeked at, because ReadString has to find it
    // still in place.
    if ((status = input.ReadWord(word)) != 1000 || (status = input.PeekWord(word)) != 1000)
        return status;
    // The length is tested first so that an empty word is never indexed.
    if (word.length() == 0 || word[0] != '@')
        return 1001;
    if ((status = input.ReadString(textLine)) == 1000)
        hasTextLine = true;
    return status;
}

long CvSatHeader::WriteTextLine(CvSatAbstractOutput& output) const {
    if (textLine.IsOkay() != 1000)
        return 1002;
    // The count goes before the text: a text of 5 characters is written as T, @5 and then the text
    // itself.
    const CvStdString count = "@" + CvIntegerText(textLine.length());
    long status = count.IsOkay();
    if (status == 1000)
        status = output.WriteWord("T");
    if (status == 1000)
        status = output.WriteWord(count);
    if (status == 1000)
        status = output.WriteUnknownData(textLine);
    return status == 1000 ? output.WriteNewLine() : status;
}
