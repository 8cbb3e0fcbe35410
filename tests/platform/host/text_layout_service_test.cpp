// Host code 3471: a text's line starts, character advances, box and
// direction, in arrays that the host owns.
#include "DrawingFixture.h"

#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"

#include "win/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace simhost::fixtures {
namespace {

// The 48-byte block of the request and the reply.
struct LayoutBlock {
    unsigned char bytes[48] = {};

    template <class T> T At(size_t offset) const {
        T value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
    template <class T> const T* ArrayAt(size_t offset) const {
        return reinterpret_cast<const T*>(static_cast<uintptr_t>(At<uint32_t>(offset)));
    }
};

class TextLayoutTest : public DrawingTest {
protected:
    intptr_t NewText(const std::string& characters, bool rightToLeft) {
        const intptr_t text = NewShape(host.Doc(), kTextObject);
        TextData& data = host.Doc().Find(text)->shape.text;
        data.characters = characters;
        data.rightToLeft = rightToLeft;
        return text;
    }

    bool Layout(intptr_t text, LayoutBlock& block) {
        const auto handle = static_cast<uint32_t>(text);
        std::memcpy(block.bytes + 36, &handle, sizeof handle);
        return HostCallByCode(cb, 3471, AddressOf(block.bytes), AddressOf(block.bytes));
    }
};

TEST_F(TextLayoutTest, LinesAdvancesBoxAndDirectionOfTheText) {
    struct Case {
        std::string characters;
        bool rightToLeft;
        std::vector<int16_t> starts;
    };
    const Case cases[] = {
        {"Ridge\rBeam 2", false, {0, 6}},
        {"abc 123", true, {0}},
        {"a\r\rb\r", false, {0, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        const intptr_t text = NewText(c.characters, c.rightToLeft);
        LayoutBlock block;
        ASSERT_TRUE(Layout(text, block)) << c.characters;
        const auto lines = block.At<int16_t>(40);
        ASSERT_EQ(lines, std::ssize(c.starts)) << c.characters;
        const int16_t* starts = block.ArrayAt<int16_t>(0);
        EXPECT_EQ(std::vector<int16_t>(starts, starts + lines), c.starts) << c.characters;
        const double* advances = block.ArrayAt<double>(42);
        for (size_t i = 0; i < c.characters.size(); ++i) {
            const bool lineBreak = c.characters[i] == '\r';
            EXPECT_EQ(advances[i] == 0, lineBreak) << c.characters << " at " << i;
        }
        EXPECT_EQ(block.At<uint8_t>(46), c.rightToLeft ? 1 : 0);
        EXPECT_EQ(block.At<uint32_t>(36), static_cast<uint32_t>(text));
        const Bounds& bounds = host.Doc().Find(text)->bounds;
        EXPECT_EQ(block.At<double>(4), bounds.top);
        EXPECT_EQ(block.At<double>(28), bounds.right);
    }
}

TEST_F(TextLayoutTest, AdvancesAreTheFontsInTheOrderTheCharactersAreShown) {
    const auto advances = [&](intptr_t text) {
        LayoutBlock block;
        EXPECT_TRUE(Layout(text, block));
        const double* first = block.ArrayAt<double>(42);
        return std::vector<double>(first, first + HostGetTextLength(cb, text));
    };
    const intptr_t shown = NewText("1 iW\rab", false);
    const std::vector<double> font = advances(shown);
    // A narrow letter, a wide one; the widest line is the first.
    EXPECT_LT(font[2], 0.4 * font[3]);
    double width = 0;
    ASSERT_TRUE(HostGetTextWidth(cb, shown, AddressOf(&width)));
    EXPECT_NEAR(width, font[0] + font[1] + font[2] + font[3], 1e-12);
    // Right to left, letters are shown reversed, digits and a line's closing
    // blanks as they stand.
    EXPECT_EQ(advances(NewText("Wi 1\rba", true)), font);
    const std::vector<double> blanks = advances(NewText("iW  ", false));
    EXPECT_EQ(advances(NewText("Wi  ", true)), blanks);
    // Without its font a character is as wide as the average.
    win::FailNextGdiCall(win::GdiCall::CreateFontIndirectA);
    const double size = 10 * (25.4 / 72);
    EXPECT_EQ(advances(NewText("iW", false)), std::vector<double>(2, 0.6 * size));
}

TEST_F(TextLayoutTest, OnlyTextsAreLaidOutAndEarlierArraysAreTheHosts) {
    LayoutBlock block;
    EXPECT_FALSE(Layout(Named("Slab"), block));
    EXPECT_FALSE(Layout(0, block));
    EXPECT_FALSE(HostCallByCode(cb, 3471, 0, AddressOf(block.bytes)));
    const intptr_t text = NewText("ab", false);
    ASSERT_TRUE(Layout(text, block));
    // Asking again frees the first answer's arrays (the sanitizers see any
    // double free) and hands out new ones.
    ASSERT_TRUE(Layout(text, block));
    ASSERT_TRUE(Layout(text, block));
    EXPECT_NE(block.At<uint32_t>(42), 0u);
}

} // namespace
} // namespace simhost::fixtures
