#pragma once

#include <vector>

#include "qsl/QslDimension.h"
#include "qsl/QslNode.h"

class QslDF;
class QslShiftGroup;
class QslModel;
class QslSegment;

// The distance between two nodes. It acts along a linear tracker through both nodes: one they
// share, one of them extended to the other, or a line of its own.
class QslNNDistance : public QslDimension {
public:
    QslNNDistance() {
        mbHearsOfTrackers = true;
        mbRefreshesInPlace = false;
    }
    // A distance owns its nodes' DFs: a copy would share them.
    QslNNDistance(const QslNNDistance&) = delete;
    QslNNDistance& operator=(const QslNNDistance&) = delete;
    // Leaves the model and deletes its own line and degrees of freedom.
    ~QslNNDistance() override;

    QSLEntityType GetType() const override { return QSL_DISTANCE; }
    // Between a and b, the node with fewer trackers as the start; with add the model lists it
    // and issues its handle, else the result is 1. 0 with error 3 for one node, 13 for a
    // distance the model has already.
    unsigned long Create(QslModel* model, QslNode* a, QslNode* b, bool add);
    // The length of the segment, unlisted, oriented as the segment.
    bool Create(QslModel* model, QslSegment* segment);

    // Follows a node replacement; gives up its own line once the nodes share one.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Passes the status on to both nodes while enabled.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // 2 when neither node can move, else 0.
    QSLStatusType CalculateStatus() const override;
    // The next degree of freedom of the nodes that moves the distance's line or slides a node
    // along it; else a solution together with the top solution of the search; else a shift of
    // one node's rigid group.
    QslDimSolution* Solve(QslDF* df) override;
    // Slides a node with its circle (8) or shifts a group (16).
    bool Adjust(QslDimSolution* solution) override;
    void RestoreDFState(QslDimSolution* solution) override;
    QslDF* GetDoubleNodeDF() override;
    void SetFixedTrackers(QslNode* node, QslTracker* keep) override;
    // The distance of the nodes; negative for a segment that turned round.
    double GetImplementedValue() const override;
    QslTracker* GetTracker(QslNode*) const override { return mpTracker; }
    void ReplaceTracker(QslTracker* old, QslTracker* replacement) override {
        if (mpTracker == old)
            mpTracker = replacement;
    }
    // Its line is being destroyed: it takes the line it would have taken without it.
    void ForgetTracker(QslTracker* tracker) override;
    // The end for the start, else the start.
    QslNode* GetOtherNode(QslNode* node) const override;
    // Start minus end, from the given entity's side.
    void GetOrientation(double& dx, double& dy, QslEntity* from) const override;
    void SetOrientation(double dx, double dy, QslEntity* from);
    void CalculateOrientation() override;

protected:
    // The degrees of freedom of the start, then of the end, as far as the nodes can move.
    QslDF* Get1stDF();
    QslDF* GetNextDF(QslDF* df);
    QslDimSolution* CreateGroupShiftSolution(QslDF* df);
    // Both distances join the same two nodes: the line moves through both at once.
    bool CreateDoubleNodeSolution(QslDimension* lock, QslDimSolution*& first,
                                  QslDimSolution*& second);
    // Both distances are chords of one circle from the node.
    bool CreateInscribedSolution(QslNode* node, QslDimension* lock, QslDimSolution*& first,
                                 QslDimSolution*& second);
    // The nodes' common line; else a line of one node through the other's position; else a
    // line of its own through both.
    void SetTracker(QslNode* a, QslNode* b);

private:
    QslNode* Start() const;
    QslNode* End() const;
    void DeleteOwnTracker();
    // The double solutions with the dimension the top solution of the search solved.
    bool CreateDoubleSolution(QslDimSolution*& first, QslDimSolution*& second, QslDimension*& lock);
    bool SlideWithCircle(QslDimSolution* solution);
    bool ShiftGroup(QslDimSolution* solution);

    bool mbUseOwnTracker = true;
    QslTracker* mpTracker = nullptr;
    QslTracker* mpOwnTracker = nullptr;
    double mDX = 0;
    double mDY = 0;
    QslSegment* mpSegment = nullptr;
    // Position of the enumeration of the nodes' degrees of freedom.
    QslNode::DFIterator mDFCursor{};
    QslDF* mpDoubleNodeDF = nullptr;
    // Point at the DFs below once the distance is created, null before.
    QslDF* mpFirstDF = nullptr;
    QslDF* mpSecondDF = nullptr;
    QslShiftGroup* mpShiftGroup = nullptr;
    // The nodes' own DFs, kept inside the distance instead of in blocks of their own.
    QslDF mFirstDF{nullptr, nullptr, nullptr};
    QslDF mSecondDF{nullptr, nullptr, nullptr};
};
