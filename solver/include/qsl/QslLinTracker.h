#pragma once

#include <vector>

#include "geo/angle.h"
#include "geo/line.h"
#include "qsl/QslSerialOrder.h"
#include "qsl/QslTracker.h"

class QslAngular;
class QslParallel;
class QslSegment;

// The straight locus: a line that carries colinear segments, the nodes on them and the nodes
// made coincident with it. The solver turns it about a fixed node or shifts it as a whole; its
// status says how much of that freedom the current step has used up.
class QslLinTracker : public QslTracker {
public:
    // The line through the segment's nodes; the segment, and the parallels that name it, move
    // here from the segment's old tracker.
    QslLinTracker(QslModel* model, QslSegment* segment);
    // The line through both nodes.
    QslLinTracker(QslModel* model, QslNode* a, QslNode* b);
    // The default line (slope 1 through the origin), carrying the node.
    QslLinTracker(QslModel* model, QslNode* node);
    // The vertical (4) or else the horizontal line through the node, aligned so.
    QslLinTracker(QslModel* model, QslNode* node, QSLEntityType alignment);
    // The parallel to the other line through the node, with the other's alignment.
    QslLinTracker(QslModel* model, QslNode* node, QslLinTracker* other);
    QslLinTracker(const QslLinTracker&) = default;
    QslLinTracker& operator=(const QslLinTracker&) = default;
    // Leaves the model; the base takes the tracker off its nodes.
    ~QslLinTracker() override;

    QSLEntityType GetType() const override { return QSL_LINEAR_TRACKER; }
    geobject& GetGeometry() override { return GetLine(); }
    // The line, handed out for a change: a recording undo list lists the tracker first.
    line& GetLine() {
        if (IsUnlisted())
            QslUndoList::Keep(this, mLine);
        return mLine;
    }

    // Drops the alignment once no carried primitive asks for one.
    void ResetAlignment() override;
    // The line keeps its slope and passes through the point.
    void SetPosition(double x, double y) override;
    void UpdateStatus(QSLStatusType status, QslDimension* dimension, bool directionOnly) override;
    void UpdateStatus(QSLStatusType status, QslNode* node, bool directionOnly) override;
    // Takes over another linear tracker's primitives, constraints and nodes and deletes it;
    // error 10 on the model, nothing moved, for another kind or a conflicting alignment.
    bool Devour(QslTracker* other) override;
    // The first carried primitive between the two nodes, in either order.
    QslPrimitive* GetPrimitive(QslNode* a, QslNode* b) override;
    bool Align(QslNode* node) override;
    // How the line follows when the dimension moves the DF's node along its guide; null when it
    // cannot. translate asks for a shift where a turn would do.
    using QslTracker::Solve;
    QslTrackerSolution* Solve(QslDimension* dimension, QslDF* df, bool translate) override;
    // The line turning about the pivot (or a node that stays); null for a held line.
    QslTrackerSolution* Solve(QslNode* pivot, QslTracker* tracker, QslNode* node);
    // The line shifting, the node (when given) becoming its pivot.
    QslTrackerSolution* Solve(QslTracker* tracker, QslNode* node, bool allowPivot);
    bool Adjust() override;
    bool Adjust(QslNode* node) override;
    bool IsAdjustable(QslNode* node) override;
    // Whether fixing the node would leave the line no freedom.
    bool WillBeUnmovable(QslNode* node) override;
    // Parallel by alignment, by a chain of parallel dimensions, or, for two held lines, in fact
    // (geometric) or by equal angle dimensions.
    bool IsParallel(QslTracker* other, bool geometric) override;
    bool IsVertical() override { return mLine.IsVertical(); }
    int GetNumOfParallels() override { return static_cast<int>(mParallels.size()); }
    QslNode* GetCenter() const override { return nullptr; }
    bool GetNorthEast(QslNode* node) override;
    bool UpdateCenterRegion4XCircle(double radius, polygon& region) override;
    bool UpdateCenterRegion4XCircle(g_point& a, g_point& b, double* p, double* q) override;
    bool UpdateCenterRegion4XCircle(QslNode* node, double* lo, double* hi, int count) override;
    bool UpdateCircle4Xme(g_point& centre, line* other, circle& x) override;
    // 2 for a free line, 1 for an aligned one.
    short GetNumOfUnknowns() override;
    // Another linear tracker on the same line within the distance, or meeting this one at a
    // shared node; never one held parallel by dimensions.
    bool IsGeoColinear(QslTracker* other, double distance, angle tolerance) override;
    // The line keeps its slope and passes through the first node; unchanged without nodes.
    void Update() override;
    // Moves the point along the line by ten times the model's linear play, backwards when asked.
    void UnCollapse(g_point& point, bool back) override;
    bool IsGeoAligned(QSLEntityType alignment) override;

