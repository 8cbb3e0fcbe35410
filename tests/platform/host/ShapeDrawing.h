// Drawings for tests, written as the JSON that the simulated host loads: one
// layer "Plan" holding the objects given, built from small shape helpers.
#pragma once

#include "simhost/DocumentJson.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace simhost::fixtures {

inline nlohmann::json LineJson(double x1, double y1, double x2, double y2) {
    return {{"type", 2},
            {"shape", {{"start", {{"x", x1}, {"y", y1}}}, {"end", {{"x", x2}, {"y", y2}}}}}};
}

// A polygon (type 5) or polyline (type 21) of corner vertices.
inline nlohmann::json PolygonJson(const std::vector<std::pair<double, double>>& points, bool closed,
                                  int type = 5) {
    nlohmann::json vertices = nlohmann::json::array();
    for (const auto& [x, y] : points)
        vertices.push_back({{"point", {{"x", x}, {"y", y}}}});
    return {{"type", type}, {"shape", {{"vertices", vertices}, {"closed", closed}}}};
}

// A circular arc about the origin, angles in degrees.
inline nlohmann::json ArcJson(double radius, double start, double sweep) {
    return {{"type", 6},
            {"shape",
             {{"start", {{"x", 0}, {"y", 0}}},
              {"radiusX", radius},
              {"radiusY", radius},
              {"startAngle", start},
              {"sweepAngle", sweep}}}};
}

// A rectangle (type 3) or oval (type 4) by its bounds.
inline nlohmann::json BoxJson(int type, double top, double left, double bottom, double right) {
    return {{"type", type}, {"bounds", {top, left, bottom, right}}};
}

// Loads a drawing in millimetres whose layer "Plan" holds the objects.
inline void LoadShapeDrawing(SimHost& host, const nlohmann::json& objects) {
    const nlohmann::json drawing = {
        {"hostVersion", {9, 9, 0, 0}},
        {"units", {{"kind", 0}, {"unitsPerInch", 25.4}}},
        {"header",
         {{"type", 1}, {"members", {{{"type", 31}, {"name", "Plan"}, {"members", objects}}}}}}};
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, drawing.dump(), error)) << error;
}

// A number rounded to six decimals, as the descriptions show it.
inline std::string RoundedText(double value) {
    const double rounded = std::round(value * 1e6) / 1e6;
    std::ostringstream text;
    text << (rounded == 0 ? 0.0 : rounded);
    return text.str();
}

inline std::string PointText(XY p) {
    return RoundedText(p.x) + "," + RoundedText(p.y);
}

// A shape as text: "line x,y x,y", "rectangle" or "oval" with its top left
// and bottom right corners, "polygon" or "polyline" with "open" or "closed"
// and its vertices, "arc" with its start and sweep angles; "none" for 0.
inline std::string DescribeShape(SimHost& host, intptr_t object) {
    const HostObject* found = host.Doc().Find(object);
    if (found == nullptr)
        return "none";
    const ShapeData& s = found->shape;
    const Bounds& b = found->bounds;
    switch (host.Doc().TypeOf(object)) {
    case 2:
        return "line " + PointText({s.start.x, s.start.y}) + " " + PointText({s.end.x, s.end.y});
    case 3:
    case 4:
        return std::string(host.Doc().TypeOf(object) == 3 ? "rectangle " : "oval ") +
               PointText({b.left, b.top}) + " " + PointText({b.right, b.bottom});
    case 5:
    case 21: {
        std::string text = host.Doc().TypeOf(object) == 5 ? "polygon" : "polyline";
        text += s.closed ? " closed" : " open";
        for (const PolygonVertex& v : s.vertices)
            text += " " + PointText(v.point);
        return text;
    }
    case 6:
        return "arc " + RoundedText(s.startAngle) + " " + RoundedText(s.sweepAngle);
    default:
        return "type " + std::to_string(host.Doc().TypeOf(object));
    }
}

} // namespace simhost::fixtures
