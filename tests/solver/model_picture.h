#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qsl/qsl.h"

// What the journal tests compare: models told through the C API, and a model built of the kinds
// the journals carry.

// A model told without its handles: every object by its kind and by the places of its entities
// in the model's lists, dimaints with their value strings and weights. The objects are sorted:
// a model keeps its dimensions in an order of its own choosing as they are added.
struct Picture {
    std::vector<double> coordinates;
    std::vector<std::string> objects;
};

inline Picture PictureOf(unsigned long model) {
    Picture picture;
    std::map<unsigned long, std::string> places;
    auto place = [&](unsigned long handle) {
        const auto found = places.find(handle);
        return found == places.end() ? std::string("?") : found->second;
    };
    qslRewind(model);
    double x = 0;
    double y = 0;
    while (const unsigned long node = qslGetNextNode(model, x, y)) {
        places[node] = "N" + std::to_string(places.size());
        picture.coordinates.push_back(x);
        picture.coordinates.push_back(y);
    }
    QSLEntityType type;
    unsigned long nodes[3] = {};
    while (const unsigned long primitive = qslGetNextPrimitive(model, type, nodes)) {
        places[primitive] = "P" + std::to_string(places.size());
        picture.objects.push_back(std::to_string(type) + " " + place(nodes[0]) + " " +
                                  place(nodes[1]) + (type == QSL_ARC ? " " + place(nodes[2]) : ""));
    }
    unsigned long e1 = 0, e2 = 0, e3 = 0;
    while (const unsigned long constraint = qslGetNextConstraint(model, type, e1, e2, e3)) {
        picture.objects.push_back("constraint " + std::to_string(type) + " " + place(e1) + " " +
                                  place(e2) + " " + place(e3) + " w" +
                                  std::to_string(qslGetWeight(model, constraint)));
    }
    // A dimension tied to another has that one's name as its value; names are the model's own,
    // so the tie is told by the other dimension's kind and entities.
    std::map<std::string, std::string> dimensionsByName;
    std::vector<std::pair<std::string, unsigned long>> dimensions;
    while (const unsigned long dimension = qslGetNextDimension(model, type, e1, e2)) {
        const std::string told = std::to_string(type) + " " + place(e1) + " " + place(e2);
        dimensionsByName[qslGetEntityName(model, dimension)] = told;
        dimensions.emplace_back(told, dimension);
    }
    for (const auto& [told, dimension] : dimensions) {
        std::string value = qslGetDimensionValueString(model, dimension);
        if (const auto tie = dimensionsByName.find(value); tie != dimensionsByName.end())
            value = "~(" + tie->second + ")";
        picture.objects.push_back("dimension " + told + " " + value + " w" +
                                  std::to_string(qslGetWeight(model, dimension)));
    }
    std::sort(picture.objects.begin(), picture.objects.end());
    return picture;
}

inline void ExpectSamePicture(const Picture& played, const Picture& original, double tolerance) {
    EXPECT_EQ(played.objects, original.objects);
    ASSERT_EQ(played.coordinates.size(), original.coordinates.size());
    for (std::size_t i = 0; i < played.coordinates.size(); ++i)
        EXPECT_NEAR(played.coordinates[i], original.coordinates[i], tolerance)
            << "coordinate " << i;
}

inline unsigned long Side(unsigned long model, unsigned long a, unsigned long b,
                          QSLEntityType direction) {
    const unsigned long segment = qslAddSegment(model, a, b);
    qslAddConstraint(model, segment, 0, 0, direction, 0);
    return segment;
}

// The handle of an object the model made, checked.
inline unsigned long Made(unsigned long handle, const char* what) {
    EXPECT_NE(handle, 0u) << what;
    return handle;
}

