/*
 * Turns a text object into a group of polygons made from its glyph outlines. ConvertTextObject
 * sets a pen on the first baseline and walks the text's bytes, converting one character at a time
 * with its own format and moving the pen down where the layout starts a new line. The pen is
 * passed by reference down to ConvertCharacters, which adds the polygons and advances it. If the
 * group stays empty, the pen's final position decides which reason is given.
 */
#include "TextObjectConversion.h"

#include "GlyphFonts.h"
#include "GlyphPolygons.h"
#include "LineMetrics.h"
#include "TextLayoutQueries.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PStringRecords.h"
#include "SelectionSupport.h"
#include "TXString.h"

#include "win/CodePage.h"

#include <memory>
#include <new>
#include <string>

namespace {

constexpr int16_t kTextType = 10;
constexpr int32_t kConvertingMessage = 3;
constexpr int32_t kConvertedMessage = 4;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kSpace = 32;
constexpr double kPointsPerInch = 72;
// Glyph advances and outline scales are in tenths of a millimetre: an advance of 127 is half an
// inch.
constexpr double kTenthMillimetresPerInch = 254;

double InchesToLength(double inches) {
    double length = 0;
    HostInchesToLength(gHostCallback, inches, HostAddress(length));
    return length;
}

void ShowMessage(int32_t item) {
    PString255 text;
    GetListItem(kGlyphOutlinerTexts, item, text);
    HostSetMessageText(gHostCallback, HostAddress(*text.GetPString()));
}

// The characters' bytes and how many of them the handle holds.
struct CharacterBytes {
    const unsigned char* bytes = nullptr;
    int32_t count = 0;
};

CharacterBytes ReadCharacters(intptr_t characters) {
    if (characters == 0)
        return {};
    int32_t size = 0;
    HostGetHandleSize(gHostCallback, characters, HostAddress(size));
    return {*reinterpret_cast<const unsigned char**>(characters), size};
}

// A single-byte character as the system's text has it. A character that the
// system writes as several bytes, or one the host cannot convert, is passed
// on as it is: the graphics interface reads the process's code page.
uint32_t SystemCharacterCode(unsigned char byte) {
    const char character[2] = {static_cast<char>(byte), 0};
    TXString text(character);
    if (text.ConvertToSystemText() != 1)
        return byte;
    // The cast to unsigned char keeps a byte of 128 or more from being sign-extended into a huge
    // code.
    return static_cast<unsigned char>(text.GetCString()[0]);
}

} // namespace

intptr_t ConvertTextObject(intptr_t text, ConversionReason& reason) {
    if (HostGetObjectType(gHostCallback, text) != kTextType) {
        reason = ConversionReason::kNotText;
        return 0;
    }
    const auto length = static_cast<int32_t>(HostGetTextLength(gHostCallback, text));
    // Made before it is known whether anything will be drawn; it is deleted at the end if it
    // stayed empty.
    const intptr_t group = HostCreateGroup(gHostCallback);
    const int32_t lines = TextLineCount(text);
    BoundingRect bounds;
    HostGetObjectBounds(gHostCallback, text, HostAddress(bounds));
    const Vector2D centre = bounds.Center();
    double width = 0;
    HostGetTextWidth(gHostCallback, text, HostAddress(width));
    // The object's bounds supply only the centre; the extent comes from the text's own width and
    // layout height. With the centre at x 50 and a width of 30, lines start at 35.
    const double left = centre.x - width / 2;
    const double top = centre.y + TextLayoutRect(text).Height() / 2;
    LineMetricList metrics;
    FirstLineMetrics(text, metrics);
    // y grows upwards, so the first baseline is found by subtracting the first line's metric from
    // the top.
    Vector2D pen(left, top - metrics.At(0));
    const Vector2D start = pen;

    for (int32_t i = 0, line = 0; i < length;) {
        const intptr_t characters = HostGetTextCharacters(gHostCallback, text);
        // Must come before the conversion, which takes its bytes from this handle: the pen only
        // moves along the line in drawing order.
        ReverseLineForRightToLeft(characters, text, line);
        const CharacterFormat format = GetCharacterFormat(text, i);
        ConvertCharacterWithProgress(characters, i, format.size, format.font, format.style, pen,
                                     group, text);
        const CharacterBytes chars = ReadCharacters(characters);
        // A lead byte takes the byte after it along, so that i always lands on the start of a
        // character.
        const int32_t step = i < chars.count && win::IsLeadByte(chars.bytes[i]) ? 2 : 1;
        // True once the character just converted ends its line. If the next line starts at byte
        // 12, that is a single byte at 11 or a double-byte character at 10. The first test keeps
        // the last line from being left.
        if (line + 1 < lines && i >= TextLineStart(text, line + 1) - step) {
            ++line;
            pen.x = left;
            double lineHeight = 0;
            // The drop to the next baseline is the host's line height at the finished line's last
            // character; of the list of metrics only the first value is used here.
            HostGetTextLineHeight(gHostCallback, text, i, HostAddress(lineHeight));
            pen.y -= lineHeight;
        }
        i += step;
    }

    // One member with a type other than 0 is enough for the conversion to count as done.
    const intptr_t first = HostGetFirstMember(gHostCallback, group);
    if (first != 0 && HostGetObjectType(gHostCallback, first) != 0) {
        reason = ConversionReason::kConverted;
        return group;
    }
    if (group != 0)
        HostDeleteObject(gHostCallback, group, 0);
    // Nothing was drawn, so the pen tells the cases apart. Both coordinates are compared because a
    // line change sets x back to the left edge, and then only y shows that the pen has moved.
    reason = pen.x != start.x || pen.y != start.y ? ConversionReason::kOnlyBlanks
                                                  : ConversionReason::kNoOutline;
    return 0;
}

