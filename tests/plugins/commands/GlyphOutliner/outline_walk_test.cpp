// The command's pieces on their own: the walk over native outlines (read
// within the size it is given, holes attached to the contour around them),
// the right-to-left order of a line and the rounding to 16 bits.
#include "GlyphFonts.h"
#include "GlyphPolygons.h"
#include "HostBoundFixture.h"
#include "TextLayoutQueries.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace simhost;

namespace {

// Native outlines of squares with their corners in the given order.
class OutlineBuilder {
public:
    struct Corner {
        int16_t x, y;
    };

    // Appends one contour: the first corner goes into the header as the start point, the rest into
    // a single line record. A recordCount other than 0 is written in place of the true number of
    // points, which makes a record that claims more than it holds. There must be at least one
    // corner.
    OutlineBuilder& Contour(const std::vector<Corner>& corners, uint16_t recordCount = 0) {
        const size_t start = bytes_.size();
        // The contour's size is not known yet; this placeholder is overwritten at the end. The
        // offset is kept instead of a pointer because appending can move the buffer.
        Append(uint32_t{0});
        Append(win::TT_POLYGON_TYPE);
        AppendPoint(corners[0]);
        const auto count = static_cast<uint16_t>(corners.size() - 1);
        Append(win::TT_PRIM_LINE);
        Append(recordCount != 0 ? recordCount : count);
        for (size_t i = 1; i < corners.size(); ++i)
            AppendPoint(corners[i]);
        const auto size = static_cast<uint32_t>(bytes_.size() - start);
        // The size covers header and records. For a square that is 16 bytes of header, 4 of record
        // head and three points of 8, so 44.
        std::memcpy(bytes_.data() + start, &size, sizeof size);
        return *this;
    }

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    // The argument's type decides how many bytes are written, so each value must have exactly the
    // width of its field in the native layout.
    template <class T> void Append(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    // A fixed-point number stores its fraction before its whole part, hence the leading zeros.
    void AppendPoint(Corner c) { Append(win::POINTFX{{0, c.x}, {0, c.y}}); }

    std::vector<unsigned char> bytes_;
};

// Clockwise: an outer contour; counter-clockwise: a hole.
std::vector<OutlineBuilder::Corner> Square(int16_t x, int16_t y, int16_t side, bool clockwise) {
    // With y pointing up, this order goes up the left side first. The casts are needed because
    // 16-bit sums become int, which braces refuse to narrow.
    if (clockwise)
        return {{x, y},
                {x, int16_t(y + side)},
                {int16_t(x + side), int16_t(y + side)},
                {int16_t(x + side), y}};
    return {{x, y},
            {int16_t(x + side), y},
            {int16_t(x + side), int16_t(y + side)},
            {x, int16_t(y + side)}};
}

class OutlineWalkTest : public HostBoundFixture<> {
protected:
    void SetUp() override {
        // The base class supplies the host that NewGroup uses, so its set-up goes first.
        HostBoundFixture::SetUp();
        NewGroup();
    }

    // An empty group in a new drawing.
    void NewGroup() {
        host_.NewDocument();
        group_ = HostCreateGroup(gHostCallback);
    }

    // The polygons of the group, each with its number of holes.
    std::vector<size_t> Walk(const std::vector<unsigned char>& outline, size_t size) {
        // A copy of exactly the size walked: reading past it is an overrun.
        const std::vector<unsigned char> buffer(
            outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(size));
        OutlineToPolygons(buffer.data(), static_cast<uint32_t>(size), Vector2D(1, 1),
                          Vector2D(0, 0), group_);
        // One entry per polygon in the group: {1} is a contour with its hole attached, {0, 0} two
        // separate polygons, and an empty list means nothing was drawn.
        std::vector<size_t> holes;
        for (const intptr_t member : host_.Doc().Find(group_)->members)
            holes.push_back(host_.Doc().Find(member)->aux.size());
        return holes;
    }

