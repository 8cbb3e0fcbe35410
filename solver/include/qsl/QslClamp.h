#pragma once

class QslDimension;
class QslNode;

// What fixed part of a tracker: a node, or a dimension; with a flag for a fixing of the
// direction only.
struct QslClamp {
    QslClamp(QslNode* node, bool directionOnly) : mpNode(node), mbDirectionOnly(directionOnly) {}
    QslClamp(QslDimension* dimension, bool directionOnly)
        : mbDirectionOnly(directionOnly), mpDimension(dimension) {}

    QslNode* mpNode = nullptr;
    bool mbDirectionOnly;
    QslDimension* mpDimension = nullptr;
};
