#pragma once

#include "qsl/QSLEntityType.h"
#include "qsl/QslSSDistance.h"

class QslLinTracker;
class QslNode;

// The horizontal or vertical distance between two nodes: the distance between two parallel
// axis-aligned lines, one through each node. A vertical distance (type 11) lies between two
// horizontal lines, a horizontal distance (type 12) between two vertical ones. It is solved as
// the distance between two parallel segments, with a double solution together with a second
// distance of its kind between the same nodes.
class QslNNOrthoDistance : public QslSSDistance {
public:
    QslNNOrthoDistance() = default;
    QslNNOrthoDistance(const QslNNOrthoDistance&) = default;
    QslNNOrthoDistance& operator=(const QslNNOrthoDistance&) = default;
    // Leaves the model; deletes the lines it made for its nodes.
    ~QslNNOrthoDistance() override;

    // 12 for a horizontal distance, 11 for a vertical one.
    QSLEntityType GetType() const override;
    // Type 11 or 12 between two nodes; 0 with error 3 for one node, 12 for another type, for
    // nodes on one line of the alignment or a refusal by the model; 0 without a code when the
    // two nodes end up on one line.
    unsigned long Create(QslModel* model, QslNode* a, QslNode* b, QSLEntityType type);

    // Follows a change of either node's aligned line.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Also a distance of the same alignment.
    bool SameAs(QslDimension* other) const override;
    // The segment-segment solutions, else a double solution with the distance of its kind that
    // the top solution of the search solved.
    QslDimSolution* Solve(QslDF* df) override;
    // The coordinate difference across the lines.
    double GetImplementedValue() const override;
    // The line through the given node.
    QslTracker* GetTracker(QslNode* node) const override;
    QslNode* GetOtherNode(QslNode* node) const override;
    void CalculateOrientation() override;
    // The moved line goes parallel to its guide at the value, on its node's side.
    bool Adjust(QslDimSolution* solution) override;
    QslDF* GetDoubleNodeDF() override;

protected:
    bool CreateDoubleNodeSolution(QslDimension* lock, QslDimSolution*& first,
                                  QslDimSolution*& second);

private:
    QslNode* StartNode() const;
    QslNode* EndNode() const;
    // The node's line of the alignment: the one it has, else one of its own.
    QslTracker* AlignedLine(QslNode* node, QslLinTracker*& own);

    QslLinTracker* mpOwnTracker1 = nullptr;
    QslLinTracker* mpOwnTracker2 = nullptr;
    QSLEntityType mAlignment = QSL_EMPTY;
    QslDF* mpDoubleNodeDF = nullptr;
};
