// Fonts, text metrics and native glyph outlines of the graphics-interface
// calls, over the test font DejaVu Sans.
#include "win/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace win;

// Each pair is a fraction and then a whole part, so {0, 1} is 1.0 and the matrix leaves outlines
// as they are.
constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The fraction counts 65536ths and is added upwards even to a negative whole part: value -2 with
// fract 0x8000 is -1.5.
double FixedToDouble(FIXED f) {
    return f.value + f.fract / 65536.0;
}

struct Vertex {
    double x;
    double y;
};

// A contour's start point and the points of its curve records, read within
// the outline's size.
std::vector<std::vector<Vertex>> ReadContours(const std::vector<unsigned char>& buffer) {
    // The buffer is a run of contours, each a header followed by its curve records. Checks in here
    // are EXPECT because ASSERT can only be used in functions that return void.
    std::vector<std::vector<Vertex>> contours;
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
        TTPOLYGONHEADER header;
        // Structures are copied out rather than read through a cast pointer, since the byte buffer
        // promises no alignment for them.
        std::memcpy(&header, buffer.data() + at, sizeof header);
        EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
        EXPECT_LE(at + header.cb, buffer.size());
        // The header alone holds the start point, so it is put in front of the points from the
        // records.
        std::vector<Vertex> contour{
            {FixedToDouble(header.pfxStart.x), FixedToDouble(header.pfxStart.y)}};
        std::size_t record = at + sizeof header;
        // Four bytes are the record's own head, two 16-bit numbers for its type and its count of
        // points.
        while (record + 4 <= at + header.cb) {
            std::uint16_t typeAndCount[2];
            std::memcpy(typeAndCount, buffer.data() + record, sizeof typeAndCount);
            EXPECT_TRUE(typeAndCount[0] == TT_PRIM_LINE || typeAndCount[0] == TT_PRIM_QSPLINE);
            for (std::uint16_t i = 0; i < typeAndCount[1]; ++i) {
                POINTFX p;
                std::memcpy(&p, buffer.data() + record + 4 + i * sizeof p, sizeof p);
                contour.push_back({FixedToDouble(p.x), FixedToDouble(p.y)});
            }
            // A record is as long as its point count says: with three points of 8 bytes it takes 4
            // + 24 = 28 bytes.
            record += 4 + typeAndCount[1] * sizeof(POINTFX);
        }
        // The records must fill the length given in the header exactly, with no gap and no
        // overrun.
        EXPECT_EQ(record, at + header.cb);
        contours.push_back(contour);
        at += header.cb;
    }
    EXPECT_EQ(at, buffer.size());
    return contours;
}

// Positive for a counter-clockwise contour.
double SignedArea(const std::vector<Vertex>& contour) {
    // Sums cross products around the polygon. For the square (0,0), (1,0), (1,1), (0,1) the terms
    // are 0, 1, 1, 0, which gives an area of 1. Curve control points count as corners, so the area
    // of a curved contour is approximate, but its sign and rough size are enough here.
    double twice = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Vertex& p = contour[i];
        // The modulo joins the last point to the first; where the contour already repeats its
        // start point, that edge adds nothing.
        const Vertex& q = contour[(i + 1) % contour.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

LOGFONTA DejaVu(std::int32_t height, const char* face = "DejaVu Sans") {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    // The structure starts zeroed and the copy stops one short of the array, so even an overlong
    // name stays terminated.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

// A memory context with a font selected, released at the end of the test.
class FontContext {
public:
    explicit FontContext(const LOGFONTA& font, int mode = MM_TEXT)
        : dc_(CreateCompatibleDC(nullptr)), font_(CreateFontIndirectA(&font)) {
        SetMapMode(dc_, mode);
        // The font that was selected before is kept, because this one cannot be deleted while the
        // context still holds it.
        previous_ = SelectObject(dc_, font_);
    }
    ~FontContext() {
        // The order matters: DeleteObject refuses a font that a context holds, so the earlier font
        // goes back first.
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    HFONT font() const { return font_; }

    // Asks twice, as the call requires: with no buffer it returns the size needed, then it fills a
    // buffer of that size. A blank glyph has size 0 and skips the second call; the metrics are
    // filled in for the caller as well.
    std::vector<unsigned char> Outline(unsigned character, GLYPHMETRICS& metrics) const {
        const std::uint32_t size =
            GetGlyphOutlineA(dc_, character, GGO_NATIVE, &metrics, 0, nullptr, &kIdentity);
        EXPECT_NE(size, GDI_ERROR);
        // GDI_ERROR is itself a huge number, so it must not be used as a length.
        std::vector<unsigned char> buffer(size == GDI_ERROR ? 0 : size);
        if (!buffer.empty()) {
            EXPECT_EQ(GetGlyphOutlineA(dc_, character, GGO_NATIVE, &metrics, size, buffer.data(),
                                       &kIdentity),
                      size);
        }
        return buffer;
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};

TEST(GdiTest, RasterizerFlagsAndLanguageAreWhatTestsSet) {
    RASTERIZER_STATUS status{};
    ASSERT_TRUE(GetRasterizerCaps(&status, sizeof status));
    EXPECT_EQ(status.nSize, 6);
    EXPECT_EQ(status.wFlags, TT_AVAILABLE | TT_ENABLED);
    // Four bytes cannot hold the six-byte structure, so the call is refused.
    EXPECT_FALSE(GetRasterizerCaps(&status, 4));
    SetRasterizerFlags(TT_AVAILABLE);
    ASSERT_TRUE(GetRasterizerCaps(&status, sizeof status));
    EXPECT_EQ(status.wFlags, TT_AVAILABLE);
    // Flags and language outlast the test, so both are put back for the tests that follow.
    SetRasterizerFlags(TT_AVAILABLE | TT_ENABLED);

    EXPECT_EQ(GetUserDefaultLangID(), 0x409);
    SetUserDefaultLangID(kHebrewLanguageId);
    EXPECT_EQ(GetUserDefaultLangID(), kHebrewLanguageId);
    SetUserDefaultLangID(0x409);
}

TEST(GdiTest, MetricContextConvertsDeviceDotsToTenthsOfMillimetres) {
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The return value is the mode that was in force before; 0 reports failure, as for the unknown
    // mode below.
    EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 99), 0);
    SIZE window{}, viewport{};
    ASSERT_TRUE(GetWindowExtEx(dc, &window));
    ASSERT_TRUE(GetViewportExtEx(dc, &viewport));
    // One inch is 254 tenths of a millimetre, so window to viewport must be as 254 to the dots per
    // inch. Multiplying crosswise avoids rounding.
    EXPECT_EQ(window.cx * kDeviceDpi, viewport.cx * 254);
    // Metric y grows upwards while device y grows downwards, hence the negative extent.
    EXPECT_LT(viewport.cy, 0);
    // One inch to the right and half an inch down, which become 254 and -127.
    POINT points[2] = {{kDeviceDpi, 0}, {0, kDeviceDpi / 2}};
    ASSERT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[0].x, 254);
    EXPECT_EQ(points[1].y, -127);
    EXPECT_TRUE(DeleteDC(dc));
    // A released or forged context is refused.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DPtoLP(dc, points, 2));
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), 0);
    EXPECT_FALSE(GetWindowExtEx(reinterpret_cast<HDC>(std::uintptr_t{12345}), &window));
}