void ConvertCharacterWithProgress(intptr_t characters, int32_t i, double size, int16_t font,
                                  uint8_t style, Vector2D& pen, intptr_t group, intptr_t text) {
    ShowMessage(kConvertingMessage);
    // ConvertCharacters keeps a raw pointer into the block across host calls, so the block has to
    // stay in place meanwhile.
    HostLockHandle(gHostCallback, characters);
    // With first and last both i exactly one character is converted. A double-byte one is taken
    // whole, since the loop tests only the index of its first byte.
    ConvertCharacters(characters, i, i, size, font, style, pen, group, text);
    HostUnlockHandle(gHostCallback, characters);
    ShowMessage(kConvertedMessage);
}

void ConvertCharacters(intptr_t characters, int32_t first, int32_t last, double size, int16_t font,
                       uint8_t style, Vector2D& pen, intptr_t group, intptr_t text) {
    // Without a group, or with a size of 0 points, the pen stays where it is as well.
    if (group == 0)
        return;
    double inches = 0;
    HostLengthToInches(gHostCallback, size, HostAddress(inches));
    // A size of half an inch gives 36 points.
    const double points = inches * kPointsPerInch;
    if (points == 0)
        return;
    const std::string face = FontFaceName(font);
    const CharacterBytes chars = ReadCharacters(characters);
    for (int32_t i = first; i <= last && i < chars.count;) {
        // Read before i moves past the character.
        const double advance = CharacterAdvance(text, i);
        uint32_t code = 0;
        // A lead byte at the very end of the handle has no partner and is converted as a single
        // byte. The pair 0x83, 0x41 gives the code 0x8341.
        if (win::IsLeadByte(chars.bytes[i]) && i + 1 < chars.count) {
            code = uint32_t{chars.bytes[i]} << 8 | chars.bytes[i + 1];
            i += 2;
        } else {
            code = SystemCharacterCode(chars.bytes[i]);
            i += 1;
        }
        const GlyphSize glyph = GlyphInfo(face.c_str(), style, RoundToShort(points), code);
        const double rise = InchesToLength(glyph.advance.y / kTenthMillimetresPerInch);
        // Tabs and spaces only move the pen, even if the font has an outline for them. A space
        // moves it only if the font gives it an advance; other characters without an outline leave
        // it in place. The horizontal step is the host's layout advance, the vertical one comes
        // from the font.
        if (glyph.outlineSize <= 0 || code == kTab || code == kSpace) {
            if (code == kSpace && (glyph.advance.x != 0 || glyph.advance.y != 0)) {
                pen.x += advance;
                pen.y += rise;
            } else if (code == kTab) {
                pen.x += advance;
            }
            continue;
        }
        const auto outlineSize = static_cast<uint32_t>(glyph.outlineSize);
        const std::unique_ptr<unsigned char[]> buffer(
            new (std::nothrow) unsigned char[outlineSize]);
        const std::optional<GlyphOutline> outline = GetGlyphOutlineData(
            face.c_str(), style, RoundToShort(points), code, buffer.get(), outlineSize);
        // A return whose glyph has an outline is not drawn, yet it moves the pen below like other
        // characters.
        if (outline && outline->size > 0 && code != kReturn) {
            // The factor is the document length of a tenth of a millimetre, which brings the
            // outline's scale into document units.
            const Vector2D scale = outline->scale * InchesToLength(1 / kTenthMillimetresPerInch);
            OutlineToPolygons(buffer.get(), outline->size, scale, pen, group);
        }
        pen.x += advance;
        pen.y += rise;
    }
}
