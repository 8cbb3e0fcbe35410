#pragma once

// How much of a node, tracker or dimension is fixed during a resolve. A node is only ever free (0)
// or fixed (2); the other values describe the partly fixed states of trackers and dimensions.
enum QSLStatusType {
    QSL_FREE = 0,
    // A tracker that may only turn about its pivot node (a circle: pass through it).
    QSL_PIVOTED = 1,
    QSL_FIXED = 2,
    // A linear tracker whose direction is fixed: it may only translate.
    QSL_DIRECTION_FIXED = 3,
    // A circular tracker whose centre is fixed: only its radius may change.
    QSL_CENTER_FIXED = 4,
    // A circle through two fixed nodes, or a dimension with exactly one side fixed.
    QSL_TWO_NODES_FIXED = 5,
    // A circle whose radius a dimension fixes, nothing else fixed.
    QSL_RADIUS_FIXED = 6,
    // A circle with its radius and one node on it fixed.
    QSL_RADIUS_AND_NODE_FIXED = 7,
};
