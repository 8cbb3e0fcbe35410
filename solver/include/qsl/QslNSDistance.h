#pragma once

#include <vector>

#include "qsl/QslCondition.h"
#include "qsl/QslDF.h"
#include "qsl/QslSSDistance.h"

class QslLinTracker;
class QslNNDistance;
class QslNode;

// The distance from a node to a segment. While the node's foot falls on the segment it is the
// distance between the segment's line and the line through the node parallel to it. When the
// node lies beyond an end the distance becomes a condition: it disables itself and is implemented
// by an auxiliary node-node distance of the same value to the nearer end, failing that to the
// other end.
class QslNSDistance : public QslSSDistance, public QslCondition {
public:
    QslNSDistance() = default;
    QslNSDistance(const QslNSDistance&) = default;
    QslNSDistance& operator=(const QslNSDistance&) = default;
    // Leaves the model's conditions and dimensions; deletes its DFs and its own parallel line.
    ~QslNSDistance() override;

    QSLEntityType GetType() const override { return QSL_NS_DISTANCE; }
    // 0 with error 3 for a node on the segment's line, with error 12 when the model refuses it.
    unsigned long Create(QslModel* model, QslNode* node, QslSegment* segment);

    // Follows a replacement of the node or the segment's tracker.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // A fixing status first puts its own parallel line through the node.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // The auxiliary distance's while it exists; else the move of one of the two lines.
    QslDimSolution* Solve(QslDF* df) override;
    // The auxiliary distance's measure while it exists; else the node's distance to the line.
    double GetImplementedValue() const override;
    // The node for null, null for anything else.
    QslNode* GetOtherNode(QslNode* node) const override;
    void CalculateOrientation() override;
    bool Adjust(QslDimSolution* solution) override;
    bool IsLastDF(QslDF* df) const override;
    // 0 disabled; 1 without an own line or with an aligned one; else 2.
    int GetNumOfEquations() const override;

    // The condition: the value holds against the bounded segment.
    using QslDimension::IsConditionImplemented;
    bool IsConditionImplemented() override;
    // An auxiliary distance to the segment's end nearer to the node.
    QslDimension* CreateImplementationDim(bool* addToModel) override;
    // Once: the auxiliary distance moves to the other end; then null.
    QslDimension* UpdateImplementationDim() override;
    // The auxiliary distance goes; the distance is enabled again.
    void RemoveImplementationDim() override;

protected:
    // A first implementation disables this distance; the auxiliary distance takes its value.
    virtual void SetupImplementationDim(QslNNDistance* implementation, bool first);
    virtual QslNNDistance* AllocateImplementationDim();
    // The node DFs of the segment's tracker, each node twice.
    void CreateDFs();
    // The DF after the given one; twin says the returned DF is the first of a pair.
    QslDF* GetNextDF(QslDF* df, bool* twin);
    QslNode* Node() const;
    QslSegment* Segment() const;
    // The segment's tracker and the node's parallel to it.
    QslLinTracker* SegmentTracker() const;
    QslLinTracker* ParallelTracker() const;
    // Whether the auxiliary distance stands in for this one.
    bool Delegates() const { return mbUseImplementationDim && mpImplementationDim != nullptr; }

    QslLinTracker* mpOwnTracker = nullptr;
    QslVector<QslDF> mNodeDFs;
    QslSet<QslTracker*, QslSerialOrder> mCirContacts;
    QslNode* mpImplementationNode = nullptr;
    bool mbUseImplementationDim = true;

private:
    // Makes the auxiliary distance to the end node; null, deleted, when it cannot be made.
    QslNNDistance* MakeImplementation(QslNode* end);
    // The own parallel line passes through the node again.
    void RefitOwnTracker();
};
