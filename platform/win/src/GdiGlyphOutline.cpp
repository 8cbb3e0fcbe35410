/*
 * Delivers a character's metrics and its outline as a block of polygon headers and curve records.
 * GetGlyphOutlineA converts the character to Unicode, sizes the shared face, loads the glyph,
 * transforms it and measures it. EncodeOutline then lets FreeType walk the contours and feed
 * NativeOutlineWriter, which turns cubic curves into quadratics and patches sizes and counts into
 * bytes already written. From sizing to encoding all work happens under GdiMutex, since the loaded
 * glyph lives in the face.
 */
#include "GdiState.h"
#include "win/CodePageText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace win {
namespace {

// Deviation, in 26.6 units, below which a quadratic stands for a piece of a
// cubic curve.
constexpr double kCubicTolerance = 4.0;
// Bounds the recursion: one cubic becomes at most 2^6 = 64 quadratics.
constexpr int kMaxCubicSplits = 6;

// The lead byte tells the length, and each following byte adds six bits: C3 A9 gives 3, then 3 *
// 64 + 0x29 = 0xE9. Empty or cut-off text gives no value.
std::optional<char32_t> FirstCodePoint(const std::string& utf8) {
    if (utf8.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1F;
    }
    if (utf8.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return code;
}

// The character as the process's code page has it: one byte, or a lead byte
// and a trail byte.
std::optional<char32_t> CharacterToUnicode(unsigned character) {
    std::string bytes;
    // 0x41 goes out as one byte, 0x82A0 as 0x82 followed by 0xA0.
    if (character > 0xFF)
        bytes.push_back(static_cast<char>((character >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(character & 0xFF));
    const std::optional<std::string> utf8 = CodePageToUtf8(bytes);
    return utf8 ? FirstCodePoint(*utf8) : std::nullopt;
}

// From 1/64 to 1/65536 units is a factor of 1024. 96, or 1.5 dots, becomes 0x18000: value 1, fract
// 0x8000. -32 becomes 0xFFFF8000: value -1, fract 0x8000, which together are -0.5. Clamping first
// keeps the conversion to 32 bits in range.
FIXED ToFixed(double value26Dot6) {
    const double clamped = std::clamp(value26Dot6 * 1024.0, -2147483648.0, 2147483647.0);
    const auto word = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(clamped)));
    return FIXED{static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::int16_t>(word >> 16)};
}

struct Point {
    double x;
    double y;
};

Point Mid(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Writes the contours of an outline as polygon headers and curve records.
class NativeOutlineWriter {
public:
    void MoveTo(Point p) {
        // The next contour's start is what ends the previous one; for the first contour this does
        // nothing.
        EndContour();
        contourAt_ = bytes_.size();
        start_ = last_ = p;
        // The size is written as 0 and filled in by EndContour, once the length is known.
        TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, {ToFixed(p.x), ToFixed(p.y)}};
        Append(&header, sizeof header);
    }

    // Consecutive lines share one record, whose point count grows.
    void LineTo(Point p) {
        AddPoints(TT_PRIM_LINE, {p});
        last_ = p;
    }

    // Each quadratic gets a record of its own. In a spline record only the last point lies on the
    // curve, so joining two curves would turn the first one's end point into a control point.
    void ConicTo(Point control, Point p) {
        curveAt_ = kNone;
        AddPoints(TT_PRIM_QSPLINE, {control, p});
        curveAt_ = kNone;
        last_ = p;
    }

    // The error of one quadratic is sqrt(3) / 36 times the length of p - 3 c2 + 3 c1 - p0. For
    // (0,0), (0,300), (300,300), (300,0) that length is 600 and the error about 28.9, so the curve
    // is halved; each half has an eighth of it, about 3.6, and is written as a quadratic.
    void CubicTo(Point c1, Point c2, Point p, int depth = 0) {
        const Point p0 = last_;
        const double dx = p.x - 3 * c2.x + 3 * c1.x - p0.x;
        const double dy = p.y - 3 * c2.y + 3 * c1.y - p0.y;
        if (depth >= kMaxCubicSplits ||
            std::hypot(dx, dy) * std::sqrt(3.0) / 36 <= kCubicTolerance) {
            ConicTo({(3 * (c1.x + c2.x) - p0.x - p.x) / 4, (3 * (c1.y + c2.y) - p0.y - p.y) / 4},
                    p);
            return;
        }
        const Point a = Mid(p0, c1), b = Mid(c1, c2), c = Mid(c2, p);
        const Point ab = Mid(a, b), bc = Mid(b, c), middle = Mid(ab, bc);
        // The first half must be written first: it leaves last_ at middle, where the second half
        // starts.
        CubicTo(a, ab, middle, depth + 1);
        CubicTo(bc, c, p, depth + 1);
    }

    // Closes the last contour, which no MoveTo follows, and gives the bytes away; the writer is
    // done after this.
    std::vector<unsigned char> Finish() {
        EndContour();
        return std::move(bytes_);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void Append(const void* data, std::size_t size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }

    // Appends to the open record if the type is the same, otherwise starts one with a count of 0.
    // The record is remembered by offset, because growing the vector may move its bytes.
    void AddPoints(std::uint16_t type, std::initializer_list<Point> points) {
        if (curveAt_ == kNone || curveType_ != type) {
            curveAt_ = bytes_.size();
            curveType_ = type;
            const std::uint16_t head[2] = {type, 0};
            Append(head, sizeof head);
        }
        for (const Point& p : points) {
            const POINTFX fixed{ToFixed(p.x), ToFixed(p.y)};
            Append(&fixed, sizeof fixed);
            SetCount(CountAt(curveAt_) + 1);
        }
    }

    std::uint16_t CountAt(std::size_t at) const {
        std::uint16_t count = 0;
        // The count follows the 16-bit type, hence the offset of 2.
        std::memcpy(&count, bytes_.data() + at + 2, sizeof count);
        return count;
    }

    void SetCount(std::uint16_t count) {
        std::memcpy(bytes_.data() + curveAt_ + 2, &count, sizeof count);
    }

    // A closing line back to the start is implied by the closed contour.
    void DropClosingLine() {
        // A square A, B, C, D, A keeps B, C and D. The comparison can be exact because the closing
        // line repeats the start's own coordinates.
        if (curveAt_ == kNone || curveType_ != TT_PRIM_LINE || last_.x != start_.x ||
            last_.y != start_.y)
            return;
        const std::uint16_t count = CountAt(curveAt_);
        bytes_.resize(bytes_.size() - sizeof(POINTFX));
        // A record that held only the closing point goes entirely, head included.
        if (count == 1)
            bytes_.resize(curveAt_);
        else
            SetCount(count - 1);
    }

    void EndContour() {
        if (contourAt_ == kNone)
            return;
        DropClosingLine();
        const auto size = static_cast<std::uint32_t>(bytes_.size() - contourAt_);
        // A contour with nothing behind its header, such as a single point, leaves no trace in the
        // output.
        if (size == sizeof(TTPOLYGONHEADER))
            bytes_.resize(contourAt_);
        else
            std::memcpy(bytes_.data() + contourAt_, &size, sizeof size);
        contourAt_ = curveAt_ = kNone;
    }

    std::vector<unsigned char> bytes_;
    std::size_t contourAt_ = kNone;
    std::size_t curveAt_ = kNone;
    std::uint16_t curveType_ = 0;
    Point start_{};
    Point last_{};
};

Point ToPoint(const FT_Vector* v) {
    return {static_cast<double>(v->x), static_cast<double>(v->y)};
}

NativeOutlineWriter& Writer(void* user) {
    return *static_cast<NativeOutlineWriter*>(user);
}

std::vector<unsigned char> EncodeOutline(FT_Outline& outline) {
    NativeOutlineWriter writer;
    // The callbacks are plain C function pointers and cannot capture, so the writer travels as the
    // user pointer. Zeroed shift and delta leave the coordinates as they are, and returning 0 lets
    // the walk go on.
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        Writer(user).MoveTo(ToPoint(to));
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        Writer(user).LineTo(ToPoint(to));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        Writer(user).ConicTo(ToPoint(control), ToPoint(to));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        Writer(user).CubicTo(ToPoint(c1), ToPoint(c2), ToPoint(to));
        return 0;
    };
    FT_Outline_Decompose(&outline, &funcs, &writer);
    return writer.Finish();
}

// Joins the halves again: value -1 with fract 0x8000 gives -65536 + 32768, which is -0.5 in 16.16.
FT_Fixed FixedValue(FIXED f) {
    return static_cast<FT_Fixed>(f.value) * 65536 + f.fract;
}

void FillMetrics(const FT_GlyphSlot glyph, GLYPHMETRICS& metrics) {
    FT_BBox box{};
    // The control box also encloses off-curve points, so it can be larger than the drawn shape.
    FT_Outline_Get_CBox(&glyph->outline, &box);
    metrics = {};
    if (glyph->outline.n_points > 0) {
        // Edges are rounded outward to whole dots: xMin -10 and xMax 650 give left -1, right 11
        // and a width of 12.
        const auto left = static_cast<std::int32_t>(std::floor(box.xMin / 64.0));
        const auto top = static_cast<std::int32_t>(std::ceil(box.yMax / 64.0));
        metrics.gmBlackBoxX = static_cast<std::uint32_t>(std::ceil(box.xMax / 64.0) - left);
        metrics.gmBlackBoxY = static_cast<std::uint32_t>(top - std::floor(box.yMin / 64.0));
        metrics.gmptGlyphOrigin = {left, top};
    } else {
        // A glyph without points, such as a space, reports a box of 1 by 1 at the origin.
        metrics.gmBlackBoxX = metrics.gmBlackBoxY = 1;
    }
    metrics.gmCellIncX = static_cast<std::int16_t>(std::lround(glyph->advance.x / 64.0));
    metrics.gmCellIncY = static_cast<std::int16_t>(std::lround(glyph->advance.y / 64.0));
}

} // namespace

std::uint32_t GetGlyphOutlineA(HDC dc, unsigned character, unsigned format, GLYPHMETRICS* metrics,
                               std::uint32_t bufferSize, void* buffer, const MAT2* transform) {
    if (!metrics || !transform || (format != GGO_NATIVE && format != GGO_METRICS))
        return GDI_ERROR;
    const std::optional<char32_t> code = CharacterToUnicode(character);
    const std::lock_guard lock(GdiMutex());
    const DeviceContext* context = FindContext(dc);
    const GdiFont* font = SelectedFont(dc);
    if (!context || !font || !code)
        return GDI_ERROR;
    FT_Face face = font->face.get();
    // Must come before the load, which scales the outline by the face's current size; another font
    // may have used the face since.
    ScaleFace(*font, *context);
    // A character the font lacks gives index 0, so the font's missing-glyph shape is loaded
    // instead of failing.
    const FT_UInt index = FT_Get_Char_Index(face, *code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return GDI_ERROR;
    // Outer contours clockwise, holes counter-clockwise, whatever the
    // font's format draws them as.
    if (FT_Outline_Get_Orientation(&face->glyph->outline) == FT_ORIENTATION_POSTSCRIPT)
        FT_Outline_Reverse(&face->glyph->outline);
    // FT_Matrix takes xx, xy, yx, yy, so eM21 comes second: x becomes eM11 * x + eM21 * y.
    FT_Matrix matrix{FixedValue(transform->eM11), FixedValue(transform->eM21),
                     FixedValue(transform->eM12), FixedValue(transform->eM22)};
    FT_Outline_Transform(&face->glyph->outline, &matrix);
    FT_Vector_Transform(&face->glyph->advance, &matrix);
    // Measured after the transform, so box and advance describe the glyph as it is delivered.
    FillMetrics(face->glyph, *metrics);
    if (format == GGO_METRICS)
        return 1;
    const std::vector<unsigned char> outline = EncodeOutline(face->glyph->outline);
    const auto size = static_cast<std::uint32_t>(outline.size());
    // A call without a buffer asks for the size; the metrics are filled in by then as well.
    if (!buffer || bufferSize == 0)
        return size;
    if (bufferSize < size)
        return GDI_ERROR;
    std::memcpy(buffer, outline.data(), size);
    return size;
}

} // namespace win