    // 0 changes nothing; a different alignment than the one set is error 9 on the model.
    bool SetAlignment(QSLEntityType alignment);
    // 4 when the nodes spread less than the tolerance in x, else 5 when they do so in y, else 0.
    QSLEntityType FindAlignment(double tolerance);
    // Keeps each node on its side of the origin: on the reference's side the flag, elsewhere
    // its negation.
    void SetupVirtualRays(QslNode* origin, QslNode* reference, bool flag);
    // The node's point (or the given one) on its side of the ray's origin, on the line.
    g_point GetPointOnRay(QslNode* node, g_point* from) override;
    // The stretch a-b of the normal through the first circle's centre over which the line may
    // cross it and still meet every circle it touches; false when there is none.
    bool GetSafeRegion(QslSet<QslTracker*, QslSerialOrder>& contacts, g_point& a, g_point& b);
    bool GetSafeRegion(g_point& a, g_point& b);
    using QslTracker::GetPivot;
    // A point at the distance from the given one about which the line can turn.
    g_point GetPivot(g_point& from, double distance);
    // The middle of the gap (or overlap) between two circles along the line of their centres.
    static g_point GetMidPoint(circle& first, circle& second);
    // A point the line may turn about and still meet the circles: the middle of two, the
    // centre of the triangle of the middles of three, else the inside of their centres.
    static g_point GetSafeCenter(QslSet<QslTracker*, QslSerialOrder>& contacts);
    // Parallel and perpendicular dimensions that tie this line to another.
    void AddParallel(QslParallel* parallel) { mParallels.push_back(parallel); }
    void RemoveParallel(QslParallel* parallel);
    bool IsParallelConstrained(QslLinTracker* other);
    // The lines' angle lies within the tolerance (GeoDif degrees when negative); equal
    // alignments are parallel, different ones never.
    bool IsGeoParallel(QslLinTracker* other, angle tolerance);
    // Aligned differently, or, for two held lines, joined by an angle dimension of 90.
    bool IsPerpendicular(QslTracker* other);

private:
    // Whether visit holds for one of the angle dimensions on the primitives this line carries,
    // asked in the primitives' order.
    template <typename Visit> bool AnyAngle(Visit visit) const;
    // Recomputes the status from the clamps that remain after a release.
    void UpdateStatus();
    void Release(bool popped);
    // Lists the node here, taking the line along.
    void Carry(QslNode* node);
    // The circle the node is the centre of, when the node lies on this line and that circle only.
    QslTracker* CircleCentredAt(QslNode* node) const;
    // Fits a line of more than two nodes to them after an applied solution.
    bool Refit();
    // Re-fits a held line through the node; restored when it cannot be done.
    bool Refit(QslNode* node);
    enum class PassResult { Done, Failed, Abandoned };
    // Puts the fixed nodes other than the node and the pivot back onto the line, collecting the
    // circles they meet it on.
    PassResult RealignFixedNodes(QslNode* node, QslNode* pivot,
                                 QslSet<QslTracker*, QslSerialOrder>& contacts);
    // The vertical or horizontal line through the node, as aligned.
    void AlignThrough(QslNode* node);

    line mLine{1.0, 0.0};
    QslShortList<QslParallel*, 1> mParallels;
    // The nodes that keep the flagged side of the ray's origin, in the order of their creation.
    QslShortList<QslNode*, 1> mNorthEast;
};
