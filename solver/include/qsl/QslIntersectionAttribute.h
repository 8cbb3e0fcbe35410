#pragma once

// Which of the two crossings of a circle with another locus a node keeps.
enum QslIntersectionAttribute {
    // The crossing nearer to the far end of the node's primitive on the other locus.
    QSL_NEAR_FAR_END = 0,
    // The crossing farther from that far end.
    QSL_AWAY_FROM_FAR_END = 1,
    // The crossing with the greater y: the other locus has a ray and the node is north-east.
    QSL_UPPER = 2,
    // The crossing with the smaller y.
    QSL_LOWER = 3,
    // No rule: the crossing nearest the node's current position.
    QSL_NEAREST = 4,
};