TEST(GdiTest, FontsAreReleasedOnlyWhenNoContextHoldsThem) {
    const LOGFONTA request = DejaVu(-40);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontIndirectA(&request);
    ASSERT_NE(font, nullptr);
    // Selecting returns the font it replaces; it has to be put back before the new one can be
    // deleted.
    const HGDIOBJ stock = SelectObject(dc, font);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, stock), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiTest, InjectedFailuresFailOneCall) {
    // The failure is used up by the next call of that kind, so the second attempt succeeds without
    // any reset.
    FailNextGdiCall(GdiCall::CreateCompatibleDC);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
    const LOGFONTA request = DejaVu(-40);
    FailNextGdiCall(GdiCall::CreateFontIndirectA);
    EXPECT_EQ(CreateFontIndirectA(&request), nullptr);
    const HFONT font = CreateFontIndirectA(&request);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
}

// Whatever the face name holds, it only names a family: no file is opened by
// it and no pattern syntax in it takes effect, and the face is one fontconfig
// finds.
TEST(GdiTest, FaceNamesOnlyNameFamilies) {
    for (const char* face : {"/etc/passwd", "DejaVu Sans:weight=0:slant=100", "", "No Such Face"}) {
        FontContext context(DejaVu(-40, face));
        ASSERT_NE(context.font(), nullptr) << face;
        TEXTMETRICA metrics{};
        EXPECT_TRUE(GetTextMetricsA(context.dc(), &metrics)) << face;
        EXPECT_GT(metrics.tmHeight, 0) << face;
        // The requested weight survives, so the ":weight=0" inside a face name was not read as a
        // setting.
        EXPECT_EQ(metrics.tmWeight, 400) << face;
    }
}

TEST(GdiTest, TextMetricsFollowTheRequestedHeight) {
    TEXTMETRICA small{}, large{};
    {
        // In this mode heights are tenths of a millimetre, so -100 asks for a 10 mm character
        // height without the extra space of the cell.
        FontContext context(DejaVu(-100), MM_LOMETRIC);
        ASSERT_TRUE(GetTextMetricsA(context.dc(), &small));
    }
    {
        FontContext context(DejaVu(-200), MM_LOMETRIC);
        ASSERT_TRUE(GetTextMetricsA(context.dc(), &large));
    }
    EXPECT_GT(small.tmAscent, 70);
    EXPECT_LT(small.tmAscent, 100);
    EXPECT_EQ(small.tmHeight, small.tmAscent + small.tmDescent);
    // Metrics are whole numbers, so doubling may be off by one through rounding.
    EXPECT_NEAR(large.tmAscent, 2 * small.tmAscent, 1);
    EXPECT_NEAR(large.tmDescent, 2 * small.tmDescent, 1);
    // A positive height is the cell, ascent and descent together.
    TEXTMETRICA cell{};
    FontContext context(DejaVu(200), MM_LOMETRIC);
    ASSERT_TRUE(GetTextMetricsA(context.dc(), &cell));
    EXPECT_NEAR(cell.tmHeight, 200, 1);
}

