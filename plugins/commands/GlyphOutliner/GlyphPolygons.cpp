/*
 * Turns the bytes of a native TrueType outline into closed host polygons inside a group.
 * OutlineToPolygons walks the contours, AddCurveRecords adds their vertices through
 * FixedToDocument, and the host's contour flag decides whether ContourChains files a polygon as an
 * outline or a hole. AssignHoles runs only after the walk, since a hole may come before the
 * outline that surrounds it.
 */
#include "GlyphPolygons.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "TypedValue.h"

#include <cstring>
#include <optional>

namespace {

constexpr int16_t kPolylineType = 21;
constexpr int16_t kCornerVertex = 0;
constexpr int16_t kCurveVertex = 1;
// A curve record opens with two 16-bit words, its type and its point count; the points follow 4
// bytes in.
constexpr size_t kRecordHead = 2 * sizeof(uint16_t);

// Copies the bytes because a record in the buffer need not be aligned for its type. The caller
// must have checked that the whole value lies inside the buffer.
template <class T> T ReadAt(const unsigned char* buffer, size_t offset) {
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

// The polygon's outer-contour flag; nothing when the host delivers none.
std::optional<bool> ReadsAsOuterContour(intptr_t polygon) {
    TypedValue value;
    bool outer = false;
    if (!HostGetObjectVariable(gHostCallback, polygon, kOuterContourVariable, HostAddress(value)) ||
        !value.GetBoolean(outer))
        return std::nullopt;
    return outer;
}

void AddVertex(intptr_t polygon, const Vector2D& point, int16_t type) {
    HostAddPolygonVertex(gHostCallback, polygon, HostAddress(point), type, 0.0, 1);
}

// The curve records of one contour, from its start to its end, as vertices;
// false when a record runs past the contour.
bool AddCurveRecords(intptr_t polygon, const unsigned char* buffer, size_t at, size_t end,
                     const Vector2D& scale, const Vector2D& pen) {
    while (at + kRecordHead <= end) {
        const auto type = ReadAt<uint16_t>(buffer, at);
        const auto count = ReadAt<uint16_t>(buffer, at + sizeof(uint16_t));
        const size_t points = at + kRecordHead;
        // Compares with the bytes left, so a large count cannot carry the reads past the contour:
        // 3 points need 24 bytes. The loop condition keeps the subtraction from wrapping.
        if (count * sizeof(win::POINTFX) > end - points)
            return false;
        for (uint16_t i = 0; i < count; ++i) {
            const auto point = ReadAt<win::POINTFX>(buffer, points + i * sizeof(win::POINTFX));
            // In a quadratic spline record only the last point lies on the curve; the others are
            // control points. With 3 points, the first two become curve vertices and the third a
            // corner. Records of other types add nothing but are still stepped over.
            const bool last = i + 1 == count;
            if (type == win::TT_PRIM_LINE)
                AddVertex(polygon, FixedToDocument(point, scale, pen), kCornerVertex);
            else if (type == win::TT_PRIM_QSPLINE)
                AddVertex(polygon, FixedToDocument(point, scale, pen),
                          last ? kCornerVertex : kCurveVertex);
        }
        at = points + count * sizeof(win::POINTFX);
    }
    return true;
}

// Outer contours and holes in the order they were made; each chain's
// polygons follow one another in the group.
struct ContourChains {
    std::vector<intptr_t> outlines;
    std::vector<intptr_t> holes;

    // The first polygon of a chain is added to the group itself; later ones are placed behind the
    // chain's last, which keeps outlines and holes each in one run.
    void Join(intptr_t polygon, bool outer, intptr_t group) {
        std::vector<intptr_t>& chain = outer ? outlines : holes;
        if (chain.empty())
            HostAddObjectToContainer(gHostCallback, polygon, group);
        else
            HostMoveObjectAfter(gHostCallback, polygon, chain.back());
        chain.push_back(polygon);
    }
};

} // namespace

// The fraction is unsigned and always adds to the whole part: value -2 with fract 32768 is -1.5.
// With 3 and 32768, scale 2 and pen 10, the result is 3.5 * 2 + 10 = 17.
Vector2D FixedToDocument(const win::POINTFX& point, const Vector2D& scale, const Vector2D& pen) {
    const double x = point.x.value + point.x.fract / 65536.0;
    const double y = point.y.value + point.y.fract / 65536.0;
    return Vector2D(x * scale.x + pen.x, y * scale.y + pen.y);
}

void OutlineToPolygons(const unsigned char* buffer, uint32_t size, const Vector2D& scale,
                       const Vector2D& pen, intptr_t group) {
    if (group == 0 || buffer == nullptr)
        return;
    ContourChains chains;
    bool whole = true;
    for (size_t at = 0; whole && at + sizeof(win::TTPOLYGONHEADER) <= size;) {
        const auto header = ReadAt<win::TTPOLYGONHEADER>(buffer, at);
        // A length shorter than the header could keep the walk from advancing, and one beyond the
        // remaining bytes would read past the buffer. Contours already made are kept.
        if (header.cb < sizeof header || header.cb > size - at)
            break;
        const size_t end = at + header.cb;
        const intptr_t polygon =
            header.dwType == win::TT_POLYGON_TYPE ? HostCreatePolygon(gHostCallback) : 0;
        if (polygon != 0) {
            AddVertex(polygon, FixedToDocument(header.pfxStart, scale, pen), kCornerVertex);
            // A false result ends the walk only after this polygon, with the vertices read so far,
            // has been closed and filed.
            whole = AddCurveRecords(polygon, buffer, at + sizeof header, end, scale, pen);
            HostSetPolygonClosed(gHostCallback, polygon, 1);
            const std::optional<bool> outer = ReadsAsOuterContour(polygon);
            if (HostGetObjectType(gHostCallback, polygon) != kPolylineType)
                HostAdjustPolygon(gHostCallback, polygon, 0);
            if (outer)
                chains.Join(polygon, *outer, group);
        }
        // Steps by the stated length even when no polygon was made, so a contour of another type
        // is skipped.
        at = end;
    }
    AssignHoles(chains.holes, chains.outlines);
}

// Gives each hole to the first outline, in list order, that passes the tests below. Both lists
// change on the way, and holes that match no outline remain in the holes list and in the group.
void AssignHoles(std::vector<intptr_t>& holes, std::vector<intptr_t>& outlines) {
    for (size_t o = 0; o < outlines.size() && !holes.empty(); ++o) {
        const intptr_t outline = outlines[o];
        BoundingRect outlineBounds;
        HostGetObjectBounds(gHostCallback, outline, HostAddress(outlineBounds));
        for (size_t h = 0; h < holes.size();) {
            const intptr_t hole = holes[h];
            const std::optional<bool> outer = ReadsAsOuterContour(hole);
            // A polygon filed as a hole that now reads as outer becomes an outline. The outer loop
            // tests the list's size on every pass, so it gets its own turn to receive holes.
            if (outer == true) {
                HostMoveObjectAfter(gHostCallback, hole, outlines.back());
                outlines.push_back(hole);
                holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(h));
                // The erase moved the next hole into position h, so h must not advance.
                continue;
            }
            BoundingRect holeBounds;
            HostGetObjectBounds(gHostCallback, hole, HostAddress(holeBounds));
            Vector2D first;
            int16_t vertexType = 0;
            double radius = 0;
            HostGetPolygonVertex(gHostCallback, hole, 1, HostAddress(first),
                                 HostAddress(vertexType), HostAddress(radius));
            // Comparing with false also rules out a missing flag. The bounds alone would accept a
            // hole lying in the notch of an L-shaped outline, so the hole's first vertex must also
            // be inside the outline.
            if (outer == false && outlineBounds.Contains(holeBounds) &&
                HostIsPointInPolygon(gHostCallback, HostAddress(first), outline)) {
                HostAttachAuxObject(gHostCallback, hole, outline);
                // Once attached, the hole leaves the list, so a later outline cannot claim it too.
                holes.erase(holes.begin() + static_cast<std::ptrdiff_t>(h));
                continue;
            }
            ++h;
        }
    }
}
