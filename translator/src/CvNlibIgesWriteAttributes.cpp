/*
 * Puts the attributes attached to an object into IGES form. WriteDirectoryAttributes fills fields
 * of the directory entry, and WritePropertyAttributes adds pointers to property entities after the
 * parameters; both walk the same chain and pass over the types they do not handle. A color or
 * level that does not fit its field as a plain number is written as an entity of its own, and the
 * field then holds its negated DE number. Such entities are written during the walk, so their DE
 * numbers are known when they are needed.
 */
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibObjectAttributes.h"

#include <climits>
#include <cmath>

namespace {

// Colour components count as 0 or 100 within this.
constexpr double kColorTolerance = 0.001;
// Single levels at or above this go to a definition levels property.
constexpr std::uint32_t kLevelLimit = 100000000u;
// The directory entry's label field holds this many characters.
constexpr unsigned kLabelWidth = 8;

// 0 or 1 for a component at 0 or 100, -1 for anything else.
int StandardComponent(double c) {
    // 99.9995 counts as full and gives 1, while 50 gives -1, which sends the whole color to a
    // color entity.
    if (std::fabs(c) < kColorTolerance)
        return 0;
    if (std::fabs(c - 100.0) < kColorTolerance)
        return 1;
    return -1;
}

// value truncated toward zero, held to the range of int (NaN gives 0).
int TruncateToInt(double value) {
    // NaN is the one value that differs from itself. It is caught first because it would pass both
    // range tests, and converting it or an out-of-range double to int is undefined in C++.
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The values of a property (406) holding one text.
long AddTextProperty(CvIgesWritingAid& aid, const CvStdString& text) {
    // The leading 1 is the number of property values that follow, as entity 406 requires.
    const long status = aid.AddInteger(1);
    return status == 1000 ? aid.AddString(text) : status;
}

} // namespace

long CvNlibIgesCreator::FindIgesColorNumber(const CvNlibColor* color, int& number) {
    // Stays 0 when a component is neither 0 nor 100. That is no failure: the status is still 1000,
    // and the caller takes 0 as the sign to write a color entity.
    number = 0;
    const int red = StandardComponent(color->GetRed());
    const int green = StandardComponent(color->GetGreen());
    const int blue = StandardComponent(color->GetBlue());
    if (red < 0 || green < 0 || blue < 0)
        return 1000;
    // Black, red, green, blue, yellow, magenta, cyan, white by the bits red 1, green 2, blue 4.
    static constexpr int kNumbers[8] = {1, 2, 3, 5, 4, 6, 7, 8};
    // Red and green full with blue at 0 gives index 1 + 2 = 3 and so number 5, yellow; blue alone
    // gives index 4 and number 4. The table is needed because IGES numbers blue before yellow,
    // while the bits put them the other way round.
    number = kNumbers[red | green << 1 | blue << 2];
    return 1000;
}

long CvNlibIgesCreator::WriteDirectoryAttributes(const CvNlibAttribute* first,
                                                 CvIgesDirectoryEntry& entry) {
    // Where a type occurs twice in the chain, the later one overwrites the field set by the
    // earlier.
    for (const CvNlibAttribute* a = first; a; a = a->GetNextAttribute()) {
        long status = 1000;
        switch (a->GetType()) {
        case CvNlibColor::kType: {
            const auto* color = static_cast<const CvNlibColor*>(a);
            FindIgesColorNumber(color, entry.colorNumber);
            unsigned de = 0;
            // In IGES a negative color number points to a color definition entity, a positive one
            // names a standard color. A definition with DE 7 therefore gives -7.
            if (entry.colorNumber == 0 && (status = WriteColorProperty(color, de)) == 1000)
                entry.colorNumber = -static_cast<int>(de);
            break;
        }
        case CvNlibTransformProperty::kType: {
            unsigned de = 0;
            // This field holds nothing but a pointer, so the DE goes in without the minus sign
            // that color and level need.
            if ((status = WriteTransformProperty(static_cast<const CvNlibTransformProperty*>(a),
                                                 de)) == 1000)
                entry.transformationMatrix = static_cast<int>(de);
            break;
        }
        case CvNlibLevel::kType:
            status = WriteLevelProperty(static_cast<const CvNlibLevel*>(a), entry.level);
            break;
        case CvNlibLabel::kType: {
            // Only the first characters fit the label field: a longer text would make the whole
            // file unwritable.
            const auto* label = static_cast<const CvNlibLabel*>(a);
            const CvStdString& text = label->GetLabel();
            const unsigned length = text.length();
            // A text of ten characters such as Fastener12 is cut to Fastener; one of eight or
            // fewer is taken whole.
            entry.entityLabel = CvStdString(text, 0, length < kLabelWidth ? length : kLabelWidth);
            status = entry.entityLabel.IsOkay();
            entry.entitySubscriptNumber = static_cast<int>(label->GetSubscript());
            break;
        }
        case CvNlibLineWeight::kType: {
            unsigned number = 0;
            if ((status = WriteLineWeightProperty(static_cast<const CvNlibLineWeight*>(a),
                                                  number)) == 1000)
                entry.lineWeightNumber = static_cast<int>(number);
            break;
        }
        case CvNlibLineFont::kType: {
            const long pattern = static_cast<const CvNlibLineFont*>(a)->GetLineFont();
            // 6 lies outside the standard IGES patterns 1 to 5 and goes out as 0, no pattern
            // given; other values pass unchanged.
            entry.lineFontPattern = pattern == 6 ? 0 : static_cast<int>(pattern);
            break;
        }
        case CvNlibBlankedProperty::kType:
            // 1 means blanked in the IGES status field. The mere presence of the attribute sets
            // it.
            entry.blankStatus = 1;
            break;
        default:
            break;
        }
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Has to be called after the entity's own parameters are in aid, since IGES expects these pointer
// groups at the end of the record.
long CvNlibIgesCreator::WritePropertyAttributes(const CvNlibAttribute* first,
                                                CvIgesWritingAid& aid) {
    CvStdVector<unsigned> properties;
    for (const CvNlibAttribute* a = first; a; a = a->GetNextAttribute()) {
        unsigned de = 0;
        long status = 1000;
        switch (a->GetType()) {
        case CvNlibNameProperty::kType:
            status = WriteNameProperty(static_cast<const CvNlibNameProperty*>(a), de);
            break;
        case CvNlibCommentProperty::kType:
            status = WriteCommentProperty(static_cast<const CvNlibCommentProperty*>(a), de);
            break;
        case CvNlibDoublesProperty::kType:
            status = WriteDoublesProperty(static_cast<const CvNlibDoublesProperty*>(a), de);
            break;
        default:
            // Goes straight to the next attribute, so the de of 0 is not appended as a property.
            continue;
        }
        if (status != 1000 || (status = CvAppendDE(properties, de)) != 1000)
            return status;
    }
    // Without properties neither group is written, which IGES allows for trailing groups.
    if (properties.size() == 0)
        return 1000;
    // The first group, pointers to associativities and notes, is empty but its count must be
    // there, or the property count would be read in its place. Two properties with DE 11 and 13
    // give 0, 2, 11, 13.
    long status = aid.AddInteger(0);
    if (status == 1000)
        status = aid.AddInteger(static_cast<int>(properties.size()));
    for (unsigned i = 0; status == 1000 && i < properties.size(); ++i)
        status = aid.AddPointer(static_cast<int>(properties[i]));
    return status;
}

long CvNlibIgesCreator::WriteColorProperty(const CvNlibColor* color, unsigned& de) {
    return WriteEntity(
        314, 0, 0, 2, nullptr,
        [&](CvIgesWritingAid& aid) {
            const long status =
                CvAddReals(aid, color->GetRed(), color->GetGreen(), color->GetBlue());
            // The last parameter of entity 314 is an optional color name, left at its default.
            return status == 1000 ? aid.AddDefault() : status;
        },
        de);
}

long CvNlibIgesCreator::WriteNameProperty(const CvNlibNameProperty* name, unsigned& de) {
    return WriteEntity(
        406, 15, 0, 0, nullptr,
        [&](CvIgesWritingAid& aid) { return AddTextProperty(aid, name->GetName()); }, de);
}

long CvNlibIgesCreator::WriteCommentProperty(const CvNlibCommentProperty* comment, unsigned& de) {
    // Form 7222 lies in the range that IGES leaves to implementors, so other readers need not know
    // it.
    return WriteEntity(
        406, 7222, 0, 0, nullptr,
        [&](CvIgesWritingAid& aid) { return AddTextProperty(aid, comment->GetComment()); }, de);
}

long CvNlibIgesCreator::WriteDoublesProperty(const CvNlibDoublesProperty* doubles, unsigned& de) {
    const CvStdVector<double>& values = doubles->GetDoubles();
    return WriteEntity(
        406, static_cast<int>(doubles->GetForm()), 0, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            // The count goes ahead of the values; an empty list is written as a lone 0.
            long status = aid.AddInteger(static_cast<int>(values.size()));
            for (unsigned i = 0; status == 1000 && i < values.size(); ++i)
                status = aid.AddReal(values[i]);
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteTransformProperty(const CvNlibTransformProperty* transform,
                                               unsigned& de) {
    return WriteEntity(
        124, 0, 0, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = 1000;
            // Entity 124 is stored by rows, three rotation terms and then that row's translation,
            // twelve reals in all. Writing the position after the whole rotation would scramble
            // the matrix.
            for (unsigned row = 0; status == 1000 && row < 3; ++row)
                status = CvAddReals(aid, transform->GetOrientation(row, 0),
                                    transform->GetOrientation(row, 1),
                                    transform->GetOrientation(row, 2), transform->GetPosition(row));
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteLevelProperty(const CvNlibLevel* level, int& number) {
    const CvStdVector<std::uint32_t>& levels = level->GetLevels();
    if (levels.size() == 0)
        return 1000;
    // The limit keeps a number within eight digits, the width of a directory field. A single level
    // 12 is stored as 12; the levels 3 and 7 go to a property, and with DE 9 the field becomes -9.
    // An empty list leaves number as it was.
    if (levels.size() == 1 && levels[0] < kLevelLimit) {
        number = static_cast<int>(levels[0]);
        return 1000;
    }
    unsigned de = 0;
    const long status = WriteEntity(
        406, 1, 0, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddInteger(static_cast<int>(levels.size()));
            for (unsigned i = 0; result == 1000 && i < levels.size(); ++i)
                result = aid.AddInteger(static_cast<int>(levels[i]));
            return result;
        },
        de);
    // Set only after a successful write, so a failure does not leave the entry pointing at a
    // property that is not there.
    if (status == 1000)
        number = -static_cast<int>(de);
    return status;
}

long CvNlibIgesCreator::WriteLineWeightProperty(const CvNlibLineWeight* weight, unsigned& number) {
    const int thousandths = TruncateToInt(weight->GetLineWeight() * 1000.0);
    // The weight is expressed in steps of 0.001, so 0.25 gives 250. A weight too small for one
    // step, such as 0.0004, truncates to 0 and is raised to 1, because 0 would mean that no weight
    // is given.
    number = thousandths == 0 ? 1u : static_cast<unsigned>(thousandths);
    CvIgesGlobalSection& global = m_file.GetGlobalSection();
    // A reader gets the width as number times maximum width over gradations, so the two are raised
    // together to keep a step at 0.001. After 250 with 0.25, a weight of 0.5 sets 500 and 0.5, and
    // the earlier 250 still reads as 0.25.
    if (number > static_cast<unsigned>(global.lineWeightGradations)) {
        global.lineWeightGradations = static_cast<int>(number);
        global.maxLineWidth = static_cast<int>(number) * 0.001;
    }
    return 1000;
}
