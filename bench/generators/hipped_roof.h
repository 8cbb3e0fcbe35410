// A hipped roof of any number of faces as a drawing for the simulated host:
// two long faces meeting at a ridge, and at each end of the ridge a hip end
// rounded into triangular faces that all rise to the ridge's end. Every face
// has the same rise; its run is its own distance from eave to ridge. The
// first long face carries a skylight, so that every framing family has work.
#pragma once

#include <cmath>
#include <locale>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace hipped_roof {

struct XY {
    double x = 0, y = 0;
};

inline void Point(std::ostringstream& out, const XY& p) {
    out << "{\"point\": {\"x\": " << p.x << ", \"y\": " << p.y << "}}";
}

inline void Polygon(std::ostringstream& out, int type, const std::vector<XY>& points) {
    out << "{\"type\": " << type << ", \"shape\": {\"vertices\": [";
    for (size_t i = 0; i < points.size(); ++i) {
        out << (i ? ", " : "");
        Point(out, points[i]);
    }
    out << "], \"closed\": true}";
}

// One roof face: eave a-b, rising by `rise` to the ridge point `top`.
inline void Face(std::ostringstream& out, const XY& a, const XY& b, const XY& top, double rise,
                 const std::vector<XY>& outline, const std::vector<XY>& opening) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double run = std::abs(ex * (top.y - a.y) - ey * (top.x - a.x)) / std::hypot(ex, ey);
    out << "{\"type\": 71, \"variables\": {\"170\": {\"real\": 200}, \"171\": {\"real\": 2400}, "
        << "\"175\": {\"point\": [" << a.x << ", " << a.y << "]}, \"176\": {\"point\": [" << b.x
        << ", " << b.y << "]}, \"177\": {\"point\": [" << top.x << ", " << top.y << "]}, "
        << "\"178\": {\"real\": " << rise << "}, \"179\": {\"real\": " << run << "}, "
        << "\"180\": {\"short\": 1}, \"181\": {\"real\": 50}}, \"members\": [";
    Polygon(out, 5, outline);
    if (!opening.empty()) {
        out << ", \"aux\": [";
        Polygon(out, 21, opening);
        out << "}]";
    }
    out << "}]}";
}

// A drawing with one roof named "Roof" of `faces` faces (an even number of
// at least 4): ridge from (-length/2, 0) to (length/2, 0), eaves `halfWidth`
// from it.
inline std::string HippedRoofDrawing(int faces, double length = 20000, double halfWidth = 5000,
                                     double rise = 4000) {
    const int perEnd = (faces - 2) / 2;
    const double half = length / 2;
    const XY east{half, 0}, west{-half, 0};
    // Eave corners counter-clockwise from the south-west corner.
    std::vector<XY> corners{{-half, -halfWidth}, {half, -halfWidth}};
    for (int i = 1; i < perEnd; ++i) {
        const double t = std::numbers::pi * i / perEnd;
        corners.push_back({half + halfWidth * std::sin(t), -halfWidth * std::cos(t)});
    }
    corners.push_back({half, halfWidth});
    corners.push_back({-half, halfWidth});
    for (int i = 1; i < perEnd; ++i) {
        const double t = std::numbers::pi * i / perEnd;
        corners.push_back({-half - halfWidth * std::sin(t), halfWidth * std::cos(t)});
    }

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);
    out << "{\"hostVersion\": [9, 9, 0, 0], \"units\": {\"kind\": 0, \"unitsPerInch\": 25.4}, "
        << "\"classes\": {\"0\": {\"name\": \"None\"}}, \"header\": {\"type\": 1, \"members\": "
        << "[{\"type\": 31, \"name\": \"Roof Layer\", \"members\": [{\"type\": 83, \"name\": "
        << "\"Roof\", \"shape\": {\"roof\": {\"inset\": 200, \"thickness\": 200, \"cutCode\": 11, "
        << "\"doubleCutHeight\": 50, \"edges\": [";
    for (size_t i = 0; i < corners.size(); ++i) {
        out << (i ? ", " : "") << "{\"point\": {\"x\": " << corners[i].x
            << ", \"y\": " << corners[i].y << "}, \"slope\": 40}";
    }
    out << "]}}, \"members\": [";
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const XY& a = corners[i];
        const XY& b = corners[(i + 1) % n];
        out << (i ? ", " : "");
        if (i == 0) {
            const std::vector<XY> skylight{
                {-2000, -3500}, {-1000, -3300}, {-1100, -2300}, {-2100, -2500}};
            Face(out, a, b, east, rise, {a, b, east, west}, skylight);
        } else if (i == static_cast<size_t>(perEnd) + 1) {
            Face(out, a, b, west, rise, {a, b, west, east}, {});
        } else {
            const XY top = a.x > 0 ? east : west;
            Face(out, a, b, top, rise, {a, b, top}, {});
        }
    }
    out << "]}]}]}}";
    return out.str();
}

} // namespace hipped_roof
