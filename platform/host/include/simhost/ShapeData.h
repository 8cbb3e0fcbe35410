// The geometry the host keeps for a drawing object of its own kinds: lines,
// rectangles, ovals, arcs, polygons, 3D polygons, points, walls with their
// inserted items, roofs with their edges, texts, lights and curves. Each kind
// uses the fields it needs; the others keep their defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

struct XY {
    double x = 0, y = 0;
    bool operator==(const XY&) const = default;
};

struct XYZ {
    double x = 0, y = 0, z = 0;
    bool operator==(const XYZ&) const = default;
};

// A vertex of a 2D polygon or polyline: type 0 a corner; others are the
// host's curve vertices, kept and handed back as given.
struct PolygonVertex {
    XY point;
    int16_t type = 0;
    double radius = 0;
    bool operator==(const PolygonVertex&) const = default;
};

// An item inserted in a wall: a symbol (1), a peak (3) or an extension (4),
// at an offset along the wall, with the bytes of its data.
struct WallItem {
    int16_t index = 0;
    double offset = 0;
    int32_t kind = 0;
    std::vector<uint8_t> data;
    bool operator==(const WallItem&) const = default;
};

struct WallData {
    // Heights at the start (top, bottom) and at the end (top, bottom).
    std::array<double, 4> heights{};
    double thickness = 0;
    std::vector<WallItem> items;
    int16_t nextItemIndex = 1;
    bool operator==(const WallData&) const = default;
};

struct RoofEdge {
    XY point;
    double slope = 45;
    double eaveHeight = 0;
    int16_t mode = 0;
    bool operator==(const RoofEdge&) const = default;
};

// A symbol inserted in a roof: its place and the resource index of its
// definition.
struct RoofSymbol {
    XY point;
    double rotation = 0;
    bool mirrored = false;
    int32_t resourceIndex = 0;
    bool operator==(const RoofSymbol&) const = default;
};

struct RoofData {
    bool flag = false;
    double inset = 0;
    double thickness = 0;
    int16_t cutCode = 0;
    double doubleCutHeight = 0;
    std::vector<RoofEdge> edges;
    std::vector<RoofSymbol> symbols;
    bool operator==(const RoofData&) const = default;
};

struct TextData {
    std::string characters;
    double size = 10;      // points
    double lineHeight = 0; // drawing units; 0: from the size
    int16_t font = 0;
    uint8_t style = 0;
    double rotation = 0; // degrees
    double spacingFactor = 1;
    double fixedSpacing = 0;
    bool rightToLeft = false;
    // The arrays of the last layout handed to plug-ins (host code 3471).
    intptr_t layoutStarts = 0;
    intptr_t layoutAdvances = 0;
    // The data node that hands the characters to plug-ins, made on demand.
    intptr_t node = 0;
    bool operator==(const TextData&) const = default;
};

struct LightData {
    int32_t kind = 0;
    bool on = true;
    double brightness = 1;
    std::array<double, 3> color{1, 1, 1};
    bool operator==(const LightData&) const = default;
};

struct ShapeData {
    // Lines and walls: the two ends; points (2D and 3D): position in start;
    // texts read from a file without bounds: the top left corner of their
    // box in start.
    XYZ start, end;
    // Arcs: centre in start, radii, angles in degrees.
    double radiusX = 0, radiusY = 0;
    double startAngle = 0, sweepAngle = 360;
    // Rounded rectangles.
    double cornerX = 0, cornerY = 0;
    std::array<int16_t, 3> markers{};
    std::array<bool, 2> markerFlags{};
    // 2D polygons and polylines.
    std::vector<PolygonVertex> vertices;
    // 3D polygons; curves: one polyline of 3D points per piece.
    std::vector<XYZ> points3D;
    std::vector<std::vector<XYZ>> pieces;
    bool closed = false;
    // Extrusions (tapered solids) and symbol instances.
    double height = 0, taper = 0, rotation = 0;
    WallData wall;
    RoofData roof;
    TextData text;
    LightData light;
    bool operator==(const ShapeData&) const = default;
};

} // namespace simhost