TEST(GdiTest, OutlineOfOIsAClockwiseContourAroundACounterClockwiseHoleInsideTheFontBox) {
    FontContext context(DejaVu(-64));
    TEXTMETRICA text{};
    ASSERT_TRUE(GetTextMetricsA(context.dc(), &text));
    GLYPHMETRICS metrics{};
    // The outline call also fills the metrics that the checks below use.
    const auto contours = ReadContours(context.Outline('o', metrics));
    ASSERT_EQ(contours.size(), 2u);
    for (const auto& contour : contours) {
        ASSERT_GE(contour.size(), 4u);
        // Closed: a quadratic contour ends on its start point.
        EXPECT_DOUBLE_EQ(contour.back().x, contour.front().x);
        EXPECT_DOUBLE_EQ(contour.back().y, contour.front().y);
        for (const Vertex& v : contour) {
            EXPECT_GE(v.x, 0);
            EXPECT_LE(v.x, metrics.gmCellIncX);
            EXPECT_GE(v.y, -text.tmDescent);
            EXPECT_LE(v.y, text.tmAscent);
        }
    }
    const double first = SignedArea(contours[0]), second = SignedArea(contours[1]);
    // The contours may come in either order, so the signs are told apart by minimum and maximum:
    // the negative area is the clockwise outer contour, the positive one the hole.
    EXPECT_LT(std::min(first, second), 0);
    EXPECT_GT(std::max(first, second), 0);
    // The outer contour is the one of greater area.
    EXPECT_GT(std::abs(std::min(first, second)), std::max(first, second));
    EXPECT_GT(metrics.gmCellIncX, 0);
    EXPECT_EQ(metrics.gmCellIncY, 0);
    // The origin's y is the top of the black box, and subtracting the box height gives its bottom.
    // A top of 35 and a height of 36 put it at -1, which must not lie below the descent. The cast
    // keeps the unsigned height from turning the right side into a huge number.
    EXPECT_GE(metrics.gmptGlyphOrigin.y,
              static_cast<std::int32_t>(metrics.gmBlackBoxY) - text.tmDescent);
}

TEST(GdiTest, OutlinesScaleWithTheRequestedHeight) {
    GLYPHMETRICS smallMetrics{}, largeMetrics{};
    const auto small = ReadContours(FontContext(DejaVu(-50)).Outline('L', smallMetrics));
    const auto large = ReadContours(FontContext(DejaVu(-100)).Outline('L', largeMetrics));
    ASSERT_EQ(small.size(), 1u);
    ASSERT_EQ(large.size(), small.size());
    // Scaling must not change the number of points, and the loop below indexes both contours
    // together.
    ASSERT_EQ(large[0].size(), small[0].size());
    for (std::size_t i = 0; i < small[0].size(); ++i) {
        // The small tolerance leaves room for rounding of the coordinates at either size.
        EXPECT_NEAR(large[0][i].x, 2 * small[0][i].x, 1.0 / 32);
        EXPECT_NEAR(large[0][i].y, 2 * small[0][i].y, 1.0 / 32);
    }
    EXPECT_NEAR(largeMetrics.gmCellIncX, 2 * smallMetrics.gmCellIncX, 1);
}

TEST(GdiTest, BlanksHaveAnAdvanceAndNoOutline) {
    FontContext context(DejaVu(-64));
    GLYPHMETRICS metrics{};
    // Zero is a valid answer, distinct from GDI_ERROR: there is nothing to draw, yet the metrics
    // are still filled.
    EXPECT_EQ(GetGlyphOutlineA(context.dc(), ' ', GGO_NATIVE, &metrics, 0, nullptr, &kIdentity),
              0u);
    EXPECT_GT(metrics.gmCellIncX, 0);
}

TEST(GdiTest, ABufferTooSmallIsRefusedAndLeftAlone) {
    FontContext context(DejaVu(-64));
    GLYPHMETRICS metrics{};
    const std::uint32_t size =
        GetGlyphOutlineA(context.dc(), 'o', GGO_NATIVE, &metrics, 0, nullptr, &kIdentity);
    ASSERT_GT(size, 0u);
    // The buffer is one byte short and filled with a marker, so a partial write would show as a
    // missing marker.
    std::vector<unsigned char> buffer(size - 1, 0xAB);
    EXPECT_EQ(GetGlyphOutlineA(context.dc(), 'o', GGO_NATIVE, &metrics, size - 1, buffer.data(),
                               &kIdentity),
              GDI_ERROR);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), static_cast<long>(size - 1));
    // Neither an unknown format nor a context without a usable font answers.
    EXPECT_EQ(GetGlyphOutlineA(context.dc(), 'o', 7, &metrics, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(nullptr, 'o', GGO_NATIVE, &metrics, 0, nullptr, &kIdentity),
              GDI_ERROR);
}

} // namespace
