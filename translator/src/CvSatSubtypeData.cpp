/*
 * Keeps the table of subtypes, in which a subtype's place is the number that references use, and
 * owns its entries until the destructor deletes them. ReadSubtype looks up a reference or creates,
 * adds and then reads a new definition. NumberUnreadDefinitions gives places to definitions inside
 * text that was not read as subtypes, so that later numbers still fit.
 */
#include "CvSatSubtypeData.h"

#include "CvSatAbstractInput.h"
#include "CvSatEntityUnknown.h"
#include "CvSatNameCounts.h"
#include "CvSatOwnedList.h"
#include "CvSatRecordSupport.h"
#include "CvSatSubtype.h"
#include "CvStdString.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvSat";

// The reference number that later versions write after a subtype's name. It repeats the
// subtype's place among the definitions, which numbers it here.
long SkipWrittenNumber(CvSatAbstractInput& input) {
    if (input.GetVersion() < kCvSatSubtypeNumberVersion)
        return 1000;
    bool present = false;
    int number = 0;
    // The number is read to move past it and then dropped; its absence is no failure.
    return input.ReadOptionalInt(present, number);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The word that starts at position (after blanks), up to a blank or a brace.
std::string_view WordAt(std::string_view text, std::size_t& position) {
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    const std::size_t first = position;
    // Stops on the blank or brace, not after it, so that in "{a{b" the caller still meets the
    // second '{'.
    while (position < text.size() && !IsBlank(text[position]) && text[position] != '{' &&
           text[position] != '}')
        ++position;
    return text.substr(first, position - first);
}

// The position after a string "@n" and its n characters that starts at position, or position
// itself where none starts.
std::size_t AfterString(std::string_view text, std::size_t position) {
    std::size_t digits = position + 1;
    std::size_t length = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        length = length * 10 + static_cast<std::size_t>(text[digits++] - '0');
    // Without digits, or without a blank after them, the '@' starts no string.
    if (digits == position + 1 || digits >= text.size() || !IsBlank(text[digits]))
        return position;
    // One blank follows the count: for "@3 a{b 7" at position 0 the digits end at 2, and 2 + 1 + 3
    // gives 6, just after "a{b". A count reaching beyond the text stops at its end.
    return std::min(text.size(), digits + 1 + length);
}

} // namespace

CvSatSubtypeData::~CvSatSubtypeData() {
    for (CvSatSubtype* subtype : m_subtypes)
        delete subtype;
}

// Takes over the subtype at once: on failure it is deleted here, so the caller must neither use
// nor delete it afterwards.
long CvSatSubtypeData::AddSubtype(CvSatSubtype* subtype) {
    long status =
        CvSatMakeRoomForOneMore(m_subtypes, [](CvStdVector<CvSatSubtype*>& grown,
                                               CvSatSubtype* kept) { grown.push_back(kept); });
    if (status == 1000) {
        // The size before the append is the place it will get, so the first subtype is 0 and is
        // found by "ref 0".
        subtype->m_tablePosition = m_subtypes.size();
        m_subtypes.push_back(subtype);
        status = m_subtypes.IsOkay();
    }
    if (status != 1000)
        delete subtype;
    return status;
}

long CvSatSubtypeData::ReadSubtype(CvSatAbstractInput& input, CvSatSubtype*& subtype) {
    long status = input.ReadSubtypeStart();
    CvStdString word;
    if (status == 1000)
        status = input.ReadWord(word);
    if (status != 1000)
        return status;
    if (word == "ref") {
        unsigned number = 0;
        status = input.ReadInt(number);
        if (status != 1000)
            return status;
        if (number >= m_subtypes.size()) {
            for (unsigned i = 0; i < m_subtypes.size(); ++i)
                std::printf("ref %i = %s\n", static_cast<int>(i), m_subtypes[i]->GetTypeName());
            return 1001;
        }
        // A reference hands out the table's own object, not a copy, so the caller must not delete
        // it.
        subtype = m_subtypes[number];
        cv_assert(subtype != nullptr, kSourceFile, __LINE__);
    } else {
        CvSatSubtype* made = nullptr;
        status = input.CreateSubtypeObjectFromName(word, made);
        // Added before its body is read, so that definitions nested in it get later numbers: in
        // "{a {b } }" a comes before b.
        if (status == 1000)
            status = AddSubtype(made);
        if (status != 1000)
            return status;
        // Set before the body is read. After a failure below it may point to a half-read subtype,
        // which the table still owns.
        subtype = made;
        status = SkipWrittenNumber(input);
        if (status == 1000)
            status = made->Read(input);
        if (status != 1000)
            return status;
    }
    return input.ReadSubtypeEnd();
}

// numbered tells how many definitions, from the start of the text, already have a place. With
// numbered 1, "{a {b } {ref 0 } }" adds one record, for b.
long CvSatSubtypeData::NumberUnreadDefinitions(std::string_view text, unsigned numbered) {
    unsigned defined = 0;
    for (std::size_t position = 0; position < text.size();) {
        const bool wordStart = position == 0 || IsBlank(text[position - 1]);
        // Counted strings are jumped over whole, so that a brace inside one is not taken for a
        // definition.
        if (wordStart && text[position] == '@') {
            const std::size_t after = AfterString(text, position);
            position = after == position ? position + 1 : after;
            continue;
        }
        if (text[position++] != '{')
            continue;
        const std::string_view name = WordAt(text, position);
        // "ref" is tested first because it defines nothing and must not raise the count.
        if (name == "ref" || ++defined <= numbered)
            continue;
        CvSatSubtypeUnknown* unread = nullptr;
        long status = CvSatNewRecord<CvSatSubtypeUnknown>(unread, kSourceFile);
        if (status != 1000)
            return status;
        unread->name.assign(name.data(), static_cast<unsigned>(name.size()));
        if ((status = unread->name.IsOkay()) != 1000) {
            // Not in the table yet, so it is freed here; AddSubtype below frees it itself on
            // failure.
            delete unread;
            return status;
        }
        if ((status = AddSubtype(unread)) != 1000)
            return status;
    }
    return 1000;
}

// The names are printed after all have been counted; if a count fails, 1002 is returned and
// nothing is printed.
long CvSatSubtypeData::ReportUnknownEntityTypes() const {
    CvSatNameCounts counts;
    for (const CvSatSubtype* subtype : m_subtypes) {
        if (subtype->GetType() == CvSatTagSubtypeUnknown &&
            counts.Count(subtype->GetTypeName()) != 1000)
            return 1002;
    }
    counts.Print("\nUnknown subtypes in file:\n");
    return 1000;
}
