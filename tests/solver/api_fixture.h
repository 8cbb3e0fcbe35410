#pragma once

// A model driven through the C API alone, with the lookups the API tests share.

#include <gtest/gtest.h>

#include <cmath>

#include "qsl/QslModel.h"
#include "qsl/QslNamesManager.h"
#include "qsl/qsl.h"

struct Point {
    double x;
    double y;
};

class QslApiTest : public testing::Test {
protected:
    void SetUp() override { model = qslCreateModel(); }
    void TearDown() override { qslDeleteModel(model); }

    unsigned long Node(double x, double y) { return qslAddNode(model, x, y, nullptr); }
    unsigned long Segment(double x1, double y1, double x2, double y2) {
        return qslAddSegment(model, Node(x1, y1), Node(x2, y2));
    }
    void Fix(unsigned long node) { qslAddConstraint(model, node, 0, 0, QSL_UNMOVABLE, 0); }
    // The length of a segment, or the chord of an arc.
    unsigned long Length(unsigned long primitive) {
        return qslAddDistance(model, primitive, 0, QSL_DISTANCE, 0);
    }
    void Set(unsigned long dimension, double value) {
        qslSetDimensionValue(model, dimension, value, QSL_EQUAL);
    }
    Point At(unsigned long node) {
        qslRewind(model);
        double x = 0;
        double y = 0;
        while (unsigned long found = qslGetNextNode(model, x, y)) {
            if (found == node)
                return {x, y};
        }
        ADD_FAILURE() << "no node " << node;
        return {};
    }
    double Distance(unsigned long a, unsigned long b) {
        const Point p = At(a);
        const Point q = At(b);
        return std::hypot(p.x - q.x, p.y - q.y);
    }
    // The nodes of a primitive as the iteration reports them (start, end, centre).
    void NodesOf(unsigned long primitive, unsigned long (&nodes)[3]) {
        qslRewind(model);
        QSLEntityType type;
        while (unsigned long found = qslGetNextPrimitive(model, type, nodes)) {
            if (found == primitive)
                return;
        }
        ADD_FAILURE() << "no primitive " << primitive;
    }

    // The model behind the handle, and the object a handle names when it is of the kind.
    QslModel& Inside() { return *reinterpret_cast<QslModel*>(model); }
    template <typename Kind> Kind* Object(unsigned long handle) {
        return dynamic_cast<Kind*>(Inside().GetNamesManager()->GetObjectAddress(handle));
    }

    unsigned long model = 0;
};
