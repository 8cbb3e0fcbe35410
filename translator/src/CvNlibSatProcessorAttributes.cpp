// SAT attribute chains to object-model attribute chains: colours of several senders, indexed
// colours through the 256-entry colour table, layers, the display state and comments.

#include "CvAbstractMessageLogger.h"
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvSatEntityAttribBase.h"
#include "CvSatEntityColorAttribs.h"
#include "CvSatEntityGSSLAttrib.h"
#include "CvSatEntitySTAttrib.h"

#include <cstdio>

namespace {

// The colour of a table entry in sixty-third parts of full intensity.
struct CvSixtyThirds {
    // Components run from 0 to 63.
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Components are percentages, from 0 to 100, as CvNlibColor is given them.
struct CvTableColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// 100 k / 63 cut to 15 significant digits, the form in which the table's percentages are kept
// (21 gives 33.3333333333333, 51 gives 80.9523809523809). Worked in integers, so that no
// rounding of the division can carry into the last digit kept.
constexpr double Percentage(int k) {
    const long long hundredK = 100LL * k;
    // The decimals make up 15 digits with those before the point: 63 gives 100 and 12 decimals, 21
    // gives 33 and 13, 6 gives 9 and 14. The largest product, 6200 times 10 to the 13th, still
    // fits in a long long.
    const int decimals = hundredK >= 63 * 100 ? 12 : hundredK >= 63 * 10 ? 13 : 14;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The integer division does the cutting. Both operands of the second division are below 2 to
    // the 53rd and so exact as doubles, which leaves a single rounding.
    return static_cast<double>(hundredK * scale / 63) / static_cast<double>(scale);
}

// The nearest integer, an exact half going up.
constexpr int NearestHalfUp(double x) {
    // The cast cuts towards zero, so this holds only for values that are not negative; 31.5 gives
    // 32.
    return static_cast<int>(x + 0.5);
}

// The hue fractions in quarters, for the 24 hues of the index range 10 to 249.
constexpr int kHueQuarters[24][3] = {
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
};
// Each level serves two neighbouring indices, the even one with the pure hue and the odd one with
// a paler shade.
constexpr int kShadeLevels[5] = {63, 51, 38, 25, 13};
constexpr CvSixtyThirds kFixedColors[10] = {
    {0, 0, 0},  {63, 0, 0},  {63, 63, 0},  {0, 63, 0},   {0, 63, 63},
    {0, 0, 63}, {63, 0, 63}, {63, 63, 63}, {21, 21, 21}, {42, 42, 42},
};
constexpr int kGreys[6] = {18, 27, 36, 45, 54, 63};

// The index must lie in 0 to 255, since it is not checked here. 0 to 9 are fixed colours, 250 to
// 255 greys, and the rest ten shades for each of 24 hues.
constexpr CvSixtyThirds SixtyThirds(int index) {
    if (index < 10)
        return kFixedColors[index];
    if (index >= 250) {
        const int grey = kGreys[index - 250];
        return {grey, grey, grey};
    }
    // Index 30 gives hue 2, {4, 2, 0}, and level 63, hence 63, 31.5 and 0, rounded to {63, 32, 0}.
    // Index 31 has the same hue and level, but averages each component with the full level: 63,
    // 47.25 and 31.5, rounded to {63, 47, 32}.
    const int* quarters = kHueQuarters[(index - 10) / 10];
    const double level = kShadeLevels[((index - 10) % 10) / 2];
    int components[3] = {};
    for (int c = 0; c < 3; ++c) {
        const double fraction = quarters[c] / 4.0;
        components[c] =
            NearestHalfUp(index % 2 == 0 ? level * fraction : level / 2.0 * (1.0 + fraction));
    }
    return {components[0], components[1], components[2]};
}

struct CvColorTable {
    CvTableColor entries[256];
};

constexpr CvColorTable MakeColorTable() {
    CvColorTable table{};
    for (int i = 0; i < 256; ++i) {
        const CvSixtyThirds color = SixtyThirds(i);
        table.entries[i] = {Percentage(color.red), Percentage(color.green), Percentage(color.blue)};
    }
    return table;
}

// Being constexpr, the table is worked out at compile time and is ready before code in other
// static initialisers runs.
constexpr CvColorTable kColorTable = MakeColorTable();

// Takes a new attribute (null when its allocation failed) into attribute.
long Made(CvNlibAttribute* made, CvNlibAttribute*& attribute, int line) {
    const long status = CvSatProcessorAllocated(made, line);
    if (status == 1000)
        attribute = made;
    return status;
}

long MakeColor(double red, double green, double blue, CvNlibAttribute*& attribute, int line) {
    return Made(new CvNlibColor(red, green, blue), attribute, line);
}

long MakeLevel(const CvSatEntityGSSLLayer* record, CvNlibAttribute*& attribute) {
    auto* level = new CvNlibLevel;
    // The allocation status also guards the loop, so a null level is never used, and deleting it
    // below does no harm.
    long status = CvSatProcessorAllocated(level, __LINE__);
    // A record without levels still gives an attribute, with an empty list.
    for (unsigned i = 0; status == 1000 && i < record->levels.size(); ++i)
        status = level->AddLevel(static_cast<std::uint32_t>(record->levels[i]));
    if (status != 1000) {
        delete level;
        return status;
    }
    attribute = level;
    return 1000;
}

long MakeComment(const CvSatEntityCVComment* record, CvNlibAttribute*& attribute) {
    CvStdString text;
    // The text is decoded before anything is allocated. A bad escape comes back as 1001, which
    // ProcessAttributes turns into a warning.
    long status = CvNlibSatProcessor::UnescapeCommentText(record->comment, text);
    if (status != 1000)
        return status;
    auto* comment = new CvNlibCommentProperty;
    if ((status = CvSatProcessorAllocated(comment, __LINE__)) != 1000)
        return status;
    if ((status = comment->SetComment(text)) != 1000) {
        delete comment;
        return status;
    }
    attribute = comment;
    return 1000;
}

} // namespace

long CvNlibSatProcessor::MakeIndexedColor(int index, CvNlibAttribute*& attribute) {
    // An index outside the table is not an error: attribute is left untouched and the object
    // simply gets no colour from it.
    if (index < 0 || index > 255)
        return 1000;
    const CvTableColor& color = kColorTable.entries[index];
    return MakeColor(color.red, color.green, color.blue, attribute, __LINE__);
}

long CvNlibSatProcessor::UnescapeCommentText(const CvStdString& text, CvStdString& comment) {
    // The digit after a tilde is the position in this array, so "a~3b" becomes "a$b" and "~0" a
    // single tilde.
    static constexpr char kEscaped[] = {'~', '}', '{', '$', '#', '@'};
    comment = CvStdString("");
    if (text.IsOkay() != 1000)
        return 1002;
    const char* characters = text.c_str();
    const unsigned length = text.length();
    for (unsigned i = 0; i < length; ++i) {
        char c = characters[i];
        if (c == '~') {
            // Stepping i past the digit keeps it out of the result: "~01" gives "~1". A tilde at
            // the very end has no digit and takes -1, which is refused like a digit above 5.
            const int code = i + 1 < length ? characters[++i] - '0' : -1;
            if (code < 0 || code > 5)
                return 1001;
            c = kEscaped[code];
        }
        comment += c;
    }
    return comment.IsOkay();
}

long CvNlibSatProcessor::ProcessAttribute(const CvSatEntityAttribBase* record,
                                          CvNlibAttribute*& attribute) {
    // Null together with status 1000 tells the caller that the record was understood or skipped
    // but adds nothing.
    attribute = nullptr;
    switch (record->GetType()) {
    case CvSatTagEntityColor: {
        const auto* color = static_cast<const CvSatEntityColor*>(record);
        // These components are fractions of one and are scaled to percentages, so 0.5 becomes 50.
        // The SG colour below is treated alike, while the GSSL colour is passed on unscaled.
        return MakeColor(color->red * 100.0, color->green * 100.0, color->blue * 100.0, attribute,
                         __LINE__);
    }
    case CvSatTagEntityDisplayAttrib:
        // Only a visibility of zero leaves a trace, the blanked property; a visible object needs
        // no attribute.
        if (static_cast<const CvSatEntityDisplayAttrib*>(record)->visibility != 0)
            return 1000;
        return Made(new CvNlibBlankedProperty, attribute, __LINE__);
    case CvSatTagEntityGSSLColor: {
        const auto* color = static_cast<const CvSatEntityGSSLColor*>(record);
        return MakeColor(color->red, color->green, color->blue, attribute, __LINE__);
    }
    case CvSatTagEntityGSSLLayer:
        return MakeLevel(static_cast<const CvSatEntityGSSLLayer*>(record), attribute);
    case CvSatTagEntityTSLColor:
        return MakeIndexedColor(static_cast<const CvSatEntityTSLColor*>(record)->colorIndex,
                                attribute);
    case CvSatTagEntitySGColor: {
        const auto* color = static_cast<const CvSatEntitySGColor*>(record);
        return MakeColor(color->red * 100.0, color->green * 100.0, color->blue * 100.0, attribute,
                         __LINE__);
    }
    case CvSatTagEntityCVComment:
        return MakeComment(static_cast<const CvSatEntityCVComment*>(record), attribute);
    case CvSatTagEntityAdeskColor:
        return MakeIndexedColor(static_cast<const CvSatEntityAdeskColor*>(record)->colorIndex,
                                attribute);
    // Other record types are skipped without a message, so an unknown attribute does not stop the
    // import.
    default:
        return 1000;
    }
}

long CvNlibSatProcessor::ProcessAttributes(const CvSatEntityBase* entity, CvNlibAttribute*& chain) {
    chain = nullptr;
    const int first = entity->attribute;
    // The loop below ends at a negative index, a null record or the first index again. A chain
    // running back into one of its later links would meet none of these, so its ends are checked
    // beforehand.
    long status = CvSatCheckChainEnds(m_file, first, &CvSatEntityAttribBase::nextAttribute);
    if (status != 1000)
        return status;
    // Owns the attributes made so far, so that an early return deletes them.
    CvStdAutoPtr<CvNlibAttribute> made;
    for (int index = first; index >= 0;) {
        const CvSatEntityAttribBase* record = CvSatEntityAttribBase::Get(m_file, index);
        if (!record)
            break;
        CvNlibAttribute* attribute = nullptr;
        status = ProcessAttribute(record, attribute);
        // The status of the warning replaces 1001, so the loop goes on unless the logger fails.
        // attribute is still null then, and nothing is linked for this record.
        if (status == 1001 && record->GetType() == CvSatTagEntityCVComment) {
            // A comment that cannot be decoded is left out; the object it belongs to is still
            // made.
            char text[96];
            std::snprintf(text, sizeof text,
                          "Ignoring comment attribute #%d: its text has a bad escape", index);
            status = m_logger.Send(CvSeverityWarning, text);
        }
        if (status != 1000)
            return status;
        // Appending keeps the order of the records in the file.
        if (attribute && made.get())
            made->AddAttribute(attribute);
        else if (attribute)
            made.reset(attribute);
        // A chain that closes on its first record ends there: 5, 8, 5 yields records 5 and 8 once
        // each.
        index = record->nextAttribute == first ? -1 : record->nextAttribute;
    }
    chain = made.release();
    return 1000;
}

long CvNlibSatProcessor::ProcessAttributes(const CvSatEntityBase* entity, CvNlibObject* object) {
    CvNlibAttribute* chain = nullptr;
    const long status = ProcessAttributes(entity, chain);
    // The object is touched only when the whole chain was made, and an empty chain is held back
    // because AddAttribute asserts on null.
    if (status == 1000 && chain)
        object->AddAttribute(chain);
    return status;
}