// Solvable pieces of the other kinds, each held by fixed nodes: parallel segments at a
// distance with a node at a distance from one of them, a vertical and a horizontal distance, an
// angle between two segments, an arc's sweep, a point symmetry, a circle tangent to a circle and
// to a segment, and two radii kept equal.
inline void BuildLociAndAngles(unsigned long m) {
    auto node = [m](double x, double y) { return qslAddNode(m, x, y, nullptr); };
    auto fixed = [m](double x, double y) {
        const unsigned long node = qslAddNode(m, x, y, nullptr);
        Made(qslAddConstraint(m, node, 0, 0, QSL_UNMOVABLE, 0), "fixed node");
        return node;
    };
    const unsigned long low = qslAddSegment(m, fixed(0, 30), fixed(10, 30));
    const unsigned long high = qslAddSegment(m, node(0, 35), node(10, 36));
    Made(qslAddConstraint(m, low, high, 0, QSL_PARALLEL, 0), "parallel");
    qslSetDimensionValue(m, Made(qslAddDistance(m, low, high, QSL_SS_DISTANCE, 0), "SS"), 6,
                         QSL_EQUAL);
    std::string two = "2";
    qslSetDimensionValue(m, Made(qslAddDistance(m, node(5, 27), low, QSL_NS_DISTANCE, 0), "NS"),
                         two);

    const unsigned long v = fixed(20, 30);
    const unsigned long w = node(22, 34);
    qslSetDimensionValue(m, Made(qslAddDistance(m, v, w, QSL_VERTICAL_DISTANCE, 0), "vertical"), 5,
                         QSL_EQUAL);
    qslSetDimensionValue(m, Made(qslAddDistance(m, v, w, QSL_HORIZONATL_DISTANCE, 0), "horizontal"),
                         3, QSL_EQUAL);

    const unsigned long apex = fixed(40, 30);
    const unsigned long angle = qslAddAngular(m, qslAddSegment(m, apex, fixed(50, 30)),
                                              qslAddSegment(m, apex, node(45, 38)), 0, 0, 0);
    qslSetDimensionValue(m, Made(angle, "angle"), 60, QSL_EQUAL);
    const unsigned long arc = qslAddArc(m, fixed(60, 30), fixed(65, 30), node(60, 35));
    std::string sweep = "45";
    qslSetDimensionValue(m, Made(qslAddAngular(m, arc, 0, 0, 0, 0), "sweep"), sweep);

    Made(qslAddConstraint(m, fixed(70, 31), fixed(76, 35), node(72, 36), QSL_SYMMETRY, 0),
         "symmetry");

    const unsigned long big = qslAddCircle(m, fixed(120, 30), node(125, 30));
    const unsigned long small = qslAddCircle(m, node(132, 30), node(135, 30));
    const unsigned long line = qslAddSegment(m, fixed(110, 38), fixed(130, 38));
    Made(qslAddConstraint(m, big, small, 0, QSL_TANGENT, 0), "circle tangency");
    Made(qslAddConstraint(m, big, line, 0, QSL_TANGENT, 0), "segment tangency");

    const unsigned long radius = qslAddRadial(m, qslAddCircle(m, fixed(90, 30), node(94, 30)), 0);
    qslSetDimensionValue(m, Made(radius, "radius"), 4, QSL_EQUAL);
    const unsigned long equal = qslAddRadial(m, qslAddCircle(m, fixed(100, 30), node(103, 30)), 2);
    qslSetDimensionValue(m, Made(equal, "equal radius"), radius);
}

// A distorted rectangle with a fixed corner, a width and a bracketed height, a weighted diagonal,
// a node kept on its top side, two nodes made one by a coincidence, a colinear pair, a circle
// and an arc, a reference distance, objects removed on the way, and the pieces above.
inline void BuildModel(unsigned long m) {
    const unsigned long a = qslAddNode(m, 0, 0, nullptr);
    const unsigned long b = qslAddNode(m, 11, 1.5, nullptr);
    const unsigned long c = qslAddNode(m, 9.5, 8.7, nullptr);
    const unsigned long d = qslAddNode(m, 1.2, 6.9, nullptr);
    const unsigned long bottom = Side(m, a, b, QSL_HORIZONTAL);
    const unsigned long right = Side(m, b, c, QSL_VERTICAL);
    const unsigned long top = Side(m, c, d, QSL_HORIZONTAL);
    Side(m, d, a, QSL_VERTICAL);
    qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0);
    qslSetDimensionValue(m, qslAddDistance(m, bottom, 0, QSL_DISTANCE, 0), 10, QSL_EQUAL);
    std::string bracket = ">=5&&<=7";
    qslSetDimensionValue(m, qslAddDistance(m, right, 0, QSL_DISTANCE, 0), bracket);
    const unsigned long diagonal = qslAddDistance(m, a, c, QSL_DISTANCE, 0);
    std::string near = "12";
    qslSetDimensionValue(m, diagonal, near);
    qslSetWeight(m, diagonal, 3);

    const unsigned long onTop = qslAddNode(m, 5, 9, nullptr);
    qslAddConstraint(m, onTop, top, 0, QSL_COINCIDENT, 0);
    const unsigned long e = qslAddNode(m, 20, 0, nullptr);
    const unsigned long f = qslAddNode(m, 20.5, 0.5, nullptr);
    qslAddConstraint(m, e, f, 0, QSL_COINCIDENT, 2);
    const unsigned long g = qslAddNode(m, 30, 0, nullptr);
    const unsigned long h = qslAddNode(m, 40, 1, nullptr);
    const unsigned long i = qslAddNode(m, 50, 0, nullptr);
    const unsigned long j = qslAddNode(m, 60, 2, nullptr);
    qslAddConstraint(m, qslAddSegment(m, g, h), qslAddSegment(m, i, j), 0, QSL_COLINEAR, 0);
    qslAddDistance(m, f, g, QSL_DISTANCE, 0);

    const unsigned long centre = qslAddNode(m, 0, -20, nullptr);
    qslAddCircle(m, centre, qslAddNode(m, 5, -20, nullptr));
    qslAddArc(m, centre, qslAddNode(m, 0, -15, nullptr), qslAddNode(m, -5, -20, nullptr));

    const unsigned long gone = qslAddNode(m, 70, 70, nullptr);
    qslAddDistance(m, gone, j, QSL_DISTANCE, 0);
    qslRemoveObject(m, gone);
    const unsigned long cut = qslAddSegment(m, e, h);
    qslRemoveObject(m, cut);
    BuildLociAndAngles(m);
}
