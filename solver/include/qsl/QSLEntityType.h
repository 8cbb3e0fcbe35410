#pragma once

// The kind of a model object, of a constraint request or of a script command. The value is also
// the index of the kind's name in QslNamesManager::TypePatterns.
enum QSLEntityType {
    QSL_EMPTY = 0,
    QSL_COINCIDENT = 1,
    QSL_COLINEAR = 2,
    QSL_PARALLEL = 3,
    QSL_VERTICAL = 4,
    QSL_HORIZONTAL = 5,
    QSL_TANGENT = 6,
    QSL_CONCENTRIC = 7,
    QSL_DISTANCE = 8,
    QSL_NS_DISTANCE = 9,
    QSL_SS_DISTANCE = 10,
    QSL_VERTICAL_DISTANCE = 11,
    QSL_HORIZONATL_DISTANCE = 12,
    QSL_RADIUS = 13,
    QSL_ANGLE = 14,
    QSL_UNMOVABLE = 15,
    QSL_SYMMETRY = 16,
    QSL_NODE = 17,
    QSL_SEGMENT = 18,
    QSL_CIRCLE = 19,
    QSL_ARC = 20,
    QSL_DELETE = 21,
    QSL_RESOLVE = 22,
    QSL_VALUE = 23,
    QSL_NORMAL = 24,
    QSL_LINEAR_TRACKER = 25,
    QSL_CIRCULAR_TRACKER = 26,
    QSL_WEIGHT = 27,
};
