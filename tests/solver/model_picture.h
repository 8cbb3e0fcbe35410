#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "qsl/qsl.h"

// What the journal tests compare: models told through the C API, and a model built of the kinds
// the journals carry.

// A model told without its handles: every object by its kind and by the places of its entities
// in the model's lists, dimaints with their value strings and weights.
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
    while (const unsigned long dimension = qslGetNextDimension(model, type, e1, e2)) {
        picture.objects.push_back("dimension " + std::to_string(type) + " " + place(e1) + " " +
                                  place(e2) + " " + qslGetDimensionValueString(model, dimension) +
                                  " w" + std::to_string(qslGetWeight(model, dimension)));
    }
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

// A distorted rectangle with a fixed corner, a width and a bracketed height, a weighted diagonal,
// a node kept on its top side, two nodes made one by a coincidence, a colinear pair, a circle
// and an arc, a reference distance, and objects removed on the way.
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
}
