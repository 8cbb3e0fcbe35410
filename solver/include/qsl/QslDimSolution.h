#pragma once

#include <cstdint>

#include "qsl/QslPool.h"

class QslDF;
class QslDimension;
class QslNode;
class QslTracker;
class QslTrackerSolution;
class g_point;

// The kind of move a solution record makes. The records of codes 0, 1, 2 and 4 are applied by
// the record itself; the other kinds' moves by their dimension.
enum OpCode : std::int32_t {
    // The DF's node moves along its guide while the DF's tracker follows.
    QSL_OP_FOLLOW = 0,
    // The DF's tracker turns about its pivot.
    QSL_OP_TURN = 1,
    // The DF's node slides along its guide to the distance from the other node.
    QSL_OP_SLIDE = 2,
    QSL_OP_SEGMENT_DISTANCE = 3,
    // One half of a double solution; the other half is the next record.
    QSL_OP_DOUBLE = 4,
    QSL_OP_ANGLE = 6,
    // After it the search may retry the dimension's next DF.
    QSL_OP_RETRYABLE = 7,
    QSL_OP_RADIAL = 8,
    QSL_OP_TANGENT = 9,
    QSL_OP_DOUBLE_TANGENT = 10,
    QSL_OP_TRIPLE_TANGENT = 11,
    // Never applied: passes only when its dimension is met already.
    QSL_OP_COINCIDE = 12,
    // A dimension let through without a solution.
    QSL_OP_PLACEHOLDER = 13,
    QSL_OP_SHIFT_GROUP = 16,
    // A disabled dimension, skipped.
    QSL_OP_DISABLED = 17,
};

// How one dimension is to be satisfied: which degree of freedom moves, how the trackers follow
// (the owned tracker solution, null for most codes) and by which kind of move. Applying it moves
// the geometry; the nodes it moved are recorded for the alignment that follows.
class QslDimSolution : public QslPooled {
public:
    // The pivot is the DF's tracker's when the tracker solution turns it (kind 1).
    QslDimSolution(QslDF* df, QslTrackerSolution* trackerSolution, OpCode code);
    // A copy with a tracker solution of its own.
    explicit QslDimSolution(QslDimSolution* other);
    // Two records never own one tracker solution: records are copied only through the pointer
    // form above and never assigned.
    QslDimSolution(const QslDimSolution&) = delete;
    QslDimSolution& operator=(const QslDimSolution&) = delete;
    ~QslDimSolution();

    int GetDimensionIndex() const { return mDimensionIndex; }
    void SetDimensionIndex(int index) { mDimensionIndex = index; }
    QslDF* GetDF() const { return mpDF; }

    // Applies a single solution for the dimension; false when it cannot be applied (the geometry
    // may be changed by then; the caller restores it).
    bool Adjust(QslDimension* dimension);
    // Applies a double solution: this is the first half (for d1), second the other (for d2).
    bool Adjust(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
    // After an application, the trackers carry their nodes along.
    bool Align(QslDimension* dimension);
    // The last application moved the node.
    bool IsUpdatedObjectNode(QslNode* node) const;
    // Of the candidates, the one on the side of the guide's ray, else the one whose direction
    // from its reference comes closest to (o1, o2).
    int SolutionChoice(g_point* candidates, g_point* references, double o1, double o2,
                       QslNode* node, int count);

    // The solved dimension's place in the model's dimension order; set by the search.
    int mDimensionIndex = 0;
    QslDF* mpDF;
    QslTrackerSolution* mpTrackerSolution;
    OpCode mOpCode;
    // For a half of a double solution, the stack position of the other half; else 0.
    int mClusterIndex = 0;
    QslNode* mpPivot = nullptr;
    // The nodes the last application moved.
    QslNode* mpObjectNode = nullptr;
    QslNode* mpOtherObjectNode = nullptr;
    // Its share of the search's stack key (QslModel::StackKey), taken when it joined the stack.
    std::uint64_t mStackKey = 0;

private:
    // Moves the node: reported, status 2, recorded as moved (first, then second).
    void MoveNode(QslNode* node, g_point& to);
    int ShiftCandidates(QslTracker* subject, QslNode* other, double value, g_point* candidates);
    bool ApplyFollow(QslDimension* dimension);
    bool ApplyTurn(QslDimension* dimension);
    bool ApplySlide(QslDimension* dimension);
    // The halves of a double solution by their kind.
    bool ApplyPairOnGuides(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
    bool ApplyParallelPair(QslDimSolution* second, QslDimension* d2);
    bool ApplyPairOnCircle(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
    bool ApplyTurnTurn(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
    bool ApplyTurnMove(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
    void HoldTangentRadii(QslDimSolution* second, QslDimension* d1, QslDimension* d2);
};