    // Belongs to the current document; NewGroup replaces it along with the document.
    intptr_t group_ = 0;
};

TEST_F(OutlineWalkTest, HolesJoinTheContourAroundThemAndOthersStayInTheGroup) {
    struct Case {
        const char* name;
        int16_t holeX;
        std::vector<size_t> holes;
    };
    // The outer square covers 0 to 10. The hole is 4 wide, so it spans 2 to 6 inside, 20 to 24
    // outside, and 8 to 12 across the right edge.
    const Case cases[] = {
        {"inside", 2, {1}},
        {"outside", 20, {0, 0}},
        {"across the edge", 8, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGroup();
        OutlineBuilder outline;
        outline.Contour(Square(0, 0, 10, true)).Contour(Square(c.holeX, 2, 4, false));
        EXPECT_EQ(Walk(outline.Bytes(), outline.Bytes().size()), c.holes);
    }
}

TEST_F(OutlineWalkTest, WalkEndsAtTheSizeItIsGiven) {
    // The "o" of DejaVu Sans at 72 points: the outer contour, then its hole.
    const GlyphSize info = GlyphInfo("DejaVu Sans", 0, 72, 'o');
    // The size is asked for first, so that the buffer can be made to fit before the outline is
    // fetched into it.
    ASSERT_GT(info.outlineSize, 0);
    std::vector<unsigned char> outline(static_cast<size_t>(info.outlineSize));
    const std::optional<GlyphOutline> data = GetGlyphOutlineData(
        "DejaVu Sans", 0, 72, 'o', outline.data(), static_cast<uint32_t>(outline.size()));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size, outline.size());
    win::TTPOLYGONHEADER first;
    std::memcpy(&first, outline.data(), sizeof first);
    // Bytes must remain after the first contour, or the cuts made in the second one below would
    // mean nothing.
    ASSERT_LT(first.cb, outline.size());

    struct Case {
        const char* name;
        size_t size;
        std::vector<size_t> holes;
    };
    // A cut inside the first contour leaves no polygon at all, even when just 3 bytes are missing.
    // A cut 10 bytes into the second header keeps the first contour and loses its hole.
    const Case cases[] = {
        {"whole", outline.size(), {1}},
        {"first contour", first.cb, {0}},
        {"in the second header", first.cb + 10, {0}},
        {"in the first contour's records", first.cb - 3, {}},
        {"in the first header", 12, {}},
        {"empty", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGroup();
        EXPECT_EQ(Walk(outline, c.size), c.holes);
    }
}

TEST_F(OutlineWalkTest, RecordRunningPastItsContourEndsTheWalk) {
    OutlineBuilder outline;
    // The record claims 9 points where its contour holds 3. The polygon keeps just its start
    // point, and the sound contour after it is not reached.
    outline.Contour(Square(0, 0, 10, true), 9).Contour(Square(20, 0, 10, true));
    EXPECT_EQ(Walk(outline.Bytes(), outline.Bytes().size()), std::vector<size_t>{0});
    const intptr_t polygon = host_.Doc().Find(group_)->members.at(0);
    EXPECT_EQ(HostGetVertexCount(gHostCallback, polygon), 1);
}

TEST(RightToLeftLineTest, LettersReverseDigitRunsKeepTheirOrderTrailingBlanksStay) {
    struct Case {
        std::string line, drawn;
    };
    // "ab12cd345" is first reversed to "543dc21ba", then its digit runs are turned back, giving
    // "345dc12ba". In "abc  \r" the blanks and the carriage return stay at the end and only the
    // letters move.
    const Case cases[] = {
        {"abc 123", "123 cba"},
        {"ab12cd345", "345dc12ba"},
        {"abc  \r", "cba  \r"},
        {"2024", "2024"},
        {"   ", "   "},
        {"x", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // The line is reordered in place, so the loop works on a copy and keeps the original for
        // the failure message.
        ReverseRightToLeftLine(line.data(), line.size());
        EXPECT_EQ(line, c.drawn) << c.line;
    }
}

TEST(MakeLogFontTest, HeightInTenthsOfAMillimetreCharacterSetByLanguageAndAShortFaceName) {
    struct Case {
        int32_t h;
        uint16_t language;
        int32_t height;
        uint8_t characterSet;
    };
    // The height is -h * 254 / 72 with the fraction cut off: 144 gives -508, 1 gives -3 from 3.53,
    // and 20 gives -70 from 70.56. Results too large for 32 bits stop at INT32_MAX with the
    // matching sign, so INT32_MIN does not overflow when negated.
    const Case cases[] = {
        {144, 0x409, -508, 1},
        {1, 0x409, -3, 1},
        {-1, 0x409, 3, 1},
        {20, win::kHebrewLanguageId, -70, 177},
        {INT32_MAX, 0x409, -INT32_MAX, 1},
        {INT32_MIN, 0x409, INT32_MAX, 1},
    };
    // The face name field holds 32 characters including the terminator, so 31 of these 40 remain.
    const std::string longFace(40, 'F');
    for (const Case& c : cases) {
        win::SetUserDefaultLangID(c.language);
        const win::LOGFONTA font = MakeLogFont(longFace.c_str(), c.h);
        EXPECT_EQ(font.lfHeight, c.height) << c.h;
        EXPECT_EQ(font.lfCharSet, c.characterSet) << c.h;
        EXPECT_EQ(font.lfWidth, 0);
        EXPECT_EQ(font.lfWeight, 400);
        EXPECT_EQ(std::string(font.lfFaceName), longFace.substr(0, 31));
    }
    // The language is set outside any fixture, so it is put back by hand for the tests that
    // follow.
    win::SetUserDefaultLangID(0x409);
}

TEST(RoundToShortTest, RoundsHalvesAwayFromZeroWithin16Bits) {
    struct Case {
        double x;
        int16_t rounded;
    };
    // The lower limit is -32767, not -32768, so the range is symmetric. -2.5 goes to -3, where
    // rounding to even would give -2.
    const Case cases[] = {{0, 0},         {0.5, 1},           {-0.5, -1},
                          {2.4999, 2},    {-2.5, -3},         {32767.4, 32767},
                          {40000, 32767}, {-32767.6, -32767}, {-1e9, -32767}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundToShort(c.x), c.rounded) << c.x;
}

} // namespace
